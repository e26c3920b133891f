// Working tables derived from the input by the echo and preparation step and
// read by the analysis: per pile entry, per pile property set, the section
// table, the soil layers and the soil profile, and the node tables that the
// node set-up rebuilds for a pile before its lateral solution.
#pragma once

#include "model/limits.h"
#include "model/table.h"

namespace kesta {

// Columns of the soil profile SOILPRF.
constexpr int SP_K = 1;      // k
constexpr int SP_ER = 2;     // Er
constexpr int SP_GAM = 3;    // unit weight
constexpr int SP_DEP = 4;    // depth of the columns other than the unit weight
constexpr int SP_C = 5;      // c
constexpr int SP_PHI = 6;    // friction angle
constexpr int SP_E50 = 7;    // e50
constexpr int SP_DEPG = 8;   // depth of the unit weight
constexpr int SP_TIP = 9;    // tip resistance
constexpr int SP_J = 10;     // J
constexpr int SP_SIDE = 11;  // side friction
constexpr int NSPCOL = 11;

#define KESTA_TABLES "model/working.inc"
#include "model/declare.inc"

// The values of the p-y mode words.  KPYGEN: written by the cap solutions
// (foundation/: analysis mode when they start) and the curve printers and
// writers (curves/: PYPRINT, PYPLOT); read by the p-y generators (curves/).
// KPYSTORE: written by the analysis loop (run/); read by the generators in
// curve mode.  KCAPDIAM: written by the cap solutions and the cap
// pseudo-pile (foundation/); read by the generators and the depth-only block
// of model/pycache.h.
constexpr int KPYGEN_ANALYSIS = 0;   // analysis mode: each node at its own deflection
constexpr int KPYGEN_CURVES = 1;     // curve mode: a whole curve at each node
constexpr int KPYSTORE_PRINT = 0;    // curve mode: the curves go to the echo file
constexpr int KPYSTORE_STORE = 1;    // curve mode: the curves go to the curve data file
constexpr int KCAPDIAM_SECTION = 0;  // every node takes its section's diameter
constexpr int KCAPDIAM_CAP = 1;      // every node takes the cap width (the cap pseudo-pile)

// The nodes of pile entry G: its property set's increments and one.
inline int NPNODE(int G) { return NINCR(IPROP(G)) + 1; }

}  // namespace kesta
