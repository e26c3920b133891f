// Results of the closed lateral pile solutions: the along-pile quantities of
// a linear pile against the closed-form beam on an elastic foundation, the
// head record in global axes, the rotation to global axes, stresses and
// capacity ratios, the envelope rule, the stiffness pass and the initial
// curve slopes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "io/files.h"
#include "model/axial.h"
#include "model/control.h"
#include "model/results.h"
#include "model/run_state.h"
#include "model/working.h"
#include "pile/llp2d.h"
#include "pile/llp3d.h"
#include "pile/pilewarn.h"
#include "pile/piltran.h"
#include "pile/presult.h"
#include "tests/pile/beamref.h"
#include "tests/pile/fdreference.h"
#include "tests/pile/pilefixture.h"
#include "tests/support/fresh_state.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

constexpr double EI0 = 1.0e10, K0 = 1000.0, L0 = 190.0;
const double PI = std::acos(-1.0);

// Head shears and moments of the two bending planes as LLP3D returns them, with its error flag.
// The flag starts at 0, so a caller can compare it with 0 after the solve.
struct Heads {
    double V1 = 0.0, V2 = 0.0, M1 = 0.0, M2 = 0.0;
    int ierr = 0;
};

// Solves one pile from its six head movements in pile axes: three translations, then three
// rotations. Plane 1 takes its slope as minus the sixth component and plane 2 as plus the fifth,
// so a caller who wants the slope s in plane 1 passes s in dloc[5]. tmat is the pile-to-global
// rotation used for the stored global components.
Heads solve3d(int pile, const std::array<double, 6>& dloc, double P, double T,
              const std::array<double, 36>& tmat) {
    Heads r;
    PileSlots axd, axf;
    LLP3D(pile, dloc[1], -dloc[5], dloc[2], dloc[4], P, T, r.V1, r.V2, r.M1, r.M2, r.ierr, dloc, tmat,
          axd, axf, PileAsk{});
    return r;
}

// Entry i * 7 is i * 6 + i, the diagonal of a 6 x 6 matrix stored in one run, whichever index runs
// first. With this matrix the global components equal those in pile axes.
std::array<double, 36> identity6() {
    std::array<double, 36> a{};
    for (int i = 0; i < 6; ++i) a[static_cast<std::size_t>(i * 7)] = 1.0;
    return a;
}

// A uniform pile on straight input curves of modulus K0, entry 2, results pass
// of the first analysed case.
void linear_pile(int n) {
    // The defaults come first because the lines below overwrite part of them. Tests that need
    // other head codes, curves or flags set them after calling this function for the same reason.
    test::pile_defaults();
    test::set_uniform(1, L0, n, EI0);
    // Curves at depths 0 and 1000 enclose the whole pile of length 190, and both have the modulus
    // K0, so interpolation in depth gives K0 at every node.
    test::set_linear_pyset(1, {0.0, 1000.0}, {K0, K0});
    ASSERT_EQ(test::set_pile3d(2, 1, 0.0, 1), 0);
    PBETA(2) = PI / 2.0;
    // Top and bottom values are equal, so the section is constant along the pile. The two moments
    // of inertia differ, which makes a mix-up of the planes visible in the stresses.
    SAREAT(1, 1) = SAREAB(1, 1) = 100.0;
    SI1T(1, 1) = SI1B(1, 1) = 1000.0;
    SI2T(1, 1) = SI2B(1, 1) = 2000.0;
    KFLAG = KFLAG_RESULTS;
    // A count of 1 makes the stored point start the envelope afresh instead of being merged with
    // values left by an earlier test.
    NCASEDONE = 1;
    ICOMB = 0;
}

// ---- along the pile against the closed form ---------------------------------------

struct PlaneErrors {
    // Each error is a fraction of the largest reference value of its quantity. The head shear is
    // kept apart because its reference is taken half an increment below the head.
    double y, moment, shear, reaction, head_shear;
};

