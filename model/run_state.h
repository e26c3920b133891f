// Run-wide state: the file names of "Names.dat", timers and thread counts,
// and the phase word of a case (KFLAG, its values named below).
#pragma once

#include "model/text.h"

namespace kesta {

#define KESTA_TABLES "model/run_state.inc"
#include "model/declare.inc"

// The values of KFLAG, the phase of a point's cap analysis.  Written by the
// cap solutions (foundation/) and the plate analysis (flexcap/), cleared by
// the run driver and the analysis loop (run/); read by the pile solutions
// (pile/: what the final passes record) and the pile loops (foundation/:
// where their time is booked).
constexpr int KFLAG_ITERATE = 0;    // the iterations: nothing is recorded
constexpr int KFLAG_RESULTS = 1;    // the results pass: the piles record their results
constexpr int KFLAG_STIFFNESS = 2;  // the stiffness pass: their equivalent stiffnesses

}  // namespace kesta
