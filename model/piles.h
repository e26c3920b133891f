// Working tables of the pile arrangement and the section table that the
// echo derives beside those of model/working.h: the cap entry, the 2-D row
// tables, the generated-curve numbers, the fourth pile angle, and the
// cross-section number and taper flag of each section of a property set.
#pragma once

#include "model/limits.h"
#include "model/table.h"

namespace kesta {

inline double CAPBOT = 0.0;  // head depth of the cap entry NPILES+1
inline double CAPTK2 = 0.0;  // cap thickness used by the cap entry

inline Arr1<double, MXPIL1> PILEYC;  // lateral coordinate of a 2-D pile row
inline Arr1<double, MXPIL1> ROWSP;   // out-of-plane spacing of a 2-D pile row
inline Arr1<double, MXPIL1> PANG4;   // fourth pile angle, always 0
inline Arr1<int, MXPIL1> ILSGEN;     // number of the generated load-settlement curve
inline Arr1<int, MXPIL1> ITRGEN;     // number of the generated torque-rotation curve

inline Arr2<int, MXPROP, MXSEC> ISECNO;  // cross section of section s of property p
inline Arr2<int, MXPROP, MXSEC> ISECK;   // taper flag of that cross section

}  // namespace kesta
