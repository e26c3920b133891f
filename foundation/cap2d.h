// The two-dimensional rigid-cap solution of one analysis point.  The cap
// freedoms are the first three components of the vectors (vertical and
// horizontal translation, rotation); the argument list is that of CAP3D.
#pragma once

#include "foundation/ptdefn2d.h"

namespace kesta {

// kind 0 load case, 1 load combination; print is the caller's print flag,
// which stays the caller's (KPYOP is only set to 0 here); IERR is set to 4 on
// a stop request and otherwise left as the pile loops leave it.  P holds the
// cap loads at load factor 1 and is not changed; loadrec and disprec receive
// the applied loads and the displacement of a level point with a solution;
// ptload, ptdisp, ptxyz (x vertical, y horizontal) and ptflags are the point
// of definition of a load case whose KPTDEF is above 0.
void CAP2D(int kind, int print, int& IERR, Vec6& loadrec, Vec6& disprec, Vec6& P,
           const Vec6& ptload, Vec6& ptdisp, const Vec3& ptxyz, const Flags6& ptflags);

// t: norm of the two translations; r: magnitude of the rotation.
void VNORM3(const Vec3& v, double& t, double& r);
// t: the larger magnitude of the two translations; r: that of the rotation.
void VMAX3(const Vec3& v, double& t, double& r);
void VCOPY3(const Vec3& a, Vec3& b);

// du := K^-1 R for the 3 x 3 tangent K by its adjugate; false (du not
// changed) when |det K| is at most 1e-14.
bool CAPSOLVE3(const Mat3& K, const Vec3& R, Vec3& du);

}  // namespace kesta