// Largest error of each quantity over the nodes, relative to the largest
// magnitude of that quantity, plane 1 fixed with slope s, plane 2 pinned.
std::array<PlaneErrors, 2> along_errors(int n) {
    linear_pile(n);
    ICONN(2) = 2;
    ICONNZ(2) = 1;
    // The two planes get different head codes, magnitudes and signs, so values stored under the
    // wrong plane cannot match the reference.
    const double yh = 0.4, s = 0.003, zh = -0.25;
    // Plane 1: th1 = -s imposes the slope s; dloc(6) = s.
    const std::array<double, 6> dloc{0.0, yh, zh, 0.0, 0.0, s};
    const Heads r = solve3d(2, dloc, 0.0, 0.0, identity6());
    EXPECT_EQ(r.ierr, 0);
    EXPECT_EQ(KSTAT, KSTAT_NONE);
    // The reference beams carry the same head codes as the pile: 2 with a deflection and a slope
    // for plane 1, 1 with a deflection and no moment for plane 2.
    std::array<test::BeamOnFoundation, 2> beam{test::BeamOnFoundation{EI0, K0, L0, 2, yh, s, 0.0},
                                               test::BeamOnFoundation{EI0, K0, L0, 1, zh, 0.0, 0.0}};
    // Columns of the along-pile record for deflection, moment, shear and soil reaction, one per
    // plane. They must follow the column order in which the results pass stores them.
    const int q_y[2] = {2, 3}, q_m[2] = {9, 10}, q_v[2] = {12, 13}, q_p[2] = {15, 16};
    const double h = L0 / n;
    std::array<PlaneErrors, 2> out{};
    for (int pl = 0; pl < 2; ++pl) {
        test::BeamOnFoundation& b = beam[static_cast<std::size_t>(pl)];
        b.solve();
        double ey = 0, em = 0, ev = 0, ep = 0, sy = 0, sm = 0, sv = 0, sp = 0;
        for (int j = 1; j <= n + 1; ++j) {
            // Node j sits in slot j + 3: the head is slot 4 and the tip of an n-increment pile is
            // slot n + 4.
            const int k = j + 3;
            const double x = (j - 1) * h;
            const double y = b.d(x, 0), m = EI0 * b.d(x, 2), v = EI0 * b.d(x, 3), p = K0 * y;
            // The scale is the largest magnitude along the pile, not the local value, since each
            // quantity may pass through zero and a local relative error would blow up there.
            sy = std::max(sy, std::fabs(y));
            sm = std::max(sm, std::fabs(m));
            sv = std::max(sv, std::fabs(v));
            sp = std::max(sp, std::fabs(p));
            ey = std::max(ey, std::fabs(PALCUR(2, k, q_y[pl]) - y));
            em = std::max(em, std::fabs(PALCUR(2, k, q_m[pl]) - m));
            // The head is left out here because its stored shear does not stand for x = 0; it is
            // compared below with a shifted reference.
            if (j > 1) ev = std::max(ev, std::fabs(PALCUR(2, k, q_v[pl]) - v));
            ep = std::max(ep, std::fabs(PALCUR(2, k, q_p[pl]) - p));
        }
        // The head shear is a forward difference of the moments: it stands
        // for the shear at h/2, V(0) + h/2 V'(0) = V(0) - h/2 k y(0).
        const double vh = EI0 * b.d(0.0, 3) - h / 2.0 * K0 * b.d(0.0, 0);
        // For plane 1 with n = 50, h is 3.8 and the shift is 1.9 * 1000 * 0.4 = 760; with n = 100
        // it halves to 380. Without the shift the head would show an error of first order in h and
        // fail the convergence check.
        out[static_cast<std::size_t>(pl)] = {ey / sy, em / sm, ev / sv, ep / sp,
                                             std::fabs(PALCUR(2, 4, q_v[pl]) - vh) / sv};
    }
    return out;
}

TEST(PileResults, LinearPileAlongThePileFollowsTheBeamOnAnElasticFoundation) {
    // Halving the increment cuts a second-order error to about a quarter and a first-order error
    // only to a half. The required factor of 3 lies between them: a coarse error of 0.0024 must
    // fall below 0.0008.
    const auto coarse = along_errors(50), fine = along_errors(100);
    for (int pl = 0; pl < 2; ++pl) {
        const PlaneErrors& c = coarse[static_cast<std::size_t>(pl)];
        const PlaneErrors& f = fine[static_cast<std::size_t>(pl)];
        const double ce[5] = {c.y, c.moment, c.shear, c.reaction, c.head_shear};
        const double fe[5] = {f.y, f.moment, f.shear, f.reaction, f.head_shear};
        for (int q = 0; q < 5; ++q) {
            EXPECT_LT(ce[q], 3e-3) << "plane " << pl << " quantity " << q;
            EXPECT_LT(fe[q], ce[q] / 3.0) << "plane " << pl << " quantity " << q;
        }
    }
}

