// LLP3D: one pile of the three-dimensional foundation under given head
// displacements, bent in two lateral planes on nonlinear soil springs;
// returns the lateral head forces and head moments.
#pragma once

#include <span>

#include "pile/llpplane.h"

namespace kesta {

// The working storage of one solution: both planes, the shared secant
// moduli and relative displacement, the soil movement and the p-y outputs.
// It lives on the calling thread (a local of LLP3D).
struct Llp3dWork {
    LlpPlane p1, p2;        // first plane (y, about axis 3), second plane (z, about axis 2)
    PileSlots Es;           // secant soil modulus (slot-indexed)
    PileSlots rho;          // displacement relative to the soil movement (slot-indexed)
    PileSlots fsm;          // modulus times movement (slot-indexed, input curves)
    PileSlots smy, smz;     // soil movement (node-indexed)
    PileSlots nes, nfsm, nprc;  // node-indexed p-y results
    PileSlots load;         // node-indexed distributed-load buffer
    PileSlots axd, axf;     // axial movement and force along the pile (slot-indexed)
};

// pile: entry; yh, th1: head deflection and rotation term of the first plane
// (component 2 and minus component 6 of the pile-axis head displacements);
// zh, th2: those of the second plane (components 3 and 5); P: head axial
// force times PFAXL; T: head torque.  Outputs V1, V2 (lateral head forces),
// M1, M2 (head moments).  IERR: the status word.  dloc: pile-axis head
// displacements; tmat: pile-axis to global 6 x 6 (column-major); axd, axf:
// axial movement and force along the pile (slot-indexed).
//
// A solution that does not close within MAXITP iterations writes its
// warning, sets KSTAT = 1 and returns the head forces of its last solution,
// which the final passes of a point record as the pile's results.
//
// keep, when given, receives the moduli and rigidities of the solution.  on,
// when given, replaces the secant iteration by the one solution on its
// moduli and rigidities (the soil-movement loads follow those moduli).
void LLP3D(int pile, double yh, double th1, double zh, double th2, double P, double T,
           double& V1, double& V2, double& M1, double& M2, int& IERR,
           std::span<const double, 6> dloc, std::span<const double, 36> tmat,
           const PileSlots& axd, const PileSlots& axf, LlpSecant* keep = nullptr,
           const LlpSecant* on = nullptr);

}  // namespace kesta
