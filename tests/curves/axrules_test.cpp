// Side-resistance, tip-resistance and q-w rules, the default e50 at the tip
// and the echo's estimates, against the published formulas.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "curves/axshape.h"
#include "curves/claydef.h"
#include "io/files.h"
#include "model/input.h"
#include "model/working.h"
#include "tests/curves/axfixture.h"
#include "tests/support/no_row.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

using test::AxLayer;
using test::sgl;
using P10 = std::array<double, 10>;

// Degrees to radians with full pi. Angles that must hit a band edge are not built with it, because
// the rules are checked with rounded factors such as 57.296 and the small difference could move
// them into the next band.
constexpr double RAD = 3.14159265358979323846 / 180.0;

// ---- side-resistance rule -----------------------------------------------------
struct SideCase {
    std::string name;
    int units, kptype, code;
    double gamma, c, phi;  // phi radians
    double fmax;           // input value
    double zp;             // depth below the ground line (= x here)
    double expect;         // expected maximum unit side resistance
};

// Reference values of the published rules.
double alpha(double c, double zp, double gamma) {
    // The two branches meet at psi = 1, where both give 0.5. Below that alpha grows without a cap:
    // c = 2 at 200 in with gamma 0.04 has psi = 0.25 and alpha = 1. zp must not be 0, so the
    // ground-line case states its expected value directly.
    const double psi = c / zp / gamma;
    return psi > 1.0 ? 0.5 * std::pow(psi, -0.25) : 0.5 / std::sqrt(psi);
}
double beta(double zft) {
    // Takes the depth in feet whatever the unit system, so callers convert first. The cap of 1.2
    // holds down to about 4.9 ft and the floor of 0.25 takes over below about 86 ft; between them
    // 25 ft gives 1.5 - 0.135 * 5 = 0.825.
    const double b = 1.5 - 0.135 * std::sqrt(zft);
    return b > 1.2 ? 1.2 : (b < 0.25 ? 0.25 : b);
}

