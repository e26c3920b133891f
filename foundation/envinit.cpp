// Reset of the envelope blocks of the result tables at the first load case
// and at the first load combination.  Writes CAPENVMN, CAPENVMX, PHDMIN,
// PHDMAX, PALMIN and PALMAX for entries 1..NPILES only; the current block,
// rows beyond NPILES and NCASEDONE are left as they are.
#include <algorithm>
#include <cstring>

#include "io/region.h"
#include "model/input.h"
#include "model/pages.h"
#include "model/results.h"

namespace kesta {

namespace {

// Zeros entries 1..n of an along-pile table on the threads of the team.  For
// a large group this is most of the time of the first load case (the pages
// are written for the first time), so it is shared out in aligned pieces.
void clear_entries_shared(AlongPileTable& t, int n) {
    const std::span<std::byte> rows[] = {pile_rows(t, 1, n)};
    pieces_shared(rows, n, [](std::byte* a, std::byte* b) { std::memset(a, 0, static_cast<std::size_t>(b - a)); });
}

}  // namespace

void PENVINI() {
    CAPENVMN.fill(0.0);
    CAPENVMX.fill(0.0);
    if (NPILES <= 0) return;
    PHDMAX.fill_rows(0.0, 1, NPILES);
    PHDMIN.fill_rows(0.0, 1, NPILES);
    for (AlongPileTable* t : {&PALCUR, &PALMIN, &PALMAX})
        prefer_huge_pages(t->entry(1).data(), static_cast<std::size_t>(NPILES) * t->entry(1).size_bytes());
    clear_entries_shared(PALMAX, NPILES);
    clear_entries_shared(PALMIN, NPILES);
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
