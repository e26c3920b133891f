// Weak rock and vuggy limestone curves (codes 9, 6) against the published
// formulas; the weak-rock end code; degenerate input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "curves/pycurve.h"
#include "io/files.h"
#include "tests/curves/casename.h"
#include "tests/curves/pycriteria.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

using test::f32;
using test::PileArrays;

constexpr double B = 24.0;

// Weak rock of uniform strength qu in layer 1: the mean strength is qu.
struct RockRef {
    double qu, rqd, er, krm;

    double ar() const { return 1 - rqd * f32(1.0f / 150.0f); }
    double pur(double x) const {
        const double xr = x + f32(1e-8f);
        return xr <= 3 * B ? ar() * qu * (B + f32(1.4f) * xr) : f32(10.4f) * ar() * (qu / 2) * B;
    }
    double kir(double x) const {
        const double xr = x + f32(1e-8f);
        return xr <= 3 * B ? (100 + 400 * xr / (3 * B)) * er : 500 * er;
    }
    double yrm() const { return krm * B; }
    double ya(double x) const {
        return std::pow(pur(x) / (2 * std::pow(yrm(), 0.25) * kir(x)), 4.0 / 3.0);
    }
    double p(double x, double y) const {
        if (y < ya(x)) return kir(x) * y;
        return std::min(pur(x), 0.5 * pur(x) * std::pow(y / yrm(), 0.25));
    }
};

void rock_layer(double qu, double rqd, double er, double krm, int code = 9, double gamma = 0.08) {
    test::SoilLayer s{code, 0.0, 720.0, 0.0, gamma, qu, krm, rqd};
    test::one_pile({s}, 50, 12.0, B);
    for (int r = 1; r <= 2; ++r) SOILPRF(r, 2) = er;
}

struct RockCase {
    std::string name;
    double qu, rqd, er, krm;
    int kstatc;
};

class WeakRock : public ::testing::TestWithParam<RockCase> {};

TEST_P(WeakRock, CurveAtMultiplesOfYrm) {
    const RockCase& t = GetParam();
    const RockRef ref{t.qu, t.rqd, t.er, t.krm};
    // Both sides of 3b = 72 in; the line, the quarter-power curve and pur
    // (reached at 16 yrm).
    for (double f : {0.0005, 0.003, 0.05, 0.3, 1.0, 4.0, 16.0, 20.0}) {
        test::py_defaults();
        KSTATC = t.kstatc;
        CYCLES = 0.0;
        rock_layer(t.qu, t.rqd, t.er, t.krm);
        const double y = f * ref.yrm();
        int kerr = 0;
        const PileArrays a = test::evaluate(51, [&](int) { return y; }, kerr);
        ASSERT_EQ(kerr, 0);
        EXPECT_EQ(CYCLES, 0.0) << "the number of cycles is not written";
        for (int i = 2; i <= 51; ++i) {
            const double x = 12.0 * (i - 1), e = ref.p(x, y);
            EXPECT_NEAR(-a.p(i), e, 1e-12 * e) << t.name << " node " << i << " f " << f;
            EXPECT_NEAR(a.es(i), e / y, 1e-12 * e / y);
        }
    }
    // Below EPSDEF: Kir.
    test::py_defaults();
    rock_layer(t.qu, t.rqd, t.er, t.krm);
    int kerr = 0;
    const PileArrays a = test::evaluate(51, [](int) { return 0.0; }, kerr);
    for (int i = 2; i <= 51; ++i) EXPECT_EQ(a.es(i), ref.kir(12.0 * (i - 1)));
}

INSTANTIATE_TEST_SUITE_P(Rock, WeakRock,
                         ::testing::Values(RockCase{"rqd0", 1000.0, 0.0, 2.0e4, 0.0005, 1},
                                           RockCase{"rqd50", 1500.0, 50.0, 5.0e4, 0.0001, 0},
                                           RockCase{"rqd100", 800.0, 100.0, 1.0e4, 0.001, 1}),
                         test::CaseName());

