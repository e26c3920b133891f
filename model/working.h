// Working tables derived from the input by the echo and preparation step and
// read by the analysis: per pile entry, per pile property set, the section
// table, the soil layers and the soil profile, and the node tables that the
// node set-up rebuilds for a pile before its lateral solution.
#pragma once

#include "model/limits.h"
#include "model/table.h"

namespace kesta {

#define KESTA_TABLES "model/working.inc"
#include "model/declare.inc"

}  // namespace kesta
