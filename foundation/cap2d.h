// The two-dimensional rigid-cap solution of one analysis point.  The cap
// freedoms are the first three components of the vectors (vertical and
// horizontal translation, rotation); the argument list is that of CAP3D.
#pragma once

#include "foundation/capdecide.h"
#include "foundation/ptdefn2d.h"

namespace kesta {

// kind 0 load case, 1 load combination, ctl the controls of that case or
// combination (CAPCONTROLS of its control block); KPYOP is set to 0 here (the caller
// keeps its print flag and restores it after the analyses); IERR is set to 4
// on a stop request and otherwise left as the pile loops leave it.  P holds
// the cap loads at load factor 1; loadrec and disprec receive the applied
// loads and the displacement of a level point with a solution; ptload,
// ptdisp, ptxyz (x vertical, y horizontal) and ptflags are the point of
// definition of a load case whose KPTDEF is above 0.  None of the inputs is
// changed.
void CAP2D(int kind, const CapControls& ctl, int& IERR, Vec6& loadrec, Vec6& disprec,
           const Vec6& P, const Vec6& ptload, const Vec6& ptdisp, const Vec3& ptxyz,
           const Flags6& ptflags);

// t: norm of the two translations; r: magnitude of the rotation.
void VNORM3(const Vec3& v, double& t, double& r);
// t: the larger magnitude of the two translations; r: that of the rotation.
void VMAX3(const Vec3& v, double& t, double& r);
void VCOPY3(const Vec3& a, Vec3& b);

// du := K^-1 R for the 3 x 3 tangent K by its adjugate; false (du not
// changed) when |det K| is at most DET_SINGULAR (foundation/caprules.h).
bool CAPSOLVE3(const Mat3& K, const Vec3& R, Vec3& du);

}  // namespace kesta