TEST(Rock, WeakRockPublishedPoints) {
    const RockRef r{1000.0, 100.0, 2.0e4, 0.0005};
    EXPECT_NEAR(r.ar(), 1.0 / 3.0, 1e-7);
    // At xr = 3b the two resistances differ only in the seventh digit.
    const double q = 500.0, x = 3 * B - f32(1e-8f);
    EXPECT_NEAR(r.pur(x) / (f32(10.4f) * r.ar() * q * B), 1.0, 1e-6);
    // The curve meets the line at yA and reaches pur at 16 yrm.
    EXPECT_NEAR(r.kir(300) * r.ya(300), 0.5 * r.pur(300) * std::pow(r.ya(300) / r.yrm(), 0.25),
                1e-9 * r.pur(300));
    EXPECT_NEAR(0.5 * r.pur(300) * std::pow(16.0, 0.25), r.pur(300), 1e-12 * r.pur(300));
}

TEST(Rock, WeakRockDefaultPointsAndNoCapPass) {
    test::py_defaults();
    KPYGEN = 1;
    KPYSTORE = 1;
    KPYOP = 1;
    KCAPPR = 1;
    KCAPDIAM = 1;
    CAPWID = 120.0;
    CAPTHK = 40.0;
    rock_layer(1000.0, 20.0, 2.0e4, 0.0005);
    LNODE1(1, 1) = LNODE2(1, 1) = 11;
    PileArrays a(51);
    int kerr = 0;
    PYCURVE(1, kerr, 1, 1, a.Y, a.ES, a.SMY, a.SMZ, a.FSM, a.P);
    ASSERT_EQ(kerr, 0);
    const RockRef r{1000.0, 20.0, 2.0e4, 0.0005};  // the section diameter, not the cap width
    EXPECT_EQ(KPYNOD, 9);
    EXPECT_EQ(PYSTY(1), f32(0.0005f) * r.yrm());
    EXPECT_EQ(PYSTY(10), f32(0.1f) * r.yrm());
    EXPECT_EQ(PYSTY(17), 12.0 * r.yrm());
    for (int k = 1; k <= 17; ++k) EXPECT_NEAR(PYSTP(k), r.p(120.0, PYSTY(k)), 1e-12 * r.pur(120));
    EXPECT_EQ(CAPRES(1), 0.0);
}

// Strength zero after the first node of the layer: end code 21 and the
// message on the echo file and the runtime log; zero strength at the
// layer's first node alone is not stopped.
TEST(Rock, WeakRockWithoutStrength) {
    for (bool first_only : {false, true}) {
        test::TempDir dir;
        ASSERT_TRUE(io::open_unit(io::F_ECHO, dir.file("echo.txt")));
        ASSERT_TRUE(io::open_unit(io::F_RUNTM, dir.file("run.txt")));
        test::py_defaults();
        test::one_pile({test::SoilLayer{1, 0.0, 120.0, 0.0, 0.03, 3.0, 0.01, 0.5},
                        test::SoilLayer{9, 120.0, 720.0, 0.0, 0.08, 0.0, 0.0005, 0.0}},
                       50, 12.0, B);
        SOILPRF(2, 5) = 0.0;                        // layer 1 strength falls to 0 at 120 in
        SOILPRF(4, 5) = first_only ? 1200.0 : 0.0;  // layer 2: 0 at its top
        SOILPRF(3, 2) = SOILPRF(4, 2) = 2.0e4;
        LNODE2(1, 1) = 10;
        LNODE1(1, 2) = 11;  // the first node of layer 2 at its top
        int kerr = 0;
        const PileArrays a = test::evaluate(51, [](int) { return 0.01; }, kerr);
        io::close_unit(io::F_ECHO);
        io::close_unit(io::F_RUNTM);
        const std::string msg =
            "\n"
            "       --------------------WARNING----------------------\n"
            "       THE UNIAXIAL COMPRESION STRENGTH IS 0 FOR WEAK ROCK \n"
            "       ACCORDING TO THE INPUT DATA.\n"
            "       PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN.\n";
        if (first_only) {
            EXPECT_EQ(kerr, 0);
            EXPECT_EQ(test::read_file(dir.file("echo.txt")), "");
            EXPECT_TRUE(std::isfinite(a.es(11)));
            EXPECT_EQ(a.p(11), 0.0);  // no strength at the node: no resistance
            EXPECT_GT(a.es(12), 0.0);
        } else {
            EXPECT_EQ(kerr, 21);
            EXPECT_EQ(test::read_file(dir.file("echo.txt")), msg);
            EXPECT_EQ(test::read_file(dir.file("run.txt")), msg);
            EXPECT_EQ(a.es(12), 0.0);
            EXPECT_EQ(a.es(13), -7.0);
        }
    }
}

