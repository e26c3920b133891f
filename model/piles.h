// Working tables of the pile arrangement and the section table that the
// echo derives beside those of model/working.h: the cap entry, the 2-D row
// tables, the generated-curve numbers, the fourth pile angle, and the
// cross-section number and taper flag of each section of a property set.
#pragma once

#include "model/limits.h"
#include "model/table.h"

namespace kesta {

#define KESTA_TABLES "model/piles.inc"
#include "model/declare.inc"

}  // namespace kesta
