// Beam-element stiffness matrices of the pile-head models and the static
// condensation that carries a pile's stiffness up from its tip.  Matrices are
// column-major: term (r,c) of an n x n matrix is element (r-1) + (c-1)*n.
#pragma once

#include <span>

namespace kesta {

// Planar element, degrees of freedom: 1 axial, 2 lateral, 3 rotation of the
// lower node, 4-6 the same of the upper node.  flag 1 adds the axial-force
// terms of Q (a positive Q lowers the lateral terms).  Every term is written.
void BEAMKG(double EI, double EA, double L, double Q, int flag, std::span<double, 36> K);

// Space-frame element, degrees of freedom: 1 axial, 2 lateral y, 3 lateral z,
// 4 torsion, 5 rotation about y, 6 rotation about z of the lower node, 7-12
// the same of the upper node.  EI1 serves the plane of y and rotation about
// z, EI2 the plane of z and rotation about y.  Every term is written.
void BEAMK12(double EI1, double EI2, double EA, double GJ, double L, double Q, int flag,
             std::span<double, 144> K);

// Condenses the n x n matrix A (destroyed) onto its last m degrees of
// freedom: C (m x m) receives A22 - A21 inv(A11) A12.  Gauss elimination
// without pivot search; an exactly zero pivot sets ierr 1 and leaves C zero.
void CONDNS(std::span<double> A, std::span<double> C, int n, int m, int& ierr);

}  // namespace kesta
