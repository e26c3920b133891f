// Soil movement at the pile nodes: the movement factor of the current load
// step and the per-pile copy of the movement profile in each pile's lateral
// axes (row G belongs to pile entry G and is written only by its own pile).
#pragma once

#include "model/limits.h"
#include "model/table.h"

namespace kesta {

inline double SMFACT = 0.0;  // factor on the node movements of the current load step
inline Arr2<double, MXPIL1, MXSMV> SMVDEP;  // depth of point k below the origin
inline Arr2<double, MXPIL1, MXSMV> SMVY;    // movement along the first lateral axis
inline Arr2<double, MXPIL1, MXSMV> SMVZ;    // movement along the second lateral axis

}  // namespace kesta
