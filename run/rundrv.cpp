// The run driver: the steps of one run in their fixed order.  Writes the
// timers, the thread counts, KPYOP (cleared for the analysis) and KFLAG;
// the working tables of an earlier run in the process are cleared first.
// Once a step has stored an end code only the final clock reading and the
// end of run follow.
#include <omp.h>

#include <algorithm>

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

    CLRRUN();
    RDNAMES(IERR);
    if (IERR == 0) RDINPUT(IERR);

    NPROC = omp_get_max_threads();
    NTHMAX = 1;
    NTHMX2 = 1;

    if (IERR == 0) UNITCNV(IERR);
    if (IERR == 0) ECHOINP(IERR);
    if (IERR == 0) {
        // The analysis runs with KPYOP at 0; the input's option reaches it
        // only through the copy, for the printed p-y curves at its end.
        int KPYOPC = KPYOP;
        KPYOP = 0;
        KFLAG = 0;
        ANALYS(KPYOPC, IERR);
    }

    TTOTAL = omp_get_wtime() - TTOTAL;
    ENDRUN(IERR);
    // The parallel loops set the runtime's thread count for their regions;
    // the next run in this process starts from the count this one found.
    omp_set_num_threads(std::max(NPROC, 1));
}

}  // namespace kesta
