// LLP2D: one pile row of the two-dimensional foundation under given head
// displacements, bent in the plane of the analysis on nonlinear soil
// springs; returns the lateral head force and head moment and, in the final
// passes of a point, records the row's results (PHEADST2D) or its equivalent
// stiffnesses.  DMINUP and DMAXUP update one envelope value.
#pragma once

#include <array>
#include <span>

#include "model/pileask.h"
#include "pile/llpplane.h"

namespace kesta {

// The working storage of one solution: the shared arrays and the bending
// plane (a local of the solver).
struct Llp2dWork : LlpWork {
    LlpPlane p;  // the bending plane
};

// pile: row entry; yh: lateral head displacement; th: head rotation (a
// fixed head imposes the head slope th); P: head axial force times PFAXL.
// Outputs V (lateral head force) and M (head moment).  IERR: the status
// word.  dloc: the 3 pile-axis head displacements; tmat: pile-axis to
// global 3 x 3 (column-major); axd, axf: axial movement and force along the
// pile (slot-indexed).
//
// A solution that does not close within MAXITP iterations writes its
// warning, sets KSTAT = 1 and returns the head forces of its last solution,
// which the final passes of a point record as the row's results.
//
// kept, when given, receives the springs of the solution (EI2 unused).
void LLP2D(int pile, double yh, double th, double P, double& V, double& M, int& IERR,
           std::span<const double, 3> dloc, std::span<const double, 9> tmat, const PileSlots& axd,
           const PileSlots& axf, const PileAsk& ask, LlpSprings* kept = nullptr);

// The one solution of row entry `pile` on given springs (those LLP2D kept
// of a solution of the same analysis point): the set-up of LLP2D, then the
// moduli and rigidity of `springs`, the soil-movement load following the
// moduli, and one linear solve for the head force and moment.  No secant
// iteration, no rigidity update, no closure test or warning, no results
// pass, no status word: linear in the head displacements.  Arguments as
// for LLP2D.
void llp2d_on_springs(int pile, double yh, double th, double P, double& V, double& M,
                      const PileSlots& axd, const PileSlots& axf, const PileAsk& ask,
                      const LlpSprings& springs);

// The row's pile-head record: v holds columns 1-7 then columns 14-20.
void PHEADST2D(int pile, const std::array<double, 14>& v);

// a = b when a > b (DMINUP), when b > a (DMAXUP); else a is unchanged.
inline void DMINUP(double& a, double b) {
    if (a > b) a = b;
}
inline void DMAXUP(double& a, double b) {
    if (b > a) a = b;
}

}  // namespace kesta
