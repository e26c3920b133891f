// The rules of the rigid cap's convergence, pure decisions that both cap
// solutions and the stepping frame (foundation/capstep.h) share: the
// case's controls as one value, the measures and the balance an iteration
// hands the decision, the verdict of an iteration (finite values,
// iteration 1 untested, runaway, increments, balance: one acceptance
// rule), the line search that keeps a Newton iteration from cycling, the
// accuracy of the lateral pile solutions that the iteration asks for, the
// decision of a step and how it is carried out on the stepping state.
// Every rule takes the controls it reads in its signature; nothing here
// writes a file; the numbers of the rules are in foundation/caprules.h.
// Reads the pile entries' load-settlement curves (CAPRANGE) and the slots
// of the pile loop (CAPLEVEL); the controls come from the control block
// handed in (CAPCONTROLS); writes only the stepping state handed in.
#pragma once

#include <array>
#include <span>

#include "foundation/caprules.h"
#include "model/control.h"
#include "model/pileask.h"
#include "prep/ctlblock.h"

namespace kesta {

// The controls of the case that the rules read: the cap tolerance TOLCAP,
// the closure of the lateral pile solutions TOLDEF, the largest increments
// TOLDSP2 and TOLROT2 that KALTOL = 1 also accepts,
// the first and the least increment of the load factor FINC and FINCMIN,
// the iteration limit of a step MAXITF and the share EPSDEF below 1 from
// which a step is cut back to the full load.
struct CapControls {
    double tolcap = 0.0, toldef = 0.0, toldsp2 = 0.0, tolrot2 = 0.0;
    int kaltol = 0, maxitf = 0;
    double finc = 0.0, fincmin = 0.0, epsdef = 0.0;
};
// The controls of a case or a combination from its control block b (and
// the run's EPSDEF): built once where the block is read (ANALYS) and
// handed down to the cap solution of every analysis point.
CapControls CAPCONTROLS(const ControlBlock& b);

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
    CapControls ctl;  // the point's controls, as CAPSOLUTION was handed them
    // The scaled out-of-balance (CAPRHO) of the last MEMORY states the
    // iterations of the step went on from, the latest at taken % MEMORY.
    std::array<double, MEMORY> rho{};
    int taken = 0;
    // The accuracy the lateral pile solutions are asked for: the share
    // (CAPASK closure) of their largest deflection (0: the closure TOLDEF
    // alone), raised when the iteration stalls on the error of the pile responses
    // and from then on following the cap's convergence (CAPFORCING) for the
    // rest of the analysis point.
    double share = 0.0;
    // The factor by which further stalls on that error tightened the share
    // (FORCING at each), for the rest of the analysis point.
    double closer = 1.0;
    // The share of the last converged step, at which a result for part of
    // the load is evaluated again (its pile reactions those of its state).
    double kept = 0.0;
    // The state the iteration goes on from stalled on the error of the pile
    // responses (CAPSTALL Noise).
    bool stalled = false;
    // The forces of the state the iteration goes on from are those of its
    // last trial state (evaluated in the iteration before, at the accuracy
    // asked now): the next iteration begins with its tangent.
    bool evaluated = false;
    // The tangent of the next iteration holds every pile on the secant
    // springs of its own solution (Tangent::Secant): the Newton correction
    // of the iteration before did not pay (CAPSECANT); Newton's tangent
    // comes back after it.
    bool secant = false;
    // The last secant iteration did not pay either: the Newton iteration
    // after it turns to the secant springs again only when no share of its
    // correction passes (CAPSECANT).
    bool spent = false;
    // The sizes of the last STALL_RUN + 1 Newton corrections of the
    // attempt's tested iterations (the latest at corrections - 1, modulo),
    // whether the attempt takes plain Newton steps (CAPPLAIN) and how many
    // of them it has left.
    std::array<double, STALL_RUN + 1> dns{};
    int corrections = 0;
    bool plain = false;
    int plainleft = 0;
    // The share of the load and of the soil movement the pile loops see:
    // the load factor of the step begun last (CAPSTEPBEGIN), 1 for a point
    // without a stepping, the last converged factor in the results pass.
    double load = 0.0;
};

// What the pile loops of the stepping s are asked for, the one value the
// cap solutions hand their force-vector and tangent routines: the share of
// load and soil movement s.load, the closure s.share and the tangent on the
// secant springs when s.secant.
inline PileAsk CAPASK(const CapSteps& s) {
    return PileAsk{.share = s.load, .closure = s.share,
                   .tangent = s.secant ? Tangent::Secant : Tangent::Plain};
}

