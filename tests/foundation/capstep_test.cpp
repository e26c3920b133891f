// The decisions of the rigid-cap stepping that both cap solutions share:
// the balance of an iteration against the force level of the piles (a case
// without load, piles whose forces cancel, rounding noise), the one
// acceptance rule, the line search of the Newton iteration (on a response
// with a step in it, on which plain Newton cycles), the accuracy the
// iteration asks of the pile responses, and the step decision.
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
#include "tests/foundation/capcontrols.h"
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
        EXPECT_EQ(CAPVERDICT(2, m, b, c.range, TINY12, TINY8, test::current_controls(), false), c.want) << c.name;
    }
    const std::string log = out("run.log");
    EXPECT_EQ(log.find("NaN"), std::string::npos);
}

// ---- the one acceptance rule -------------------------------------------------------

struct AcceptCase {
    const char* name;
    int iter;
    double errD, incD, totD;  // translations; the rotations pass
    double rF;                // out of balance against a scale of 1
    bool atlimit;
    CapIter want;
};

// The controls are the value handed in, not the tables: a step is accepted
// only when its increments pass the case's test and its state is balanced
// (or, at the limit of the pile responses' accuracy, the iteration stalled
// there and the state is balanced).
TEST(CapAcceptance, AStateIsAcceptedOnlyWhenItsIncrementsAndItsBalancePass) {
    CapControls ctl;
    ctl.tolcap = 1.0e-5;
    ctl.maxitf = 100;
    const double in = 0.5 * TOLEQ, out = 2.0 * TOLEQ;
    const std::vector<AcceptCase> cases = {
        {"increments and balance pass", 3, 1e-6, 1e-6, 1.0, in, false, CapIter::Converged},
        {"increments pass, out of balance", 3, 1e-6, 1e-6, 1.0, out, false, CapIter::Next},
        {"balanced, increments do not pass", 3, 1e-3, 1e-3, 1.0, in, false, CapIter::Next},
        {"neither passes", 3, 1e-3, 1e-3, 1.0, out, false, CapIter::Next},
        {"tiny increments, out of balance", 3, 0.5, 1e-13, 2e-13, out, false, CapIter::Next},
        {"late increments, out of balance", LATE_ITER + 1, 0.65, 6e-11, 1e-10, out, false, CapIter::Next},
        {"late increments, balanced", LATE_ITER + 1, 0.65, 6e-11, 1e-10, in, false, CapIter::Converged},
        {"at the limit, stalled, balanced", 7, 1e-3, 1e-3, 1.0, in, true, CapIter::Converged},
        {"at the limit, stalled, out of balance", 7, 1e-3, 1e-3, 1.0, out, true, CapIter::Next},
        {"iteration 1 is never accepted", 1, 1e-6, 1e-6, 1.0, in, false, CapIter::Next},
    };
    for (const AcceptCase& c : cases) {
        CapMeasures m = CAPMEASURE(c.incD, 0.0, c.totD, 0.0, c.incD, 0.0);
        m.errD = c.errD;
        CapBalance b;
        b.rF = c.rF;
        b.sF = b.sM = 1.0;
        EXPECT_EQ(CAPVERDICT(c.iter, m, b, 0.0, TINY12, TINY8, ctl, c.atlimit), c.want) << c.name;
        // A tighter TOLCAP in the value handed in is what the increments meet.
        CapControls tight = ctl;
        tight.tolcap = 1.0e-9;
        if (c.want == CapIter::Converged && c.errD > 1e-9 && c.incD > TINY8 && !c.atlimit) {
            EXPECT_EQ(CAPVERDICT(c.iter, m, b, 0.0, TINY12, TINY8, tight, false), CapIter::Next) << c.name;
        }
    }
}

// With no load applied a state whose every force is rounding is balanced;
// one whose forces are more than rounding is judged by TOLEQ.
TEST(CapAcceptance, WithoutLoadAStateOfRoundingForcesIsBalanced) {
    const std::array<double, 6> none{};
    const Mat6 K = tangent(2.0e6, 8.0e8);
    const std::array<double, 6> rounding{3.0e-17, 0, 0, 0, 0, 2.0e-15};
    const std::array<double, 6> loaded{1.0, 0, 0, 0, 0, 0};
    std::array<double, 6> r{};
    for (std::size_t k = 0; k < 6; ++k) r[k] = -rounding[k];
    EXPECT_TRUE(CAPBALANCED(CAPBALANCE(r, none, rounding, CapLevel{3.0e-17, 2.0e-15}, K, 3, TINY12)));
    // The same out-of-balance against a load that is applied is not.
    EXPECT_FALSE(CAPBALANCED(CAPBALANCE(r, std::array<double, 6>{1.0e-16, 0, 0, 0, 0, 0}, rounding,
                                        CapLevel{3.0e-17, 2.0e-15}, K, 3, TINY12)));
    for (std::size_t k = 0; k < 6; ++k) r[k] = -loaded[k];
    EXPECT_FALSE(CAPBALANCED(CAPBALANCE(r, none, loaded, CapLevel{1.0, 0.0}, K, 3, TINY12)));
}

