// The frame that the two rigid-cap solutions (CAP2D, CAP3D) share: the load
// stepping with its retry at half the increment, the step decision, the
// convergence measures and their log lines, the capacity warnings with the
// read-back of the warning scratch file, the outcome codes with the scratch
// records of a flexibility point, the target block of a level point and the
// final evaluation of a results or stiffness pass.  Each solution supplies its
// own iteration (its vectors have 3 or 6 components) and its own tables.
// Writes SMFACT, KSTAT, KFLAG, KENPCUR, NENDCUR, TGTDSP and TGTSTATE.
#pragma once

#include <array>
#include <cmath>
#include <span>
#include <string>

#include "foundation/envewr.h"
#include "io/files.h"
#include "io/format.h"
#include "model/control.h"
#include "model/results.h"
#include "model/run_state.h"
#include "model/soilmov.h"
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
    // The safeguarded iteration: a solution that supports it (guard) gets,
    // when its plain iteration could not carry a step at any allowed
    // increment, one more stepping from the last converged state at the
    // first increment with safe on.  Then the tangent holds every pile on
    // the secant moduli of its solution (exact for a pile that follows a
    // uniform soil movement, which the tangent of a curve steep at no
    // relative deflection overshoots), and the increments are taken at the
    // share damp (CAPDAMP); resid is the scaled out-of-balance of the
    // iteration before.
    bool guard = false, safe = false;
    double damp = 1.0, resid = 0.0;
};

// Verdict of one iteration: not (yet) converged, converged, failed (a pile
// solution or a singular matrix), or return at once (stop request, status).
enum class CapIter { Next, Converged, Failed, Return };

// ---- progress lines ------------------------------------------------------------
// The layout of a combination reads "LOAD COMB " where a case reads "LOAD CASE ".
std::string CAPLAYOUT(int kind, std::string layout);
// NLCASE for a case, NLCOMB for a combination.
int CAPCOUNT(int kind);
// True when the plain progress form applies (single point or the last point).
bool CAPPLAIN();

// ---- load stepping ---------------------------------------------------------------
// Runtime log line of a load step.
void CAPSTEPLOG(const CapSteps& s);
// The step decision after an iteration's verdict; true when the step has
// ended (s.failed tells how).  Iteration 1 of a step is never tested; a
// failed step halves the increment and is retried from the last converged
// state unless the halved increment is below FINCMIN, which ends the
// stepping (TCUR 1.1) after the no-convergence warning; with s.guard the
// first such end of a cap iteration (KSTAT 0) turns the safeguarded
// iteration on instead and retries the step at the increment FINC.
bool CAPDECIDE(CapSteps& s, CapIter r);
// The warning of a stepping that ended without convergence (maxit iterations
// a step), on the results file and the runtime log.
void CAPNOCONV(int maxit);

// The load stepping from TCUR = FINC: for every step start(), then
// iterate() until the step decision ends the step; accept() after a
// converged step (u0 := u0 + ustep, u := u0), restore() after a failed one
// (u := u0), after() at the end of every step.  False when an iteration
// asked to return at once.
template <class Start, class Iterate, class Accept, class Restore, class After>
bool CAPSTEPPING(CapSteps& s, Start start, Iterate iterate, Accept accept, Restore restore,
                 After after) {
    while (s.tcur <= 1.0) {
        ++s.step;
        SMFACT = s.tcur;
        CAPSTEPLOG(s);
        s.iter = 0;
        s.damp = 1.0;
        s.resid = HUGE_VAL;
        start();
        for (;;) {
            ++s.iter;
            const CapIter r = iterate();
            if (r == CapIter::Return) return false;
            if (CAPDECIDE(s, r)) break;
        }
        if (s.failed) {
            restore();
        } else {
            accept();
        }
        after();
    }
    return true;
}

// The base force evaluation of an iteration, the one that records pile
// warnings: the warning scratch file is open and KINFVEC is 1 around it.
template <class Eval>
void CAPWARNEVAL(Eval eval) {
    io::open_unit(io::F_WARNS, FWARNS.trimmed());
    KINFVEC = 1;
    eval();
    io::close_unit(io::F_WARNS);
    KINFVEC = 0;
}

