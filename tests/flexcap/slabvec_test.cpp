// Nodal vectors of the plate solution: norms, element assembly, sums, fills.
#include <gtest/gtest.h>

#include <vector>

#include "flexcap/slabvec.h"
#include "tests/flexcap/plate_fixture.h"

namespace kesta {
namespace {

struct NormCase {
    std::vector<double> v;
    int n;
    double t, r;
};
class DrNorm : public ::testing::TestWithParam<NormCase> {};

TEST_P(DrNorm, TranslationsAndRotationsOfWholeNodes) {
    DSDIS.size_to(24);
    for (std::size_t i = 0; i < GetParam().v.size(); ++i) DSDIS(int(i) + 1) = GetParam().v[i];
    double t = -1.0, r = -1.0;
    DRNORM(DSDIS, t, r, GetParam().n);
    EXPECT_DOUBLE_EQ(t, GetParam().t);
    EXPECT_DOUBLE_EQ(r, GetParam().r);
    DSDIS.fill(0.0);
}

INSTANTIATE_TEST_SUITE_P(
    Vectors, DrNorm,
    ::testing::Values(NormCase{{3, 4, 0, 1, 2, 2}, 6, 5.0, 3.0},
                      NormCase{{-1, 2, -2, 0, 0, 0, 0, 0, 0, 0, -3, 4}, 12, 3.0, 5.0},
                      NormCase{{1, 2, 2, 6, 0, 0, 0, -4, 0, 0, 0, 8}, 12, 5.0, 10.0},  // 9 + 16, 36 + 64
                      // Entries past the last whole node do not count.
                      NormCase{{0, 0, 0, 0, 0, 0, 7, 7, 7, 7, 7}, 11, 0.0, 0.0},
                      NormCase{{5, 5, 5, 5, 5, 5}, 5, 0.0, 0.0},
                      NormCase{{1, 1, 1, 1, 1, 1}, 0, 0.0, 0.0}));

class SlabVectors : public ::testing::Test {
protected:
    void SetUp() override { test::clear_model(); }
};

// Two four-node elements sharing the side 2-5 of a 3 x 2 node grid.
TEST_F(SlabVectors, AssemblyAddsEveryElementToItsNodes) {
    NELEM = 2, NNODE = 4, NDOFN = 6;
    const int nodes[2][4] = {{1, 2, 5, 4}, {2, 3, 6, 5}};
    for (int e = 1; e <= 2; ++e) {
        for (int p = 1; p <= 4; ++p) ELNODE(e, p) = nodes[e - 1][p - 1];
        for (int i = 1; i <= 24; ++i) ELOAD(e, i) = 100.0 * e + i;
    }
    REACT.fill(0.5);
    ASMVEC(ELOAD, REACT, ELNODE);
    // Node 1: element 1 position 1.  Node 2: element 1 position 2 and
    // element 2 position 1.  Node 5: element 1 position 3, element 2
    // position 4.  Node 3: element 2 position 2.
    for (int k = 1; k <= 6; ++k) {
        EXPECT_EQ(REACT(k), 0.5 + 100 + k);
        EXPECT_EQ(REACT(6 + k), 0.5 + (100 + 6 + k) + (200 + k));
        EXPECT_EQ(REACT(12 + k), 0.5 + 200 + 6 + k);
        EXPECT_EQ(REACT(24 + k), 0.5 + (100 + 12 + k) + (200 + 18 + k));
    }
    EXPECT_EQ(REACT(37), 0.5);  // node 7 belongs to no element
}

TEST_F(SlabVectors, SumAndFillStopAtTheirLength) {
    VECFILL(REACT, 7, 2.5);
    const int n = DSDIS.rows();
    VECFILL(DSDIS, n, -1.0);
    VECADD(REACT, DSDIS, 5);
    for (int i = 1; i <= 5; ++i) EXPECT_EQ(REACT(i), 1.5);
    EXPECT_EQ(REACT(6), 2.5);
    EXPECT_EQ(REACT(7), 2.5);
    EXPECT_EQ(REACT(8), 0.0);
    EXPECT_EQ(DSDIS(n), -1.0);
    VECFILL(REACT, 0, 9.0);
    EXPECT_EQ(REACT(1), 1.5);
}

}  // namespace
}  // namespace kesta
