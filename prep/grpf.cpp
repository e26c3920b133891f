// Group p-multipliers (GRPFY, GRPFZ, GRPCOMB, GRPMIX, GRPPAIR).
//
// Each entry stands for the whole part of PNUM individual piles (a 2-D row
// is centred on its position with the spacing ROWSP).  The factor of a pile
// is the product of its pair factors against every other pile; the factor
// of an entry is the mean over its piles.  An entry that stands for no pile
// gets factor 1, a pair whose diameter is zero is not reduced.
// Writes PMULTP, PMULTY (GRPFY), PMULTPZ, PMULTYZ (GRPFZ), PILEYC, and
// PMULTPY, PMULTYY, PMULTP, PMULTY (GRPCOMB), PMULTP, PMULTY (GRPMIX).
#include "prep/grpf.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "input/lookups.h"
#include "io/region.h"
#include "model/input.h"
#include "model/piles.h"
#include "model/working.h"

namespace kesta {

namespace {

// One individual pile: coordinates along and across the movement, its entry.
struct Pile {
    double a, t;
    int entry;
};

// Offset of pile l (1..n) of a row centred on its position: n odd 0, +S,
// -S, +2S, ...; n even +S/2, -S/2, +3S/2, ...
double row_offset(int l, int n, double S) {
    const double sgn = l % 2 == 0 ? -1.0 : 1.0;
    if (n % 2 == 1) return l == 1 ? 0.0 : (l % 2 == 0 ? 1.0 : -1.0) * (l / 2) * S;
    return sgn * ((l + 1) / 2 - 0.5) * S;
}

int piles_of(int k) { return static_cast<int>(PNUM(k)); }

// The individual piles; along_y: movement along Y.
std::vector<Pile> individual_piles(bool along_y) {
    int total = 0;
    for (int k = 1; k <= NPILES; ++k) total += std::max(0, piles_of(k));
    std::vector<Pile> v;
    v.reserve(static_cast<std::size_t>(total));
    for (int k = 1; k <= NPILES; ++k) {
        PILEYC(k) = PILEY(k);
        const int n = piles_of(k);
        for (int l = 1; l <= n; ++l) {
            const double other = KANTYP == 2 ? row_offset(l, n, ROWSP(k)) : PILEZ(k);
            v.push_back(along_y ? Pile{PILEY(k), other, k} : Pile{other, PILEY(k), k});
        }
    }
    return v;
}

double diameter(int i_entry, int j_entry) {
    if (KAVGDIA == 1) return 0.5 * (SECDIAHD(IPROP(i_entry)) + SECDIAHD(IPROP(j_entry)));
    return SECDIAHD(IPROP(1));
}

// Entry factors into mult(k), 1 for entries without piles.
void group_factors(bool along_y, double sign, Arr1<double, MXPIL1>& mult) {
    const std::vector<Pile> v = individual_piles(along_y);
    const long n = static_cast<long>(v.size());
    // The pile factors are independent of each other: each thread fills its
    // own slots, and the entry sums follow in pile order, so the result does
    // not depend on the thread count.
    std::vector<double> F(v.size(), 1.0);
    parallel_for(n, n, [&](long i) {
        const Pile& pi = v[static_cast<std::size_t>(i)];
        double f = 1.0;
        for (long j = 0; j < n; ++j) {
            if (j == i) continue;
            const Pile& pj = v[static_cast<std::size_t>(j)];
            const double D = diameter(pi.entry, pj.entry);
            if (D == 0.0) continue;
            f *= GRPPAIR((pi.a - pj.a) / D, (pi.t - pj.t) / D, sign);
        }
        F[static_cast<std::size_t>(i)] = f;
    });
    std::vector<double> sum(static_cast<std::size_t>(NPILES) + 1, 0.0);
    for (std::size_t i = 0; i < v.size(); ++i) sum[static_cast<std::size_t>(v[i].entry)] += F[i];
    for (int k = 1; k <= NPILES; ++k) {
        const int m = piles_of(k);
        mult(k) = m < 1 ? 1.0 : sum[static_cast<std::size_t>(k)] / m;
    }
}

double side_factor(double r) { return std::min(1.0, double(0.64f) * std::pow(r, double(0.34f))); }

double line_factor(bool leads, double r) {
    return leads ? std::min(1.0, double(0.70f) * std::pow(r, double(0.26f)))
                 : std::min(1.0, double(0.48f) * std::pow(r, double(0.38f)));
}

}  // namespace

double GRPPAIR(double dA, double dT, double sign) {
    if (std::abs(dA) < double(1e-5f)) {
        const double r = std::abs(dT);
        return r > 5.0 ? 1.0 : side_factor(r);
    }
    if (std::abs(dT) < double(1e-6f)) {
        const double r = std::abs(dA);
        return r > 8.0 ? 1.0 : line_factor(dA * sign > 0.0, r);
    }
    const double r = std::sqrt(dA * dA + dT * dT);
    if (r > 8.0) return 1.0;
    const double theta = std::atan(std::abs(dT) / std::abs(dA));
    const double fs = side_factor(r);
    const double fl = line_factor(dA * sign >= 0.0, r);
    return std::min(1.0, std::sqrt(std::pow(fs * std::sin(theta), 2) +
                                   std::pow(fl * std::cos(theta), 2)));
}

void GRPFY(double sign) {
    group_factors(true, sign, PMULTP);
    for (int k = 1; k <= NPILES; ++k) PMULTY(k) = 1.0;
}

void GRPFZ(double sign) {
    group_factors(false, sign, PMULTPZ);
    for (int k = 1; k <= NPILES; ++k) PMULTYZ(k) = 1.0;
}

void GRPMIX(double cy, double cz) {
    const double len = std::sqrt(cy * cy + cz * cz);
    cy /= len;
    cz /= len;
    for (int k = 1; k <= NPILES; ++k) {
        PMULTP(k) = std::sqrt(std::pow(PMULTPY(k) * cy, 2) + std::pow(PMULTPZ(k) * cz, 2));
        PMULTY(k) = std::sqrt(std::pow(PMULTYY(k) * cy, 2) + std::pow(PMULTYZ(k) * cz, 2));
    }
}

void GRPCOMB(double cy, double cz) {
    for (int k = 1; k <= NPILES; ++k) {
        PMULTPY(k) = PMULTP(k);
        PMULTYY(k) = PMULTY(k);
    }
    GRPMIX(cy, cz);
}

}  // namespace kesta
