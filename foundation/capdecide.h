// The rules of the rigid cap's convergence, pure decisions that both cap
// solutions and the stepping frame (foundation/capstep.h) share: the
// measures and the balance an iteration hands the decision, the verdict of
// an iteration (finite values, iteration 1 untested, runaway, increments,
// balance), the decision of a step and how it is carried out on the
// stepping state, and the damping of the safeguarded stepping.  Nothing
// here writes a file; the numbers of the rules are in
// foundation/caprules.h.  Reads the pile entries' load-settlement curves
// (CAPRANGE) and the slots of the pile loop (CAPLEVEL); writes only the
// stepping state handed in.
#pragma once

#include <span>

#include "foundation/caprules.h"
#include "model/control.h"

namespace kesta {

// Load stepping state of one analysis point.
struct CapSteps {
    int kind = KIND_CASE;  // the kind of point: KIND_CASE or KIND_COMB
    double tcur = 0.0, dtcur = 0.0;
    double tlast = 0.0;  // last converged load factor
    double range = 0.0;  // CAPRANGE of the point
    int step = 0, iter = 0;
    bool failed = false;  // the last step attempt failed
    // The tiny values of the measures of the solution (late 0: no late test).
    double tiny = TINY12, late = TINY8;
    // The safeguarded stepping: when the plain iteration could not carry a
    // step at any allowed increment, one more stepping from the last
    // converged state with safe on.  Then the tangent holds every pile on
    // the secant moduli of its solution (exact for a pile that follows a
    // uniform soil movement, which the tangent of a curve steep at no
    // relative deflection overshoots), and the increments are taken at the
    // share damp (CAPDAMP); resid is the scaled out-of-balance of the
    // iteration before.
    bool safe = false;
    double damp = DAMP_FULL, resid = 0.0;
};

// Verdict of one iteration: not (yet) converged, converged, failed (a pile
// solution, a singular matrix, a value that is not finite, a runaway), or
// return at once (stop request, status word).
enum class CapIter { Next, Converged, Failed, Return };

// Decision of a step after an iteration's verdict: the step goes on, is
// accepted, is retried at half the increment, is retried in the safeguarded
// stepping from the last converged state, or the stepping ends.
enum class CapStep { Go, Accept, Halve, Safeguard, End };

// ---- the inputs of the rules ------------------------------------------------------
// The largest head movement on the load-settlement curves of the pile
// entries (0 when no entry has a curve).
double CAPRANGE();

// True when every value is finite.
bool CAPFINITE(std::span<const double> v);

// Takes the reactions of the given displacements off the out-of-balance r
// (n values, the first nt translations): for every DOF k whose displacement
// is given (flags(k) = 0) the reaction there is the one that balances r(k),
// and C (n x n, column-major) holds in column k the loads that a unit
// reaction in DOF k puts on the cap DOFs at the origin (1 in DOF k, moment
// arms in the rotations).  The translations are taken first, then the
// rotations, so r is 0 in every given DOF afterwards.
void CAPREACT(std::span<double> r, std::span<const double> C, std::span<const int> flags, int nt);

// ---- what an iteration hands the decision --------------------------------------
// Convergence measures of an iteration from the norms of the increment
// (inc), of the step's displacement (tot) and the largest increments (max).
// The increment is the one the iteration takes: in the safeguarded stepping
// the damped one (CAPDAMP runs first), so the increment test sees the step
// that was taken, and under damping a share below 1 lets it pass earlier;
// the balance test, which judges the state itself, keeps that from
// accepting a state out of balance.
struct CapMeasures {
    double errD = 0, incD = 0, totD = 0, maxD = 0;
    double errR = 0, incR = 0, totR = 0, maxR = 0;
};
CapMeasures CAPMEASURE(double incD, double incR, double totD, double totR, double maxD,
                       double maxR);

// The force level of the piles themselves: the sums over the pile entries
// of the norms of their forces (F) and of their moments (M) at the origin,
// read from the slots of the pile loop that ran last (PILESUM), which must be
// the iteration's base evaluation (n values a slot, the first nt forces).
// Piles whose forces cancel carry this level though their sum is small.
struct CapLevel {
    double F = 0, M = 0;
};
CapLevel CAPLEVEL(int n, int nt);

// The out-of-balance of an iteration and its scales: rF and rM the norms of
// the translational and rotational parts of r; sF and sM the largest of
// those of the applied load P, of the net pile force F at the origin and of
// the piles' force level, each also at least the other scale carried over by
// the length of the tangent K (the square root of its rotational over its
// translational diagonal), so that a load without moments still scales the
// moments; fF and fM the rounding floor, the out-of-balance that the
// diagonal of K turns into an increment of tiny (the increment below which
// the measures call a step's displacement nothing), so that a state carrying
// nothing but rounding noise is balanced.
struct CapBalance {
    double rF = 0, sF = 0, rM = 0, sM = 0;
    double fF = 0, fM = 0;
};
CapBalance CAPBALANCE(std::span<const double> r, std::span<const double> P,
                      std::span<const double> F, const CapLevel& level, std::span<const double> K,
                      int nt, double tiny);

// ---- the rules, each once ---------------------------------------------------------
// Finite values: every measure and every value of the balance is finite.
bool CAPALLFINITE(const CapMeasures& m, const CapBalance& b);
// Iteration 1 of a step is never tested (FIRST_TESTED).
bool CAPTESTED(int iter);
// Runaway: the step's displacement beyond RUNAWAY times range (range > 0).
bool CAPRUNAWAY(const CapMeasures& m, double range);
// Increments: both the translations and the rotations have converged:
// TOLCAP against the relative measure, tiny against the increment and the
// step displacement, after LATE_ITER iterations (late > 0) late against
// them too, and with KALTOL = 1 TOLDSP2 and TOLROT2 against the largest
// increments.
bool CAPINCREMENTS(int iter, const CapMeasures& m, double tiny, double late);
// Balance: the out-of-balance is within TOLEQ of its scale, or within the
// rounding floor, forces and moments each.
bool CAPBALANCED(const CapBalance& b);

// The verdict of an iteration, the rules in this order: Failed when a value
// is not finite; Next for iteration 1; Failed when the step has run away;
// Next when the increments have not converged or the state is not
// balanced; Converged otherwise.  Writes nothing.
CapIter CAPVERDICT(int iter, const CapMeasures& m, const CapBalance& b, double range, double tiny,
                   double late);
// ---- the step ------------------------------------------------------------------------
// The decision of a step after the verdict r of its iteration s.iter, kstat
// the pile status of that iteration; writes nothing, changes nothing:
// - Accept when r is Converged;
// - Go when r is Next and the iteration is untested or within MAXITF;
// - otherwise the attempt failed (Failed, or Next beyond MAXITF): Halve
//   while the increment divided by STEP_CUT is at least FINCMIN; below it
//   Safeguard when the safeguarded stepping has not run yet and no pile
//   failed (kstat neither 1, a pile solution that did not converge, nor 2,
//   a singular matrix: an axial t-z warning, 4, fails no step and leaves the
//   safeguarded stepping open), End otherwise.
CapStep CAPSTEPDECISION(const CapSteps& s, CapIter r, int kstat);
// Carries the decision d out on s: Accept makes TCUR the last converged
// factor and adds the increment (cut back to exactly 1 when the last
// converged factor is below 1 - EPSDEF and the next would pass 1); a failed
// attempt (after Failed the iteration count is MAXITF + 1) divides the
// increment by STEP_CUT, and Halve retries the step from the last converged
// factor with it, Safeguard turns the safeguarded stepping on and retries
// the step with the first increment or the load that is left, whichever is
// less, never beyond the full load; End sets TCUR to TCUR_END.
void CAPSTEPAPPLY(CapSteps& s, CapStep d, CapIter r);
// A safeguarded iteration's increments du and dumix (the increment of the
// bordered system of a point, which may be unused) times the share s.damp
// (DAMP_FULL at the start of a step): multiplied by DAMP_CUT after an
// iteration whose scaled out-of-balance b grew over that of the iteration
// before, else by DAMP_RISE up to DAMP_FULL.  Keeps b's scaled value in
// s.resid.
void CAPDAMP(CapSteps& s, const CapBalance& b, std::span<double> du, std::span<double> dumix);

}  // namespace kesta