// ---- one iteration ---------------------------------------------------------------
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
// One vector record of the iteration debug file.
template <std::size_t N>
void CAPDEBUGVEC(const char* layout, const std::array<double, N>& v) {
    fmt::write(io::F_DEBUG, layout, fmt::each(std::span<const double>(v)));
}
// K := (K + K transposed) / 2 for an n x n column-major matrix.
void CAPSYMM(std::span<double> K, int n);
// Every off-diagonal entry of K limited to half of either diagonal entry of
// its row and column, sign kept (rows taken in order).
void CAPLIMIT(std::span<double> K, int n);
// The singular-matrix warnings; KSTAT := 2.
void CAPSINGULAR();

// Convergence measures of an iteration from the norms of the increment
// (inc), of the step's displacement (tot) and the largest increments (max).
struct CapMeasures {
    double errD = 0, incD = 0, totD = 0, maxD = 0;
    double errR = 0, incR = 0, totR = 0, maxR = 0;
};
CapMeasures CAPMEASURE(double incD, double incR, double totD, double totR, double maxD,
                       double maxR);
// Writes the measures to the runtime log; true when both the translations
// and the rotations have converged: TOLCAP against the relative measure,
// tiny against the increment and the step displacement, from iteration 41 on
// (late > 0) late against them too, and with KALTOL = 1 TOLDSP2 and TOLROT2
// against the largest increments.
bool CAPCONVERGED(int iter, const CapMeasures& m, double tiny, double late);

// ---- equilibrium -------------------------------------------------------------------
// Share of the load scale that the out-of-balance at the origin may keep in
// a converged iteration (forces and moments each against their own scale).
inline constexpr double TOLEQ = 1.0e-3;
// A step whose displacement exceeds this many times the largest head
// movement of the piles' load-settlement curves has run away.
inline constexpr double RUNAWAY = 10.0;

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

// The balance rule: the out-of-balance is within TOLEQ of its scale, or
// within the rounding floor, forces and moments each.
bool CAPBALANCED(const CapBalance& b);

// The verdict of an iteration: Failed when a measure or the balance is not
// finite (nothing is logged then), or when after iteration 1 the step's
// displacement has run beyond RUNAWAY times range (range > 0); Converged
// when the measures pass (CAPCONVERGED, which writes them to the runtime
// log) and the state is balanced (CAPBALANCED); Next otherwise.
CapIter CAPVERDICT(int iter, const CapMeasures& m, const CapBalance& b, double range, double tiny,
                   double late);

// A safeguarded iteration's increments du and dumix (the increment of the
// bordered system of a point, which may be unused) times the share s.damp
// (1 at the start of a step): halved after an iteration whose scaled
// out-of-balance b grew over that of the iteration before, else raised by
// half up to 1.  Keeps b's scaled value in s.resid.
void CAPDAMP(CapSteps& s, const CapBalance& b, std::span<double> du, std::span<double> dumix);

// ---- after the stepping -------------------------------------------------------------
// One capacity warning: its count and its texts on the results file and on
// the runtime log.
struct CapWarning {
    int n;
    const char* results;
    const char* log;
};
// Writes the warnings whose count is above 0 (KSTAT := 3); then copies the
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
    io::open_unit(io::F_ENVSC, FENVSC.trimmed());
    eval();
    io::close_unit(io::F_ENVSC);
    KENPCUR = KPRINT;
    NENDCUR = NPREVY;
}

// ---- results pass ----------------------------------------------------------------
// The pile tables of a three-dimensional results pass: KFLAG := 1, the
// table M headings when KPRINT > 0, the final evaluation eval() of every
// pile (which records the pile rows) and then, while the status word ierr
// stays 0, the current pile results (ENVEWR) and one more analysed case.
template <class Eval>
void CAPPILES(Eval eval, const int& ierr) {
    KFLAG = 1;
    if (KPRINT > 0) {
        fmt::write(io::F_RESLT, "(/,/,/,5X,'* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')");
        fmt::write(io::F_SUMRY, "(/,/,/,5X,'* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')");
        fmt::write(io::F_SUMSC, "(/,5X,'* TABLE M *   COMPUTATION ON INDIVIDUAL PILE')");
    }
    CAPFINAL(eval);
    if (ierr != 0) return;
    ENVEWR(0, 0);
    if (KSTEST == 0) NCASEDONE += 1;
}

// The reduction-factor table under the given heading.
void CAPGRPTAB(const char* heading);
// The partial-load warning and status line 2 when tlast < 1 - EPSDEF, else
// status line 1.
void CAPLOADSTATUS(double tlast);

}  // namespace kesta
