// Run-wide state: the file names of "Names.dat", the run constants, timers
// and thread counts, and the phase word of a case.
#pragma once

#include "model/text.h"

namespace kesta {

// ---- "Names.dat" ------------------------------------------------------------
inline Text<12> VERSTR;
inline Text<256> FINPUT, FECHO, FRESLT, FSUMRY, FPLOT, FRUNTM, FSTATUS, FGRAPH, FPROGR,
    FAXCRV, FFLXSC, FSTFSC, FENVSC, FSTOP, FEQSTF, FSTFMX, FWARNS, FDEBUG, FTZDET, FCURVE,
    FDIAG, FSUMSC, FMPHI;

// ---- run constants ----------------------------------------------------------
inline int METHOD = 0;
inline int KBATTR = 0;

// ---- timers (seconds of wall-clock time) ------------------------------------
inline double TTOTAL = 0.0, TCASE = 0.0, TLAP = 0.0, TPARAL = 0.0, TSERIAL = 0.0,
              TPRINT = 0.0;

// ---- thread counts -----------------------------------------------------------
inline int NPROC = 0, NTHMAX = 0, NTHMX2 = 0;

// ---- phase of a case's cap analysis ----------------------------------------
inline int KFLAG = 0;

// ---- value read by the latest stop-request poll ------------------------------
inline int KSTOP = 0;

}  // namespace kesta
