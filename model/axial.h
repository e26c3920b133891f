// Generated load-settlement tables by pile property: row p holds one curve
// of head movement, head load, tip movement and tip load in columns 1..19
// (point 10 the origin, 11..19 compression, 9..1 uplift negated), written by
// the load-settlement curve generator and read by the pile solutions.
#pragma once

#include "model/limits.h"
#include "model/table.h"

namespace kesta {

constexpr int MXLSR = 2501;  // rows of the load-settlement tables
constexpr int MXLSC = 50;    // columns (points) of a row

inline Arr2<double, MXLSR, MXLSC> LSTOPM, LSTOPL, LSTIPM, LSTIPL;

}  // namespace kesta