// ---- the trial states and the accuracy of the pile responses ----------------------

struct TrialCase {
    const char* name;
    double dn, dbar, lambda, noise;  // the Newton and the simplified correction, share, noise
    double rho, before;              // the trial's out-of-balance, the memory's largest
    CapSearch want;
};

// A trial state is taken when its simplified correction is at most
// 1 - MONOTONE lambda of the Newton correction (a Newton iterate on its
// way: a small simplified correction however the out-of-balance moved),
// or its out-of-balance is below the largest of the states remembered, or
// the correction is within the error of the pile responses; one that is
// not is shortened down to LINE_LEAST, and at the least share it stalls.
TEST(CapTrialStates, TheNaturalMonotonicityTestAndTheMemory) {
    const double up = 2.0, at = 1.0;  // an out-of-balance above the memory's largest 1
    const std::vector<TrialCase> cases = {
        {"a Newton iterate", 1.0, 0.1, 1.0, 0.0, up, at, CapSearch::Take},
        {"at the bound of the full step", 1.0, 1.0 - MONOTONE, 1.0, 0.0, up, at, CapSearch::Take},
        {"beyond the bound of the full step", 1.0, 1.0 - MONOTONE + 1e-9, 1.0, 0.0, up, at, CapSearch::Shorten},
        {"at the bound of a half step", 1.0, 1.0 - MONOTONE * 0.5, 0.5, 0.0, up, at, CapSearch::Take},
        {"beyond the bound of a half step", 1.0, 1.0 - MONOTONE * 0.5 + 1e-9, 0.5, 0.0, up, at, CapSearch::Shorten},
        {"below the memory", 1.0, 2.0, 1.0, 0.0, 0.999, at, CapSearch::Take},
        {"at the memory", 1.0, 2.0, 1.0, 0.0, at, at, CapSearch::Shorten},
        {"exactly balanced", 1.0, 2.0, 1.0, 0.0, 0.0, 0.0, CapSearch::Take},
        {"not at the least share", 1.0, 2.0, 2.0 * LINE_LEAST, 0.0, up, at, CapSearch::Shorten},
        {"at the least share, stalled", 1.0, 2.0, LINE_LEAST, 0.0, up, at, CapSearch::Stall},
        {"a correction within the noise", 1.0e-8, 5.0e-8, 1.0, 1.0e-8, up, at, CapSearch::Take},
        {"a correction beyond the noise", 1.0e-8, 5.0e-8, 1.0, 0.9e-8, up, at, CapSearch::Shorten},
    };
    for (const TrialCase& c : cases)
        EXPECT_EQ(CAPTRIAL(c.dn, c.dbar, c.lambda, c.noise, c.rho, c.before), c.want) << c.name;
    // The memory: nothing before the second state, then the largest of the
    // last MEMORY states.
    CapSteps s;
    EXPECT_EQ(CAPREMEMBER(s, 5.0), HUGE_VAL);
    EXPECT_EQ(CAPREMEMBER(s, 1.0), 5.0);
    for (int k = 0; k < MEMORY - 2; ++k) EXPECT_EQ(CAPREMEMBER(s, 0.5), 5.0);
    EXPECT_EQ(CAPREMEMBER(s, 0.5), 1.0);  // the 5 is MEMORY states back
    EXPECT_EQ(CAPREMEMBER(s, 0.25), 0.5);
}

