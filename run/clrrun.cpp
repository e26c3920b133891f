// Clearing of the working tables at the start of a run (CLRRUN), so that a
// run depends only on its own input: a second run in the same process finds
// every table of the analysis as a freshly loaded library has it.
//
// Tables that a run reads before it writes them, or writes only in part,
// carried the previous run's values into the next one: the equivalent
// depths XEQ of the lower layers (computed once per layer and then kept)
// moved a layered group's cap, and a plate analysis after another run took
// hundreds of iterations instead of a dozen.  Rather than trust every table
// to be written in full before it is read, the reset clears all of them:
// everything of model/ but the input tables (the reader clears those
// itself, CLRINPUT) and what the lists of model/ mark as kept.  The lists
// give every table's fresh value and extent (model/declare.inc), and
// io/lists.inc names the lists.
//
// The large tables are cleared only as far as the previous run can have
// filled them: the pile-entry tables by the entries 1..NPILES+1 (the counts
// it left, which still stand when this runs, before the reader clears the
// input), the plate tables released (a plate analysis sizes them), the
// load-settlement rows by the property sets and the moment-curvature points
// by the sets that hold levels.  The tables start at zero in a fresh
// process, so nothing beyond those extents can hold data; writing the zeros
// of the rest would only commit tens of megabytes of untouched pages at the
// start of every run.
//
// Writes: the working tables of model/ (all but input.h, input_lines.h and
// the tables the lists keep) and the pile-warning counters.
//
// PILEPAGES, after the input is read, commits the pages of the rows of the
// pile entries 1..NPILES+1 of every pile-entry table (and of the pile
// loops' slots and the p-y, rigidity, node and lateral-solution blocks) on
// the threads of the team, before any pile loop.  A pile
// loop writes the rows of its entries on whichever thread takes them; were
// those the first writes of the pages, every thread would wait on the
// others' page faults, each page of a table holding the rows of
// neighbouring entries.  The contents stay as they are.
#include <algorithm>
#include <cstddef>
#include <span>
#include <vector>

#include "flexcap/plate.h"
#include "input/cleartables.h"
#include "io/pileloop.h"
#include "io/region.h"
#include "model/axial.h"
#include "model/capsol.h"
#include "model/control.h"
#include "model/criteria.h"
#include "model/curvefile.h"
#include "model/gencurves.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/loads.h"
#include "model/pages.h"
#include "model/pile_work.h"
#include "model/piles.h"
#include "model/pycache.h"
#include "model/pytables.h"
#include "model/results.h"
#include "model/run_state.h"
#include "model/slab.h"
#include "model/soilmov.h"
#include "model/warnings.h"
#include "model/working.h"
#include "run/steps.h"

namespace kesta {

namespace {

// How far each extent of the lists reaches in this run.
struct RunExtents {
    int whole = CLEAR_WHOLE;
    int kept = CLEAR_KEPT;
    int piles = 0;     // pile entries 1..NPILES+1
    int propsets = 0;  // load-settlement rows
    int mpsets = 0;    // moment-curvature sets up to the last with levels
};

RunExtents run_extents() {
    RunExtents e;
    e.piles = std::clamp(NPILES + 1, 1, MXPIL1);
    e.propsets = std::max(e.piles, MXPROP);
    for (int s = 1; s <= MXMPS; ++s)
        if (NMPLEV(s) != 0) e.mpsets = s;
    return e;
}

void clear_plate() {
    NPOIN = NELEM = NMATS = NNODE = NGAUS = NVFIX = 0;
    NNLOD = NNSTI = NDLOD = NDSTI = NCLOD = NCSTI = NELOD = NESTI = NCTSTI = KPILE = 0;
    DT = TINI = TEND = DTMIN = PLTOL = 0.0;
    MAXITER = NDOFN = NDIME = NSTRE = NPROP = NTYPE = NCASE = NEVAB = MAXFRONT = 0;
    SLABFREE();  // the tables its deck sized
    clear_all(GPOS, GWGT, KERRCK);
    clear_all(ELXY, SHPVAL, SHPDRV, SHPCAR, GPXY, DMEM, DPLT, BMEM, DBMEM, BPLT, DBPLT);
    clear_all(SRREC.DBP, SRREC.DBM, SRREC.GXY);
}

}  // namespace

void CLRRUN() {
    const RunExtents e = run_extents();
#define VALUE(extent, type, name, fresh) clear_value(name, fresh, e.extent);
#define TABLE(extent, name, ...) clear_table(name, e.extent);
#define MODEL_LIST(header)
#include "io/lists.inc"
#undef MODEL_LIST
#undef VALUE
#undef TABLE
    clear_plate();
}

namespace {

// The rows of each extent of the lists that PILEPAGES commits: those of the
// pile entries, none of the other extents.
struct NoRows {};
struct PileExtent {
    int piles = 0;
    NoRows whole, kept, propsets, mpsets;
};

template <class T>
void add_rows(std::vector<std::span<std::byte>>& ranges, T& t, int rows) {
    if (rows > 0) ranges.push_back(pile_rows(t, 1, rows));
}
// The along-pile result tables have their first write at the first load
// case (PENVINI).
void add_rows(std::vector<std::span<std::byte>>&, AlongPileTable&, int) {}
template <class T>
void add_rows(std::vector<std::span<std::byte>>&, T&, NoRows) {}

}  // namespace

void PILEPAGES() {
    PileExtent e;
    e.piles = std::clamp(NPILES + 1, 0, MXPIL1);
    std::vector<std::span<std::byte>> ranges;
#define VALUE(extent, type, name, fresh)
#define TABLE(extent, name, ...) add_rows(ranges, name, e.extent);
#define MODEL_LIST(header)
#include "io/lists.inc"
#undef MODEL_LIST
#undef VALUE
#undef TABLE
    // The loops' slots and the blocks their piles keep within a point.
    add_rows(ranges, PILESUM, e.piles);
    add_rows(ranges, PYBLK, e.piles);
    add_rows(ranges, EIBLK, e.piles);
    add_rows(ranges, NODEBLK, e.piles);
    add_rows(ranges, LLPBLK, e.piles);
    for (const std::span<std::byte>& r : ranges) prefer_huge_pages(r.data(), r.size());
    commit_pages_shared(ranges, NPILES);
}

}  // namespace kesta
