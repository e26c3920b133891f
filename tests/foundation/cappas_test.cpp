// Passive cap resistance, lateral-load method: the resultant and its moment
// against the pressure integrated over the embedded face, the split between
// the horizontal directions, the small-displacement cut-off, the tangent at
// rest and the two-dimensional evaluation.
#include <gtest/gtest.h>

#include <cmath>

#include "foundation/cappas.h"
#include "model/capsol.h"
#include "model/input.h"
#include "model/pile_work.h"
#include "model/working.h"
#include "tests/pile/axfixture.h"
#include "tests/pile/pilefixture.h"

namespace kesta {
namespace {

struct FaceCase {
    const char* name;
    double g1, g2;  // GGROUND of the two piles
    double d1, d2;  // CAPRES of the two piles
    double thk, xr;
};

class CapResultant : public ::testing::TestWithParam<FaceCase> {};

// The pressure grows from 0 at the ground line to the mean resistance at the
// head level; the face is the lowest part of the cap thickness.  P and the
// moment about the origin by a fine midpoint sum over the face.
TEST_P(CapResultant, ResultantAndMomentOfTheFacePressure) {
    const FaceCase& c = GetParam();
    NPILES = 2;
    GGROUND(1) = c.g1;
    GGROUND(2) = c.g2;
    CAPRES(1) = c.d1;
    CAPRES(2) = c.d2;
    CAPTHK = c.thk;
    double P = -1, M = -1;
    CAPRESULT(c.xr, P, M);
    const double gav = 0.5 * (c.g1 + c.g2), dav = 0.5 * (c.d1 + c.d2);
    EXPECT_DOUBLE_EQ(CAPGAV, gav);
    EXPECT_DOUBLE_EQ(CAPDAV, dav);
    double wantP = 0.0, wantM = 0.0;
    if (gav < -1e-6) {
        const double g = -gav, e = std::min(g, c.thk);
        const int n = 200000;
        for (int k = 0; k < n; ++k) {
            const double s = (k + 0.5) * e / n;  // height above the head level
            const double p = dav * (g - s) / g;
            wantP += p * e / n;
            wantM -= p * (c.xr - s) * e / n;
        }
    }
    EXPECT_NEAR(P, wantP, 1e-6 * std::fabs(wantP) + 1e-12);
    EXPECT_NEAR(M, wantM, 1e-6 * std::fabs(wantM) + 1e-9);
    NPILES = 0;
}

INSTANTIATE_TEST_SUITE_P(
    Faces, CapResultant,
    ::testing::Values(FaceCase{"Triangular", -10.0, -14.0, 300.0, 500.0, 20.0, 30.0},
                      FaceCase{"Trapezoidal", -40.0, -50.0, 300.0, 500.0, 20.0, 30.0},
                      FaceCase{"NotEmbedded", 2.0, -1.0, 300.0, 500.0, 20.0, 30.0}),
    [](const auto& c) { return std::string(c.param.name); });

class CapPassive : public ::testing::Test {
protected:
    void SetUp() override {
        test::pile_defaults();
        test::head_curve_defaults();
        test::set_profile({test::SoilLayer{1, 0.0, 3000.0, 0.0, 0.04, 5.0, 0.02, 0.5}});
        test::set_uniform(1, 600.0, 20, 3.0e10);
        test::set_linear_pyset(1, {0.0, 3000.0}, {600.0, 900.0});
        test::set_curve(LSUDSP, LSULOD, NLSUPT, 1, {{-1.0, -3.0e5}, {0.0, 0.0}, {1.0, 3.0e5}});
        test::set_curve(TRUROT, TRUTRQ, NTRUPT, 1, {{-1.0, -5.0e7}, {0.0, 0.0}, {1.0, 5.0e7}});
        NPILES = 3;
        for (int i = 1; i <= 3; ++i) {
            test::set_pile3d(i, 1, 30.0, 1);
            GFREE(i) = -40.0;  // the ground 10 above the heads
            int ierr = 0;
            NODE(i, ierr);
            PILEY(i) = 30.0 * i;
            PBETA(i) = std::acos(-1.0) / 2.0;
            ICONN(i) = ICONNZ(i) = 2;
            ILSCUR(i) = ITRCUR(i) = 1;
            PMULTP(i) = PMULTY(i) = 1.0;
        }
        CAPTHK = 20.0;
        IUNITS = 1;
        NTHUSR = 1;
        KCAPPR = 1;
    }
};

TEST_F(CapPassive, SplitByTheShareOfEachDisplacementAgainstTheMovement) {
    const Vec6 u{0.01, 0.3, -0.1, 0.0, 0.0, 0.0};
    Vec6 F{};
    int ierr = 0;
    CAPPAS(F, u, PileAsk{}, ierr);  // CAPHDS of u for the cap-level reaction
    CAPPAS(F, u, PileAsk{}, ierr);
    ASSERT_EQ(ierr, 0);
    double P = 0, M = 0;
    CAPRESULT(PILEX(NPILES), P, M);  // the tables as the evaluation at u left them
    ASSERT_GT(P, 0.0);
    const double r = 0.3 / 0.4;
    EXPECT_DOUBLE_EQ(F[1], -r * P);
    EXPECT_DOUBLE_EQ(F[5], r * M);
    EXPECT_DOUBLE_EQ(F[2], (1 - r) * P);
    EXPECT_DOUBLE_EQ(F[4], (1 - r) * M);
    EXPECT_EQ(F[0], 0.0);
    EXPECT_EQ(F[3], 0.0);
    EXPECT_DOUBLE_EQ(CAPHDS, std::hypot(0.3, 0.1));
}

TEST_F(CapPassive, NoForceBelowTheCutOffButATangentAcrossIt) {
    Vec6 F{};
    int ierr = 0;
    CAPPAS(F, Vec6{0.0, 4e-15, 4e-15, 0.0, 0.0, 0.0}, PileAsk{}, ierr);
    for (double x : F) EXPECT_EQ(x, 0.0);
    Mat6 K{};
    CAPPASK(K, Vec6{}, PileAsk{}, ierr);
    double P = 0, M = 0;
    CAPRESULT(PILEX(NPILES), P, M);
    const double h = double(1e-7f);
    // Forward and backward evaluations fall on opposite sides of zero.
    EXPECT_NEAR(K[1 + 6 * 1], -P / h, 1e-9 * P / h);
    EXPECT_NEAR(K[5 + 6 * 1], M / h, 1e-9 * std::fabs(M) / h);
}

TEST(CapPassive2D, SignFollowsTheHorizontalDisplacementAndPositionOfTheResultant) {
    NPILES = 1;
    GGROUND(1) = -30.0;
    CAPRES(1) = 400.0;
    CAPTHK = 20.0;
    GTOP(1) = 40.0;
    Vec3P F{};
    double h = 0, pos = 0, P = 0, M = 0;
    CAPPAS2D(0.0, F, h, pos, P, M);
    EXPECT_EQ(F[1], -P);  // at rest the vector is not zero
    EXPECT_EQ(F[2], M);
    EXPECT_GT(P, 0.0);
    // The resultant depth by moments: -M / P.
    EXPECT_NEAR(pos, -M / P, 1e-9 * std::fabs(pos));
    CAPPAS2D(-0.1, F, h, pos, P, M);
    EXPECT_EQ(F[1], P);
    EXPECT_EQ(h, -P);
    NPILES = 0;
}

}  // namespace
}  // namespace kesta
