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
        // Out of balance by 1 % of a tiny load, below what the tangent's
        // diagonal turns into an increment the measures call nothing: with
        // a load applied only TOLEQ of the scale counts.
        {"a tiny load out of balance by a share of it", {1.0e-4, 0, 0, 0, 0, 0},
         {-1.0e-4 + 1.0e-6, 0, 0, 0, 0, 0}, {1.0e-4, 0.0}, k, kr, 1.0e-10, 0.0, CapIter::Next},
        {"a tiny moment out of balance by a share of it", {0, 0, 0, 0, 0, 1.0e-4},
         {0, 0, 0, 0, 0, -1.0e-4 + 1.0e-6}, {0.0, 1.0e-4}, k, kr, 1.0e-10, 0.0, CapIter::Next},
        {"a tiny load balanced", {1.0e-4, 0, 0, 0, 0, 0}, {-1.0e-4 + 1.0e-8, 0, 0, 0, 0, 0},
         {1.0e-4, 0.0}, k, kr, 1.0e-10, 0.0, CapIter::Converged},
        {"runaway beyond the curves, balanced", {}, {}, {4.0e5, 8.0e6}, k, kr, 30.0, 2.0,
         CapIter::Failed},
        {"NaN pile force", {}, {nan, 0, 0, 0, 0, 0}, {4.0e5, 8.0e6}, k, kr, 1.0, 0.0, CapIter::Failed},
        {"NaN tangent", {}, {}, {4.0e5, 8.0e6}, nan, kr, 1.0, 0.0, CapIter::Failed},
    };
    for (const BalanceCase& c : cases) {
        Vec6 r{};
        for (std::size_t j = 0; j < 6; ++j) r[j] = -(c.P[j] + c.F[j]);
        const Mat6 K = tangent(c.kt, c.kr);
        const CapBalance b = CAPBALANCE(r, c.P, c.F, c.level, K, 3, TINY12);
        // Increments 1e-6 of the step's displacement (or nothing beside it).
        const CapMeasures m = CAPMEASURE(1.0e-6 * c.totD, 1.0e-9 * c.totD, c.totD, 1.0e-3 * c.totD,
                                         1.0e-6 * c.totD, 1.0e-9 * c.totD);
        EXPECT_EQ(CAPVERDICT(2, m, b, c.range, TINY12, TINY8), c.want) << c.name;
    }
    const std::string log = out("run.log");
    EXPECT_EQ(log.find("NaN"), std::string::npos);
}

// ---- the safeguarded second stepping ------------------------------------------

// A stepping at step `step`, iteration `iter`, load factor tcur with the
// increment dtcur, last converged at tlast.
CapSteps stepping_at(int step, int iter, double tcur, double dtcur, double tlast) {
    CapSteps s;
    s.step = step;
    s.iter = iter;
    s.tcur = tcur;
    s.dtcur = dtcur;
    s.tlast = tlast;
    return s;
}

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
        CapSteps s = stepping_at(4, MAXITF + 1, c.tcur, c.dtcur, c.tlast);
        const CapStep d = CAPSTEPDECISION(s, CapIter::Next, 0);
        ASSERT_EQ(d, CapStep::Safeguard) << c.name;
        CAPSTEPAPPLY(s, d, CapIter::Next);
        EXPECT_TRUE(s.failed) << c.name;
        ASSERT_TRUE(s.safe) << c.name;
        const double left = 1.0 - c.tlast;
        EXPECT_DOUBLE_EQ(s.dtcur, std::fmin(c.finc, left)) << c.name;
        EXPECT_LE(s.tcur, 1.0) << c.name;
        EXPECT_DOUBLE_EQ(s.tcur, c.tlast + std::fmin(c.finc, left)) << c.name;
        EXPECT_EQ(s.step, 3) << c.name;  // the step is taken again
        // Converged there: the stepping goes on within the full load, or
        // ends at it.
        for (int n = 0; n < 100 && s.tcur <= 1.0; ++n) {
            s.iter = FIRST_TESTED;
            const CapStep a = CAPSTEPDECISION(s, CapIter::Converged, 0);
            ASSERT_EQ(a, CapStep::Accept) << c.name;
            CAPSTEPAPPLY(s, a, CapIter::Converged);
            EXPECT_LE(s.tlast, 1.0) << c.name;
        }
        EXPECT_EQ(s.tlast, 1.0) << c.name;
        EXPECT_GT(s.tcur, 1.0) << c.name;
    }
}