// ---- the head record and the global components -------------------------------------

struct Orientation {
    // Angles in radians: azimuth, inclination from the horizontal and rotation about the pile
    // axis, as PILTRAN reads them. The name becomes the suffix of the test.
    const char* name;
    double alpha, beta, theta;
};

class PileResultsGlobal : public ::testing::TestWithParam<Orientation> {};

// PILEFRC hands LLP3D the transpose of the global-to-pile rotation: the head
// record's global displacements are the head movement itself and its global
// reactions minus the head forces per pile; the along-pile global components
// are the pile-axis ones turned by that rotation.
TEST_P(PileResultsGlobal, HeadRecordAndComponentsFollowTheRotationOfThePile) {
    const Orientation o = GetParam();
    linear_pile(40);
    ICONN(2) = 2;
    ICONNZ(2) = 3;
    PSPRY(2) = 1.0e9;
    PALPHA(2) = o.alpha;
    PBETA(2) = o.beta;
    PTHETA(2) = o.theta;
    // The entry stands for two piles: F is the force of both, while the head record holds one
    // pile's share, hence the division by 2 in the check below.
    PNUM(2) = 2.0;
    ILSCUR(2) = 1;
    NLSUPT(1) = 3;
    // A straight axial curve of slope 2.0e5 through the origin. The translations in u add up to at
    // most 0.52, so no orientation can push the axial head movement beyond the ends at -1 and 1.
    LSUDSP(1, 1) = -1.0; LSUDSP(1, 2) = 0.0; LSUDSP(1, 3) = 1.0;
    LSULOD(1, 1) = -2.0e5; LSULOD(1, 2) = 0.0; LSULOD(1, 3) = 2.0e5;
    KINFVEC = 0;
    const std::array<double, 6> u{0.02, 0.3, -0.2, 0.0, 0.001, -0.002};
    std::array<double, 6> F{};
    int ierr = 0;
    PILEFRC(2, F, u, ierr, PileAsk{});
    ASSERT_EQ(ierr, 0);
    ASSERT_EQ(KSTAT, KSTAT_NONE);
    for (int c = 1; c <= 6; ++c) {
        // The head movement goes to pile axes and back to global axes, so only rounding may
        // separate the record from the input.
        EXPECT_NEAR(PHDCUR(2, c), u[static_cast<std::size_t>(c - 1)], 1e-14) << c;
        const double f = F[static_cast<std::size_t>(c - 1)];
        EXPECT_NEAR(PHDCUR(2, 6 + c), -f / 2.0, 1e-12 * 1e5) << c;
    }
    // Columns 13 and 26 must carry the same value; the next check keeps two zeros from passing as
    // agreement.
    EXPECT_EQ(PHDCUR(2, 13), PHDCUR(2, 26));
    EXPECT_GT(PHDCUR(2, 13), 0.0);
    Mat6 ET, E, RT, R;
    PILTRAN(2, ET, E, RT, R);
    // Slots 4 to 44 are the 41 nodes of the 40 increments.
    for (int k = 4; k <= 44; ++k) {
        const double a = PALCUR(2, k, 1), b = PALCUR(2, k, 2), c = PALCUR(2, k, 3);
        for (int i = 1; i <= 3; ++i) {
            const double g = at6(RT, i, 1) * a + at6(RT, i, 2) * b + at6(RT, i, 3) * c;
            EXPECT_NEAR(PALCUR(2, k, 4 + i), g, 1e-15 + 1e-13 * std::fabs(b)) << k << " " << i;
        }
        // Column 8 is the resultant of the two global components across the vertical, columns 6
        // and 7.
        EXPECT_NEAR(PALCUR(2, k, 8), std::hypot(PALCUR(2, k, 6), PALCUR(2, k, 7)), 1e-15);
        // Without the t-z march the axial force is the head force everywhere.
        EXPECT_EQ(PALCUR(2, k, 1), 0.0);
        EXPECT_EQ(PALCUR(2, k, 18), PHDCUR(2, 20));
    }
}

// GoogleTest builds the test names from these strings, so they must be unique and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Orientations, PileResultsGlobal,
                         ::testing::Values(Orientation{"vertical", 0.0, PI / 2.0, 0.0},
                                           Orientation{"battered", 0.3, 1.2, 0.1},
                                           Orientation{"raked", -2.0, 0.9, 0.7}),
                         [](const auto& c) { return std::string(c.param.name); });

