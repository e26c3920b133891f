// LLP2D: one pile row of the two-dimensional foundation under given head
// displacements, bent in the plane of the analysis on nonlinear soil
// springs; returns the lateral head force and head moment and, in the final
// passes of a point, records the row's results (PHEADST2D) or its equivalent
// stiffnesses.  DMINUP and DMAXUP update one envelope value.
#pragma once

#include <array>
#include <span>

#include "pile/llpplane.h"

namespace kesta {

// The working storage of one solution (a local of LLP2D).
struct Llp2dWork {
    LlpPlane p;             // the bending plane
    PileSlots Es;           // secant soil modulus (slot-indexed)
    PileSlots rel;          // deflection relative to the soil movement (slot-indexed)
    PileSlots fsm;          // modulus times movement (slot-indexed, input curves)
    PileSlots smy, smz;     // soil movement (node-indexed; smz stays zero)
    PileSlots nes, nfsm, nprc;  // node-indexed p-y results
    PileSlots load;         // node-indexed distributed-load buffer
    PileSlots axd, axf;     // axial movement and force along the pile (slot-indexed)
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
// keep, when given, receives the moduli and rigidity of the solution
// (LlpSecant, EI2 unused).  on, when given, replaces the secant iteration by
// the one solution on its moduli and rigidity.
void LLP2D(int pile, double yh, double th, double P, double& V, double& M, int& IERR,
           std::span<const double, 3> dloc, std::span<const double, 9> tmat, const PileSlots& axd,
           const PileSlots& axf, LlpSecant* keep = nullptr, const LlpSecant* on = nullptr);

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
