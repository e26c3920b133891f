// The thread-count rule of the parallel regions.
#include <gtest/gtest.h>

#include <omp.h>

#include <algorithm>

#include "foundation/fvec.h"
#include "io/region.h"

namespace kesta {
namespace {

// Checks the thread count at three levels: THREADCOUNT as a plain function of its four arguments,
// TEAMSIZE with the pile threshold added, and SETTHR, which also sets the OpenMP runtime count and
// raises the caller's two maxima. TEAMSIZE and SETTHR depend on the machine, so the team of two is
// cut to the processors present.
struct RuleCase {
    int p, nthusr, npiles, flag, threads;
};

class ThreadRule : public ::testing::TestWithParam<RuleCase> {};

TEST_P(ThreadRule, Count) {
    const RuleCase c = GetParam();
    EXPECT_EQ(THREADCOUNT(c.p, c.nthusr, c.npiles, c.flag), c.threads);
}

// With nthusr 0 the rule picks a count itself: p = 8 gives 6, 4 and 3 give 2, 2 gives 1. A request
// of 16 is cut to p = 8, and to 1 for a single pile; flag 1 lowers the 6 to 2.
INSTANTIATE_TEST_SUITE_P(
    Table, ThreadRule,
    ::testing::Values(RuleCase{8, 0, 100, 0, 6}, RuleCase{4, 0, 100, 0, 2},
                      RuleCase{3, 0, 100, 0, 2}, RuleCase{2, 0, 100, 0, 1},
                      RuleCase{1, 0, 100, 0, 1}, RuleCase{8, 16, 100, 0, 8},
                      RuleCase{8, 5, 100, 0, 5}, RuleCase{8, 0, 3, 0, 3},
                      RuleCase{8, 16, 1, 0, 1}, RuleCase{8, 0, 100, 1, 2},
                      RuleCase{8, 1, 100, 1, 1}));

TEST(Setthr, UpdatesTheMaximaAndTheRuntimeCount) {
    // The runtime count outlives the test, so the last line puts it back for later tests.
    const int saved = omp_get_max_threads();
    int nthmax = 1, nthmx2 = 1;
    SETTHR(1, 0, nthmax, nthmx2, 100, 0);
    EXPECT_EQ(nthmax, 1);
    EXPECT_EQ(omp_get_max_threads(), 1);
    const int want = std::min(2, omp_get_num_procs());
    SETTHR(2, 0, nthmax, nthmx2, 100, 0);
    EXPECT_EQ(omp_get_max_threads(), want);
    EXPECT_EQ(nthmax, want);
    EXPECT_EQ(nthmx2, want);
    // Only nthmax starts afresh here, so the next call tells the two maxima apart.
    nthmax = 1;
    SETTHR(1, 0, nthmax, nthmx2, 100, 0);
    EXPECT_EQ(nthmax, 1);
    EXPECT_EQ(nthmx2, want);  // the run maximum keeps the largest count
    omp_set_num_threads(saved);
}

// Fewer pile entries than pay for a team: one thread, whatever was asked
// for; from the threshold on, the rule's count.
TEST(Setthr, GroupBelowTheParallelThresholdRunsOnOneThread) {
    const int saved = omp_get_max_threads();
    const int two = std::min({2, omp_get_num_procs(), omp_get_thread_limit()});
    EXPECT_EQ(TEAMSIZE(8, PARALLEL_MIN_PILES - 1, 0), 1);
    EXPECT_EQ(TEAMSIZE(0, PARALLEL_MIN_PILES - 1, 0), 1);
    // An empty group gives 0, not the 1 of a small group.
    EXPECT_EQ(TEAMSIZE(8, 0, 0), 0);
    EXPECT_EQ(TEAMSIZE(2, PARALLEL_MIN_PILES, 0), two);
    int nthmax = 1, nthmx2 = 1;
    SETTHR(2, 0, nthmax, nthmx2, PARALLEL_MIN_PILES - 1, 0);
    EXPECT_EQ(omp_get_max_threads(), 1);
    EXPECT_EQ(nthmx2, 1);
    SETTHR(2, 0, nthmax, nthmx2, PARALLEL_MIN_PILES, 0);
    EXPECT_EQ(omp_get_max_threads(), two);
    EXPECT_EQ(nthmx2, two);
    omp_set_num_threads(saved);
}

}  // namespace
}  // namespace kesta
