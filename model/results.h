// Result tables: the current results of the point being analysed and their
// minimum and maximum envelopes over the cases (or combinations) analysed
// since the last reset, for the cap at the origin and for every pile entry.
//
// Along-pile values are stored pile-major: one pile entry's 25 x 107 values
// are contiguous, a quantity's node slots next to each other, so threads that
// store different piles never share a cache line and a solver's hand-on
// vector (node slot fastest, then quantity) copies in one piece.  They are
// addressed PALCUR(G, n, q): entry G, node slot n, quantity q.
#pragma once

#include <cstddef>
#include <span>

#include "model/limits.h"
#include "model/table.h"

namespace kesta {

constexpr int NPHDCOL = 26;  // pile-head columns
constexpr int NPALQ = 25;    // along-pile quantities
constexpr int NCAPENV = 12;  // cap record: 6 loads, then 6 displacements

// Along-pile table of one block: (entry, node slot, quantity).
class AlongPileTable {
public:
    using Plane = Table<double, Dim<1, NPALQ>, Dim<1, MXNODE>>;  // (q, n) of one entry
    static constexpr int hi = MXPIL1;  // last entry

    double& operator()(int G, int n, int q) { return t_(G, q, n); }
    double operator()(int G, int n, int q) const { return t_(G, q, n); }

    // The 25 x 107 values of entry G in hand-on order (node slot fastest).
    std::span<double> entry(int G) {
        return std::span<double>(&t_(G, 1, 1), static_cast<std::size_t>(NPALQ) * MXNODE);
    }
    std::span<const double> entry(int G) const {
        return std::span<const double>(&t_(G, 1, 1), static_cast<std::size_t>(NPALQ) * MXNODE);
    }
    // Clears entries first..first+count-1.
    void clear_entries(int first, int count) { t_.fill_planes(0.0, first, count); }

private:
    Table<double, Dim<1, MXPIL1>, Dim<1, NPALQ>, Dim<1, MXNODE>> t_;
};

#define KESTA_TABLES "model/results.inc"
#include "model/declare.inc"

// The envelope rule for one value: the current block takes x; the first
// analysed point sets both envelopes, later points widen them (signed).
inline void ENVRULE(double x, double& cur, double& mn, double& mx) {
    cur = x;
    if (NCASEDONE == 1) {
        mn = x;
        mx = x;
    } else {
        if (x < mn) mn = x;
        if (x > mx) mx = x;
    }
}

// Reset of the envelope blocks: three dimensions (every column and
// quantity) and two dimensions (the columns and quantities it uses).
void PENVINI();
void ENVINIT();

}  // namespace kesta
