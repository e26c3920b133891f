// The depth-only p-y block of every pile entry: what the p-y criteria
// compute at a node from its depth, its soil and its pile alone (ultimate
// resistances, wedge factors, transition depths, curve constants) and the
// reduction factors along depth, recorded by the first evaluation of the
// pile in an analysis point and read by every later one of that point.
// Only the deflection-dependent part of a curve is evaluated again.
//
// A pile's block is one contiguous row: the entries in the order in which
// the generators treat the nodes (cap pass first, then layer by layer), so
// that reading it back writes the node arrays exactly as the generators do.
// It is written only by the thread that evaluates its pile entry.
#pragma once

#include <array>
#include <cstdint>

#include "model/limits.h"
#include "model/table.h"

namespace kesta {

constexpr int MXPYW = 11;      // words of curve constants of one node
constexpr int MXPYE = MXNODE;  // entries of one pile's block

// One treated node.
struct PyEntry {
    std::array<double, MXPYW> w{};  // the criterion's curve constants
    double pf = 0.0, yf = 0.0;      // reduction factors along depth at the node
    std::int16_t i = 0;             // node
    std::int8_t pass = 0;           // 1 the cap pass, 2 the node pass
    std::int8_t code = 0;           // family of the curve constants (curves/pyframe.h); 0 above the ground line
};

// The block of one pile entry and what it was filled for.
struct PyPile {
    long long point = 0;  // analysis point of the block (0: none)
    int p = 0, capdiam = 0, n = 0;  // property set, KCAPDIAM, entries in use
    std::array<PyEntry, MXPYE> e{};
};

// The flexural rigidities of a pile entry's slots as its section table gives
// them at the node depths (before any moment-curvature update), in both
// bending planes: recorded by the first lateral solution of the entry in an
// analysis point and read back by every later one.  Written only by the
// thread that evaluates its pile entry.
struct EiPile {
    long long point = 0;  // analysis point of the block (0: none)
    int planes = 0;       // bending planes it holds
    std::array<double, MXNODE> ei1{}, ei2{};
};

#define KESTA_TABLES "model/pycache.inc"
#include "model/declare.inc"

}  // namespace kesta
