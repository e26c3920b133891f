// Node set-up of a pile entry: depths, layer node ranges, deepest-layer check.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "io/files.h"
#include "pile/node.h"
#include "tests/curves/pyfixture.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

// Two layers 0-600 and 600-bottom; property 1: 100 increments of 12 in.
void two_layers(double bottom) {
    test::py_defaults();
    test::set_profile({test::SoilLayer{1, 0.0, 600.0}, test::SoilLayer{1, 600.0, bottom}});
    // 1200 in over 100 increments gives steps of 12 in and 101 nodes, so node 101 is the tip at
    // 1200.
    PLEN(1) = 1200.0;
    NINCR(1) = 100;
    // Zeroed so that the 12 in expected later can only come from the node set-up itself.
    HINC(1) = 0.0;
    IPROP(3) = 1;
    GTOP(3) = 0.0;
    PILEX(3) = 0.0;
    ULLEN3 = Text<3>("IN");
}

TEST(Node, DepthsAndLayerRangesWithTipExactlyAtTheBottom) {
    two_layers(1200.0);
    // Start value that differs from the expected 1200, so the check below proves that the call
    // wrote it.
    XTOP(3) = -1.0;
    int ierr = 0;
    NODE2D(3, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(HINC(1), 12.0);
    EXPECT_EQ(XTOP(3), 1200.0);
    for (int j = 1; j <= 101; ++j) {
        EXPECT_EQ(ZNODE(3, j), 12.0 * (j - 1));
        EXPECT_EQ(ZNODEP(3, j), 12.0 * (j - 1));
    }
    EXPECT_EQ(LNODE1(3, 1), 1);
    EXPECT_EQ(LNODE2(3, 1), 50);  // node 51 (at 600) belongs to layer 2
    // The tip at 1200 coincides with the bottom of layer 2: the last node still belongs to that
    // layer and the deepest-layer check passes.
    EXPECT_EQ(LNODE1(3, 2), 51);
    EXPECT_EQ(LNODE2(3, 2), 101);
}

TEST(Node, LayerReachingBelowTheTipAndLayersBelowIt) {
    test::py_defaults();
    test::set_profile({test::SoilLayer{1, 0.0, 300.0}, test::SoilLayer{1, 300.0, 1500.0},
                       test::SoilLayer{1, 1500.0, 2000.0}});
    PLEN(1) = 1200.0;
    NINCR(1) = 100;
    IPROP(3) = 1;
    GTOP(3) = 0.0;
    int ierr = 0;
    NODE2D(3, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(LNODE1(3, 1), 1);
    EXPECT_EQ(LNODE2(3, 1), 25);
    // Node 26 lies at 12 * 25 = 300, exactly on the boundary, and goes to the lower layer. Layer 2
    // reaches 1500, past the tip, so its range stops at node 101.
    EXPECT_EQ(LNODE1(3, 2), 26);
    EXPECT_EQ(LNODE2(3, 2), 101);
    EXPECT_EQ(LNODE1(3, 3), 101);  // the layer under the tip gets the tip as its only node
    EXPECT_EQ(LNODE2(3, 3), 101);
}

TEST(Node, BatteredPileProjectsItsStepsOnTheVertical) {
    two_layers(2000.0);
    KBATDEP = 1;
    GBATR(3) = 0.3;
    PILEX(3) = 6.0;
    GTOP(3) = 99.0;  // the three-dimensional set-up starts at PILEX
    int ierr = 0;
    NODE(3, ierr);
    EXPECT_EQ(ierr, 0);
    // The expected depths are built by repeated addition, so the comparison allows a few units of
    // rounding. Node 101 ends at 6 + 1200 cos(0.3), about 1152.4, on the vertical and at 1206
    // along the pile.
    double z = 6.0, zp = 6.0;
    for (int j = 1; j <= 101; ++j) {
        EXPECT_DOUBLE_EQ(ZNODE(3, j), z);
        EXPECT_DOUBLE_EQ(ZNODEP(3, j), zp);
        z += 12.0 * std::cos(0.3);
        zp += 12.0;
    }
}

class NodeBelow : public ::testing::TestWithParam<int> {};

TEST_P(NodeBelow, PileBelowTheDeepestLayerIsFatal) {
    const bool three_d = GetParam() == 3;
    test::TempDir dir;
    ASSERT_TRUE(io::open_unit(io::F_RESLT, dir.file("res.txt")));
    ASSERT_TRUE(io::open_unit(io::F_RUNTM, dir.file("run.txt")));
    // The deepest layer ends 1 in above the tip at 1200, enough to fail the check.
    two_layers(1199.0);
    int ierr = 0;
    if (three_d) {
        NODE(3, ierr);
    } else {
        NODE2D(3, ierr);
    }
    // Both units are closed before the files are read back, so the comparison sees the complete
    // text.
    io::close_unit(io::F_RESLT);
    io::close_unit(io::F_RUNTM);
    // The two set-ups report the same failure with different codes, 3 from NODE and 13 from
    // NODE2D, but write the same message.
    EXPECT_EQ(ierr, three_d ? 3 : 13);
    const std::string msg =
        "\n\n\n"
        "     **** FATAL ERROR ****\n"
        "     THE PILE LENGTH,   0.12E+04(IN ), EXTENDS BELOW THE\n"
        "     BOTTOM OF THE DEEPEST LAYER.\n";
    EXPECT_EQ(test::read_file(dir.file("res.txt")), msg);
    EXPECT_EQ(test::read_file(dir.file("run.txt")), msg);
}

INSTANTIATE_TEST_SUITE_P(Node, NodeBelow, ::testing::Values(2, 3));

TEST(Node, InputCurvePilesGetDepthsOnly) {
    two_layers(100.0);  // far above the tip: no check for such piles
    KPYIN = 1;
    IPYSET(3) = 2;
    // A stale value: the call has to reset the layer ranges to 0 even though it assigns no nodes
    // to layers.
    LNODE1(3, 1) = 9;
    int ierr = 0;
    NODE2D(3, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(ZNODE(3, 101), 1200.0);
    EXPECT_EQ(LNODE1(3, 1), 0);
    EXPECT_EQ(LNODE2(3, 2), 0);
}

TEST(Node, StatusWordIsNotClearedOnSuccess) {
    two_layers(1200.0);
    // NODE2D leaves an earlier status standing, so a caller has to zero it before the call to read
    // it as this call's result.
    int ierr = 7;
    NODE2D(3, ierr);
    EXPECT_EQ(ierr, 7);
}

}  // namespace
}  // namespace kesta
