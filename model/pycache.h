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

// The node set-up of a pile entry in an analysis point: the first solution
// of the entry in the point builds its node rows (ZNODE, ZNODEP, LNODE1,
// LNODE2, which stay in their tables) and its initial subgrade moduli,
// which every later solution of the point reads back.  Both depend on the
// entry's input alone.  Written only by the thread that evaluates its pile
// entry.
struct alignas(64) NodePile {
    long long point = 0;  // analysis point of the node rows (0: none)
    int kind = 0;         // 3: built by NODE, 2: by NODE2D
    long long epoint = 0; // analysis point of es (0: none)
    std::array<double, MXNODE> es{};  // initial subgrade moduli (slot-indexed)
};

// The lateral solution of a pile entry at the state of the force vector
// (LLPSTAMP): its inputs, the accuracy it closed to (PileAsk closure), whether it
// closed, its head forces and the springs it stood on.  A later solution of the same force vector and its
// tangent whose inputs are bitwise the same is this one; it writes the
// solution's warning again instead of solving.  Written only by the thread
// that evaluates its pile entry.
struct alignas(64) LlpPile {
    long long stamp = 0;  // LLPSTAMP when it was kept (0: none)
    long long point = 0;  // analysis point
    int capdiam = 0;      // KCAPDIAM
    bool open = false;    // it did not close
    double closure = 0.0;  // the closure it closed to (PileAsk closure)
    double yh = 0.0, th1 = 0.0, zh = 0.0, th2 = 0.0, P = 0.0;
    Arr1<double, MXNODE> axd, axf;
    double V1 = 0.0, V2 = 0.0, M1 = 0.0, M2 = 0.0;
    Arr1<double, MXNODE> es, ei1, ei2;
};

#define KESTA_TABLES "model/pycache.inc"
#include "model/declare.inc"

}  // namespace kesta
