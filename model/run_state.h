// Run-wide state: the file names of "Names.dat", the run constants, timers
// and thread counts, and the phase word of a case.
#pragma once

#include "model/text.h"

namespace kesta {

#define KESTA_TABLES "model/run_state.inc"
#include "model/declare.inc"

}  // namespace kesta
