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

// The values of KSTAT, the per-case solution status.  Written by the pile
// solutions (pile/, through KSTATSET: 1 and 4), the cap solutions
// (foundation/: cleared, 2 and 3) and the plate analysis (flexcap/:
// cleared); read by the cap solutions (the failed iteration, the note of a
// stepping that ends: no no-convergence warning after a singular matrix,
// the status line) and the plate analysis.
constexpr int KSTAT_NONE = 0;       // nothing to report
constexpr int KSTAT_PILE_OPEN = 1;  // a lateral pile solution did not close: the iteration fails
constexpr int KSTAT_SINGULAR = 2;   // the cap stiffness is singular
constexpr int KSTAT_CAPACITY = 3;   // pile capacity warnings present
constexpr int KSTAT_TZ_OPEN = 4;    // an axial t-z march did not converge; its last values stand

// The values of KSTEST, the kind of analysis point.  Written by the
// analysis loop (run/); read by the cap solutions (foundation/), the plate
// analysis (flexcap/) and the flexibility tables (run/).
constexpr int KSTEST_LOAD = 0;         // a load case, combination or level point
constexpr int KSTEST_FLEXIBILITY = 2;  // a flexibility DOF point

// The values of ICOMB in the case loop (in the combination loop it is the
// combination's number), and of the kind of point that the analysis loop
// (run/) hands the cap solutions (foundation/: CAP3D, CAP2D), which read it
// for the progress lines, the point's count and the point of definition.
constexpr int ICOMB_CASES = 0;  // the case loop: a load case is analysed
constexpr int KIND_CASE = 0;    // a load case
constexpr int KIND_COMB = 1;    // a load combination

// The values of KTGT.  Written by the analysis loop (run/); read by it, the
// cap solutions (foundation/) and the plate analysis (flexcap/).
constexpr int KTGT_NONE = 0;   // no level point: no target test
constexpr int KTGT_LEVEL = 1;  // a level point is analysed (TGTSTATE holds its test)

// The values of TGTSTATE, the target-deflection search of a level point.
// Written by the analysis loop (run/: before every analysis of the point)
// and the cap solutions (foundation/: the search's outcome after it); read
// by both.
constexpr int TGTSTATE_FAILED = -1;  // the analysis failed: the search ends
constexpr int TGTSTATE_DONE = 0;     // the search has ended
constexpr int TGTSTATE_LAST = 1;     // the last analysis the search may make
constexpr int TGTSTATE_SEARCH = 2;   // the search goes on
constexpr int TGTSTATE_SINGLE = 3;   // a single analysis, no search

}  // namespace kesta
