// The two-dimensional force vector: a row of n vertical piles against the
// same n piles in the three-dimensional force vector, on one and on several
// threads.
#include <gtest/gtest.h>

#include <omp.h>

#include <algorithm>
#include <array>
#include <cmath>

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

// The two-dimensional regions follow the same rule: the maxima grow, an
// output section gets at most two threads.
TEST(Fvec2dParallel, ThreadCountRuleOfTheTwoDimensionalRegions) {
    int case_max = 1, run_max = 1;
    SETTHR2D(16, 0, case_max, run_max, 3, 0);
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
