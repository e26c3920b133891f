// Soil movement at the nodes: SOILMOV turns the movement table of the
// current load step into the pile's lateral axes (row G of SMVDEP, SMVY,
// SMVZ); SMNODY and SMNODZ interpolate that row at the nodes of G into the
// caller's array at the share of the movements the caller names; CLRNODE
// clears a node array.
#include "curves/soilmov.h"

#include <cmath>
#include <cstddef>
#include <numbers>

#include "model/input.h"
#include "model/soilmov.h"
#include "model/table.h"
#include "model/working.h"

namespace kesta {

namespace {

// Profile points closer than this count as one depth (single-precision 1e-5).
constexpr double SAME_DEPTH = double(1e-5f);

double& at(std::span<double> a, int i) {
#ifdef KESTA_BOUNDS_CHECK
    if (i < 1 || static_cast<std::size_t>(i) > a.size())
        table_index_fault(i, 1, static_cast<int>(a.size()));
#endif
    return a[static_cast<std::size_t>(i - 1)];
}

// Movement of profile row G (column values V) at every node of G, times
// share; 0 above the ground line and outside the profile.
void movement_at_nodes(int G, const Arr2<double, MXPIL1, MXSMV>& V, std::span<double> M,
                       double share) {
    const int n = NPNODE(G);
    const int N = NSMOV;
    const double ground = GTOP(G) + GFREE(G);
    for (int i = 1; i <= n; ++i) {
        const double z = ZNODE(G, i);
        if (z < ground || N < 1 || z < SMVDEP(G, 1) || z > SMVDEP(G, N)) {
            at(M, i) = 0.0;
            continue;
        }
        if (N == 1) {  // z lies exactly at the one depth
            at(M, i) = V(G, 1) * share;
            continue;
        }
        int k = 2;
        while (k < N && SMVDEP(G, k) < z) ++k;
        const double D0 = SMVDEP(G, k - 1), D1 = SMVDEP(G, k);
        const double V0 = V(G, k - 1), V1 = V(G, k);
        if (std::fabs(D1 - D0) < SAME_DEPTH) {
            at(M, i) = 0.5 * (V0 + V1) * share;
        } else {
            at(M, i) = (V0 + (z - D0) * (V1 - V0) / (D1 - D0)) * share;
        }
    }
}

}  // namespace

void SOILMOV(int G) {
    const int N = NSMOV;
    if (N < 1) return;
    for (int k = 1; k <= N; ++k) {
        SMVDEP(G, k) = 0.0;
        SMVY(G, k) = 0.0;
        SMVZ(G, k) = 0.0;
    }
    for (int k = 1; k <= N; ++k) SMVDEP(G, k) = SMDEP(k);
    if (KANTYP == 2) {
        const double f = std::sin(std::numbers::pi / 2.0 - GBATR(G));
        for (int k = 1; k <= N; ++k) SMVY(G, k) = SMOVY(k) * f;
        return;
    }
    const double ca = std::cos(PALPHA(G)), sa = std::sin(PALPHA(G));
    const double sb = std::sin(PBETA(G));
    const double ct = std::cos(PTHETA(G)), st = std::sin(PTHETA(G));
    for (int k = 1; k <= N; ++k) {
        const double my = SMOVY(k), mz = SMOVZ(k);
        const double u = sb * (ca * my + sa * mz);
        const double v = ca * mz - sa * my;
        SMVY(G, k) = ct * u + st * v;
        SMVZ(G, k) = ct * v - st * u;
    }
}

void SMNODY(int G, std::span<double> M, double share) { movement_at_nodes(G, SMVY, M, share); }

void SMNODZ(int G, std::span<double> M, double share) { movement_at_nodes(G, SMVZ, M, share); }

void CLRNODE(int G, std::span<double> A) {
    const int n = NPNODE(G);
    for (int i = 1; i <= n; ++i) at(A, i) = 0.0;
}

}  // namespace kesta
