// Loads and displacements at a point of definition: the mixed system against
// rigid-body statics worked out independently, the transfer to the point,
// the markers and the cap envelope.
#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "foundation/ptdefn.h"
#include "model/labels.h"
#include "model/results.h"

namespace kesta {
namespace {

// Dense Gaussian elimination with partial pivoting (column-major n x n).
std::vector<double> solve(std::vector<double> A, std::vector<double> b, int n) {
    for (int c = 0; c < n; ++c) {
        int p = c;
        for (int r = c + 1; r < n; ++r)
            if (std::fabs(A[r + c * n]) > std::fabs(A[p + c * n])) p = r;
        for (int j = 0; j < n; ++j) std::swap(A[c + j * n], A[p + j * n]);
        std::swap(b[c], b[p]);
        for (int r = c + 1; r < n; ++r) {
            const double f = A[r + c * n] / A[c + c * n];
            for (int j = c; j < n; ++j) A[r + j * n] -= f * A[c + j * n];
            b[r] -= f * b[c];
        }
    }
    std::vector<double> x(n);
    for (int r = n - 1; r >= 0; --r) {
        double s = b[r];
        for (int j = r + 1; j < n; ++j) s -= A[r + j * n] * x[j];
        x[r] = s / A[r + r * n];
    }
    return x;
}

// Moment about the origin of a force F acting at point r: r x F.
Vec3 cross(const Vec3& r, const Vec3& F) {
    return {r[1] * F[2] - r[2] * F[1], r[2] * F[0] - r[0] * F[2], r[0] * F[1] - r[1] * F[0]};
}

Mat6 spd_matrix(unsigned seed) {
    std::mt19937 g(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    Mat6 M{}, K{};
    for (double& m : M) m = u(g);
    for (int i = 1; i <= 6; ++i)
        for (int j = 1; j <= 6; ++j) {
            double s = (i == j) ? 6.0 : 0.0;
            for (int k = 1; k <= 6; ++k) s += M[CM(i, k, 6)] * M[CM(j, k, 6)];
            K[CM(i, j, 6)] = s;
        }
    return K;
}

struct MixedCase {
    const char* name;
    Flags6 flags;
    Vec3 xyz;
};

class MixedSystem : public ::testing::TestWithParam<MixedCase> {};

// The solution of the mixed system must move the point by the remaining
// given displacement in every displacement DOF, keep the multipliers of the
// load DOFs at zero, and balance R with the multipliers acting as forces and
// moments at the point.
TEST_P(MixedSystem, SolutionSatisfiesConstraintsAndEquilibrium) {
    const MixedCase& c = GetParam();
    const Mat6 K = spd_matrix(7);
    const Vec6 R{1.0, -2.0, 0.5, 3.0, -1.5, 0.25};
    const Vec6 F{0.1, 0.2, 0.3, 0.4, 0.5, 0.6};
    const Vec6 B{0.01, -0.02, 0.03, 0.001, -0.002, 0.003};
    const Vec6 u{0.004, 0.005, -0.006, 0.0001, 0.0002, -0.0003};
    Mat12 A{};
    Vec12 r{}, v{};
    KMIX12(A, K, c.xyz, c.flags);
    RMIX12(r, v, R, F, B, u, c.xyz, c.flags);
    for (int i = 1; i <= 12; ++i)
        for (int j = 1; j <= 12; ++j) EXPECT_EQ(A[CM(i, j, 12)], A[CM(j, i, 12)]);
    const auto x = solve(std::vector<double>(A.begin(), A.end()),
                         std::vector<double>(r.begin(), r.end()), 12);
    Vec6 du{}, lam{};
    for (int k = 0; k < 6; ++k) {
        du[k] = x[k];
        lam[k] = x[6 + k];
    }
    const Vec3 X = c.xyz;
    for (int k = 0; k < 6; ++k) {
        if (c.flags[k] != 0) {
            EXPECT_NEAR(lam[k], 0.0, 1e-12);
            EXPECT_EQ(v[6 + k], 0.0);
        } else {
            EXPECT_EQ(v[6 + k], B[k]);
        }
    }
    // Rigid-body displacement of the point: translation plus rotation x r.
    Vec6 w{};
    for (int k = 0; k < 6; ++k) w[k] = u[k] + du[k];
    const Vec3 rot{w[3], w[4], w[5]};
    const Vec3 spin = cross(rot, X);
    const Vec6 dpt{w[0] + spin[0], w[1] + spin[1], w[2] + spin[2], w[3], w[4], w[5]};
    for (int k = 0; k < 6; ++k) {
        if (c.flags[k] == 0) {
            EXPECT_NEAR(dpt[k], B[k], 1e-12) << k;
        }
    }
    // K du + (forces lam(1..3) at the point, moments lam(4..6)) = R.
    const Vec3 f{lam[0], lam[1], lam[2]};
    const Vec3 m = cross(X, f);
    for (int i = 1; i <= 6; ++i) {
        double s = 0.0;
        for (int j = 1; j <= 6; ++j) s += K[CM(i, j, 6)] * du[j - 1];
        s += (i <= 3) ? f[i - 1] : m[i - 4] + lam[i - 1];
        EXPECT_NEAR(s, R[i - 1], 1e-10) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MixedSystem,
    ::testing::Values(MixedCase{"AllLoads", {1, 1, 1, 1, 1, 1}, {2.0, -3.0, 4.0}},
                      MixedCase{"AllDisplacements", {0, 0, 0, 0, 0, 0}, {2.0, -3.0, 4.0}},
                      MixedCase{"Mixed", {0, 1, 0, 1, 0, 1}, {-1.5, 2.5, 0.5}},
                      MixedCase{"AboveOrigin", {1, 0, 1, 1, 1, 1}, {5.0, 0.0, 0.0}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(MixedSystem, LoadsOnlyBordersKWithAnIdentity) {
    const Mat6 K = spd_matrix(3);
    Mat12 A{};
    KMIX12(A, K, {1.0, 2.0, 3.0}, {1, 1, 1, 1, 1, 1});
    for (int i = 1; i <= 12; ++i)
        for (int j = 1; j <= 12; ++j) {
            const double want = (i <= 6 && j <= 6) ? K[CM(i, j, 6)] : (i == j ? 1.0 : 0.0);
            EXPECT_EQ(A[CM(i, j, 12)], want);
        }
}

TEST(MixedSystem, HorizontalDisplacementAboveTheOriginCouplesTheRotation) {
    Mat12 A{};
    KMIX12(A, Mat6{}, {5.0, 0.0, 0.0}, {1, 0, 1, 1, 1, 1});
    EXPECT_EQ(A[CM(6, 8, 12)], 5.0);
    EXPECT_EQ(A[CM(8, 6, 12)], 5.0);
    EXPECT_EQ(A[CM(2, 8, 12)], 1.0);
    EXPECT_EQ(A[CM(8, 8, 12)], 0.0);
}

TEST(MatVec12, MultipliesEachColumn) {
    Mat12 A{};
    for (int i = 1; i <= 12; ++i)
        for (int j = 1; j <= 12; ++j) A[CM(i, j, 12)] = i + 0.5 * j;
    double x[24], y[24];
    for (int k = 0; k < 24; ++k) x[k] = (k % 12) + 1 + (k >= 12 ? 10.0 : 0.0);
    MATVEC12(y, A, x, 2);
    for (int j = 0; j < 2; ++j)
        for (int i = 1; i <= 12; ++i) {
            double s = 0.0;
            for (int k = 1; k <= 12; ++k) s += (i + 0.5 * k) * x[12 * j + k - 1];
            EXPECT_DOUBLE_EQ(y[12 * j + i - 1], s);
        }
}

TEST(PointValues, RigidTransferOfLoadAndDisplacement) {
    const Vec3 xyz{2.0, -1.0, 3.0};
    const Vec6 u{0.01, 0.02, 0.03, 0.001, 0.002, 0.003};
    Vec6 P{10.0, 20.0, -30.0, 40.0, 50.0, 60.0};
    const Vec6 L{7.0, 8.0, 9.0, 11.0, 12.0, 13.0};
    const Flags6 flags{0, 1, 0, 0, 1, 0};
    Vec6 d{}, q{};
    int moved = -1;
    PTDEFN(u, P, xyz, d, q, L, flags, moved);
    EXPECT_EQ(moved, 1);
    // Displacement at the point: u_t + theta x r.
    const Vec3 spin = cross({u[3], u[4], u[5]}, xyz);
    for (int k = 0; k < 3; ++k) EXPECT_DOUBLE_EQ(d[k], u[k] + spin[k]);
    for (int k = 3; k < 6; ++k) EXPECT_EQ(d[k], u[k]);
    // Forces: the given load in DOF 2, the origin force elsewhere.
    EXPECT_EQ(q[0], 10.0);
    EXPECT_EQ(q[1], 8.0);
    EXPECT_EQ(q[2], -30.0);
    EXPECT_EQ(P[1], 8.0);
    // Moments at the point: origin moment minus r x F (forces on entry).
    const Vec3 m = cross(xyz, {10.0, 20.0, -30.0});
    EXPECT_DOUBLE_EQ(q[3], 40.0 - m[0]);
    EXPECT_EQ(q[4], 12.0);
    EXPECT_DOUBLE_EQ(q[5], 60.0 - m[2]);
    EXPECT_EQ(P[3], 40.0);
}

TEST(PointValues, PointAtTheOriginLeavesEverythingUntouched) {
    Vec6 P{1, 2, 3, 4, 5, 6}, d{9, 9, 9, 9, 9, 9}, q{9, 9, 9, 9, 9, 9};
    int moved = -1;
    PTDEFN({1, 1, 1, 1, 1, 1}, P, {0.0, 0.0, 0.0}, d, q, {7, 7, 7, 7, 7, 7}, {1, 1, 1, 1, 1, 1},
           moved);
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(P, (Vec6{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(d[0], 9.0);
    EXPECT_EQ(q[5], 9.0);
}

TEST(PointValues, MarkersTellGivenFromComputed) {
    ULSTAR = Text<1>("*");
    ULBLNK = Text<1>(" ");
    Marks6 lm, dm;
    GUFLAG({0, 1, 2, 0, 1, 0}, lm, dm);
    const char* load = " ** * ";
    const char* disp = "*  * *";
    for (int k = 0; k < 6; ++k) {
        EXPECT_EQ(lm[k][0], load[k]) << k;
        EXPECT_EQ(dm[k][0], disp[k]) << k;
    }
}

TEST(CapEnvelope, FirstPointSetsThenWidensSigned) {
    NCASEDONE = 1;
    CAPENVMN.fill(99.0);
    CAPENVMX.fill(-99.0);
    CAPENV({1, -2, 3, 4, 5, 6}, {0.1, 0.2, 0.3, 0.4, 0.5, 0.6});
    EXPECT_EQ(CAPENVMN(2), -2.0);
    EXPECT_EQ(CAPENVMX(2), -2.0);
    EXPECT_EQ(CAPENVMX(7), 0.1);
    NCASEDONE = 2;
    CAPENV({-1, 2, 3, 4, 5, 6}, {0.1, 0.2, 0.3, 0.4, 0.5, -0.6});
    EXPECT_EQ(CAPENVMN(1), -1.0);
    EXPECT_EQ(CAPENVMX(1), 1.0);
    EXPECT_EQ(CAPENVMN(12), -0.6);
    EXPECT_EQ(CAPENVMX(12), 0.6);
    NCASEDONE = 0;
    CAPENVMN.fill(0.0);
    CAPENVMX.fill(0.0);
}

}  // namespace
}  // namespace kesta
