// Pile-head stiffness by beam elements: convergence to the head stiffness
// of a long beam on an elastic foundation, the section rule along the
// chain against a global assembly, the head connections against a series
// spring, the axial-force flag and the diagnostic-list block.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "capstiff/beamk.h"
#include "capstiff/phstf.h"
#include "input/lookups.h"
#include "io/files.h"
#include "model/pile_work.h"
#include "model/working.h"
#include "tests/capstiff/linsolve.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

constexpr int G = 3;  // pile entry
constexpr int P = 2;  // its property

double k3(const std::array<double, 9>& K, int r, int c) { return K[(r - 1) + (c - 1) * 3]; }
double k6(const std::array<double, 36>& K, int r, int c) { return K[(r - 1) + (c - 1) * 6]; }

// Sections of property P: boundaries `depths`, rigidities ei1 / ei2 per
// section (constant within a section).
void sections(const std::vector<double>& depths, const std::vector<double>& ei1,
              const std::vector<double>& ei2) {
    const int n = static_cast<int>(ei1.size());
    NSECT(P) = n;
    PLEN(P) = depths.back();
    for (int j = 1; j <= n; ++j) {
        SECTOP(P, j) = depths[static_cast<std::size_t>(j - 1)];
        SECBOT(P, j) = depths[static_cast<std::size_t>(j)];
        SEI1T(P, j) = SEI1B(P, j) = ei1[static_cast<std::size_t>(j - 1)];
        SEI2T(P, j) = SEI2B(P, j) = ei2[static_cast<std::size_t>(j - 1)];
    }
    SECSENT(P);
}

// A vertical pile of N increments of length h, springs of modulus k per
// unit length lumped to the nodes (half a spacing at the two ends).
void pile(int N, double h, double k) {
    IPROP(G) = P;
    NINCR(P) = N;
    HINC(P) = h;
    GTOP(G) = 0.0;
    for (int n = 1; n <= N + 1; ++n) {
        ZNODE(G, n) = ZNODEP(G, n) = (n - 1) * h;
        EQKNOD(G, n) = k * h * (n == 1 || n == N + 1 ? 0.5 : 1.0);
    }
    EQKTOP(G, 1) = 1234.5;
    EQKTOP(G, 2) = 678.25;
    EQKTOP(G, 3) = 0.0;
    ICONN(G) = ICONNZ(G) = 2;
    PSPRING(G) = PSPRY(G) = 0.0;
}

class Phstf2d : public ::testing::Test {};
class Phstf3d : public Phstf2d {};

// Fixed-head stiffness of a semi-infinite beam on a Winkler foundation:
// beta = (k / 4EI)^(1/4); lateral 4 EI beta^3, coupling 2 EI beta^2,
// rotation 2 EI beta.
struct Winkler {
    double kyy, kyr, krr;
};
Winkler winkler(double EI, double k) {
    const double b = std::pow(k / (4.0 * EI), 0.25);
    return {4 * EI * b * b * b, 2 * EI * b * b, 2 * EI * b};
}

TEST_F(Phstf2d, UniformSpringsConvergeToTheBeamOnElasticFoundation) {
    test::TempDir dir;
    const double EI = 2.0e4, k = 8.0e4, length = 12.0;  // beta = 1.414, beta * length = 17
    sections({0.0, length}, {EI}, {EI});
    const Winkler w = winkler(EI, k);
    double last[3] = {1e30, 1e30, 1e30};
    for (int N : {12, 24, 48, 96}) {
        pile(N, length / N, k);
        std::array<double, 9> K;
        PHSTF2D(G, 0, 0, K);
        const double err[3] = {std::fabs(k3(K, 2, 2) / w.kyy - 1),
                               std::fabs(k3(K, 2, 3) / w.kyr - 1),
                               std::fabs(k3(K, 3, 3) / w.krr - 1)};
        for (int t = 0; t < 3; ++t) {
            // Second order in the element length: halving it divides the
            // error by about four.
            EXPECT_LT(err[t], last[t] / 3.0) << "N = " << N << " term " << t;
            last[t] = err[t];
        }
        EXPECT_EQ(k3(K, 2, 3), k3(K, 3, 2));
        EXPECT_EQ(k3(K, 1, 1), EQKTOP(G, 1));
        for (int o : {2, 3}) {
            EXPECT_EQ(k3(K, 1, o), 0.0);
            EXPECT_EQ(k3(K, o, 1), 0.0);
        }
    }
    EXPECT_LT(last[0], 1e-4);
    EXPECT_LT(last[1], 5e-3);
    EXPECT_LT(last[2], 1e-4);
}

