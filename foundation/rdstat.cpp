// RDSTAT: reads the equivalent-stiffness file of the latest analysis point
// back into EQKTOP (axial stiffness, torsional stiffness, axial force) and
// EQKNOD (lateral node springs, weighted by their tributary length).
// A file that ends early leaves the remaining entries as they were.
#include <algorithm>
#include <string>

#include "foundation/facnxt.h"
#include "input/names.h"
#include "io/files.h"
#include "io/rdfree.h"
#include "model/input.h"
#include "model/pile_work.h"
#include "model/run_state.h"
#include "model/working.h"

namespace kesta {

namespace {

bool skip(int unit, int records) {
    std::string line;
    for (int k = 0; k < records; ++k)
        if (!io::read_line(unit, line)) return false;
    return true;
}

// The records of pile entry i; false when the file ends or a value is bad.
bool read_pile(int unit, int i, bool three_d) {
    const int m = NINCR(IPROP(i));
    io::ReadError err;
    if (!skip(unit, 2)) return false;
    if (three_d) {
        if (!io::RDFREE(unit, err, EQKTOP(i, 3), EQKTOP(i, 1), EQKTOP(i, 2))) return false;
    } else {
        if (!io::RDFREE(unit, err, EQKTOP(i, 3), EQKTOP(i, 1))) return false;
    }
    double h = 0.0;
    if (!skip(unit, 1) || !io::RDFREE(unit, err, h)) return false;
    for (int j = 1; j <= m + 1; ++j) {
        double pos = 0.0, lat = 0.0, laz = 0.0;
        const bool ok = three_d ? io::RDFREE(unit, err, pos, lat, laz)
                                : io::RDFREE(unit, err, pos, lat);
        if (!ok) return false;
        EQKNOD(i, j) = three_d ? std::max(lat, laz) : lat;
    }
    EQKNOD(i, 1) *= h / 2.0;
    EQKNOD(i, m + 1) *= h / 2.0;
    for (int j = 2; j <= m; ++j) EQKNOD(i, j) *= h;
    return true;
}

}  // namespace

void RDSTAT() {
    const int unit = io::F_EQSTF;
    const bool three_d = KANTYP != 2;
    if (!OPENUSE(unit)) return;
    if (skip(unit, 2 + (three_d ? 6 : 3))) {
        for (int i = 1; i <= NPILES; ++i)
            if (!read_pile(unit, i, three_d)) break;
    }
    io::close_unit(unit);
}

}  // namespace kesta
