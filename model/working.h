// Working tables derived from the input by the echo and preparation step and
// read by the analysis: per pile entry, per pile property set, the section
// table, the soil layers and the soil profile, and the node tables that the
// node set-up rebuilds for a pile before its lateral solution.
#pragma once

#include "model/limits.h"
#include "model/table.h"

namespace kesta {

// ---- per pile entry (entry NPILES+1 is the cap pseudo-pile) ---------------
inline Arr1<int, MXPIL1> IPROP, ICONN, ICONNZ, ILSCUR, ITRCUR, IPYSET, PMTAB;
inline Arr1<double, MXPIL1> PILEX, PILEY, PILEZ, PALPHA, PBETA, PTHETA, GBATR;
inline Arr1<double, MXPIL1> PNUM, PFAXL, GTOP, GFREE, GGROUND, PSPRING, PSPRY;
inline Arr1<double, MXPIL1> CAPRES;
// Group multipliers in effect and the direction tables they come from.
inline Arr1<double, MXPIL1> PMULTP, PMULTY, PMULTPY, PMULTYY, PMULTPZ, PMULTYZ;

// ---- nodes of a pile entry (node i = 1 .. NINCR+1) ------------------------
inline Arr2<double, MXPIL1, MXNODE> ZNODE;   // depth below the origin, on the vertical
inline Arr2<double, MXPIL1, MXNODE> ZNODEP;  // depth along the pile axis
inline Arr2<int, MXPIL1, MXLAY> LNODE1, LNODE2;
// Layered soil: equivalent depth of a layer top, ultimate-resistance integral.
inline Arr2<double, MXPIL1, MXLAY> XEQ, PUSUM;

// ---- per pile property set ------------------------------------------------
inline Arr1<double, MXPROP> PLEN, HINC;
inline Arr1<int, MXPROP> NINCR, NSECT, KPTYPE;

// ---- section table (section j of property set b) --------------------------
inline Arr2<double, MXPROP, MXSEC + 1> SECTOP;  // slot NSECT+1: 1.2*PLEN sentinel
inline Arr2<double, MXPROP, MXSEC> SECBOT;
inline Arr2<double, MXPROP, MXSEC> SDIAT, SDIAB, SAREAT, SAREAB, SI1T, SI1B, SI2T, SI2B;
inline Arr2<double, MXPROP, MXSEC> SGJT, SGJB, SMNT, SMNB, SVNT, SVNB, SEMODT, SEMODB;
inline Arr2<double, MXPROP, MXSEC + 1> SEI1T, SEI2T;  // slot NSECT+1: copy of slot NSECT
inline Arr2<double, MXPROP, MXSEC> SEI1B, SEI2B;
inline Arr2<int, MXPROP, MXSEC> MPSET1, MPSET2, ISTYP;
inline Arr2<double, MXPROP, MXSEC> SDEP1, SDEP2;

// ---- soil layers ----------------------------------------------------------
inline int NLAYER = 0;
inline Arr1<int, MXLAY> LSOIL;
inline Arr1<double, MXLAY + 1> XTOP;  // slot NLAYER+1: bottom of the deepest layer
inline Arr1<double, MXLAY> XBOT;

// ---- soil profile ---------------------------------------------------------
// Columns: 1 k, 2 Er, 3 unit weight, 4 depth (of 1,2,5,6,7,9,10,11), 5 c,
// 6 friction angle, 7 e50, 8 depth (of 3), 9 tip resistance, 10 J, 11 side friction.
inline Arr2<double, MXPRF, 11> SOILPRF;
inline int NPRF = 0;   // points of the column-4 curves
inline int NPRFG = 0;  // points of the unit-weight curve

// ---- current control block -----------------------------------------------
inline int KSTATC = 0;      // loading type of the current case: 1 static, 0 cyclic
inline double CYCLES = 0.0; // load cycles of the current case

// ---- p-y mode words and the curve-store area ------------------------------
inline int KPYGEN = 0;    // 0 analysis mode, 1 whole curves
inline int KPYSTORE = 0;  // curve mode: 0 print, 1 store
inline int NPYPTS = 0;    // points of a whole curve (0: the 17 default points)
inline int IPYCUR = 0;    // requested curve being printed
inline int KCAPDIAM = 0;  // 1: the cap width is the diameter at every node
inline Arr1<double, MXPYD> PYSTY, PYSTP;
inline int KPYBG = 0;
inline double PYXBG = 0.0;
inline int KPYNOD = 0;

}  // namespace kesta
