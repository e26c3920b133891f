// The current control block: the control values of the load case or
// combination being analysed (KSTATC and CYCLES are in model/working.h,
// NTHMAX in model/run_state.h, KSTIF in model/input.h), the loop words of the
// analysis and the per-case solution status.  The echo leaves the values of
// the last block it printed; the analysis copies them again before every case
// and combination.  Written only outside the parallel pile loops, except
// KSTAT, which the pile solvers set to 1 (always the same value) on
// non-closure.
#pragma once

#include "model/limits.h"
#include "model/table.h"

namespace kesta {

constexpr int MXHIST = 20;     // pairs of the target-search history
constexpr double RFNONE = 1.0;  // resistance factor of a load case: none

#define KESTA_TABLES "model/control.inc"
#include "model/declare.inc"

}  // namespace kesta
