// The two-dimensional force vector: a row of n vertical piles against the
// same n piles in the three-dimensional force vector, on one and on several
// threads, and the same bits on any thread count; the plain and the secant
// tangent of the rows.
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
        FVEC(F3, u3, ierr, PileAsk{});
        ASSERT_EQ(ierr, 0);
        ASSERT_EQ(KSTAT, KSTAT_NONE);
        test::rows_of_piles(3, 4, true);
        std::array<double, 3> F2{};
        FVEC2D(F2, u, ierr, PileAsk{});
        ASSERT_EQ(ierr, 0);
        ASSERT_EQ(KSTAT, KSTAT_NONE);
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
        FVEC2D(F, u, ierr, PileAsk{});
        ASSERT_EQ(ierr, 0);
        if (threads == 1) one = F;
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_EQ(std::memcmp(&F[k], &one[k], sizeof(double)), 0) << threads << ": " << k;
    }
    NPILES = 0;
    NTHUSR = 0;
    omp_set_num_threads(saved);
}

// The central differences of the force vector of the rows set up: column j
// over u(j) +- h(j).
std::array<double, 9> central_differences(const std::array<double, 3>& u,
                                          const std::array<double, 3>& h, int& ierr) {
    std::array<double, 9> K{};
    for (std::size_t j = 0; j < 3; ++j) {
        std::array<double, 3> w = u, Fm{}, Fp{};
        w[j] = u[j] - h[j];
        FVEC2D(Fm, w, ierr, PileAsk{});
        w[j] = u[j] + h[j];
        FVEC2D(Fp, w, ierr, PileAsk{});
        for (std::size_t r = 0; r < 3; ++r) K[r + 3 * j] = 0.5 * (Fp[r] - Fm[r]) / h[j];
    }
    return K;
}

// The secant tangent of the rows: on linear p-y curves (and an axial curve
// straight around the point) it is the tangent of the force vector by
// central differences, and it is the same bits on any thread count; the
// rows are enough for a team.
TEST(Fvec2dParallel, SecantTangentOnLinearSoilIsTheTangentOnAnyThreadCount) {
    const int saved = omp_get_max_threads();
    const std::array<double, 3> u{0.04, 0.25, -0.0015}, h{1.0e-5, 1.0e-5, 1.0e-8};
    test::rows_of_piles(34, 3, true);
    for (int i = 1; i <= NPILES; ++i) GBATR(i) = 0.02 * (i % 7) - 0.06;
    NTHUSR = 1;
    int ierr = 0;
    const std::array<double, 9> want = central_differences(u, h, ierr);
    ASSERT_EQ(ierr, 0);
    std::array<double, 9> one{};
    for (int threads : {1, 2, 3, 8}) {
        NTHUSR = threads;
        std::array<double, 9> K{};
        STIFF2D(K, u, h, ierr, PileAsk{.tangent = Tangent::Secant});
        ASSERT_EQ(ierr, 0);
        if (threads == 1) one = K;
        for (std::size_t r = 0; r < 3; ++r)
            for (std::size_t c = 0; c < 3; ++c) {
                const double scale = std::sqrt(std::fabs(want[r + 3 * r] * want[c + 3 * c]));
                EXPECT_NEAR(K[r + 3 * c], want[r + 3 * c], 1e-6 * scale) << r << "," << c;
                EXPECT_EQ(std::memcmp(&K[r + 3 * c], &one[r + 3 * c], sizeof(double)), 0)
                    << threads << ": " << r << "," << c;
            }
    }
    EXPECT_EQ(KSTAT, KSTAT_NONE);
    NPILES = 0;
    NTHUSR = 0;
    omp_set_num_threads(saved);
}

// The plain tangent of the rows is, bit for bit, the central differences of
// the whole force vector, on any thread count.
TEST(Fvec2dParallel, PlainTangentIsTheCentralDifferenceOfTheForceVector) {
    const int saved = omp_get_max_threads();
    const std::array<double, 3> u{0.04, 0.25, -0.0015}, h{1.0e-5, 1.0e-5, 1.0e-8};
    test::rows_of_piles(17, 3, true);
    for (int i = 1; i <= NPILES; ++i) GBATR(i) = 0.02 * (i % 7) - 0.06;
    NTHUSR = 1;
    int ierr = 0;
    const std::array<double, 9> want = central_differences(u, h, ierr);
    ASSERT_EQ(ierr, 0);
    for (int threads : {1, 3}) {
        NTHUSR = threads;
        std::array<double, 9> K{};
        STIFF2D(K, u, h, ierr, PileAsk{});
        ASSERT_EQ(ierr, 0);
        for (std::size_t k = 0; k < 9; ++k)
            EXPECT_EQ(std::memcmp(&K[k], &want[k], sizeof(double)), 0) << threads << ": " << k;
    }
    NPILES = 0;
    NTHUSR = 0;
    omp_set_num_threads(saved);
}

// The rows' force vector and their secant tangent book their loops by the
// phase: analysis time while the cap iterates, output time in the results
// pass.
TEST(Fvec2dParallel, LoopTimeBookedByThePhase) {
    const int saved = omp_get_max_threads();
    const std::array<double, 3> u{0.04, 0.25, -0.0015}, h{1.0e-5, 1.0e-5, 1.0e-8};
    test::rows_of_piles(17, 3, true);
    NTHUSR = 2;
    for (bool tangent : {false, true}) {
        for (int kflag : {KFLAG_ITERATE, KFLAG_RESULTS}) {
            SCOPED_TRACE(testing::Message() << (tangent ? "secant tangent" : "force vector")
                                            << ", KFLAG " << kflag);
            KFLAG = kflag;
            TPARAL = TPRINT = 0.0;
            int ierr = 0;
            if (tangent) {
                std::array<double, 9> K{};
                STIFF2D(K, u, h, ierr, PileAsk{.tangent = Tangent::Secant});
            } else {
                std::array<double, 3> F{};
                FVEC2D(F, u, ierr, PileAsk{});
            }
            ASSERT_EQ(ierr, 0);
            const bool output = kflag != KFLAG_ITERATE;
            EXPECT_EQ(TPARAL > 0.0, !output);
            EXPECT_EQ(TPRINT > 0.0, output);
        }
    }
    KFLAG = KFLAG_ITERATE;
    NPILES = 0;
    NTHUSR = 0;
    omp_set_num_threads(saved);
}

// The two-dimensional regions take the same rule (SETTHR): the maxima grow,
// an output section gets at most two threads.
TEST(Fvec2dParallel, ThreadCountRuleOfTheTwoDimensionalRegions) {
    int case_max = 1, run_max = 1;
    SETTHR(3, 0, case_max, run_max, 50, 0);
    const int expect = std::min(3, omp_get_num_procs());
    EXPECT_EQ(case_max, expect);
    EXPECT_EQ(run_max, expect);
    case_max = 1;
    SETTHR(16, 0, case_max, run_max, 50, 1);
    EXPECT_EQ(case_max, std::min(2, omp_get_num_procs()));
    EXPECT_EQ(run_max, expect);
    omp_set_num_threads(1);
}

}  // namespace
}  // namespace kesta
