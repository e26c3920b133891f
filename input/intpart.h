// The integer part of a real of the input data file that the analysis takes
// as an integer (the basis, target DOF, analyses and one-component flag of a
// level search): INTPART, and INTWITHIN, the range test the reader applies
// to such a real before the analysis takes it (INTITEM, input/rdinput.h).
//
// The reader refuses every such real whose integer part lies outside what
// its item allows, so within a run INTPART gives the item's value; for any
// other real it is still defined (a plain cast of a NaN or of a magnitude
// beyond an int is not): 0 for a NaN, the nearest int beyond the range.
#pragma once

#include <climits>
#include <cmath>

namespace kesta {

// v truncated toward 0.
inline int INTPART(double v) {
    if (std::isnan(v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

// True when the integer part of v lies in lo..hi (never for a NaN).
inline bool INTWITHIN(double v, int lo, int hi) {
    const double t = std::trunc(v);
    return t >= static_cast<double>(lo) && t <= static_cast<double>(hi);
}

}  // namespace kesta