std::vector<SideCase> side_cases() {
    const double g = 0.04, gsi = 18.0;
    std::vector<SideCase> v;
    // Driven pile, clay.  psi = c / z / gamma.
    v.push_back({"DrivenSoftNearSurfaceAlphaOverride", 1, 1, 1, g, 2.0, 0.0, 0.0, 10.0, 2.0});
    // psi = 5 / 10 / 0.04 = 12.5, so alpha = 0.266 and the expected value is 1.33. The softer clay
    // at the same depth in the case before expects its full cohesion of 2, not the 0.67 that alpha
    // would give.
    v.push_back({"DrivenFirmNoOverride", 1, 1, 1, g, 5.0, 0.0, 0.0, 10.0,
                 alpha(5.0, 10.0, g) * 5.0});
    v.push_back({"DrivenDeepAlphaAboveHalf", 1, 1, 3, g, 2.0, 0.0, 0.0, 200.0,
                 alpha(2.0, 200.0, g) * 2.0});
    v.push_back({"DrivenSiOverrideBelow24", 2, 1, 2, gsi, 23.0, 0.0, 0.0, 0.1, 23.0});
    // Fixes the limit of the full-cohesion rule in SI as exclusive: 23 returns 23, while 24 at the
    // same 0.1 m drops to alpha = 0.262, about 6.3.
    v.push_back({"DrivenSiNoOverrideAt24", 2, 1, 2, gsi, 24.0, 0.0, 0.0, 0.1,
                 alpha(24.0, 0.1, gsi) * 24.0});
    v.push_back({"DrivenAtGroundLineDepthOne", 1, 1, 13, g, 2.0, 0.0, 0.0, 0.0, 2.0});
    // Driven rock is expected to give a tenth of its cohesion, 10 for 100. The drilled limestone
    // case uses the same factor, 4 for 40.
    v.push_back({"DrivenRock", 1, 1, 9, g, 100.0, 0.0, 0.0, 50.0, 10.0});
    // The 0.087 taken off phi is in radians, about 5 degrees: 0.8 * 0.04 * 100 * tan(0.506) =
    // 1.78.
    v.push_back({"DrivenSand", 1, 1, 4, g, 0.0, 34 * RAD, 0.0, 100.0,
                 0.8 * g * 100.0 * std::tan(34 * RAD - 0.087)});
    v.push_back({"DrivenApiSand", 1, 1, 8, g, 0.0, 30 * RAD, 0.0, 300.0,
                 0.8 * g * 300.0 * std::tan(30 * RAD - 0.087)});
    // Silt is the sum of the sand and clay parts. Here psi = 0.083 and alpha = 1.73, so the case
    // also shows that the clay part may exceed the cohesion.
    v.push_back({"DrivenSilt", 1, 1, 7, g, 1.0, 30 * RAD, 0.0, 300.0,
                 0.8 * g * 300.0 * std::tan(30 * RAD - 0.087) + alpha(1.0, 300.0, g) * 1.0});
    // Codes 5 and 12 get no estimate: the input maximum of 0 comes back as 0 although the layer
    // has a cohesion of 2.
    v.push_back({"DrivenUserCurvesKeepInput", 1, 1, 5, g, 2.0, 0.0, 0.0, 50.0, 0.0});
    v.push_back({"DrivenElasticKeepsInput", 1, 1, 12, g, 2.0, 0.0, 0.0, 50.0, 0.0});
    // Drilled shaft.
    v.push_back({"DrilledClay", 1, 2, 1, g, 4.0, 0.0, 0.0, 100.0, 0.55 * 4.0});
    v.push_back({"DrilledLimestone", 1, 2, 6, g, 40.0, 0.0, 0.0, 100.0, 4.0});
    // Drilled sand keeps a depth of 0 here and so gets no resistance, unlike the estimates of
    // AXUNIT, which are expected to use a depth of 1 at the top of the profile.
    v.push_back({"DrilledSandAtGroundLine", 1, 2, 4, g, 0.0, 35 * RAD, 0.0, 0.0, 0.0});
    // The first 1.2 is the depth in inches (0.1 ft), the second is the cap on beta.
    v.push_back({"DrilledSandShallowBetaCap", 1, 2, 4, g, 0.0, 35 * RAD, 0.0, 12.0 * 0.1,
                 g * 1.2 * 1.2});
    v.push_back({"DrilledSandMidBeta", 1, 2, 8, g, 0.0, 35 * RAD, 0.0, 12.0 * 25.0,
                 g * 300.0 * beta(25.0)});
    // At 200 ft the beta line gives 1.5 - 0.135 * 14.14 = -0.41; without the floor the resistance
    // would turn negative.
    v.push_back({"DrilledSandDeepBetaFloor", 1, 2, 4, g, 0.0, 35 * RAD, 0.0, 12.0 * 200.0,
                 g * 2400.0 * 0.25});
    // The stress term stays in metres while beta needs feet, so the case is built on 16 ft, where
    // beta is 0.96.
    v.push_back({"DrilledSandSi", 2, 2, 4, gsi, 0.0, 35 * RAD, 0.0, 0.3048 * 16.0,
                 gsi * 0.3048 * 16.0 * beta(16.0)});
    v.push_back({"DrilledSilt", 1, 2, 7, g, 2.0, 30 * RAD, 0.0, 12.0 * 9.0,
                 0.55 * 2.0 + g * 108.0 * beta(9.0)});
    v.push_back({"DrilledUserCurvesKeepInput", 1, 2, 5, g, 2.0, 0.0, 0.0, 50.0, 0.0});
    // An input value is used for every code and pile type.
    v.push_back({"InputValueDriven", 1, 1, 1, g, 2.0, 0.0, 1.75, 50.0, 1.75});
    v.push_back({"InputValueDrilled", 1, 2, 4, g, 0.0, 0.6, 1.75, 50.0, 1.75});
    return v;
}

class AxSideRule : public ::testing::TestWithParam<SideCase> {};

