// Depth-only p-y blocks in the parallel pile loops: within an analysis point
// each pile fills its own block on the thread that evaluates it, and the
// force vector and stiffness that read the blocks back are those computed
// without blocks at the same thread count, bit for bit.
#include <gtest/gtest.h>

#include <omp.h>

#include <cmath>

#include "curves/pycurve.h"
#include "foundation/fvec.h"
#include "model/axial.h"
#include "model/control.h"
#include "model/pycache.h"
#include "model/run_state.h"
#include "pile/piltran.h"
#include "tests/pile/axfixture.h"
#include "tests/pile/pilefixture.h"

namespace kesta {
namespace {

// npiles entries on a grid in soft clay over sand, the heads 12 below the
// ground line, some battered.
void group(int npiles) {
    test::pile_defaults();
    test::head_curve_defaults();
    test::set_profile({test::SoilLayer{1, 0.0, 200.0, 0.0, 0.04, 5.0, 0.02, 0.5},
                       test::SoilLayer{4, 200.0, 3000.0, 90.0, 0.04, 0.0, 0.0, 0.0, 0.6}});
    test::set_uniform(1, 600.0, 25, 3.0e10);
    test::set_curve(LSUDSP, LSULOD, NLSUPT, 1, {{-1.0, -2.0e5}, {0.0, 0.0}, {0.2, 9.0e4}, {1.0, 2.5e5}});
    test::set_curve(TRUROT, TRUTRQ, NTRUPT, 1, {{-1.0, -5.0e7}, {0.0, 0.0}, {0.01, 4.0e6}, {1.0, 5.0e7}});
    NPILES = npiles;
    for (int i = 1; i <= npiles; ++i) {
        test::set_pile3d(i, 1, 12.0);
        GFREE(i) = -12.0;
        PILEY(i) = 36.0 * ((i - 1) % 4) - 54.0;
        PILEZ(i) = 36.0 * ((i - 1) / 4) - 54.0;
        PBETA(i) = i % 3 == 0 ? 1.3 : std::acos(-1.0) / 2.0;
        PALPHA(i) = 0.4 * i;
        ICONN(i) = ICONNZ(i) = 2;
        ILSCUR(i) = ITRCUR(i) = 1;
        PMULTP(i) = 0.7 + 0.02 * i;
    }
    TOLDEF = 1.0e-9;
    MAXITP = 100;
}

struct Sums {
    Vec6 F{};
    Mat6 K{};
};

Sums evaluate(int threads) {
    NTHUSR = threads;
    const Vec6 u{0.05, 0.3, -0.2, 0.0005, -0.001, 0.0008};
    Sums s;
    int ierr = 0;
    FVEC(s.F, u, ierr, PileAsk{});
    STIFF(s.K, u, ierr, PileAsk{});
    EXPECT_EQ(ierr, 0);
    return s;
}

TEST(PyCacheParallel, ForceVectorAndStiffnessReadBackOnOneAndEightThreads) {
    const int saved = omp_get_max_threads();
    group(16);
    for (int threads : {1, 8}) {
        const Sums plain = evaluate(threads);
        ASSERT_EQ(KSTAT, KSTAT_NONE);
        const PyPoint point;
        const Sums filled = evaluate(threads);
        const Sums read = evaluate(threads);
        for (int i = 1; i <= NPILES; ++i) EXPECT_EQ(PYBLK(i).point, PYPOINT) << i;
        EXPECT_EQ(filled.F, plain.F) << threads;
        EXPECT_EQ(read.F, plain.F) << threads;
        EXPECT_EQ(filled.K, plain.K) << threads;
        EXPECT_EQ(read.K, plain.K) << threads;
    }
    omp_set_num_threads(saved);
}

}  // namespace
}  // namespace kesta
