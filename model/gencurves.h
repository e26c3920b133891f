// Lists of the generated axial and torque-rotation curves that the input
// echo builds: how many there are and the pile entry whose property and head
// position define each of them (the curves are in model/axial.h).
#pragma once

#include "model/limits.h"
#include "model/table.h"

namespace kesta {

inline int NLSENT = 0;               // generated load-displacement curves
inline Arr1<int, MXGCV> LSGPIL;      // pile entry of generated curve h
inline int NTRENT = 0;               // generated torque-rotation curves
inline Arr1<int, MXGCV> TRGPIL;      // pile entry of generated curve h

}  // namespace kesta
