// STFUNITS3, STFTAB and STFGRAPH: the matrix tables that the flexibility
// method and the cap stiffness at the origin print alike.  Writes the
// results, summary and graphics files; no table.
#include "capstiff/captab.h"

#include <cstddef>

#include "input/units.h"
#include "io/files.h"
#include "io/format.h"
#include "io/writers.h"
#include "model/labels.h"

namespace kesta {

namespace {
// Reads K(i,j), counted from 1. The leading dimension stays 6 even when a planar run fills just
// the leading 3 x 3, so K(1,2) is element 6, not 3.
double kat(const Mat6& K, int i, int j) { return K[static_cast<std::size_t>(CM(i, j, 6))]; }
const int DOFS[6] = {1, 2, 3, 4, 5, 6};
}  // namespace

void STFUNITS3(int f) {
    fmt::write(f, "(2X,'  DOF',6(I11,4X))", 1, 2, 3, 4, 5, 6);
    // Rows 1 to 3 are forces: per length in the three translation columns, per rotation in the
    // other three.
    for (int i = 1; i <= 3; ++i)
        fmt::write(f,
                   "(2X,I5,3X,4X,A3,A1,A2,9X,A3,A1,A2,9X,A3,A1,A2,9X,A3,A1,A3,8X,A3,A1,A3,8X,A3,"
                   "A1,A3)",
                   i, ULCAP3, ULSLSH, ULLEN2, ULCAP3, ULSLSH, ULLEN2, ULCAP3, ULSLSH, ULLEN2,
                   ULCAP3, ULSLSH, ULRAD, ULCAP3, ULSLSH, ULRAD, ULCAP3, ULSLSH, ULRAD);
    // Rows 4 to 6 are moments: per length they reduce to a plain force in columns 1 to 3, and per
    // rotation they stay force-length over rotation.
    for (int i = 4; i <= 6; ++i)
        fmt::write(f,
                   "(2X,I5,3X,6X,A3,12X,A3,12X,A3,8X,A3,A1,A2,A1,A3,5X,A3,A1,A2,A1,A3,5X,A3,A1,A2,"
                   "A1,A3)",
                   i, ULCAP3, ULCAP3, ULCAP3, ULCAP3, ULDASH, ULLEN2, ULSLSH, ULRAD, ULCAP3,
                   ULDASH, ULLEN2, ULSLSH, ULRAD, ULCAP3, ULDASH, ULLEN2, ULSLSH, ULRAD);
}

void STFTAB(const Mat6& K, int n) {
    const std::span<const int> dofs(DOFS, static_cast<std::size_t>(n));
    for (int f : {int(io::F_RESLT), int(io::F_SUMRY)})
        fmt::write(f, "(2X,'  DOF',6(I11,4X))", fmt::each(dofs));
    for (int i = 1; i <= n; ++i)
        for (int f : {int(io::F_RESLT), int(io::F_SUMRY)}) {
            WRBLNK(f, 2);
            WRINT(f, 5, i);
            // The conversion is applied to the printed value alone. K keeps its internal units,
            // which CAPTSTF relies on when it passes the same matrix to STFGRAPH next.
            for (int j = 1; j <= n; ++j) WRREAL(f, 15, 5, KIPDIV(kat(K, i, j)));
            WREOL(f);
        }
}

void STFGRAPH(const Mat6& K, int n) {
    // These 12 blanks stand where the rows below carry 5X,I5,2X, so the diagonal lines up with the
    // matrix columns. The $ keeps the record open for the writers that follow.
    fmt::write(io::F_GRAPH, "(5X,5X,2X,$)");
    WRBLNK(io::F_GRAPH, 2);
    for (int j = 1; j <= n; ++j) {
        WRREAL(io::F_GRAPH, 18, 8, kat(K, j, j));
        WRBLNK(io::F_GRAPH, 4);
    }
    WREOL(io::F_GRAPH);
    for (int i = 1; i <= n; ++i) {
        fmt::write(io::F_GRAPH, "(5X,I5,2X,$)", i);
        WRBLNK(io::F_GRAPH, 2);
        for (int j = 1; j <= n; ++j) {
            WRREAL(io::F_GRAPH, 18, 8, kat(K, i, j));
            WRBLNK(io::F_GRAPH, 4);
        }
        WREOL(io::F_GRAPH);
    }
}

}  // namespace kesta