// A vertical pile stores the pile-axis values as the global ones.
TEST(PileResults, VerticalPileStoresItsComponentsAsTheGlobalOnes) {
    linear_pile(30);
    ICONN(2) = 1;
    ICONNZ(2) = 2;
    const std::array<double, 6> dloc{0.0, 0.3, -0.1, 0.0, 0.002, 0.0};
    solve3d(2, dloc, 0.0, 0.0, identity6());
    for (int k = 4; k <= 34; ++k) {
        // The tolerance follows the lateral deflection at the same slot, so it stays strict where
        // the pile hardly moves. Columns 5 to 8 must repeat columns 1 to 4, resultants included.
        const double s = std::fabs(PALCUR(2, k, 2)) + std::fabs(PALCUR(2, k, 3));
        EXPECT_NEAR(PALCUR(2, k, 5), PALCUR(2, k, 1), 1e-15 * s);
        EXPECT_NEAR(PALCUR(2, k, 6), PALCUR(2, k, 2), 1e-15 * s);
        EXPECT_NEAR(PALCUR(2, k, 7), PALCUR(2, k, 3), 1e-15 * s);
        EXPECT_NEAR(PALCUR(2, k, 8), PALCUR(2, k, 4), 1e-15 * s);
    }
}

// ---- stresses and capacity ratios -------------------------------------------------

struct DemandCase {
    // Section types below 2 are round and the others are boxes. icomb 0 stands for a single load
    // case, where no capacity ratios are formed, and a moment capacity of 0 also gives a moment
    // ratio of 0.
    const char* name;
    int section_type;
    int icomb;
    double mcap;
};

class PileResultsDemand : public ::testing::TestWithParam<DemandCase> {};

TEST_P(PileResultsDemand, StressAndCapacityRatiosFromTheStoredForces) {
    const DemandCase c = GetParam();
    linear_pile(40);
    ICONN(2) = 2;
    ICONNZ(2) = 2;
    ISTYP(1, 1) = c.section_type;
    SDIAT(1, 1) = SDIAB(1, 1) = 24.0;
    SDEP1(1, 1) = 20.0;
    SDEP2(1, 1) = 30.0;
    SMNT(1, 1) = SMNB(1, 1) = c.mcap;
    SVNT(1, 1) = SVNB(1, 1) = 5.0e4;
    ICOMB = c.icomb;
    RFBEND = 0.8;
    RFSHEAR = 0.6;
    const double P = 3.0e5;
    const std::array<double, 6> dloc{0.0, 0.3, -0.2, 0.0, 0.001, 0.002};
    solve3d(2, dloc, P, 0.0, identity6());
    // The factors are globals shared by the tests of this program, so they go back to 1 as soon as
    // the solve has used them. The checks below therefore write 0.8 and 0.6 as numbers.
    RFBEND = RFSHEAR = 1.0;
    ICOMB = 0;
    for (int k = 4; k <= 44; ++k) {
        const double m1 = PALCUR(2, k, 9), m2 = PALCUR(2, k, 10);
        const double v1 = PALCUR(2, k, 12), v2 = PALCUR(2, k, 13);
        // Bending stress is M * width / (2 I), with I = 1000 in plane 1 and 2000 in plane 2, which
        // gives the divisors 2000 and 4000. On a round section the two moments act as one
        // resultant, so the stresses combine as a root of squares. On a box they meet at a corner,
        // so their magnitudes add.
        const double sigma = c.section_type < 2
                                 ? std::hypot(m1 * 24.0 / 2000.0, m2 * 24.0 / 4000.0)
                                 : std::fabs(m1 * 20.0 / 2000.0) + std::fabs(m2 * 30.0 / 4000.0);
        // The axial part is 3.0e5 / 100 = 3000 at every node, since the head force is carried
        // unchanged down the pile.
        EXPECT_NEAR(PALCUR(2, k, 19), P / 100.0 + sigma, 1e-12 * (P / 100.0 + sigma)) << k;
        // The reduction factor lowers the capacity and so raises the ratio: a resultant moment of
        // 1.6e7 against 4.0e7 is 0.4, and divided by 0.8 it becomes 0.5. The zero-capacity case
        // must give 0, not a division by zero.
        const double mr = c.icomb == 0 || c.mcap == 0.0 ? 0.0 : std::hypot(m1, m2) / c.mcap / 0.8;
        const double vr = c.icomb == 0 ? 0.0 : std::hypot(v1, v2) / 5.0e4 / 0.6;
        EXPECT_NEAR(PALCUR(2, k, 24), mr, 1e-14 * (1.0 + mr)) << k;
        EXPECT_NEAR(PALCUR(2, k, 25), vr, 1e-14 * (1.0 + vr)) << k;
        EXPECT_NEAR(PALCUR(2, k, 11), std::hypot(m1, m2), 1e-9);
    }
    // The head record repeats the stress of the head node, slot 4.
    EXPECT_EQ(PHDCUR(2, 13), PALCUR(2, 4, 19));
}

