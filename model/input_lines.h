// Lines of the input data file on which the reads that hold references to
// other tables, or section values, ended, kept by the input reader so that
// the checks after the whole file can name the line of a bad value.  Only
// the rows the current counts cover are meaningful; every run rewrites them
// as it reads.
#pragma once

#include "model/limits.h"
#include "model/table.h"

namespace kesta {

#define KESTA_TABLES "model/input_lines.inc"
#include "model/declare.inc"

}  // namespace kesta
