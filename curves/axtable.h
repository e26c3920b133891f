// The local t-z curve table of the axial and torsional marches (one call's
// curves along the soil profile) and the lookups the marches share.  A table
// lives on its caller's stack; nothing is kept between calls.
#pragma once

#include <array>

#include "curves/axshape.h"
#include "model/limits.h"

namespace kesta {

// Curves of one table: two at the ground line and three per soil layer.
inline constexpr int MXTZC = 3 * MXLAY + 2;

struct TZTable {
    int n = 0;                                       // curves in use
    std::array<double, MXTZC> d{};                   // depth of curve k (k-1 here)
    std::array<int, MXTZC> code{};                   // its soil code
    std::array<double, MXTZC> tmax{};                // maximum unit side resistance
    std::array<double, MXTZC> phi{};                 // friction angle, degrees
    std::array<std::array<double, NTZPT>, MXTZC> t{};  // unit load transfer of the points
    std::array<std::array<double, NTZPT>, MXTZC> z{};  // movement of the points
};

// Offset of the curves from the ground line and the layer boundaries.
double TZDELTA();

// Appends a curve at depth x with soil code `code` (no values yet).
void TZADD(TZTable& tab, double x, int code);

// The unit load transfer at depth y and movement v: zero above the first
// curve, linear in depth between the two curves around y, the curve itself
// at its own depth and beyond the last curve.
double TZDEPTH(const TZTable& tab, double y, double v);

// Soil code of the first layer whose bottom lies below x, or of the deepest
// layer when there is none.
int TIPCODE(double x);

}  // namespace kesta