INSTANTIATE_TEST_SUITE_P(Sections, PileResultsDemand,
                         ::testing::Values(DemandCase{"round_case", 0, 0, 4.0e7},
                                           DemandCase{"round_combination", 1, 3, 4.0e7},
                                           DemandCase{"box_combination", 2, 1, 4.0e7},
                                           DemandCase{"no_moment_capacity", 0, 2, 0.0}),
                         [](const auto& c) { return std::string(c.param.name); });

// ---- the envelope rule -------------------------------------------------------------

struct EnvelopeCase {
    // A sequence of stored points with the current, smallest and largest values expected after the
    // last one. ncasedone and value run in parallel and must have the same length.
    const char* name;
    std::vector<int> ncasedone;  // per stored point
    std::vector<double> value;   // the stored value
    double cur, mn, mx;
};

class PileResultsEnvelope : public ::testing::TestWithParam<EnvelopeCase> {};

// Every storing routine applies the rule: the pile's along-pile record
// (slots 4..t), its 3-D head record and the 2-D head columns.
TEST_P(PileResultsEnvelope, StoringRoutinesApplyTheRule) {
    const EnvelopeCase c = GetParam();
    // Pile 2 lies between two neighbours, so a store that slips by one pile shows up in entry 1 or
    // 3.
    NPILES = 3;
    PALCUR.clear_entries(1, 3);
    PHDCUR.fill_rows(0.0, 1, 3);
    PENVINI();
    // Slot 14 is the last node of a pile with 10 increments.
    const int t = 14;
    for (std::size_t i = 0; i < c.value.size(); ++i) {
        // A count of 1 restarts minimum and maximum from the point; a higher count widens them. In
        // reset_again, -5 and 6 give the range -5 to 6, then 0.5 with count 1 discards it and all
        // three values become 0.5.
        NCASEDONE = c.ncasedone[i];
        PalRecord rec;
        // Each column gets its own multiple of the value, so swapped columns fail. Every slot is
        // filled, also those outside 4..t, which lets the checks below prove that PENVMAX leaves
        // the outer slots alone.
        for (int q = 1; q <= NPALQ; ++q)
            for (int k = 1; k <= MXNODE; ++k) rec(q, k) = c.value[i] * q;
        PENVMAX(2, t, rec);
        std::array<double, 6> v6;
        v6.fill(c.value[i]);
        PHEADST(2, c.value[i], v6, v6, v6, v6);
        std::array<double, 14> v14;
        // The opposite sign swaps the roles of minimum and maximum: for 1, 4, 2 the
        // two-dimensional columns see -1, -4, -2, with minimum -4 and maximum -1.
        v14.fill(-c.value[i]);
        PHEADST2D(3, v14);
    }
    for (int q = 1; q <= NPALQ; ++q) {
        for (int k = 4; k <= t; ++k) {
            EXPECT_EQ(PALCUR(2, k, q), c.cur * q);
            EXPECT_EQ(PALMIN(2, k, q), c.mn * q);
            EXPECT_EQ(PALMAX(2, k, q), c.mx * q);
        }
        for (int k : {1, 2, 3, 15, MXNODE}) {
            EXPECT_EQ(PALCUR(2, k, q), 0.0);
            EXPECT_EQ(PALMAX(2, k, q), 0.0);
        }
        EXPECT_EQ(PALCUR(1, 5, q), 0.0);
        EXPECT_EQ(PALCUR(3, 5, q), 0.0);
    }
    for (int col = 1; col <= NPHDCOL; ++col) {
        EXPECT_EQ(PHDCUR(2, col), c.cur);
        EXPECT_EQ(PHDMIN(2, col), c.mn);
        EXPECT_EQ(PHDMAX(2, col), c.mx);
        // The 14 values of PHEADST2D go to columns 1 to 7 and 14 to 20; the remaining columns must
        // keep the zeros set at the start.
        const bool used2d = col <= 7 || (col >= 14 && col <= 20);
        EXPECT_EQ(PHDCUR(3, col), used2d ? -c.cur : 0.0) << col;
        EXPECT_EQ(PHDMIN(3, col), used2d ? -c.mx : 0.0) << col;
        EXPECT_EQ(PHDMAX(3, col), used2d ? -c.mn : 0.0) << col;
    }
    // Both counters are shared with other tests and return to zero so that none inherits three
    // piles or a started envelope.
    NPILES = 0;
    NCASEDONE = 0;
}

