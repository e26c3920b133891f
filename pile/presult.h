// Results of a closed lateral pile solution in the final passes of a point:
// the derived quantities along the pile (slopes, moments, shears, soil
// reactions, stresses, capacity ratios), the pile-head and along-pile records
// with their envelopes (PHEADST, PRESCPY, PENVMAX), the pile-axis to global
// rotation of a vector (PBATTR), and the equivalent stiffnesses of the
// stiffness pass with the initial curve slopes they fall back on (AXSLOPE,
// TRSLOPE).  Everything runs inside the parallel pile loops and writes only
// the pile's own rows of the result and equivalent-stiffness tables.
#pragma once

#include <array>
#include <span>

#include "model/results.h"
#include "pile/llp3d.h"

namespace kesta {

// Along-pile record of one pile: (quantity 1..25, node slot 1..107), node slot
// fastest, the order in which a solver hands its values on.
using PalRecord = AlongPileTable::Plane;

// Slope S and moment M = -EI y'' at slots 4..t+1, shear V = P S - M' at
// slots 4..t (forward difference at the head), soil reaction p = Es y at
// slots 4..t, of one bending plane.
struct PlaneResults {
    PileSlots S, M, V, p;
};
void plane_results(const LlpPlane& pl, const PileSlots& Es, double h, int t, PlaneResults& r);

// Stress and the two capacity ratios of the section of pile entry `pile`
// (property b) at depth d under axial force P, moments M1, M2 and shears V1,
// V2 (M2 = V2 = 0 and second = false for a pile bent in one plane).
struct SectionDemand {
    double stress = 0.0, mratio = 0.0, vratio = 0.0;
};
SectionDemand section_demand(int pile, int b, double d, double P, double M1, double M2, double V1,
                             double V2, bool second);

// Pile-head record: global displacements and reactions, pile-axis
// displacements and reactions and the head stress (columns 1-26).
void PHEADST(int pile, double stress, std::span<const double, 6> gdisp,
             std::span<const double, 6> ldisp, std::span<const double, 6> greac,
             std::span<const double, 6> lreac);

// rec(q, k) = (*q[q-1])(k) for the 25 quantities.
void PRESCPY(PalRecord& rec, const std::array<const PileSlots*, NPALQ>& q);

// Slots 4..t of rec into PALCUR of the pile, with the envelopes.
void PENVMAX(int pile, int t, const PalRecord& rec);

// (a, b, c) in pile axes (axial, lateral 2, lateral 3) to global (X, Y, Z).
void PBATTR(int pile, double a, double b, double c, double& X, double& Y, double& Z);

// Initial slopes of the pile's load-settlement and torque-rotation curves:
// the first segment that ends at a non-negative displacement.
double AXSLOPE(int pile);
double TRSLOPE(int pile);

// The recording of a closed three-dimensional solution (KFLAG 1: results;
// KFLAG 2: equivalent stiffnesses).  P, T: head axial force and torque;
// V1, V2, M1, M2: the head outputs; dloc, tmat, axd, axf: as LLP3D received
// them.  The recorded soil reaction of each plane is the spring force on the
// pile, Es (deflection - soil movement), at every node.  w.p1.w and w.p2.w
// are set back to the plain loads with soil movement.
void PRESULT3D(int pile, Llp3dWork& w, double P, double T, double V1, double V2, double M1,
               double M2, std::span<const double, 6> dloc, std::span<const double, 36> tmat);

}  // namespace kesta
