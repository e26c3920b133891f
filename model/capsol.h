// Shared state of the rigid-cap solutions: the first-evaluation flag and the
// work values of the passive cap resistance (the level-search words are in
// model/control.h).  Written on the main thread only, between the
// parallel pile loops.
#pragma once

#include "model/control.h"

namespace kesta {

#define KESTA_TABLES "model/capsol.inc"
#include "model/declare.inc"

}  // namespace kesta
