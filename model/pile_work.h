// Tables the single-pile solvers read besides those of model/working.h,
// model/control.h and model/loads.h: the working copies of the input p-y
// curves and of the moment-curvature sets, the equivalent lateral node
// stiffnesses and the cap's horizontal movement.  Their producers (input
// echo, analysis loop, passive cap) fill them before the pile solvers run.
#pragma once

#include "model/limits.h"
#include "model/table.h"

namespace kesta {

// ---- input p-y curves, working copy ---------------------------------------
// Set s, curve c: depth PYZTAB(s,c) below the origin (ascending), NPYP(s,c)
// points of deflection PYTABY(s,c,k) (ascending) and resistance PYTABP(s,c,k).
inline Arr1<int, MXPYS> NPYTAB;
inline Arr2<int, MXPYS, MXPYCV> NPYP;
inline Arr2<double, MXPYS, MXPYCV> PYZTAB;
inline Arr3<double, MXPYS, MXPYCV, MXPYPT> PYTABY, PYTABP;

// ---- moment-curvature sets, working copy ----------------------------------
// Set s: NMPLEV(s) axial-load levels MPHAXL(s,l) (ascending), NMPPT(s,l)
// points of curvature MPHPHI2(s,l,k) (ascending) and moment MPHM(s,l,k).
inline Arr1<int, MXMPS> NMPLEV;
inline Arr2<double, MXMPS, MXMPC> MPHAXL;
inline Arr2<int, MXMPS, MXMPC> NMPPT;
inline Arr3<double, MXMPS, MXMPC, MXMPP> MPHPHI2, MPHM;

// ---- equivalent lateral stiffness of the nodes of a pile entry ------------
inline Arr2<double, MXPIL1, MXINC + 1> EQKNOD;

// ---- horizontal cap movement of the latest lateral-load evaluation --------
inline double CAPHDS = 0.0;

}  // namespace kesta
