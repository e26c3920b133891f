// The two-dimensional force vector: a row of n vertical piles against the
// same n piles in the three-dimensional force vector, on one and on several
// threads, and the same bits on any thread count.
#include <gtest/gtest.h>

#include <omp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#include "foundation/fvec.h"
#include "model/axial.h"
#include "model/control.h"
#include "model/piles.h"
#include "model/run_state.h"
#include "pile/piltran.h"
#include "tests/pile/axfixture.h"
#include "tests/pile/pilefixture.h"
#include "tests/foundation/capfixture.h"

namespace kesta {
namespace {

TEST(Fvec2dParallel, RowOfVerticalPilesEqualsTheSamePilesInThreeDimensions) {
    const std::array<double, 3> u{0.04, 0.25, -0.0015};
    for (int threads : {1, 3}) {
        NTHUSR = threads;
        test::rows_of_piles(3, 4, false);
        Vec6 F3{};
        int ierr = 0;
        const Vec6 u3{u[0], u[1], 0.0, 0.0, 0.0, u[2]};
        FVEC(F3, u3, ierr);
        ASSERT_EQ(ierr, 0);
        ASSERT_EQ(KSTAT, 0);
        test::rows_of_piles(3, 4, true);
        std::array<double, 3> F2{};
        FVEC2D(F2, u, ierr);
        ASSERT_EQ(ierr, 0);
        ASSERT_EQ(KSTAT, 0);
        // The three-dimensional vector is the force on the cap, the
        // two-dimensional one the pile reactions: opposite signs.
        const double scale = std::fabs(F3[0]) + std::fabs(F3[1]);
        EXPECT_GT(std::fabs(F3[1]), 1.0);
        EXPECT_NEAR(F2[0], -F3[0], 1e-8 * scale);
        EXPECT_NEAR(F2[1], -F3[1], 1e-8 * scale);
        EXPECT_NEAR(F2[2], -F3[5], 1e-8 * scale * 100.0);
        EXPECT_NEAR(F3[2], 0.0, 1e-9 * scale);
        EXPECT_NEAR(F3[3], 0.0, 1e-9 * scale);
        EXPECT_NEAR(F3[4], 0.0, 1e-9 * scale * 100.0);
    }
    NPILES = 0;
    NTHUSR = 0;
}

TEST(Fvec2dParallel, SameBitsOnAnyThreadCount) {
    const int saved = omp_get_max_threads();
    const std::array<double, 3> u{0.04, 0.25, -0.0015};
    std::array<double, 3> one{};
    for (int threads : {1, 2, 3, 8}) {
        test::rows_of_piles(17, 3, true);
        for (int i = 1; i <= NPILES; ++i) GBATR(i) = 0.02 * (i % 7) - 0.06;
        NTHUSR = threads;
        std::array<double, 3> F{};
        int ierr = 0;
        FVEC2D(F, u, ierr);
        ASSERT_EQ(ierr, 0);
        if (threads == 1) one = F;
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_EQ(std::memcmp(&F[k], &one[k], sizeof(double)), 0) << threads << ": " << k;
    }
    NPILES = 0;
    NTHUSR = 0;
    omp_set_num_threads(saved);
}

// The two-dimensional regions follow the same rule: the maxima grow, an
// output section gets at most two threads.
TEST(Fvec2dParallel, ThreadCountRuleOfTheTwoDimensionalRegions) {
    int case_max = 1, run_max = 1;
    SETTHR2D(3, 0, case_max, run_max, 50, 0);
    const int expect = std::min(3, omp_get_num_procs());
    EXPECT_EQ(case_max, expect);
    EXPECT_EQ(run_max, expect);
    case_max = 1;
    SETTHR2D(16, 0, case_max, run_max, 50, 1);
    EXPECT_EQ(case_max, std::min(2, omp_get_num_procs()));
    EXPECT_EQ(run_max, expect);
    omp_set_num_threads(1);
}

}  // namespace
}  // namespace kesta
