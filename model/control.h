// The current control block: the control values of the load case or
// combination being analysed (KSTATC and CYCLES are in model/working.h,
// NTHMAX in model/run_state.h, KSTIF in model/input.h).  The echo leaves the
// values of the last block it printed; the analysis copies them again before
// every case and combination.
#pragma once

namespace kesta {

inline double TOLCAP = 0.0, TOLDEF = 0.0, FINC = 0.0, FINCMIN = 0.0;
inline double TOLDSP2 = 0.0, TOLROT2 = 0.0;
inline int MAXITF = 0, MAXITP = 0;
inline int KPRINT = 0, NPREVY = 0;
inline int KALTOL = 0, KAXVAR = 0, KEIPRV = 0;
inline int NTHUSR = 0;
inline int NLEV = 0;  // foundation-stiffness levels of the current case

}  // namespace kesta
