// Soil movement at the nodes: the profile in the pile's lateral axes, its
// interpolation at the nodes, and the movement arrays fed to the p-y springs.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "curves/pycurve.h"
#include "curves/soilmov.h"
#include "model/input.h"
#include "model/soilmov.h"
#include "model/working.h"
#include "tests/curves/casename.h"
#include "tests/curves/pyfixture.h"

namespace kesta {
namespace {

using Vec = std::array<double, 3>;  // global X (vertical), Y, Z

double dot(const Vec& a, const Vec& b) { return a[0] * b[0] + a[1] * b[1] + a[2] * b[2]; }

// The pile's lateral axes from its angles: first lateral axis and second
// lateral axis of the unrotated pile, then turned by theta about the axis.
void lateral_axes(double alpha, double beta, double theta, Vec& e1, Vec& e2) {
    const Vec a1{-std::cos(beta), std::sin(beta) * std::cos(alpha),
                 std::sin(beta) * std::sin(alpha)};
    const Vec a2{0.0, -std::sin(alpha), std::cos(alpha)};
    for (int c = 0; c < 3; ++c) {
        e1[c] = std::cos(theta) * a1[c] + std::sin(theta) * a2[c];
        e2[c] = std::cos(theta) * a2[c] - std::sin(theta) * a1[c];
    }
}

void set_table(const std::vector<double>& dep, const std::vector<double>& my,
               const std::vector<double>& mz) {
    NSMOV = static_cast<int>(dep.size());
    for (int k = 1; k <= NSMOV; ++k) {
        SMDEP(k) = dep[static_cast<std::size_t>(k - 1)];
        SMOVY(k) = my[static_cast<std::size_t>(k - 1)];
        SMOVZ(k) = mz[static_cast<std::size_t>(k - 1)];
    }
}

TEST(SoilMov, TwoDimensionalBatterPileTakesTheCosineOfItsBatter) {
    KANTYP = 2;
    set_table({0.0, 100.0, 200.0}, {1.0, -2.0, 0.5}, {9.0, 9.0, 9.0});
    for (double batter : {0.0, 0.3, -0.2}) {
        const int G = 7;
        GBATR(G) = batter;
        SMVZ(G, 2) = 5.0;  // stale value from an earlier call
        SOILMOV(G);
        for (int k = 1; k <= 3; ++k) {
            EXPECT_EQ(SMVDEP(G, k), SMDEP(k));
            EXPECT_NEAR(SMVY(G, k), SMOVY(k) * std::cos(batter), 1e-15) << batter;
            EXPECT_EQ(SMVZ(G, k), 0.0);
        }
        if (batter == 0.0) {
            for (int k = 1; k <= 3; ++k) EXPECT_EQ(SMVY(G, k), SMOVY(k));
        }
    }
}

TEST(SoilMov, ThreeDimensionalMovementProjectedOnTheLateralAxes) {
    KANTYP = 3;
    set_table({10.0, 50.0}, {1.5, -0.4}, {0.7, 2.0});
    struct Angles {
        double alpha, beta, theta;
    };
    const double half_pi = std::numbers::pi / 2.0;
    for (const Angles& c : {Angles{0.0, half_pi, 0.0}, Angles{0.6, half_pi, 0.0},
                            Angles{-1.1, half_pi, 0.0}, Angles{0.6, 1.2, 0.0},
                            Angles{2.0, 1.3, 0.4}, Angles{-0.5, 1.0, -1.2}}) {
        const int G = 3;
        PALPHA(G) = c.alpha;
        PBETA(G) = c.beta;
        PTHETA(G) = c.theta;
        SOILMOV(G);
        Vec e1{}, e2{};
        lateral_axes(c.alpha, c.beta, c.theta, e1, e2);
        for (int k = 1; k <= 2; ++k) {
            const Vec m{0.0, SMOVY(k), SMOVZ(k)};
            EXPECT_NEAR(SMVY(G, k), dot(m, e1), 1e-14) << c.alpha << " " << c.beta;
            EXPECT_NEAR(SMVZ(G, k), dot(m, e2), 1e-14) << c.alpha << " " << c.beta;
        }
    }
    // A vertical pile: the table's horizontal movement turned by its azimuth.
    PALPHA(4) = 0.6;
    PBETA(4) = half_pi;
    PTHETA(4) = 0.0;
    SOILMOV(4);
    EXPECT_NEAR(SMVY(4, 1), std::cos(0.6) * 1.5 + std::sin(0.6) * 0.7, 1e-15);
    EXPECT_NEAR(SMVZ(4, 1), std::cos(0.6) * 0.7 - std::sin(0.6) * 1.5, 1e-15);
}

TEST(SoilMov, NoTableLeavesTheRowAlone) {
    KANTYP = 2;
    NSMOV = 0;
    SMVY(5, 1) = 4.0;
    SOILMOV(5);
    EXPECT_EQ(SMVY(5, 1), 4.0);
}

// A pile of 10 increments with nodes at the given head depth every 10 units.
void pile_with_nodes(int G, double head, double gfree) {
    IPROP(G) = 1;
    NINCR(1) = 10;
    GTOP(G) = head;
    GFREE(G) = gfree;
    for (int i = 1; i <= 11; ++i) ZNODE(G, i) = head + 10.0 * (i - 1);
}

struct NodeCase {
    const char* name;
    std::vector<double> dep, mov;
    double gfree;    // ground line below the head (head at depth 0)
    double factor;   // the share of the movements
    std::vector<double> want;  // nodes 1..11 at depths 0, 10, .., 100
};

class SoilMovNodes : public ::testing::TestWithParam<NodeCase> {};

TEST_P(SoilMovNodes, InterpolatedAtEveryNode) {
    const NodeCase& c = GetParam();
    KANTYP = 3;
    const int G = 2;
    pile_with_nodes(G, 0.0, c.gfree);
    PALPHA(G) = 0.0;
    PBETA(G) = std::numbers::pi / 2.0;
    PTHETA(G) = 0.0;
    std::vector<double> zeros(c.dep.size(), 0.0);
    set_table(c.dep, c.mov, zeros);
    SOILMOV(G);
    std::vector<double> m(13, -9.0), mz(13, -9.0);
    SMNODY(G, m, c.factor);
    SMNODZ(G, mz, c.factor);
    for (int i = 1; i <= 11; ++i) {
        EXPECT_NEAR(m[static_cast<std::size_t>(i - 1)], c.want[static_cast<std::size_t>(i - 1)],
                    1e-13)
            << c.name << " node " << i;
        EXPECT_EQ(mz[static_cast<std::size_t>(i - 1)], 0.0) << c.name << " node " << i;
    }
    EXPECT_EQ(m[11], -9.0) << "beyond the last node";
}

// Profile (depth, movement): linear values v(z) written out by hand.
INSTANTIATE_TEST_SUITE_P(
    Cases, SoilMovNodes,
    ::testing::Values(
        // 0..100 linear from 2 to 0: v = 2 - z/50; factor 0.5.
        NodeCase{"linear", {0.0, 100.0}, {2.0, 0.0}, 0.0, 0.5,
                 {1.0, 0.9, 0.8, 0.7, 0.6, 0.5, 0.4, 0.3, 0.2, 0.1, 0.0}},
        // Ground line at 25: nodes at 0, 10, 20 get 0 though the profile covers them.
        NodeCase{"above ground", {0.0, 100.0}, {2.0, 0.0}, 25.0, 1.0,
                 {0.0, 0.0, 0.0, 1.4, 1.2, 1.0, 0.8, 0.6, 0.4, 0.2, 0.0}},
        // Profile 15..65: nodes outside get 0; node at 20 between points, 30 exactly on one.
        NodeCase{"outside and at points", {15.0, 30.0, 65.0}, {3.0, 6.0, -1.0}, 0.0, 1.0,
                 {0.0, 0.0, 4.0, 6.0, 4.0, 2.0, 0.0, 0.0, 0.0, 0.0, 0.0}},
        // A step at the first depth (two points at 40): the node there gets
        // the mean of the two movements.
        NodeCase{"step at the top", {40.0, 40.0, 100.0}, {1.0, 3.0, 3.0}, 0.0, 1.0,
                 {0.0, 0.0, 0.0, 0.0, 2.0, 3.0, 3.0, 3.0, 3.0, 3.0, 3.0}},
        // A step further down: the search stops at the first point of the
        // step, so the node at its depth ends the segment above it.
        NodeCase{"step below", {0.0, 40.0, 40.0, 100.0}, {1.0, 1.0, 3.0, 3.0}, 0.0, 2.0,
                 {2.0, 2.0, 2.0, 2.0, 2.0, 6.0, 6.0, 6.0, 6.0, 6.0, 6.0}},
        // One point: only the node exactly at its depth moves.
        NodeCase{"one point", {30.0}, {0.8}, 0.0, 1.5,
                 {0.0, 0.0, 0.0, 1.2, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0}}),
    test::CaseName());

TEST(SoilMov, ClearNodeClearsTheNodesOfThePileOnly) {
    pile_with_nodes(1, 0.0, 0.0);
    std::vector<double> a(13, 5.0);
    CLRNODE(1, a);
    for (int i = 0; i < 11; ++i) EXPECT_EQ(a[static_cast<std::size_t>(i)], 0.0);
    EXPECT_EQ(a[11], 5.0);
}

// The solver's sequence feeding the springs: SOILMOV, CLRNODE three times,
// SMNODY and SMNODZ, then PYCURVE in analysis mode with the magnitude of
// each node's displacement relative to the moving soil, |(y, z) - (my, mz)|.
// The springs are taken there, FSM = ES m with m the magnitude of the two
// movement components, P against the relative displacement.
TEST(SoilMov, MovementArraysFeedTheSprings) {
    test::py_defaults();
    test::set_profile({test::SoilLayer{1, 0.0, 720.0, 0.0, 0.03, 3.0, 0.01, 0.5}});
    test::set_property(1, 600.0, 50, 24.0);
    ASSERT_EQ(test::set_pile(1, 1, 0.0, 0.0), 0);
    KANTYP = 3;
    PALPHA(1) = 0.0;
    PBETA(1) = std::numbers::pi / 2.0;
    PTHETA(1) = 0.0;
    set_table({0.0, 600.0}, {0.3, 0.3}, {0.4, 0.4});  // magnitude 0.5 everywhere
    SOILMOV(1);
    test::PileArrays a(51);
    CLRNODE(1, a.P);
    CLRNODE(1, a.SMY);
    CLRNODE(1, a.SMZ);
    SMNODY(1, a.SMY, 1.0);
    SMNODZ(1, a.SMZ, 1.0);
    const int nodes[] = {11, 21, 31};
    const double D[][2] = {{1.25, 0.0}, {0.1, -0.2}, {0.3, 0.4}};  // pile deflections y, z
    double Y[3];
    for (int c = 0; c < 3; ++c) {
        const int i = nodes[c];
        Y[c] = std::hypot(D[c][0] - a.SMY[static_cast<std::size_t>(i - 1)],
                          D[c][1] - a.SMZ[static_cast<std::size_t>(i - 1)]);
        a.y(i) = Y[c];
    }
    int kerr = 0;
    PYCURVE(1, kerr, 1, 1, a.Y, a.ES, a.SMY, a.SMZ, a.FSM, a.P);
    ASSERT_EQ(kerr, 0);
    const test::SoftClayRef ref{3.0, 0.03, 0.01, 24.0, 0.5};
    const double m = 0.5;
    for (int c = 0; c < 3; ++c) {
        const int i = nodes[c];
        const double x = 12.0 * (i - 1);
        const double y = Y[c];
        const double p = y < 1e-14 ? 0.0 : ref.p(x, x, y);
        const double es = y < 1e-14 ? ref.es0(x, x) : p / y;
        EXPECT_NEAR(a.es(i), es, 1e-12 * es) << i;
        EXPECT_NEAR(a.fsm(i), es * m, 1e-12 * es) << i;
        EXPECT_NEAR(a.p(i), y > 0.0 ? -p : p, 1e-12 * (p + 1.0)) << i;
    }
    // The node moving with the soil (31) feels no spring; node 21 feels the
    // whole of its displacement relative to the soil, not a difference of
    // magnitudes.
    EXPECT_EQ(a.p(31), 0.0);
    EXPECT_NEAR(Y[1], std::hypot(0.2, 0.6), 1e-15);
}

}  // namespace
}  // namespace kesta
