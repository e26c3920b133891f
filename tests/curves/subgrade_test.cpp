// Liquefied sand (code 11), elastic subgrade (code 12) and user-defined p-y
// curves (code 5) against the published rules.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "curves/pycurve.h"
#include "io/files.h"
#include "model/pile_work.h"
#include "model/pytables.h"
#include "tests/curves/casename.h"
#include "tests/curves/pycriteria.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

using test::f32;
using test::PileArrays;

// ---- liquefied sand --------------------------------------------------------

struct LiqRef {
    // Selects the unit system: lengths are inches when true and metres when false. The power laws
    // below work in metres for depth and millimetres for deflection, so each input passes through
    // metres() or mm() first.
    bool english;
    double b;  // internal units

    double metres(double v) const { return english ? v * f32(0.0254f) : v; }
    double A(double x) const { return f32(3e-7f) * std::pow(metres(x) + 1, f32(6.05f)); }
    double Bc(double x) const { return f32(2.80f) * std::pow(metres(x) + 1, f32(0.11f)); }
    double C(double x) const { return f32(2.85f) * std::pow(metres(x) + 1, f32(-0.41f)); }
    // The two branches do not quite meet: just below the threshold the factor approaches 1, while
    // the logarithm gives about 1.013 there. A 0.6 m width takes the logarithm and gives about
    // 3.65.
    double pd() const {
        const double bm = metres(b);
        return bm >= f32(0.3f) ? f32(3.81f) * std::log(bm) + f32(5.6f) : bm / f32(0.3f);
    }
    // Applied to p and pu alike, so the ratio between them does not depend on the unit system.
    double f() const { return english ? f32(5.7143f) : 1.0; }
    double pr(double x, double ymm) const { return A(x) * std::pow(Bc(x) * ymm, C(x)); }
    double mm(double y) const { return english ? y * f32(25.4f) : y * 1000; }
    // C is positive, so pr grows with deflection and the smaller of 150 mm and half the width
    // governs, unless 15 is reached first. A 0.2 m width stops at 100 mm, a 0.6 m width at 150 mm.
    double pu(double x) const {
        return f() * pd() * std::min({pr(x, 150), 15.0, pr(x, mm(b) / 2)});
    }
    // Past half the width the outer minimum holds p at pu, so narrow piles go flat before 150 mm.
    double p(double x, double y) const {
        return std::min(f() * pd() * std::min({pr(x, 150), 15.0, pr(x, mm(y))}), pu(x));
    }
    // Reference deflection in internal units.
    double yref(double x) const {
        // Inverts pr = 15 for the deflection in millimetres and limits it to 150. At depth 0 the
        // inverse is about 180 mm, so the limit applies and the result is 0.15 m, or about 5.9 in.
        const double m = std::min(150.0, std::pow(15 / A(x), 1 / C(x)) / Bc(x)) / 1000;
        return english ? m * 1000 / f32(25.4f) : m;
    }
};

struct LiqCase {
    std::string name;
    int units;
    double b, inc;
};

class LiquefiedSand : public ::testing::TestWithParam<LiqCase> {};

TEST_P(LiquefiedSand, CurveAtMultiplesOfItsReferenceDeflection) {
    const LiqCase& t = GetParam();
    const LiqRef ref{t.units == 1, t.b};
    // The factors cover zero, the first default point, the rising part and the flat part. 0 and
    // 0.0001 must give the same magnitude of resistance.
    for (double f : {0.0, 0.0001, 0.1, 0.5, 1.0, 1.1, 3.0}) {
        // The model arrays are global, so each pass resets them before setting its own values;
        // otherwise multipliers from an earlier pass could carry over.
        test::py_defaults();
        IUNITS = t.units;
        CYCLES = -1.0;
        // The layer reaches 60 increments and the pile only 50, so each of the 51 nodes lies
        // inside it.
        test::one_pile({test::SoilLayer{11, 0.0, 60.0 * t.inc, 0.0, 0.05, 0.0, 0.0}}, 50, t.inc, t.b);
        PMULTP(1) = 0.8;
        PMULTY(1) = 1.25;
        auto yat = [&](int i) { return f * ref.yref(t.inc * (i - 1)); };
        int kerr = 0;
        const PileArrays a = test::evaluate(51, yat, kerr);
        ASSERT_EQ(kerr, 0);
        EXPECT_EQ(CYCLES, -1.0) << "the number of cycles is not written";
        // Node 1 sits at the ground line, so the comparison starts one increment down.
        for (int i = 2; i <= 51; ++i) {
            const double x = t.inc * (i - 1);
            // A zero deflection is evaluated at the first default deflection.
            const double y = f == 0.0 ? f32(0.0001f) * ref.yref(x) : yat(i);
            const double e = 0.8 * ref.p(x, y);
            // Resistance opposes a positive deflection, hence the minus sign; a zero deflection is
            // expected to return a positive value.
            EXPECT_NEAR(f == 0.0 ? a.p(i) : -a.p(i), e, 1e-11 * e) << t.name << " " << i << " " << f;
            // The y-multiplier stretches the deflection axis, so the secant stiffness changes by
            // 0.8 / 1.25 = 0.64 while p changes by 0.8 only.
            EXPECT_NEAR(a.es(i), e / (y * 1.25), 1e-11 * e / y);
        }
    }
}