// Verdict of one iteration: not (yet) converged, converged, failed (a pile
// solution, a singular matrix, a value that is not finite, a runaway), or
// return at once (stop request, status word).
enum class CapIter { Next, Converged, Failed, Return };

// Decision of a step after an iteration's verdict: the step goes on, is
// accepted, is retried at half the increment, or the stepping ends.
enum class CapStep { Go, Accept, Halve, End };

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
// The increment is the Newton increment of the state judged.  noiseD and
// noiseR (0 unless CAPNOISY sets them) are the error of the pile responses
// in the translations and in the rotations of the cap.
struct CapMeasures {
    double errD = 0, incD = 0, totD = 0, maxD = 0;
    double errR = 0, incR = 0, totR = 0, maxR = 0;
    double noiseD = 0, noiseR = 0;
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
// them too, with KALTOL = 1 TOLDSP2 and TOLROT2 against the largest
// increments, and the error of the pile responses (noiseD, noiseR)
// against both the increment and the step displacement: a part that is
// noise of the responses has nothing left to converge.
bool CAPINCREMENTS(int iter, const CapMeasures& m, double tiny, double late,
                   const CapControls& ctl);
// Balance: the out-of-balance is within TOLEQ of its scale, forces and
// moments each, or, with no load applied, the state's every force is
// rounding (its scale within fF and fM).
bool CAPBALANCED(const CapBalance& b);
// The scaled out-of-balance of a state: the norm of the out-of-balance of
// its forces and of its moments, each over its scale.
double CAPRHO(const CapBalance& b);

// The verdict of an iteration, the rules in this order: Failed when a value
// is not finite; Next for iteration 1; Failed when the step has run away;
// Converged when the state is balanced and either its increments have
// converged or (CAPATLIMIT) the lateral solutions are at their tightest
// accuracy and the iteration has stalled on them; Next otherwise.  A
// state is accepted only when both its increments and its balance pass:
// the one acceptance rule of every step.  Writes nothing.
CapIter CAPVERDICT(int iter, const CapMeasures& m, const CapBalance& b, double range, double tiny,
                   double late, const CapControls& ctl, bool atlimit);

// The limit of the inner accuracy: when the lateral solutions close as
// closely as double precision lets them (share ACCURACY_LEAST) and the
// iteration still stalls on them, its increments are at the size of the
// error of the pile responses, which no further iteration reduces; then the
// increment test is judged at that limit, that is, the stall passes it.
bool CAPATLIMIT(const CapSteps& s);

// ---- the trial states of an iteration ------------------------------------------
// Remembers the scaled out-of-balance rho of the state an iteration goes on
// from, and returns the largest of the states remembered (the last MEMORY),
// HUGE_VAL while the step has gone on from fewer than two: what a trial
// state's out-of-balance is compared with.
double CAPREMEMBER(CapSteps& s, double rho);
// The size of a cap vector v of n values (the first nt translations) in
// lengths: the norm of its translations and of its rotations times len.
double CAPSIZE(std::span<const double> v, int nt, double len);
// The length that carries the cap's rotations into translations: the
// square root of the rotational over the translational diagonal of the
// tangent K (n x n), 0 when either is 0.
double CAPLENGTH(std::span<const double> K, int n, int nt);
// The error of the pile responses in a cap displacement of size u (CAPSIZE)
// at the share asked of the lateral solutions: TOLDEF, the closure of the
// lateral solutions, at the specified closure (share 0), else the smaller
// of TOLDEF and share times u.
double CAPNOISE(double share, double u, const CapControls& ctl);
// The measures m with the error of the pile responses in a cap displacement
// of size u at the share asked (unraised: ACCURACY_LEAST), at most TOLDEF, in the translations and, over len, in
// the rotations (CapMeasures noiseD, noiseR).
CapMeasures CAPNOISY(CapMeasures m, double share, double u, double len, const CapControls& ctl);
// What the iteration makes of its trial state at the share lambda of the
// Newton correction of size dn, whose simplified correction has the size
// dbar (both CAPSIZE, with the iteration's tangent) and whose scaled
// out-of-balance is rho: Take when dbar is at most 1 - MONOTONE lambda of
// dn (the natural monotonicity test: a Newton iterate on its way passes
// it), or rho is below before (CAPREMEMBER, the largest of the last
// MEMORY states the step went on from: a non-monotone test, so that an
// out-of-balance that rises for some iterations on its way to the
// solution is allowed, one that comes back above where it was is not), or
// is 0, or dn is within
// the error of the pile responses noise; Shorten when not and the share may
// still be cut (LINE_CUT, down to LINE_LEAST); Stall when not at the least
// share.  Writes nothing.
enum class CapSearch { Take, Shorten, Stall };
CapSearch CAPTRIAL(double dn, double dbar, double lambda, double noise, double rho, double before);
// Whether the state the trials ended on (g Take or Stall) has stalled,
// and on what, at iteration iter.  Noise, the iteration works on the error
// of the pile responses: from iteration FIRST_TESTED on, its simplified
// correction dbar is above STALL_FALL of the Newton correction dn, or no
// share passed, while dn is within NOISE_SPAN times noise, or the cap
// displacement of size u is within SIZE_SHARE of it.  Direction, the
// Newton correction does not pay (a tangent of a curve steep at no
// relative deflection overshoots, where the secant springs of the piles'
// own solutions do not): no share passed, beyond that error.  None
// otherwise.
enum class CapStall { None, Noise, Direction };
CapStall CAPSTALL(int iter, double dn, double dbar, CapSearch g, double noise, double u);
// The tangent of the next iteration (true: the piles' secant springs) after
// an iteration with the tangent s.secant whose Newton correction of size dn
// ended on its trial state at the share lambda (CAPSTALL stall) whose
// simplified correction has the size dbar; turned: the iteration's
// rotations near none were turned back beyond themselves (TURNED).  A
// Newton correction that no share passed (CapStall::Direction), or whose
// trial state's simplified correction grows beyond it (dbar above dn: the
// contraction estimate says Newton does not converge), takes the secant
// tangent next, and so do turned rotations.  A secant iteration hands back
// to Newton's tangent; when it did not pay either (no share passed, or its
// state failed the natural monotonicity test of CAPTRIAL: s.spent, kept
// for one iteration), that Newton iteration turns again only when no share
// of its correction passes.  Writes s.secant and s.spent.
bool CAPSECANT(CapSteps& s, CapStall stall, double dn, double dbar, double lambda,
               bool turned);
// The share of their largest deflection within which the lateral solutions
// close once raised, for a Newton correction of size dn of a cap
// displacement of size u: (dn / u) squared, within ACCURACY_LEAST ..
// ACCURACY_FIRST (ACCURACY_FIRST when u is 0).
double CAPFORCING(double dn, double u);
// Records the Newton correction of size dn of a tested iteration of the
// attempt s from a cap displacement of size u and says whether the attempt
// turns to plain Newton steps: it has plain steps left, the correction is
// larger than the one STALL_RUN iterations before and has not fallen to
// STALL_FALL of the one before (an iteration that makes no progress, not
// one on its way to converge), and it is within PLAIN_NEAR of u (near a
// state that balances; far from one the trial states are what it needs).
// Writes s.dns and s.corrections.
bool CAPPLAIN(CapSteps& s, double dn, double u);
// The last iteration of the budget of a step: iteration s.iter is tested
// and beyond MAXITF, so that a verdict Next ends the attempt.
bool CAPLASTITER(const CapSteps& s, const CapControls& ctl);
// ---- the step ------------------------------------------------------------------------
// The decision of a step after the verdict r of its iteration s.iter;
// writes nothing, changes nothing:
// - Accept when r is Converged;
// - Go when r is Next and the iteration is untested or within MAXITF;
// - otherwise the attempt failed (Failed, or Next beyond MAXITF): Halve
//   while the increment divided by STEP_CUT is at least FINCMIN, End
//   otherwise.
CapStep CAPSTEPDECISION(const CapSteps& s, CapIter r, const CapControls& ctl);
// Carries the decision d out on s: Accept makes TCUR the last converged
// factor, keeps the share the step converged at, and adds the increment (cut back to exactly 1 when the last
// converged factor is below 1 - EPSDEF and the next would pass 1); a failed
// attempt (after Failed the iteration count is MAXITF + 1) divides the
// increment by STEP_CUT, and Halve retries the step from the last converged
// factor with it; End sets TCUR to TCUR_END.
void CAPSTEPAPPLY(CapSteps& s, CapStep d, CapIter r, const CapControls& ctl);

}  // namespace kesta
