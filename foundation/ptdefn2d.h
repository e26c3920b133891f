// Loads and displacements given at a point of definition in two dimensions:
// the bordered six-row system of the cap solution, the values at the point,
// their markers and tables, and the cap record of the envelopes.
#pragma once

#include <array>

#include "foundation/ptdefn.h"

namespace kesta {

using Mat3 = std::array<double, 9>;  // 3 x 3, stored by columns
using Flags3 = std::array<int, 3>;   // 0 displacement given, 1 load given
using Marks3 = std::array<Text<1>, 3>;
using Point2 = std::array<double, 2>;  // x vertical, y horizontal

// S: K bordered by one constraint row and column per point DOF whose
// displacement is given (an identity entry for a given load).
void KMIX6(Mat6& S, const Mat3& K, const Point2& xy, const Flags3& flags);
// r6: the residual R and, per given displacement D, the given value minus
// the cap displacement u carried to the point; q6: Fg and the given values.
void RMIX6(Vec6& r6, Vec6& q6, const Vec3& R, const Vec3& Fg, const Vec3& D, const Vec3& u,
           const Point2& xy, const Flags3& flags);
// Cap record of the envelopes: loads into values 1-3, displacements 7-9.
void CAPENV2D(const Vec3& F, const Vec3& u);
// Displacement d and loads q at the point; F takes the given forces.
void PTDEFN2D(const Vec3& u, Vec3& F, const Point2& xy, Vec3& d, Vec3& q, const Vec3& L,
              const Flags3& flags, int& moved);
void GUFLAG2D(const Flags3& flags, Marks3& load_marks, Marks3& disp_marks);
// The point tables (with markers) on the results file and the summary file.
void PTOUT2D(const Point2& xy, const Vec3& d, const Vec3& q, const Marks3& load_marks,
             const Marks3& disp_marks);

}  // namespace kesta
