// The two-dimensional cap solution at a point of definition off the origin
// whose vertical displacement is given: the point settles by the given
// value, and the rows balance the given horizontal load and moment at the
// point, the reaction of the given settlement and its moment included.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/cap2d.h"
#include "model/labels.h"
#include "model/results.h"
#include "tests/foundation/capcontrols.h"
#include "tests/foundation/capfixture.h"

namespace kesta {
namespace {

struct SettledPoint {
    double x, y;  // the point: depth below the origin, horizontal position
    double d;     // its given settlement
    double H, M;  // the loads given at the point
};

class Cap2dSettledPoint : public test::CapTest, public ::testing::WithParamInterface<SettledPoint> {
protected:
    void SetUp() override {
        test::CapTest::SetUp();
        KANTYP = 2;
        COLHEAD(2);
    }
};

TEST_P(Cap2dSettledPoint, BalancesTheMomentOfItsReaction) {
    const SettledPoint& c = GetParam();
    test::rows_of_piles(3, 4, true);
    FINC = 0.5;
    KPTDEF(1) = 1;
    const Vec3 xy{c.x, c.y, 0.0};
    // The loads at the origin: the given point loads carried there.
    Vec6 p{0.0, c.H, c.M + c.x * c.H, 0, 0, 0}, L{0.0, c.H, c.M, 0, 0, 0}, B{c.d, 0, 0, 0, 0, 0};
    int ierr = 0;
    CAP2D(0, test::current_controls(), ierr, loadrec, disprec, p, L, B, xy, Flags6{0, 1, 1, 0, 0, 0});
    ASSERT_EQ(ierr, 0);
    ASSERT_NE(out("run.sta").find("    1 ANALYSIS COMPLETED"), std::string::npos) << out("run.sta") << out("run.log");
    // The point settles by the given value: vertical u1 - y u3 at (x, y).
    EXPECT_NEAR(disprec[0] - c.y * disprec[2], c.d, 1e-9);
    // Statics of the rigid cap: the rows' head forces (vertical, horizontal,
    // moment) carried to the origin from their heads at depth X and
    // position Y, then to the point.
    double F[3] = {}, scale = 0.0;
    for (int i = 1; i <= NPILES; ++i) {
        const double X = GTOP(i), Y = PILEYC(i);
        const double v = PNUM(i) * PHDCUR(i, 4), h = PNUM(i) * PHDCUR(i, 5), m = PNUM(i) * PHDCUR(i, 6);
        F[0] += v;
        F[1] += h;
        F[2] += m + X * h - Y * v;
        scale += std::fabs(m) + std::fabs(X * h) + std::fabs(Y * v);
    }
    const double R = F[0];  // the reaction of the given settlement
    EXPECT_GT(R, 1.0e4);
    EXPECT_NEAR(F[1], c.H, 1e-6 * std::fabs(c.H) + 1e-6 * std::fabs(R));
    // The moment at the point: the given moment; without the reaction's
    // moment about the origin it would be off by y R.
    const double Mpoint = F[2] - c.x * F[1] + c.y * R;
    EXPECT_NEAR(Mpoint, c.M, 1e-6 * (scale + std::fabs(c.y * R) + std::fabs(c.M)));
    EXPECT_GT(std::fabs(c.y * R), 0.1 * std::fabs(c.M) + 1.0e5);
}

INSTANTIATE_TEST_SUITE_P(
    Points, Cap2dSettledPoint,
    ::testing::Values(SettledPoint{-12.0, 30.0, 0.05, 1.0e4, 2.0e5}, SettledPoint{0.0, -45.0, 0.02, -5.0e3, -1.0e5},
                      SettledPoint{6.0, 20.0, 0.08, 0.0, 0.0}),
    [](const ::testing::TestParamInfo<SettledPoint>& p) { return "Point" + std::to_string(p.index); });

}  // namespace
}  // namespace kesta
