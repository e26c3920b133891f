// Location of points in the plate mesh: the inverse map of a distorted
// element, points outside, points on a common side, the element centre.
#include <gtest/gtest.h>

#include <random>

#include "flexcap/plate.h"
#include "tests/flexcap/plate_fixture.h"

namespace kesta {
namespace {

// Where (s, t) of element e lies, from the element's own shape functions.
test::Pt map_point(int e, double s, double t) {
    SHAPEF(s, t, NNODE);
    test::Pt p{0.0, 0.0};
    for (int i = 1; i <= NNODE; ++i) {
        p.x += SHPVAL(i) * XYNODE(ELNODE(e, i), 1);
        p.y += SHPVAL(i) * XYNODE(ELNODE(e, i), 2);
    }
    return p;
}

class LocPnt : public ::testing::Test {
protected:
    void SetUp() override {
        test::clear_model();
        test::lattice_mesh8(2, 2, test::distorted_grid(0.06));
    }
};

TEST_F(LocPnt, RecoversNaturalCoordinatesInsideADistortedElement) {
    std::mt19937 rng(3);
    std::uniform_real_distribution<double> u(-0.98, 0.98);
    Sized2<double, 2> pos;
    pos.size_to(32);
    Sized1<int> kel;
    kel.size_to(32);
    std::vector<std::array<double, 2>> st;
    const int n = 25;
    for (int k = 1; k <= n; ++k) {
        const double s = u(rng), t = u(rng);
        st.push_back({s, t});
        const test::Pt p = map_point(4, s, t);
        pos(k, 1) = p.x;
        pos(k, 2) = p.y;
    }
    // Element 4 only, so that no point can fall to another element.
    NELEM = 4;
    LOCPNT(n, pos, kel);
    for (int k = 1; k <= n; ++k) {
        EXPECT_EQ(kel(k), 4) << k;
        EXPECT_NEAR(pos(k, 1), st[static_cast<std::size_t>(k - 1)][0], 1e-12) << k;
        EXPECT_NEAR(pos(k, 2), st[static_cast<std::size_t>(k - 1)][1], 1e-12) << k;
    }
}

TEST_F(LocPnt, PointOutsideKeepsElementZeroAndItsPosition) {
    Sized2<double, 2> pos;
    pos.size_to(32);
    Sized1<int> kel;
    kel.size_to(32);
    kel(1) = 9;
    pos(1, 1) = 5.0;
    pos(1, 2) = -3.0;
    pos(2, 1) = 1.0;  // inside, so the loop runs over all elements for point 1
    pos(2, 2) = 1.0;
    LOCPNT(2, pos, kel);
    EXPECT_EQ(kel(1), 0);
    EXPECT_EQ(pos(1, 1), 5.0);
    EXPECT_EQ(pos(1, 2), -3.0);
    EXPECT_NE(kel(2), 0);
}

TEST_F(LocPnt, PointOnACommonSideBelongsToTheLowerElement) {
    // The middle of the side between elements 1 and 2 (s = 1 of element 1).
    const test::Pt p = map_point(1, 1.0, 0.2);
    Sized2<double, 2> pos;
    pos.size_to(32);
    Sized1<int> kel;
    kel.size_to(32);
    pos(1, 1) = p.x;
    pos(1, 2) = p.y;
    LOCPNT(1, pos, kel);
    EXPECT_EQ(kel(1), 1);
    EXPECT_NEAR(pos(1, 1), 1.0, 1e-12);
    EXPECT_NEAR(pos(1, 2), 0.2, 1e-12);
}

TEST(LocPntCentre, CentreOfASymmetricElementConvergesToZero) {
    test::clear_model();
    test::CornerGrid g;
    g.c = {{{0.0, 0.0}, {0.0, 2.0}}, {{3.0, 0.0}, {3.0, 2.0}}};
    test::lattice_mesh8(1, 1, g);
    Sized2<double, 2> pos;
    pos.size_to(32);
    Sized1<int> kel;
    kel.size_to(32);
    pos(1, 1) = 1.5;
    pos(1, 2) = 1.0;
    LOCPNT(1, pos, kel);
    EXPECT_EQ(kel(1), 1);
    EXPECT_EQ(pos(1, 1), 0.0);
    EXPECT_EQ(pos(1, 2), 0.0);
}

}  // namespace
}  // namespace kesta

namespace kesta {
namespace {

// Centres of skewed elements: the natural coordinates settle at rounding
// noise about 0, and every centre is still located in its own element.
TEST(LocPntCentre, CentresOfSkewedElementsAreLocated) {
    test::clear_model();
    test::lattice_mesh8(2, 2, test::skewed_grid());
    Sized2<double, 2> pos;
    pos.size_to(32);
    Sized1<int> kel;
    kel.size_to(32);
    for (int e = 1; e <= 4; ++e) {
        const test::Pt c = map_point(e, 0.0, 0.0);
        pos(e, 1) = c.x;
        pos(e, 2) = c.y;
    }
    LOCPNT(4, pos, kel);
    for (int e = 1; e <= 4; ++e) {
        EXPECT_EQ(kel(e), e);
        EXPECT_NEAR(pos(e, 1), 0.0, 1e-14);
        EXPECT_NEAR(pos(e, 2), 0.0, 1e-14);
    }
}

}  // namespace
}  // namespace kesta