// A state taken with a simplified correction above STALL_FALL of its Newton
// correction, or none that passed, while the correction is within the
// error of the pile responses (or the cap displacement is), has stalled on
// that error; one at the least share beyond it on its Newton direction;
// iteration 1 and shortened states never stall.
TEST(CapTrialStates, WhatAStateStalledOn) {
    const CapSearch take = CapSearch::Take, shorten = CapSearch::Shorten, least = CapSearch::Stall;
    const double noise = 1.0e-8, far = 1.0;
    EXPECT_EQ(CAPSTALL(3, 5.0e-9, 0.49 * 5.0e-9, take, noise, far), CapStall::None);
    EXPECT_EQ(CAPSTALL(3, 5.0e-9, 0.51 * 5.0e-9, take, noise, far), CapStall::Noise);
    EXPECT_EQ(CAPSTALL(3, 5.0e-9, 0.51 * 5.0e-9, shorten, noise, far), CapStall::None);
    EXPECT_EQ(CAPSTALL(3, 2.0e-8, 0.51 * 2.0e-8, take, noise, far), CapStall::None);
    EXPECT_EQ(CAPSTALL(3, 5.0e-9, 2.0 * 5.0e-9, least, noise, far), CapStall::Noise);
    EXPECT_EQ(CAPSTALL(3, 2.0e-8, 2.0 * 2.0e-8, least, noise, far), CapStall::Direction);
    EXPECT_EQ(CAPSTALL(3, 2.0e-8, 0.1 * 2.0e-8, take, noise, SIZE_SHARE * 0.9e-8), CapStall::Noise);
    EXPECT_EQ(CAPSTALL(3, 2.0e-8, 0.1 * 2.0e-8, take, noise, SIZE_SHARE * 1.1e-8), CapStall::None);
    EXPECT_EQ(CAPSTALL(1, 5.0e-9, 0.51 * 5.0e-9, take, noise, 0.0), CapStall::None);
    EXPECT_EQ(CAPSTALL(1, 2.0e-8, 2.0 * 2.0e-8, least, noise, far), CapStall::None);
    // The error of the pile responses: TOLDEF, then the share of the
    // displacement where that is smaller.
    CapControls ctl;
    ctl.toldef = 1.0e-5;
    EXPECT_EQ(CAPNOISE(0.0, 1.0, ctl), 1.0e-5);
    EXPECT_EQ(CAPNOISE(1.0e-4, 1.0, ctl), 1.0e-5);
    EXPECT_DOUBLE_EQ(CAPNOISE(1.0e-4, 1.0e-3, ctl), 1.0e-7);
    // Never below what double precision lets the solutions reach.
    ctl.toldef = 1.0e-12;
    EXPECT_DOUBLE_EQ(CAPNOISE(0.0, 100.0, ctl), ACCURACY_LEAST * 100.0);
    EXPECT_DOUBLE_EQ(CAPNOISE(ACCURACY_LEAST, 100.0, ctl), ACCURACY_LEAST * 100.0);
    EXPECT_EQ(CAPNOISE(0.0, 1.0e-3, ctl), 1.0e-12);
    // The share that follows the cap's convergence: the square of the
    // correction over the displacement, within its bounds.
    EXPECT_DOUBLE_EQ(CAPFORCING(1.0e-3, 1.0), 1.0e-6);
    EXPECT_DOUBLE_EQ(CAPFORCING(2.0e-4, 0.1), 4.0e-6);
    EXPECT_EQ(CAPFORCING(1.0, 1.0), ACCURACY_FIRST);
    EXPECT_EQ(CAPFORCING(1.0e-30, 1.0), ACCURACY_LEAST);
    EXPECT_EQ(CAPFORCING(1.0, 0.0), ACCURACY_FIRST);
}

