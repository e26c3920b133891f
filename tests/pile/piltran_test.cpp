// Pile transformation matrices: the rotation from global to pile axes and
// the rigid offset from the cap origin to the pile head; the difference
// steps of a tangent near no deflection.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "model/working.h"
#include "pile/piltran.h"

namespace kesta {
namespace {

struct Angles {
    double a, b, t;
};

class PiltranAngles : public ::testing::TestWithParam<Angles> {};

TEST_P(PiltranAngles, RotationIsProperOrthogonalWithThePileAxisFirst) {
    const Angles g = GetParam();
    PALPHA(5) = g.a;
    PBETA(5) = g.b;
    PTHETA(5) = g.t;
    PILEX(5) = 3.0;
    PILEY(5) = -40.0;
    PILEZ(5) = 25.0;
    Mat6 ET, E, RT, R;
    PILTRAN(5, ET, E, RT, R);
    // Row 1: the direction of the pile axis (down at b from the horizontal,
    // horizontal part along the azimuth a in the Y-Z plane).
    EXPECT_NEAR(at6(R, 1, 1), std::sin(g.b), 1e-15);
    EXPECT_NEAR(at6(R, 1, 2), std::cos(g.b) * std::cos(g.a), 1e-15);
    EXPECT_NEAR(at6(R, 1, 3), std::cos(g.b) * std::sin(g.a), 1e-15);
    double det = 0.0;
    for (int i = 1; i <= 3; ++i) {
        for (int j = 1; j <= 3; ++j) {
            double s = 0.0;
            for (int k = 1; k <= 3; ++k) s += at6(R, i, k) * at6(R, j, k);
            EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-14);
            // The rotation block repeats for the rotations; nothing couples them.
            EXPECT_EQ(at6(R, i + 3, j + 3), at6(R, i, j));
            EXPECT_EQ(at6(R, i, j + 3), 0.0);
            EXPECT_EQ(at6(R, i + 3, j), 0.0);
        }
    }
    det = at6(R, 1, 1) * (at6(R, 2, 2) * at6(R, 3, 3) - at6(R, 2, 3) * at6(R, 3, 2)) -
          at6(R, 1, 2) * (at6(R, 2, 1) * at6(R, 3, 3) - at6(R, 2, 3) * at6(R, 3, 1)) +
          at6(R, 1, 3) * (at6(R, 2, 1) * at6(R, 3, 2) - at6(R, 2, 2) * at6(R, 3, 1));
    EXPECT_NEAR(det, 1.0, 1e-14);
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) {
            EXPECT_EQ(at6(RT, i, j), at6(R, j, i));
            EXPECT_EQ(at6(ET, i, j), at6(E, j, i));
        }
}

INSTANTIATE_TEST_SUITE_P(Table, PiltranAngles,
                         ::testing::Values(Angles{0.0, std::acos(-1.0) / 2.0, 0.0},
                                           Angles{0.3, 1.2, 0.0}, Angles{-2.0, 1.0, 0.7},
                                           Angles{2.5, 1.4, -1.1}));

TEST(Piltran, VerticalPileHasTheIdentityRotation) {
    PALPHA(1) = 0.0;
    PBETA(1) = std::acos(-1.0) / 2.0;
    PTHETA(1) = 0.0;
    Mat6 ET, E, RT, R;
    PILTRAN(1, ET, E, RT, R);
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) EXPECT_NEAR(at6(R, i, j), i == j ? 1.0 : 0.0, 1e-16);
}

