// Shape functions of the four-, eight- and nine-node quadrilaterals, the
// Jacobian and Cartesian derivatives, the Gauss rules and the side points.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "flexcap/plate.h"
#include "input/endcodes.h"
#include "tests/flexcap/plate_fixture.h"

namespace kesta {
namespace {

// Natural coordinates (s, t) of the element nodes, entry i - 1 for node i: corners 1 to 4
// counter-clockwise from (-1, -1), mid-sides 5 to 8 starting on the side t = -1, then the centre.
// One table serves the three element types because the four- and eight-node elements use its first
// 4 and 8 entries; a new order would break the tests that index it by node number.
constexpr double NS[9] = {-1, 1, 1, -1, 0, 1, 0, -1, 0};
constexpr double NT[9] = {-1, -1, 1, 1, -1, 0, 1, 0, 0};

// The parameter is the node count handed to SHAPEF, which also bounds how far NS and NT are read.
class ShapeFunctions : public ::testing::TestWithParam<int> {};

TEST_P(ShapeFunctions, InterpolateTheirNodesAndSumToOne) {
    const int n = GetParam();
    for (int j = 1; j <= n; ++j) {
        // SHAPEF returns nothing; its results land in the shared tables SHPVAL and SHPDRV, so they
        // must be read before the next call.
        SHAPEF(NS[j - 1], NT[j - 1], n);
        for (int i = 1; i <= n; ++i) EXPECT_NEAR(SHPVAL(i), i == j ? 1.0 : 0.0, 1e-15) << i << " at node " << j;
    }
    // The fixed seed gives the same sample points on each run, so a failure can be repeated.
    std::mt19937 rng(7);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    for (int k = 0; k < 20; ++k) {
        const double s = u(rng), t = u(rng);
        SHAPEF(s, t, n);
        double sum = 0.0, ds = 0.0, dt = 0.0, xs = 0.0, yt = 0.0;
        for (int i = 1; i <= n; ++i) {
            sum += SHPVAL(i);
            // The values sum to 1 everywhere, so the sums of their s and t derivatives must
            // vanish.
            ds += SHPDRV(1, i);
            dt += SHPDRV(2, i);
            xs += SHPVAL(i) * NS[i - 1];
            yt += SHPVAL(i) * NT[i - 1];
        }
        EXPECT_NEAR(sum, 1.0, 1e-14);
        EXPECT_NEAR(ds, 0.0, 1e-14);
        EXPECT_NEAR(dt, 0.0, 1e-14);
        // Natural coordinates are reproduced.
        EXPECT_NEAR(xs, s, 1e-14);
        EXPECT_NEAR(yt, t, 1e-14);
    }
}

TEST_P(ShapeFunctions, DerivativesMatchCentralDifferences) {
    const int n = GetParam();
    std::mt19937 rng(11);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    // With this step the rounding error of the quotient is near 1e-10 and the truncation error
    // smaller still, both well inside the 1e-8 tolerance.
    const double h = 1e-6;
    for (int k = 0; k < 10; ++k) {
        const double s = u(rng), t = u(rng);
        double f[4][9];
        const double at[4][2] = {{s + h, t}, {s - h, t}, {s, t + h}, {s, t - h}};
        for (int m = 0; m < 4; ++m) {
            SHAPEF(at[m][0], at[m][1], n);
            for (int i = 1; i <= n; ++i) f[m][i - 1] = SHPVAL(i);
        }
        // The four shifted calls have overwritten the shared tables, so the derivatives at (s, t)
        // itself need a fresh call; the shifted values survive in f.
        SHAPEF(s, t, n);
        for (int i = 1; i <= n; ++i) {
            EXPECT_NEAR(SHPDRV(1, i), (f[0][i - 1] - f[1][i - 1]) / (2 * h), 1e-8) << "node " << i;
            EXPECT_NEAR(SHPDRV(2, i), (f[2][i - 1] - f[3][i - 1]) / (2 * h), 1e-8) << "node " << i;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Nodes, ShapeFunctions, ::testing::Values(4, 8, 9));

TEST(ShapeF, EightNodeValuesAgainstTheirFormulas) {
    const double s = 0.3, t = -0.7;
    SHAPEF(s, t, 8);
    for (int i = 1; i <= 4; ++i) {
        const double si = NS[i - 1], ti = NT[i - 1];
        // For node 1 this is 0.7 * 1.7 * (-0.6) / 4 = -0.1785: corner values may be negative
        // inside the element.
        EXPECT_DOUBLE_EQ(SHPVAL(i), (1 + s * si) * (1 + t * ti) * (s * si + t * ti - 1) / 4);
    }
    EXPECT_DOUBLE_EQ(SHPVAL(5), (1 - s * s) * (1 - t) / 2);
    EXPECT_DOUBLE_EQ(SHPVAL(6), (1 + s) * (1 - t * t) / 2);
    EXPECT_DOUBLE_EQ(SHPVAL(7), (1 - s * s) * (1 + t) / 2);
    EXPECT_DOUBLE_EQ(SHPVAL(8), (1 - s) * (1 - t * t) / 2);
}

TEST(ShapeF, FourNodeDerivativesAtNodeTwo) {
    SHAPEF(1.0, -1.0, 4);
    // From N = (1 + s si)(1 + t ti) / 4: at s = 1, t = -1 node 2 has dN/ds = 1 * 2 / 4 = 0.5.
    // These fractions are exact in binary, hence the exact comparison.
    const double dt[4] = {0.0, -0.5, 0.5, 0.0}, ds[4] = {-0.5, 0.5, 0.0, 0.0};
    for (int i = 1; i <= 4; ++i) {
        EXPECT_EQ(SHPDRV(2, i), dt[i - 1]) << i;
        EXPECT_EQ(SHPDRV(1, i), ds[i - 1]) << i;
    }
}

TEST(ShapeF, NineNodeDerivativesAtAQuarterPoint) {
    SHAPEF(0.5, 0.5, 9);
    // The centre function is (1 - s^2)(1 - t^2), so its s derivative is -2 * 0.5 * 0.75 = -0.75.
    EXPECT_DOUBLE_EQ(SHPDRV(1, 9), -0.75);
    EXPECT_DOUBLE_EQ(SHPDRV(2, 9), -0.75);
    // Along t node 5 follows t (t - 1) / 2, whose slope (2 t - 1) / 2 is zero at t = 0.5.
    EXPECT_EQ(SHPDRV(2, 5), 0.0);
}

TEST(ShapeF, OtherNodeCountsSetNothing) {
    // The fill value marks both tables, so a write by an unsupported node count shows up.
    SHPVAL.fill(7.0);
    SHPDRV.fill(7.0);
    for (int n : {3, 5, 6, 7}) {
        SHAPEF(0.2, 0.1, n);
        for (int i = 1; i <= 9; ++i) {
            EXPECT_EQ(SHPVAL(i), 7.0);
            EXPECT_EQ(SHPDRV(1, i), 7.0);
        }
    }
}

TEST(Jacob2, ParallelogramGivesItsAreaRatioAndInverseDerivatives) {
    test::PlateFiles files;
    NNODE = 8;
    // x = 2 + 1.5 s + 0.5 t, y = -1 + 0.25 s + 2 t: det = 1.5 * 2 - 0.5 * 0.25.
    for (int i = 1; i <= 8; ++i) {
        ELXY(1, i) = 2 + 1.5 * NS[i - 1] + 0.5 * NT[i - 1];
        ELXY(2, i) = -1 + 0.25 * NS[i - 1] + 2 * NT[i - 1];
    }
    // The marker shows which columns JACOB2 writes: column 3 must change, column 2 must not.
    GPXY.fill(-9.0);
    SHAPEF(0.3, -0.4, 8);
    double det = 0.0;
    int ierr = 0;
    // JACOB2 works on the shape functions left by the SHAPEF call just before and on ELXY, so both
    // must be set first.
    JACOB2(1, det, 3, ierr);
    EXPECT_EQ(ierr, 0);
    EXPECT_NEAR(det, 1.5 * 2 - 0.5 * 0.25, 1e-14);
    EXPECT_NEAR(GPXY(1, 3), 2 + 1.5 * 0.3 + 0.5 * -0.4, 1e-14);
    EXPECT_NEAR(GPXY(2, 3), -1 + 0.25 * 0.3 + 2 * -0.4, 1e-14);
    EXPECT_EQ(GPXY(1, 2), -9.0);
    // d(x, y)/d(x, y) from the Cartesian derivatives is the identity.
    double m[2][2] = {{0, 0}, {0, 0}};
    for (int i = 1; i <= 8; ++i)
        for (int d = 0; d < 2; ++d) {
            m[d][0] += SHPCAR(d + 1, i) * ELXY(1, i);
            m[d][1] += SHPCAR(d + 1, i) * ELXY(2, i);
        }
    EXPECT_NEAR(m[0][0], 1.0, 1e-14);
    EXPECT_NEAR(m[0][1], 0.0, 1e-14);
    EXPECT_NEAR(m[1][0], 0.0, 1e-14);
    EXPECT_NEAR(m[1][1], 1.0, 1e-14);
    // Gauss point 0: nothing stored.
    JACOB2(1, det, 0, ierr);
    EXPECT_EQ(GPXY(1, 2), -9.0);
}

TEST(Jacob2, ClockwiseElementIsRefusedWithTheMessage) {
    test::PlateFiles files;
    NNODE = 4;
    // Here x = (1 + t) / 2 and y = (1 + s) / 2, which makes the determinant 0 * 0 - 0.5 * 0.5 =
    // -0.25.
    const double x[4] = {0, 0, 1, 1}, y[4] = {0, 1, 1, 0};  // clockwise
    for (int i = 1; i <= 4; ++i) {
        ELXY(1, i) = x[i - 1];
        ELXY(2, i) = y[i - 1];
    }
    SHAPEF(0.0, 0.0, 4);
    double det = 0.0;
    int ierr = 0;
    JACOB2(7, det, 1, ierr);
    EXPECT_LT(det, 0.0);
    EXPECT_EQ(ierr, IERR_PLATE);
    EXPECT_EQ(files.printed(),
              "\n\n PROGRAM HALTED IN SUBROUTINE JACOB2\n            ZERO OR NEGATIVE AREA\n"
              "           ELEMENT NUMBER     7\n");
}

// One rule with n points; entries of pos and wgt past n are zero and not compared.
struct GaussCase {
    int n;
    double pos[3], wgt[3];
};

class GaussRule : public ::testing::TestWithParam<GaussCase> {};

TEST_P(GaussRule, SinglePrecisionValuesMirrored) {
    const GaussCase& c = GetParam();
    NGAUS = c.n;
    GAUSSPW();
    for (int i = 1; i <= c.n; ++i) {
        EXPECT_EQ(GPOS(i), c.pos[i - 1]) << i;
        EXPECT_EQ(GWGT(i), c.wgt[i - 1]) << i;
        // The equality above treats 0.0 and -0.0 as equal, so the sign needs its own check; the
        // one-point rule expects -0.0.
        EXPECT_EQ(std::signbit(GPOS(i)), std::signbit(c.pos[i - 1])) << i;
    }
}

// The positions and weights are single-precision numbers widened to double: 0.57735025... leaves 1
// / sqrt(3) = 0.57735026... at the eighth decimal, so a rule computed in double precision would
// fail the exact comparison.
INSTANTIATE_TEST_SUITE_P(
    Rules, GaussRule,
    ::testing::Values(GaussCase{1, {-0.0}, {2.0}},
                      GaussCase{2, {-0.5773502588272095, 0.5773502588272095}, {1.0, 1.0}},
                      GaussCase{3,
                                {-0.7745966911315918, 0.0, 0.7745966911315918},
                                {0.5555555820465088, 0.8888888955116272, 0.5555555820465088}}));

TEST(SidePt, LengthOfACurvedSideAndItsNodes) {
    // Side 2 of an eight-node element runs from node 2 through 6 to 3; the
    // nodes lie on the parabola x = 1 + 0.2 (1 - y^2), y = -1..1.
    NNODE = 8;
    ELXY.fill(0.0);
    const double xs[3] = {1.0, 1.2, 1.0}, ys[3] = {-1.0, 0.0, 1.0};
    // Expected order of the positions: the two end corners in the direction of the side, then the
    // mid-side node.
    const int at[3] = {2, 3, 6};
    ELXY(1, 2) = xs[0];
    ELXY(2, 2) = ys[0];
    ELXY(1, 3) = xs[2];
    ELXY(2, 3) = ys[2];
    ELXY(1, 6) = xs[1];
    ELXY(2, 6) = ys[1];
    std::array<int, 3> pos{};
    std::array<double, 3> N{};
    double dlen = 0.0;
    const double s = 0.4;
    // The return value is the number of nodes on the side. At s = 0.4 the length factor checked
    // below is hypot(-0.16, 1) = 1.0127, above 1 because the side is curved.
    EXPECT_EQ(SIDEPT(2, s, pos, N, dlen), 3);
    EXPECT_EQ(pos[0], at[0]);
    EXPECT_EQ(pos[1], at[1]);
    EXPECT_EQ(pos[2], at[2]);
    // Along the side y = s and x = 1 + 0.2 (1 - s^2): |d(x, y)/ds|.
    EXPECT_NEAR(dlen, std::hypot(-0.4 * s, 1.0), 1e-14);
    EXPECT_NEAR(N[0] + N[1] + N[2], 1.0, 1e-15);
    // Side 4 of a four-node element: positions 4 and 1.
    NNODE = 4;
    // The last side wraps round from node 4 to node 1. Those nodes still have zero coordinates in
    // ELXY, so only the count and the positions are checked, not dlen.
    EXPECT_EQ(SIDEPT(4, 0.0, pos, N, dlen), 2);
    EXPECT_EQ(pos[0], 4);
    EXPECT_EQ(pos[1], 1);
}

}  // namespace
}  // namespace kesta
