// Unit labels and column headings of the reports: the UL* label fields of
// the run's unit system and the along-pile column headings, COLLBL, and
// their leading cells, COLCEL10 and COLCEL6 (list model/labels.inc).  Set
// once per run right after the control record is read (UNITLBL and
// COLHEAD, input/labels.cpp) and only read after that.
#pragma once

#include "model/table.h"
#include "model/text.h"

namespace kesta {

#define KESTA_TABLES "model/labels.inc"
#include "model/declare.inc"

}  // namespace kesta
