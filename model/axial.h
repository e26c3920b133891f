// Axial and torsional curves that the pile-head responses read: the
// load-settlement curves by pile property and the user and the generated
// load-displacement and torque-rotation curves.
#pragma once

#include "model/limits.h"
#include "model/table.h"

namespace kesta {

#define KESTA_TABLES "model/axial.inc"
#include "model/declare.inc"

}  // namespace kesta
