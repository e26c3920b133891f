// Diagnosis of the plate deck: CHECK1 (control values), CHECK2 (mesh,
// restraints and front width) and the copy of the rest of the deck that
// follows a failed check.  Writes KERRCK and MAXFRONT.
//
// The checks compare the deck's whole numbers with their ranges and
// compute with none of them: CHECK2 leaves ELNODE as read (the marks of
// the last occurrences, which change none of its own comparisons, are the
// solver's, FRSOLVE), so a node number of any value, the smallest integer
// too, is diagnosed and never negated.  Its counts stop at the largest
// int: a deck of a hundred thousand coincident nodes has more pairs.
#include <array>
#include <climits>
#include <cmath>
#include <string>

#include "flexcap/plate.h"
#include "input/endcodes.h"
#include "io/files.h"
#include "io/format.h"

namespace kesta {

namespace {

// The rest of the deck, line by line, to the printed plate results; then
// the plate model is refused.
void deck_dump(int& IERR) {
    fmt::write(F_PLPRT, "(/,/,' NOW FOLLOWING A LISTING OF POST-DISASTER DATA CARDS',/)");
    std::string line;
    while (io::read_line(F_PLDECK, line)) {
        std::array<char, 80> card;
        card.fill(' ');
        for (std::size_t i = 0; i < card.size() && i < line.size(); ++i) card[i] = line[i];
        std::array<fmt::Item, 80> items;
        for (std::size_t i = 0; i < card.size(); ++i) items[i] = fmt::make_item(card[i]);
        fmt::write_items(F_PLPRT, "(5X,80A1)", items);
    }
    IERR = IERR_PLATE;
}

// One more of CHECK2's count k.
void count(int k) {
    if (KERRCK(k) < INT_MAX) ++KERRCK(k);
}

}  // namespace

void CHECK1(int& IERR) {
    KERRCK.fill(0);
    const auto flag = [](int k, bool bad) {
        if (bad) KERRCK(k) = 1;
    };
    flag(1, NPOIN <= 0);
    flag(2, static_cast<long long>(NPOIN) > static_cast<long long>(NELEM) * NNODE);
    flag(3, NVFIX < 0 || NVFIX > NPOIN);
    flag(4, NCASE <= 0);
    flag(5, NTYPE < 0 || NTYPE > 2);
    flag(6, NNODE < 3 || NNODE > 9);
    flag(7, NDOFN < 2 || NDOFN > 6);
    flag(8, NMATS <= 0 || NMATS > NELEM);
    flag(9, NPROP < 3 || NPROP > 5);
    flag(10, NGAUS < 1 || NGAUS > 3);
    flag(11, NDIME < 1 || NDIME > 3);
    flag(12, NSTRE < 2 || NSTRE > 8);
    bool failed = false;
    for (int k = 1; k <= 12; ++k) {
        if (KERRCK(k) == 0) continue;
        failed = true;
        for (int unit : {int(F_PLLOG), int(F_PLPRT), int(F_PLERR)})
            fmt::write(unit, "(/,/,' *** DIAGNOSIS BY CHECK1, ERROR',I3)", k);
    }
    if (failed) deck_dump(IERR);
}

void CHECK2(int& IERR) {
    MAXFRONT = 60;
    Sized1<int> front;  // front counter per element
    front.size_to(NELEM);
    // 13: coincident nodes.
    for (int i = 2; i <= NPOIN; ++i)
        for (int j = 1; j < i; ++j)
            if (XYNODE(i, 1) == XYNODE(j, 1) && XYNODE(i, 2) == XYNODE(j, 2)) count(13);
    // 14: property numbers; 15, 16: node numbers.
    for (int e = 1; e <= NELEM; ++e) {
        if (ELPROP(e) < 1 || ELPROP(e) > NMATS) count(14);
        for (int p = 1; p <= NNODE; ++p) {
            const int n = ELNODE(e, p);
            if (n == 0) count(15);
            if (n < 0 || n > NPOIN) count(16);
        }
    }
    // 17 to 20 and the front counters.
    for (int h = 1; h <= NPOIN; ++h) {
        int first = 0, last = 0;
        for (int e = 1; e <= NELEM; ++e) {
            int seen = 0;
            for (int p = 1; p <= NNODE; ++p) {
                if (ELNODE(e, p) != h) continue;
                if (++seen > 1) count(17);
                if (first == 0) first = e;
                last = e;
            }
        }
        if (first > 0) {
            front(first) += NDOFN;
            if (last < NELEM) front(last + 1) -= NDOFN;
            continue;
        }
        fmt::write(F_PLPRT, "(/,' CHECK WHY NODE',I4,' NEVER APPEARS')", h);
        count(18);
        if (std::fabs(XYNODE(h, 1)) + std::fabs(XYNODE(h, 2)) > double(1.0e-30f)) count(19);
        for (int j = 1; j <= NVFIX; ++j)
            if (NODF(j) == h) count(20);
    }
    // The widest front over the running sum of the counters.
    int widest = 0, running = 0;
    for (int e = 1; e <= NELEM; ++e) {
        running += front(e);
        if (running > widest) widest = running;
    }
    fmt::write(F_PLPRT, "(/,/,' MAXIMUM FRONTWIDTH ENCOUNTERED =',I5)", widest);
    if (widest > MAXFRONT) MAXFRONT = widest + 1;
    // 22 to 24: restraint records.
    for (int j = 1; j <= NVFIX; ++j) {
        if (NODF(j) < 1 || NODF(j) > NPOIN) count(22);
        bool any = false;
        for (int k = 1; k <= NDOFN; ++k) any = any || CODF(j, k) > 0;
        if (!any) count(23);
        for (int i = 1; i < j; ++i)
            if (NODF(i) == NODF(j)) count(24);
    }
    bool failed = false;
    for (int k = 13; k <= 24; ++k) {
        if (KERRCK(k) == 0) continue;
        failed = true;
        fmt::write(F_PLPRT, "(/,/,' *** DIAGNOSIS BY CHECK2, ERROR',I3,6X,' ASSOCIATED NUMBER',I5)", k,
                   KERRCK(k));
    }
    if (failed) deck_dump(IERR);
}

}  // namespace kesta
