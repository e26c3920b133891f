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

// PILESUM(i): the contribution of pile entry i to the loop that ran last.
inline Arr1<PileSum, MXPIL1> PILESUM;
// PILEREC(k): the records written while the k-th pile entry of the loop's
// window (pile entry k when the loop has a single window) was handled, held
// until the window has ended (empty between loops).
inline Arr1<io::RecordBlock, MXPIL1> PILEREC;

}  // namespace kesta