struct StepCase {
    const char* name;
    int maxitf;
    int iter;
    double tcur, dtcur, tlast;
    bool safe;
    CapIter r;
    int kstat;
    CapStep want;
    double tcur_after, dtcur_after;
    int step_after;       // from step 3
    const char* logged;   // the line the decision writes ("" none)
};

// The step decision, carried out and logged, for every branch: a step goes
// on while untested or within MAXITF, is accepted (cut back to exactly the
// full load once), halved, retried in the safeguarded stepping (also after
// an axial t-z warning, KSTAT 4) or ended (after a pile failure, a singular
// matrix, or when the safeguarded stepping has run).
TEST_F(CapSafeguard, TheStepDecisionOfEveryBranch) {
    FINC = 0.25;
    FINCMIN = 0.01;
    EPSDEF = 1.0e-14;
    const char* NOCONV = "PILE CAP DISPL DOES NOT CONVERGE";
    const char* SAFE = "SAFEGUARDED STEPPING FROM TCUR     0.5000, DTCUR     0.2500";
    const std::vector<StepCase> cases = {
        {"untested iteration 1", 5, 1, 0.75, 0.25, 0.5, false, CapIter::Next, 0, CapStep::Go, 0.75, 0.25, 3, ""},
        {"untested iteration 1 with MAXITF 0", 0, 1, 0.75, 0.25, 0.5, false, CapIter::Next, 0, CapStep::Go, 0.75, 0.25, 3, ""},
        {"within MAXITF", 5, 5, 0.75, 0.25, 0.5, false, CapIter::Next, 0, CapStep::Go, 0.75, 0.25, 3, ""},
        {"converged", 5, 3, 0.5, 0.25, 0.25, false, CapIter::Converged, 0, CapStep::Accept, 0.75, 0.25, 3, ""},
        {"converged, next cut back to 1", 5, 3, 0.9, 0.3, 0.6, false, CapIter::Converged, 0, CapStep::Accept, 1.0, 0.3, 3, ""},
        {"converged at the full load", 5, 3, 1.0, 0.3, 0.9, false, CapIter::Converged, 0, CapStep::Accept, 1.3, 0.3, 3, ""},
        {"beyond MAXITF", 5, 6, 0.75, 0.25, 0.5, false, CapIter::Next, 0, CapStep::Halve, 0.625, 0.125, 2, ""},
        {"beyond MAXITF 0 at iteration 2", 0, 2, 0.75, 0.25, 0.5, false, CapIter::Next, 0, CapStep::Halve, 0.625, 0.125, 2, ""},
        {"halved after the cut back to 1: below the last converged", 5, 6, 1.0, 0.3, 0.9, false, CapIter::Next, 0, CapStep::Halve, 0.85, 0.15, 2, ""},
        {"failed at iteration 1", 5, 1, 0.75, 0.25, 0.5, false, CapIter::Failed, 1, CapStep::Halve, 0.625, 0.125, 2, ""},
        {"below FINCMIN", 5, 6, 0.51, 0.01, 0.5, false, CapIter::Next, 0, CapStep::Safeguard, 0.75, 0.25, 2, SAFE},
        {"below FINCMIN after a t-z warning", 5, 6, 0.51, 0.01, 0.5, false, CapIter::Next, 4, CapStep::Safeguard, 0.75, 0.25, 2, SAFE},
        {"below FINCMIN, a pile failed", 5, 2, 0.51, 0.01, 0.5, false, CapIter::Failed, 1, CapStep::End, TCUR_END, 0.005, 3, NOCONV},
        {"below FINCMIN, singular", 5, 2, 0.51, 0.01, 0.5, false, CapIter::Failed, 2, CapStep::End, TCUR_END, 0.005, 3, ""},
        {"below FINCMIN, safeguarded already", 5, 6, 0.51, 0.01, 0.5, true, CapIter::Next, 0, CapStep::End, TCUR_END, 0.005, 3, NOCONV},
    };
    for (const StepCase& c : cases) {
        MAXITF = c.maxitf;
        CapSteps s = stepping_at(3, c.iter, c.tcur, c.dtcur, c.tlast);
        s.safe = c.safe;
        const std::size_t before = out("run.log").size();
        const CapStep d = CAPSTEPDECISION(s, c.r, c.kstat);
        ASSERT_EQ(d, c.want) << c.name;
        CAPSTEPAPPLY(s, d, c.r);
        CAPSTEPNOTE(s, d, c.kstat);
        EXPECT_DOUBLE_EQ(s.tcur, c.tcur_after) << c.name;
        EXPECT_DOUBLE_EQ(s.dtcur, c.dtcur_after) << c.name;
        EXPECT_EQ(s.step, c.step_after) << c.name;
        EXPECT_EQ(s.failed, d != CapStep::Go && d != CapStep::Accept) << c.name;
        if (d == CapStep::Accept) {
            EXPECT_EQ(s.tlast, c.tcur) << c.name;
        }
        if (c.r == CapIter::Failed) {
            EXPECT_EQ(s.iter, MAXITF + 1) << c.name;
        }
        EXPECT_EQ(s.safe, c.safe || d == CapStep::Safeguard) << c.name;
        const std::string added = out("run.log").substr(before);
        if (*c.logged != '\0')
            EXPECT_NE(added.find(c.logged), std::string::npos) << c.name << "\n" << added;
        else
            EXPECT_TRUE(added.empty()) << c.name << "\n" << added;
    }
}

