// Reset of the envelope blocks of the result tables at the first load case
// and at the first load combination.  Writes CAPENVMN, CAPENVMX, PHDMIN,
// PHDMAX, PALMIN and PALMAX for entries 1..NPILES only; the current block,
// rows beyond NPILES and NCASEDONE are left as they are.
#include "model/input.h"
#include "model/results.h"

namespace kesta {

void PENVINI() {
    CAPENVMN.fill(0.0);
    CAPENVMX.fill(0.0);
    if (NPILES <= 0) return;
    PHDMAX.fill_rows(0.0, 1, NPILES);
    PHDMIN.fill_rows(0.0, 1, NPILES);
    PALMAX.clear_entries(1, NPILES);
    PALMIN.clear_entries(1, NPILES);
}

void ENVINIT() {
    for (int k : {1, 2, 3, 7, 8, 9}) {
        CAPENVMN(k) = 0.0;
        CAPENVMX(k) = 0.0;
    }
    for (int G = 1; G <= NPILES; ++G) {
        for (int c : {1, 2, 3, 4, 5, 6, 7, 14, 15, 16, 17, 18, 19, 20}) {
            PHDMAX(G, c) = 0.0;
            PHDMIN(G, c) = 0.0;
        }
        for (int q = 1; q <= 8; ++q) {
            for (int n = 1; n <= MXNODE; ++n) {
                PALMAX(G, n, q) = 0.0;
                PALMIN(G, n, q) = 0.0;
            }
        }
    }
}

}  // namespace kesta
