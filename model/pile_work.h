// Tables the single-pile solvers and the parallel pile loops read besides
// those of model/working.h: the control values of the case being analysed,
// the per-case solution status, the working copies of the input p-y curves
// and of the moment-curvature sets, the distributed loads at the pile nodes,
// the equivalent lateral node stiffnesses and the cap's horizontal movement.
// Their producers (preparation, load assembly, analysis loop, passive cap)
// fill them before the pile solvers run.
#pragma once

#include "model/limits.h"
#include "model/table.h"

namespace kesta {

// ---- current control block (copied from the case or combination) --------
inline double TOLDEF = 0.0;  // deflection tolerance of the lateral solutions
inline int MAXITP = 0;       // iteration limit of a lateral solution
inline int KEIPRV = 0;       // 1: bending stiffness from the previous solution
inline int KAXVAR = 0;       // 1: axial load varies along the pile
inline int NTHUSR = 0;       // requested thread count, 0 = automatic

// ---- per-case solution status (1: a pile did not close) ------------------
inline int KSTAT = 0;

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

// ---- distributed loads at the pile nodes ----------------------------------
// NDLNOD(i) points (0 = none) at distances DLDEP(i,k) below the pile head
// (ascending) with the loads DLY(i,k), DLZ(i,k) in the two lateral directions.
inline Arr1<int, MXPIL> NDLNOD;
inline Arr2<double, MXPIL, MXINC + 1> DLDEP, DLY, DLZ;

// ---- equivalent lateral stiffness of the nodes of a pile entry ------------
inline Arr2<double, MXPIL1, MXINC + 1> EQKNOD;

// ---- horizontal cap movement of the latest lateral-load evaluation --------
inline double CAPHDS = 0.0;

}  // namespace kesta
