// Printed p-y curves and the curve data file: the status of each requested
// curve and the working values that the curve-file writers share (written
// on the main thread after the analysis).
#pragma once

#include "model/limits.h"
#include "model/table.h"

namespace kesta {

// Status of requested curve q: 0 can be generated, 1 the one curve at pile
// cap level, 2 a further cap-level curve, 3 at or above the ground line,
// 4 below the tip, 5 above the top of the cap, 6 at or above the head.
inline Arr1<int, MXPYC> PYSTAT;

inline int NPLPT = 0;        // points per curve of the writer that runs
inline double PLSEG = 0.0;   // length of a plot segment
inline int KPYBG0 = 0;       // below-ground word of the node above
// The node curve being written, the half-segment curve carried to the next
// node, and a work copy.
inline Arr1<double, MXPLD> PYNODY, PYNODP, PYHLFY, PYHLFP, PYWRKY, PYWRKP;

}  // namespace kesta
