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
// solution leaves a non-zero status word.  ask: the share of the soil
// movements and the closure of the lateral solution.  kept, when given, receives the
// springs of the lateral solution (LLP3D); reuse is the lateral solution's
// part in the force vector's kept solutions (LLP3D).
void PILEFRC(int i, std::span<double, 6> F, std::span<const double, 6> u, int& IERR,
             const PileAsk& ask, LlpSprings* kept = nullptr, LlpReuse reuse = LlpReuse::None);

// PILEFRC with the lateral solution the one solution on given springs
// (llp3d_on_springs); the axial and torsional solutions as in PILEFRC.
void pile_force_on_springs(int i, std::span<double, 6> F, std::span<const double, 6> u, int& IERR,
                           const PileAsk& ask, const LlpSprings& springs);


// The difference steps of a tangent at the displacements u from the full
// steps `full` (one a component).  A pile-head response steepens towards no
// deflection (a soft-clay curve grows as the cube root of the deflection),
// so a difference over a step far beyond a component's own size is the
// chord of a response far softer than the one at the state, and an
// iteration on it overshoots a small solution and then grows rounding into
// a cycle about it.  So in a state near no deflection (its size, the
// largest component in full steps, a = max |u_j| / full_j, above 0 and
// below `whole`) each component takes a step STEP_SPAN times smaller than
// itself, at most the full step and at least STEP_ROUND a and STEP_LEAST
// full steps, which keeps every difference above the rounding of the
// forces at the state.  Every other state takes the full steps, a state
// at rest too (the first iteration of a stepping stays what it was; it is
// the iterations after it that a small load brings near no deflection).
// `whole` is STEP_WHOLE_3D for the pile heads (full steps 1e-7 in or its
// metric value, 1e-11 rad) and STEP_WHOLE_2D for the rows of the
// two-dimensional cap (full steps 100 times longer): both 0.01 in (0.25 mm)
// of translation.
inline constexpr double STEP_WHOLE_3D = 1.0e5;
inline constexpr double STEP_WHOLE_2D = 1.0e3;
inline constexpr double STEP_SPAN = 100.0;
inline constexpr double STEP_ROUND = 1.0e-5;
inline constexpr double STEP_LEAST = 1.0e-6;
void tangent_steps(std::span<const double> u, std::span<const double> full, double whole,
                   std::span<double> steps);

// K: head tangent stiffness of pile entry i at the head displacements u,
// column j the forces per unit displacement j, by central differences of
// the head forces (thirteen evaluations: u, then u + s_j e_j and u - s_j e_j;
// the steps s_j those of tangent_steps at u), formed as ask.tangent says,
// every solution at ask's share and closure.  reuse (Keep: the tangent of
// the state of the force vector in force) lets the evaluation at u, whose
// forces are not used, and every difference whose lateral inputs are
// bitwise those at u take the lateral solution the force vector kept (or
// the one at u when it kept none) instead of solving again; the forces
// and warnings are those of the thirteen solutions.
void PILESTF(int i, std::span<double, 36> K, std::span<const double, 6> u, int& IERR,
             const PileAsk& ask, LlpReuse reuse = LlpReuse::None);

// y = A x for a 6 x 6 matrix.
Vec6 mul6(const Mat6& A, const Vec6& x);

}  // namespace kesta
