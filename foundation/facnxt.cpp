// Target-deflection search step (FACNXT) and its history (TGTHIST).
// Writes TGTFAC, and NHIST / HISTD / HISTF (TGTHIST only).
//
// The history stays in the order of the analyses, oldest first, so that the
// latest pairs are the ones kept; FACNXT interpolates in a copy sorted by
// ascending factor (pairs of equal factor keep their order).
#include <array>
#include <cmath>
#include <cstddef>

#include "foundation/facnxt.h"
#include "model/control.h"

namespace kesta {

namespace {

struct Pair {
    double d, f;
};

// The factor of the pair whose displacement lies nearest the target (the
// first of equally near pairs in the sorted order).
double nearest_factor(const std::array<Pair, MXHIST + 1>& h, int n) {
    int best = 1;
    for (int k = 2; k <= n; ++k)
        if (std::fabs(h[static_cast<std::size_t>(k)].d - TGTVAL) <
            std::fabs(h[static_cast<std::size_t>(best)].d - TGTVAL))
            best = k;
    return h[static_cast<std::size_t>(best)].f;
}

}  // namespace

void FACNXT() {
    const int n = NHIST;
    if (n <= 0) {
        TGTFAC = 0.0;
        return;
    }
    if (n == 1) {
        TGTFAC = std::fabs(HISTD(1)) > double(1e-4f) ? TGTVAL * HISTF(1) / HISTD(1) : 1.0;
        return;
    }
    // Sorted copy, 1-based: each pair goes in front of the first larger factor.
    std::array<Pair, MXHIST + 1> h{};
    for (int k = 1; k <= n; ++k) {
        const Pair p{HISTD(k), HISTF(k)};
        int at = k;
        for (int j = 1; j < k; ++j)
            if (h[static_cast<std::size_t>(j)].f > p.f) {
                at = j;
                break;
            }
        for (int j = k; j > at; --j) h[static_cast<std::size_t>(j)] = h[static_cast<std::size_t>(j - 1)];
        h[static_cast<std::size_t>(at)] = p;
    }
    int b = 2;
    if (TGTVAL <= h[1].d) {
        b = 2;
    } else if (TGTVAL >= h[static_cast<std::size_t>(n)].d) {
        b = n;
    } else {
        for (int k = 2; k <= n; ++k)
            if (TGTVAL <= h[static_cast<std::size_t>(k)].d) {
                b = k;
                break;
            }
    }
    const Pair lo = h[static_cast<std::size_t>(b - 1)], hi = h[static_cast<std::size_t>(b)];
    if (hi.d == lo.d) {
        TGTFAC = nearest_factor(h, n);
        return;
    }
    TGTFAC = lo.f + (TGTVAL - lo.d) * (hi.f - lo.f) / (hi.d - lo.d);
}

void TGTHIST(double d, double f) {
    if (NHIST >= MXHIST) {
        for (int k = 1; k < MXHIST; ++k) {
            HISTD(k) = HISTD(k + 1);
            HISTF(k) = HISTF(k + 1);
        }
        NHIST = MXHIST - 1;
    }
    NHIST += 1;
    HISTD(NHIST) = d;
    HISTF(NHIST) = f;
}

}  // namespace kesta
