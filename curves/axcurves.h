// Generated axial and torsional pile-head curves: the load-settlement curve
// of a pile property (LSCURV) and its torque-rotation curve (TRCURV).
#pragma once

#include <span>

#include "curves/axshape.h"

namespace kesta {

// Points per direction of a generated head curve.
inline constexpr int NGENPT = 9;

// Load-settlement curve of pile property p in direction 1 (uplift) or 2
// (compression), built along the soil profile for pile entry s: nine head
// loads HL and head movements HM (positive), the head and tip movements
// stored into the rows of LSTOPM and LSTIPM, with the axial and torsion
// curve report and the t-z detail tables.  ierr: the run status word (a lookup failure or the
// tip codes 32 and 33 end the call).
void LSCURV(int p, int direction, int number, int s, int& ierr, int& n,
            std::span<double, NGENPT> HL, std::span<double, NGENPT> HM);

// Torque-rotation curve of pile property p for pile entry s: nine head
// torques TH and head rotations RH, the same in both directions; direction
// 1 also prints the curve table, and the tip check uses the direction's tip
// area (codes 34 and 35).
void TRCURV(int p, int direction, int number, int s, int& ierr, int& n,
            std::span<double, NGENPT> TH, std::span<double, NGENPT> RH);

}  // namespace kesta
