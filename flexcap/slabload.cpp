// Loads of the plate model at the current load factor: nodal, distributed,
// concentrated and edge loads added to the element right-hand sides ELOAD.
// Uses the work area ELXY, SHPVAL, SHPDRV, SHPCAR of the element routines
// (GPXY is left as the element pass wrote it).
//
// Edge loads are intensities along the side (q1, q2 at its end nodes, q3 at
// the mid-side node), integrated with the side's own length element and
// scaled by the load factor like every other load.
#include <array>
#include <cmath>

#include "flexcap/plate.h"

namespace kesta {

namespace {

constexpr double SMALL = double(1.0e-30f);

// The node coordinates of element e into ELXY.
void gather(int e) {
    for (int p = 1; p <= NNODE; ++p) {
        ELXY(1, p) = XYNODE(ELNODE(e, p), 1);
        ELXY(2, p) = XYNODE(ELNODE(e, p), 2);
    }
}

}  // namespace

void SLABLOAD(double tcur, int& IERR) {
    const double span = TEND - TINI;
    const double h = span == 0.0 ? 1.0 : (tcur - TINI) / span;

    // Nodal loads act once, at the first element and position of their node.
    for (int r = 1; r <= NNLOD; ++r) {
        bool done = false;
        for (int e = 1; e <= NELEM && !done; ++e) {
            for (int p = 1; p <= NNODE && !done; ++p) {
                if (ELNODE(e, p) != PLNNOD(r)) continue;
                for (int k = 1; k <= NDOFN; ++k) {
                    const double v = h * PLNVAL(r, k);
                    if (std::fabs(v) >= SMALL) ELOAD(e, (p - 1) * NDOFN + k) += v;
                }
                done = true;
            }
        }
    }
    // Distributed loads per unit area.
    for (int r = 1; r <= NDLOD; ++r) {
        const int e = PLDELM(r);
        gather(e);
        const bool ok = for_gauss_areas(e, IERR, [&](double dA) {
            for (int p = 1; p <= NNODE; ++p) {
                for (int k = 1; k <= NDOFN; ++k) {
                    const double v = h * PLDVAL(r, k);
                    if (std::fabs(v) >= SMALL) ELOAD(e, (p - 1) * NDOFN + k) += SHPVAL(p) * dA * v;
                }
            }
        });
        if (!ok) return;
    }
    // Concentrated loads at their located points.
    for (int r = 1; r <= NCLOD; ++r) {
        const int e = KELPTL(r);
        if (e == 0) continue;
        SHAPEF(PLCXY(r, 1), PLCXY(r, 2), NNODE);
        for (int p = 1; p <= NNODE; ++p) {
            for (int k = 1; k <= NDOFN; ++k) {
                const double v = h * PLCVAL(r, k);
                if (std::fabs(v) >= SMALL) ELOAD(e, (p - 1) * NDOFN + k) += SHPVAL(p) * v;
            }
        }
    }
    // Edge loads along a side of their own element.
    for (int r = 1; r <= NELOD; ++r) {
        const int e = PLEINT(r, 1), side = PLEINT(r, 2), f = PLEINT(r, 3);
        gather(e);
        const std::array<double, 3> q = {h * PLEVAL(r, 1), h * PLEVAL(r, 2), h * PLEVAL(r, 3)};
        for_side_shares(side, q, [&](int p, double share) { ELOAD(e, (p - 1) * NDOFN + f) += share; });
    }
}

}  // namespace kesta
