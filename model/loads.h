// Distributed loads laid onto the piles for the load case or combination
// being analysed (pile-major: one pile entry's nodes are contiguous).
// Written by DLCASE, DLCOMB, DLCLEAR and DLAPPLY; read by the pile solvers
// and by DLAXRES.
#pragma once

#include "model/limits.h"
#include "model/table.h"

namespace kesta {

inline Arr1<int, MXPIL1> NDLNOD;                // nodes that carry load (NINCR+1), 0 none
inline Arr2<double, MXPIL1, MXINC + 1> DLDEP;   // node distance below the pile head
inline Arr2<double, MXPIL1, MXINC + 1> DLY;     // load per length, first lateral direction
inline Arr2<double, MXPIL1, MXINC + 1> DLZ;     // load per length, second lateral direction
inline Arr1<double, MXPIL1> DLAXH;              // axial head load of global distributed loads
inline int KDLAX = 0;                           // 1: some DLAXH was produced

}  // namespace kesta
