// The frontal solver against a dense solve of the same assembled system,
// with prescribed values (codes 1), reported values (code 2) and the
// reactions; the front sizes that fit; repeated calls; zero and non-finite
// pivots.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include "flexcap/plate.h"
#include "input/endcodes.h"
#include "tests/flexcap/plate_fixture.h"

namespace kesta {
namespace {

// A 3 x 2 mesh of four-node elements with random symmetric positive
// definite element matrices and random right-hand sides.
void random_model(unsigned seed) {
    test::four_node_grid(3, 2);
    std::mt19937 rng(seed);
    std::uniform_real_distribution<double> u(-1.0, 1.0);
    const int n = NEVAB;
    for (int e = 1; e <= NELEM; ++e) {
        std::vector<double> B(static_cast<std::size_t>(n * n));
        for (double& b : B) b = u(rng);
        for (int i = 1; i <= n; ++i) {
            for (int j = 1; j <= n; ++j) {
                double s = i == j ? 0.5 : 0.0;
                for (int k = 0; k < n; ++k)
                    s += B[static_cast<std::size_t>(k * n + i - 1)] * B[static_cast<std::size_t>(k * n + j - 1)];
                ESTIF(e, i, j) = s;
            }
            ELOAD(e, i) = u(rng);
        }
    }
}

// Restraints: node 1 all prescribed (one of them to 0.01), node 6 with
// codes 2, 0, 1, 0, 0, 0 and values 5, 7, 0.02, 3, 0, 0.
void restraints() {
    NVFIX = 2;
    NODF(1) = 1;
    for (int k = 1; k <= 6; ++k) CODF(1, k) = 1;
    FIXVAL(1, 2) = 0.01;
    NODF(2) = 6;
    const int codes[6] = {2, 0, 1, 0, 0, 0};
    const double vals[6] = {5, 7, 0.02, 3, 0, 0};
    for (int k = 1; k <= 6; ++k) {
        CODF(2, k) = codes[k - 1];
        FIXVAL(2, k) = vals[k - 1];
    }
}

struct Dense {
    int n = 0;
    std::vector<double> K, f;
    double& k(int i, int j) { return K[static_cast<std::size_t>((i - 1) * n + j - 1)]; }
};

Dense assemble() {
    Dense d;
    d.n = NPOIN * NDOFN;
    d.K.assign(static_cast<std::size_t>(d.n * d.n), 0.0);
    d.f.assign(static_cast<std::size_t>(d.n) + 1, 0.0);
    for (int e = 1; e <= NELEM; ++e)
        for (int i = 1; i <= NEVAB; ++i) {
            const int gi = (ELNODE(e, (i - 1) / 6 + 1) - 1) * 6 + (i - 1) % 6 + 1;
            d.f[static_cast<std::size_t>(gi)] += ELOAD(e, i);
            for (int j = 1; j <= NEVAB; ++j) {
                const int gj = (ELNODE(e, (j - 1) / 6 + 1) - 1) * 6 + (j - 1) % 6 + 1;
                d.k(gi, gj) += ESTIF(e, i, j);
            }
        }
    return d;
}

// Dense solution with prescribed values: Gaussian elimination with partial
// pivoting on the free variables.
std::vector<double> dense_solve(Dense& d, const std::vector<int>& code, const std::vector<double>& w) {
    std::vector<int> fr;
    for (int v = 1; v <= d.n; ++v)
        if (code[static_cast<std::size_t>(v)] != 1) fr.push_back(v);
    const std::size_t m = fr.size();
    std::vector<double> A(m * (m + 1));
    for (std::size_t a = 0; a < m; ++a) {
        double r = d.f[static_cast<std::size_t>(fr[a])];
        for (int v = 1; v <= d.n; ++v)
            if (code[static_cast<std::size_t>(v)] == 1) r -= d.k(fr[a], v) * w[static_cast<std::size_t>(v)];
        for (std::size_t b = 0; b < m; ++b) A[a * (m + 1) + b] = d.k(fr[a], fr[b]);
        A[a * (m + 1) + m] = r;
    }
    for (std::size_t c = 0; c < m; ++c) {
        std::size_t p = c;
        for (std::size_t r = c + 1; r < m; ++r)
            if (std::fabs(A[r * (m + 1) + c]) > std::fabs(A[p * (m + 1) + c])) p = r;
        for (std::size_t b = 0; b <= m; ++b) std::swap(A[c * (m + 1) + b], A[p * (m + 1) + b]);
        for (std::size_t r = c + 1; r < m; ++r) {
            const double q = A[r * (m + 1) + c] / A[c * (m + 1) + c];
            for (std::size_t b = c; b <= m; ++b) A[r * (m + 1) + b] -= q * A[c * (m + 1) + b];
        }
    }
    std::vector<double> u(static_cast<std::size_t>(d.n) + 1, 0.0);
    for (int v = 1; v <= d.n; ++v)
        if (code[static_cast<std::size_t>(v)] == 1) u[static_cast<std::size_t>(v)] = w[static_cast<std::size_t>(v)];
    for (std::size_t a = m; a-- > 0;) {
        double s = A[a * (m + 1) + m];
        for (std::size_t b = a + 1; b < m; ++b) s -= A[a * (m + 1) + b] * u[static_cast<std::size_t>(fr[b])];
        u[static_cast<std::size_t>(fr[a])] = s / A[a * (m + 1) + a];
    }
    return u;
}

class FrSolveDense : public ::testing::TestWithParam<int> {};

TEST_P(FrSolveDense, MatchesTheDenseSolutionAndReactions) {
    test::PlateFiles files;
    random_model(5);
    restraints();
    MAXFRONT = GetParam();
    Dense d = assemble();
    std::vector<int> code(static_cast<std::size_t>(d.n) + 1, 0);
    std::vector<double> w(static_cast<std::size_t>(d.n) + 1, 0.0);
    for (int j = 1; j <= NVFIX; ++j)
        for (int k = 1; k <= 6; ++k) {
            code[static_cast<std::size_t>((NODF(j) - 1) * 6 + k)] = CODF(j, k);
            w[static_cast<std::size_t>((NODF(j) - 1) * 6 + k)] = FIXVAL(j, k);
        }
    const std::vector<double> u = dense_solve(d, code, w);

    int ierr = 0, singular = 0;
    FRSOLVE(DSDIS, REACT, ierr, singular);
    ASSERT_EQ(ierr, 0);
    double umax = 0.0;
    for (int v = 1; v <= d.n; ++v) umax = std::max(umax, std::fabs(u[static_cast<std::size_t>(v)]));
    for (int v = 1; v <= d.n; ++v) EXPECT_NEAR(DSDIS(v), u[static_cast<std::size_t>(v)], 1e-12 * umax) << v;
    EXPECT_EQ(DSDIS(2), 0.01);
    EXPECT_EQ(DSDIS(33), 0.02);

    // Reactions: K u - f at prescribed freedoms, 5 u at the code-2 freedom,
    // the record's values at the other freedoms of restrained nodes, else 0.
    for (int v = 1; v <= d.n; ++v) {
        const int node = (v - 1) / 6 + 1;
        double expect = 0.0;
        if (code[static_cast<std::size_t>(v)] == 1) {
            expect = -d.f[static_cast<std::size_t>(v)];
            for (int j = 1; j <= d.n; ++j) expect += d.k(v, j) * u[static_cast<std::size_t>(j)];
        } else if (code[static_cast<std::size_t>(v)] == 2) {
            expect = w[static_cast<std::size_t>(v)] * u[static_cast<std::size_t>(v)];
        } else if (node == 1 || node == 6) {
            expect = w[static_cast<std::size_t>(v)];
        }
        EXPECT_NEAR(REACT(v), expect, 1e-11 * std::max(1.0, std::fabs(expect))) << v;
    }
    EXPECT_EQ(REACT(32), 7.0);
    EXPECT_EQ(REACT(34), 3.0);
}

// 36: the widest front of this mesh exactly (six nodes of six freedoms).
INSTANTIATE_TEST_SUITE_P(FrontSizes, FrSolveDense, ::testing::Values(36, 60, 97));

TEST(FrSolve, TwoCallsGiveIdenticalResultsAndKeepTheElementNodes) {
    test::PlateFiles files;
    random_model(9);
    restraints();
    MAXFRONT = 60;
    const Sized2<int, MXSNOD> nodes = ELNODE;
    int ierr = 0, singular = 0;
    FRSOLVE(DSDIS, REACT, ierr, singular);
    ASSERT_EQ(ierr, 0);
    for (int e = 1; e <= NELEM; ++e)
        for (int p = 1; p <= NNODE; ++p) EXPECT_EQ(ELNODE(e, p), nodes(e, p));
    const SlabNodal u1 = DSDIS, r1 = REACT;
    FRSOLVE(DSDIS, REACT, ierr, singular);
    ASSERT_EQ(ierr, 0);
    for (int v = 1; v <= NPOIN * NDOFN; ++v) {
        EXPECT_EQ(DSDIS(v), u1(v)) << v;
        EXPECT_EQ(REACT(v), r1(v)) << v;
    }
    for (int e = 1; e <= NELEM; ++e)
        for (int p = 1; p <= NNODE; ++p) EXPECT_EQ(ELNODE(e, p), nodes(e, p));
}

TEST(FrSolve, FrontOneNarrowerThanTheWidestIsRefused) {
    test::PlateFiles files;
    random_model(5);
    restraints();
    MAXFRONT = 35;
    int ierr = 0, singular = 0;
    FRSOLVE(DSDIS, REACT, ierr, singular);
    EXPECT_EQ(ierr, IERR_PLATE);
    EXPECT_NE(files.printed().find("FRONT WIDER THAN MAXFRONT =   35"), std::string::npos) << files.printed();
}

// A freedom without any stiffness (a zero pivot) or with a stiffness that
// is not a number ends the solve at its pivot: the variable is returned as
// singular, the pivot line names it, and no line prints a value that is
// not finite.
struct Pivot {
    double value;  // the stiffness of freedom 6 of node 2
    const char* line;
};

class FrSolvePivot : public ::testing::TestWithParam<Pivot> {};

TEST_P(FrSolvePivot, EndsTheSolveWithTheVariableNumber) {
    test::PlateFiles files;
    random_model(13);
    MAXFRONT = 60;
    const int v = (2 - 1) * 6 + 6;
    for (int e = 1; e <= NELEM; ++e)
        for (int p = 1; p <= NNODE; ++p) {
            if (ELNODE(e, p) != 2) continue;
            const int r = (p - 1) * 6 + 6;
            for (int c = 1; c <= NEVAB; ++c) ESTIF(e, r, c) = ESTIF(e, c, r) = 0.0;
            ESTIF(e, r, r) = GetParam().value;
        }
    int ierr = 0, singular = 0;
    FRSOLVE(DSDIS, REACT, ierr, singular);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(singular, v);
    EXPECT_EQ(files.printed(), GetParam().line);
    EXPECT_EQ(ELNODE(1, 2), 2);  // the marks are removed on the way out
}

INSTANTIATE_TEST_SUITE_P(
    Pivots, FrSolvePivot,
    ::testing::Values(
        Pivot{0.0, "    NEGATIVE OR ZERO PIVOT ENCOUNTERED FOR VARIABLE NO.   12 OF VALUE      0.000000E+00\n"},
        Pivot{std::numeric_limits<double>::quiet_NaN(),
              "    PIVOT THAT IS NOT A FINITE NUMBER FOR VARIABLE NO.   12\n"},
        Pivot{std::numeric_limits<double>::infinity(),
              "    PIVOT THAT IS NOT A FINITE NUMBER FOR VARIABLE NO.   12\n"}));

}  // namespace
}  // namespace kesta
