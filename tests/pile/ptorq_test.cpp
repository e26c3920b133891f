// Torque at a pile head on its torque-rotation curve: a linear curve gives
// k theta, points and the origin of a mirrored curve, and both ends.
#include <gtest/gtest.h>

#include <string>

#include "io/files.h"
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

}  // namespace
}  // namespace kesta
