// Input tables: everything the input reader stores, in input units until
// the unit conversion converts it once.  The reader clears what a run uses
// at its start (see CLRINPUT), so a second run in the same process starts
// from zeros and blanks.
#pragma once

#include "model/limits.h"
#include "model/table.h"
#include "model/text.h"

namespace kesta {

// ---- rows the reader filled -----------------------------------------------
// For each family of rows, the highest first index that a count of the input
// data file let the reader fill since the tables were last cleared.  CLRINPUT
// clears these rows (and the rows the current counts cover) at the start of
// the next run, instead of sweeping every table.
struct InputExtents {
    int cases = 0;     // load-case rows (S4 tables)
    int combs = 0;     // combination rows (S5 tables)
    int dlsets = 0;    // distributed-load sets
    int piles = 0;     // pile-arrangement rows, two or three dimensions
    int props = 0;     // input pile properties
    int sects = 0;     // cross sections
    int layers = 0;    // input soil layers
    int pycurves = 0;  // printed p-y curves
    int pysets = 0;    // input p-y sets
    int lsgen = 0;     // generated load-settlement list
    int trgen = 0;     // generated torque-rotation list
    int lsuser = 0;    // user load-settlement curves
    int truser = 0;    // user torque-rotation curves
    int mpsets = 0;    // user moment-curvature sets
    int smpents = 0;   // section moment-curvature entries
    int pmsets = 0;    // reduction-factor sets along depth
};

#define KESTA_TABLES "model/input.inc"
#include "model/declare.inc"

// The values of KPYOP, the p-y curve print option.  Read from the input
// (input/: 1 lists the requested curves, -1 lists none); the run driver
// (run/) clears it for the analysis, and the analysis loop (run/) puts the
// input's value back for the printed curves and sets 1 while the curve data
// file is written.  Read by the reader and the echo (the list), and by the
// p-y generators (curves/) and the node tables (pile/): soil movement and the
// equivalent depths act only at 0.
constexpr int KPYOP_ANALYSIS = 0;   // the analysis, or no curves to print
constexpr int KPYOP_LISTED = 1;     // the input lists the curves to print; the curve data file
constexpr int KPYOP_UNLISTED = -1;  // the printed curves' headings alone: the input lists none

}  // namespace kesta
