// The two-dimensional rigid-cap solution of one analysis point.  The cap
// freedoms are the first three components of the vectors (horizontal and
// vertical translation, rotation); the argument list is that of CAP3D.
#pragma once

#include "foundation/ptdefn.h"

namespace kesta {

void CAP2D(int kind, int print, int& IERR, Vec6& loadrec, Vec6& disprec, Vec6& P,
           const Vec6& ptload, Vec6& ptdisp, const Vec3& ptxyz, const Flags6& ptflags);

}  // namespace kesta
