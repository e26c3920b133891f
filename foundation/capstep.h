// The frame that the two rigid-cap solutions (CAP2D, CAP3D) share, and the
// convergence unit of the rigid cap.  The frame is the skeleton of one call
// (CAPSOLUTION): the load stepping (CAPSTEPPING) with its retry at half the
// increment and its safeguarded second stepping, the capacity warnings, the
// outcome, the target block of a level point with its equivalent-stiffness
// pass, and the results pass; each solution supplies the parts that differ
// (its iteration, its vectors of 3 or 6 components, its tables) as cap_
// functions of its working state (listed before CAPSTEPPING below).  The
// convergence unit decides, in this order: an
// iteration (CAPVERDICT: finite values, iteration 1 untested, runaway,
// increments, balance), then a step (CAPSTEPDECISION: go on, accept, halve,
// safeguarded retry, end); the log lines of the measures and of the
// stepping are written apart from the deciding.  The numbers of the rules
// are in foundation/caprules.h.
// Writes SMFACT, KSTAT, KPYGEN, KFLAG, KINFVEC, KENPCUR, NENDCUR, NCASEDONE,
// TGTDSP and TGTSTATE, and the runtime log, results, summary, summary
// scratch, status, flexibility and stiffness scratch, equivalent-stiffness
// and envelope scratch files.
#pragma once

#include <array>
#include <cmath>
#include <span>
#include <string>

#include "foundation/caprules.h"
#include "foundation/envewr.h"
#include "input/names.h"
#include "io/files.h"
#include "io/format.h"
#include "model/control.h"
#include "model/results.h"
#include "model/run_state.h"
#include "model/soilmov.h"
#include "model/working.h"
#include "pile/pilewarn.h"

