// Fixture of the three-dimensional cap solution tests: a pile group under a
// cap (linear or nonlinear), the run's files in a scratch directory, one
// analysis point through CAP3D, and the pile forces and stiffness at the
// origin built pile by pile, independently of the parallel loops.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <utility>

#include "flexcap/flexcap.h"
#include "foundation/cap3d.h"
#include "input/units.h"
#include "io/files.h"
#include "model/capsol.h"
#include "model/control.h"
#include "model/input.h"
#include "model/results.h"
#include "model/run_state.h"
#include "pile/piltran.h"
#include "tests/foundation/capfixture.h"
#include "tests/pile/axfixture.h"
#include "tests/pile/pilefixture.h"
#include "tests/support/tempdir.h"

namespace kesta::test {

// npiles vertical entries under a cap on straight input p-y curves and
// straight axial and torsional curves (linear), or npiles entries, some
// battered, on soft clay with curved axial and torsional curves.
inline void pile_group(int npiles, bool linear) {
    test::pile_defaults();
    test::head_curve_defaults();
    test::set_profile({test::SoilLayer{1, 0.0, 3000.0, 0.0, 0.04, 5.0, 0.02, 0.5}});
    test::set_uniform(1, 600.0, 20, 3.0e10);
    test::set_uniform(2, 450.0, 15, 1.0e10);
    test::set_linear_pyset(1, {0.0, 3000.0}, {600.0, 900.0});
    if (!linear) {
        test::set_curve(LSUDSP, LSULOD, NLSUPT, 1, {{-1.0, -2.0e5}, {-1e-6, -0.5}, {0.0, 0.0}, {0.2, 9.0e4}, {1.0, 2.5e5}});
        test::set_curve(TRUROT, TRUTRQ, NTRUPT, 1, {{-1.0, -5.0e7}, {-1e-6, -1.0e2}, {0.0, 0.0}, {0.01, 4.0e6}, {1.0, 5.0e7}});
    } else {
        test::set_curve(LSUDSP, LSULOD, NLSUPT, 1, {{-1.0, -3.0e5}, {-1e-6, -0.3}, {0.0, 0.0}, {1.0, 3.0e5}});
        test::set_curve(TRUROT, TRUTRQ, NTRUPT, 1, {{-1.0, -5.0e7}, {-1e-6, -50.0}, {0.0, 0.0}, {1.0, 5.0e7}});
    }
    NPILES = npiles;
    for (int i = 1; i <= npiles; ++i) {
        const int p = i % 3 == 0 ? 2 : 1;
        test::set_pile3d(i, p, 12.0, linear ? 1 : 0);
        PILEY(i) = 36.0 * ((i - 1) % 3) - 36.0;
        PILEZ(i) = 36.0 * ((i - 1) / 3) - 36.0;
        PALPHA(i) = 0.5 * i;
        PBETA(i) = i % 4 == 0 ? std::acos(-1.0) / 2.0 : 1.25 + 0.01 * i;
        PTHETA(i) = 0.1 * (i % 3);
        ICONN(i) = ICONNZ(i) = 2;
        ILSCUR(i) = ITRCUR(i) = 1;
        PMULTP(i) = PMULTY(i) = 1.0;
        if (linear) PBETA(i) = std::acos(-1.0) / 2.0;  // vertical: exactly linear
    }
    TOLDEF = 1.0e-10;
    MAXITP = 100;
    NTHUSR = 2;
}

// The common cap fixture with the stiffness-estimation scratch files open
// too, and one analysis point through CAP3D.
class Cap3dTest : public CapTest {
protected:
    void SetUp() override {
        CapTest::SetUp();
        for (auto [unit, name] : {std::pair{io::F_FLXSC, "run.fsc"}, {io::F_STFSC, "run.ssc"},
                                  {io::F_EQSTF, "run.eqk"}})
            ASSERT_TRUE(io::open_unit(unit, dir.file(name)));
    }
    // One analysis point of load case 1 under P (direct route), handing the
    // cap solution the plate analysis as the driver does.
    int run(const Vec6& P, PlateAnalysis plate = FLEXCAP) {
        Vec6 p = P, L{}, B{};
        Vec3 xyz{};
        Flags6 fl{};
        return run_point(p, L, B, xyz, fl, plate);
    }
    int run_point(Vec6& p, const Vec6& L, Vec6& B, const Vec3& xyz, const Flags6& fl,
                  PlateAnalysis plate = FLEXCAP) {
        int ierr = 0;
        loadrec = {};
        disprec = {};
        CAP3D(0, ierr, loadrec, disprec, p, L, B, xyz, fl, plate);
        return ierr;
    }
    std::string out(const char* name) {
        for (int unit : {io::F_FLXSC, io::F_STFSC, io::F_EQSTF}) io::flush_unit(unit);
        return CapTest::out(name);
    }
};

// Solves A x = b (6 x 6, by columns).
inline Vec6 solve6(const Mat6& A, const Vec6& b) { return solve_dense<6>(A, b); }

// Force of all piles at the origin, pile by pile (head displacement E u).
inline Vec6 group_force(const Vec6& u) {
    Vec6 F{};
    for (int i = 1; i <= NPILES; ++i) {
        Mat6 ET, E, RT, R;
        PILTRAN(i, ET, E, RT, R);
        Vec6 Fh{};
        int ierr = 0;
        PILEFRC(i, Fh, mul6(E, u), ierr);
        const Vec6 f0 = mul6(ET, Fh);
        for (std::size_t k = 0; k < 6; ++k) F[k] += f0[k];
    }
    return F;
}

// Tangent of the pile forces at the origin at u by central differences
// (steps d for the translations, d/100 for the rotations).
inline Mat6 group_tangent(const Vec6& u, double d) {
    Mat6 K{};
    for (std::size_t j = 0; j < 6; ++j) {
        const double h = j < 3 ? d : d / 100.0;
        Vec6 up = u, um = u;
        up[j] += h;
        um[j] -= h;
        const Vec6 fp = group_force(up), fm = group_force(um);
        for (std::size_t i = 0; i < 6; ++i) K[i + 6 * j] = (fp[i] - fm[i]) / (2.0 * h);
    }
    return K;
}

}  // namespace kesta::test