TEST_P(AxSideRule, MaximumUnitSideResistance) {
    const SideCase& s = GetParam();
    // One layer down to 4000 encloses the deepest case (2400 in), so the layer lookup cannot fail
    // and only the rule is tested.
    test::set_axial_profile({AxLayer{s.code, 0.0, 4000.0, s.gamma, s.c, s.phi, 0.01, s.fmax, 0.0}},
                            s.units);
    // Starting at -1 shows that both values are really written, since several cases expect 0.
    double tmax = -1.0, phi = -1.0;
    int ierr = 0;
    ASSERT_TRUE(TZSIDE(s.kptype, s.code, s.zp, s.zp, s.zp, tmax, phi, ierr));
    EXPECT_EQ(ierr, 0);
    // The absolute term keeps a usable tolerance for the cases that expect 0.
    EXPECT_NEAR(tmax, s.expect, 2e-6 * std::fabs(s.expect) + 1e-12) << s.name;
    // The angle comes back in degrees, converted with 3.1416. That differs from full pi by 2.3
    // parts per million, more than the tolerance, so the rounded constant is part of what is
    // checked.
    EXPECT_NEAR(phi, s.phi * 180.0 / 3.1416, 1e-6 * phi + 1e-12);
}

// The case names become test names, so they must be unique and contain no blanks or punctuation.
INSTANTIATE_TEST_SUITE_P(AxRules, AxSideRule, ::testing::ValuesIn(side_cases()),
                         [](const auto& c) { return c.param.name; });

TEST(AxRules, SideRuleBeyondTheProfileStopsWithTheLookupCode) {
    test::TempDir dir;
    ASSERT_TRUE(io::open_unit(io::F_RESLT, dir.file("res.txt")));
    ASSERT_TRUE(io::open_unit(io::F_RUNTM, dir.file("run.txt")));
    // The layer ends at 100, so the depth of 150 lies below the whole profile.
    test::set_axial_profile({AxLayer{1, 0.0, 100.0, 0.04, 2.0, 0.0, 0.01, 0.0, 0.0}});
    double tmax = -1.0, phi = -1.0;
    int ierr = 0;
    EXPECT_FALSE(TZSIDE(1, 1, 150.0, 150.0, 150.0, tmax, phi, ierr));
    io::close_all_units();
    EXPECT_EQ(ierr, 25);  // the side-friction lookup comes first
    // A failed lookup must leave the caller's maximum as it was.
    EXPECT_EQ(tmax, -1.0);
}

// ---- default e50 ----------------------------------------------------------------
TEST(AxRules, DefaultE50ByCode) {
    for (int units : {1, 2}) {
        // A different strength for each unit system; the reference defaults are computed from the
        // same c and units that E50DEF receives.
        const double c = units == 1 ? 5.0 : 30.0;
        double soft = 0.0, stiff = 0.0;
        E50SOFT(c, soft, units);
        E50STIFF(c, stiff, units);
        // Code 0 and the code without a table row are tried as well, to show that unknown codes
        // take the path that sets nothing.
        std::vector<int> codes{0, test::NO_ROW_CODE};
        for (int code = 1; code <= 14; ++code) codes.push_back(code);
        for (int code : codes) {
            // The value -3 marks an e50 that was not touched. E50DEF writes only for the soft and
            // stiff codes; for the others the caller's value must survive.
            double e = -3.0;
            E50DEF(c, e, code, units);
            const bool is_soft = code == 1 || code == 7 || code == 13 || code == 14;
            const bool is_stiff = code == 2 || code == 3 || code == 10;
            EXPECT_EQ(e, is_soft ? soft : (is_stiff ? stiff : -3.0)) << "code " << code;
        }
    }
}

// ---- tip-resistance rule ---------------------------------------------------------
struct TipCase {
    std::string name;
    int units, kptype, code;
    double gamma, c, phi, e50, qtip;
    double zt, A;
    // May differ from the layer's code, because clay-like tips are turned into code 3 before the
    // q-w curve is chosen.
    int ct;            // expected tip code
    double qmax;       // expected
    double e50_used;   // expected e50 (after the default)
};