TEST_F(Phstf3d, BothPlanesConvergeAndDoNotCouple) {
    test::TempDir dir;
    const double EI1 = 2.0e4, EI2 = 5.0e3, k = 8.0e4, length = 12.0;
    sections({0.0, length}, {EI1}, {EI2});
    const Winkler w1 = winkler(EI1, k), w2 = winkler(EI2, k);
    pile(96, length / 96, k);
    std::array<double, 36> K;
    PHSTF3D(G, 0, 0, K);
    EXPECT_NEAR(k6(K, 2, 2) / w1.kyy, 1.0, 2e-3);
    EXPECT_NEAR(k6(K, 2, 6) / w1.kyr, 1.0, 1e-2);
    EXPECT_NEAR(k6(K, 6, 6) / w1.krr, 1.0, 2e-3);
    EXPECT_NEAR(k6(K, 3, 3) / w2.kyy, 1.0, 2e-3);
    EXPECT_NEAR(k6(K, 3, 5) / -w2.kyr, 1.0, 1e-2);  // rotation about y opposes z
    EXPECT_NEAR(k6(K, 5, 5) / w2.krr, 1.0, 2e-3);
    EXPECT_EQ(k6(K, 1, 1), EQKTOP(G, 1));
    EXPECT_EQ(k6(K, 4, 4), EQKTOP(G, 2));
    for (auto [r, c] : std::initializer_list<std::pair<int, int>>{
             {2, 3}, {2, 5}, {3, 6}, {5, 6}, {1, 2}, {4, 6}, {1, 4}}) {
        EXPECT_EQ(k6(K, r, c), 0.0) << r << "," << c;
        EXPECT_EQ(k6(K, c, r), 0.0) << c << "," << r;
    }
}

// Node n takes the rigidity at the depth of node n - 1: with a change of
// section at depth 1.5 h (between nodes 2 and 3), only the bottom element
// feels it, through the mean of its two nodes (node 4 takes node 3's depth).  The reference assembles the
// whole lateral chain and condenses onto the head in one solve.
TEST_F(Phstf2d, SectionRuleAgainstAGlobalAssembly) {
    test::TempDir dir;
    const int N = 3;
    const double h = 1.5, a = 9.0e3, b = 2.0e3;
    sections({0.0, 1.5 * h, N * h}, {a, b}, {a, b});
    pile(N, h, 0.0);
    const double springs[N + 1] = {50.0, 300.0, 700.0, 900.0};
    for (int n = 1; n <= N + 1; ++n) EQKNOD(G, n) = springs[n - 1];
    std::array<double, 9> K;
    PHSTF2D(G, 0, 0, K);

    const double element_ei[N + 1] = {0.0, a, a, 0.5 * (a + b)};
    // Lateral and rotation of nodes N+1 (first) .. 1 (last, the head).
    const int nd = 2 * (N + 1);
    std::vector<double> A(static_cast<std::size_t>(nd * nd), 0.0);
    auto slot = [&](int node, int d) { return 2 * (N + 1 - node) + d; };  // d 0 lateral, 1 rotation
    for (int e = 1; e <= N; ++e) {
        std::array<double, 36> E;
        BEAMKG(element_ei[e], 1.0, h, 0.0, 0, E);
        const int dofs[4] = {slot(e + 1, 0), slot(e + 1, 1), slot(e, 0), slot(e, 1)};
        const int local[4] = {2, 3, 5, 6};
        for (int r = 0; r < 4; ++r)
            for (int c = 0; c < 4; ++c)
                A[static_cast<std::size_t>(dofs[r] + dofs[c] * nd)] +=
                    E[static_cast<std::size_t>((local[r] - 1) + (local[c] - 1) * 6)];
    }
    for (int n = 1; n <= N + 1; ++n)
        A[static_cast<std::size_t>(slot(n, 0) * (nd + 1))] += springs[n - 1];
    const std::vector<double> S = test::schur(A, nd, 2);
    EXPECT_NEAR(k3(K, 2, 2), S[0], 1e-9 * std::fabs(S[0]));
    EXPECT_NEAR(k3(K, 3, 2), S[1], 1e-9 * std::fabs(S[1]));
    EXPECT_NEAR(k3(K, 2, 3), S[2], 1e-9 * std::fabs(S[2]));
    EXPECT_NEAR(k3(K, 3, 3), S[3], 1e-9 * std::fabs(S[3]));
}

