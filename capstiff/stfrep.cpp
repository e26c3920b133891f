// Report lines of a level point of the level-based estimation: the point and
// its factor, the target-deflection line (TGTREP) and the equivalent load
// and cap displacement at the origin (STFREP).  Writes the results, summary
// and graphics files; no table.
#include <cstddef>

#include "capstiff/capstiff.h"
#include "input/intpart.h"
#include "input/units.h"
#include "io/files.h"
#include "io/format.h"
#include "io/writers.h"
#include "model/control.h"
#include "model/labels.h"

namespace kesta {

// Builds one line on the given unit from several unfinished writes; the $ in each format holds the
// line open until WREOL closes it, so a return between the first write and WREOL would leave a
// partial line.
void TGTREP(int unit, int L, int kantyp, double tgtdsp, double tgtval) {
    // A zero in this slot means there is no target to report. STFREP relies on this test, since it
    // calls without checking.
    if (STIFPAR(L + 1) == 0.0) return;
    const int dof = INTPART(STIFPAR(L + 2));
    const char* text = nullptr;
    switch (dof) {
        case 1: text = "(5X,'  DISPLACEMENT X,',$)"; break;
        case 2: text = "(5X,'  DISPLACEMENT Y,',$)"; break;
        // Code 3 depends on the analysis: with kantyp 2 the third component is the rotation about
        // Z, otherwise it is the displacement along Z.
        case 3: text = kantyp != 2 ? "(5X,'  DISPLACEMENT Z,',$)" : "(5X,'      ROTATION Z,',$)"; break;
        case 4: text = "(5X,'      ROTATION X,',$)"; break;
        case 5: text = "(5X,'      ROTATION Y,',$)"; break;
        case 6: text = "(5X,'      ROTATION Z,',$)"; break;
        default: break;
    }
    // Lengths carry their unit; rotations do not.
    const bool length = dof < 3 || (dof == 3 && kantyp == 3);
    if (text) fmt::write(unit, text);
    fmt::write(unit, "('  TARGET =',$)");
    WRREAL(unit, 13, 5, tgtval);
    if (text && length) fmt::write(unit, "(' ',A2,$)", ULLEN2);
    fmt::write(unit, "(' , COMPUTED =',$)");
    WRREAL(unit, 13, 5, tgtdsp);
    if (length) fmt::write(unit, "(' ',A2,$)", ULLEN2);
    WREOL(unit);
}

void STFREP(int L, int kantyp, int n, double factor, double tgtdsp, double tgtval,
            const Vec6& load, const Vec6& disp) {
    // Number of components printed from the six-term vectors: the first three when kantyp is 2,
    // otherwise all six.
    const int nd = kantyp == 2 ? 3 : 6;
    fmt::write(io::F_SUMRY, "(/,4X,'   N:',I5,'  FACTOR :',F10.4)", n, factor);
    fmt::write(io::F_GRAPH, "(4X,'    1','   N:',I5,'  FACTOR :',F10.4)", n, factor);
    TGTREP(io::F_RESLT, L, kantyp, tgtdsp, tgtval);
    TGTREP(io::F_SUMRY, L, kantyp, tgtdsp, tgtval);

    // Writes the nd components on one row, each followed by five blanks, and closes it. Values go
    // out exactly as passed in.
    const auto graphics_row = [nd](const Vec6& v) {
        WRBLNK(io::F_GRAPH, 7);
        for (int i = 0; i < nd; ++i) {
            WRREAL(io::F_GRAPH, 18, 8, v[static_cast<std::size_t>(i)]);
            WRBLNK(io::F_GRAPH, 5);
        }
        WREOL(io::F_GRAPH);
    };
    fmt::write(io::F_GRAPH, "(7X,'* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *')");
    graphics_row(load);
    fmt::write(io::F_GRAPH, "(7X,'* DISPLACEMENT OF PILE CAP AT ORIGIN *')");
    graphics_row(disp);

    for (int f : {int(io::F_RESLT), int(io::F_SUMRY)}) {
        fmt::write(f, "(2X,' LOAD',$)");
        // Only these text rows pass the load through KIPDIV; the graphics rows above carry the
        // undivided load, so the two outputs can differ by that scaling.
        for (int i = 0; i < nd; ++i) WRREAL(f, 15, 5, KIPDIV(load[static_cast<std::size_t>(i)]));
        WREOL(f);
        fmt::write(f, "(2X,' DISP',$)");
        for (int i = 0; i < nd; ++i) WRREAL(f, 15, 5, disp[static_cast<std::size_t>(i)]);
        WREOL(f);
    }
}

}  // namespace kesta