std::vector<TipCase> tip_cases() {
    std::vector<TipCase> v;
    // With these values g * zt = 24, so a driven sand tip with Nq = 8 gives 8 * 24 * 144 = 27648.
    const double g = 0.04, A = 144.0, zt = 600.0;
    double soft = 0.0, stiff = 0.0;
    E50SOFT(2.0, soft, 1);
    E50STIFF(2.0, stiff, 1);
    v.push_back({"SoftClay", 1, 1, 1, g, 2.0, 0.0, 0.0, 0.0, zt, A, 3, 9 * 2.0 * A, soft});
    // A negative e50 counts as not given, just like 0, and is replaced by the default of the
    // layer's own code.
    v.push_back({"StiffClayDefault", 1, 1, 3, g, 2.0, 0.0, -1.0, 0.0, zt, A, 3, 9 * 2.0 * A, stiff});
    v.push_back({"SandDefaultUnchanged", 1, 1, 4, g, 0.0, 0.0, 0.0, 0.0, zt, A, 4, 8 * g * zt * A,
                 0.0});
    // Cohesion without friction turns a sand layer into clay at the tip: 9 * 0.2 * 144 = 259.2.
    // The e50 stays 0 because the default follows the layer's code 4, which has none, and not the
    // new code 3.
    v.push_back({"ClayAtTipInSand", 1, 1, 4, g, 0.2, 0.0, 0.0, 0.0, zt, A, 3, 9 * 0.2 * A, 0.0});
    // The limit for this change is exclusive at 0.1 or lies above it; the next case shows that
    // even a small friction angle prevents it.
    v.push_back({"NoReclassAtSmallCohesion", 1, 1, 4, g, 0.1, 0.0, 0.0, 0.0, zt, A, 4,
                 8 * g * zt * A, 0.0});
    v.push_back({"NoReclassWithFriction", 1, 1, 4, g, 0.2, 0.01, 0.0, 0.0, zt, A, 4,
                 8 * g * zt * A, 0.0});
    // An input unit value is only multiplied by the area, 50 * 144 = 7200, and the code remains 1
    // instead of becoming 3.
    v.push_back({"InputTipKept", 1, 1, 1, g, 2.0, 0.01, 0.01, 50.0, zt, A, 1, 50.0 * A, 0.01});
    v.push_back({"ElasticStays", 1, 1, 12, g, 2.0, 0.3, 0.01, 0.0, zt, A, 12, 0.0, 0.01});
    // User curves take the clay formula, 9 * 0.05 * 144 = 64.8, even with friction present, and
    // keep code 5.
    v.push_back({"UserCurvesClayRule", 1, 2, 5, g, 0.05, 0.3, 0.01, 0.0, zt, A, 5, 9 * 0.05 * A,
                 0.01});
    v.push_back({"RockClayRule", 2, 1, 9, 18.0, 500.0, 0.0, 0.01, 0.0, 10.0, 0.1, 3,
                 9 * 500.0 * 0.1, 0.01});
    // Nq bands by the friction angle (driven pile).
    for (double phid : {15.0, 20.0, 22.5, 25.0, 27.5, 30.0, 32.5, 35.0, 37.5, 40.0, 44.0}) {
        // Dividing by the single-precision 57.296 lets an angle return to the same degrees when
        // multiplied back; through RAD, 25 would return as about 25.0001. The name uses ten times
        // the angle (22.5 becomes 225) because a test name cannot hold a decimal point.
        v.push_back({"DrivenNq" + std::to_string(static_cast<int>(phid * 10)), 1, 1, 8, g, 0.0,
                     phid / sgl(57.296), 0.0, 0.0, zt, A, 8, test::ref_nq(phid) * g * zt * A, 0.0});
    }
    v.push_back({"DrivenSiltAddsCohesion", 1, 1, 7, g, 0.05, 32.5 * RAD, 0.0, 0.0, zt, A, 7,
                 test::ref_nq(32.5 * RAD * 57.296) * g * zt * A + 9 * 0.05 * A, sgl(0.02)});
    // Drilled-shaft bands by the friction angle in radians.
    v.push_back({"DrilledBelow30", 1, 2, 4, g, 0.0, 0.5235, 0.0, 0.0, zt, A, 4, 0.1, 0.0});
    // The lower edge belongs to the upper band: 0.5235 expects a total of 0.1, not multiplied by
    // the area, while 0.5236 expects 222.2 * 144 = 31996.8. The edge at 0.628 works the same way.
    v.push_back({"DrilledAt30", 1, 2, 4, g, 0.0, sgl(0.5236), 0.0, 0.0, zt, A, 4, A * 222.2, 0.0});
    v.push_back({"DrilledBelow36", 1, 2, 4, g, 0.0, 0.6279, 0.0, 0.0, zt, A, 4, A * 222.2, 0.0});
    v.push_back({"DrilledAt36", 1, 2, 8, g, 0.0, sgl(0.628), 0.0, 0.0, zt, A, 8, A * 555.56, 0.0});
    v.push_back({"DrilledSiMid", 2, 2, 4, 18.0, 0.0, 0.55, 0.0, 0.0, 10.0, 0.2, 4, 0.2 * 1530.0,
                 0.0});
    v.push_back({"DrilledSiHigh", 2, 2, 4, 18.0, 0.0, 0.7, 0.0, 0.0, 10.0, 0.2, 4, 0.2 * 3830.0,
                 0.0});
    // Silt adds the clay term to the band value: 766 + 9 * 0.05 * 0.2 = 766.09.
    v.push_back({"DrilledSiltAddsCohesion", 2, 2, 7, 18.0, 0.05, 0.7, 0.0, 0.0, 10.0, 0.2, 7,
                 0.2 * 3830.0 + 9 * 0.05 * 0.2, sgl(0.02)});
    return v;
}

