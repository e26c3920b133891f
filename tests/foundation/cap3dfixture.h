// Fixture of the three-dimensional cap solution tests: a pile group under a
// cap (linear or nonlinear, tests/foundation/pilegroup.h), the run's files in
// a scratch directory, one analysis point through CAP3D, and the pile forces
// and stiffness at the origin built pile by pile, independently of the
// parallel loops.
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
#include "tests/foundation/capcontrols.h"
#include "tests/foundation/capfixture.h"
#include "tests/foundation/pilegroup.h"
#include "tests/pile/axfixture.h"
#include "tests/pile/pilefixture.h"
#include "tests/support/tempdir.h"

namespace kesta::test {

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
        CAP3D(0, current_controls(), ierr, loadrec, disprec, p, L, B, xyz, fl, plate);
        return ierr;
    }
    std::string out(const char* name) {
        for (int unit : {io::F_FLXSC, io::F_STFSC, io::F_EQSTF}) io::flush_unit(unit);
        return CapTest::out(name);
    }
};

// Solves A x = b (6 x 6, by columns).
inline Vec6 solve6(const Mat6& A, const Vec6& b) { return solve_dense<6>(A, b); }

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
