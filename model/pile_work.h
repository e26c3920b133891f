// Tables the single-pile solvers read besides those of model/working.h,
// model/control.h, model/loads.h and model/pytables.h: the working copy of
// the moment-curvature sets, the equivalent lateral node
// stiffnesses and the cap's horizontal movement.  Their producers (input
// echo, analysis loop, passive cap) fill them before the pile solvers run.
#pragma once

#include "model/limits.h"
#include "model/table.h"
#include "model/pytables.h"  // the working copy of the input p-y curves

namespace kesta {

#define KESTA_TABLES "model/pile_work.inc"
#include "model/declare.inc"

}  // namespace kesta
