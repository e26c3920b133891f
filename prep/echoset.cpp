// ECHOSET: the values that every pile loop reads as settled, set once before
// the analysis: HINC and the section sentinels of every property set that
// has increments, the layer-top slot XTOP(NLAYER+1) and PI.
#include "input/lookups.h"
#include "model/input.h"
#include "model/working.h"
#include "prep/echo.h"

namespace kesta {

void ECHOSET() {
    for (int p = 1; p <= MXPROP; ++p) {
        if (NINCR(p) < 1) continue;
        HINC(p) = PLEN(p) / NINCR(p);
        SECSENT(p);
    }
    if (NLAYER >= 1) XTOP(NLAYER + 1) = XBOT(NLAYER);
    PI = 3.141592653589793;
}

}  // namespace kesta