// The narrow case makes half the width (100 mm) govern instead of 150 mm, and the threshold case
// sits where the width factor changes branch.
INSTANTIATE_TEST_SUITE_P(Subgrade, LiquefiedSand,
                         ::testing::Values(LiqCase{"english", 1, 24.0, 12.0},
                                           LiqCase{"si", 2, 0.6, 0.3},
                                           LiqCase{"si_narrow", 2, 0.2, 0.3},
                                           LiqCase{"si_threshold", 2, 0.3, 0.3}),
                         test::CaseName());

// Checks the reference formulas themselves against literal numbers, since the parameterised test
// above trusts LiqRef for its expected values.
TEST(Subgrade, LiquefiedSandPublishedValues) {
    const LiqRef si{false, 0.31};
    EXPECT_NEAR(si.pd(), 3.81 * std::log(0.31) + 5.6, 1e-6);
    // 0.3 m lies below the single-precision threshold 0.3 (s).
    EXPECT_NEAR((LiqRef{false, 0.3}.pd()), 1.0, 1e-7);
    EXPECT_NEAR((LiqRef{false, 0.2}.pd()), 0.2 / 0.3, 1e-7);
    EXPECT_NEAR(si.A(1e-6), 3e-7, 1e-11);
    EXPECT_NEAR(si.C(1e-6), 2.85, 1e-5);
    // Deep: the reference deflection is small and pu reaches f*Pd*15.
    EXPECT_NEAR(si.pu(40.0), si.pd() * 15.0, 1e-9);
}

TEST(Subgrade, LiquefiedSandWholeCurveMultipliedInBothPasses) {
    test::py_defaults();
    IUNITS = 2;
    KPYGEN = 1;
    KPYSTORE = 1;
    KPYOP = 1;
    KCAPPR = 1;
    CAPWID = 2.0;
    CAPTHK = 1.0;
    test::one_pile({test::SoilLayer{11, 0.0, 18.0, 0.0, 15.0, 0.0, 0.0}}, 50, 0.3, 0.6);
    GTOP(1) = 0.0;
    GFREE(1) = -0.6;  // ground 0.6 m above the head: node 1 buried, in the cap
    PMULTP(1) = 0.5;
    PMULTY(1) = 2.0;
    LNODE2(1, 1) = 1;
    PileArrays a(51);
    int kerr = 0;
    PYCURVE(1, kerr, 1, 1, a.Y, a.ES, a.SMY, a.SMZ, a.FSM, a.P);
    ASSERT_EQ(kerr, 0);
    // Node 1 lies inside the cap, so the cap width of 2.0 replaces the pile diameter of 0.6 in the
    // stored curve as well as in the cap resistance.
    const LiqRef cap{false, 2.0};
    const double x = 0.6;
    EXPECT_EQ(KPYNOD, 11);
    EXPECT_NEAR(PYSTY(1), 2.0 * f32(0.0001f) * cap.yref(x), 1e-15);
    EXPECT_NEAR(PYSTP(17), 0.5 * cap.p(x, f32(1.1f) * cap.yref(x)), 1e-12);
    // The cap resistance is taken at the same deflection as stored point 17 but without the
    // p-multiplier, so it is twice PYSTP(17).
    EXPECT_NEAR(CAPRES(1), cap.p(x, f32(1.1f) * cap.yref(x)), 1e-12);
}

// ---- elastic subgrade ------------------------------------------------------

