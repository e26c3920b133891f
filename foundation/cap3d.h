// The three-dimensional rigid-cap solution of one analysis point: load
// stepping with Newton iteration on the six cap freedoms (direct route) or on
// the bordered twelve-row system of a point of definition (mixed route), and
// what follows the stepping: flexibility records, the target block of a level
// point with its equivalent-stiffness pass, or the results pass.
//
// The floor foundation (foundation/): the rigid-cap solutions, their parallel
// pile loops, passive cap resistance, loads at a point, the result tables and
// writers; it may use the floors model to pile (the flexible cap above is
// handed in by the caller).
#pragma once

#include "foundation/capdecide.h"
#include "foundation/ptdefn.h"

namespace kesta {

// The plate analysis of the flexible cap, which the caller hands in (the
// driver hands FLEXCAP, of a floor above): one analysis point under the
// loads P, ending with IERR as the plate analysis leaves it.
using PlateAnalysis = void (*)(const Vec6& P, int& IERR);

// kind 0 load case, 1 load combination, ctl the controls of that case or
// combination (CAPCONTROLS of its control block); IERR is set to 4 on a stop request
// and otherwise left as the pile loops leave it.  P holds the cap loads at
// load factor 1, ptload, ptdisp, ptxyz and ptflags the point of definition
// of a load case whose KPTDEF is above 0; none of them is changed.  loadrec
// and disprec receive the applied loads and the displacement of a level
// point with a solution.  With a flexible cap (KFLEXC > 0) the point goes
// whole to plate; a call that hands no plate analysis ends with
// IERR_NOTAVAIL.
void CAP3D(int kind, const CapControls& ctl, int& IERR, Vec6& loadrec, Vec6& disprec,
           const Vec6& P, const Vec6& ptload, const Vec6& ptdisp, const Vec3& ptxyz,
           const Flags6& ptflags, PlateAnalysis plate = nullptr);

// Euclidean norms of the translational (1-3) and rotational (4-6) parts.
void VNORM6(const Vec6& v, double& tnorm, double& rnorm);
// Largest magnitudes of the translational and rotational parts.
void VMAX6(const Vec6& v, double& tmax, double& rmax);

}  // namespace kesta
