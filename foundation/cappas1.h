// Passive resistance of an embedded pile cap, lateral-spring method: the cap
// is a short rigid pseudo-pile (entry NPILES+1) on the p-y springs of the
// soil at its face, CAPINC increments over its thickness CAPTK2.  Everything
// runs on the calling thread between parallel loops.
#pragma once

#include "foundation/ptdefn.h"
#include "model/limits.h"

namespace kesta {

// Property slot of the cap pseudo-pile: the input fills at most MXPRPI
// slots, so the last slot of the table is free for it.
constexpr int KPCAP = MXPROP;

// Describes the pseudo-pile to the p-y generator and sets up its nodes:
// property slot KPCAP (CAPINC increments over CAPTK2, one section of the cap
// width), group factors 1, CAPBOT and the node depths and layer ranges of
// the pile node set-up.  A pseudo-pile below the soil profile stores end
// code 3 in IERR and writes the fatal message.
void CAPNODE(int& IERR);

// F: the spring force of the soil on the cap at the origin for the cap
// displacement u; 0 when IERR is or becomes non-zero.
void CAPPAS1(Vec6& F, const Vec6& u, int& IERR);
// Its tangent by central differences; K is 0 after a non-zero status word.
void CAPPASK1(Mat6& K, const Vec6& u, int& IERR);
// Fh: the force at the head of the pseudo-pile (global axes) for the head
// displacement uh; 0 when IERR is or becomes non-zero.
void PHEAD3D(Vec6& Fh, const Vec6& uh, int& IERR);
// The rigid-profile spring integration in the pseudo-pile's axes: head
// deflections y0, z0 and rotations thz, thy give the head forces Qy, Qz and
// moments Mz, My.  The nodes must have been set up (CAPNODE).  A non-zero
// status word from the p-y generator leaves the outputs untouched.
void PQUICK3D(double y0, double thz, double z0, double thy, double& Qy, double& Qz, double& Mz,
              double& My, int& IERR);

}  // namespace kesta
