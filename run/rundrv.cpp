// The run driver: the steps of one run in their fixed order.  Writes the
// timers, the thread counts, KPYOP (cleared for the analysis) and KFLAG;
// the working tables of an earlier run in the process are cleared first.
// Once a step has stored an end code only the final clock reading and the
// end of run follow.  A step that throws ends the run too: the clock is
// read all the same, so the end message of the entry that catches the
// exception prints the run's own time, and the exception goes on to it.
#include <omp.h>

#include <exception>

#include "model/input.h"
#include "model/run_state.h"
#include "run/steps.h"

namespace kesta {

void RUNDRV(int& IERR) {
    IERR = 0;
    TCASE = omp_get_wtime();
    TTOTAL = omp_get_wtime();
    TLAP = 0.0;
    TPARAL = 0.0;
    TSERIAL = 0.0;
    TPRINT = 0.0;

    std::exception_ptr broken;
    try {
        CLRRUN();
        RDNAMES(IERR);
        if (IERR == 0) RDINPUT(IERR);

        NPROC = omp_get_max_threads();
        NTHMAX = 1;
        NTHMX2 = 1;

        if (IERR == 0) UNITCNV(IERR);
        if (IERR == 0) ECHOINP(IERR);
        if (IERR == 0) {
            // The analysis runs with KPYOP at 0; the input's option reaches
            // it only through the copy, for the printed p-y curves at its end.
            int KPYOPC = KPYOP;
            KPYOP = KPYOP_ANALYSIS;
            KFLAG = KFLAG_ITERATE;
            PILEPAGES();
            ANALYS(KPYOPC, IERR);
        }
    } catch (...) {
        broken = std::current_exception();
    }

    TTOTAL = omp_get_wtime() - TTOTAL;
    if (broken) std::rethrow_exception(broken);
    ENDRUN(IERR);
}

}  // namespace kesta
