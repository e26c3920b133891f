// Printed p-y curves and the curve data file: the status of each requested
// curve and the working values that the curve-file writers share (written
// on the main thread after the analysis).
#pragma once

#include "model/limits.h"
#include "model/table.h"

namespace kesta {

#define KESTA_TABLES "model/curvefile.inc"
#include "model/declare.inc"

}  // namespace kesta
