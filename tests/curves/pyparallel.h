// The parallel p-y loop of the curve tests: PYCURVE for many pile entries
// in a parallel loop, one entry an iteration, everything it leaves recorded
// entry by entry, so that a loop on one thread and one on many can be
// compared bit for bit.
#pragma once

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <span>
#include <vector>

#include "curves/pycurve.h"
#include "model/pile_work.h"
#include "model/working.h"
#include "pile/node.h"

namespace kesta::test {

// What the loop leaves of every entry: the springs, the reactions and the
// moduli times the movement by node, the ground line, the equivalent depth
// and the resistance sum by layer, the cap reaction and the status word.
struct PySprings {
    std::vector<double> es, p, fsm, ground, xeq, pusum, capres;
    std::vector<int> status;
};

// Entries 1..npile on the property sets 1..nprops in turn, their heads at
// different depths above different ground lines, with different p- and
// y-multipliers.
inline void py_entries(int npile, int nprops) {
    for (int G = 1; G <= npile; ++G) {
        IPROP(G) = 1 + G % nprops;
        GTOP(G) = -12.0 + (G % 7) * 3.0;
        PILEX(G) = GTOP(G);
        GFREE(G) = 6.0 - (G % 5) * 3.0;
        PMULTP(G) = 0.6 + 0.0002 * G;
        PMULTY(G) = 1.0 + 0.0001 * G;
    }
}

// The deflection of node i (from 0) of entry G out of n nodes, slope x (G %
// period) x (1 - i/n) + shift, and its soil movement, move x (G % 3) x i.
struct NodeMotion {
    double slope = 0.0;
    int period = 1;
    double shift = 0.0;
    double move = 0.0;
};

// Entries 1..npile of ninc increments over nlayers layers on `threads`
// threads: the node set-up (NODE2D), then PYCURVE twice (the equivalent
// depths found in the first call are kept), from cleared equivalent
// depths, resistance sums and cap reactions.
inline PySprings py_springs(int threads, int npile, int ninc, int nlayers, const NodeMotion& m) {
    PySprings r;
    const std::size_t n = static_cast<std::size_t>(ninc) + 1;
    const std::size_t piles = static_cast<std::size_t>(npile);
    const std::size_t layers = static_cast<std::size_t>(nlayers);
    r.es.assign(piles * n, 0.0);
    r.p.assign(piles * n, 0.0);
    r.fsm.assign(piles * n, 0.0);
    r.ground.assign(piles, 0.0);
    r.xeq.assign(piles * layers, 0.0);
    r.pusum.assign(piles * layers, 0.0);
    r.capres.assign(piles, 0.0);
    r.status.assign(piles, 0);
    XEQ.fill(0.0);
    PUSUM.fill(0.0);
    CAPRES.fill(0.0);
#pragma omp parallel for num_threads(threads) schedule(dynamic, 7)
    for (int G = 1; G <= npile; ++G) {
        int ierr = 0;
        NODE2D(G, ierr);
        std::vector<double> Y(n), SMY(n), SMZ(n, 0.0);
        for (std::size_t i = 0; i < n; ++i) {
            Y[i] = m.slope * (G % m.period) * (1.0 - double(i) / n) + m.shift;
            SMY[i] = m.move * (G % 3) * double(i);
        }
        const std::size_t g = static_cast<std::size_t>(G - 1);
        std::span<double> es(r.es.data() + g * n, n), p(r.p.data() + g * n, n),
            fsm(r.fsm.data() + g * n, n);
        for (int pass = 0; pass < 2; ++pass) PYCURVE(IPROP(G), ierr, G, G, Y, es, SMY, SMZ, fsm, p);
        r.status[g] = ierr;
        r.ground[g] = GGROUND(G);
        r.capres[g] = CAPRES(G);
        for (int L = 1; L <= nlayers; ++L) {
            r.xeq[g * layers + static_cast<std::size_t>(L - 1)] = XEQ(G, L);
            r.pusum[g * layers + static_cast<std::size_t>(L - 1)] = PUSUM(G, L);
        }
    }
    return r;
}

template <class T>
bool same_bits(const std::vector<T>& a, const std::vector<T>& b) {
    return a.size() == b.size() && std::memcmp(a.data(), b.data(), a.size() * sizeof(T)) == 0;
}

// Every record of a the same bits as in b.
inline void expect_same_springs(const PySprings& a, const PySprings& b) {
    EXPECT_TRUE(same_bits(a.es, b.es)) << "springs";
    EXPECT_TRUE(same_bits(a.p, b.p)) << "reactions";
    EXPECT_TRUE(same_bits(a.fsm, b.fsm)) << "moduli times movement";
    EXPECT_TRUE(same_bits(a.ground, b.ground)) << "ground lines";
    EXPECT_TRUE(same_bits(a.xeq, b.xeq)) << "equivalent depths";
    EXPECT_TRUE(same_bits(a.pusum, b.pusum)) << "resistance sums";
    EXPECT_TRUE(same_bits(a.capres, b.capres)) << "cap reactions";
    EXPECT_TRUE(same_bits(a.status, b.status)) << "status words";
}

}  // namespace kesta::test
