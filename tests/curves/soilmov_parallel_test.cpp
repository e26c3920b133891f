// Soil movement of many pile entries in a parallel loop, one entry per
// thread, as the lateral solvers call it: equal bit for bit to one thread.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <span>
#include <vector>

#include "curves/soilmov.h"
#include "model/input.h"
#include "model/soilmov.h"
#include "model/working.h"

namespace kesta {
namespace {

constexpr int NPILE = 2000;
constexpr int NODES = 41;

void set_up() {
    KANTYP = 3;
    NSMOV = 4;
    const double dep[4] = {0.0, 100.0, 100.0, 400.0};
    for (int k = 1; k <= 4; ++k) {
        SMDEP(k) = dep[k - 1];
        SMOVY(k) = 0.5 * k;
        SMOVZ(k) = 1.0 - 0.2 * k;
    }
    NINCR(1) = NODES - 1;
    for (int G = 1; G <= NPILE; ++G) {
        IPROP(G) = 1;
        GTOP(G) = -10.0 + (G % 5) * 4.0;
        GFREE(G) = (G % 3) * 6.0;
        PALPHA(G) = 0.001 * G;
        PBETA(G) = 1.2 + 0.0001 * G;
        PTHETA(G) = -0.0005 * G;
        for (int i = 1; i <= NODES; ++i) ZNODE(G, i) = GTOP(G) + 10.0 * (i - 1);
    }
}

// Node movements of every pile, both components, pile-major.
std::vector<double> run(bool parallel) {
    std::vector<double> out(static_cast<std::size_t>(NPILE) * 2 * NODES, -1.0);
#pragma omp parallel for schedule(static) if (parallel)
    for (int G = 1; G <= NPILE; ++G) {
        std::span<double> my(out.data() + static_cast<std::size_t>(G - 1) * 2 * NODES, NODES);
        std::span<double> mz(my.data() + NODES, NODES);
        SOILMOV(G);
        CLRNODE(G, my);
        CLRNODE(G, mz);
        SMNODY(G, my, 0.75);
        SMNODZ(G, mz, 0.75);
    }
    return out;
}

TEST(SoilMovParallel, PilesOnManyThreadsGiveTheOneThreadResult) {
    set_up();
    const std::vector<double> one = run(false);
    const std::vector<double> many = run(true);
    ASSERT_EQ(one.size(), many.size());
    int moved = 0;
    for (std::size_t k = 0; k < one.size(); ++k) {
        ASSERT_EQ(std::memcmp(&one[k], &many[k], sizeof(double)), 0) << k;
        if (one[k] != 0.0) ++moved;
    }
    EXPECT_GT(moved, NPILE * NODES);  // most nodes move in both components
}

}  // namespace
}  // namespace kesta