struct DampCase {
    const char* name;
    std::vector<double> resid;  // scaled out-of-balance of the iterations
    std::vector<double> want;   // the damping share of each
};

// The share halves after an iteration whose out-of-balance grew and rises by
// half after one that fell, never beyond 1 nor below DAMP_LEAST (1/64);
// each iteration's increments are taken at its share.
TEST_F(CapSafeguard, TheDampingShareNeverExceedsOne) {
    const std::vector<DampCase> cases = {
        {"falling from the start", {1.0, 0.5, 0.25, 0.1}, {1.0, 1.0, 1.0, 1.0}},
        {"growing, then falling", {1.0, 2.0, 3.0, 1.0, 0.5, 0.2, 0.1}, {1.0, 0.5, 0.25, 0.375, 0.5625, 0.84375, 1.0}},
        {"growing, then falling for long", {1.0, 2.0, 1.0, 0.5, 0.25, 0.1, 0.05, 0.01},
         {1.0, 0.5, 0.75, 1.0, 1.0, 1.0, 1.0, 1.0}},
        {"alternating", {1.0, 2.0, 1.0, 2.0, 1.0}, {1.0, 0.5, 0.75, 0.375, 0.5625}},
        {"growing for long, then falling",
         {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1},
         {1.0, 0.5, 0.25, 0.125, 0.0625, 0.03125, DAMP_LEAST, DAMP_LEAST, DAMP_LEAST, DAMP_LEAST,
          DAMP_LEAST, DAMP_LEAST, 1.5 * DAMP_LEAST}},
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
            EXPECT_GE(s.damp, 1.0 / 64.0) << c.name << " iteration " << k + 1;
            EXPECT_DOUBLE_EQ(s.damp, c.want[k]) << c.name << " iteration " << k + 1;
            EXPECT_DOUBLE_EQ(du[1], -2.0 * c.want[k]) << c.name;
            EXPECT_DOUBLE_EQ(dumix[11], 4.0 * c.want[k]) << c.name;
        }
    }
}