TEST(Subgrade, ElasticSubgradeLinearAndLimited) {
    struct Case {
        double st, k;
    };
    for (const Case c : {Case{0.0, 200.0}, Case{30.0, 200.0}}) {
        // With a limit of 30 and k = 200 the plateau starts at 0.15. Without a limit yl is 0,
        // which merely repeats the zero deflection in the list below.
        const double b = 24.0, yl = c.st / c.k;
        for (double y : {0.0, 0.01, 0.5 * yl, yl, 2.0 * yl, 3.0}) {
            test::py_defaults();
            KPMULT = 1;
            PMTAB(1) = 1;
            PMNPT(1) = 2;
            PMDEP(1, 1) = 0.0;
            PMDEP(1, 2) = 600.0;
            // The table holds constant factors over the full 600 in of pile, so they combine with
            // the group multipliers to 3.0 * 0.5 = 1.5 on p and 1.5 * 2.0 = 3.0 on y at each node.
            PMP(1, 1) = PMP(1, 2) = 0.5;
            PMY(1, 1) = PMY(1, 2) = 2.0;
            PMULTP(1) = 3.0;
            PMULTY(1) = 1.5;
            test::one_pile({test::SoilLayer{12, 0.0, 720.0, c.k, 0.08, c.st, 0.0}}, 50, 12.0, b);
            int kerr = 0;
            const PileArrays a = test::evaluate(51, [&](int) { return y; }, kerr);
            ASSERT_EQ(kerr, 0);
            // A deflection of 0.01 gives 24 * 200 * 0.01 = 48, and the limited case levels off at
            // 24 * 30 = 720.
            const double p = (c.st > 0 && y >= yl) ? b * c.st : b * c.k * y;
            for (int i = 2; i <= 51; ++i) {
                EXPECT_NEAR(-a.p(i), 3.0 * 0.5 * p, 1e-12 * p) << c.st << " " << y;
                // y = 0: b*k / ym * pf / yf, the group p-multiplier not applied.
                const double es = y > 0 ? 3.0 * 0.5 * p / (y * 1.5 * 2.0) : b * c.k / 1.5 * 0.5 / 2.0;
                // At zero deflection the expected stiffness is 800, against 2400 on the loaded
                // straight part, because the factor 3.0 is absent.
                EXPECT_NEAR(a.es(i), es, 1e-12 * es) << c.st << " " << y;
            }
            // This soil adds nothing to the ultimate resistance sum, even when a limit is given.
            EXPECT_EQ(PUSUM(1, 1), 0.0);
        }
    }
}

TEST(Subgrade, ElasticSubgradeDefaultPoints) {
    struct Case {
        double st, k, step;
    };
    const double b = 24.0;
    // With both a limit and a modulus the step is a tenth of the yield deflection, so point 11
    // reaches 0.15 and the rest lie on the plateau. If either is zero, the step follows the width:
    // 0.075 here.
    for (const Case c : {Case{0.0, 200.0, f32(0.003125f) * b}, Case{30.0, 200.0, 0.015},
                         Case{30.0, 0.0, f32(0.003125f) * b}}) {
        test::py_defaults();
        KPYGEN = 1;
        KPYSTORE = 1;
        KPYOP = 1;
        test::one_pile({test::SoilLayer{12, 0.0, 720.0, c.k, 0.08, c.st, 0.0}}, 50, 12.0, b);
        LNODE1(1, 1) = LNODE2(1, 1) = 11;
        PileArrays a(51);
        int kerr = 0;
        PYCURVE(1, kerr, 1, 1, a.Y, a.ES, a.SMY, a.SMZ, a.FSM, a.P);
        EXPECT_EQ(KPYNOD, 6);
        for (int k = 1; k <= 17; ++k) {
            EXPECT_NEAR(PYSTY(k), (k - 1) * c.step, 1e-15) << k;
            // A zero modulus leaves no yield deflection to divide out; the expected curve is then
            // zero throughout, even though a limit is set.
            const double y = PYSTY(k), yl = c.k > 0 ? c.st / c.k : 0.0;
            const double p = (c.st > 0 && c.k > 0 && y >= yl) ? b * c.st : b * c.k * y;
            EXPECT_NEAR(PYSTP(k), p, 1e-12 * std::max(p, 1.0)) << k;
            EXPECT_TRUE(std::isfinite(PYSTP(k)));
        }
    }
}

// ---- user-defined curves ---------------------------------------------------

// Set 2: curves at 0 and 240 in below the origin and a one-point curve at
// 480 in; pile nodes every 12 in down to 600 in.
void user_set() {
    NPYTAB.fill(0);
    NPYP.fill(0);
    NPYTAB(2) = 3;
    PYZTAB(2, 1) = 0.0;
    PYZTAB(2, 2) = 240.0;
    PYZTAB(2, 3) = 480.0;
    const double y1[] = {0.0, 0.5, 2.0}, p1[] = {0.0, 100.0, 200.0};
    const double y2[] = {0.0, 0.5, 1.0, 3.0}, p2[] = {0.0, 300.0, 500.0, 600.0};
    NPYP(2, 1) = 3;
    NPYP(2, 2) = 4;
    NPYP(2, 3) = 1;
    for (int k = 1; k <= 3; ++k) {
        PYTABY(2, 1, k) = y1[k - 1];
        PYTABP(2, 1, k) = p1[k - 1];
    }
    for (int k = 1; k <= 4; ++k) {
        PYTABY(2, 2, k) = y2[k - 1];
        PYTABP(2, 2, k) = p2[k - 1];
    }
    // The single point acts as a constant: the tests expect 900 at any deflection, including those
    // below 1.0.
    PYTABY(2, 3, 1) = 1.0;
    PYTABP(2, 3, 1) = 900.0;
}

