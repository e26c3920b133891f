// The slots of the parallel pile loops (foundation/pilesum.h): what each
// pile entry adds to the loop's sum and the records it writes, kept apart
// per pile entry until the loop has ended and then taken in pile order.
#pragma once

#include <array>

#include "io/files.h"
#include "model/limits.h"
#include "model/table.h"

namespace kesta {

// Values of one pile entry's contribution: up to a 6 x 6 matrix.
constexpr int MXSUM = 36;

// One contribution on cache lines of its own, so that the threads that
// fill neighbouring slots never write the same line.
struct alignas(64) PileSum {
    std::array<double, MXSUM> v{};
};

#define KESTA_TABLES "io/pileloop.inc"
#include "model/declare.inc"

}  // namespace kesta
