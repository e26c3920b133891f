// Tables the single-pile solvers read besides those of model/working.h,
// model/control.h, model/loads.h and model/pytables.h: the working copy of
// the moment-curvature sets, the equivalent lateral node
// stiffnesses and the cap's horizontal movement.  Their producers (input
// echo, analysis loop, passive cap) fill them before the pile solvers run.
#pragma once

#include "model/limits.h"
#include "model/table.h"
#include "model/pytables.h"  // the working copy of the input p-y curves

namespace kesta {

// ---- moment-curvature sets, working copy ----------------------------------
// Set s: NMPLEV(s) axial-load levels MPHAXL(s,l) (ascending), NMPPT(s,l)
// points of curvature MPHPHI2(s,l,k) (ascending) and moment MPHM(s,l,k).
inline Arr1<int, MXMPS> NMPLEV;
inline Arr2<double, MXMPS, MXMPC> MPHAXL;
inline Arr2<int, MXMPS, MXMPC> NMPPT;
inline Arr3<double, MXMPS, MXMPC, MXMPP> MPHPHI2, MPHM;

// ---- equivalent lateral stiffness of the nodes of a pile entry ------------
inline Arr2<double, MXPIL1, MXINC + 1> EQKNOD;
// Head values read back with them: 1 axial stiffness, 2 torsional
// stiffness, 3 axial force.
inline Arr2<double, MXPIL1, 3> EQKTOP;

// ---- horizontal cap movement of the latest lateral-load evaluation --------
inline double CAPHDS = 0.0;

}  // namespace kesta
