// Input p-y curves, the working copy that the input echo fills from the
// input tables and the user-curve criterion reads: per set s, NPYTAB(s)
// curves; curve j lies at the depth PYZTAB(s,j) below the origin (depths
// ascending) and has NPYP(s,j) points (PYTABY(s,j,k), PYTABP(s,j,k)) of
// deflection (ascending) and soil reaction, in internal units.
#pragma once

#include "model/limits.h"
#include "model/table.h"

namespace kesta {

#define KESTA_TABLES "model/pytables.inc"
#include "model/declare.inc"

}  // namespace kesta