double curve1(double y) { return y <= 0.5 ? 200 * y : y <= 2.0 ? 100 + (y - 0.5) * 100 / 1.5 : 200.0; }
double curve2(double y) {
    return y <= 0.5 ? 600 * y : y <= 1.0 ? 300 + (y - 0.5) * 400 : y <= 3.0 ? 500 + (y - 1) * 50 : 600.0;
}

TEST(Subgrade, UserCurvesAtBetweenAndBelowTheInputCurves) {
    for (double y : {0.0, 0.25, 0.75, 2.5, 10.0}) {
        test::TempDir dir;
        ASSERT_TRUE(io::open_unit(io::F_ECHO, dir.file("echo.txt")));
        test::py_defaults();
        user_set();
        test::one_pile({test::SoilLayer{5, 0.0, 720.0}}, 50, 12.0, 24.0);
        IPYSET(1) = -2;  // the sign is ignored
        PMULTP(1) = 2.0;
        PMULTY(1) = 4.0;
        int kerr = 0;
        const PileArrays a = test::evaluate(51, [&](int) { return y; }, kerr);
        io::close_unit(io::F_ECHO);
        EXPECT_EQ(kerr, 0);
        // The floor keeps the secant stiffness finite at zero deflection, where it becomes the
        // initial slope: 2 * 200 / 4 = 100 for the first curve.
        const double ye = std::max(y, 1e-14);
        double sum = 0.0;
        for (int i = 1; i <= 51; ++i) {
            const double z = 12.0 * (i - 1);
            double es, pu, pd;
            const double es1 = 2 * curve1(ye) / (ye * 4), es2 = 2 * curve2(ye) / (ye * 4);
            const double es3 = 2 * 900 / (ye * 4);
            if (z < 240.0) {
                // Stiffness and ultimate resistance are interpolated by depth, but the expected P
                // comes from the deeper curve alone. At z = 120 and y = 0.75, es is about 172
                // while pd stays at 400.
                const double w = (240 - z) / 240;
                es = es2 - (es2 - es1) * w;
                pu = 600 - (600 - 200) * w;
                pd = curve2(ye);
            } else if (z == 240.0) {
                es = es2;
                pu = 600;
                pd = curve2(ye);
            } else if (z < 480.0) {
                const double w = (480 - z) / 240;
                es = es3 - (es3 - es2) * w;
                pu = 900 - (900 - 600) * w;
                pd = 900;
            } else {  // at and below the deepest curve: that curve alone
                es = es3;
                pu = 900;
                pd = 900;
            }
            // Node 1 counts towards the sum although its results are not compared, so this must
            // come before the skip. The p-multiplier is not included.
            sum += pu * 12.0;
            if (i == 1) continue;  // above the ground line: cleared by the dispatcher
            EXPECT_NEAR(a.es(i), es, 1e-12 * es) << y << " node " << i;
            EXPECT_NEAR(y > 0 ? -a.p(i) : a.p(i), 2 * pd, 1e-12 * pd) << y << " node " << i;
        }
        EXPECT_NEAR(PUSUM(1, 1), sum, 1e-12 * sum);
        // Comparing the entire file also proves that the message is written just once, and kerr
        // above shows that it is not treated as an error.
        EXPECT_EQ(test::read_file(dir.file("echo.txt")),
                  "\n\n     P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE\n");
    }
}

TEST(Subgrade, UserCurvesCapPassOnAShortPileWithMovement) {
    test::py_defaults();
    user_set();
    test::one_pile({test::SoilLayer{5, 0.0, 720.0}}, 2, 60.0, 24.0);  // three nodes
    GTOP(1) = 100.0;
    GFREE(1) = 0.0;
    IPYSET(1) = 2;
    KCAPPR = 1;
    NSMOV = 1;
    PileArrays a(3);
    a.y(1) = 0.1;
    a.y(2) = 0.2;
    a.y(3) = -0.7;
    // With movement switched on, the cap is still expected to use 0.7 itself, not 0.7 shifted by
    // this 0.05.
    a.SMY.assign(3, 0.05);
    int kerr = 0;
    PYCURVE(1, kerr, 1, 1, a.Y, a.ES, a.SMY, a.SMZ, a.FSM, a.P);
    // Depth 0.99 GTOP, deflection |Y| of the last node (the pile has no node 4).
    const double zc = f32(0.99f) * 100.0, w = (240 - zc) / 240;
    // At depth 99 the weight is 141 / 240 = 0.5875, which puts the result between 113.3 and 380,
    // at about 223.3.
    const double expect = curve2(0.7) - (curve2(0.7) - curve1(0.7)) * w;
    EXPECT_NEAR(CAPRES(1), expect, 1e-12 * expect);
}

}  // namespace
}  // namespace kesta
