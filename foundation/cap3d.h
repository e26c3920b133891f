// The three-dimensional rigid-cap solution of one analysis point: load
// stepping with Newton iteration on the six cap freedoms (direct route) or on
// the bordered twelve-row system of a point of definition (mixed route), and
// what follows the stepping: flexibility records, the target block of a level
// point with its equivalent-stiffness pass, or the results pass.
#pragma once

#include "foundation/ptdefn.h"

namespace kesta {

// kind 0 load case, 1 load combination; print is not read; IERR is set to 4
// on a stop request and otherwise left as the pile loops leave it.
void CAP3D(int kind, int print, int& IERR, Vec6& loadrec, Vec6& disprec, Vec6& P,
           const Vec6& ptload, Vec6& ptdisp, const Vec3& ptxyz, const Flags6& ptflags);

// Euclidean norms of the translational (1-3) and rotational (4-6) parts.
void VNORM6(const Vec6& v, double& tnorm, double& rnorm);
// Largest magnitudes of the translational and rotational parts.
void VMAX6(const Vec6& v, double& tmax, double& rmax);

}  // namespace kesta
