// Soil movement at the pile nodes: the movement factor of the current load
// step and the per-pile copy of the movement profile in each pile's lateral
// axes (row G belongs to pile entry G and is written only by its own pile).
#pragma once

#include "model/limits.h"
#include "model/table.h"

namespace kesta {

#define KESTA_TABLES "model/soilmov.inc"
#include "model/declare.inc"

}  // namespace kesta
