// The engine's exported entry: a run request starts one run with a fresh
// status word and returns the word's final value; any other request is
// refused with 1 and touches nothing.
#include "run/ikesta.h"

#include "run/endcodes.h"
#include "run/steps.h"

#ifndef KESTA_RUN_REQUEST
#error "KESTA_RUN_REQUEST (the run-request code agreed with the front end) must be defined"
#endif

extern "C" std::int32_t IKESTA(std::int32_t request) {
    if (request != KESTA_RUN_REQUEST) return kesta::IERR_REFUSED;
    int IERR = 0;
    kesta::RUNDRV(IERR);
    return IERR;
}
