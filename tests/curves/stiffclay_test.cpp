// Stiff clay curves (codes 2, 3, 10) against the published formulas, at
// multiples of their reference deflections on both sides of the transition
// depth, static and cyclic.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "tests/curves/casename.h"
#include "tests/curves/pycriteria.h"

namespace kesta {
namespace {

using test::f32;
using test::PileArrays;

// Together with the 12 in node spacing this width fixes the worked numbers of the tests below:
// node i lies 12 (i - 1) in deep, so node 11 is 5 widths down and the last node, 51, is 25 widths
// down.
constexpr double B = 24.0;
constexpr int N = 50;  // 12 in increments: nodes at 0, 12, ..., 600 in

// ---- stiff clay without free water ---------------------------------------

struct DryRef {
    double c, gamma, e50, k;  // k <= 0: no initial line
    bool cyclic;
    // Inside this struct the name hides the constant N, so the logarithm in p() takes the cycles
    // and not the 50 increments. It must be at least 1 here: the reference does no clamping, so
    // the cases pass the clamped number.
    double N;

    // The unit weight term goes with x and the cohesion term with xe. The tests pass the same
    // value for both, as each pile stands in one uniform layer. At 240 in the sum is 720 + 230.4 +
    // 1200 = 2150.4, just under the limit 9cB = 2160.
    double pu(double x, double xe) const {
        return std::min((gamma * x + 3.0 * c) * B + 0.5 * c * xe, 9.0 * c * B);
    }
    double y50() const { return 2.5 * e50 * B; }
    // Cyclic loading stretches the deflection scale by 1 + 0.6 log10(N) and leaves pu alone. The
    // quarter power reaches pu where 0.5 (y/s)^0.25 = 1, at y = 16 s: 16 y50 for one cycle, 35.2
    // y50 for a hundred.
    double p(double x, double xe, double y) const {
        const double u = pu(x, xe);
        double v;
        if (cyclic) {
            const double s = (f32(0.6f) * std::log10(N) + 1.0) * y50();
            v = std::min(u, 0.5 * u * std::pow(y / s, 0.25));
        } else {
            v = y <= 16.0 * y50() ? 0.5 * u * std::pow(y / y50(), 0.25) : u;
        }
        // The initial line caps the whole curve, not just its start. With k = 2, xe = 120 and y =
        // y50 = 0.36 it gives 86.4 against 717.6 from the static formula, so the line governs
        // there.
        return k > 0.0 ? std::min(v, k * xe * y) : v;
    }
    // Without an initial line the quarter power has an infinite slope at zero, so the expected
    // modulus is the secant p/y of the static formula at y = 1e-14. The cyclic stretch does not
    // enter, even for the cyclic cases.
    double es0(double x, double xe) const {
        if (k > 0.0) return k * xe;
        return 0.5 * pu(x, xe) * std::pow(y50() / 1e-14, 0.75) / y50();
    }
};

// The first group is what the layer and the globals are given, the second what the curve is
// expected to work with after defaults and clamping. The two differ where an input is zero or
// negative, so the reference must be built from the second group only.
struct DryCase {
    std::string name;
    int code, kstatc;
    double cycles, kin, e50in;
    double k, e50, n;  // used: k (<= 0 none), e50, cycles
};

class StiffClayDry : public ::testing::TestWithParam<DryCase> {};

// The factors bracket both plateaus: 16 and 16 (1 + 1e-9) straddle the static one, 35.2 is where
// the curve for a hundred cycles levels off, and 40 and 100 lie beyond both.
TEST_P(StiffClayDry, CurveAtMultiplesOfY50) {
    const DryCase& t = GetParam();
    // c = 10 psi, gamma = 0.04 pci: 9cb governs below 6cb/(gamma*b + 0.5c),
    // about 241 in.
    for (double f : {0.3, 1.0, 5.0, 16.0, 16.0 * (1 + 1e-9), 20.0, 35.2, 40.0, 100.0}) {
        test::py_defaults();
        // Loading and cycles are globals, set after the defaults and before the evaluation so that
        // the curve sees the values of this case.
        KSTATC = t.kstatc;
        CYCLES = t.cycles;
        const int nodes =
            test::one_pile({test::SoilLayer{t.code, 0.0, 720.0, t.kin, 0.04, 10.0, t.e50in}}, N, 12.0, B);
        const DryRef ref{10.0, 0.04, t.e50, t.k, t.kstatc != 1, t.n};
        const double y = f * ref.y50();
        int kerr = 0;
        const PileArrays a = test::evaluate(nodes, [&](int) { return y; }, kerr);
        ASSERT_EQ(kerr, 0);
        // This matters for the cases with 0 and -5 cycles: they are computed as one cycle, but the
        // clamped number must not be written back to the global.
        EXPECT_EQ(CYCLES, t.cycles) << "the number of cycles is only read";
        // Node 1 is left out: it lies on the ground line, where k xe is zero.
        for (int i = 2; i <= nodes; ++i) {
            const double x = 12.0 * (i - 1), e = ref.p(x, x, y);
            // P acts against the deflection, hence the minus sign, while ES is the positive secant
            // modulus p/y.
            EXPECT_NEAR(-a.p(i), e, 1e-12 * e) << t.name << " node " << i << " y/y50 " << f;
            EXPECT_NEAR(a.es(i), e / y, 1e-12 * e / y);
        }
    }
}

// At zero deflection p/y is undefined, so ES must come from the separate initial value while P is
// exactly zero. Node 1 is skipped because k xe vanishes there and would leave no relative
// tolerance.
TEST_P(StiffClayDry, InitialModulus) {
    const DryCase& t = GetParam();
    test::py_defaults();
    KSTATC = t.kstatc;
    CYCLES = t.cycles;
    const int nodes =
        test::one_pile({test::SoilLayer{t.code, 0.0, 720.0, t.kin, 0.04, 10.0, t.e50in}}, N, 12.0, B);
    const DryRef ref{10.0, 0.04, t.e50, t.k, t.kstatc != 1, t.n};
    int kerr = 0;
    const PileArrays a = test::evaluate(nodes, [](int) { return 0.0; }, kerr);
    for (int i = 2; i <= nodes; ++i) {
        const double x = 12.0 * (i - 1);
        EXPECT_NEAR(a.es(i), ref.es0(x, x), 1e-12 * ref.es0(x, x)) << t.name << " " << i;
        EXPECT_EQ(a.p(i), 0.0);
    }
}

// Code 3 cases carry k = -1, which switches the line off in the reference. Code 10 takes a
// positive input k as given and otherwise expects 500 for static and 200 for cyclic loading.
INSTANTIATE_TEST_SUITE_P(
    StiffClay, StiffClayDry,
    ::testing::Values(
        DryCase{"static", 3, 1, 0.0, 0.0, 0.006, -1.0, 0.006, 1.0},
        DryCase{"cyclic_n1", 3, 0, 1.0, 0.0, 0.006, -1.0, 0.006, 1.0},
        DryCase{"cyclic_n100", 3, 0, 100.0, 0.0, 0.006, -1.0, 0.006, 100.0},
        // Fewer than one cycle counts as one.
        DryCase{"cyclic_n0", 3, 0, 0.0, 0.0, 0.006, -1.0, 0.006, 1.0},
        DryCase{"cyclic_negative_n", 3, 0, -5.0, 0.0, 0.006, -1.0, 0.006, 1.0},
        // Any loading other than 1 is cyclic.
        DryCase{"loading2_cyclic", 3, 2, 30.0, 0.0, 0.006, -1.0, 0.006, 30.0},
        DryCase{"e50_default", 3, 1, 1.0, 0.0, 0.0, -1.0, f32(0.007f), 1.0},
        DryCase{"k_line_small", 10, 1, 1.0, 2.0, 0.006, 2.0, 0.006, 1.0},
        DryCase{"k_line_large", 10, 0, 10.0, 5000.0, 0.006, 5000.0, 0.006, 10.0},
        DryCase{"k_default_static", 10, 1, 1.0, 0.0, 0.006, 500.0, 0.006, 1.0},
        DryCase{"k_default_cyclic", 10, 0, 4.0, -1.0, 0.006, 200.0, 0.006, 4.0}),
    test::CaseName());

TEST(StiffClay, CyclicCurveReachesItsPlateauAt35Y50WithAHundredCycles) {
    const DryRef ref{10.0, 0.04, 0.006, -1.0, true, 100.0};
    const DryRef stat{10.0, 0.04, 0.006, -1.0, false, 1.0};
    // Stretched by 2.2 (single-precision 0.6) in y.
    const double s = f32(0.6f) * 2.0 + 1.0;
    // A deflection of 3 in is about 8.3 y50, below the plateau at 16 y50, so the quarter power is
    // compared and not two equal limits.
    EXPECT_NEAR(ref.p(300, 300, 3.0 * s), stat.p(300, 300, 3.0), 1e-12 * stat.p(300, 300, 3.0));
    test::py_defaults();
    KSTATC = 0;
    CYCLES = 100.0;
    KPYGEN = 1;
    KPYSTORE = 1;
    KPYOP = 1;
    const int nodes =
        test::one_pile({test::SoilLayer{3, 0.0, 720.0, 0.0, 0.04, 10.0, 0.006}}, N, 12.0, B);
    int kerr = 0;
    PileArrays a(nodes);
    // Whole curves: the last node's 17 default points reach 1.2 yu.
    LNODE1.row(1).fill(0);
    // The range holds one node, number 21 at 240 in, so the stored points read below belong to a
    // known depth.
    LNODE1(1, 1) = LNODE2(1, 1) = 21;
    PYCURVE(1, kerr, 1, 1, a.Y, a.ES, a.SMY, a.SMZ, a.FSM, a.P);
    ASSERT_EQ(kerr, 0);
    // 9.6 is 16 times 0.6, and a factor of 16 only shifts the binary exponent, so the
    // single-precision constants agree exactly: yu = 16 (1 + 0.6 log10 100) y50 = 35.2 y50, about
    // 12.67 in.
    const double yu = (f32(9.6f) * 2.0 + 16.0) * ref.y50();
    EXPECT_NEAR(PYSTY(17), f32(1.2f) * yu, 1e-12 * yu);
    EXPECT_NEAR(PYSTY(16), yu, 1e-12 * yu);
    EXPECT_NEAR(PYSTP(16), ref.pu(240.0, 240.0), 1e-9 * ref.pu(240.0, 240.0));
    EXPECT_EQ(KPYNOD, 3);
}

// ---- stiff clay with free water -------------------------------------------

double as_table(double r) {
    // Depth ratios run up to 25, far past the last entry. The last two values are equal, so
    // holding the end value and extending the last segment give the same result.
    return test::interpolate({0, 1, 2, 3, 4, 5},
                             {f32(0.223f), f32(0.46f), f32(0.55f), f32(0.59f), f32(0.6f), f32(0.6f)}, r);
}
double ac_table(double r) {
    return test::interpolate({0, 1, 2, 3}, {f32(0.2f), f32(0.29f), f32(0.3f), f32(0.3f)}, r);
}

struct WetRef {
    double c, gamma, e50, k;
    bool cyclic;