TEST(Piltran, OffsetMovesTheHeadByTheRotationCrossTheOffset) {
    PALPHA(2) = 0.4;
    PBETA(2) = 1.3;
    PTHETA(2) = 0.2;
    const double X = 6.0, Y = -30.0, Z = 45.0;
    PILEX(2) = X;
    PILEY(2) = Y;
    PILEZ(2) = Z;
    Mat6 ET, E, RT, R;
    PILTRAN(2, ET, E, RT, R);
    const Vec6 u{0.1, -0.2, 0.3, 0.004, -0.005, 0.006};
    const Vec6 uh = mul6(E, u);
    const double tx = u[3], ty = u[4], tz = u[5];
    EXPECT_NEAR(uh[0], u[0] + (ty * Z - tz * Y), 1e-15);
    EXPECT_NEAR(uh[1], u[1] + (tz * X - tx * Z), 1e-15);
    EXPECT_NEAR(uh[2], u[2] + (tx * Y - ty * X), 1e-15);
    for (int k = 3; k < 6; ++k) EXPECT_EQ(uh[static_cast<std::size_t>(k)], u[static_cast<std::size_t>(k)]);
    // Forces at the head give the origin the same forces and their moment
    // about the origin: M0 = Mh + r x F.
    const Vec6 fh{10.0, 20.0, -30.0, 1.0, 2.0, 3.0};
    const Vec6 f0 = mul6(ET, fh);
    for (int k = 0; k < 3; ++k) EXPECT_EQ(f0[static_cast<std::size_t>(k)], fh[static_cast<std::size_t>(k)]);
    EXPECT_NEAR(f0[3], fh[3] + (Y * fh[2] - Z * fh[1]), 1e-12);
    EXPECT_NEAR(f0[4], fh[4] + (Z * fh[0] - X * fh[2]), 1e-12);
    EXPECT_NEAR(f0[5], fh[5] + (X * fh[1] - Y * fh[0]), 1e-12);
}

// ---- the steps of a tangent ---------------------------------------------------

struct StepsCase {
    const char* name;
    std::array<double, 6> a;     // the state in full steps, component by component
    double whole;
    std::array<double, 6> want;  // the steps in full steps
};

// Full steps h = 2.5e-9 (translations) and hr = 1e-11 (rotations); the state
// u_j = a_j full_j, the steps expected in full steps by the rule: at rest or
// from `whole` full steps on the full steps; below, a_j / 100, at least
// 1e-5 max a and 1e-6, at most 1.
TEST(TangentSteps, FollowAStateNearNoDeflection) {
    const std::vector<StepsCase> cases = {
        {"at rest", {0, 0, 0, 0, 0, 0}, 1.0e5, {1, 1, 1, 1, 1, 1}},
        {"at the size of whole", {1.0e5, 0, 0, 0, 0, 0}, 1.0e5, {1, 1, 1, 1, 1, 1}},
        {"beyond whole by a rotation", {0, 0, 0, 0, 0, -3.0e5}, 1.0e5, {1, 1, 1, 1, 1, 1}},
        {"just below whole", {0, -0.99e5, 0, 0, 0, 0}, 1.0e5, {0.99, 1, 0.99, 0.99, 0.99, 0.99}},
        {"small, one component at a hundred steps", {100, 1, 0, 0.5, 0, 0}, 1.0e5,
         {1, 0.01, 1.0e-3, 5.0e-3, 1.0e-3, 1.0e-3}},
        {"small", {50, -1.0e-3, 0, 0.2, 0, 3}, 1.0e5, {0.5, 5.0e-4, 5.0e-4, 2.0e-3, 5.0e-4, 0.03}},
        {"rounding-level state", {1.0e-3, 0, 0, 0, 0, 0}, 1.0e5, {1.0e-5, 1.0e-6, 1.0e-6, 1.0e-6, 1.0e-6, 1.0e-6}},
        {"the two-dimensional bound", {0, 2000, 0, 0, 0, 0}, 1.0e3, {1, 1, 1, 1, 1, 1}},
        {"below the two-dimensional bound", {0, 500, 0, 0, 0, 0}, 1.0e3, {5.0e-3, 1, 5.0e-3, 5.0e-3, 5.0e-3, 5.0e-3}},
    };
    const std::array<double, 6> full{2.5e-9, 2.5e-9, 2.5e-9, 1.0e-11, 1.0e-11, 1.0e-11};
    for (const StepsCase& c : cases) {
        std::array<double, 6> u{}, steps{};
        for (std::size_t j = 0; j < 6; ++j) u[j] = c.a[j] * full[j];
        tangent_steps(u, full, c.whole, steps);
        for (std::size_t j = 0; j < 6; ++j)
            EXPECT_NEAR(steps[j], c.want[j] * full[j], 1e-12 * c.want[j] * full[j]) << c.name << " component " << j + 1;
    }
    // The pile heads and the rows of the two-dimensional cap take the full
    // steps from 0.01 in of translation on.
    EXPECT_DOUBLE_EQ(STEP_WHOLE_3D * 1.0e-7, 0.01);
    EXPECT_DOUBLE_EQ(STEP_WHOLE_2D * 1.0e-5, 0.01);
}

}  // namespace
}  // namespace kesta