class AxTipRule : public ::testing::TestWithParam<TipCase> {};

TEST_P(AxTipRule, MaximumTipResistance) {
    const TipCase& t = GetParam();
    test::set_axial_profile(
        {AxLayer{t.code, 0.0, 4000.0, t.gamma, t.c, t.phi, t.e50, 0.0, t.qtip}}, t.units);
    TipValues tip;
    int ierr = 0;
    // BYCODE picks the default e50 from the soil code; the SOFT mode has its own test below.
    ASSERT_TRUE(QWTIPMAX(t.kptype, t.code, t.zt, t.zt, t.A, TipE50::BYCODE, tip, ierr));
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(tip.ct, t.ct) << t.name;
    EXPECT_NEAR(tip.qmax, t.qmax, 1e-6 * std::fabs(t.qmax) + 1e-12) << t.name;
    EXPECT_NEAR(tip.e50, t.e50_used, 1e-12) << t.name;
    // The cohesion is handed on unchanged, also where the tip code was changed.
    EXPECT_NEAR(tip.c, t.c, 1e-12);
}

INSTANTIATE_TEST_SUITE_P(AxRules, AxTipRule, ::testing::ValuesIn(tip_cases()),
                         [](const auto& c) { return c.param.name; });

TEST(AxRules, TipSoftDefaultServesEveryCode) {
    // Code 3 would get the stiff-clay default by code, so a soft value in the result proves that
    // the mode decides.
    test::set_axial_profile({AxLayer{3, 0.0, 4000.0, 0.04, 2.0, 0.0, 0.0, 0.0, 0.0}});
    TipValues tip;
    int ierr = 0;
    ASSERT_TRUE(QWTIPMAX(1, 3, 600.0, 600.0, 1.0, TipE50::SOFT, tip, ierr));
    double soft = 0.0;
    E50SOFTB(2.0, soft, 1);
    EXPECT_EQ(tip.e50, soft);
}

