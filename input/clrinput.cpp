// Clearing of the input tables at the start of a run.
//
// Every count, flag, value and text of the input data file goes back to zero
// or blank, so that an absent section, a zero count or a shorter list of a
// later run in the same process leaves zeros and not an earlier run's data.
// The large tables are cleared by rows: for each family of rows, the rows
// the reader filled since the last clearing (RDUSED) and the rows the
// current counts cover, whichever reach further.  The tables start at zero
// in a fresh process, so nothing else can hold data.  The list of the input
// tables (model/input.inc) gives each its fresh value and family.
// Writes: every table of model/input.h and RDUSED.
#include <algorithm>

#include "input/cleartables.h"
#include "input/rdinput.h"
#include "model/input.h"

namespace kesta {

namespace {

// How far each family of rows reaches in this run.
struct InputRows : InputExtents {
    int whole = CLEAR_WHOLE;
};

InputRows input_rows() {
    const InputExtents& u = RDUSED;
    InputRows e;
    e.cases = clear_extent(u.cases, NLCASE, MXCASE);
    e.combs = clear_extent(u.combs, NLCOMB, MXCOMB);
    e.dlsets = clear_extent(u.dlsets, NDLSET, MXDLS);
    e.piles = clear_extent(u.piles, std::max(NPIL2D, NPIL3D), MXPIL);
    e.props = clear_extent(u.props, NPROPI, MXPRPI);
    e.sects = clear_extent(u.sects, NSECTI, MXXSEC);
    e.layers = clear_extent(u.layers, NLAYERS, MXLAYI);
    e.pycurves = clear_extent(u.pycurves, NPYCUR, MXPYC);
    e.pysets = clear_extent(u.pysets, std::max(NPYSET, NPYSETS), MXPYS);
    e.lsgen = clear_extent(u.lsgen, NLSGI, MXGCV);
    e.trgen = clear_extent(u.trgen, NTRGI, MXGCV);
    e.lsuser = clear_extent(u.lsuser, NLSUCV, MXUCV);
    e.truser = clear_extent(u.truser, NTRUCV, MXUCV);
    e.mpsets = clear_extent(u.mpsets, NUMPST, MXMPS);
    e.smpents = clear_extent(u.smpents, NSMPH, MXSMP);
    e.pmsets = clear_extent(u.pmsets, NPMSET, MXPMS);
    return e;
}

}  // namespace

void CLRINPUT() {
    const InputRows e = input_rows();
#define VALUE(extent, type, name, fresh) clear_value(name, fresh, e.extent);
#define TABLE(extent, name, ...) clear_table(name, e.extent);
#include "model/input.inc"
#undef VALUE
#undef TABLE
}

}  // namespace kesta