// Head connections: the pile head joined to the cap through a rotational
// spring ks is the fixed-head matrix with ks in series on the rotation,
// condensed onto (lateral, cap rotation); pinned has no rotation term.
struct Conn {
    int code;
    double ks;
};

class HeadConnection : public ::testing::TestWithParam<Conn> {};

TEST_P(HeadConnection, AgainstSeriesSpring) {
    test::TempDir dir;
    const auto c = GetParam();
    sections({0.0, 6.0}, {1.0e4}, {3.0e3});
    pile(30, 0.2, 5.0e4);
    std::array<double, 9> F;
    PHSTF2D(G, 0, 0, F);
    std::array<double, 36> F3;
    PHSTF3D(G, 0, 0, F3);
    ICONN(G) = ICONNZ(G) = c.code;
    PSPRING(G) = PSPRY(G) = c.ks;
    std::array<double, 9> K;
    PHSTF2D(G, 0, 0, K);
    std::array<double, 36> K3;
    PHSTF3D(G, 0, 0, K3);

    // Expected lateral, coupling and rotation of one plane from its fixed terms.
    auto expected = [&](double tt, double tr, double rr) -> std::array<double, 3> {
        if (c.code == 1 || (c.code == 3 && c.ks == 0.0)) return {tt - tr * tr / rr, 0.0, 0.0};
        if (c.code != 3) return {tt, tr, rr};
        const std::vector<double> A = {rr + c.ks, tr, -c.ks,  //
                                       tr, tt, 0.0,           //
                                       -c.ks, 0.0, c.ks};
        const std::vector<double> S = test::schur(A, 3, 2);
        return {S[0], S[2], S[3]};
    };
    const auto e2 = expected(k3(F, 2, 2), k3(F, 2, 3), k3(F, 3, 3));
    EXPECT_NEAR(k3(K, 2, 2), e2[0], 1e-10 * std::fabs(e2[0]));
    EXPECT_NEAR(k3(K, 2, 3), e2[1], 1e-10 * std::fabs(k3(F, 2, 3)));
    EXPECT_NEAR(k3(K, 3, 2), e2[1], 1e-10 * std::fabs(k3(F, 2, 3)));
    EXPECT_NEAR(k3(K, 3, 3), e2[2], 1e-10 * std::fabs(k3(F, 3, 3)));
    EXPECT_EQ(k3(K, 1, 1), EQKTOP(G, 1));

    const auto ey = expected(k6(F3, 2, 2), k6(F3, 2, 6), k6(F3, 6, 6));
    const auto ez = expected(k6(F3, 3, 3), k6(F3, 3, 5), k6(F3, 5, 5));
    EXPECT_NEAR(k6(K3, 2, 2), ey[0], 1e-10 * std::fabs(ey[0]));
    EXPECT_NEAR(k6(K3, 6, 2), ey[1], 1e-10 * std::fabs(k6(F3, 2, 6)));
    EXPECT_NEAR(k6(K3, 6, 6), ey[2], 1e-10 * std::fabs(k6(F3, 6, 6)));
    EXPECT_NEAR(k6(K3, 3, 3), ez[0], 1e-10 * std::fabs(ez[0]));
    EXPECT_NEAR(k6(K3, 5, 3), ez[1], 1e-10 * std::fabs(k6(F3, 3, 5)));
    EXPECT_NEAR(k6(K3, 5, 5), ez[2], 1e-10 * std::fabs(k6(F3, 5, 5)));
    if (c.code == 1 || c.code == 3) {
        EXPECT_LT(k3(K, 2, 2), k3(F, 2, 2));
        EXPECT_LT(k6(K3, 3, 3), k6(F3, 3, 3));
    }
}

INSTANTIATE_TEST_SUITE_P(Codes, HeadConnection,
                         ::testing::Values(Conn{1, 0.0}, Conn{1, 5.0e3}, Conn{3, 0.0},
                                           Conn{3, 2.0e3}, Conn{3, 4.0e5}, Conn{2, 7.0e3},
                                           Conn{0, 0.0}, Conn{5, 1.0}));

