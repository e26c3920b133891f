// Beam-element matrices: symmetry, rigid-body modes, the closed-form
// elastic and axial-force terms, the space frame against the planar element
// plane by plane; the condensation against the Schur complement.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <vector>

#include "capstiff/beamk.h"
#include "tests/capstiff/linsolve.h"

namespace kesta {
namespace {

template <std::size_t S>
double term(const std::array<double, S>& K, int n, int r, int c) {
    return K[static_cast<std::size_t>((r - 1) + (c - 1) * n)];
}

template <std::size_t S>
void expect_symmetric(const std::array<double, S>& K, int n) {
    for (int r = 1; r <= n; ++r)
        for (int c = 1; c <= n; ++c)
            EXPECT_EQ(term(K, n, r, c), term(K, n, c, r)) << r << "," << c;
}

// Largest |K u| over the rows.
template <std::size_t S>
double max_force(const std::array<double, S>& K, int n, const std::vector<double>& u) {
    double m = 0.0;
    for (int r = 1; r <= n; ++r) {
        double f = 0.0;
        for (int c = 1; c <= n; ++c) f += term(K, n, r, c) * u[static_cast<std::size_t>(c - 1)];
        m = std::max(m, std::fabs(f));
    }
    return m;
}

struct ElemCase {
    double EI, EA, L, Q;
    int flag;
};

class BeamkgCase : public ::testing::TestWithParam<ElemCase> {};

TEST_P(BeamkgCase, ClosedFormTermsSymmetryAndRigidModes) {
    const auto c = GetParam();
    std::array<double, 36> K;
    K.fill(99.0);
    BEAMKG(c.EI, c.EA, c.L, c.Q, c.flag, K);
    expect_symmetric(K, 6);
    const double L = c.L, EI = c.EI;
    const double q = c.flag == 1 ? c.Q : 0.0;
    struct T {
        int r, c;
        double v;
    } terms[] = {
        {1, 1, c.EA / L},
        {4, 4, c.EA / L},
        {1, 4, -c.EA / L},
        {2, 2, 12 * EI / (L * L * L) - q / L},
        {5, 5, 12 * EI / (L * L * L) - q / L},
        {2, 5, -12 * EI / (L * L * L) + q / L},
        {2, 3, -6 * EI / (L * L) + q / 10},
        {2, 6, -6 * EI / (L * L) + q / 10},
        {3, 5, 6 * EI / (L * L) - q / 10},
        {5, 6, 6 * EI / (L * L) - q / 10},
        {3, 3, 4 * EI / L - 2 * q * L / 15},
        {6, 6, 4 * EI / L - 2 * q * L / 15},
        {3, 6, 2 * EI / L + q * L / 30},
        {1, 2, 0.0},
        {1, 3, 0.0},
        {1, 5, 0.0},
        {4, 6, 0.0},
    };
    for (const auto& t : terms)
        EXPECT_NEAR(term(K, 6, t.r, t.c), t.v, 1e-12 * (std::fabs(t.v) + 1.0))
            << t.r << "," << t.c;
    // Translations carry no force, with or without the axial-force terms.
    const double scale = 12 * EI / (L * L * L) + c.EA / L + std::fabs(c.Q) / L;
    EXPECT_LT(max_force(K, 6, {1, 0, 0, 1, 0, 0}), 1e-12 * scale);
    EXPECT_LT(max_force(K, 6, {0, 1, 0, 0, 1, 0}), 1e-12 * scale);
    // A rigid rotation (the upper node moves by -L per unit rotation) loads
    // only the axial-force terms.
    if (c.flag != 1) {
        EXPECT_LT(max_force(K, 6, {0, 0, 1, 0, -L, 1}), 1e-12 * scale * L);
    }
}

INSTANTIATE_TEST_SUITE_P(Elements, BeamkgCase,
                         ::testing::Values(ElemCase{2.0e5, 3.0e3, 0.7, 0.0, 0},
                                           ElemCase{2.0e5, 3.0e3, 0.7, 450.0, 0},
                                           ElemCase{2.0e5, 3.0e3, 0.7, 450.0, 1},
                                           ElemCase{1.0, 1.0, 2.5, -30.0, 1},
                                           ElemCase{7.5e3, 1.0, 1.3, 80.0, 2}));

// The space frame is the planar element in each bending plane (the plane of
// z and rotation about y with the rotation's sign reversed), plus the
// torsion bar, and the two planes do not couple.
TEST(Beamk12, PlanesMatchThePlanarElement) {
    for (int flag : {0, 1}) {
        const double EI1 = 3.0e4, EI2 = 1.1e4, EA = 5.0e3, GJ = 700.0, L = 1.6, Q = 250.0;
        std::array<double, 144> K;
        K.fill(99.0);
        BEAMK12(EI1, EI2, EA, GJ, L, Q, flag, K);
        expect_symmetric(K, 12);
        std::array<double, 36> P1, P2;
        BEAMKG(EI1, EA, L, Q, flag, P1);
        BEAMKG(EI2, EA, L, Q, flag, P2);
        const int planar[6] = {1, 2, 3, 4, 5, 6};
        const int y_plane[6] = {1, 2, 6, 7, 8, 12};
        const int z_plane[6] = {1, 3, 5, 7, 9, 11};
        const double zsign[6] = {1, 1, -1, 1, 1, -1};
        for (int a = 0; a < 6; ++a)
            for (int b = 0; b < 6; ++b) {
                EXPECT_DOUBLE_EQ(term(K, 12, y_plane[a], y_plane[b]),
                                 term(P1, 6, planar[a], planar[b]));
                EXPECT_DOUBLE_EQ(term(K, 12, z_plane[a], z_plane[b]),
                                 zsign[a] * zsign[b] * term(P2, 6, planar[a], planar[b]));
            }
        EXPECT_DOUBLE_EQ(term(K, 12, 4, 4), GJ / L);
        EXPECT_DOUBLE_EQ(term(K, 12, 10, 10), GJ / L);
        EXPECT_DOUBLE_EQ(term(K, 12, 4, 10), -GJ / L);
        for (int y : {2, 6, 8, 12})
            for (int z : {3, 5, 9, 11}) EXPECT_EQ(term(K, 12, y, z), 0.0) << y << "," << z;
        for (int t : {4, 10})
            for (int o : {1, 2, 3, 5, 6, 7, 8, 9, 11, 12}) EXPECT_EQ(term(K, 12, t, o), 0.0);
        // Rigid translations in every direction carry no force.
        for (int d = 1; d <= 3; ++d) {
            std::vector<double> u(12, 0.0);
            u[static_cast<std::size_t>(d - 1)] = u[static_cast<std::size_t>(d + 5)] = 1.0;
            EXPECT_LT(max_force(K, 12, u), 1e-9) << "direction " << d;
        }
        if (flag == 0) {
            // Rigid rotations about z (y moves by -L) and about y (z moves by +L).
            std::vector<double> rz(12, 0.0), ry(12, 0.0), rx(12, 0.0);
            rz[5] = rz[11] = 1.0;
            rz[7] = -L;
            ry[4] = ry[10] = 1.0;
            ry[8] = L;
            rx[3] = rx[9] = 1.0;
            EXPECT_LT(max_force(K, 12, rz), 1e-9);
            EXPECT_LT(max_force(K, 12, ry), 1e-9);
            EXPECT_LT(max_force(K, 12, rx), 1e-9);
        }
    }
}

struct CondCase {
    int n, m;
};

class CondnsCase : public ::testing::TestWithParam<CondCase> {};

// An unsymmetric, diagonally dominant matrix: no pivot search is needed.
TEST_P(CondnsCase, EqualsTheSchurComplement) {
    const auto c = GetParam();
    std::vector<double> A(static_cast<std::size_t>(c.n * c.n));
    for (int col = 0; col < c.n; ++col)
        for (int r = 0; r < c.n; ++r)
            A[static_cast<std::size_t>(r + col * c.n)] =
                r == col ? 10.0 + r : std::sin(1.0 + r * 7 + col * 3) * (r < col ? 2.0 : 1.0);
    const std::vector<double> expected = test::schur(A, c.n, c.m);
    std::vector<double> work = A, C(static_cast<std::size_t>(c.m * c.m), 77.0);
    int ierr = 5;
    CONDNS(work, C, c.n, c.m, ierr);
    EXPECT_EQ(ierr, 0);
    for (std::size_t k = 0; k < C.size(); ++k)
        EXPECT_NEAR(C[k], expected[k], 1e-12 * (std::fabs(expected[k]) + 1.0)) << k;
}

INSTANTIATE_TEST_SUITE_P(Sizes, CondnsCase,
                         ::testing::Values(CondCase{6, 3}, CondCase{12, 6}, CondCase{5, 2},
                                           CondCase{4, 4}, CondCase{3, 1}));

TEST(Condns, ZeroPivotLeavesTheResultZero) {
    // The second pivot becomes exactly zero after the first elimination.
    std::vector<double> A = {2, 4, 1, 0,  //
                             1, 2, 3, 1,  //
                             1, 5, 6, 2,  //
                             0, 1, 2, 9};
    std::vector<double> C(4, 3.0);
    int ierr = 0;
    CONDNS(A, C, 4, 2, ierr);
    EXPECT_EQ(ierr, 1);
    for (double v : C) EXPECT_EQ(v, 0.0);
}

}  // namespace
}  // namespace kesta
