// Shared state of the rigid-cap solutions: the first-evaluation flag and the
// work values of the passive cap resistance (the level-search words are in
// model/control.h).  Written on the main thread only, between the
// parallel pile loops.
#pragma once

#include "model/control.h"

namespace kesta {

inline int KFIRST = 0;  // 1 from the entry of a cap solution to its first force evaluation

// ---- passive cap resistance (lateral-load method) --------------------------
inline double CAPGAV = 0.0;  // mean GGROUND of the piles
inline double CAPDAV = 0.0;  // mean CAPRES of the piles

}  // namespace kesta
