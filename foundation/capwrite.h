// The result and status writers of a cap analysis that the rigid-cap
// solutions and the flexible cap share: the status lines of a point, the
// warnings of a singular matrix, of no convergence and of the piles'
// capacities, the reduction-factor table, the equivalent-stiffness matrix
// and the pile tables of a final pass.  None of them needs the stepping
// state of a rigid cap.
// Writes KSTAT, TGTSTATE, KFLAG, KENPCUR, NENDCUR, NCASEDONE and the
// runtime log, results, summary, summary scratch, graphics results, status
// and equivalent-stiffness files.
#pragma once

#include <span>

#include "foundation/envewr.h"
#include "input/names.h"
#include "io/files.h"
#include "io/format.h"
#include "model/control.h"
#include "model/results.h"
#include "model/run_state.h"

namespace kesta {

// ---- status lines ----------------------------------------------------------------
// Status-file line of a fixed text layout.
void CAPSTATUS(const char* layout);
// The status line of a point without a solution: line 6 when a pile
// solution did not converge (KSTAT 1), line 7 after a singular matrix
// (KSTAT 2), else line 3 when none_converged (no step of the point
// converged).  True when one was written, false when the point has a
// solution.
bool CAPFAILSTATUS(bool none_converged);
// The partial-load warning and status line 2 when tlast < 1 - EPSDEF, else
// status line 1.
void CAPLOADSTATUS(double tlast);

// ---- warnings ----------------------------------------------------------------------
// The singular-matrix warnings; KSTAT := KSTAT_SINGULAR.
void CAPSINGULAR();
// The warning of a stepping that ended without convergence (maxit iterations
// a step), on the results file and the runtime log.
void CAPNOCONV(int maxit);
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

// ---- tables ----------------------------------------------------------------------
// The reduction-factor table under the given heading.
void CAPGRPTAB(const char* heading);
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

// The pile tables of a results pass: KFLAG := 1, the table M headings when
// KPRINT > 0 (in three dimensions, dims 3, on the summary scratch file too),
// the final evaluation eval() of every pile (which records the pile rows)
// and then, while the status word ierr stays 0, the current pile results
// (ENVEWR, ENVEWR2D, which poll the stop request) and one more analysed
// case.
template <class Eval>
void CAPPILES(Eval eval, int& ierr, int dims = 3) {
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
        ENVEWR(ENVKIND_CURRENT, 0, ierr);
    } else {
        ENVEWR2D(ENVKIND_CURRENT, 0, ierr);
    }
    if (ierr != 0) return;
    if (KSTEST == KSTEST_LOAD) NCASEDONE += 1;
}

}  // namespace kesta