TEST(Rock, DegenerateInputGivesFiniteSprings) {
    struct Deg {
        int code;
        double qu, er, krm;
    };
    for (const Deg& d : {Deg{9, 1000.0, 2e4, 0.0}, Deg{9, 1000.0, 0.0, 0.0005}, Deg{9, 1000.0, 0.0, 0.0},
                         Deg{6, 0.0, 0.0, 0.0},
                         Deg{12, 1000.0, 0.0, 0.0}}) {  // elastic subgrade: k = 0 with a limit
        test::py_defaults();
        rock_layer(d.qu, 0.0, d.er, d.krm, d.code);
        for (double y : {0.0, 1e-6, 0.1, 3.0}) {
            int kerr = 0;
            const PileArrays a = test::evaluate(51, [&](int) { return y; }, kerr);
            for (int i = 1; i <= 51; ++i) {
                EXPECT_TRUE(std::isfinite(a.es(i)) && std::isfinite(a.p(i))) << d.code << " " << i;
            }
        }
    }
    // krm = 0: the line capped by pur.
    test::py_defaults();
    rock_layer(1000.0, 0.0, 2e4, 0.0);
    int kerr = 0;
    const PileArrays a = test::evaluate(51, [](int) { return 5.0; }, kerr);
    const RockRef r{1000.0, 0.0, 2e4, 0.0};
    EXPECT_NEAR(-a.p(31), std::min(r.kir(360) * 5.0, r.pur(360)), 1e-9 * r.pur(360));
}

// Vuggy limestone: 2000*su*y up to y1 = 0.0004 b, then p1 + 100*su*(y - y1)
// up to y2 where it reaches b*su, then 3.38*b*gamma.
struct VuggyRef {
    double qu, gamma;
    double su() const { return qu / 2; }
    double y1() const { return f32(0.0004f) * B; }
    double y2() const { return (B * su() - 2000 * su() * y1()) / (100 * su()) + y1(); }
    double p(double y) const {
        if (y < y1()) return 2000 * su() * y;
        if (y < y2()) return 2000 * su() * y1() + 100 * su() * (y - y1());
        return f32(3.38f) * B * gamma;
    }
};

TEST(Rock, VuggyLimestoneCurveAndSmallDeflectionModulus) {
    const VuggyRef ref{400.0, 0.09};
    EXPECT_NEAR(ref.y2(), 0.0024 * B, 1e-8);  // 0.0004 in single precision
    for (double f : {0.1, 1.0 / 6.0, 0.5, 0.999, 1.0, 2.0}) {
        test::py_defaults();
        rock_layer(400.0, 0.0, 0.0, 0.0, 6, 0.09);
        PMULTP(1) = 2.0;
        PMULTY(1) = 1.5;
        const double y = f * ref.y2();
        int kerr = 0;
        const PileArrays a = test::evaluate(51, [&](int) { return y; }, kerr);
        ASSERT_EQ(kerr, 0);
        for (int i = 2; i <= 51; ++i) {
            EXPECT_NEAR(-a.p(i), 2.0 * ref.p(y), 1e-12 * ref.p(y)) << f << " " << i;
            EXPECT_NEAR(a.es(i), 2.0 * ref.p(y) / (y * 1.5), 1e-12 * ref.p(y) / y);
        }
        EXPECT_EQ(PUSUM(1, 1), 0.0);
    }
    // Below EPSDEF: 2000*su divided by the y-multiplier (the p-multiplier
    // is not applied).
    test::py_defaults();
    rock_layer(400.0, 0.0, 0.0, 0.0, 6, 0.09);
    PMULTP(1) = 2.0;
    PMULTY(1) = 1.5;
    int kerr = 0;
    const PileArrays a = test::evaluate(51, [](int) { return 0.0; }, kerr);
    for (int i = 2; i <= 51; ++i) EXPECT_NEAR(a.es(i), 2000.0 * 200.0 / 1.5, 1e-9);
}

}  // namespace
}  // namespace kesta