INSTANTIATE_TEST_SUITE_P(
    Rule, PileResultsEnvelope,
    ::testing::Values(EnvelopeCase{"one_case", {1}, {2.5}, 2.5, 2.5, 2.5},
                      EnvelopeCase{"sign_change", {1, 2}, {2.5, -1.5}, -1.5, -1.5, 2.5},
                      EnvelopeCase{"first_skipped", {1}, {3.0}, 3.0, 3.0, 3.0},
                      EnvelopeCase{"three_cases", {1, 2, 3}, {1.0, 4.0, 2.0}, 2.0, 1.0, 4.0},
                      EnvelopeCase{"reset_again", {1, 2, 1}, {-5.0, 6.0, 0.5}, 0.5, 0.5, 0.5}),
    [](const auto& c) { return std::string(c.param.name); });

// A comparison with NaN is false, so a NaN candidate must leave the stored bound at 3 in both
// routines. Equal values likewise change nothing.
TEST(PileResults, MinAndMaxUpdatesLeaveTheValueWhenTheComparisonFails) {
    struct Row {
        double a, b, min_after, max_after;
    };
    const double nan = std::nan("");
    for (const Row& r : {Row{1.0, 2.0, 1.0, 2.0}, Row{2.0, 1.0, 1.0, 2.0}, Row{-1.0, -1.0, -1.0, -1.0},
                         Row{3.0, nan, 3.0, 3.0}}) {
        double lo = r.a, hi = r.a;
        DMINUP(lo, r.b);
        DMAXUP(hi, r.b);
        EXPECT_EQ(lo, r.min_after) << r.a << " " << r.b;
        EXPECT_EQ(hi, r.max_after) << r.a << " " << r.b;
    }
}

// ---- a final pass in which the pile does not close ----------------------------------

