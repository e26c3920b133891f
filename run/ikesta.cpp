// The engine's exported entry: a run request starts one run with a fresh
// status word and returns the word's final value; any other request is
// refused with 1 and touches nothing.
//
// The status word is the entry's only report: no exception leaves it.  One
// that reaches the entry from the run (memory exhausted, or any other) ends
// the run with IERR_MEMORY or IERR_INTERNAL: the end message and the run's
// time go to the runtime log when it is still open, every file of the run is
// closed and the plate tables are released.  Whichever way the run ends, the
// caller gets back the runtime's thread count it had (the parallel loops
// set their own), so nothing of a run reaches the next one.
#include "run/ikesta.h"

#include <omp.h>

#include <new>
#include <stdexcept>

#include "flexcap/plate.h"
#include "input/endcodes.h"
#include "io/files.h"
#include "run/endrun.h"
#include "run/steps.h"

#ifndef KESTA_RUN_REQUEST
#error "KESTA_RUN_REQUEST (the run-request code agreed with the front end) must be defined"
#endif

namespace {

// The end of a run that an exception broke off.
void end_broken_run(int& IERR) {
    try {
        kesta::ENDMSG(IERR);
    } catch (...) {
        // The end message is lost with the memory it needed; the files are
        // still closed below.
    }
    try {
        kesta::io::close_all_units();
    } catch (...) {
    }
    kesta::SLABFREE();
}

}  // namespace

extern "C" std::int32_t IKESTA(std::int32_t request) {
    if (request != KESTA_RUN_REQUEST) return kesta::IERR_REFUSED;
    const int threads = omp_get_max_threads();
    int IERR = 0;
    try {
        kesta::RUNDRV(IERR);
    } catch (const std::bad_alloc&) {
        IERR = kesta::IERR_MEMORY;
        end_broken_run(IERR);
    } catch (const std::length_error&) {
        IERR = kesta::IERR_MEMORY;
        end_broken_run(IERR);
    } catch (...) {
        IERR = kesta::IERR_INTERNAL;
        end_broken_run(IERR);
    }
    omp_set_num_threads(threads);
    return IERR;
}
