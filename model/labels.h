// Unit labels and column headings, set once per run after the control record.
#pragma once

#include "model/table.h"
#include "model/text.h"

namespace kesta {

inline Text<3> ULLEN3, ULFRC3, ULTHR, ULRAD, ULDEG, ULLNG3, ULSHT3, ULCAP3;
inline Text<4> ULFRC4, ULCAP4;
inline Text<2> ULLEN2, ULPOW, ULLNG2, ULSHT2;
inline Text<1> ULSLSH, ULDASH, ULTWO, ULFOUR, ULCRT, ULBLNK, ULSTAR;
inline Text<5> ULSTR5;

// 25 along-pile quantities by 3 heading lines of 10 characters.
inline Arr2<Text<10>, 25, 3> COLLBL;
// Leading cells: lines 1-3 and the separator, 10 and 6 characters wide.
inline Arr1<Text<10>, 4> COLCEL10;
inline Arr1<Text<6>, 4> COLCEL6;

}  // namespace kesta
