// Generated axial and torsional pile-head curves: the load-settlement curve
// of a pile property (LSCURV), its torque-rotation curve (TRCURV) and the
// torque-rotation curves at the plot nodes of a pile entry that the curve
// data file carries (TRPLOTNODE).
#pragma once

#include <array>
#include <span>

#include "curves/axshape.h"

namespace kesta {

// Points per direction of a generated head curve.
inline constexpr int NGENPT = 9;

// Load-settlement curve of pile property p in direction 1 (uplift) or 2
// (compression), built along the soil profile for pile entry s: nine head
// loads HL and head movements HM (positive), stored into the rows of the
// load-settlement tables, with the axial and torsion curve report and the
// t-z detail tables.  ierr: the run status word (a lookup failure or the
// tip codes 32 and 33 end the call).
void LSCURV(int p, int direction, int number, int s, int& ierr, int& n,
            std::span<double, NGENPT> HL, std::span<double, NGENPT> HM);

// Torque-rotation curve of pile property p for pile entry s: nine head
// torques TH and head rotations RH, the same in both directions; direction
// 1 also prints the curve table, and the tip check uses the direction's tip
// area (codes 34 and 35).
void TRCURV(int p, int direction, int number, int s, int& ierr, int& n,
            std::span<double, NGENPT> TH, std::span<double, NGENPT> RH);

// ---- torque-rotation curves at the plot nodes -------------------------------
// What the node above left for the next node of the same block.
struct TRPlotState {
    int KPYBG = 0;                      // 1: the node above built a half-segment curve
    std::array<double, NTZPT> rot{};    // that curve: rotations
    std::array<double, NTZPT> trq{};    //             torques
};

// One plot node of the torsion block.
struct TRPlotNode {
    double depth = 0.0;                 // node depth below the origin
    int flag = 0;                       // 1: the segment below lies below the ground line
    int npts = 0;                       // points announced: NPLQW when flagged, else 0
    std::array<double, NTZPT> rot{};    // node curve (flag 1): rotations 1..10
    std::array<double, NTZPT> trq{};    //                      torques
};

// Node v (1..NPLINC+1) of pile entry i: the node record values and, for a
// flagged node, its torque-rotation curve.  Start each block with a fresh
// state and call the nodes in order; the writer keeps the shared flags from
// it (KPYBG0 := st.KPYBG before the call, KPYBG := st.KPYBG after it) and
// sets NPLPT.  A flagged tip without a half-segment curve above it (the
// ground line within half a segment above the tip) carries the zero curve.
// Sets PI to single-precision pi when it builds a curve.  Returns false when
// a lookup stored an end code in ierr (the block then stays incomplete).
bool TRPLOTNODE(int i, int v, TRPlotState& st, TRPlotNode& out, int& ierr);

}  // namespace kesta
