// Shared state of the rigid-cap solutions: the first-evaluation flag, the
// level-search words of a stiffness-estimation point and the work values of
// the passive cap resistance.  Written on the main thread only, between the
// parallel pile loops.
#pragma once

namespace kesta {

inline int KFIRST = 0;  // 1 from the entry of a cap solution to its first force evaluation

// ---- level search of a stiffness-estimation point ----------------------------
inline int KTGT = 0;      // 1 while a level point is analysed
inline int TGTSTATE = 0;  // 3 single, 2 search goes on, 1 last allowed, 0 finished, -1 failed
inline int TGTDOF = 0;
inline double TGTVAL = 0.0, TGTDSP = 0.0, TGTTOL = 0.0, TGTFAC = 0.0;

// ---- passive cap resistance (lateral-load method) --------------------------
inline double CAPGAV = 0.0;  // mean GGROUND of the piles
inline double CAPDAV = 0.0;  // mean CAPRES of the piles

}  // namespace kesta
