// Loads and displacements given at a point of definition: the mixed system of
// the cap solution, the values at the point, their markers and tables, and the
// cap record of the envelopes.
#pragma once

#include <array>

#include "model/text.h"
#include "pile/matinv.h"

namespace kesta {

using Flags6 = std::array<int, 6>;      // 0 displacement given, 1 load given
using Marks6 = std::array<Text<1>, 6>;

void KMIX12(Mat12& A, const Mat6& K, const Vec3& xyz, const Flags6& flags);
void RMIX12(Vec12& r, Vec12& v, const Vec6& R, const Vec6& F, const Vec6& B, const Vec6& u,
            const Vec3& xyz, const Flags6& flags);
// y(:, j) := A x(:, j) for j = 1..n (x and y are 12 x n, by columns).
void MATVEC12(double* y, const Mat12& A, const double* x, int n);
void VNEG6(const Vec6& x, Vec6& y);
void PTDEFN(const Vec6& u, Vec6& P, const Vec3& xyz, Vec6& d, Vec6& q, const Vec6& L,
            const Flags6& flags, int& moved);
void GUFLAG(const Flags6& flags, Marks6& load_marks, Marks6& disp_marks);
void CAPENV(const Vec6& P, const Vec6& u);
// The envelope rule on value k of the cap record.
void CAPENVVAL(int k, double x);

// The point tables after the results heading of a point: with markers on
// the results file, without them on the summary file.
void PTOUT(const Vec3& xyz, const Vec6& d, const Vec6& q, const Marks6& load_marks,
           const Marks6& disp_marks);

// Rigid-body displacement of the point in point DOF k under cap displacement u.
double PTDISP(int k, const Vec6& u, const Vec3& xyz);

}  // namespace kesta
