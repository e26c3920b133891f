// The decisions of the rigid-cap stepping that both cap solutions share:
// the balance of an iteration against the force level of the piles (a case
// without load, piles whose forces cancel, rounding noise), and the
// safeguarded second stepping (the load it retries, its damping share).
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "foundation/capstep.h"
#include "io/pileloop.h"
#include "model/control.h"
#include "model/input.h"
#include "model/run_state.h"
#include "tests/foundation/capfixture.h"

namespace kesta {
namespace {

const double TINY = double(1e-12f), LATE = double(1e-8f);

// Pile entries whose forces and moments at the origin (the slots of the
// pile loop) are `f`, six values an entry.
void pile_slots(const std::vector<std::array<double, 6>>& f) {
    NPILES = static_cast<int>(f.size());
    for (int i = 1; i <= NPILES; ++i)
        for (std::size_t k = 0; k < 6; ++k) PILESUM(i).v[k] = f[static_cast<std::size_t>(i - 1)][k];
}

// The tangent of a group: translational diagonal kt, rotational kr.
Mat6 tangent(double kt, double kr) {
    Mat6 K{};
    for (std::size_t k = 0; k < 6; ++k) K[7 * k] = k < 3 ? kt : kr;
    return K;
}

// The level of two piles is the sum of their magnitudes, forces and moments
// apart, however the piles' forces cancel.
TEST(CapLevel, SumsTheMagnitudesOfThePileForcesAndMomentsApart) {
    pile_slots({{3.0, 4.0, 0.0, 0.0, 6.0, 8.0}, {-3.0, -4.0, 0.0, 0.0, -6.0, -8.0}});
    const CapLevel l = CAPLEVEL(6, 3);
    EXPECT_DOUBLE_EQ(l.F, 10.0);
    EXPECT_DOUBLE_EQ(l.M, 20.0);
    // Two dimensions: vertical and horizontal force, then the moment.
    pile_slots({{3.0, 4.0, -2.0, 0.0, 0.0, 0.0}, {6.0, 8.0, 5.0, 0.0, 0.0, 0.0}});
    const CapLevel l2 = CAPLEVEL(3, 2);
    EXPECT_DOUBLE_EQ(l2.F, 15.0);
    EXPECT_DOUBLE_EQ(l2.M, 7.0);
}

struct BalanceCase {
    const char* name;
    Vec6 P;              // applied load
    Vec6 F;              // net force of the piles on the cap
    CapLevel level;      // the piles' force level
    double kt, kr;       // the tangent's diagonal
    double totD, range;  // the step's displacement and the curves' range
    CapIter want;
};

class CapBalanceDecision : public test::CapTest {};

// Every case has increments that pass the measures; what decides is the
// balance of the state (r = -(P + F)) and the finite values.
TEST_F(CapBalanceDecision, JudgesTheOutOfBalanceAgainstThePileForces) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    TOLCAP = 1.0e-3;
    KALTOL = 0;
    const double k = 2.0e6, kr = 2.0e6 * 400.0;
    const std::vector<BalanceCase> cases = {
        {"no load, pile forces cancelling to 1e-6 of their level", {}, {1.0e-1, -2.0e-1, 0, 0, 3.0e-1, 0},
         {4.0e5, 1.0e2}, k, kr, 1.0, 0.0, CapIter::Converged},
        {"no load, pile moments cancelling to 1e-6 of their level", {}, {0, 0, 0, 0, 3.0, 0},
         {1.0e-1, 8.0e6}, k, kr, 1.0, 0.0, CapIter::Converged},
        {"no load, rounding-level pile forces in one direction", {}, {3.0e-17, 1.0e-17, 0, 0, 0, 2.0e-15},
         {3.2e-17, 2.0e-15}, k, kr, 1.0e-20, 0.0, CapIter::Converged},
        {"no load, nothing anywhere", {}, {}, {}, k, kr, 0.0, 0.0, CapIter::Converged},
        {"no load, a visible share of the pile forces out of balance", {}, {4.0e3, 0, 0, 0, 0, 0},
         {4.0e5, 8.0e6}, k, kr, 1.0, 0.0, CapIter::Next},
        {"no load, a visible share of the pile moments out of balance", {}, {0, 0, 0, 8.0e4, 0, 0},
         {4.0e5, 8.0e6}, k, kr, 1.0, 0.0, CapIter::Next},
        {"a load far below cancelling pile forces, balanced to their level", {1.0, 0, 0, 0, 0, 0},
         {-1.0 + 1.0e2, 0, 0, 0, 0, 0}, {4.0e5, 1.0e2}, k, kr, 1.0, 0.0, CapIter::Converged},
        {"a load carried, out of balance by a share of it", {9.0e5, 0, 0, 0, 0, 0},
         {-9.0e5 + 2.0e3, 0, 0, 0, 0, 0}, {9.0e5, 0.0}, k, kr, 1.0, 0.0, CapIter::Next},
        {"a load carried and balanced", {9.0e5, 0, 0, 0, 0, 0}, {-9.0e5 + 2.0e1, 0, 0, 0, 0, 0},
         {9.0e5, 0.0}, k, kr, 1.0, 0.0, CapIter::Converged},
        {"runaway beyond the curves, balanced", {}, {}, {4.0e5, 8.0e6}, k, kr, 30.0, 2.0,
         CapIter::Failed},
        {"NaN pile force", {}, {nan, 0, 0, 0, 0, 0}, {4.0e5, 8.0e6}, k, kr, 1.0, 0.0, CapIter::Failed},
        {"NaN tangent", {}, {}, {4.0e5, 8.0e6}, nan, kr, 1.0, 0.0, CapIter::Failed},
    };
    for (const BalanceCase& c : cases) {
        Vec6 r{};
        for (std::size_t j = 0; j < 6; ++j) r[j] = -(c.P[j] + c.F[j]);
        const Mat6 K = tangent(c.kt, c.kr);
        const CapBalance b = CAPBALANCE(r, c.P, c.F, c.level, K, 3, TINY);
        // Increments 1e-6 of the step's displacement (or nothing beside it).
        const CapMeasures m = CAPMEASURE(1.0e-6 * c.totD, 1.0e-9 * c.totD, c.totD, 1.0e-3 * c.totD,
                                         1.0e-6 * c.totD, 1.0e-9 * c.totD);
        EXPECT_EQ(CAPVERDICT(2, m, b, c.range, TINY, LATE), c.want) << c.name;
    }
    const std::string log = out("run.log");
    EXPECT_EQ(log.find("NaN"), std::string::npos);
}

// ---- the safeguarded second stepping ------------------------------------------

struct RetryCase {
    const char* name;
    double tlast, finc;  // last converged load factor, the first increment
    double tcur, dtcur;  // the step that failed
};

class CapSafeguard : public test::CapTest {};

// A step that fails at the smallest increment turns the safeguarded
// stepping on: from the last converged factor with the first increment or
// the load that is left, whichever is less, and never beyond the full load.
TEST_F(CapSafeguard, RetriesWithTheLoadThatIsLeftAndNeverBeyondTheFullLoad) {
    FINCMIN = 0.01;
    MAXITF = 5;
    const std::vector<RetryCase> cases = {
        {"from 0.3 of the load with increments of 0.25", 0.3, 0.25, 0.3 + 0.0078125, 0.015625},
        {"from 0.95 of the load, above 1 - FINC", 0.95, 0.25, 0.95 + 0.0078125, 0.015625},
        {"from 0.3 of the load with one increment of 0.8", 0.3, 0.8, 0.3 + 0.0078125, 0.015625},
        {"from 0.1 of the load with one increment of 0.9", 0.1, 0.9, 0.1 + 0.0078125, 0.015625},
        {"from 0.7 of the load with one increment of 1", 0.7, 1.0, 0.7 + 0.0078125, 0.015625},
    };
    for (const RetryCase& c : cases) {
        FINC = c.finc;
        KSTAT = 0;
        CapSteps s;
        s.guard = true;
        s.tlast = c.tlast;
        s.tcur = c.tcur;
        s.dtcur = c.dtcur;
        s.step = 4;
        s.iter = MAXITF + 1;
        ASSERT_TRUE(CAPDECIDE(s, CapIter::Next)) << c.name;
        EXPECT_TRUE(s.failed) << c.name;
        ASSERT_TRUE(s.safe) << c.name;
        const double left = 1.0 - c.tlast;
        EXPECT_DOUBLE_EQ(s.dtcur, std::fmin(c.finc, left)) << c.name;
        EXPECT_LE(s.tcur, 1.0) << c.name;
        EXPECT_DOUBLE_EQ(s.tcur, c.tlast + std::fmin(c.finc, left)) << c.name;
        EXPECT_EQ(s.step, 3) << c.name;  // the step is taken again
        // Converged there: the stepping goes on within the full load, or
        // ends at it.
        double t = s.tcur;
        for (int n = 0; n < 100 && t <= 1.0; ++n) {
            s.iter = 2;
            ASSERT_TRUE(CAPDECIDE(s, CapIter::Converged)) << c.name;
            EXPECT_LE(s.tlast, 1.0) << c.name;
            t = s.tcur;
        }
        EXPECT_EQ(s.tlast, 1.0) << c.name;
        EXPECT_GT(s.tcur, 1.0) << c.name;
    }
}

struct DampCase {
    const char* name;
    std::vector<double> resid;  // scaled out-of-balance of the iterations
    std::vector<double> want;   // the damping share of each
};

// The share halves after an iteration whose out-of-balance grew and rises by
// half after one that fell, never beyond 1; each iteration's increments are
// taken at its share.
TEST_F(CapSafeguard, TheDampingShareNeverExceedsOne) {
    const std::vector<DampCase> cases = {
        {"falling from the start", {1.0, 0.5, 0.25, 0.1}, {1.0, 1.0, 1.0, 1.0}},
        {"growing, then falling", {1.0, 2.0, 3.0, 1.0, 0.5, 0.2, 0.1}, {1.0, 0.5, 0.25, 0.375, 0.5625, 0.84375, 1.0}},
        {"growing, then falling for long", {1.0, 2.0, 1.0, 0.5, 0.25, 0.1, 0.05, 0.01},
         {1.0, 0.5, 0.75, 1.0, 1.0, 1.0, 1.0, 1.0}},
        {"alternating", {1.0, 2.0, 1.0, 2.0, 1.0}, {1.0, 0.5, 0.75, 0.375, 0.5625}},
    };
    for (const DampCase& c : cases) {
        CapSteps s;
        s.safe = true;
        s.damp = 1.0;
        s.resid = HUGE_VAL;
        for (std::size_t k = 0; k < c.resid.size(); ++k) {
            s.iter = static_cast<int>(k) + 1;
            CapBalance b;
            b.rF = c.resid[k];
            b.sF = 1.0;
            b.sM = 1.0;
            std::array<double, 6> du{1.0, -2.0, 3.0, 0.0, 0.0, 1.0};
            std::array<double, 12> dumix{};
            dumix.fill(4.0);
            CAPDAMP(s, b, du, dumix);
            EXPECT_LE(s.damp, 1.0) << c.name << " iteration " << k + 1;
            EXPECT_DOUBLE_EQ(s.damp, c.want[k]) << c.name << " iteration " << k + 1;
            EXPECT_DOUBLE_EQ(du[1], -2.0 * c.want[k]) << c.name;
            EXPECT_DOUBLE_EQ(dumix[11], 4.0 * c.want[k]) << c.name;
        }
    }
}

}  // namespace
}  // namespace kesta