TEST_F(Phstf2d, PinnedHeadOfALongPileIsHalfTheFixedLateralTerm) {
    test::TempDir dir;
    const double EI = 2.0e4, k = 8.0e4;
    sections({0.0, 12.0}, {EI}, {EI});
    pile(96, 12.0 / 96, k);
    ICONN(G) = 1;
    std::array<double, 9> K;
    PHSTF2D(G, 0, 0, K);
    EXPECT_NEAR(k3(K, 2, 2) / (0.5 * winkler(EI, k).kyy), 1.0, 1e-2);  // 2 EI beta^3
}

TEST_F(Phstf2d, AxialForceFlag) {
    test::TempDir dir;
    sections({0.0, 6.0}, {1.0e4}, {1.0e4});
    pile(30, 0.2, 5.0e4);
    std::array<double, 9> K0, K1, Kq, Kother;
    PHSTF2D(G, 0, 0, K0);
    PHSTF2D(G, 1, 0, K1);  // Q = 0
    EQKTOP(G, 3) = 2.0e3;
    PHSTF2D(G, 1, 0, Kq);
    PHSTF2D(G, 7, 0, Kother);
    for (int t = 0; t < 9; ++t) {
        EXPECT_EQ(K1[t], K0[t]);
        EXPECT_EQ(Kother[t], K0[t]);
    }
    EXPECT_LT(k3(Kq, 2, 2), k3(K0, 2, 2));
    EXPECT_LT(k3(Kq, 3, 3), k3(K0, 3, 3));
    EXPECT_EQ(k3(Kq, 1, 1), EQKTOP(G, 1));
}

TEST_F(Phstf2d, ZeroPivotRestartsTheChainAboveIt) {
    test::TempDir dir;
    // Rigidity 6000 down to depth 0.75, none below.  Node rigidities are read
    // at the depth of the node above: nodes 1 and 2 at depth 0 (6000), nodes
    // 3 and 4 at depths 1 and 2 (0).  The bottom element (nodes 3-4) has no
    // rigidity and no tip spring: its condensation meets a zero pivot and
    // node 3 carries nothing, its spring included.  The element above
    // (rigidity 3000) then has a free lower end and leaves node 2 only its
    // own spring; the head element sees that spring below and the head
    // spring above.
    sections({0.0, 0.75, 3.0}, {6.0e3, 0.0}, {6.0e3, 0.0});
    pile(3, 1.0, 0.0);
    EQKNOD(G, 1) = 40.0;
    EQKNOD(G, 2) = 25.0;
    EQKNOD(G, 3) = 60.0;
    EQKNOD(G, 4) = 0.0;
    std::array<double, 9> K;
    PHSTF2D(G, 0, 0, K);
    std::array<double, 36> E;
    BEAMKG(6.0e3, 1.0, 1.0, 0.0, 0, E);
    E[(2 - 1) + (2 - 1) * 6] += 25.0;
    E[(5 - 1) + (5 - 1) * 6] += 40.0;
    const std::vector<double> A(E.begin(), E.end());
    const std::vector<double> S = test::schur(A, 6, 3);
    EXPECT_NEAR(k3(K, 2, 2), S[4], 1e-9 * std::fabs(S[4]));
    EXPECT_NEAR(k3(K, 2, 3), S[7], 1e-9 * 2.4e4);
    EXPECT_NEAR(k3(K, 3, 3), S[8], 1e-9 * 2.4e4);
}

TEST_F(Phstf3d, DiagnosticBlock) {
    test::TempDir dir;
    sections({0.0, 2.0}, {1.0e4}, {1.0e4});
    pile(2, 1.0, 10.0);
    ASSERT_TRUE(io::open_output(io::F_DIAG, dir.file("diag.txt")));
    std::array<double, 36> K;
    PHSTF3D(G, 0, 0, K);
    std::array<double, 9> K2;
    PHSTF2D(G, 0, 0, K2);
    io::close_unit(io::F_DIAG);
    const std::string text = test::read_file(dir.file("diag.txt"));
    EXPECT_EQ(text,
              "     PILE=    3     NNODES=    3\n"
              " 1234.5 678.25\n"
              " 5\n"
              " 10\n"
              " 5\n"
              "     PILE=    3     NNODES=    3\n"
              " 1234.5\n"
              " 5\n"
              " 10\n"
              " 5\n");
}

}  // namespace
}  // namespace kesta
