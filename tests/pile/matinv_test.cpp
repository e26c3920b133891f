// Dense matrix routines: in-place inverse with full pivoting (its pivot order,
// tie rule and singular flag) and the fixed-size matrix-vector products, on
// flat column-major arrays.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <vector>

#include "pile/matinv.h"

namespace kesta {
namespace {

using Matrix = std::vector<double>;

double& at(Matrix& a, int ld, int i, int j) { return a[(i - 1) + (j - 1) * ld]; }
double at(const Matrix& a, int ld, int i, int j) { return a[(i - 1) + (j - 1) * ld]; }

// A random matrix with a dominant diagonal (well conditioned).
Matrix well_conditioned(int n, unsigned seed) {
    std::mt19937 gen(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    Matrix a(static_cast<std::size_t>(n * n));
    for (int j = 1; j <= n; ++j)
        for (int i = 1; i <= n; ++i) at(a, n, i, j) = u(gen) + (i == j ? 2.0 * n : 0.0);
    return a;
}

class MatinvRandom : public ::testing::TestWithParam<int> {};

TEST_P(MatinvRandom, ProductWithItsInverseIsTheIdentity) {
    const int n = GetParam();
    for (unsigned seed = 1; seed <= 5; ++seed) {
        const Matrix a = well_conditioned(n, seed * 31u + n);
        Matrix inv = a;
        int flag = -1;
        MATINV(inv, n, n, flag);
        ASSERT_EQ(flag, 0);
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) {
                double s = 0.0;
                for (int k = 1; k <= n; ++k) s += at(a, n, i, k) * at(inv, n, k, j);
                EXPECT_NEAR(s, i == j ? 1.0 : 0.0, 1e-13) << "n=" << n << " (" << i << "," << j << ")";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Orders, MatinvRandom, ::testing::Values(3, 6, 12));

TEST(Matinv, ThreeByThreeInSixBySixStorageLeavesTheRestAlone) {
    // The two-dimensional callers keep 3 x 3 matrices in 6 x 6 arrays.
    Matrix a(36, 7.0);
    const double m[3][3] = {{4.0, 1.0, 0.0}, {1.0, 3.0, 1.0}, {0.0, 1.0, 2.0}};
    for (int i = 1; i <= 3; ++i)
        for (int j = 1; j <= 3; ++j) at(a, 6, i, j) = m[i - 1][j - 1];
    int flag = -1;
    MATINV(a, 3, 6, flag);
    ASSERT_EQ(flag, 0);
    // Inverse by the adjugate: det = 4*5 - 1*2 = 18.
    const double inv[3][3] = {{5.0 / 18, -2.0 / 18, 1.0 / 18},
                              {-2.0 / 18, 8.0 / 18, -4.0 / 18},
                              {1.0 / 18, -4.0 / 18, 11.0 / 18}};
    for (int i = 1; i <= 6; ++i) {
        for (int j = 1; j <= 6; ++j) {
            if (i <= 3 && j <= 3) EXPECT_NEAR(at(a, 6, i, j), inv[i - 1][j - 1], 1e-15);
            else EXPECT_EQ(at(a, 6, i, j), 7.0);
        }
    }
}

TEST(Matinv, IdentityAndPermutation) {
    Matrix id(25, 0.0);
    for (int i = 1; i <= 5; ++i) at(id, 5, i, i) = 1.0;
    Matrix a = id;
    int flag = -1;
    MATINV(a, 5, 5, flag);
    EXPECT_EQ(flag, 0);
    EXPECT_EQ(a, id);

    // Permutation i -> perm[i]: its inverse is its transpose, exactly.
    const int perm[5] = {3, 5, 1, 2, 4};
    Matrix p(25, 0.0);
    for (int i = 1; i <= 5; ++i) at(p, 5, i, perm[i - 1]) = 1.0;
    Matrix q = p;
    MATINV(q, 5, 5, flag);
    EXPECT_EQ(flag, 0);
    for (int i = 1; i <= 5; ++i)
        for (int j = 1; j <= 5; ++j) EXPECT_EQ(at(q, 5, i, j), at(p, 5, j, i));
}

TEST(Matinv, TieGoesToTheCandidateMetLastInTheRowThenColumnScan) {
    // Rank one, four equal largest entries: the first pivot is a(2,2), the
    // last met.  Its step leaves row 1 = (0, -1, 0); the second search then
    // meets only zeros and takes the last, a(3,3), which is 0: singular, with
    // the array as the first step left it.  Had a(1,1) been taken, row 2
    // would read (-1, 0, 0).
    Matrix a = {1.0, 1.0, 0.0, 1.0, 1.0, 0.0, 0.0, 0.0, 0.0};
    int flag = -1;
    MATINV(a, 3, 3, flag);
    EXPECT_EQ(flag, 1);
    const Matrix expected = {0.0, 1.0, 0.0, -1.0, 1.0, 0.0, 0.0, 0.0, 0.0};
    EXPECT_EQ(a, expected);
}

TEST(Matinv, SingularMatricesGiveTheFlag) {
    // A zero row.
    Matrix zero_row = {1.0, 0.0, 4.0, 2.0, 0.0, 5.0, 3.0, 0.0, 7.0};
    int flag = -1;
    MATINV(zero_row, 3, 3, flag);
    EXPECT_EQ(flag, 1);

    // Column 4 repeats column 2 (powers of two keep the elimination exact).
    Matrix twin(16);
    const double cols[4][4] = {{3.0, 1.0, -2.0, 5.0}, {2.0, 4.0, 8.0, 0.5},
                               {1.0, -7.0, 2.0, 3.0}, {2.0, 4.0, 8.0, 0.5}};
    for (int j = 1; j <= 4; ++j)
        for (int i = 1; i <= 4; ++i) at(twin, 4, i, j) = cols[j - 1][i - 1];
    MATINV(twin, 4, 4, flag);
    EXPECT_EQ(flag, 1);

    // A NaN matrix has no pivot at all.
    Matrix nan(4, std::nan(""));
    MATINV(nan, 2, 2, flag);
    EXPECT_EQ(flag, 1);
}

TEST(Matinv, RefusesWhatItsStorageCannotHold) {
    Matrix big(51 * 51, 0.0);
    for (int i = 1; i <= 51; ++i) at(big, 51, i, i) = 1.0;
    const Matrix before = big;
    int flag = -1;
    MATINV(big, 51, 51, flag);
    EXPECT_EQ(flag, 1);
    EXPECT_EQ(big, before);

    Matrix small(8, 1.0);  // 3 x 3 needs 9 values
    MATINV(small, 3, 3, flag);
    EXPECT_EQ(flag, 1);
    MATINV(small, 2, 1, flag);  // leading dimension below the order
    EXPECT_EQ(flag, 1);
}

TEST(Matvec, ProductsOfEveryColumnInColumnMajorOrder) {
    for (int N : {3, 6}) {
        Matrix A(static_cast<std::size_t>(N * N));
        for (int j = 1; j <= N; ++j)
            for (int i = 1; i <= N; ++i) at(A, N, i, j) = 10.0 * i + j;  // a(i,j) = 10 i + j
        const int ncol = 3;
        Matrix x(static_cast<std::size_t>(N * ncol));
        for (int k = 1; k <= ncol; ++k)
            for (int i = 1; i <= N; ++i) at(x, N, i, k) = i == k ? 1.0 : 0.5 * k;
        Matrix y(static_cast<std::size_t>(N * ncol), -1.0);
        if (N == 6) MATVEC6(y, A, x, ncol);
        else MATVEC3(y, A, x, ncol);
        for (int k = 1; k <= ncol; ++k) {
            for (int i = 1; i <= N; ++i) {
                double s = 0.0;
                for (int j = 1; j <= N; ++j) s += (10.0 * i + j) * at(x, N, j, k);
                EXPECT_EQ(at(y, N, i, k), s) << N << " " << i << " " << k;
            }
        }
    }
    // The second names are the same routines.
    Matrix A6(36, 1.0), x6(6, 2.0), y6(6), z6(6);
    MATVEC6(y6, A6, x6, 1);
    MATVEC6B(z6, A6, x6, 1);
    EXPECT_EQ(y6, z6);
    EXPECT_EQ(y6[0], 12.0);
    Matrix A3(9, 1.0), x3(3, 2.0), y3(3), z3(3);
    MATVEC3(y3, A3, x3, 1);
    MATVEC3B(z3, A3, x3, 1);
    EXPECT_EQ(y3, z3);
    EXPECT_EQ(y3[2], 6.0);
}

TEST(Matvec, NoColumnsLeaveTheResultUnchanged) {
    Matrix A(36, 1.0), x(12, 1.0), y(12, -3.0);
    MATVEC6(y, A, x, 0);
    MATVEC6(y, A, x, -2);
    EXPECT_EQ(y, Matrix(12, -3.0));
}

}  // namespace
}  // namespace kesta