// ---- q-w rule ---------------------------------------------------------------------
TEST(AxRules, DrivenSandTipCurveFollowsThePowerLaw) {
    // Movements in inches; for SI they are scaled by 0.0254 below.
    const P10 wen{0, 0.0001, 0.005, 0.01, 0.05, 0.1, 0.2, 0.4, 0.8, 5.0};
    struct {
        // The exponent falls as the angle in degrees rises. The pairs around 31 and 38 show that
        // each limit belongs to the lower band.
        double phil, n;
    } bands[] = {{20.0, 0.5}, {31.0, 0.5}, {31.001, 0.333}, {38.0, 0.333}, {38.001, 0.25}};
    for (int units : {1, 2}) {
        // QWCURVE is not given the unit system; it is taken from this global, which must be set
        // before the call.
        IUNITS = units;
        const double D = units == 1 ? 24.0 : 0.6;
        for (int ct : {4, 7, 8, 9, 11, 12, test::NO_ROW_CODE}) {
            for (const auto& b : bands) {
                TipValues tip;
                tip.ct = ct;
                tip.qmax = 1000.0;
                P10 W, Q;
                int ierr = 0;
                // The second diameter is deliberately different: this curve must scale with the
                // first one, whereas the driven clay curve uses the second.
                ASSERT_TRUE(QWCURVE(1, tip, D, 2 * D, b.phil, W, Q, ierr));
                EXPECT_EQ(W[0], 0.0);
                EXPECT_EQ(Q[0], 0.0);
                for (std::size_t i = 1; i < 10; ++i) {
                    const double w = units == 1 ? wen[i] : 0.0254 * wen[i];
                    EXPECT_NEAR(W[i], w, 1e-7 * w);
                    // The curve reaches Qmax at 5 percent of the diameter. For D = 24 that is 1.2
                    // in, so the last point, 5 in, gives 1000 * 4.17^0.5 = 2041 in the lowest
                    // band.
                    const double q = 1000.0 * std::pow(w / (0.05 * D), b.n);
                    EXPECT_NEAR(Q[i], q, 2e-6 * q) << "ct " << ct << " phil " << b.phil;
                }
                // Not capped: beyond 0.05 D the force passes Qmax.
                EXPECT_GT(Q[9], 1000.0);
            }
        }
    }
}

struct TableCase {
    std::string name;
    int kptype, ct;
    P10 w, q;  // multiples of D, of Qmax
};

class AxTipTables : public ::testing::TestWithParam<TableCase> {};

TEST_P(AxTipTables, ScaledTipCurve) {
    const TableCase& t = GetParam();
    IUNITS = 1;
    TipValues tip;
    tip.ct = t.ct;
    tip.qmax = 500.0;
    // A zero e50 stops the driven clay curve with code 32, so these tables must be chosen before
    // that check can apply.
    tip.e50 = 0.0;  // not used by these curves
    P10 W, Q;
    int ierr = 0;
    ASSERT_TRUE(QWCURVE(t.kptype, tip, 30.0, 99.0, 33.0, W, Q, ierr));
    EXPECT_EQ(ierr, 0);
    for (std::size_t i = 0; i < 10; ++i) {
        // The tolerance scales with the result, so the first point must be exactly 0.
        EXPECT_NEAR(W[i], 30.0 * t.w[i], 1e-7 * W[i]) << t.name << i;
        EXPECT_NEAR(Q[i], 500.0 * t.q[i], 1e-7 * Q[i]) << t.name << i;
    }
}

const P10 WDR{0, 0.005, 0.01, 0.015, 0.025, 0.03, 0.04, 0.05, 0.07, 0.1};
// This curve stops at 0.99 of Qmax, while the drilled sand curve passes Qmax at 0.05 D and ends at
// 1.46.
const P10 QDR_CLAY{0, 0.395, 0.56, 0.70, 0.865, 0.90, 0.95, 0.97, 0.98, 0.99};
INSTANTIATE_TEST_SUITE_P(
    AxRules, AxTipTables,
    ::testing::Values(
        TableCase{"DrilledSand", 2, 4, WDR, {0, 0.175, 0.345, 0.485, 0.65, 0.73, 0.88, 1.015, 1.195, 1.46}},
        TableCase{"DrilledRock", 2, 9, WDR, {0, 0.175, 0.345, 0.485, 0.65, 0.73, 0.88, 1.015, 1.195, 1.46}},
        TableCase{"DrilledUser", 2, 5, WDR, QDR_CLAY},
        TableCase{"DrilledClay", 2, 1, WDR, QDR_CLAY},
        TableCase{"DrilledLimestone", 2, 6, WDR, QDR_CLAY},
        TableCase{"DrivenUser", 1, 5, {0, 0.002, 0.013, 0.042, 0.073, 0.1, 0.12, 0.15, 0.18, 0.2},
                  {0, 0.25, 0.5, 0.75, 0.9, 1, 1, 1, 1, 1}}),
    [](const auto& c) { return c.param.name; });