// When an attempt turns to plain Newton steps (CAPPLAIN), from the sizes of
// its Newton corrections: the iterations of the attempt held near the jump
// of a battered group's response (e-10 m) turn at the first correction
// above the one four before that has not halved the one before; corrections
// that grow on their way and then fall fast (the first steps of an
// example's wind case) never turn; nor do corrections that fall slowly but
// steadily, corrections larger than a tenth of the displacement, or an
// attempt without plain steps left.
TEST(CapTrialStates, WhenAnAttemptTakesPlainNewtonSteps) {
    const struct {
        const char* what;
        std::vector<double> dn;
        int left;
        int turns;  // the correction (1-based) at which it turns; 0: never
        double u = 100.0;  // the size of the cap displacement
    } cases[] = {
        {"held near a jump", {3.9, 2.8, 2.6, 2.1, 2.9, 3.2, 2.3}, PLAIN_RUN, 6},
        {"held, but far from balance", {3.9, 2.8, 2.6, 2.1, 2.9, 3.2, 2.3}, PLAIN_RUN, 0, 31.0},
        {"no plain steps left", {3.9, 2.8, 2.6, 2.1, 2.9, 3.2, 2.3}, 0, 0},
        {"grows, then falls fast", {4.7e-4, 4.6e-2, 1.0e-1, 1.55e-2, 8.8e-4, 3.3e-6}, PLAIN_RUN, 0},
        {"falls slowly", {1.0, 0.7, 0.5, 0.35, 0.25, 0.18, 0.13, 0.09}, PLAIN_RUN, 0},
        {"level, falling by a tenth", {1.0, 1.0, 1.0, 1.0, 0.9, 0.9}, PLAIN_RUN, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        CapSteps s;
        s.plainleft = c.left;
        int turned = 0;
        for (std::size_t k = 0; k < c.dn.size() && turned == 0; ++k)
            if (CAPPLAIN(s, c.dn[k], c.u)) turned = static_cast<int>(k) + 1;
        EXPECT_EQ(turned, c.turns);
    }
}

// The tangent of the next iteration (CAPSECANT), from the tangent of this
// one (secant), whether the secant iteration before it did not pay
// (spent), how its trials ended (stall), the share lambda of its taken
// state and that state's simplified correction dbar against the Newton
// correction dn = 1, and turned rotations.
struct SecantCase {
    const char* name;
    bool secant, spent;
    CapStall stall;
    double lambda, dbar;
    bool turned;
    bool next, spent_after;  // the next tangent secant; the secant did not pay
};

class CapSecant : public ::testing::TestWithParam<SecantCase> {};

TEST_P(CapSecant, TheNextTangent) {
    const SecantCase& c = GetParam();
    CapSteps s;
    s.secant = c.secant;
    s.spent = c.spent;
    EXPECT_EQ(CAPSECANT(s, c.stall, 1.0, c.dbar, c.lambda, c.turned), c.next);
    EXPECT_EQ(s.secant, c.next);
    EXPECT_EQ(s.spent, c.spent_after);
}

// A Newton correction that pays keeps Newton's tangent; one that no share
// passed or whose correction grows (the contraction estimate above 1)
// turns to the secant springs, the growth not right after a secant
// iteration that did not pay.  A secant iteration hands back to Newton's
// tangent whatever it did, and remembers when it did not pay (no share, or
// the natural monotonicity test failed at its share: 1 - lambda / 2).
// Turned rotations take the secant tangent from either.
INSTANTIATE_TEST_SUITE_P(
    Table, CapSecant,
    ::testing::Values(
        SecantCase{"NewtonPays", false, false, CapStall::None, 1.0, 0.3, false, false, false},
        SecantCase{"NewtonSlowButContracting", false, false, CapStall::None, 1.0, 0.99, false, false, false},
        SecantCase{"NewtonGrows", false, false, CapStall::None, 1.0, 1.01, false, true, false},
        SecantCase{"NewtonNoShare", false, false, CapStall::Direction, 0.125, 0.99, false, true, false},
        SecantCase{"NewtonGrowsAfterAnUnpaidSecant", false, true, CapStall::None, 1.0, 1.01, false, false, false},
        SecantCase{"NewtonNoShareAfterAnUnpaidSecant", false, true, CapStall::Direction, 0.125, 0.99, false, true, false},
        SecantCase{"SecantPays", true, false, CapStall::None, 1.0, 0.5, false, false, false},
        SecantCase{"SecantPaysAtAQuarter", true, false, CapStall::None, 0.25, 0.875, false, false, false},
        SecantCase{"SecantFailsTheTest", true, false, CapStall::None, 1.0, 0.51, false, false, true},
        SecantCase{"SecantGrows", true, false, CapStall::None, 1.0, 1.5, false, false, true},
        SecantCase{"SecantNoShare", true, false, CapStall::Direction, 0.125, 0.99, false, false, true},
        SecantCase{"SecantNoiseStall", true, false, CapStall::Noise, 1.0, 0.9, false, false, true},
        SecantCase{"TurnedFromNewton", false, false, CapStall::None, 1.0, 0.3, true, true, false},
        SecantCase{"TurnedFromSecant", true, false, CapStall::None, 1.0, 0.3, true, true, false}),
    [](const ::testing::TestParamInfo<SecantCase>& i) { return std::string(i.param.name); });

// The limit of the inner accuracy passes a stall only when the lateral
// solutions close at their least share and the iteration stalled on them.
TEST(CapTrialStates, TheLimitOfTheInnerAccuracy) {
    CapSteps s;
    s.share = ACCURACY_LEAST;
    s.stalled = true;
    EXPECT_TRUE(CAPATLIMIT(s));
    s.stalled = false;
    EXPECT_FALSE(CAPATLIMIT(s));  // not stalled
    s.stalled = true;
    s.share = ACCURACY_LEAST * 10.0;
    EXPECT_FALSE(CAPATLIMIT(s));  // one share early
    s.share = 0.0;
    EXPECT_FALSE(CAPATLIMIT(s));  // the closure of the controls alone
}

// A part of the cap displacement whose increment and step displacement lie
// within the error of the pile responses passes its increment test; one
// whose step displacement or increment is beyond it does not.  The error
// is ACCURACY_LEAST times the cap displacement while the responses are not
// raised, the share once raised, at most TOLDEF, over the length in the
// rotations.
TEST(CapTrialStates, APartWithinTheNoiseConverges) {
    CapControls ctl;
    ctl.tolcap = 1.0e-5;
    ctl.toldef = 1.0e-5;
    const double size = 2.0, len = 2.0;
    // A translation of 1 m that converged; a rotation zero by symmetry
    // that flips its sign (relative error 2).
    const CapMeasures flip = CAPMEASURE(1.0e-9, 6.0e-11, 1.0, 3.0e-11, 1.0e-9, 6.0e-11);
    EXPECT_FALSE(CAPINCREMENTS(3, flip, TINY12, TINY8, ctl));
    const CapMeasures m = CAPNOISY(flip, 0.0, size, len, ctl);
    EXPECT_DOUBLE_EQ(m.noiseD, ACCURACY_LEAST * size);
    EXPECT_DOUBLE_EQ(m.noiseR, ACCURACY_LEAST * size / len);
    EXPECT_TRUE(CAPINCREMENTS(3, m, TINY12, TINY8, ctl));
    const CapMeasures raised = CAPNOISY(flip, 1.0e-8, size, len, ctl);
    EXPECT_DOUBLE_EQ(raised.noiseD, 1.0e-8 * size);
    EXPECT_TRUE(CAPINCREMENTS(3, raised, TINY12, TINY8, ctl));
    const CapMeasures grown = CAPMEASURE(1.0e-9, 6.0e-9, 1.0, 3.0e-9, 1.0e-9, 6.0e-9);
    EXPECT_FALSE(CAPINCREMENTS(3, CAPNOISY(grown, 0.0, size, len, ctl), TINY12, TINY8, ctl));
    EXPECT_TRUE(CAPINCREMENTS(3, CAPNOISY(grown, 1.0e-8, size, len, ctl), TINY12, TINY8, ctl));
    CapControls loose = ctl;
    loose.toldef = 1.0e-12;  // the closure bounds the error
    EXPECT_FALSE(CAPINCREMENTS(3, CAPNOISY(flip, 0.0, size, len, loose), TINY12, TINY8, loose));
    // A rotation beyond the error, or an increment beyond it, goes on.
    const CapMeasures big = CAPMEASURE(1.0e-9, 4.0e-10, 1.0, 2.0e-10, 1.0e-9, 4.0e-10);
    EXPECT_FALSE(CAPINCREMENTS(3, CAPNOISY(big, 0.0, size, len, ctl), TINY12, TINY8, ctl));
    const CapMeasures moving = CAPMEASURE(1.0e-9, 2.0e-10, 1.0, 3.0e-11, 1.0e-9, 2.0e-10);
    EXPECT_FALSE(CAPINCREMENTS(3, CAPNOISY(moving, 0.0, size, len, ctl), TINY12, TINY8, ctl));
    // Without a rotational stiffness the rotations take the translations' error.
    EXPECT_EQ(CAPNOISY(flip, 0.0, size, 0.0, ctl).noiseR, ACCURACY_LEAST * size);
    // The sizes in lengths.
    const std::array<double, 6> v{3.0, 0.0, 4.0, 0.0, 1.0, 0.0};
    EXPECT_DOUBLE_EQ(CAPSIZE(v, 3, 2.0), std::sqrt(25.0 + 4.0));
    EXPECT_DOUBLE_EQ(CAPLENGTH(tangent(2.0, 8.0), 6, 3), 2.0);
}

// A one-component cap on a synthetic response with a step in it: a spring
// of stiffness 1 and a jump of JUMP within a width of 1e-3 at u = 1, loaded
// by 1, so that its solution is u = 1.  The tangent is the central
// difference of the response, as the piles' is.
constexpr double JUMP = 0.1, WIDTH = 1.0e-3;
double stepped(double u) { return u + JUMP * std::tanh((u - 1.0) / WIDTH); }
double stepped_tangent(double u) { return (stepped(u + 1.0e-7) - stepped(u - 1.0e-7)) / 2.0e-7; }

// The first iteration's tangent, treated by the frame: symmetric in the
// first iteration of a step, on the mixed route also each off-diagonal
// entry limited to half of either diagonal entry (sign kept); later
// iterations solve with the tangent as assembled.
struct TangentOnly {
    static constexpr int n = 2;
    CapSteps s;
    bool mixed = false;
    std::array<double, 4> K{};
};

struct FirstTangentCase {
    const char* name;
    int iter;
    bool mixed;
    std::array<double, 4> K;  // column-major, after the treatment
};

class FirstTangent : public ::testing::TestWithParam<FirstTangentCase> {};

TEST_P(FirstTangent, IsTreatedInTheFirstIterationOnly) {
    const FirstTangentCase& t = GetParam();
    TangentOnly c;
    c.s.iter = t.iter;
    c.mixed = t.mixed;
    c.K = {4.0, 6.0, -2.0, 10.0};  // K(2,1) = 6, K(1,2) = -2
    CAPFIRSTTANGENT(c);
    for (std::size_t k = 0; k < 4; ++k) EXPECT_EQ(c.K[k], t.K[k]) << "entry " << k;
}

// Symmetric: both off-diagonal entries (6 - 2) / 2 = 2; limited: at most
// half of the smaller diagonal entry, 4 / 2 = 2, so 2 stands; a matrix
// with 8 beside a diagonal of 4 is limited to 2 (the test below).
INSTANTIATE_TEST_SUITE_P(
    Table, FirstTangent,
    ::testing::Values(FirstTangentCase{"FirstIteration", 1, false, {4.0, 2.0, 2.0, 10.0}},
                      FirstTangentCase{"FirstIterationMixed", 1, true, {4.0, 2.0, 2.0, 10.0}},
                      FirstTangentCase{"SecondIteration", 2, false, {4.0, 6.0, -2.0, 10.0}},
                      FirstTangentCase{"SecondIterationMixed", 2, true, {4.0, 6.0, -2.0, 10.0}}),
    [](const ::testing::TestParamInfo<FirstTangentCase>& i) { return std::string(i.param.name); });

TEST(FirstTangent, OnTheMixedRouteTheOffDiagonalIsLimited) {
    TangentOnly c;
    c.s.iter = 1;
    c.K = {4.0, 8.0, 8.0, 10.0};
    CAPFIRSTTANGENT(c);
    EXPECT_EQ(c.K[1], 8.0);  // symmetric already, not limited off the mixed route
    c.mixed = true;
    CAPFIRSTTANGENT(c);
    EXPECT_EQ(c.K[1], 2.0);  // half of the diagonal entry 4
    EXPECT_EQ(c.K[2], 2.0);
    EXPECT_EQ(c.K[0], 4.0);
    EXPECT_EQ(c.K[3], 10.0);
}

using Vec1 = std::array<double, 1>;
struct SteppedCap {
    static constexpr int n = 1;
    static constexpr bool ACCEPT_AT_SUM = true;
    static const CapResultTables<Vec1> RESULTS;
    bool mixed = false;
    int ierr = 0;
    CapSteps s;
    std::array<double, 1> u{}, u0{}, ustep{}, du{}, umix{}, ustepmix{}, dumix{};
    std::array<double, 1> P{1.0}, Pcur{}, F{}, R{}, K{}, Kcopy{};
    int evaluations = 0, tangents = 0, results = 0;
};
CapIter cap_forces(SteppedCap& c) {
    ++c.evaluations;
    c.Pcur[0] = c.P[0] * c.s.tcur;
    c.F[0] = stepped(c.u[0]);
    c.R[0] = c.Pcur[0] - c.F[0];
    return CapIter::Next;
}
CapIter cap_tangent(SteppedCap& c) {
    ++c.tangents;
    c.K[0] = c.Kcopy[0] = c.s.secant ? c.F[0] / c.u[0] : stepped_tangent(c.u[0]);
    return CapIter::Next;
}
bool cap_solve(SteppedCap& c) {
    c.du[0] = c.R[0] / c.K[0];
    return true;
}
void cap_correct(SteppedCap& c) { c.du[0] = c.R[0] / c.K[0]; }
void cap_progress(const SteppedCap&) {}
CapBalance cap_balance(const SteppedCap& c) {
    return CAPBALANCE(c.R, c.Pcur, c.F, CapLevel{}, c.Kcopy, 1, TINY12);
}
void cap_debug(const SteppedCap&) {}
CapMeasures cap_measures(const SteppedCap& c) {
    return CAPMEASURE(std::fabs(c.du[0]), 0.0, std::fabs(c.ustep[0]), 0.0, std::fabs(c.du[0]), 0.0);
}
void cap_accept(SteppedCap&) {}
void cap_restore(SteppedCap&) {}
void cap_stepped(const SteppedCap&) {}
void cap_ended(const SteppedCap&) {}
void cap_warnings(const SteppedCap&) {}
void cap_eqstf(const SteppedCap&) {}
// The results pass: its load at the origin, no passive resistance, and its
// final evaluation counted.
Vec1 cap_point(SteppedCap& c) { return c.Pcur; }
CapPassive cap_passive(const SteppedCap&) { return CapPassive{}; }
void cap_evaluate(SteppedCap& c) { ++c.results; }
void stepped_row(int f, const Vec1& v) { fmt::write(f, "(F12.6)", v[0]); }
void stepped_head() {}
void stepped_envelope(const Vec1&, const Vec1&) {}
void stepped_passive(int, std::span<const double>) {}
const CapResultTables<Vec1> SteppedCap::RESULTS = {
    .scratch_title = false, .iterations = "('ITERATIONS',I4)", .origin_loads = stepped_row,
    .origin_displacements = stepped_row, .scratch_loads = stepped_head,
    .scratch_displacements = stepped_head, .target = false, .envelope = stepped_envelope,
    .passive = stepped_passive, .dims = 2};
static_assert(CapSolution<SteppedCap>);

class CapNewton : public test::CapTest {};

// Plain Newton from rest cycles between 1 - JUMP and 1 + JUMP for ever; the
// frame (CAPSOLUTION), whose iteration shortens a step that does not lower
// the out-of-balance, converges to the solution within a few iterations,
// in one load step, balanced within TOLEQ, and its results pass follows.
TEST_F(CapNewton, OnAResponseWithAStepPlainNewtonCyclesAndTheIterationConverges) {
    double u = 0.0;
    for (int k = 1; k <= 200; ++k) {
        u += (1.0 - stepped(u)) / stepped_tangent(u);
        if (k > 2) {
            ASSERT_NEAR(std::fabs(u - 1.0), JUMP, 1.0e-9) << "plain Newton, iteration " << k;
        }
    }
    TOLCAP = 1.0e-9;
    KALTOL = 0;
    FINC = 1.0;
    FINCMIN = 0.5;
    MAXITF = 100;
    EPSDEF = 1.0e-14;
    SteppedCap c;
    std::array<double, 6> load{}, displacement{};
    CAPSOLUTION(c, test::current_controls(), load, displacement);
    EXPECT_EQ(c.results, 1);
    EXPECT_FALSE(c.s.failed);
    EXPECT_EQ(c.s.step, 1);
    EXPECT_EQ(c.s.tlast, 1.0);
    EXPECT_LE(c.evaluations, 12);
    EXPECT_NEAR(c.u[0], 1.0, 1.0e-9);
    EXPECT_LE(std::fabs(1.0 - stepped(c.u[0])), TOLEQ);
    EXPECT_EQ(CAPASK(c.s).closure, 0.0);  // the iteration did not stall
}

struct StepCase {
    const char* name;
    int maxitf;
    int iter;
    double tcur, dtcur, tlast;
    CapIter r;
    int kstat;
    CapStep want;
    double tcur_after, dtcur_after;
    int step_after;       // from step 3
    const char* logged;   // the line the decision writes ("" none)
};

class CapStepDecision : public test::CapTest {};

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

// The step decision, carried out and logged, for every branch: a step goes
// on while untested or within MAXITF (beyond it the last iteration of the
// budget, CAPLASTITER), is accepted (cut back to exactly the
// full load once), halved, or ended below FINCMIN (with the warning, not
// after a singular matrix).
TEST_F(CapStepDecision, TheStepDecisionOfEveryBranch) {
    CapControls ctl;
    ctl.finc = 0.25;
    ctl.fincmin = 0.01;
    ctl.epsdef = 1.0e-14;
    const char* NOCONV = "PILE CAP DISPL DOES NOT CONVERGE";
    const std::vector<StepCase> cases = {
        {"untested iteration 1", 5, 1, 0.75, 0.25, 0.5, CapIter::Next, 0, CapStep::Go, 0.75, 0.25, 3, ""},
        {"untested iteration 1 with MAXITF 0", 0, 1, 0.75, 0.25, 0.5, CapIter::Next, 0, CapStep::Go, 0.75, 0.25, 3, ""},
        {"within MAXITF", 5, 5, 0.75, 0.25, 0.5, CapIter::Next, 0, CapStep::Go, 0.75, 0.25, 3, ""},
        {"converged", 5, 3, 0.5, 0.25, 0.25, CapIter::Converged, 0, CapStep::Accept, 0.75, 0.25, 3, ""},
        {"converged, next cut back to 1", 5, 3, 0.9, 0.3, 0.6, CapIter::Converged, 0, CapStep::Accept, 1.0, 0.3, 3, ""},
        {"converged at the full load", 5, 3, 1.0, 0.3, 0.9, CapIter::Converged, 0, CapStep::Accept, 1.3, 0.3, 3, ""},
        {"beyond MAXITF", 5, 6, 0.75, 0.25, 0.5, CapIter::Next, 0, CapStep::Halve, 0.625, 0.125, 2, ""},
        {"beyond MAXITF 0 at iteration 2", 0, 2, 0.75, 0.25, 0.5, CapIter::Next, 0, CapStep::Halve, 0.625, 0.125, 2, ""},
        {"halved after the cut back to 1: below the last converged", 5, 6, 1.0, 0.3, 0.9, CapIter::Next, 0, CapStep::Halve, 0.85, 0.15, 2, ""},
        {"failed at iteration 1", 5, 1, 0.75, 0.25, 0.5, CapIter::Failed, 1, CapStep::Halve, 0.625, 0.125, 2, ""},
        {"below FINCMIN", 5, 6, 0.51, 0.01, 0.5, CapIter::Next, 0, CapStep::End, TCUR_END, 0.005, 3, NOCONV},
        {"below FINCMIN after a t-z warning", 5, 6, 0.51, 0.01, 0.5, CapIter::Next, 4, CapStep::End, TCUR_END, 0.005, 3, NOCONV},
        {"below FINCMIN, a pile failed", 5, 2, 0.51, 0.01, 0.5, CapIter::Failed, 1, CapStep::End, TCUR_END, 0.005, 3, NOCONV},
        {"below FINCMIN, singular", 5, 2, 0.51, 0.01, 0.5, CapIter::Failed, 2, CapStep::End, TCUR_END, 0.005, 3, ""},
    };
    for (const StepCase& c : cases) {
        ctl.maxitf = c.maxitf;
        CapSteps s = stepping_at(3, c.iter, c.tcur, c.dtcur, c.tlast);
        s.ctl = ctl;
        const std::size_t before = out("run.log").size();
        const CapStep d = CAPSTEPDECISION(s, c.r, ctl);
        ASSERT_EQ(d, c.want) << c.name;
        // The last iteration of the budget is the one whose verdict Next
        // ends the attempt (its trial state is judged, CAPTRIALVERDICT).
        EXPECT_EQ(CAPLASTITER(s, ctl), c.r == CapIter::Next && d != CapStep::Go) << c.name;
        CAPSTEPAPPLY(s, d, c.r, ctl);
        CAPSTEPNOTE(s, d, c.kstat);
        EXPECT_DOUBLE_EQ(s.tcur, c.tcur_after) << c.name;
        EXPECT_DOUBLE_EQ(s.dtcur, c.dtcur_after) << c.name;
        EXPECT_EQ(s.step, c.step_after) << c.name;
        EXPECT_EQ(s.failed, d != CapStep::Go && d != CapStep::Accept) << c.name;
        if (d == CapStep::Accept) {
            EXPECT_EQ(s.tlast, c.tcur) << c.name;
        }
        if (c.r == CapIter::Failed) {
            EXPECT_EQ(s.iter, ctl.maxitf + 1) << c.name;
        }
        const std::string added = out("run.log").substr(before);
        if (*c.logged != '\0')
            EXPECT_NE(added.find(c.logged), std::string::npos) << c.name << "\n" << added;
        else
            EXPECT_TRUE(added.empty()) << c.name << "\n" << added;
    }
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
