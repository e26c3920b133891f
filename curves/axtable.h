// The local t-z curve table of the axial and torsional marches (one call's
// curves along the soil profile) and the lookups the marches share.  A table
// lives on its caller's stack; nothing is kept between calls.
#pragma once

#include <array>
#include <string_view>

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

// Appends the three curves of every soil layer: at its top plus delta (the
// ground line G plus delta for layer 1), at the mean of that and its bottom,
// and at its bottom minus delta; each with the layer's soil code.
void TZLAYERS(TZTable& tab, double G);

// Fills the points of every curve with the shape of its pile type and soil
// code, D the diameter of every curve.
void TZSHAPES(TZTable& tab, int kptype, double D);

// The zero checks of a driven pile's clay tip: e50 first (end code
// e50code), then the tip resistance q (qcode); each writes its warning,
// naming the curve ("LS" or "TR"), to the results file and the runtime
// log.  Returns false when it stored a code.
bool TIPZERO(double e50, double q, int e50code, int qcode, std::string_view curve, int& ierr);

// The unit load transfer at depth y and movement v: zero above the first
// curve, linear in depth between the two curves around y, the curve itself
// at its own depth and beyond the last curve.
double TZDEPTH(const TZTable& tab, double y, double v);

// Soil code of the first layer whose bottom lies below x, or of the deepest
// layer when there is none.
int TIPCODE(double x);

}  // namespace kesta
