// The pile head in global axes: head forces and the head stiffness by
// central differences (on linear soil the secant one alike), against the pile-axis stiffness of a linear pile
// built independently (axial and torsional curve slopes, the bending
// planes' difference systems solved densely), the pile count and the
// rotation of a battered pile about the vertical.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "model/axial.h"
#include "pile/piltran.h"
#include "tests/pile/axfixture.h"
#include "tests/pile/fdreference.h"
#include "tests/pile/pilefixture.h"

namespace kesta {
namespace {

constexpr int N = 20;
constexpr double LEN = 400.0, EI = 2.0e10, KS = 800.0, KA = 3.0e5, KT = 7.0e7, FAX = 1.5;

// Pile entry G: linear soil (input curves), linear axial and torsional user
// curves, both heads of connection `code` (spring stiffness ks).
void linear_pile(int G, int code, double ks, double a, double b, double t) {
    test::pile_defaults();
    test::head_curve_defaults();
    test::set_uniform(1, LEN, N, EI);
    test::set_linear_pyset(1, {0.0, 2000.0}, {KS, KS});
    test::set_pile3d(G, 1, 10.0, 1);
    PILEY(G) = 30.0;
    PILEZ(G) = -20.0;
    PALPHA(G) = a;
    PBETA(G) = b;
    PTHETA(G) = t;
    PFAXL(G) = FAX;
    ICONN(G) = ICONNZ(G) = code;
    PSPRING(G) = PSPRY(G) = ks;
    // Points close to the origin on both sides: a segment is interpolated
    // from its lower point, and the tiny steps of the differences would be
    // lost against a distant one.
    test::set_curve(LSUDSP, LSULOD, NLSUPT, 1, {{-1.0, -KA}, {-1e-6, -KA * 1e-6}, {0.0, 0.0}, {1.0, KA}});
    test::set_curve(TRUROT, TRUTRQ, NTRUPT, 1, {{-1.0, -KT}, {-1e-6, -KT * 1e-6}, {0.0, 0.0}, {1.0, KT}});
    ILSCUR(G) = 1;
    ITRCUR(G) = 1;
}

// Head force V and moment M of one plane per unit head deflection and per
// unit imposed slope.
struct PlaneStiffness {
    double Vy, Vs, My, Ms;
};

PlaneStiffness plane_stiffness(int code, double ks) {
    test::PlaneData d;
    const double h = LEN / N;
    for (int j = 0; j <= N; ++j) {
        d.EI.push_back(EI);
        d.Es.push_back(KS);
        d.w.push_back(0.0);
    }
    d.code = code;
    d.Ks = ks;
    d.yh = 1.0;
    d.slope = 0.0;
    const test::PlaneResult a = test::dense_plane(d, N, h, 0.0);
    d.yh = 0.0;
    d.slope = 1.0;
    const test::PlaneResult b = test::dense_plane(d, N, h, 0.0);
    return {a.V, b.V, a.M, b.M};
}

// The pile-axis stiffness f = Kp d of the pile-axis head forces f for the
// pile-axis head displacements d (at zero displacement, so no axial load
// acts on the bending planes), turned to global axes: R^T Kp R.
Mat6 expected_head_stiffness(int G, int code, double ks) {
    const PlaneStiffness s = plane_stiffness(code, ks);
    const double n = PNUM(G);
    Mat6 Kp{};
    at6(Kp, 1, 1) = -n * KA * FAX;
    at6(Kp, 4, 4) = -n * KT;
    // First plane: deflection d2, slope d6; forces -V1, -M1.
    at6(Kp, 2, 2) = -n * s.Vy;
    at6(Kp, 2, 6) = -n * s.Vs;
    at6(Kp, 6, 2) = -n * s.My;
    at6(Kp, 6, 6) = -n * s.Ms;
    // Second plane: deflection d3, slope -d5; forces -V2, +M2.
    at6(Kp, 3, 3) = -n * s.Vy;
    at6(Kp, 3, 5) = n * s.Vs;
    at6(Kp, 5, 3) = n * s.My;
    at6(Kp, 5, 5) = -n * s.Ms;
    Mat6 ET, E, RT, R;
    PILTRAN(G, ET, E, RT, R);
    Mat6 K{};
    for (int r = 1; r <= 6; ++r)
        for (int c = 1; c <= 6; ++c) {
            double v = 0.0;
            for (int i = 1; i <= 6; ++i)
                for (int j = 1; j <= 6; ++j) v += at6(R, i, r) * at6(Kp, i, j) * at6(R, j, c);
            at6(K, r, c) = v;
        }
    return K;
}

struct StfCase {
    const char* name;
    int code;
    double ks, a, b, t;
};

class Pilestf : public ::testing::TestWithParam<StfCase> {};

TEST_P(Pilestf, LinearPileEqualsTheRotatedPileAxisStiffnessAndIsSymmetric) {
    const StfCase c = GetParam();
    linear_pile(3, c.code, c.ks, c.a, c.b, c.t);
    for (int units = 1; units <= 4; ++units) {
        // On linear soil the secant head stiffness is the tangent.
        const bool secant = units > 2;
        IUNITS = secant ? units - 2 : units;
        const Mat6 expect = expected_head_stiffness(3, c.code, c.ks);
        Mat6 K{};
        const Vec6 u{};
        int ierr = 0;
        PILESTF(3, K, u, ierr, PileAsk{.tangent = secant ? Tangent::Secant : Tangent::Plain});
        ASSERT_EQ(ierr, 0);
        EXPECT_EQ(KSTAT, KSTAT_NONE);
        // The rotational block is far stiffer than the translational one:
        // compare each entry against the scale of its row and column.
        for (int r = 1; r <= 6; ++r)
            for (int col = 1; col <= 6; ++col) {
                const double scale = std::sqrt(std::fabs(at6(expect, r, r) * at6(expect, col, col)));
                EXPECT_NEAR(at6(K, r, col), at6(expect, r, col), 1e-6 * scale)
                    << c.name << " units " << units << " (" << r << "," << col << ")";
                EXPECT_NEAR(at6(K, r, col), at6(K, col, r), 1e-6 * scale)
                    << c.name << " symmetry (" << r << "," << col << ")";
            }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, Pilestf,
    ::testing::Values(StfCase{"vertical_fixed", 2, 0.0, 0.0, std::acos(-1.0) / 2.0, 0.0},
                      StfCase{"battered_fixed", 2, 0.0, 0.7, 1.25, 0.3},
                      StfCase{"battered_spring", 3, 5.0e9, -2.2, 1.1, -0.4}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(Pilestf, TwoPilesInTheEntryDoubleForcesAndStiffness) {
    linear_pile(4, 3, 1.0e9, 0.5, 1.2, 0.1);
    const Vec6 u{0.05, -0.1, 0.2, 0.001, -0.002, 0.003};
    Vec6 F1{}, F2{};
    Mat6 K1{}, K2{};
    int ierr = 0;
    PILEFRC(4, F1, u, ierr, PileAsk{});
    PILESTF(4, K1, u, ierr, PileAsk{});
    PNUM(4) = 2.0;
    PILEFRC(4, F2, u, ierr, PileAsk{});
    PILESTF(4, K2, u, ierr, PileAsk{});
    ASSERT_EQ(ierr, 0);
    for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(F2[k], 2.0 * F1[k]);
    for (std::size_t k = 0; k < 36; ++k) EXPECT_EQ(K2[k], 2.0 * K1[k]);
}

TEST(Pilefrc, PinnedHeadCarriesNoTorque) {
    for (int pinned = 1; pinned <= 2; ++pinned) {
        linear_pile(5, 2, 0.0, 0.0, std::acos(-1.0) / 2.0, 0.0);
        (pinned == 1 ? ICONN(5) : ICONNZ(5)) = 1;
        const Vec6 u{0.0, 0.0, 0.0, 0.01, 0.0, 0.0};  // a twist about the vertical axis only
        Vec6 F{};
        int ierr = 0;
        PILEFRC(5, F, u, ierr, PileAsk{});
        // cos(pi/2) is not exactly 0: the twist leaks a trace into the other axes.
        for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(F[k], 0.0, 1e-9 * KT * 0.01) << k;
        ICONN(5) = ICONNZ(5) = 2;
        PILEFRC(5, F, u, ierr, PileAsk{});
        EXPECT_DOUBLE_EQ(F[3], -KT * 0.01);
    }
}

// Rotation about the vertical X axis by phi, on translations and rotations.
Vec6 turn(const Vec6& v, double phi) {
    const double c = std::cos(phi), s = std::sin(phi);
    return {v[0], c * v[1] - s * v[2], s * v[1] + c * v[2], v[3], c * v[4] - s * v[5], s * v[4] + c * v[5]};
}

TEST(Pilefrc, TurningABatteredPileWithItsLoadTurnsItsForces) {
    test::pile_defaults();
    test::head_curve_defaults();
    test::set_profile({test::SoilLayer{1, 0.0, 3000.0, 0.0, 0.04, 5.0, 0.02, 0.5}});
    test::set_uniform(1, 600.0, 30, 3.0e10);
    ASSERT_EQ(test::set_pile3d(6, 1, 0.0), 0);
    PBETA(6) = 1.2;
    PTHETA(6) = 0.0;
    ICONN(6) = ICONNZ(6) = 2;
    test::set_curve(LSUDSP, LSULOD, NLSUPT, 1, {{-1.0, -KA}, {0.2, 0.4 * KA}, {1.0, 0.9 * KA}});
    test::set_curve(TRUROT, TRUTRQ, NTRUPT, 1, {{-1.0, -KT}, {1.0, KT}});
    ILSCUR(6) = 1;
    ITRCUR(6) = 1;
    TOLDEF = 1.0e-11;
    const Vec6 u{0.1, 0.6, -0.3, 0.002, 0.001, -0.0015};
    const double a0 = 0.4, phi = 1.1;
    PALPHA(6) = a0;
    Vec6 F0{};
    int ierr = 0;
    PILEFRC(6, F0, u, ierr, PileAsk{});
    ASSERT_EQ(ierr, 0);
    ASSERT_EQ(KSTAT, KSTAT_NONE);
    PALPHA(6) = a0 + phi;
    Vec6 F1{};
    PILEFRC(6, F1, turn(u, phi), ierr, PileAsk{});
    ASSERT_EQ(KSTAT, KSTAT_NONE);
    const Vec6 want = turn(F0, phi);
    double fmax = 0.0, mmax = 0.0;
    for (int k = 0; k < 3; ++k) fmax = std::max(fmax, std::fabs(F0[static_cast<std::size_t>(k)]));
    for (int k = 3; k < 6; ++k) mmax = std::max(mmax, std::fabs(F0[static_cast<std::size_t>(k)]));
    for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(F1[k], want[k], 1e-7 * (k < 3 ? fmax : mmax)) << k;
}

TEST(Pilestf, TurningABatteredPileTurnsItsStiffness) {
    const double a0 = -0.3, phi = 0.9;
    linear_pile(2, 2, 0.0, a0, 1.15, 0.0);
    Mat6 K0{}, K1{};
    const Vec6 u{};
    int ierr = 0;
    PILESTF(2, K0, u, ierr, PileAsk{});
    PALPHA(2) = a0 + phi;
    PILESTF(2, K1, u, ierr, PileAsk{});
    ASSERT_EQ(ierr, 0);
    // K1 = Q K0 Q^T: column j of K1 is Q times K0 applied to Q^T e_j.
    for (int j = 1; j <= 6; ++j) {
        Vec6 e{};
        e[static_cast<std::size_t>(j - 1)] = 1.0;
        const Vec6 back = turn(e, -phi);
        Vec6 k0{};
        for (int r = 1; r <= 6; ++r)
            for (int c = 1; c <= 6; ++c) k0[static_cast<std::size_t>(r - 1)] += at6(K0, r, c) * back[static_cast<std::size_t>(c - 1)];
        const Vec6 want = turn(k0, phi);
        for (int r = 1; r <= 6; ++r) {
            const double scale = std::sqrt(std::fabs(at6(K0, r, r) * at6(K0, j, j))) + std::fabs(at6(K0, r, r));
            EXPECT_NEAR(at6(K1, r, j), want[static_cast<std::size_t>(r - 1)], 1e-6 * scale) << r << "," << j;
        }
    }
}

}  // namespace
}  // namespace kesta
