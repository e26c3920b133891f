// The engine's exported entry: a run request starts one run with a fresh
// status word and returns the word's final value; any other request is
// refused with 1 and touches nothing.
//
// The status word is the entry's only report: no exception leaves it.  One
// that reaches the entry from the run (memory exhausted, or any other) ends
// the run with IERR_MEMORY or IERR_INTERNAL: the end message goes to the
// runtime log when it is still open, and every file of the run is closed.
#include "run/ikesta.h"

#include <new>
#include <stdexcept>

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
}

}  // namespace

extern "C" std::int32_t IKESTA(std::int32_t request) {
    if (request != KESTA_RUN_REQUEST) return kesta::IERR_REFUSED;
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
    return IERR;
}
