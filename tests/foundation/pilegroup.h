// The three-dimensional pile group of the cap-solution and pile-loop tests:
// entries on a grid under a cap, on straight input p-y curves with straight
// axial and torsional curves (linear) or on soft clay with curved ones, and
// the force of the group at the origin built pile by pile, independently of
// the parallel loops.
#pragma once

#include <cmath>
#include <cstddef>

#include "model/axial.h"
#include "model/control.h"
#include "model/input.h"
#include "model/piles.h"
#include "model/working.h"
#include "pile/piltran.h"
#include "tests/pile/axfixture.h"
#include "tests/pile/pilefixture.h"

namespace kesta::test {

// Where the entries of pile_group stand and how their heads are held: rows
// of `columns` entries 36 in apart along Y, the rows 36 in apart along Z,
// the first entry at (y0, z0); with `springs` above 0 every entry has head
// springs and every springs-th entry is held by them (ICONN 3); a linear
// group stands vertical unless `battered`.
struct GroupLayout {
    int columns = 3;
    double y0 = -36.0, z0 = -36.0;
    int springs = 0;
    bool battered = false;
};

// npiles entries of the layout, some battered in different directions and
// turned about their axes, on straight input p-y curves and straight axial
// and torsional curves (linear: vertical entries are then exactly linear)
// or on soft clay with curved axial and torsional curves.
inline void pile_group(int npiles, bool linear, const GroupLayout& at = {}) {
    pile_defaults();
    head_curve_defaults();
    set_profile({SoilLayer{1, 0.0, 3000.0, 0.0, 0.04, 5.0, 0.02, 0.5}});
    set_uniform(1, 600.0, 20, 3.0e10);
    set_uniform(2, 450.0, 15, 1.0e10);
    set_linear_pyset(1, {0.0, 3000.0}, {600.0, 900.0});
    if (!linear) {
        set_curve(LSUDSP, LSULOD, NLSUPT, 1, {{-1.0, -2.0e5}, {-1e-6, -0.5}, {0.0, 0.0}, {0.2, 9.0e4}, {1.0, 2.5e5}});
        set_curve(TRUROT, TRUTRQ, NTRUPT, 1, {{-1.0, -5.0e7}, {-1e-6, -1.0e2}, {0.0, 0.0}, {0.01, 4.0e6}, {1.0, 5.0e7}});
    } else {
        set_curve(LSUDSP, LSULOD, NLSUPT, 1, {{-1.0, -3.0e5}, {-1e-6, -0.3}, {0.0, 0.0}, {1.0, 3.0e5}});
        set_curve(TRUROT, TRUTRQ, NTRUPT, 1, {{-1.0, -5.0e7}, {-1e-6, -50.0}, {0.0, 0.0}, {1.0, 5.0e7}});
    }
    NPILES = npiles;
    for (int i = 1; i <= npiles; ++i) {
        const int p = i % 3 == 0 ? 2 : 1;
        set_pile3d(i, p, 12.0, linear ? 1 : 0);
        PILEY(i) = 36.0 * ((i - 1) % at.columns) + at.y0;
        PILEZ(i) = 36.0 * ((i - 1) / at.columns) + at.z0;
        PALPHA(i) = 0.5 * i;
        PBETA(i) = i % 4 == 0 ? std::acos(-1.0) / 2.0 : 1.25 + 0.01 * i;
        PTHETA(i) = 0.1 * (i % 3);
        ICONN(i) = ICONNZ(i) = at.springs > 0 && i % at.springs == 0 ? 3 : 2;
        if (at.springs > 0) PSPRING(i) = PSPRY(i) = 2.0e9;
        ILSCUR(i) = ITRCUR(i) = 1;
        if (linear && !at.battered) PBETA(i) = std::acos(-1.0) / 2.0;
    }
    TOLDEF = 1.0e-10;
    MAXITP = 100;
    NTHUSR = 2;
}

// Force of the entries 1..last at the origin, pile by pile (head
// displacement E u); ierr takes the piles' end codes.
inline Vec6 group_force(const Vec6& u, int last, int& ierr) {
    Vec6 F{};
    for (int i = 1; i <= last; ++i) {
        Mat6 ET, E, RT, R;
        PILTRAN(i, ET, E, RT, R);
        Vec6 Fh{};
        PILEFRC(i, Fh, mul6(E, u), ierr, PileAsk{});
        const Vec6 f0 = mul6(ET, Fh);
        for (std::size_t k = 0; k < 6; ++k) F[k] += f0[k];
    }
    return F;
}

// Force of all entries at the origin.
inline Vec6 group_force(const Vec6& u) {
    int ierr = 0;
    return group_force(u, NPILES, ierr);
}

}  // namespace kesta::test