// A safeguarded step whose out-of-balance grows at every iteration goes on
// to its iteration limit and ends there (the safeguarded stepping has run),
// every increment taken at a share of at least DAMP_LEAST of the full one.
TEST_F(CapSafeguard, AStepWhoseOutOfBalanceKeepsGrowingEndsByItsIterationLimit) {
    FINC = 0.25;
    FINCMIN = 0.01;
    MAXITF = 60;
    CapSteps s = stepping_at(3, 0, 0.51, 0.01, 0.5);
    s.safe = true;
    s.damp = DAMP_FULL;
    s.resid = HUGE_VAL;
    CapStep d = CapStep::Go;
    while (d == CapStep::Go && s.iter <= 10 * MAXITF) {
        ++s.iter;
        CapBalance b;
        b.rF = std::pow(1.1, s.iter);
        b.sF = b.sM = 1.0;
        std::array<double, 6> du{1.0, 0, 0, 0, 0, 0};
        std::array<double, 12> dumix{};
        CAPDAMP(s, b, du, dumix);
        EXPECT_GE(du[0], DAMP_LEAST) << s.iter;
        d = CAPSTEPDECISION(s, CapIter::Next, 0);
    }
    EXPECT_EQ(s.iter, MAXITF + 1);
    EXPECT_EQ(d, CapStep::End);
    EXPECT_EQ(s.damp, DAMP_LEAST);
}

// ---- the frame's end of a step ----------------------------------------------------

// A stepping state of one component whose solution takes a converged step
// at the sum of the step (AtSum) or where its iterations reached.
template <bool AtSum>
struct OneComponent {
    static constexpr int n = 1;
    static constexpr bool ACCEPT_AT_SUM = AtSum;
    CapSteps s;
    std::array<double, 1> u{}, u0{}, ustep{}, du{}, umix{}, ustepmix{}, dumix{};
    int accepted = 0, restored = 0;
};
template <bool AtSum>
void cap_accept(OneComponent<AtSum>& c) {
    ++c.accepted;
}
template <bool AtSum>
void cap_restore(OneComponent<AtSum>& c) {
    ++c.restored;
}
template <bool AtSum>
void cap_stepped(const OneComponent<AtSum>&) {}
static_assert(CapStepping<OneComponent<true>> && CapStepping<OneComponent<false>>);

// A converged step moves the start of the next step by the step; the
// displacement is that sum where the solution says so, else the one the
// iterations reached (here apart from the sum, as rounding sets it apart);
// a failed attempt goes back to the start; the solution's part follows
// each.
template <class C>
void end_of_step(double want_u_accepted) {
    C c;
    c.u0 = {1.0};
    c.ustep = {2.0};
    c.u = {3.5};
    CAPACCEPT(c);
    EXPECT_EQ(c.u0[0], 3.0);
    EXPECT_EQ(c.u[0], want_u_accepted);
    EXPECT_EQ(c.accepted, 1);
    c.u = {7.0};
    CAPRESTORE(c);
    EXPECT_EQ(c.u[0], 3.0);
    EXPECT_EQ(c.restored, 1);
    c.du = {1.0};
    c.dumix = {1.0};
    c.ustepmix = {1.0};
    CAPSTEPSTART(c);
    EXPECT_EQ(c.ustep[0], 0.0);
    EXPECT_EQ(c.du[0], 0.0);
    EXPECT_EQ(c.dumix[0], 0.0);
    EXPECT_EQ(c.ustepmix[0], 0.0);
}

TEST(CapFrame, AConvergedStepKeepsTheDisplacementTheSolutionNames) {
    end_of_step<OneComponent<true>>(3.0);
    end_of_step<OneComponent<false>>(3.5);
}

}  // namespace
}  // namespace kesta
