// Distributed loads laid onto the piles for the load case or combination
// being analysed (pile-major: one pile entry's nodes are contiguous).
// Written by DLCASE, DLCOMB, DLCLEAR and DLAPPLY; read by the pile solvers
// and by DLAXRES.
#pragma once

#include "model/limits.h"
#include "model/table.h"

namespace kesta {

#define KESTA_TABLES "model/loads.inc"
#include "model/declare.inc"

}  // namespace kesta
