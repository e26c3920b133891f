// The current control block: the control values of the load case or
// combination being analysed (KSTATC and CYCLES are in model/working.h,
// NTHMAX in model/run_state.h, KSTIF in model/input.h), the loop words of the
// analysis and the per-case solution status.  The echo leaves the values of
// the last block it printed; the analysis copies them again before every case
// and combination.  Written only outside the parallel pile loops, except
// KSTAT, which the pile solvers set to 1 (always the same value) on
// non-closure.
#pragma once

#include "model/limits.h"
#include "model/table.h"

namespace kesta {

inline double TOLCAP = 0.0, TOLDEF = 0.0, FINC = 0.0, FINCMIN = 0.0;
inline double TOLDSP2 = 0.0, TOLROT2 = 0.0;
inline double RFBEND = 1.0, RFSHEAR = 1.0;  // resistance factors (combinations)
inline int MAXITF = 0, MAXITP = 0;
inline int KPRINT = 0, NPREVY = 0;
inline int KALTOL = 0, KAXVAR = 0, KEIPRV = 0;
inline int NTHUSR = 0;
inline int NLEV = 0;  // foundation-stiffness levels of the current case
inline int NPOINTS = 1;

// ---- loop words of the analysis ------------------------------------------
inline int ICOMB = 0;   // 0 in the case loop, else the combination number
inline int ILOAD = 0;   // case number, or combination number in the second loop
inline int IPOINT = 0;  // analysis point of the case
inline int ILOOP = 0;   // analysis of the point
inline int KSTEST = 0;  // 2 at a flexibility DOF point, else 0

// Print level and node interval of the current results, stored by the cap
// solution just before it writes them.
inline int KENPCUR = 0, NENDCUR = 0;

// Per-case solution status: 1 a pile did not converge, 2 singular cap
// stiffness, 3 pile capacity warnings present, 4 an axial t-z march did not
// converge (stored by the axial pile response).
inline int KSTAT = 0;

// Stiffness-estimation data of the current case.
inline Arr1<double, MXSTL> STIFPAR;

// ---- target-deflection search of a level point ------------------------------
// KTGT 1 while a level point is analysed; TGTSTATE 3 single analysis, 2 the
// search goes on, 1 last allowed analysis, 0 finished, -1 failed; target
// degree of freedom, target displacement, displacement reached, tolerance in
// percent and current factor.  The history holds the latest MXHIST pairs of
// target-DOF displacement and factor, oldest first; PRVDSP, PRVFAC the pair
// of the first analysis of the first level point.
constexpr int MXHIST = 20;
inline int KTGT = 0, TGTSTATE = 0, TGTDOF = 0;
inline double TGTVAL = 0.0, TGTDSP = 0.0, TGTTOL = 0.0, TGTFAC = 0.0;
inline int NHIST = 0;
inline Arr1<double, MXHIST> HISTD, HISTF;
inline double PRVDSP = 0.0, PRVFAC = 0.0;

}  // namespace kesta
