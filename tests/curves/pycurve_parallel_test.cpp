// The p-y springs of many pile entries evaluated in a parallel loop, one
// entry per thread, equal bit for bit to a one-thread loop.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "curves/pycurve.h"
#include "pile/node.h"
#include "tests/curves/pyfixture.h"

namespace kesta {
namespace {

constexpr int NPILE = 2000;
constexpr int NPROPS = 20;
constexpr int NINC = 40;

struct Result {
    std::vector<double> es, p, fsm, ground, xeq, pusum;
    std::vector<int> status;
};

void set_up() {
    test::py_defaults();
    test::set_profile({test::SoilLayer{1, 0.0, 120.0, 0.0, 0.03, 2.0, 0.01, 0.5},
                       test::SoilLayer{13, 120.0, 300.0, 0.0, 0.035, 4.0, 0.007, 0.3},
                       test::SoilLayer{14, 300.0, 2000.0, 80.0, 0.04, 6.0, 0.0, 0.6}});
    for (int p = 1; p <= NPROPS; ++p) test::set_property(p, 480.0 + 12.0 * p, NINC, 18.0 + p);
    for (int G = 1; G <= NPILE; ++G) {
        IPROP(G) = 1 + G % NPROPS;
        GTOP(G) = -12.0 + (G % 7) * 3.0;
        PILEX(G) = GTOP(G);
        GFREE(G) = 6.0 - (G % 5) * 3.0;
        PMULTP(G) = 0.6 + 0.0002 * G;
        PMULTY(G) = 1.0 + 0.0001 * G;
    }
    NSMOV = 1;
    KCAPPR = 2;
    CAPWID = 90.0;
}

Result run(int threads) {
    Result r;
    const std::size_t n = NINC + 1;
    r.es.assign(NPILE * n, 0.0);
    r.p.assign(NPILE * n, 0.0);
    r.fsm.assign(NPILE * n, 0.0);
    r.ground.assign(NPILE, 0.0);
    r.xeq.assign(NPILE * 3, 0.0);
    r.pusum.assign(NPILE * 3, 0.0);
    r.status.assign(NPILE, 0);
    XEQ.fill(0.0);
    // Stored again by the node set-ups inside the loop.
    XTOP(4) = 0.0;
    for (int p = 1; p <= NPROPS; ++p) HINC(p) = 0.0;
#pragma omp parallel for num_threads(threads) schedule(dynamic, 7)
    for (int G = 1; G <= NPILE; ++G) {
        int ierr = 0;
        NODE2D(G, ierr);
        std::vector<double> Y(n), SMY(n), SMZ(n, 0.0);
        for (std::size_t i = 0; i < n; ++i) {
            Y[i] = 0.02 * (G % 13) * (1.0 - double(i) / n) - 0.05;
            SMY[i] = 0.001 * (G % 3) * double(i);
        }
        const std::size_t o = static_cast<std::size_t>(G - 1) * n;
        std::span<double> es(r.es.data() + o, n), p(r.p.data() + o, n), fsm(r.fsm.data() + o, n);
        // Twice: the equivalent depths found in the first call are kept.
        for (int pass = 0; pass < 2; ++pass)
            PYCURVE(IPROP(G), ierr, G, G, Y, es, SMY, SMZ, fsm, p);
        r.status[static_cast<std::size_t>(G - 1)] = ierr;
        r.ground[static_cast<std::size_t>(G - 1)] = GGROUND(G);
        for (int L = 1; L <= 3; ++L) {
            r.xeq[static_cast<std::size_t>((G - 1) * 3 + L - 1)] = XEQ(G, L);
            r.pusum[static_cast<std::size_t>((G - 1) * 3 + L - 1)] = PUSUM(G, L);
        }
    }
    return r;
}

template <class T>
bool same_bits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

TEST(PyCurveParallel, SameSpringsFromOneAndEightThreads) {
    set_up();
    const Result one = run(1);
    for (int s : one.status) ASSERT_EQ(s, 0);
    const Result eight = run(8);
    EXPECT_TRUE(same_bits(one.es, eight.es));
    EXPECT_TRUE(same_bits(one.p, eight.p));
    EXPECT_TRUE(same_bits(one.fsm, eight.fsm));
    EXPECT_TRUE(same_bits(one.ground, eight.ground));
    EXPECT_TRUE(same_bits(one.xeq, eight.xeq));
    EXPECT_TRUE(same_bits(one.pusum, eight.pusum));
    EXPECT_TRUE(same_bits(one.status, eight.status));
    EXPECT_EQ(XTOP(4), 2000.0);
    for (int p = 1; p <= NPROPS; ++p) EXPECT_EQ(HINC(p), PLEN(p) / NINC);
    // Layered soil was at work: some entries found equivalent depths.
    int eq = 0;
    for (int G = 1; G <= NPILE; ++G) eq += XEQ(G, 2) != 0.0 && XEQ(G, 2) != XTOP(2) - GTOP(G) - GFREE(G);
    EXPECT_GT(eq, 0);
}

}  // namespace
}  // namespace kesta
