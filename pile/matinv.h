// Small dense vectors and matrices and their routines, shared by the pile
// solvers, the cap solutions, the stiffness estimates and the flexible cap:
// the 3-, 6- and 12-vectors and the 6 x 6 and 12 x 12 matrices, an in-place
// inverse by Gauss-Jordan elimination with full pivoting, and products of a
// fixed-size square matrix with a set of vectors.
//
// Every matrix is a flat column-major array (first index fastest): element
// a(i, j) of a matrix with leading dimension ld, indices from 1, is
// A[(i - 1) + (j - 1) * ld].
#pragma once

#include <array>
#include <span>

namespace kesta {

using Mat12 = std::array<double, 144>;  // 12 x 12, stored by columns
using Vec12 = std::array<double, 12>;
using Mat6 = std::array<double, 36>;    // 6 x 6, stored by columns
using Vec6 = std::array<double, 6>;
using Vec3 = std::array<double, 3>;

// Column-major element (i, j) of an n x n matrix, 1-based.
constexpr int CM(int i, int j, int n) { return (i - 1) + (j - 1) * n; }

// Largest order MATINV inverts (its pivot bookkeeping is fixed storage).
constexpr int MXMINV = 50;

// Inverse of the n x n matrix held in A (leading dimension ld), in place.
// flag 0: done; flag 1: singular (A is then left partly reduced and must not
// be used).  An order above MXMINV, a leading dimension below n or an array
// too short for the matrix also gives flag 1 and leaves A untouched.
void MATINV(std::span<double> A, int n, int ld, int& flag);

// y(:,k) = A x(:,k) for k = 1 .. n; A is 6 x 6, x and y are 6 by n.  y must
// not share storage with x; n <= 0 leaves y unchanged.
void MATVEC6(std::span<double> y, std::span<const double> A, std::span<const double> x, int n);
inline void MATVEC6B(std::span<double> y, std::span<const double> A, std::span<const double> x,
                     int n) {
    MATVEC6(y, A, x, n);
}

// y(:,k) = A x(:,k) for k = 1 .. n; A is 3 x 3, x and y are 3 by n.
void MATVEC3(std::span<double> y, std::span<const double> A, std::span<const double> x, int n);
inline void MATVEC3B(std::span<double> y, std::span<const double> A, std::span<const double> x,
                     int n) {
    MATVEC3(y, A, x, n);
}

}  // namespace kesta
