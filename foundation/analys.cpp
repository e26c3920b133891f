// The analysis loop over the load cases and then the load combinations, and
// the end-of-analysis handling of the p-y print option.  Writes KPYOP and
// KFLAG.
//
// The cap solutions are not in place yet: the loops analyse no case.
#include "model/input.h"
#include "model/run_state.h"
#include "run/steps.h"

namespace kesta {

void ANALYS(int& KPYOPC, int& IERR) {
    for (int ILOAD = 1; ILOAD <= NLCASE; ++ILOAD) {
        // One load case: comes with the cap solutions.
    }
    for (int ILOAD = 1; ILOAD <= NLCOMB; ++ILOAD) {
        // One load combination: comes with the cap solutions.
    }

    KPYOP = KPYOPC;
    // The printed p-y curves (KPYOP non-zero) and the curve data file
    // (KPLOT = 1, which sets KPYOP to 1 while it is written) come with the
    // curve writers.
    if (KPYOP == 1) KPYOP = 0;
    KFLAG = 0;
}

}  // namespace kesta