    // For c = 10, gamma = 0.04 and B = 24 the first expression reaches the limit 11cB = 2640 at
    // about 73.8 in, so from node 8 (84 in) down pc is constant.
    double pc(double x, double xe) const {
        return std::min((gamma * x + 2.0 * c) * B + f32(2.83f) * c * xe, 11.0 * c * B);
    }
    double y50() const { return e50 * B; }
    double yp(double xe) const { return f32(4.1f) * ac_table(xe / B) * y50(); }
    double p(double x, double xe, double y) const {
        const double u = pc(x, xe), r = y50(), A = as_table(xe / B), Ac = ac_table(xe / B);
        double v;
        if (!cyclic) {
            // Static branches in terms of A y50: a parabola, the parabola less a growing offset, a
            // falling line, a plateau. At 6 A y50 the offset is 0.055 * 5^1.25 = 0.4112, which the
            // next branch rounds to 0.411, so there is a tiny step. At 18 A y50 the line has
            // dropped 0.0625 * 12 A = 0.75 A and meets the plateau.
            if (y <= A * r) {
                v = 0.5 * u * std::sqrt(y / r);
            } else if (y <= 6 * A * r) {
                v = 0.5 * u * std::sqrt(y / r) - f32(0.055f) * u * std::pow(y / (A * r) - 1, 1.25);
            } else if (y <= 18 * A * r) {
                v = 0.5 * u * std::sqrt(6 * A) - f32(0.411f) * u - 0.0625 * u * (y - 6 * A * r) / r;
            } else {
                v = 0.5 * u * std::sqrt(6 * A) - 0.75 * A * u - f32(0.411f) * u;
            }
        } else {
            const double q = yp(xe);
            // The cyclic curve peaks at Ac pc where y = 0.45 yp. At 0.6 yp the ratio t is 1/3 and
            // 1 - t^2.5 = 0.936, the start of the falling line; by 1.8 yp that line has dropped
            // 0.085 * 1.2 = 0.102 times pc yp/y50, the plateau value.
            if (y <= f32(0.6f) * q) {
                const double t = std::fabs((y - f32(0.45f) * q) / (f32(0.45f) * q));
                v = Ac * u * (1 - std::pow(t, 2.5));
            } else if (y <= f32(1.8f) * q) {
                v = f32(0.936f) * Ac * u - f32(0.085f) * u * (y - f32(0.6f) * q) / r;
            } else {
                v = f32(0.936f) * Ac * u - f32(0.102f) * u * q / r;
            }
        }
        return std::min(v, k * xe * y);
    }
};

struct WetCase {
    std::string name;
    int kstatc;
    double kin, e50in, k, e50;
};

class StiffClayWet : public ::testing::TestWithParam<WetCase> {};

// Each node gets its own deflection, a multiple of its reference deflection
// (A*y50 static, yp cyclic), on both sides of every branch boundary.
TEST_P(StiffClayWet, CurveAtMultiplesOfItsReferenceDeflection) {
    const WetCase& t = GetParam();
    const bool cyclic = t.kstatc != 1;
    const WetRef ref{10.0, 0.04, t.e50, t.k, cyclic};
    // Each pair with 1e-9 sits on a boundary and just past it, so a branch limit that is off by a
    // little shows up. The static factors multiply A y50, the cyclic ones yp; 0.45 is the cyclic
    // peak.
    const double stat_f[] = {0.5, 1.0, 1.0 + 1e-9, 3.0, 6.0, 6.0 + 1e-9, 10.0, 18.0, 18.0 + 1e-9, 25.0};
    const double cyc_f[] = {0.2, 0.45, 0.6, 0.6 + 1e-9, 1.0, 1.8, 1.8 + 1e-9, 3.0, 10.0, 41.0};
    for (int j = 0; j < 10; ++j) {
        const double f = cyclic ? cyc_f[j] : stat_f[j];
        test::py_defaults();
        KSTATC = t.kstatc;
        const int nodes =
            test::one_pile({test::SoilLayer{2, 0.0, 720.0, t.kin, 0.04, 10.0, t.e50in}}, N, 12.0, B);
        // The reference deflection changes with depth through the tables, so one common deflection
        // would put nodes on different branches. The same function feeds the evaluation and the
        // check, which keeps y identical in both.
        auto yref = [&](int i) {
            const double xe = 12.0 * (i - 1);
            return cyclic ? ref.yp(xe) : as_table(xe / B) * ref.y50();
        };
        int kerr = 0;
        const PileArrays a = test::evaluate(nodes, [&](int i) { return f * yref(i); }, kerr);
        ASSERT_EQ(kerr, 0);
        for (int i = 2; i <= nodes; ++i) {
            const double x = 12.0 * (i - 1), y = f * yref(i), e = ref.p(x, x, y);
            // The absolute term keeps the tolerance from vanishing where the expected resistance
            // is close to zero.
            EXPECT_NEAR(-a.p(i), e, 1e-11 * std::fabs(e) + 1e-12) << t.name << " node " << i << " f " << f;
            EXPECT_NEAR(a.es(i) * y, e, 1e-11 * std::fabs(e) + 1e-12);
        }
    }
}

// In small_k the line governs far along the curve: at 120 in and y = A y50 = 0.072 it gives 3 *
// 120 * 0.072 = 25.9, against about 1022 from the parabola.
INSTANTIATE_TEST_SUITE_P(
    StiffClay, StiffClayWet,
    ::testing::Values(WetCase{"static", 1, 3000.0, 0.005, 3000.0, 0.005},
                      WetCase{"cyclic", 0, 3000.0, 0.005, 3000.0, 0.005},
                      WetCase{"loading2_cyclic", 2, 3000.0, 0.005, 3000.0, 0.005},
                      // The initial line governs the first points.
                      WetCase{"small_k", 1, 3.0, 0.005, 3.0, 0.005},
                      // Defaults: c = 10 psi is class 2 (e50 0.007, k 500 / 200).
                      WetCase{"defaults_static", 1, 0.0, 0.0, 500.0, f32(0.007f)},
                      WetCase{"defaults_cyclic", 0, 0.0, -1.0, 200.0, f32(0.007f)}),
    test::CaseName());

TEST(StiffClay, FreeWaterDefaultPointsOfAWholeCurve) {
    for (int kstatc : {1, 0}) {
        test::py_defaults();
        KSTATC = kstatc;
        KPYGEN = 1;
        KPYSTORE = 1;
        KPYOP = 1;
        const int nodes =
            test::one_pile({test::SoilLayer{2, 0.0, 720.0, 3000.0, 0.04, 10.0, 0.005}}, N, 12.0, B);
        LNODE1(1, 1) = LNODE2(1, 1) = 11;  // one node, 120 in deep
        PileArrays a(nodes);
        int kerr = 0;
        PYCURVE(1, kerr, 1, 1, a.Y, a.ES, a.SMY, a.SMZ, a.FSM, a.P);
        ASSERT_EQ(kerr, 0);
        const WetRef ref{10.0, 0.04, 0.005, 3000.0, kstatc != 1};
        // At 120 in the depth ratio is 5, the end of the first table, so the reference is 0.6 *
        // 0.12 = 0.072 in static and 4.1 * 0.3 * 0.12 = 0.1476 in cyclic.
        const double a0 = kstatc == 1 ? as_table(5.0) * ref.y50() : ref.yp(120.0);
        const double last = kstatc == 1 ? 26.0 : 10.0;
        const double p14 = kstatc == 1 ? 10.0 : 1.0;
        EXPECT_NEAR(PYSTY(17), last * a0, 1e-12 * a0);
        // Built step by step (single-precision steps 0.05 and 0.4 when cyclic).
        EXPECT_NEAR(PYSTY(14), p14 * a0, 1e-7 * a0);
        EXPECT_NEAR(PYSTY(13), (kstatc == 1 ? 6.0 : 0.6) * a0, 1e-7 * a0);
        EXPECT_NEAR(PYSTY(2), (kstatc == 1 ? 0.5 : 0.05) * a0, 1e-7 * a0);
        EXPECT_EQ(KPYNOD, 2);
        // The resistance is checked at the stored deflection rather than the nominal one, so
        // rounding in the steps does not count as an error. The tolerance scales with pc because p
        // is small on the first points.
        for (int k = 1; k <= 17; ++k)
            EXPECT_NEAR(PYSTP(k), ref.p(120, 120, PYSTY(k)), 1e-11 * ref.pc(120, 120)) << k;
    }
}

// Resistance integral of layer 1: trapezoidal, with the residual factor of
// the node's coefficients.
TEST(StiffClay, ResistanceIntegrals) {
    for (int kstatc : {1, 0}) {
        test::py_defaults();
        KSTATC = kstatc;
        const int nodes =
            test::one_pile({test::SoilLayer{2, 0.0, 720.0, 3000.0, 0.04, 10.0, 0.005}}, N, 12.0, B);
        int kerr = 0;
        test::evaluate(nodes, [](int) { return 0.1; }, kerr);
        const WetRef ref{10.0, 0.04, 0.005, 3000.0, kstatc != 1};
        // prev starts at zero, so the first trapezoid rises from zero to pc at node 2 and does not
        // use pc at the ground line, which would be 480.
        double s = 0.0, prev = 0.0, last = 0.0;
        for (int i = 2; i <= nodes; ++i) {  // node 1 lies on the ground line
            const double x = 12.0 * (i - 1), As = as_table(x / B), Ac = ac_table(x / B);
            // The static factor is the plateau divided by pc, with 0.5 sqrt(6 A) written as 1.225
            // sqrt(A). For A = 0.6 it is 0.949 - 0.45 - 0.411, about 0.088.
            const double F = kstatc == 1 ? f32(1.225f) * std::sqrt(As) - 0.75 * As - f32(0.411f)
                                         : f32(0.936f) * Ac - f32(0.418f) * As;
            last = s;
            s += 12.0 * 0.5 * (prev + ref.pc(x, x)) * F;
            prev = ref.pc(x, x);
        }
        // PUSUM holds the sum before the last node's increment.
        EXPECT_NEAR(PUSUM(1, 1), last, 1e-11 * std::fabs(last)) << kstatc;

        test::py_defaults();
        KSTATC = kstatc;
        test::one_pile({test::SoilLayer{3, 0.0, 720.0, 0.0, 0.04, 10.0, 0.006}}, N, 12.0, B);
        test::evaluate(nodes, [](int) { return 0.1; }, kerr);
        const DryRef dry{10.0, 0.04, 0.006, -1.0, kstatc != 1, 1.0};
        s = 0.0;
        // Without free water the sum is rectangular, 12 pu for each node with the last one
        // included, and has no residual factor. Neither the loading nor the cycles enter pu, so
        // both loadings expect the same integral.
        for (int i = 2; i <= nodes; ++i) s += 12.0 * dry.pu(12.0 * (i - 1), 12.0 * (i - 1));
        EXPECT_NEAR(PUSUM(1, 1), s, 1e-11 * s);
    }
}


// The static curve of stiff clay with free water falls linearly from 6 A y50
// and keeps its residual value from 18 A y50 on: around that boundary the
// falling line and the plateau differ by 0.0625 pc per y50 of distance.
TEST(StiffClay, FreeWaterStaticPlateauBeginsAt18Ay50) {
    const WetRef ref{10.0, 0.04, 0.005, 3000.0, false};
    // Where 11 c b does not govern (shallow nodes), so that pc varies.
    for (double f : {16.0, 17.0, 17.9, 18.0, 18.1, 19.0, 20.0, 24.0}) {
        test::py_defaults();
        KSTATC = 1;
        const int nodes =
            test::one_pile({test::SoilLayer{2, 0.0, 720.0, 3000.0, 0.04, 10.0, 0.005}}, N, 12.0, B);
        // The factor is applied to A y50 of each node, so all nodes checked lie on the same side
        // of the boundary in one pass.
        auto y_of = [&](int i) { return f * as_table(12.0 * (i - 1) / B) * ref.y50(); };
        int kerr = 0;
        const PileArrays a = test::evaluate(nodes, y_of, kerr);
        ASSERT_EQ(kerr, 0);
        for (int i = 2; i <= 12; ++i) {
            const double x = 12.0 * (i - 1), A = as_table(x / B), u = ref.pc(x, x), y = y_of(i);
            const double falling = 0.5 * u * std::sqrt(6.0 * A) - f32(0.411f) * u -
                                   0.0625 * u * (y - 6.0 * A * ref.y50()) / ref.y50();
            const double plateau = 0.5 * u * std::sqrt(6.0 * A) - 0.75 * A * u - f32(0.411f) * u;
            // At f = 18 both expressions agree, so rounding in y cannot pick a wrong value. At
            // 18.1 the line, if carried on, would be 0.00625 A pc too low, far outside the
            // tolerance.
            const double e = f <= 18.0 ? falling : plateau;
            // If k xe y were smaller, the evaluated curve would follow the initial line and the
            // comparison would say nothing about the plateau.
            ASSERT_LT(e, 3000.0 * x * y) << "the initial line must not govern";
            EXPECT_NEAR(-a.p(i), e, 1e-12 * u) << "node " << i << " y/(A y50) " << f;
            EXPECT_NEAR(a.es(i) * y, e, 1e-12 * u);
        }
    }
}

// Stiff clay without free water with the pile head below the ground line
// (GFREE < 0): the resistance integral of layer 1 starts with the triangle
// 0.5 pu |GFREE| of the first node and then adds dz pu at every node.
struct HeadBelowCase {
    std::string name;
    int code, kstatc;
};

class StiffClayHeadBelowGround : public ::testing::TestWithParam<HeadBelowCase> {};

TEST_P(StiffClayHeadBelowGround, IntegralStartsWithTheTriangleAboveTheHead) {
    const HeadBelowCase& t = GetParam();
    test::py_defaults();
    KSTATC = t.kstatc;
    CYCLES = 10.0;
    const double gtop = 60.0, gfree = -60.0;  // ground at 0, head 60 below it
    const int n = 40;
    test::set_profile({test::SoilLayer{t.code, 0.0, 720.0, 400.0, 0.04, 10.0, 0.006}});
    test::set_property(1, n * 12.0, n, B);
    ASSERT_EQ(test::set_pile(1, 1, gtop, gfree), 0);
    int kerr = 0;
    test::evaluate(n + 1, [](int) { return 0.1; }, kerr);
    ASSERT_EQ(kerr, 0);
    // k stays off even for code 10, since only pu is used and it depends on neither k nor the
    // loading.
    const DryRef dry{10.0, 0.04, 0.006, -1.0, t.kstatc != 1, 10.0};
    // Node i lies 60 + 12 (i - 1) below the ground line.
    double s = 0.5 * dry.pu(60.0, 60.0) * 60.0;
    // The head node counts here, unlike in the tests with the head on the ground line: it adds a
    // full 12 pu on top of the triangle, which is 0.5 * 1077.6 * 60 = 32328.
    for (int i = 1; i <= n + 1; ++i) {
        const double x = 60.0 + 12.0 * (i - 1);
        s += 12.0 * dry.pu(x, x);
    }
    EXPECT_NEAR(PUSUM(1, 1), s, 1e-12 * s) << t.name;
}

INSTANTIATE_TEST_SUITE_P(StiffClay, StiffClayHeadBelowGround,
                         ::testing::Values(HeadBelowCase{"code3_static", 3, 1},
                                           HeadBelowCase{"code3_cyclic", 3, 0},
                                           HeadBelowCase{"code10_static", 10, 1},
                                           HeadBelowCase{"code10_cyclic", 10, 0}),
                         test::CaseName());

}  // namespace
}  // namespace kesta