// A pile that does not close in the results pass (MAXITP 1) records its last
// iterate, the first solution, and writes its warning.  Its deflections are
// those of the difference system on the start moduli (three dimensions: the
// straight curves' own modulus, so every row equals the closed solution of
// the same head displacement; two dimensions: the node distances below the
// head), and no row keeps a value of the point before.
TEST(PileResults, PileThatDoesNotCloseRecordsItsLastIterateNotThePreviousPoint) {
    for (bool three_d : {true, false}) {
        SCOPED_TRACE(three_d);
        // The first pass ends with MAXITP at 1 and KSTAT at KSTAT_PILE_OPEN, while the second
        // begins with solves that must close. The run state is therefore set up again for each
        // pass.
        test::fresh_run();
        test::TempDir dir;
        ASSERT_TRUE(io::open_unit(io::F_RESLT, dir.file("res.txt")));
        ASSERT_TRUE(io::open_unit(io::F_RUNTM, dir.file("run.txt")));
        linear_pile(20);
        ICONN(2) = ICONNZ(2) = 2;
        // Solves the pile for a prescribed head deflection with zero slope. The three-dimensional
        // form also moves plane 2 by half as much, so that both planes carry results.
        auto run = [&](double yh) {
            if (three_d) {
                solve3d(2, {0.0, yh, 0.5 * yh, 0.0, 0.0, 0.0}, 1.0e4, 0.0, identity6());
            } else {
                double V, M;
                int ierr = 0;
                PileSlots axd, axf;
                LLP2D(2, yh, 0.0, 1.0e4, V, M, ierr, std::array<double, 3>{0.0, yh, 0.0},
                      std::array<double, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}, axd, axf, PileAsk{});
            }
        };
        // Collects the whole head record and the along-pile record of slots 4 to 24, the 21 nodes
        // of 20 increments, in a fixed order so that two solves can be compared entry by entry.
        auto rows = [] {
            std::vector<double> v;
            for (int c = 1; c <= NPHDCOL; ++c) v.push_back(PHDCUR(2, c));
            for (int q = 1; q <= NPALQ; ++q)
                for (int k = 4; k <= 24; ++k) v.push_back(PALCUR(2, k, q));
            return v;
        };
        // Three solves follow: 0.2 closed as the reference, 0.5 closed as the point before, then
        // 0.2 again with a single iteration. The middle one fills the records with different
        // values, so a row that the last solve fails to write would still show them.
        run(0.2);
        ASSERT_EQ(KSTAT, KSTAT_NONE);
        const std::vector<double> own = rows();
        NCASEDONE = 2;
        run(0.5);
        ASSERT_EQ(KSTAT, KSTAT_NONE);
        const std::vector<double> before = rows();
        MAXITP = 1;
        run(0.2);
        io::close_unit(io::F_RESLT);
        io::close_unit(io::F_RUNTM);
        EXPECT_EQ(KSTAT, KSTAT_PILE_OPEN);
        const std::vector<double> now = rows();
        for (std::size_t i = 0; i < now.size(); ++i) {
            SCOPED_TRACE(i);
            if (three_d) {
                EXPECT_NEAR(now[i], own[i], 1e-9 * std::fabs(own[i]) + 1e-300);
            }
            // Entries on which the two closed solves agree, such as zeros, cannot tell a new value
            // from an old one and are passed over.
            if (own[i] != before[i]) {
                EXPECT_NE(now[i], before[i]);
            }
        }
        const double h = L0 / 20;
        test::PlaneData d;
        d.EI.assign(21, EI0);
        d.w.assign(21, 0.0);
        d.Es.resize(21);
        // The two-dimensional start modulus grows with depth: with h = 9.5 it is 0 at the head,
        // 9.5 at the next node and 190 at the tip.
        for (int j = 0; j <= 20; ++j) d.Es[static_cast<std::size_t>(j)] = three_d ? K0 : j * h;
        d.code = 2;
        d.yh = 0.2;
        d.slope = 0.0;
        d.Ks = 0.0;
        const std::vector<double> y = test::dense_deflections(d, 20, h, 1.0e4);
        for (int k = 4; k <= 24; ++k) {
            // The reference numbers its nodes from 1, so slot 4, the head, is compared with entry
            // 1.
            EXPECT_NEAR(PALCUR(2, k, 2), y[static_cast<std::size_t>(k - 3)], 1e-9 * 0.2) << k;
        }
        const std::string msg =
            "\n\n     ** WARNING **  NO CLOSURE OF A LLP AFTER     1  ITERATIONS          PILE GROUP    2\n";
        EXPECT_EQ(test::read_file(dir.file("res.txt")), msg);
        EXPECT_EQ(test::read_file(dir.file("run.txt")), msg);
        KFLAG = KFLAG_ITERATE;
        NCASEDONE = 0;
    }
}

// ---- the stiffness pass ------------------------------------------------------------

