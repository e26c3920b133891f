// Lists of the generated axial and torque-rotation curves that the input
// echo builds: how many there are and the pile entry whose property and head
// position define each of them (the curves are in model/axial.h).
#pragma once

#include "model/limits.h"
#include "model/table.h"

namespace kesta {

#define KESTA_TABLES "model/gencurves.inc"
#include "model/declare.inc"

}  // namespace kesta
