// A square grid of vertical fixed-head pile entries under a cap, heads at
// the cap level, on straight p-y, load-settlement and torque-rotation
// curves: a linear group for the flexible-cap tests and benchmarks.
#pragma once

#include <cmath>

#include "model/input.h"
#include "model/working.h"
#include "tests/pile/axfixture.h"
#include "tests/pile/pilefixture.h"

namespace kesta::test {

// side x side entries at the centres of the cells of a square of side L
// about the origin, numbered along Y first.
inline void pile_grid(int side, double L) {
    pile_defaults();
    head_curve_defaults();
    set_profile({SoilLayer{1, 0.0, 3000.0, 0.0, 0.04, 5.0, 0.02, 0.5}});
    set_uniform(1, 600.0, 20, 3.0e10);
    set_linear_pyset(1, {0.0, 3000.0}, {600.0, 900.0});
    set_curve(LSUDSP, LSULOD, NLSUPT, 1, {{-1.0, -3.0e5}, {-1e-6, -0.3}, {0.0, 0.0}, {1.0, 3.0e5}});
    set_curve(TRUROT, TRUTRQ, NTRUPT, 1, {{-1.0, -5.0e7}, {-1e-6, -50.0}, {0.0, 0.0}, {1.0, 5.0e7}});
    NPILES = side * side;
    for (int i = 1; i <= NPILES; ++i) {
        set_pile3d(i, 1, 0.0, 1);
        PILEY(i) = -L / 2 + L * (((i - 1) % side) + 0.5) / side;
        PILEZ(i) = -L / 2 + L * (((i - 1) / side) + 0.5) / side;
        PBETA(i) = std::acos(-1.0) / 2.0;
        ICONN(i) = ICONNZ(i) = 2;
        ILSCUR(i) = ITRCUR(i) = 1;
        PMULTP(i) = PMULTY(i) = 1.0;
    }
}

}  // namespace kesta::test