TEST(PileResults, StiffnessPassRecordsTheSecantModuliAndTheHeadStiffnesses) {
    // The second round has no axial movement and no twist, so a secant through the origin would
    // divide by zero and the initial slopes of the head curves must take its place.
    for (bool moving_axially : {true, false}) {
        linear_pile(20);
        ICONN(2) = 2;
        ICONNZ(2) = 1;
        // A negative index selects curve 2 of the generated tables, while the positive torsion
        // index below selects curve 3 of the user tables. One solve thus covers both sources.
        ILSCUR(2) = -2;
        NLSGPT(2) = 5;
        const double d[5] = {-2.0, -1.0, 0.5, 1.0, 2.0}, l[5] = {-50.0, -30.0, 20.0, 35.0, 40.0};
        for (int k = 1; k <= 5; ++k) {
            LSGDSP(2, k) = d[k - 1];
            LSGLOD(2, k) = l[k - 1];
        }
        ITRCUR(2) = 3;
        NTRUPT(3) = 3;
        TRUROT(3, 1) = -0.1; TRUROT(3, 2) = 0.0; TRUROT(3, 3) = 0.1;
        TRUTRQ(3, 1) = -7.0; TRUTRQ(3, 2) = 0.0; TRUTRQ(3, 3) = 7.0;
        // A marker in the results record: the check at the end finds it unchanged only if the
        // stiffness pass stores nothing there.
        PALCUR(2, 5, 2) = 123.0;
        // Set after linear_pile, which selects the results pass.
        KFLAG = KFLAG_STIFFNESS;
        const double ax = moving_axially ? 0.01 : 0.0, tw = moving_axially ? 0.002 : 0.0;
        const std::array<double, 6> dloc{ax, 0.2, 0.0, tw, 0.0, 0.0};
        solve3d(2, dloc, 500.0, 9.0, identity6());
        KFLAG = KFLAG_ITERATE;
        EXPECT_EQ(EQSTOP(2, 1), 500.0);
        // Axial: P over the movement, else the segment (-1, -30)..(0.5, 20).
        EXPECT_DOUBLE_EQ(EQSTOP(2, 2), moving_axially ? 500.0 / 0.01 : 50.0 / 1.5);
        // With a twist the torsional stiffness is 9 / 0.002 = 4500; without one it is the slope of
        // the curve at the origin, 7 / 0.1 = 70.
        EXPECT_DOUBLE_EQ(EQSTOP(2, 3), moving_axially ? 9.0 / 0.002 : 70.0);
        EXPECT_EQ(EQSTOP(2, 4), L0 / 20);
        for (int j = 1; j <= 21; ++j) {
            EXPECT_DOUBLE_EQ(EQSPOS(2, j + 3), (j - 1) * (L0 / 20));
            // The straight curves have the same secant modulus at any deflection, so each node of
            // plane 1 returns K0. Plane 2 has no head movement and no load, stays undeflected and
            // is recorded with modulus 0.
            EXPECT_NEAR(EQSLAT(2, j + 3), K0, 1e-9 * K0) << j;
            EXPECT_EQ(EQSLAZ(2, j + 3), 0.0);
        }
        EXPECT_EQ(PALCUR(2, 5, 2), 123.0);  // no results stored
    }
}

TEST(PileResults, InitialSlopesOfTheHeadCurves) {
    struct Row {
        const char* name;
        int index;
        std::vector<double> d, v;
        double slope;
    };
    // The slope comes from the segment that ends at the first point, from the second on, whose
    // displacement is not negative; if there is none, from the last segment. The second row uses
    // (-1, -3) to (0.5, 3), 6 / 1.5 = 4, and the third uses (-2, -5) to (-1, -4), 1. Index 0 means
    // no curve and gives 0.
    const std::vector<Row> rows{
        {"user_origin", 4, {-1.0, 0.0, 1.0, 2.0}, {-10.0, 0.0, 8.0, 9.0}, 10.0},
        {"generated_past_origin", -5, {-2.0, -1.0, 0.5, 2.0}, {-4.0, -3.0, 3.0, 4.0}, 4.0},
        {"all_negative", 6, {-3.0, -2.0, -1.0}, {-9.0, -5.0, -4.0}, 1.0},
        {"second_point_non_negative", -7, {0.0, 2.0, 4.0}, {0.0, 6.0, 7.0}, 3.0},
        {"no_curve", 0, {}, {}, 0.0},
    };
    for (const Row& r : rows) {
        const int n = static_cast<int>(r.d.size());
        ILSCUR(9) = r.index;
        ITRCUR(9) = r.index;
        for (int k = 1; k <= n; ++k) {
            const double dk = r.d[static_cast<std::size_t>(k - 1)], vk = r.v[static_cast<std::size_t>(k - 1)];
            // The same points go into the axial and the torsion tables, so one expected slope
            // serves both functions. The sign of the index decides between user and generated
            // tables, and its magnitude is the curve number.
            if (r.index > 0) {
                NLSUPT(r.index) = NTRUPT(r.index) = n;
                LSUDSP(r.index, k) = TRUROT(r.index, k) = dk;
                LSULOD(r.index, k) = TRUTRQ(r.index, k) = vk;
            } else if (r.index < 0) {
                NLSGPT(-r.index) = NTRPT(-r.index) = n;
                LSGDSP(-r.index, k) = TRROT(-r.index, k) = dk;
                LSGLOD(-r.index, k) = TRTORQ(-r.index, k) = vk;
            }
        }
        EXPECT_DOUBLE_EQ(AXSLOPE(9), r.slope) << r.name;
        EXPECT_DOUBLE_EQ(TRSLOPE(9), r.slope) << r.name;
    }
}

}  // namespace
}  // namespace kesta
