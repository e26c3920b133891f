// The pile head in global axes: the transformation matrices of a pile entry
// (PILTRAN), the head forces of given head displacements (PILEFRC, and
// pile_force_on_springs on given lateral springs) and the head tangent
// stiffness by central differences (PILESTF).
//
// Global axes: X vertical (positive downwards), Y, Z horizontal; a 6-vector
// is (translations along X, Y, Z, rotations about X, Y, Z).  Pile axes: 1
// along the pile, 2 and 3 lateral; (axial, lateral 2, lateral 3, twist,
// rotation about 2, rotation about 3).  Matrices are 6 x 6, column-major:
// element (i, j) at (i-1) + 6 (j-1).
//
// The floor pile (pile/): the analysis of a single pile (lateral, axial,
// torsion), its results and warnings, and the small dense matrices; it may use
// the floors model to prep.
#pragma once

#include <array>
#include <span>

#include "pile/llp3d.h"
#include "pile/matinv.h"

namespace kesta {

inline double& at6(Mat6& A, int i, int j) { return A[static_cast<std::size_t>((i - 1) + 6 * (j - 1))]; }
inline double at6(const Mat6& A, int i, int j) { return A[static_cast<std::size_t>((i - 1) + 6 * (j - 1))]; }

// E: rigid offset from the cap origin to the head of pile entry i (head
// displacements = E times origin displacements); R: global to pile axes;
// ET, RT their transposes.
void PILTRAN(int i, Mat6& ET, Mat6& E, Mat6& RT, Mat6& R);

// F: the forces and moments pile entry i exerts at its head (global axes,
// times PNUM) for the head displacements u (global axes); zero when a pile
// solution leaves a non-zero status word.  kept, when given, receives the
// springs of the lateral solution (LLP3D).
void PILEFRC(int i, std::span<double, 6> F, std::span<const double, 6> u, int& IERR,
             LlpSprings* kept = nullptr);

// PILEFRC with the lateral solution the one solution on given springs
// (llp3d_on_springs); the axial and torsional solutions as in PILEFRC.
void pile_force_on_springs(int i, std::span<double, 6> F, std::span<const double, 6> u, int& IERR,
                           const LlpSprings& springs);

// How a tangent of the pile heads is formed: by central differences of the
// pile solutions (Plain), or with every lateral solution of the differences
// held on the springs of the pile's solution at u (Secant: the head
// stiffness of the pile on its secant springs, with the axial and torsional
// tangents).
enum class Tangent { Plain, Secant };

// K: head tangent stiffness of pile entry i at the head displacements u,
// column j the forces per unit displacement j, by central differences of
// the head forces (thirteen evaluations: u, then u + s_j e_j and u - s_j e_j).
void PILESTF(int i, std::span<double, 36> K, std::span<const double, 6> u, int& IERR,
             Tangent tangent);

// y = A x for a 6 x 6 matrix.
Vec6 mul6(const Mat6& A, const Vec6& x);

}  // namespace kesta
