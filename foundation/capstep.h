// The stepping frame that the two rigid-cap solutions (CAP2D, CAP3D) share.
// The frame is the skeleton of one call (CAPSOLUTION): the load stepping
// (CAPSTEPPING) with its retry at half the increment, the end of every
// iteration (CAPITERATION: the increment, the balance, the verdict, the
// line search and the accuracy of the pile responses), the capacity
// warnings, the
// outcome, the target block of a level point with its equivalent-stiffness
// pass, and the results pass (CAPRESULTS, foundation/capresults.h).  A
// solution supplies the parts that differ (its iteration up to the
// out-of-balance, its vectors of 3 or 6 components, its tables) as the cap_
// functions and tables of its working state that the contract CapSolution
// below names; the calls go one way, from the frame to the parts.  The
// rules the frame decides by are in foundation/capdecide.h, the writers it
// shares with the flexible cap in foundation/capwrite.h.
// Writes KSTAT, KPYGEN, KFLAG, TGTDSP and TGTSTATE, and the runtime log,
// status, flexibility and stiffness scratch and equivalent-stiffness files;
// what it asks of the pile loops (the share of load and soil movement, the
// closure of the lateral solutions, the tangent kind) is no table but the
// stepping state, which the solutions hand them as one value (CAPASK).
#pragma once

#include <array>
#include <cmath>
#include <concepts>
#include <cstddef>
#include <span>

#include "foundation/capdecide.h"
#include "foundation/capparts.h"
#include "foundation/capresults.h"
#include "foundation/capwrite.h"
#include "input/names.h"
#include "io/files.h"
#include "io/format.h"
#include "model/control.h"
#include "model/run_state.h"
#include "model/working.h"

