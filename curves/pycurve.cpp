// PYCURVE, the p-y dispatcher: for one pile entry it calls, for every soil
// layer that holds nodes of the pile, the generator of the layer's soil
// code, then zeroes the moduli above the ground line and stores GGROUND(G)
// measured from node 1.  Within an analysis point (PYBLOCKS) the first
// evaluation of a pile entry fills its depth-only block and every later one
// reads it back instead of calling the generators.  Writes GGROUND(G), the
// caller's node arrays, the block PYBLK(G) and, through the generators, XEQ,
// PUSUM and CAPRES of entry G; a lookup's end code goes to the caller's
// status word.  PYBLOCKS writes PYPOINT and NPYPNT (main thread, outside
// the pile loops); the pages of the blocks are committed before the pile
// loops with those of the other pile-entry tables (PILEPAGES).
#include "curves/pycurve.h"

#include "input/endcodes.h"
#include "model/input.h"
#include "model/pycache.h"
#include "model/table.h"
#include "model/working.h"

namespace kesta {

namespace {

// The user-curve generator reports no status.
void user_curves(int p, int L, int&, int G, int k, const py::NodeArrays& a) { PYUSER(p, L, G, k, a); }

}  // namespace

// The generator of each row of the table of criteria (model/criteria.h).
constexpr GeneratorRow GENERATORS[] = {
    {1, PYSCLAY},       // soft clay
    {2, PYSTCFW},       // stiff clay with free water
    {3, PYSTCL},        // stiff clay without free water
    {4, PYSAND},        // sand
    {5, user_curves},   // user-defined p-y curves
    {6, PYVUGLS},       // vuggy limestone
    {7, PYSILT},        // silt
    {8, PYAPISD},       // API sand
    {9, PYWROCK},       // weak rock
    {10, PYSTCLK},      // stiff clay without free water, with initial k
    {11, PYLIQS},       // liquefied sand
    {12, PYELAS},       // elastic subgrade
    {13, PYSCLJ},       // soft clay with user-defined J
    {14, PYSCLK},       // modified soft clay with initial k
};
static_assert(bound(GENERATORS, soil::CRITERIA),
              "GENERATORS: one generator for every row of soil::CRITERIA and no other");

std::span<const GeneratorRow> generator_rows() { return GENERATORS; }

PyGenerator py_generator(int code) {
    for (const GeneratorRow& g : GENERATORS)
        if (g.code == code) return g.generate;
    for (const GeneratorRow& g : ADDED_GENERATORS)
        if (g.code == code) return g.generate;
    return PYSCLAY;  // a code that is no row of the table: soft clay
}

void PYCURVE(int p, int& KERR, int G, int k, std::span<const double> Y, std::span<double> ES,
             std::span<const double> SMY, std::span<const double> SMZ, std::span<double> FSM,
             std::span<double> P) {
    // The status word may be shared by the threads of a pile loop: this call
    // works on its own copy and stores a code it found (the first code stored
    // stays).
    StatusWord status(KERR);
    int kerr = status.get();

    const int nodes = NPNODE(G);
    py::NodeArrays arrays{Y, ES, SMY, SMZ, FSM, P};
    // Analysis mode within an analysis point: the pile's depth-only block.
    const bool analysis = KPYGEN == KPYGEN_ANALYSIS && KPYOP == KPYOP_ANALYSIS;
    PyPile* block = PYPOINT != 0 && analysis ? &PYBLK(G) : nullptr;
    if (block != nullptr && block->point == PYPOINT && block->p == p && block->capdiam == KCAPDIAM) {
        py::replay_block(*block, G, k, arrays);
    } else {
        // The generators measure depths from the ground line of the pile.
        if (KPYOP == KPYOP_ANALYSIS || KPYOP == KPYOP_LISTED) GGROUND(G) = GFREE(G) + GTOP(G);
        if (block != nullptr) {
            block->point = 0;
            block->n = 0;
            arrays.record = block;
        }
        for (int L = 1; L <= NLAYER; ++L) {
            if (LNODE1(G, L) == 0) continue;
            if (KPYOP == KPYOP_ANALYSIS && LNODE1(G, L) == nodes && LNODE2(G, L) == nodes) continue;
            py_generator(LSOIL(L))(p, L, kerr, G, k, arrays);
        }
        // A block is kept only from an evaluation that failed nowhere.
        if (block != nullptr && kerr == 0 && block->n >= 0) {
            block->point = PYPOINT;
            block->p = p;
            block->capdiam = KCAPDIAM;
        }
    }
    if (kerr != 0) {
        status.set(kerr);
        return;
    }

#ifdef KESTA_BOUNDS_CHECK
    if (ES.size() < static_cast<std::size_t>(nodes)) table_index_fault(nodes, 1, static_cast<int>(ES.size()));
#endif
    const double ground =
        (KPYOP == KPYOP_ANALYSIS || KPYOP == KPYOP_LISTED) ? GFREE(G) + GTOP(G) : GGROUND(G);
    for (int i = 1; i <= nodes; ++i) {
        if (ZNODE(G, i) < ground) ES[static_cast<std::size_t>(i - 1)] = 0.0;
    }
    store_changed(GGROUND(G), ground - ZNODE(G, 1));
}

void PYBLOCKS(int on) {
    if (on == 0) {
        PYPOINT = 0;
        return;
    }
    PYPOINT = ++NPYPNT;
}

}  // namespace kesta