namespace kesta {

// Load stepping state of one analysis point.
struct CapSteps {
    int kind = 0;  // 0 load case, 1 load combination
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

// ---- progress lines ------------------------------------------------------------
// The layout of a combination reads "LOAD COMB " where a case reads "LOAD CASE ".
std::string CAPLAYOUT(int kind, std::string layout);
// NLCASE for a case, NLCOMB for a combination.
int CAPCOUNT(int kind);
// True when the plain progress form applies (single point or the last point).
bool CAPPLAIN();

// ---- one iteration ---------------------------------------------------------------
// The base force evaluation of an iteration, the one that records pile
// warnings: the warning scratch file is open and KINFVEC is 1 around it.
template <class Eval>
void CAPWARNEVAL(Eval eval) {
    OPENUSE(io::F_WARNS);
    KINFVEC = KINFVEC_RECORD;
    eval();
    io::close_unit(io::F_WARNS);
    KINFVEC = KINFVEC_QUIET;
}
// The out-of-balance R of both solutions is the load less the force F of
// the piles (and the passive cap) in the sign of the displacement that F
// follows, so that the tangent turns R into the increment: in three
// dimensions R = -(P TCUR + F) (the cap loads P act against the force the
// piles exert on the cap), in two dimensions R = P TCUR - F.  Each solution
// writes its own form: the two round an exact balance to zeros of opposite
// sign, which the iteration debug file prints.
// u := u + du and ustep := ustep + du.
template <std::size_t N>
void CAPADD(std::array<double, N>& u, std::array<double, N>& ustep,
            const std::array<double, N>& du) {
    for (std::size_t k = 0; k < N; ++k) {
        u[k] += du[k];
        ustep[k] += du[k];
    }
}
// Head of an iteration's records on the iteration debug file.
void CAPDEBUGHEAD(int iter);
// The six vector records of an iteration on the iteration debug file, each
// under its layout: the increment, the out-of-balance, the step's
// displacement, the displacement, the load and the pile forces.
void CAPDEBUGSET(const std::array<const char*, 6>& layouts,
                 const std::array<std::span<const double>, 6>& v);
// K := (K + K transposed) / 2 for an n x n column-major matrix.
void CAPSYMM(std::span<double> K, int n);
// Every off-diagonal entry of K limited to half of either diagonal entry of
// its row and column, sign kept (rows taken in order).
void CAPLIMIT(std::span<double> K, int n);
// The singular-matrix warnings; KSTAT := KSTAT_SINGULAR.
void CAPSINGULAR();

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

// ---- the convergence unit: what an iteration hands the decision --------------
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

// ---- the convergence unit: the rules, each once ------------------------------------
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
// The measures on the runtime log (nothing when a value is not finite).
void CAPLOGMEASURES(int iter, const CapMeasures& m, const CapBalance& b);
// The verdict of the current iteration of s with its measures logged.
CapIter CAPJUDGE(const CapSteps& s, const CapMeasures& m, const CapBalance& b);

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
// The log lines of a step decision: at End the no-convergence warning
// (not after a singular matrix, kstat 2), at Safeguard the line that starts
// the safeguarded stepping.
void CAPSTEPNOTE(const CapSteps& s, CapStep d, int kstat);
// Runtime log line of a load step.
void CAPSTEPLOG(const CapSteps& s);
// The warning of a stepping that ended without convergence (maxit iterations
// a step), on the results file and the runtime log.
void CAPNOCONV(int maxit);

// A safeguarded iteration's increments du and dumix (the increment of the
// bordered system of a point, which may be unused) times the share s.damp
// (DAMP_FULL at the start of a step): multiplied by DAMP_CUT after an
// iteration whose scaled out-of-balance b grew over that of the iteration
// before, else by DAMP_RISE up to DAMP_FULL.  Keeps b's scaled value in
// s.resid.
void CAPDAMP(CapSteps& s, const CapBalance& b, std::span<double> du, std::span<double> dumix);

// The start of a load step: the step number, SMFACT, its log line, the
// iteration count and the damping of a fresh step.
void CAPSTEPBEGIN(CapSteps& s);

// ---- after the stepping -------------------------------------------------------------
// One capacity warning: its count and its texts on the results file and on
// the runtime log.
struct CapWarning {
    int n;
    const char* results;
    const char* log;
};
// Writes the warnings whose count is above 0 (KSTAT := KSTAT_CAPACITY); then copies the
// three records of every warning from the warning scratch file to the
// results file and the runtime log, and marks a level point failed.
void CAPWARNINGS(std::span<const CapWarning> warnings);

// Status-file line of a fixed text layout.
void CAPSTATUS(const char* layout);

// What follows the stepping.
enum class CapEnd { Done, Level, Results };
// The outcome of the stepping for cap displacement u (3 or 6 values): the
// status lines of a failure (with the failure records of a flexibility
// point) and the records of a flexibility point (ptest, the load tested
// against 1e-14, pj the load of the point's DOF the displacements are
// divided by).  Level: a level point with a solution; Results: the results
// pass follows.
CapEnd CAPOUTCOME(const CapSteps& s, std::span<const double> u, double ptest, double pj);

// The target block of a level point whose TGTSTATE is above 0, u the cap
// displacement (TGTDSP := u(TGTDOF), 0 when TGTDOF names no DOF of u): false
// when the search goes on (status line 10 written), true when the
// equivalent-stiffness pass follows.
bool CAPTARGET(std::span<const double> u);
// Heading and the n rows of the tangent K (n x n, column-major) on the
// equivalent-stiffness file.
void CAPEQVMAT(std::span<const double> K, int n);

// The final evaluation of a results or stiffness pass: the envelope scratch
// file is open around eval(); then the print options of the point are set.
template <class Eval>
void CAPFINAL(Eval eval) {
    OPENUSE(io::F_ENVSC);
    eval();
    io::close_unit(io::F_ENVSC);
    KENPCUR = KPRINT;
    NENDCUR = NPREVY;
}

// ---- results pass ----------------------------------------------------------------
// The pile tables of a results pass: KFLAG := 1, the table M headings when
// KPRINT > 0 (in three dimensions, dims 3, on the summary scratch file too),
// the final evaluation eval() of every pile (which records the pile rows)
// and then, while the status word ierr stays 0, the current pile results
// (ENVEWR, ENVEWR2D) and one more analysed case.
template <class Eval>
void CAPPILES(Eval eval, const int& ierr, int dims = 3) {
    KFLAG = KFLAG_RESULTS;
    if (KPRINT > 0) {
        fmt::write(io::F_RESLT, "(/,/,/,5X,'* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')");
        fmt::write(io::F_SUMRY, "(/,/,/,5X,'* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')");
        if (dims == 3)
            fmt::write(io::F_SUMSC, "(/,5X,'* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')");
    }
    CAPFINAL(eval);
    if (ierr != 0) return;
    if (dims == 3) {
        ENVEWR(0, 0);
    } else {
        ENVEWR2D(0, 0);
    }
    if (KSTEST == KSTEST_LOAD) NCASEDONE += 1;
}

// The reduction-factor table under the given heading.
void CAPGRPTAB(const char* heading);
// The partial-load warning and status line 2 when tlast < 1 - EPSDEF, else
// status line 1.
void CAPLOADSTATUS(double tlast);

// ---- the frame of one call ------------------------------------------------------
// A cap solution hands the frame its working state c, of a type of its
// own with the members s (CapSteps), u, u0, ustep and du (the cap
// displacement, at the start of the step, in the step, the increment),
// mixed with umix, ustepmix and dumix (the route of a point of definition
// and its bordered system's vectors), Kcopy (the tangent of the last
// iteration), n (the count of cap freedoms) and ierr (the caller's status
// word), and the parts that differ between the
// dimensions as functions of that state, found beside its type:
//   cap_start(c)      the start of a step (the step's displacement cleared);
//   cap_iterate(c)    one iteration, ending in CAPINCREMENT, which calls
//                     cap_solve, cap_balance, cap_debug and cap_measures;
//   cap_accept(c)     after a converged step: u0 := u0 + ustep, u := u0, and
//                     what the results pass prints of the step kept;
//   cap_restore(c)    after a failed attempt: u := u0;
//   cap_stepped(c)    after every step (its progress line);
//   cap_ended(c)      after the stepping;
//   cap_warnings(c)   the capacity warnings (CAPWARNINGS);
//   cap_outcome(c)    CAPOUTCOME with the solution's values;
//   cap_records(c, loadrec, disprec)  the records of a level point;
//   cap_evaluate(c)   the final evaluation of the piles at u;
//   cap_eqstf(c)      the equivalent stiffnesses of the piles;
//   cap_results(c)    the results pass.

// The load stepping from TCUR = FINC: every step begins (CAPSTEPBEGIN,
// cap_start); its iterations run until the step decision is no longer Go,
// each decision carried out and logged; then cap_accept or cap_restore, and
// cap_stepped.  False when an iteration asked to return at once.
template <class Sol>
bool CAPSTEPPING(Sol& c) {
    CapSteps& s = c.s;
    while (s.tcur <= 1.0) {
        CAPSTEPBEGIN(s);
        cap_start(c);
        CapStep d = CapStep::Go;
        while (d == CapStep::Go) {
            ++s.iter;
            const CapIter r = cap_iterate(c);
            if (r == CapIter::Return) return false;
            d = CAPSTEPDECISION(s, r, KSTAT);
            CAPSTEPAPPLY(s, d, r);
            CAPSTEPNOTE(s, d, KSTAT);
        }
        if (d == CapStep::Accept) {
            cap_accept(c);
        } else {
            cap_restore(c);
        }
        cap_stepped(c);
    }
    return true;
}

// The end of an iteration of the cap solution c once its force vector, its
// out-of-balance R and its tangent are formed: the increment (cap_solve; a
// singular matrix fails the iteration), which must be finite; the balance of
// the iteration's state (cap_balance), which the increment does not change,
// for the damping and the verdict; in the safeguarded stepping the damped
// increment (CAPDAMP); the increment added to the cap displacement and the
// step's displacement (on the mixed route to those of the bordered system
// too: umix, ustepmix, dumix); the iteration's debug records (cap_debug);
// and the verdict on its measures (cap_measures, CAPJUDGE).
template <class Sol>
CapIter CAPINCREMENT(Sol& c) {
    if (!cap_solve(c)) {
        CAPSINGULAR();
        return CapIter::Failed;
    }
    if (!CAPFINITE(c.du)) return CapIter::Failed;
    const CapBalance b = cap_balance(c);
    if (c.s.safe) CAPDAMP(c.s, b, c.du, c.dumix);
    CAPADD(c.u, c.ustep, c.du);
    if (c.mixed) CAPADD(c.umix, c.ustepmix, c.dumix);
    cap_debug(c);
    return CAPJUDGE(c.s, cap_measures(c), b);
}

// The target block of a level point and its equivalent-stiffness pass:
// the tangent of the last iteration on the equivalent-stiffness file, the
// final evaluation (KFLAG 2), and while the status word stays 0 the piles'
// equivalent stiffnesses and status line 1.
template <class Sol>
void CAPTARGETPASS(Sol& c) {
    if (!CAPTARGET(c.u)) return;
    CAPEQVMAT(c.Kcopy, c.n);
    KFLAG = KFLAG_STIFFNESS;
    CAPFINAL([&] { cap_evaluate(c); });
    if (c.ierr != 0) return;
    cap_eqstf(c);
    KFLAG = KFLAG_ITERATE;
    CAPSTATUS("('    1 ANALYSIS COMPLETED')");
}

// One analysis point through the cap solution c: the per-call settings
// (KSTAT and KPYGEN 0: the p-y generators evaluate each node at its own
// deflection), the heading of the iterations on the runtime log, the load
// stepping (none when FINC is above 1: SMFACT 1 and the outcome at once),
// the capacity warnings, the outcome and what follows it.  Returns at once
// when an iteration asked to.
template <class Sol>
void CAPSOLUTION(Sol& c, std::array<double, 6>& loadrec, std::array<double, 6>& disprec) {
    c.s.tcur = FINC;
    c.s.dtcur = FINC;
    c.s.range = CAPRANGE();
    KSTAT = KSTAT_NONE;
    KPYGEN = KPYGEN_ANALYSIS;
    fmt::write(io::F_RUNTM, "(/,'     GLOBAL ITERATIONS')");
    io::flush_unit(io::F_RUNTM);
    if (FINC > 1.0) {
        SMFACT = 1.0;
    } else if (!CAPSTEPPING(c)) {
        return;
    }
    cap_ended(c);
    cap_warnings(c);
    const CapEnd end = cap_outcome(c);
    if (end == CapEnd::Done) return;
    if (end == CapEnd::Level) {
        cap_records(c, loadrec, disprec);
        if (TGTSTATE > TGTSTATE_DONE) {
            CAPTARGETPASS(c);
            return;
        }
    }
    cap_results(c);
}

}  // namespace kesta
