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
        for (int i = 1; i <= NGAUS; ++i) {
            for (int j = 1; j <= NGAUS; ++j) {
                SHAPEF(GPOS(i), GPOS(j), NNODE);
                double det = 0.0;
                JACOB2(e, det, 0, IERR);
                if (IERR != 0) return;
                const double dA = det * GWGT(i) * GWGT(j);
                for (int p = 1; p <= NNODE; ++p) {
                    for (int k = 1; k <= NDOFN; ++k) {
                        const double v = h * PLDVAL(r, k);
                        if (std::fabs(v) >= SMALL) ELOAD(e, (p - 1) * NDOFN + k) += SHPVAL(p) * dA * v;
                    }
                }
            }
        }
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
        for (int g = 1; g <= NGAUS; ++g) {
            std::array<int, 3> pos{};
            std::array<double, 3> N{};
            double dlen = 0.0;
            const int ns = SIDEPT(side, GPOS(g), pos, N, dlen);
            double q = 0.0;
            for (int a = 0; a < ns; ++a) q += PLEVAL(r, a + 1) * N[static_cast<std::size_t>(a)];
            const double c = h * q * GWGT(g) * dlen;
            for (int a = 0; a < ns; ++a)
                ELOAD(e, (pos[static_cast<std::size_t>(a)] - 1) * NDOFN + f) += N[static_cast<std::size_t>(a)] * c;
        }
    }
}

}  // namespace kesta
