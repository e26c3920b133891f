// The pile-warning counters: whether the pile-head responses record their
// beyond-the-curve warnings on the pile-warning scratch file (file 25), and
// how many of each kind it holds.  Set by the cap solutions around their
// force evaluations; counted under the pile-warning lock by PILEWARN
// (pile/pilewarn.h) on every thread of the parallel pile loops.
#pragma once

namespace kesta {

#define KESTA_TABLES "model/warnings.inc"
#include "model/declare.inc"

// The values of KINFVEC.  Written by the cap solutions (foundation/) around
// the first force evaluation of each iteration; read by the axial and
// torsional pile-head responses (pile/) inside the pile loops.
constexpr int KINFVEC_QUIET = 0;   // the warnings are not recorded
constexpr int KINFVEC_RECORD = 1;  // the warnings go to the pile-warning scratch file

}  // namespace kesta
