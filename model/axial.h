// Axial and torsional curves that the pile-head responses read: the
// load-settlement curves by pile property and the user and the generated
// load-displacement and torque-rotation curves.
#pragma once

#include "model/limits.h"
#include "model/table.h"

namespace kesta {

// ---- load-settlement curve of a pile property (NLSPT points: uplift points,
// the origin, compression points) -------------------------------------------
inline int NLSPT = 0;
inline Arr2<double, MXPIL1, MXUPT> LSTOPM, LSTOPL, LSTIPM, LSTIPL;

// ---- axial load-displacement curves: user curve u, generated curve g --------
inline Arr1<int, MXUCV> NLSUPT;
inline Arr2<double, MXUCV, MXUPT> LSUDSP, LSULOD;
inline Arr1<int, MXGCV> NLSGPT;
inline Arr2<double, MXGCV, MXUPT> LSGDSP, LSGLOD;

// ---- torque-rotation curves: user curve u, generated curve g ----------------
inline Arr1<int, MXUCV> NTRUPT;
inline Arr2<double, MXUCV, MXUPT> TRUROT, TRUTRQ;
inline Arr1<int, MXGCV> NTRPT;
inline Arr2<double, MXGCV, MXUPT> TRROT, TRTORQ;

}  // namespace kesta