TEST(AxRules, DrivenClayTipCurveIsTheSquareRootCurve) {
    for (int units : {1, 2}) {
        IUNITS = units;
        for (int ct : {1, 2, 3, 6, 10, 13, 14}) {
            TipValues tip;
            tip.ct = ct;
            tip.qmax = 800.0;
            tip.e50 = 0.005;
            const double Dt = units == 1 ? 20.0 : 0.5;
            P10 W, Q;
            int ierr = 0;
            ASSERT_TRUE(QWCURVE(1, tip, 3.0, Dt, 30.0, W, Q, ierr));
            // With Dt = 20 this is 0.8 in. The point i = 2 then lies at 0.2 in and carries 800 *
            // sqrt(0.25) = 400; beyond wmax the force stays at its maximum up to ten times that
            // movement.
            const double wmax = 8.0 * Dt * 0.005;
            for (std::size_t i = 0; i < 8; ++i) {
                EXPECT_NEAR(W[i], wmax * static_cast<double>(i) / 8.0, 1e-12 * wmax);
                EXPECT_NEAR(Q[i], 800.0 * std::sqrt(static_cast<double>(i) / 8.0), 1e-9);
            }
            EXPECT_NEAR(W[8], wmax, 1e-12 * wmax);
            EXPECT_NEAR(W[9], 10.0 * wmax, 1e-12 * wmax);
            EXPECT_EQ(Q[8], 800.0);
            EXPECT_EQ(Q[9], 800.0);
        }
    }
}

struct ZeroCase {
    // Magnitudes below about 1e-14 count as zero. When both values are zero the e50 message wins,
    // which fixes the order of the two checks. The cohesion message is triggered by qmax.
    double e50, qmax;
    int code;
    const char* message;
};

class AxTipZero : public ::testing::TestWithParam<ZeroCase> {};

TEST_P(AxTipZero, DrivenClayTipWithoutValuesEnds) {
    const ZeroCase z = GetParam();
    test::TempDir dir;
    ASSERT_TRUE(io::open_unit(io::F_RESLT, dir.file("res.txt")));
    ASSERT_TRUE(io::open_unit(io::F_RUNTM, dir.file("run.txt")));
    IUNITS = 1;
    TipValues tip;
    tip.ct = 1;
    tip.e50 = z.e50;
    tip.qmax = z.qmax;
    P10 W, Q;
    // A filled array shows whether a failed call leaves the points alone.
    W.fill(-1.0);
    int ierr = 0;
    EXPECT_FALSE(QWCURVE(1, tip, 24.0, 24.0, 30.0, W, Q, ierr));
    io::close_all_units();
    EXPECT_EQ(ierr, z.code);
    // Both files must receive the same text: a blank line, the heading and the message.
    const std::string expect =
        std::string("\n                             **** WARNING ****\n     ") + z.message + "\n";
    EXPECT_EQ(test::read_file(dir.file("res.txt")), expect);
    EXPECT_EQ(test::read_file(dir.file("run.txt")), expect);
    EXPECT_EQ(W[5], -1.0);
}

INSTANTIATE_TEST_SUITE_P(
    AxRules, AxTipZero,
    ::testing::Values(
        ZeroCase{0.0, 0.0, 32, "THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE"},
        ZeroCase{9e-15, 100.0, 32, "THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE"},
        ZeroCase{0.01, 0.0, 33, "THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE"},
        ZeroCase{0.01, -9e-15, 33,
                 "THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE"}));

