// Layered soil: the equivalent depth of a lower layer's top is its true
// depth or comes from EQDEPTH, as each criterion's rule decides at the
// layer's first node; the rock, liquefied sand, elastic and user criteria
// never set it.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "curves/pycurve.h"
#include "tests/support/fresh_state.h"
#include "tests/curves/casename.h"
#include "tests/curves/pycriteria.h"

namespace kesta {
namespace {

using test::f32;

constexpr double PI = std::numbers::pi;
constexpr double B = 24.0;
double rad(double deg) { return deg * PI / 180.0; }

struct LayerCase {
    std::string name;
    test::SoilLayer upper, lower;
    bool eqdepth;  // the rule written out below must choose EQDEPTH
};

// The decision of the lower layer's rule at its first node (true depth x),
// written out from the criterion rules.
// g is the mean unit weight from the top of the profile down to the node.
bool calls_eqdepth(const test::SoilLayer& up, const test::SoilLayer& s, double x, double g) {
    if (up.code == s.code) return false;
    const double c = s.c, phi = s.phi;
    const double a = phi / 2, be = PI / 4 + phi / 2, Ka = std::pow(std::tan(PI / 4 - phi / 2), 2);
    switch (s.code) {
        case 3:
        case 10: return !(9 * c * B < (g * B + 0.5 * c) * x + 3 * B * c);
        case 2: return !(11 * c * B < (g * B + f32(2.83f) * c) * x + 2 * c * B);
        case 4:
        case 7: {
            const double K0 = f32(0.4f), tb = std::tan(be), tp = std::tan(phi), ta = std::tan(a);
            const double pct = g * x *
                               (K0 * x * tp * std::sin(be) / (std::tan(be - phi) * std::cos(a)) +
                                tb / std::tan(be - phi) * (B + x * tb * ta) +
                                K0 * x * tb * (tp * std::sin(be) - ta) - Ka * B);
            const double pcd = Ka * B * x * g * (std::pow(tb, 8) - 1) + K0 * B * x * g * tp * std::pow(tb, 4);
            return !(pct > pcd);
        }
        case 8: {
            const double K0 = 0.4, tb = std::tan(be), t2 = tb * tb;
            const double C1 = tb * (K0 * (std::sin(be) * (1 / std::cos(a) + 1) * std::tan(phi) - std::tan(a)) +
                                    std::tan(a) * t2);
            const double C2 = t2 - Ka, C3 = t2 * t2 * (K0 * std::tan(phi) + t2) - Ka;
            return !((C1 * x + C2 * B) * g * x > C3 * B * g * x);
        }
        default: return false;
    }
}

// What the lower layer's criterion hands to EQDEPTH at its first node.
EqDepthArgs args_of(const test::SoilLayer& s, double x, double g) {
    EqDepthArgs a;
    a.b = B;
    a.c = s.c;
    a.cavg = s.c;  // uniform layer: the running mean is c
    a.gamma = g;
    if (s.code == 4 || s.code == 7 || s.code == 8) {
        a.phi = s.phi;
        a.alpha = s.phi / 2;
        a.beta = PI / 4 + s.phi / 2;
        a.k0 = s.code == 8 ? 0.4 : f32(0.4f);
        a.ka = std::pow(std::tan(PI / 4 - s.phi / 2), 2);
        a.t2 = std::pow(std::tan(a.beta), 2);
        a.xr = x;
        a.zb = {0, 0.5, 1, 1.5, 2, 2.5, 3, 4, 5, 6};
    }
    return a;
}

class Layered : public ::testing::TestWithParam<LayerCase> {};

TEST_P(Layered, EquivalentDepthWhereTheRuleSays) {
    const LayerCase& t = GetParam();
    for (int kstatc : {1, 0}) {
        test::fresh_run();
        test::py_defaults();
        KSTATC = kstatc;
        CYCLES = 1.0;
        test::one_pile({t.upper, t.lower}, 50, 12.0, B);
        const int f = LNODE1(1, 2);
        const double x = ZNODE(1, f);
        ASSERT_GT(x, t.lower.top);
        int kerr = 0;
        const double g = SPGAMAVG(x, kerr);
        ASSERT_EQ(calls_eqdepth(t.upper, t.lower, x, g), t.eqdepth) << t.name;
        test::evaluate(51, [](int) { return 0.2; }, kerr);
        ASSERT_EQ(kerr, 0);
        const double X = XEQ(1, 2);
        if (!t.eqdepth) {
            EXPECT_EQ(X, t.lower.top) << t.name;
        } else {
            ASSERT_GT(PUSUM(1, 1), 0.0);
            XEQ(1, 2) = 0.0;
            GGROUND(1) = 0.0;
            EQDEPTH(1, 2, 1, args_of(t.lower, x, g));
            EXPECT_NEAR(X, XEQ(1, 2), 1e-9 * XEQ(1, 2)) << t.name;
            EXPECT_NE(X, t.lower.top) << t.name;
        }
        // Kept for the rest of the run.
        XEQ(1, 2) = X;
        test::evaluate(51, [](int) { return 0.5; }, kerr);
        EXPECT_EQ(XEQ(1, 2), X);
    }
}

test::SoilLayer sand(int code, double top, double bottom, double deg, double c = 0.0) {
    test::SoilLayer s{code, top, bottom, 0.0, 0.07, c, 0.0};
    s.phi = rad(deg);
    return s;
}
test::SoilLayer clay(int code, double top, double bottom, double c) {
    return test::SoilLayer{code, top, bottom, 0.0, 0.04, c, 0.006, 0.5};
}

INSTANTIATE_TEST_SUITE_P(
    Curves, Layered,
    ::testing::Values(
        LayerCase{"sand_under_soft_clay", clay(1, 0, 126, 3), sand(4, 126, 720, 35), true},
        LayerCase{"sand_deep_under_soft_clay", clay(1, 0, 546, 3), sand(4, 546, 720, 35), false},
        LayerCase{"sand_under_sand", sand(4, 0, 126, 30), sand(4, 126, 720, 35), false},
        LayerCase{"silt_under_stiff_clay", clay(3, 0, 126, 10), sand(7, 126, 720, 30, 2.0), true},
        LayerCase{"api_sand_under_soft_clay", clay(1, 0, 126, 3), sand(8, 126, 720, 35), true},
        LayerCase{"api_sand_deep", clay(1, 0, 546, 3), sand(8, 546, 720, 35), false},
        LayerCase{"stiff_clay_under_sand", sand(4, 0, 126, 35), clay(3, 126, 720, 10), true},
        LayerCase{"stiff_clay_deep_under_sand", sand(4, 0, 366, 35), clay(10, 366, 720, 10), false},
        LayerCase{"free_water_clay_under_sand", sand(4, 0, 30, 35), clay(2, 30, 720, 40), true},
        LayerCase{"free_water_clay_deep", sand(4, 0, 126, 35), clay(2, 126, 720, 10), false},
        LayerCase{"stiff_clay_under_stiff_clay", clay(3, 0, 126, 5), clay(3, 126, 720, 10), false}),
    test::CaseName());

// The rock, liquefied sand, elastic and user criteria use the true depth
// and leave XEQ alone.
TEST(Layered, OtherCriteriaLeaveTheEquivalentDepth) {
    for (int code : {5, 6, 9, 11, 12}) {
        test::fresh_run();
        test::py_defaults();
        test::SoilLayer low{code, 126.0, 720.0, 100.0, 0.07, 500.0, 0.0005, 10.0};
        test::one_pile({clay(1, 0, 126, 3), low}, 50, 12.0, B);
        int kerr = 0;
        test::evaluate(51, [](int) { return 0.2; }, kerr);
        EXPECT_EQ(kerr, 0) << code;
        EXPECT_EQ(XEQ(1, 2), 0.0) << code;
    }
}

}  // namespace
}  // namespace kesta
