// The closure of a lateral solution: the rule on given deflections (every
// node within TOLDEF of the previous solution, and, at the accuracy the
// rigid cap asks for, within the share it asks for (PileAsk closure) of the largest
// deflection), and what the share is for: the head forces of a pile in
// soft clay at head displacements of the order of TOLDEF lie close to
// those of the closed iteration, in three and in two dimensions, also at
// a displacement of rounding size; a solution that meets TOLDEF but not
// the share within MAXITP stands without a warning.  The elimination of
// two planes in one pass gives each plane the bits of its own pass.
#include <gtest/gtest.h>

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>

#include "model/control.h"
#include "model/run_state.h"
#include "pile/llp2d.h"
#include "pile/llp3d.h"
#include "pile/llpplane.h"
#include "tests/pile/pilefixture.h"

namespace kesta {
namespace {

// ---- the rule ------------------------------------------------------------------------

constexpr int T = 8;  // four increments: slots 4..8

// A plane whose slot 4 deflects by `size` (the rest half of it) and whose
// slot 6 moved by `change` since the previous solution.
LlpPlane plane(double size, double change) {
    LlpPlane pl;
    for (int k = 4; k <= T; ++k) pl.y(k) = k == 4 ? size : 0.5 * size;
    pl.yprev = pl.y;
    pl.yprev(6) += change;
    return pl;
}

struct RuleCase {
    const char* name;
    double share;           // the closure asked for (PileAsk closure)
    double size1, change1;  // of the first plane, in TOLDEF
    double size2, change2;  // of the second; size2 < 0: one plane only
    LlpClosure closed;
};

class LlpClosedRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(LlpClosedRule, ClosesAsTheTableSays) {
    const RuleCase& c = GetParam();
    TOLDEF = 1.0e-9;
    const LlpPlane p1 = plane(c.size1 * TOLDEF, c.change1 * TOLDEF);
    if (c.size2 < 0.0) {
        EXPECT_EQ(llp_closed(p1, T, c.share), c.closed);
    } else {
        const LlpPlane p2 = plane(c.size2 * TOLDEF, c.change2 * TOLDEF);
        EXPECT_EQ(llp_closed(p1, p2, T, c.share), c.closed);
        EXPECT_EQ(llp_closed(p2, p1, T, c.share), c.closed);
    }
}

constexpr double NAN_ = std::numeric_limits<double>::quiet_NaN();

INSTANTIATE_TEST_SUITE_P(
    Cases, LlpClosedRule,
    ::testing::Values(
        RuleCase{"AtRest", 0.0, 0.0, 0.0, -1.0, 0.0, LlpClosure::Asked},
        RuleCase{"AtRestAtAnAccuracy", 1.0e-7, 0.0, 0.0, -1.0, 0.0, LlpClosure::Asked},
        RuleCase{"LargeWithinToldef", 0.0, 1.0e3, 0.9, -1.0, 0.0, LlpClosure::Asked},
        RuleCase{"LargeBeyondToldef", 0.0, 1.0e3, 1.01, -1.0, 0.0, LlpClosure::Open},
        RuleCase{"SmallWithinToldef", 0.0, 2.0, 0.9, -1.0, 0.0, LlpClosure::Asked},
        RuleCase{"RoundingSizeWithinToldef", 0.0, 1.0e-9, 0.9e-9, -1.0, 0.0, LlpClosure::Asked},
        RuleCase{"WithinToldefAndTheShare", 1.0e-4, 1.0e3, 0.09, -1.0, 0.0, LlpClosure::Asked},
        RuleCase{"WithinToldefBeyondTheShare", 1.0e-4, 1.0e3, 0.11, -1.0, 0.0, LlpClosure::Plain},
        RuleCase{"BeyondToldefWithinTheShare", 1.0e-2, 1.0e3, 1.01, -1.0, 0.0, LlpClosure::Open},
        RuleCase{"RoundingSizeBeyondTheShare", 1.0e-7, 1.0e-9, 1.1e-16, -1.0, 0.0, LlpClosure::Plain},
        RuleCase{"NotANumber", 0.0, 1.0e3, NAN_, -1.0, 0.0, LlpClosure::Open},
        // Two planes: the share is of the larger deflection of either, and
        // each node of each plane keeps within TOLDEF.
        RuleCase{"SmallPlaneBesideALargeOne", 1.0e-2, 1.0, 0.4, 50.0, 0.4, LlpClosure::Asked},
        RuleCase{"TwoSmallPlanes", 1.0e-2, 1.0, 0.5, 5.0, 0.01, LlpClosure::Plain},
        RuleCase{"TwoSmallPlanesWithinTheShare", 1.0e-2, 1.0, 0.04, 5.0, 0.04, LlpClosure::Asked},
        RuleCase{"LargePlaneBeyondToldef", 1.0e-2, 1.0, 0.0, 50.0, 1.5, LlpClosure::Open}),
    [](const auto& c) { return std::string(c.param.name); });

// ---- two planes in one pass ---------------------------------------------------------

constexpr int TIP = 44;  // forty increments: slots 4..44

// A plane of varying rigidity, axial load and distributed load, its head
// rows by connection code (1 pinned, 2 fixed, 3 a rotational spring).
LlpPlane loaded_plane(double scale, int code) {
    LlpPlane pl;
    for (int k = 4; k <= TIP + 1; ++k) {
        pl.EI(k) = scale * 3.0e10 * (1.0 + 0.37 * std::sin(0.3 * k));
        pl.P(k) = -scale * 4.0e5 * (1.0 + 0.01 * k);
        pl.w(k) = scale * 150.0 * std::cos(0.2 * k);
    }
    llp_head_rows(pl, code, 0.01 * scale, -0.002 * scale, 7.0e8, 0.25);
    return pl;
}

std::array<double, MXNODE + 1> springs() {
    std::array<double, MXNODE + 1> es{};
    for (int k = 4; k <= TIP; ++k) es[static_cast<std::size_t>(k)] = 2.0e6 * (1.0 + 0.05 * k);
    return es;
}

struct PassCase {
    const char* name;
    void (*change)(LlpPlane& p2, PileSlots& Es);  // what sets the second plane apart
};

// The same number to the bit, or both not a number (whose sign and payload
// carry nothing).
bool same_bits(double a, double b) {
    if (std::isnan(a) || std::isnan(b)) return std::isnan(a) && std::isnan(b);
    return std::bit_cast<std::uint64_t>(a) == std::bit_cast<std::uint64_t>(b);
}

class LlpTwoPlanePass : public ::testing::TestWithParam<PassCase> {};

// Either plane may be the first of the pair.
TEST_P(LlpTwoPlanePass, GivesEachPlaneTheBitsOfItsOwnPass) {
    LlpPlane p1 = loaded_plane(1.0, 2), p2 = loaded_plane(0.7, 3);
    PileSlots Es;
    const auto es = springs();
    for (int k = 4; k <= TIP; ++k) Es(k) = es[static_cast<std::size_t>(k)];
    GetParam().change(p2, Es);
    const double h = 0.25;
    LlpPlane q1 = p1, q2 = p2;
    llp_forward(q1, Es, h, TIP);
    llp_tip_and_back(q1, h, TIP);
    llp_forward(q2, Es, h, TIP);
    llp_tip_and_back(q2, h, TIP);
    for (const bool swapped : {false, true}) {
        SCOPED_TRACE(swapped ? "the changed plane first" : "the changed plane second");
        LlpPlane r1 = p1, r2 = p2;
        LlpPlane& first = swapped ? r2 : r1;
        LlpPlane& second = swapped ? r1 : r2;
        llp_forward(first, second, Es, h, TIP);
        llp_tip_and_back(first, second, h, TIP);
        for (int k = 1; k <= TIP + 3; ++k) {
            SCOPED_TRACE(::testing::Message() << "slot " << k);
            for (const auto& [pair, own] : {std::pair{&r1, &q1}, std::pair{&r2, &q2}}) {
                EXPECT_TRUE(same_bits(pair->A(k), own->A(k))) << pair->A(k) << " " << own->A(k);
                EXPECT_TRUE(same_bits(pair->B(k), own->B(k))) << pair->B(k) << " " << own->B(k);
                EXPECT_TRUE(same_bits(pair->C(k), own->C(k))) << pair->C(k) << " " << own->C(k);
                EXPECT_TRUE(same_bits(pair->y(k), own->y(k))) << pair->y(k) << " " << own->y(k);
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, LlpTwoPlanePass,
    ::testing::Values(
        PassCase{"TwoLoadedPlanes", [](LlpPlane&, PileSlots&) {}},
        // No rigidity, axial load or spring about slot 20: the second plane's
        // pivot there is zero and its coefficients are too, the first
        // plane's are not.
        PassCase{"AZeroPivotInOnePlane",
                 [](LlpPlane& p2, PileSlots& Es) {
                     for (int k = 19; k <= 21; ++k) p2.EI(k) = p2.P(k) = 0.0;
                     Es(20) = 0.0;
                 }},
        PassCase{"APlaneOfZeroPivots",
                 [](LlpPlane& p2, PileSlots& Es) {
                     for (int k = 1; k <= MXNODE; ++k) p2.EI(k) = p2.P(k) = p2.w(k) = Es(k) = 0.0;
                 }},
        PassCase{"ARigidityThatIsNotANumber",
                 [](LlpPlane& p2, PileSlots&) {
                     p2.EI(30) = std::numeric_limits<double>::quiet_NaN();
                 }}),
    [](const auto& c) { return std::string(c.param.name); });

// ---- near no deflection --------------------------------------------------------------

// Soft clay with a subgrade modulus, one uniform pile (entry 2) with its
// head fixed at the ground line.
void soft_clay(bool two_d) {
    test::pile_defaults();
    test::set_profile({test::SoilLayer{1, 0.0, 2000.0, 30.0, 0.04, 5.0, 0.02, 0.5}});
    test::set_uniform(1, 600.0, 40, 3.0e10);
    ASSERT_EQ(test::set_pile3d(2, 1, 0.0), 0);
    ICONN(2) = ICONNZ(2) = 2;
    KANTYP = two_d ? 2 : 3;
}

// Head force and moment along the first axis at head displacement yh.
struct Head {
    double V = 0.0, M = 0.0;
    int ierr = 0;
};

Head solve(bool two_d, double yh, double closure = 0.0) {
    Head r;
    PileSlots axd, axf;
    if (two_d) {
        LLP2D(2, yh, 0.0, 0.0, r.V, r.M, r.ierr, std::array<double, 3>{},
              std::array<double, 9>{}, axd, axf, PileAsk{.closure = closure});
    } else {
        double V2 = 0.0, M2 = 0.0;
        LLP3D(2, yh, 0.0, 0.0, 0.0, 0.0, 0.0, r.V, V2, r.M, M2, r.ierr, std::array<double, 6>{},
              std::array<double, 36>{}, axd, axf, PileAsk{.closure = closure});
    }
    return r;
}

class LlpNearNoDeflection : public ::testing::TestWithParam<bool> {};

// At TOLDEF 1e-8, closing also within 1e-4 of the largest deflection, and
// head displacements from rounding size to 8 TOLDEF the head force and
// moment lie within 0.1 % of those of the iteration closed to 1e-6 of the
// displacement, within 200 solutions, without a warning.
TEST_P(LlpNearNoDeflection, HeadForcesLieCloseToTheClosedOnes) {
    const bool two_d = GetParam();
    soft_clay(two_d);
    for (const double yh : {1.0e-20, 1.0e-12, 3.0e-9, 1.0e-8, 2.0e-8, 4.0e-8, 8.0e-8}) {
        SCOPED_TRACE(::testing::Message() << "yh " << yh);
        TOLDEF = 1.0e-6 * yh;
        MAXITP = 500;
        const Head closed = solve(two_d, yh);
        ASSERT_EQ(closed.ierr, 0);
        ASSERT_EQ(KSTAT, KSTAT_NONE);
        ASSERT_GT(closed.V, 0.0);
        TOLDEF = 1.0e-8;
        MAXITP = 200;
        const Head h = solve(two_d, yh, 1.0e-4);
        ASSERT_EQ(h.ierr, 0);
        EXPECT_EQ(KSTAT, KSTAT_NONE);
        EXPECT_NEAR(h.V, closed.V, 1.0e-3 * closed.V);
        EXPECT_NEAR(h.M, closed.M, 1.0e-3 * std::fabs(closed.M));
    }
}

// A share closer than the iteration reaches within MAXITP: the solution
// that meets TOLDEF stands, without the warning of a solution that did not
// close, and the same as the one at TOLDEF alone to within TOLDEF's own
// error.
TEST_P(LlpNearNoDeflection, AShareBeyondReachLeavesTheToldefSolutionWithoutAWarning) {
    const bool two_d = GetParam();
    soft_clay(two_d);
    TOLDEF = 1.0e-8;
    MAXITP = 40;
    const Head h = solve(two_d, 4.0e-8, 1.0e-15);
    ASSERT_EQ(h.ierr, 0);
    EXPECT_EQ(KSTAT, KSTAT_NONE);
    EXPECT_GT(h.V, 0.0);
}

INSTANTIATE_TEST_SUITE_P(Solvers, LlpNearNoDeflection, ::testing::Values(false, true),
                         [](const auto& c) { return std::string(c.param ? "TwoD" : "ThreeD"); });

}  // namespace
}  // namespace kesta
