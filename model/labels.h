// Unit labels and column headings, set once per run after the control record.
#pragma once

#include "model/table.h"
#include "model/text.h"

namespace kesta {

#define KESTA_TABLES "model/labels.inc"
#include "model/declare.inc"

}  // namespace kesta
