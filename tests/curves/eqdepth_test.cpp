// Equivalent depth of a lower layer's top, every rule, against the rules
// written out independently here.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <vector>

#include "curves/pycurve.h"
#include "tests/curves/pyfixture.h"

namespace kesta {
namespace {

// Each test puts a summed resistance S into PUSUM for layer 1, calls EQDEPTH for layer 2 and
// compares the depth left in XEQ with one worked out here from the same inputs. The soft and stiff
// clay rules have a closed form in clay(); the free-water clay, sand and silt rules are summed
// step by step in stepped(). The last test lets PYCURVE gather S itself. The references take the
// diameter from B, which set_up also gives the pile, so the two must stay equal.
constexpr double B = 24.0;

// Layer 2 of the given code under a layer 1 that gathered S; pile entry 1
// with its head at the origin and the ground line there too.
void set_up(int code, double S, int kstatc = 1) {
    test::py_defaults();
    KSTATC = kstatc;
    test::set_profile({test::SoilLayer{1, 0.0, 120.0}, test::SoilLayer{code, 120.0, 1200.0}});
    test::set_property(1, 600.0, 50, B);
    ASSERT_EQ(test::set_pile(1, 1, 0.0, 0.0), 0);
    GGROUND(1) = 0.0;
    PUSUM(1, 1) = S;
    // A depth of -1 cannot be a result, so a call that leaves XEQ unwritten fails the comparison.
    XEQ(1, 2) = -1.0;
}

// Below F this is the positive root of A*x^2 + Bq*x = S, so S = 0 gives 0. Above F the surplus is
// spread at a constant resistance per unit depth. For code 1, static, S = 100000 gives 194.6 +
// (100000 - 84065) / 648, about 219.2.
double clay(double S, double xt, double A, double Bq, double F, double slope) {
    return S > F ? xt + (S - F) / slope : (std::sqrt(Bq * Bq + 4.0 * A * S) - Bq) / (2.0 * A);
}

// Linear interpolation in a table, the last segment extended both ways.
double table(const std::vector<double>& r, const std::vector<double>& v, double x) {
    // k stays between 1 and the last index, so an x past the end uses the last segment; the table
    // needs at least two entries in rising order.
    std::size_t k = 1;
    while (k + 1 < r.size() && r[k] <= x) ++k;
    return v[k - 1] + (x - r[k - 1]) * (v[k] - v[k - 1]) / (r[k] - r[k - 1]);
}

// Widens a single-precision constant without restoring its decimal value: 0.72f is about 2.9e-8
// above 0.72, which a tolerance of 1e-12 would notice.
double f(float v) { return static_cast<double>(v); }

struct SoftCase {
    int code, kstatc;
    double S, J;
};

class EqDepthSoftClay : public ::testing::TestWithParam<SoftCase> {};

TEST_P(EqDepthSoftClay, ParabolaThenStraightLine) {
    const SoftCase sc = GetParam();
    set_up(sc.code, sc.S, sc.kstatc);
    const double c = 3.0, g = 0.03;
    EqDepthArgs a;
    a.b = B;
    a.c = c;
    a.gamma = g;
    a.J = sc.J;
    EQDEPTH(1, 2, 1, a);
    // Only codes 13 and 14 take J from the arguments. The code 0 case passes J = 9 and still
    // expects 0.5.
    const double J = (sc.code == 13 || sc.code == 14) ? sc.J : 0.5;
    const double xt = 6.0 * c * B / (J * c + g * B);
    const double A = 0.5 * J * c + 0.5 * g * B, Bq = 3.0 * c * B;
    const double cyc = sc.kstatc == 1 ? 1.0 : f(0.72f);
    // The cyclic factor scales F and the slope but not the parabola, so the depth jumps at F: for
    // code 1, S = 60526 gives about 155.7 and S = 60528 about 194.6.
    const double F = (A * xt + Bq) * xt * cyc;
    const double X = clay(sc.S, xt, A, Bq, F, 9.0 * c * B * cyc);
    // For S = 0 the relative part of the tolerance is zero, so the depth must be zero too.
    EXPECT_NEAR(XEQ(1, 2), X, 1e-12 * X + 1e-300);
}

// F is about 84065 static, 60527 cyclic for code 1.
INSTANTIATE_TEST_SUITE_P(
    EqDepth, EqDepthSoftClay,
    ::testing::Values(SoftCase{1, 1, 0.0, 0.0}, SoftCase{1, 1, 20000.0, 0.0},
                      SoftCase{1, 1, 100000.0, 0.0}, SoftCase{1, 0, 50000.0, 0.0},
                      SoftCase{1, 0, 70000.0, 0.0}, SoftCase{1, 0, 60528.0, 0.0},
                      SoftCase{1, 0, 60526.0, 0.0}, SoftCase{0, 1, 100000.0, 9.0},
                      SoftCase{13, 1, 20000.0, 0.25}, SoftCase{13, 1, 200000.0, 0.25},
                      SoftCase{14, 0, 200000.0, 0.8}, SoftCase{14, 0, 1000.0, 0.8}));

TEST(EqDepth, LayerOneStartsAtTheGroundLine) {
    set_up(1, 5000.0);
    EqDepthArgs a;
    a.b = B;
    a.c = 3.0;
    a.gamma = 0.03;
    EQDEPTH(1, 1, 1, a);
    EXPECT_EQ(XEQ(1, 1), 0.0);
}

TEST(EqDepth, StiffClayWithoutFreeWater) {
    for (int code : {3, 10}) {
        for (double S : {30000.0, 300000.0}) {
            set_up(code, S, 0);  // no cyclic factor
            const double c = 4.0, ca = 2.5, g = 0.035;
            EqDepthArgs a;
            a.b = B;
            a.c = c;
            a.cavg = ca;
            a.gamma = g;
            EQDEPTH(1, 2, 1, a);
            // The mean cohesion enters only through xt; A, Bq and the slope use the local c. Here
            // xt is about 240.8 and the resistance down to it about 151700, so the two loads fall
            // on either side.
            const double xt = (9.0 * c - 3.0 * ca) * B / (0.5 * c + g * B);
            const double A = 0.25 * c + 0.5 * g * B, Bq = 3.0 * c * B;
            const double X = clay(S, xt, A, Bq, (A * xt + Bq) * xt, 9.0 * c * B);
            EXPECT_NEAR(XEQ(1, 2), X, 1e-12 * X);
        }
    }
}

// The stepped rules: the first step whose running sum exceeds S, else the
// straight line beyond the last step.
double stepped(int steps, double xt, double S, const std::function<double(double)>& q,
               const std::function<double(double)>& slope_at) {
    // Each step counts the resistance at its lower end over the whole height h. A finer step or a
    // mid-point value would give other depths than the rule.
    const double h = xt / steps;
    double sum = 0.0, prev = 0.0, x = 0.0;
    for (int j = 1; j <= steps; ++j) {
        x = j * h;
        prev = sum;
        sum += h * q(x);
        // Goes back from the step's lower end in proportion to the excess. With h = 2, x = 10,
        // prev = 80, sum = 100 and S = 90 the depth is 10 - 2 * 10 / 20 = 9.
        if (sum > S) return x - h * (sum - S) / (sum - prev);
    }
    // After the loop x is the depth of the last step, so the slope is taken at xt.
    return xt + (S - sum) / slope_at(x);
}

TEST(EqDepth, StiffClayWithFreeWater) {
    const std::vector<double> ras{0, 1, 2, 3, 4, 5};
    const std::vector<double> as{f(0.223f), f(0.46f), f(0.55f), f(0.59f), f(0.6f), f(0.6f)};
    const std::vector<double> rac{0, 1, 2, 3};
    const std::vector<double> ac{f(0.2f), f(0.29f), f(0.3f), f(0.3f)};
    const double c = 6.0, ca = 4.0, g = 0.035;
    const double w = g * B + f(2.83f) * ca;
    // About 114.5, or 4.8 diameters, so the cyclic table is read past its end at 3, where its
    // equal last values keep it flat.
    const double xt = (11.0 * c - 2.0 * ca) * B / w;
    for (int kstatc : {1, 0}) {
        auto factor = [&](double x) {
            const double As = table(ras, as, x / B), Ac = table(rac, ac, x / B);
            return kstatc == 1 ? f(1.225f) * std::sqrt(As) - f(0.75f) * As - f(0.411f)
                               : f(0.936f) * Ac - f(0.418f) * As;
        };
        auto q = [&](double x) { return factor(x) * (w * x + 2.0 * ca * B); };
        // At xt the term w*x + 2*ca*B equals 11*c*B, here 1392 + 192 = 1584, so the line continues
        // with the resistance of the last step.
        auto slope = [&](double x) { return 11.0 * c * factor(x) * B; };
        // The forty steps sum to less than 20000 in both loadings: 500 ends inside a step, the
        // other two on the straight line.
        for (double S : {500.0, 20000.0, 5.0e6}) {
            set_up(2, S, kstatc);
            EqDepthArgs a;
            a.b = B;
            a.c = c;
            a.cavg = ca;
            a.gamma = g;
            EQDEPTH(1, 2, 1, a);
            const double X = stepped(40, xt, S, q, slope);
            EXPECT_NEAR(XEQ(1, 2), X, 1e-10 * std::fabs(X)) << S << " " << kstatc;
        }
    }
}

// Holds the angle terms for one friction angle in degrees. args() hands over the angles, ka and t2
// but not C1, C2 and C3, which serve only the reference.
struct Friction {
    double phi, ka, t2, alpha, beta;
    double tb, ta, tp, sb, cosa, tbp, C1, C2, C3;
    explicit Friction(double deg) {
        phi = deg * M_PI / 180.0;
        alpha = phi / 2.0;
        beta = M_PI / 4.0 + phi / 2.0;
        ka = std::pow(std::tan(M_PI / 4.0 - phi / 2.0), 2);
        t2 = std::pow(std::tan(beta), 2);
        tb = std::tan(beta);
        ta = std::tan(alpha);
        tp = std::tan(phi);
        sb = std::sin(beta);
        cosa = std::cos(alpha);
        tbp = std::tan(beta - phi);
        const double k0 = f(0.4f);
        C1 = tb * (t2 * ta + k0 * (tp * sb * (1.0 + 1.0 / cosa) - ta));
        C2 = t2 - ka;
        C3 = t2 * t2 * (t2 + k0 * tp) - ka;
    }
    EqDepthArgs args(double c, double g, double xr) const {
        EqDepthArgs a;
        a.b = B;
        a.c = c;
        a.gamma = g;
        a.phi = phi;
        a.alpha = alpha;
        a.beta = beta;
        a.k0 = f(0.4f);
        a.ka = ka;
        a.t2 = t2;
        a.xr = xr;
        a.zb = {0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0};
        return a;
    }
};

TEST(EqDepth, SandApiSandAndSilt) {
    const std::vector<double> zb{0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0};
    const std::vector<double> as(ASANDS.begin(), ASANDS.end()), acy(ASANDC.begin(), ASANDC.end());
    const Friction w(32.0);
    const double g = 0.036, c = 1.5, xr = 100.0, k0 = f(0.4f);
    // Here the wedge term C1*x + C2*B reaches the deep value C3*B. At 32 degrees this is about
    // 356, nearly 15 diameters, so the tables are extended well past their last entry at 6.
    const double xt = (w.C3 - w.C2) * B / w.C1;
    for (int code : {4, 8, 7}) {
        for (int kstatc : {1, 0}) {
            auto A = [&](double x) {
                // The static factor falls from 3 at the ground line to 0.9 at 2.625 diameters, a
                // depth of 63, and stays there.
                if (code == 8) return kstatc == 1 ? std::fmax(f(0.9f), 3.0 - f(0.8f) * x / B) : f(0.9f);
                return table(zb, kstatc == 1 ? as : acy, x / B);
            };
            auto q = [&](double x) {
                if (code == 4)
                    return A(x) * g * x *
                           (k0 * x * w.tp * w.sb / (w.tbp * w.cosa) +
                            w.tb / w.tbp * (B + x * w.tb * w.ta) +
                            k0 * x * w.tb * (w.tp * w.sb - w.ta) - w.ka * B);
                const double wedge = A(x) * g * (w.C1 * (x * x) + w.C2 * B * x);
                return code == 8 ? wedge : c * (3.0 * B + 0.5 * x) + g * B * x + wedge;
            };
            auto slope = [&](double) {
                // The slope depends on the fixed depth xr, not on the step depth, so the lambda
                // ignores its argument.
                double s = f(0.88f) * xr * w.C3 * g * B;
                if (code == 7) s += 9.0 * c * B;
                return s;
            };
            for (double S : {2000.0, 1.0e9}) {
                set_up(code, S, kstatc);
                // The cohesion is passed for the sands as well, though only the silt reference
                // uses it.
                EQDEPTH(1, 2, 1, w.args(c, g, xr));
                const double X = stepped(50, xt, S, q, slope);
                EXPECT_NEAR(XEQ(1, 2), X, 1e-10 * std::fabs(X)) << code << " " << kstatc << " " << S;
            }
        }
    }
}

// The wedge term C1*x^2 squares the step depth before it scales it: the
// depth then agrees to the last bit with the rule taken in that order, and
// the case is chosen so that (C1*x)*x would give another depth.
TEST(EqDepth, ApiSandWedgeTermSquaresTheDepthFirst) {
    const Friction w(32.0);
    const double g = 0.036, xr = 100.0;
    const double xt = (w.C3 - w.C2) * B / w.C1;
    auto slope = [&](double) { return f(0.88f) * xr * w.C3 * g * B; };
    int discriminating = 0;
    for (int kstatc : {1, 0}) {
        auto A = [&](double x) {
            return kstatc == 1 ? std::fmax(f(0.9f), 3.0 - f(0.8f) * x / B) : f(0.9f);
        };
        auto squared = [&](double x) { return A(x) * g * (w.C1 * (x * x) + w.C2 * B * x); };
        auto scaled = [&](double x) { return A(x) * g * (w.C1 * x * x + w.C2 * B * x); };
        for (double S : {24000.0, 30000.0, 2.0e5, 1.0e9}) {
            set_up(8, S, kstatc);
            EQDEPTH(1, 2, 1, w.args(0.0, g, xr));
            const double X = stepped(50, xt, S, squared, slope);
            // Counts the loads for which the two orders of multiplication give different depths.
            discriminating += X != stepped(50, xt, S, scaled, slope);
            // Exact equality also ties stepped() to its present order of operations; an
            // algebraically equal rewrite there could break this test.
            EXPECT_EQ(XEQ(1, 2), X) << kstatc << " " << S;
        }
    }
    // If both orders agreed for every load, the equalities above would say nothing about the
    // order.
    EXPECT_GT(discriminating, 0);
}

TEST(EqDepth, DegenerateParametersGiveTheTrueDepthOfTheLayerTop) {
    struct C {
        int code;
        double c, gamma, phi_deg;
    };
    // With c = 0 the clay slope 9*c*B is zero, and with phi = 0 so is C1, the divisor of xt; the
    // rules then have no finite depth to offer.
    for (const C& d : {C{1, 0.0, 0.03, 0}, C{13, 0.0, 0.0, 0}, C{3, 0.0, 0.0, 0}, C{2, 0.0, 0.0, 0},
                       C{4, 0.0, 0.03, 0.0}, C{8, 0.0, 0.03, 0.0}, C{7, 1.0, 0.03, 0.0}}) {
        set_up(d.code, 1000.0, 1);
        // The free length makes the true depth differ from the layer's top of 120, so returning
        // the raw top would fail.
        GFREE(1) = 10.0;  // true depth 120 - 0 - 10
        const Friction w(d.phi_deg);
        EqDepthArgs a = w.args(d.c, d.gamma, 50.0);
        EQDEPTH(1, 2, 1, a);
        EXPECT_EQ(XEQ(1, 2), 110.0) << d.code;
    }
}

TEST(EqDepth, SoftClayGeneratorCallsItOnlyUnderAnotherCriterionAboveTheTransition) {
    // Layer 1 stiff clay code 3 (soft clay stands in for it here), layer 2
    // soft clay from 48 in: its first node lies above xt (about 195 in).
    test::py_defaults();
    test::set_profile({test::SoilLayer{3, 0.0, 48.0, 0.0, 0.03, 3.0, 0.01},
                       test::SoilLayer{1, 48.0, 720.0, 0.0, 0.03, 3.0, 0.01}});
    test::set_property(1, 600.0, 50, B);
    ASSERT_EQ(test::set_pile(1, 1, 0.0, 0.0), 0);
    test::PileArrays arr(51, 0.1);
    int kerr = 0;
    PYCURVE(1, kerr, 1, 1, arr.Y, arr.ES, arr.SMY, arr.SMZ, arr.FSM, arr.P);
    ASSERT_EQ(kerr, 0);
    // The resistance is whatever the evaluation gathered over layer 1, so the reference below
    // starts from that sum and not from a chosen load.
    const double S = PUSUM(1, 1);
    EXPECT_GT(S, 0.0);
    const double c = 3.0, g = 0.03;
    const double xt = 6.0 * c * B / (0.5 * c + g * B);
    const double A = 0.25 * c + 0.5 * g * B, Bq = 3.0 * c * B;
    const double X = clay(S, xt, A, Bq, (A * xt + Bq) * xt, 9.0 * c * B);
    EXPECT_NEAR(XEQ(1, 2), X, 1e-12 * X);
    EXPECT_LT(XEQ(1, 2), 48.0);

    // The same criterion above: the true depth, no equivalent depth.
    LSOIL(1) = 1;
    // Cleared so that the second evaluation has to set the depth again and cannot pass on the
    // first one's value.
    XEQ(1, 2) = 0.0;
    PYCURVE(1, kerr, 1, 1, arr.Y, arr.ES, arr.SMY, arr.SMZ, arr.FSM, arr.P);
    EXPECT_EQ(XEQ(1, 2), 48.0);
}

}  // namespace
}  // namespace kesta
