// Torque at a pile head on its torque-rotation curve: a linear curve gives
// k theta, points and the origin of a mirrored curve, and both ends; a head
// without twist carries no torque, whatever the curve, and a point of a
// curve gives its own value where the line through it and its neighbour
// rounds.
#include <gtest/gtest.h>

#include <string>

#include "io/files.h"
#include "pile/pilewarn.h"
#include "pile/ptorq.h"
#include "tests/pile/axfixture.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

constexpr double K = 1024.0;  // torque per radian of the linear curve

// Pile 4 on generated curve 2 (linear, mirrored about the origin), pile 9 on
// user curve 5 (nonlinear).
void curves() {
    test::head_curve_defaults();
    test::set_curve(TRROT, TRTORQ, NTRPT, 2,
                    {{-0.5, -0.5 * K}, {-0.25, -0.25 * K}, {0.0, 0.0}, {0.25, 0.25 * K}, {0.5, 0.5 * K}});
    test::set_curve(TRUROT, TRUTRQ, NTRUPT, 5, {{-0.02, -300.0}, {-0.01, -200.0}, {0.0, 0.0}, {0.01, 200.0}, {0.02, 300.0}});
    ITRCUR(4) = -2;
    ITRCUR(9) = 5;
}

double torque(int pile, double theta) {
    const double d[6] = {0.3, -0.2, 0.1, theta, 0.05, -0.05};
    double T = -99.0;
    PTORQ(pile, T, d);
    return T;
}

TEST(Ptorq, LinearCurveGivesStiffnessTimesTwist) {
    curves();
    for (double theta : {0.0, 0.1, 0.2, 0.25, 0.0625, 0.5}) {
        EXPECT_EQ(torque(4, theta), K * theta) << theta;
        EXPECT_EQ(torque(4, -theta), -K * theta) << theta;
    }
    for (double theta : {0.01, 0.3, 0.4999, -0.37, -0.01}) {
        EXPECT_NEAR(torque(4, theta), K * theta, 1e-14 * K) << theta;
    }
}

struct TwistCase {
    const char* name;
    double theta;
    int kwmax;
    double torque;
    bool warned;
};

class PtorqCase : public ::testing::TestWithParam<TwistCase> {};

TEST_P(PtorqCase, TorqueAndWarning) {
    const TwistCase& c = GetParam();
    test::TempDir dir;
    for (int record = 0; record <= 1; ++record) {
        curves();
        KWMAX = c.kwmax;
        KINFVEC = record;
        const std::string file = dir.file(std::string("t") + std::to_string(record) + ".wrn");
        io::open_unit(io::F_WARNS, file);
        EXPECT_EQ(torque(9, c.theta), c.torque);
        io::close_unit(io::F_WARNS);
        EXPECT_EQ(NWTORS, record && c.warned ? 1 : 0);
        EXPECT_EQ(NWBEAR + NWPULL, 0);
        const std::string text = test::read_file(file);
        EXPECT_EQ(!text.empty(), record && c.warned);
        if (record && c.warned) {
            EXPECT_NE(text.find(c.kwmax == 1 ? "MAXIMUM MOMENT REACHED IN TORSION   PILE GROUP    9"
                                             : "APPARENT FAILURE IN TORSION       PILE GROUP    9"),
                      std::string::npos)
                << text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PtorqCase,
    ::testing::Values(TwistCase{"ZeroTwistInsideTheMirroredCurve", 0.0, 0, 0.0, false},
                      TwistCase{"Interior", 0.015, 0, 200.0 + 100.0 * (0.015 - 0.01) / 0.01, false},
                      TwistCase{"CurvePoint", -0.01, 0, -200.0, false},
                      TwistCase{"UpperEnd", 0.02, 1, 300.0, false},
                      TwistCase{"BeyondUpper", 0.03, 0, 0.0, true},
                      TwistCase{"BeyondUpperMax", 0.03, 1, 300.0, true},
                      TwistCase{"BeyondLower", -0.03, 0, 0.0, true},
                      TwistCase{"BeyondLowerMax", -0.03, 1, -300.0, true}),
    [](const auto& c) { return std::string(c.param.name); });

// The points of a generated torque-rotation curve of nine piles in soft
// clay over sand (mirrored about the origin): the line from the point
// before the origin to the origin rounds its torque at no twist to
// -2.2e-16 instead of 0.
void set_generated(int row) {
    test::set_curve(TRROT, TRTORQ, NTRPT, row, {
    {-0.0073695903256653979, -125.99767961825776}, {-0.004077596471602012, -75.102192675122737},
    {-0.00082435928533064538, -14.987245716226598}, {-8.2435922535061668e-05, -1.4987244625761011},
    {0.0, 0.0}, {8.2435922535061668e-05, 1.4987244625761011},
    {0.00082435928533064538, 14.987245716226598}, {0.004077596471602012, 75.102192675122737},
    {0.0073695903256653979, 125.99767961825776}});
}

// At every point of the curve the rule gives the point's own value,
// although the line through the point before it rounds there (at the
// origin of this curve among others).
TEST(HeadCurve, APointOfTheCurveGivesItsOwnValue) {
    test::head_curve_defaults();
    set_generated(3);
    const CurvePoints c = torque_rotation_points(-3);
    int rounded = 0;
    for (int k = 1; k <= c.n; ++k) {
        EXPECT_EQ(HEADCURVE(c.x(k), c.x, c.y, c.n).value, c.y(k)) << k;
        if (k >= 2) {
            const double line = c.y(k - 1) + (c.y(k) - c.y(k - 1)) * (c.x(k) - c.x(k - 1)) / (c.x(k) - c.x(k - 1));
            if (line != c.y(k)) ++rounded;
        }
    }
    EXPECT_GT(rounded, 0);  // the line itself misses some point
}

// A head without twist carries exactly no torque and records no warning:
// on the generated curve above, on a curve that does not pass the origin,
// and without a curve (every twist beyond its ends).
TEST(Ptorq, AHeadWithoutTwistCarriesNoTorque) {
    test::TempDir dir;
    test::head_curve_defaults();
    set_generated(3);
    test::set_curve(TRUROT, TRUTRQ, NTRUPT, 6, {{-1.0, -50.0}, {1.0, 150.0}});
    ITRCUR(1) = -3;
    ITRCUR(2) = 6;
    ITRCUR(3) = 0;
    ASSERT_TRUE(io::open_unit(io::F_WARNS, dir.file("t.wrn")));
    KINFVEC = 1;
    for (int pile = 1; pile <= 3; ++pile) {
        for (double zero : {0.0, -0.0}) {
            EXPECT_EQ(torque(pile, zero), 0.0) << pile;
        }
    }
    KINFVEC = 0;
    io::close_unit(io::F_WARNS);
    EXPECT_EQ(NWTORS, 0);
    EXPECT_TRUE(test::read_file(dir.file("t.wrn")).empty());
    // Twisted, the curves answer as before.
    EXPECT_EQ(torque(1, -8.2435922535061668e-05), -1.4987244625761011);
    EXPECT_EQ(torque(2, 0.5), 100.0);
}

}  // namespace
}  // namespace kesta
