// The p-y springs of many pile entries evaluated in a parallel loop, one
// entry per thread, equal bit for bit to a one-thread loop.
#include <gtest/gtest.h>

#include "tests/curves/pyfixture.h"
#include "tests/curves/pyparallel.h"

namespace kesta {
namespace {

constexpr int NPILE = 2000;
constexpr int NPROPS = 20;
constexpr int NINC = 40;

void set_up() {
    test::py_defaults();
    test::set_profile({test::SoilLayer{1, 0.0, 120.0, 0.0, 0.03, 2.0, 0.01, 0.5},
                       test::SoilLayer{13, 120.0, 300.0, 0.0, 0.035, 4.0, 0.007, 0.3},
                       test::SoilLayer{14, 300.0, 2000.0, 80.0, 0.04, 6.0, 0.0, 0.6}});
    for (int p = 1; p <= NPROPS; ++p) test::set_property(p, 480.0 + 12.0 * p, NINC, 18.0 + p);
    test::py_entries(NPILE, NPROPS);
    NSMOV = 1;
    KCAPPR = 2;
    CAPWID = 90.0;
}

test::PySprings run(int threads) {
    // Stored again by the node set-ups inside the loop.
    XTOP(4) = 0.0;
    for (int p = 1; p <= NPROPS; ++p) HINC(p) = 0.0;
    return test::py_springs(threads, NPILE, NINC, 3, test::NodeMotion{0.02, 13, -0.05, 0.001});
}

TEST(PyCurveParallel, SameSpringsFromOneAndEightThreads) {
    set_up();
    const test::PySprings one = run(1);
    for (int s : one.status) ASSERT_EQ(s, 0);
    const test::PySprings eight = run(8);
    test::expect_same_springs(one, eight);
    EXPECT_EQ(XTOP(4), 2000.0);
    for (int p = 1; p <= NPROPS; ++p) EXPECT_EQ(HINC(p), PLEN(p) / NINC);
    // Layered soil was at work: some entries found equivalent depths.
    int eq = 0;
    for (int G = 1; G <= NPILE; ++G) eq += XEQ(G, 2) != 0.0 && XEQ(G, 2) != XTOP(2) - GTOP(G) - GFREE(G);
    EXPECT_GT(eq, 0);
}

}  // namespace
}  // namespace kesta