// ---- estimates for the echo -----------------------------------------------------------
TEST(AxRules, AxunitWithBothInputValuesEstimatesNothing) {
    test::set_axial_profile({AxLayer{1, 0.0, 400.0, 0.04, 2.0, 0.0, 0.01, 1.5, 30.0}});
    // The -1 values show that the flags and all four estimates are set even when there is nothing
    // to estimate.
    int ks = -1, kt = -1, ierr = 0;
    double a = -1, b = -1, c = -1, d = -1;
    AXUNIT(1, 200.0, ks, a, b, kt, c, d, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(ks, 0);
    EXPECT_EQ(kt, 0);
    EXPECT_EQ(a, 0.0);
    EXPECT_EQ(b, 0.0);
    EXPECT_EQ(c, 0.0);
    EXPECT_EQ(d, 0.0);
}

TEST(AxRules, AxunitEstimatesBothPileTypes) {
    const double g = 0.04;
    // Clay layer below a top at 120 in: depth below the profile top 180 in.
    test::set_axial_profile({AxLayer{1, 120.0, 600.0, g, 5.0, 0.0, 0.01, 0.0, 0.0}});
    int ks = -1, kt = -1, ierr = 0;
    double fdv, fdl, qdv, qdl;
    AXUNIT(1, 300.0, ks, fdv, fdl, kt, qdv, qdl, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(ks, 1);
    EXPECT_EQ(kt, 1);
    // psi = 5 / 180 / 0.04 = 0.694 gives alpha = 0.6 and a driven value of 3.0; measured from 0
    // instead of the layer top at 120, the depth would be 300 and the result different.
    EXPECT_NEAR(fdv, alpha(5.0, 180.0, g) * 5.0, 1e-9);
    EXPECT_NEAR(fdl, 0.55 * 5.0, 1e-6);
    // Tip estimates are per unit area, 9 * 5 = 45, with no tip area applied.
    EXPECT_NEAR(qdv, 45.0, 1e-12);
    EXPECT_NEAR(qdl, 45.0, 1e-12);
    // Sand: driven side 0.8 g z tan(phi - 0.087), drilled g z beta; tip g z Nq and
    // the drilled band value.
    const double phi = 33.0 * RAD;
    test::set_axial_profile({AxLayer{4, 0.0, 600.0, g, 0.0, phi, 0.0, 0.0, 0.0}});
    AXUNIT(4, 240.0, ks, fdv, fdl, kt, qdv, qdl, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(fdv, 0.8 * g * 240.0 * std::tan(phi - 0.087), 1e-6 * fdv);
    // The depth of 240 in is 20 ft, so beta is 0.896 and the drilled value about 8.6.
    EXPECT_NEAR(fdl, g * 240.0 * beta(20.0), 1e-6 * fdl);
    EXPECT_NEAR(qdv, g * 240.0 * test::ref_nq(phi * 57.296), 1e-6 * qdv);
    EXPECT_NEAR(qdl, 222.2, 1e-4);
    // Sand at the top of the profile: the depth 0 becomes 1 for both side
    // values and for the tip.
    AXUNIT(4, 0.0, ks, fdv, fdl, kt, qdv, qdl, ierr);
    EXPECT_NEAR(fdv, 0.8 * g * 1.0 * std::tan(phi - 0.087), 1e-6 * fdv);
    // One inch is 1/12 ft, where beta is at its cap: 0.04 * 1.2 = 0.048.
    EXPECT_NEAR(fdl, g * 1.0 * beta(1.0 / 12.0), 1e-6 * fdl);
    EXPECT_NEAR(qdv, g * 1.0 * test::ref_nq(phi * 57.296), 1e-6 * qdv);
    // Clay at the tip of a sand layer, and the elastic code.
    test::set_axial_profile({AxLayer{8, 0.0, 600.0, g, 0.3, 0.0, 0.0, 1.0, 0.0}});
    AXUNIT(8, 240.0, ks, fdv, fdl, kt, qdv, qdl, ierr);
    // Side and tip are flagged separately: the input side value of 1.0 turns off only the side
    // estimate.
    EXPECT_EQ(ks, 0);
    EXPECT_NEAR(qdv, 2.7, 1e-6);
    EXPECT_NEAR(qdl, 2.7, 1e-6);
    test::set_axial_profile({AxLayer{12, 0.0, 600.0, g, 0.0, 0.3, 0.0, 0.0, 0.0}});
    AXUNIT(12, 240.0, ks, fdv, fdl, kt, qdv, qdl, ierr);
    // The flags tell that no input value was given, not that an estimate exists; the elastic code
    // sets both and still returns zeros.
    EXPECT_EQ(ks, 1);
    EXPECT_EQ(kt, 1);
    EXPECT_EQ(fdv, 0.0);
    EXPECT_EQ(fdl, 0.0);
    EXPECT_EQ(qdv, 0.0);
    EXPECT_EQ(qdl, 0.0);
}

}  // namespace
}  // namespace kesta