namespace kesta {

// ---- the contract between the frame and a cap solution -------------------------
// The working state c of a stepping: what the load stepping itself moves.
//   c.s                 the stepping state (CapSteps);
//   c.u, c.u0, c.ustep  the cap displacement, at the start of the step and
//                       in the step (c.n components used);
//   c.du                the increment of an iteration;
//   c.umix, c.ustepmix, c.dumix
//                       the same of the bordered system of a point of
//                       definition (the mixed route), a trace for the
//                       iteration debug file: the increment solves for
//                       c.du, which the frame adds to c.u;
//   Sol::ACCEPT_AT_SUM  the one difference of the stepping: true when a
//                       converged step leaves u at u0 + ustep (two
//                       dimensions), false when it keeps the u the
//                       iterations reached (three dimensions).  The two
//                       differ by the rounding of the sum, and each
//                       solution's results are kept with its own;
//   cap_accept(c)       after a converged step, once the frame has moved u0:
//                       keeps what the results pass prints of the step (the
//                       force vector and passive values) and moves the
//                       solution's own trace;
//   cap_restore(c)      after a failed attempt, once the frame has reset
//                       u := u0: resets the solution's own trace (three
//                       dimensions umix := its start; the two-dimensional
//                       trace runs over every attempt);
//   cap_stepped(c)      after every step: its progress line (none in two
//                       dimensions).
template <class Sol>
concept CapStepping = requires(Sol& c, const Sol& k) {
    { c.s } -> std::same_as<CapSteps&>;
    { Sol::n } -> std::convertible_to<int>;
    { Sol::ACCEPT_AT_SUM } -> std::convertible_to<bool>;
    { std::span<double>(c.u) };
    { std::span<double>(c.u0) };
    { std::span<double>(c.ustep) };
    { std::span<double>(c.du) };
    { std::span<double>(c.umix) };
    { std::span<double>(c.ustepmix) };
    { std::span<double>(c.dumix) };
    { cap_accept(c) } -> std::same_as<void>;
    { cap_restore(c) } -> std::same_as<void>;
    { cap_stepped(k) } -> std::same_as<void>;
};

// A whole cap solution: the stepping state above, and
//   c.mixed             the mixed route of a point of definition;
//   c.ierr              the caller's status word;
//   c.P, c.Pcur         the cap loads at factor 1 and at the factor of the
//                       iteration (after the stepping, of its last
//                       iteration; before a stepping, the loads at 1);
//   c.Kcopy             the tangent of the last iteration as assembled;
//   c.K                 the tangent the increment is solved with (n x n,
//                       column-major), which the frame treats in the first
//                       iteration of a step (CAPFIRSTTANGENT);
// and the parts, called in this order:
//   cap_progress(k)     the progress line of an iteration, at its start;
//   cap_forces(c)       the forces of the piles at u, up to its
//                       out-of-balance: the stop poll, the forces F at u
//                       (the base evaluation, whose pile warnings are
//                       recorded, CAPWARNEVAL), Pcur at the current
//                       factor and the out-of-balance R, all finite.  R is
//                       the load less the force of the piles in the sign of
//                       the displacement that force follows, so that the
//                       tangent turns it into the increment: in three
//                       dimensions R = -(Pcur + F), F the force the piles
//                       exert on the cap, in two R = Pcur - Fg, Fg the load
//                       the rows carry; each keeps its form, for the two
//                       round an exact balance to zeros of opposite sign,
//                       which the debug file prints.  Next when the frame
//                       may go on, Failed (a pile solution, a value that is
//                       not finite) or Return (stop request, status word).
//                       Called for the state an iteration begins from and
//                       for each trial state: one force evaluation each;
//   cap_tangent(c)      the tangent at u whose forces cap_forces evaluated
//                       last (K and Kcopy, finite), its pile loops asked for
//                       CAPASK(c.s) (Tangent::Secant when c.s.secant);
//                       Next, Failed or Return as cap_forces;
//   cap_solve(c)        the increment du (and dumix) from the tangent and
//                       R; false when the matrix is singular;
//   cap_correct(c)      the simplified correction of a trial state: du (and
//                       dumix) from the tangent cap_solve took and the
//                       trial's R, without a record on the debug file;
//   cap_balance(c)      the out-of-balance at the origin with its scales
//                       (CAPBALANCE, CAPREACT on the mixed route), which
//                       the increment does not change;
//   cap_debug(c)        the iteration's vector records on the debug file,
//                       after the increment was added;
//   cap_measures(c)     the convergence measures of du and ustep
//                       (CAPMEASURE);
//   cap_ended(c)        after the stepping (its progress line);
//   cap_warnings(c)     the capacity warnings (CAPWARNINGS);
//   cap_evaluate(c)     the final evaluation of the piles at u;
//   cap_eqstf(c)        the equivalent stiffnesses of the piles;
//   Sol::RESULTS        the tables of its results pass and the parts that
//                       pass calls (CapResults, foundation/capresults.h).
template <class Sol>
concept CapSolution = CapStepping<Sol> && requires(Sol& c, const Sol& k) {
    { k.mixed } -> std::convertible_to<bool>;
    { c.ierr } -> std::same_as<int&>;
    { std::span<const double>(k.P) };
    { std::span<const double>(k.Pcur) };
    { std::span<const double>(k.Kcopy) };
    { std::span<double>(c.K) };
    { cap_progress(k) } -> std::same_as<void>;
    { cap_forces(c) } -> std::same_as<CapIter>;
    { cap_tangent(c) } -> std::same_as<CapIter>;
    { cap_solve(c) } -> std::same_as<bool>;
    { cap_correct(c) } -> std::same_as<void>;
    { cap_balance(k) } -> std::same_as<CapBalance>;
    { cap_debug(k) } -> std::same_as<void>;
    { cap_measures(k) } -> std::same_as<CapMeasures>;
    { cap_ended(k) } -> std::same_as<void>;
    { cap_warnings(k) } -> std::same_as<void>;
    { cap_evaluate(c) } -> std::same_as<void>;
    { cap_eqstf(k) } -> std::same_as<void>;
} && CapResults<Sol>;

// ---- a load step -------------------------------------------------------------------
// The start of a load step: the step number, the share of load and soil
// movement its pile loops are asked for (s.load, the step's load factor),
// its log line, the iteration count and the line search of a fresh step.
void CAPSTEPBEGIN(CapSteps& s);
// Runtime log line of a load step.
void CAPSTEPLOG(const CapSteps& s);
// The log line of a step decision: at End the no-convergence warning (not
// after a singular matrix, kstat 2).
void CAPSTEPNOTE(const CapSteps& s, CapStep d, int kstat);
// The measures on the runtime log (nothing when a value is not finite),
// the largest increments too under KALTOL 1 of the point's controls.
void CAPLOGMEASURES(int iter, const CapMeasures& m, const CapBalance& b, const CapControls& ctl);
// The verdict of the current iteration of s with its measures logged.
CapIter CAPJUDGE(const CapSteps& s, const CapMeasures& m, const CapBalance& b);

// u := u + du and ustep := ustep + du over the n components of u.
inline void CAPADD(std::span<double> u, std::span<double> ustep, std::span<const double> du) {
    for (std::size_t k = 0; k < u.size(); ++k) {
        u[k] += du[k];
        ustep[k] += du[k];
    }
}

// The vectors of a fresh step: no displacement in the step, no increment.
template <CapStepping Sol>
void CAPSTEPSTART(Sol& c) {
    c.du = {};
    c.ustep = {};
    c.dumix = {};
    c.ustepmix = {};
}

// After a converged step: u0 := u0 + ustep, u := u0 where the solution
// says so, and the solution's part.
template <CapStepping Sol>
void CAPACCEPT(Sol& c) {
    for (std::size_t k = 0; k < c.u0.size(); ++k) c.u0[k] += c.ustep[k];
    if constexpr (Sol::ACCEPT_AT_SUM) c.u = c.u0;
    cap_accept(c);
}

// After a failed attempt: u := u0, and the solution's part.
template <CapStepping Sol>
void CAPRESTORE(Sol& c) {
    c.u = c.u0;
    cap_restore(c);
}

// The load stepping from TCUR = FINC at the point's controls (s.ctl, as
// CAPSOLUTION was handed them): every step begins (CAPSTEPBEGIN,
// CAPSTEPSTART); its iterations (iterate(), one verdict each) run until the
// step decision is no longer Go, each decision carried out and logged; then
// CAPACCEPT or CAPRESTORE, and cap_stepped.  False when an iteration asked
// to return at once.
template <CapStepping Sol, class Iterate>
bool CAPSTEPPING(Sol& c, Iterate iterate) {
    CapSteps& s = c.s;
    while (s.tcur <= 1.0) {
        CAPSTEPBEGIN(s);
        CAPSTEPSTART(c);
        CapStep d = CapStep::Go;
        while (d == CapStep::Go) {
            ++s.iter;
            const CapIter r = iterate();
            if (r == CapIter::Return) return false;
            d = CAPSTEPDECISION(s, r, s.ctl);
            CAPSTEPAPPLY(s, d, r, s.ctl);
            CAPSTEPNOTE(s, d, KSTAT);
        }
        if (d == CapStep::Accept) {
            CAPACCEPT(c);
        } else {
            CAPRESTORE(c);
        }
        cap_stepped(c);
    }
    return true;
}

// The Newton correction an iteration went on with (du, and dumix of the
// bordered system), along which its trial states lie.
struct CapNewtonStep {
    std::array<double, 12> du{}, dumix{};
};

// u := u + a du and ustep := ustep + a du over the n components of u.
inline void CAPMOVE(std::span<double> u, std::span<double> ustep, std::span<const double> du,
                    double a) {
    for (std::size_t k = 0; k < u.size(); ++k) {
        u[k] += a * du[k];
        ustep[k] += a * du[k];
    }
}

// The tangent of the first iteration of a step, once assembled (Kcopy
// keeps it as it was): made symmetric, and on the mixed route of a point
// every off-diagonal entry limited to half of its diagonal entries.
// Sol needs only the stepping state s, mixed, K and n of a cap solution.
template <class Sol>
void CAPFIRSTTANGENT(Sol& c) {
    if (c.s.iter != 1) return;
    CAPSYMM(c.K, Sol::n);
    if (c.mixed) CAPLIMIT(c.K, Sol::n);
}

// The log lines of the switches of an iteration: the lateral solutions
// raised to close within a share of their deflection, and the tangent
// turned to the piles' secant springs.
void CAPLOGSHARE(double share);
void CAPLOGSECANT();
// "- PLAIN NEWTON STEPS" on the runtime log when an attempt turns to plain
// Newton steps.
void CAPLOGPLAIN();
// The verdict on the trial state the last iteration of a step's budget
// took (CAPLASTITER), on its measures m (its simplified correction) and its
// balance b, by the rules of CAPVERDICT; "- CONVERGED AT THE TRIAL STATE"
// on the runtime log when it converges.
CapIter CAPTRIALVERDICT(const CapSteps& s, const CapMeasures& m, const CapBalance& b);

// One iteration of the cap solution c from its state u: the forces there
// (cap_forces, unless the trial state it was taken at has them), the
// tangent (cap_tangent) with the first iteration's treatment
// (CAPFIRSTTANGENT), the Newton correction (cap_solve; a singular matrix
// fails the iteration), which must be finite; the balance of the state
// (cap_balance); the correction added to the cap displacement and the
// step's displacement (on the mixed route to the trace of the bordered
// system too); the iteration's debug records (cap_debug); and the verdict
// on its measures (cap_measures with the error of the pile responses,
// CAPNOISY; CAPJUDGE).  A state that is not accepted is followed by its
// trial states along the correction: each costs one force evaluation
// (cap_forces) and its simplified correction (cap_correct), and the first
// that passes (CAPTRIAL: the natural monotonicity test, or an out-of-balance
// below the largest of the last MEMORY states, CAPREMEMBER, or a correction
// within the error of the pile responses at the accuracy asked, CAPNOISE)
// is taken, else
// the one at the least share; the next iteration begins from it with its
// forces, except after the last iteration of the step's budget
// (CAPLASTITER), which judges the taken state itself with its simplified
// correction added (CAPTRIALVERDICT).  When the lateral solutions were
// raised (share above 0), every trial closes within the share CAPFORCING
// of the correction (s.share, the closure CAPASK hands the pile loops).
// A state that stalled on the error of the pile responses (CAPSTALL Noise)
// raises them (logged) and is evaluated afresh; one whose Newton
// correction did not pay (CAPSTALL Direction, or a simplified correction
// that grows beyond it), or whose rotations near none it turned back beyond
// themselves (TURNED), takes the next tangent on the piles' secant springs
// (CAPSECANT; logged when it turns so).  An attempt near a balanced state
// whose Newton correction exceeds the one STALL_RUN iterations before and
// has not fallen to STALL_FALL of the one before (CAPPLAIN: an iteration
// held in a valley of the out-of-balance, where the response jumps) takes
// plain Newton steps, the full step and Newton's tangent, once an attempt
// for at most PLAIN_RUN iterations (logged).  A full Newton step that
// passes is the plain Newton iteration.
template <CapSolution Sol>
CapIter CAPITERATION(Sol& c, CapNewtonStep& line) {
    CapSteps& s = c.s;
    constexpr int nt = Sol::n == 6 ? 3 : 2;
    cap_progress(c);
    if (!s.evaluated) {
        const CapIter f = cap_forces(c);
        if (f != CapIter::Next) return f;
    }
    s.evaluated = false;
    const CapIter t = cap_tangent(c);
    if (t != CapIter::Next) return t;
    CAPFIRSTTANGENT(c);
    if (!cap_solve(c)) {
        CAPSINGULAR();
        return CapIter::Failed;
    }
    if (!CAPFINITE(c.du)) return CapIter::Failed;
    const CapBalance b = cap_balance(c);
    const double len = CAPLENGTH(c.Kcopy, Sol::n, nt);
    const std::span<const double> du(c.du.data(), Sol::n);
    const double size = CAPSIZE(std::span<const double>(c.u.data(), Sol::n), nt, len);
    const double dn = CAPSIZE(du, nt, len);
    CAPADD(c.u, c.ustep, c.du);
    if (c.mixed) CAPADD(c.umix, c.ustepmix, c.dumix);
    cap_debug(c);
    const CapMeasures m = CAPNOISY(cap_measures(c), s.share, size, len, s.ctl);
    const CapIter v = CAPJUDGE(s, m, b);
    if (v != CapIter::Next) return v;
    // The trial states along the Newton correction, the full step first.
    for (std::size_t k = 0; k < c.du.size(); ++k) line.du[k] = c.du[k];
    for (std::size_t k = 0; k < c.dumix.size(); ++k) line.dumix[k] = c.dumix[k];
    if (s.share > 0.0) s.share = std::fmax(ACCURACY_LEAST, s.closer * CAPFORCING(dn, size));
    const double noise = CAPNOISE(s.share, size, s.ctl);
    const double before = CAPREMEMBER(s, CAPRHO(b));
    double lambda = 1.0, dbar = 0.0;
    CapSearch g = CapSearch::Take;
    for (;;) {
        const CapIter f = cap_forces(c);
        if (f != CapIter::Next) return f;
        cap_correct(c);
        if (!CAPFINITE(c.du)) return CapIter::Failed;
        dbar = CAPSIZE(du, nt, len);
        g = s.plain ? CapSearch::Take : CAPTRIAL(dn, dbar, lambda, noise, CAPRHO(cap_balance(c)), before);
        if (g != CapSearch::Shorten) break;
        CAPMOVE(c.u, c.ustep, line.du, lambda * (LINE_CUT - 1.0));
        if (c.mixed) CAPMOVE(c.umix, c.ustepmix, line.dumix, lambda * (LINE_CUT - 1.0));
        lambda *= LINE_CUT;
    }
    if (CAPLASTITER(s, s.ctl)) {
        // The last iteration of the budget does not leave the state it took
        // to an iteration beyond it: that state is judged as an iteration
        // judges its own, on its balance and on its simplified correction,
        // which is added (CAPTRIALVERDICT).  Otherwise the attempt fails.
        CAPADD(c.u, c.ustep, c.du);
        if (c.mixed) CAPADD(c.umix, c.ustepmix, c.dumix);
        return CAPTRIALVERDICT(s, CAPNOISY(cap_measures(c), s.share, size, len, s.ctl),
                               cap_balance(c));
    }
    s.evaluated = true;
    CapStall stall = CAPSTALL(s.iter, dn, dbar, g, noise, size);
    // Raised lateral solutions leave the other pile responses at TOLDEF: a
    // correction within it that no share passes has stalled on their error.
    if (stall == CapStall::Direction && s.share > 0.0 && dn <= s.ctl.toldef) stall = CapStall::Noise;
    s.stalled = stall == CapStall::Noise;
    if (s.stalled && !(s.share > 0.0 && s.share <= ACCURACY_LEAST)) {
        // The responses are judged afresh at the new accuracy.
        const bool raised = s.share == 0.0;
        if (!raised) s.closer *= FORCING;
        s.share = s.share > 0.0 ? std::fmax(ACCURACY_LEAST, s.share * FORCING)
                                : CAPFORCING(dn, size);
        if (raised) CAPLOGSHARE(s.share);
        s.evaluated = false;
    }
    // Rotations near none against the translations that their own Newton
    // increment turns back beyond themselves (a curve steepest at no
    // deflection, on which Newton doubles them) take the secant tangent as
    // well.
    const bool turned = CAPTESTED(s.iter) && m.incR > s.tiny && m.incR > m.noiseR &&
                        m.errR >= TURNED && len * m.totR <= ACCURACY_FIRST * size;
    // Plain Newton steps, with Newton's tangent, after a run of corrections
    // near balance that did not fall (CAPPLAIN), until their run is spent.
    if (s.plain) {
        s.plain = --s.plainleft > 0;
    } else if (CAPTESTED(s.iter) && CAPPLAIN(s, dn, size)) {
        s.plain = true;
        CAPLOGPLAIN();
    }
    // Otherwise a correction that did not pay turns the next tangent to the
    // secant springs; a secant iteration hands back to Newton's (CAPSECANT).
    const bool was = s.secant;
    if (s.plain) {
        s.secant = false;
    } else if (CAPSECANT(s, stall, dn, dbar, lambda, turned) && !was) {
        CAPLOGSECANT();
    }
    return v;
}

// ---- after the stepping -------------------------------------------------------------
// What follows the stepping.
enum class CapEnd { Done, Level, Results };
// The outcome of the stepping for cap displacement u (3 or 6 values): the
// status line of a failure (CAPFAILSTATUS; no step converged when the first
// failed) with the failure records of a flexibility point, and the records
// of a flexibility point (ptest, the load tested against 1e-14, pj the load
// of the point's DOF the displacements are divided by).  Level: a level
// point with a solution; Results: the results pass follows.
CapEnd CAPOUTCOME(const CapSteps& s, std::span<const double> u, double ptest, double pj);

// The outcome of the solution c: a flexibility point divides by the load of
// its DOF at the last iteration when its load at factor 1 is not 0.
template <CapSolution Sol>
CapEnd CAPOUTCOMEOF(const Sol& c) {
    const bool flex = KSTEST == KSTEST_FLEXIBILITY;
    const std::size_t j = flex ? static_cast<std::size_t>(IPOINT - 1) : 0;
    return CAPOUTCOME(c.s, std::span<const double>(c.u).first(Sol::n), flex ? c.P[j] : 0.0,
                      flex ? c.Pcur[j] : 0.0);
}

// The records of a level point with a solution: the loads of the last
// iteration and the displacement, their components beyond the solution's
// 0.
template <CapSolution Sol>
void CAPRECORDS(const Sol& c, std::array<double, 6>& loadrec, std::array<double, 6>& disprec) {
    loadrec = {};
    disprec = {};
    for (std::size_t k = 0; k < static_cast<std::size_t>(Sol::n); ++k) {
        loadrec[k] = c.Pcur[k];
        disprec[k] = c.u[k];
    }
}

// The target block of a level point whose TGTSTATE is above 0, u the cap
// displacement (TGTDSP := u(TGTDOF), 0 when TGTDOF names no DOF of u): false
// when the search goes on (status line 10 written), true when the
// equivalent-stiffness pass follows.
bool CAPTARGET(std::span<const double> u);

// The target block of a level point and its equivalent-stiffness pass:
// the tangent of the last iteration on the equivalent-stiffness file, the
// final evaluation (KFLAG 2), and while the status word stays 0 the piles'
// equivalent stiffnesses and status line 1.
template <CapSolution Sol>
void CAPTARGETPASS(Sol& c) {
    if (!CAPTARGET(c.u)) return;
    CAPEQVMAT(c.Kcopy, Sol::n);
    KFLAG = KFLAG_STIFFNESS;
    CAPFINAL([&] { cap_evaluate(c); });
    if (c.ierr != 0) return;
    cap_eqstf(c);
    KFLAG = KFLAG_ITERATE;
    CAPSTATUS("('    1 ANALYSIS COMPLETED')");
}

// ---- the frame of one call ------------------------------------------------------
// One analysis point through the cap solution c at the controls ctl of
// its case or combination: the per-call settings (c.s.ctl := ctl; KFLAG 0;
// KSTAT and KPYGEN 0: the p-y generators evaluate each node at its own
// deflection; the pile loops asked for the closure of the controls and the
// plain tangent, CAPASK), the heading of the iterations on the runtime
// log, the load stepping (none when FINC is above 1: the whole load and
// soil movement and the outcome at once), the capacity warnings, the
// outcome and what follows it.  Returns at once when an iteration asked
// to.  KFLAG is left as the last pass set it (the three-dimensional entry
// resets it for its flexible cap too).
template <CapSolution Sol>
void CAPSOLUTION(Sol& c, const CapControls& ctl, std::array<double, 6>& loadrec,
                 std::array<double, 6>& disprec) {
    c.s.ctl = ctl;
    c.s.tcur = c.s.ctl.finc;
    c.s.dtcur = c.s.ctl.finc;
    c.s.range = CAPRANGE();
    // The lateral solutions close as the controls say until the iteration
    // asks for more.
    c.s.share = c.s.kept = 0.0;
    c.s.closer = 1.0;
    c.s.secant = c.s.spent = false;
    KFLAG = KFLAG_ITERATE;
    KSTAT = KSTAT_NONE;
    KPYGEN = KPYGEN_ANALYSIS;
    fmt::write(io::F_RUNTM, "(/,'     GLOBAL ITERATIONS')");
    io::flush_unit(io::F_RUNTM);
    if (c.s.ctl.finc > 1.0) {
        c.s.load = 1.0;
    } else if (CapNewtonStep line; !CAPSTEPPING(c, [&] { return CAPITERATION(c, line); })) {
        return;
    }
    // A stepping that ended on a failed attempt evaluates its last converged
    // state at the accuracy that state converged at.
    c.s.share = c.s.kept;
    cap_ended(c);
    cap_warnings(c);
    const CapEnd end = CAPOUTCOMEOF(c);
    if (end == CapEnd::Done) return;
    if (end == CapEnd::Level) {
        CAPRECORDS(c, loadrec, disprec);
        if (TGTSTATE > TGTSTATE_DONE) {
            CAPTARGETPASS(c);
            return;
        }
    }
    CAPRESULTS(c, Sol::RESULTS);
}

}  // namespace kesta
