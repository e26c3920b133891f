// t-z shapes and the choice of shape.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "curves/axshape.h"
#include "model/input.h"
#include "tests/curves/axfixture.h"
#include "tests/support/no_row.h"

namespace kesta {
namespace {

using test::sgl;
using P10 = std::array<double, 10>;

// Published points of the scaled shapes (multiples of D or absolute inches,
// multiples of the maximum).
struct ShapeCase {
    std::string name;
    TZShape shape;
    int units;
    double D;
    // Already in the units of the case, so the table entries multiply by D or convert from inches
    // before storing them here.
    P10 z;          // expected movements
    P10 tfactor;    // expected t / TMAX
};

const P10 DRILL_Z{0, 0.001, 0.002, 0.003, 0.005, 0.006, 0.008, 0.012, 0.016, 0.1};
// Absolute movements in inches: this shape does not scale with the diameter, and for SI it is only
// converted to metres.
const P10 DPCL_EN{0, 0.01, 0.02, 0.04, 0.06, 0.08, 0.12, 0.16, 0.5, 10.0};

P10 times(const P10& a, double f) {
    P10 r{};
    for (std::size_t i = 0; i < 10; ++i) r[i] = a[i] * f;
    return r;
}

class AxShapeTable : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(AxShapeTable, PointsAreTheScaledShape) {
    const ShapeCase& sc = GetParam();
    // The shape functions read the unit system from this global, so it has to be set before each
    // call.
    IUNITS = sc.units;
    // A maximum of 0 must give a curve of zeros. The tolerance on t is then 0 as well, so the
    // match has to be exact.
    for (double tmax : {2.5, 0.0}) {
        P10 T, Z;
        // Prefilled with -1 so that a point the function fails to write cannot pass as 0.
        T.fill(-1.0);
        Z.fill(-1.0);
        double tm = tmax;
        TZSHAPE(sc.shape, sc.D, tm, 30.0, T, Z);
        // The maximum is passed by reference; the tabulated shapes must not change it, whereas the
        // sand curve may raise it to a floor.
        EXPECT_EQ(tm, tmax);
        for (std::size_t i = 0; i < 10; ++i) {
            // For DSCO with D = 36 the second point is z = 0.036 with t = 2.5 * 0.335 = 0.8375.
            EXPECT_NEAR(Z[i], sc.z[i], 1e-7 * sc.z[i] + 1e-300) << sc.name << " z" << i + 1;
            EXPECT_NEAR(T[i], tmax * sc.tfactor[i], 1e-7 * tmax) << sc.name << " t" << i + 1;
        }
        EXPECT_EQ(Z[0], 0.0);
        EXPECT_EQ(T[0], 0.0);
    }
}

INSTANTIATE_TEST_SUITE_P(
    AxShapes, AxShapeTable,
    ::testing::Values(
        ShapeCase{"DSCO_EN", TZShape::DSCO, 1, 36.0, times(DRILL_Z, 36.0),
                  {0, 0.335, 0.58, 0.72, 0.86, 0.91, 0.95, 0.965, 0.96, 0.95}},
        ShapeCase{"DSCO_SI", TZShape::DSCO, 2, 0.9, times(DRILL_Z, 0.9),
                  {0, 0.335, 0.58, 0.72, 0.86, 0.91, 0.95, 0.965, 0.96, 0.95}},
        ShapeCase{"DSCL_EN", TZShape::DSCL, 1, 24.0, times(DRILL_Z, 24.0),
                  {0, 0.51, 0.72, 0.90, 0.925, 0.945, 0.955, 0.925, 0.90, 0.835}},
        ShapeCase{"DSCL_SI", TZShape::DSCL, 2, 0.6, times(DRILL_Z, 0.6),
                  {0, 0.51, 0.72, 0.90, 0.925, 0.945, 0.955, 0.925, 0.90, 0.835}},
        ShapeCase{"DPCL_EN", TZShape::DPCL, 1, 24.0, DPCL_EN,
                  {0, 0.18, 0.38, 0.79, 0.97, 1.0, 0.97, 0.93, 0.93, 0.93}},
        ShapeCase{"DPCL_SI", TZShape::DPCL, 2, 0.6, times(DPCL_EN, 0.0254),
                  {0, 0.18, 0.38, 0.79, 0.97, 1.0, 0.97, 0.93, 0.93, 0.93}},
        ShapeCase{"DPNR_EN", TZShape::DPNR, 1, 18.0,
                  times({0, 0.0016, 0.0031, 0.0057, 0.008, 0.01, 0.02, 0.03, 0.05, 0.1}, 18.0),
                  {0, 0.3, 0.5, 0.75, 0.9, 1.0, 0.8, 0.8, 0.8, 0.8}},
        ShapeCase{"DPNR_SI", TZShape::DPNR, 2, 0.45,
                  times({0, 0.0016, 0.0031, 0.0057, 0.008, 0.01, 0.02, 0.03, 0.05, 0.1}, 0.45),
                  {0, 0.3, 0.5, 0.75, 0.9, 1.0, 0.8, 0.8, 0.8, 0.8}}),
    [](const auto& c) { return c.param.name; });

// SI movements: the single-precision inch values times single 0.0254.
TEST(AxShape, ClaySiMovementsAreSinglePrecisionValues) {
    IUNITS = 2;
    P10 T, Z;
    double tm = 1.0;
    TZSHAPE(TZShape::DPCL, 0.6, tm, 0.0, T, Z);
    // Exact comparison on purpose: a product in double precision would be 0.000254, only 3.4e-8
    // away in relative terms, and would pass the tolerance of the table test.
    EXPECT_EQ(Z[1], 0.00025399999125301845);
    EXPECT_EQ(Z[9], sgl(10.0) * sgl(0.0254));
}

// The sand curve is the hyperbola t = z / (z / TMAX + 144 / kz) (English,
// psi and inches; kz in lb/ft^2 per inch); in SI it is the English curve in
// lb/ft^2 at the English movements, converted.  kz is recovered from every
// point and compared with the published bands.
struct SandCase {
    double phi;
    double kz;
};

class AxSandBands : public ::testing::TestWithParam<SandCase> {};

TEST_P(AxSandBands, InitialStiffnessOfTheBand) {
    const SandCase sc = GetParam();
    const P10 zin{0, 0.01, 0.02, 0.04, 0.06, 0.08, 0.12, 0.16, 0.5, 2.5};
    for (int units : {1, 2}) {
        IUNITS = units;
        // Each maximum is in the stress unit of its system, psi or the SI unit that 20.88 converts
        // to lb/ft^2.
        const double tmax = units == 1 ? 3.0 : 20.0;
        double tm = tmax;
        P10 T, Z;
        TZDPSA(tm, sc.phi, T, Z);
        EXPECT_EQ(tm, tmax);
        EXPECT_EQ(T[0], 0.0);
        EXPECT_EQ(Z[0], 0.0);
        for (std::size_t i = 1; i < 10; ++i) {
            double kz;
            if (units == 1) {
                EXPECT_NEAR(Z[i], zin[i], 1e-7 * zin[i]);
                // The hyperbola solved for kz. With tmax = 3 and kz = 6000, z = 0.01 gives z / t =
                // 0.00333 + 0.024; taking off z / tmax leaves 0.024, and 144 / 0.024 = 6000.
                kz = 144.0 / (Z[i] / T[i] - Z[i] / tmax);
            } else {
                EXPECT_NEAR(Z[i], 0.0254 * zin[i], 1e-7 * zin[i]);
                const double f = sgl(20.88);
                const double zi = Z[i] / sgl(0.0254);
                // No factor of 144 here, because the stresses are already in lb/ft^2 after
                // multiplying by f.
                kz = 1.0 / (zi / (T[i] * f) - zi / (f * tmax));
            }
            // Getting the same kz from all nine points proves the form of the curve as well as its
            // stiffness.
            EXPECT_NEAR(kz, sc.kz, 1e-6 * sc.kz) << "phi " << sc.phi << " point " << i + 1
                                                 << " units " << units;
        }
    }
}

// Rise of kz per degree inside the sloping bands. They end just short of or well below the next
// band: 6000 + 3 * S = 9999.9 at 31 degrees, but 10000 + 2 * S = 12666.6 at 34, followed by a jump
// to 14000. An upper limit belongs to the band below it.
constexpr double S = 1333.300048828125;
INSTANTIATE_TEST_SUITE_P(
    AxShapes, AxSandBands,
    ::testing::Values(SandCase{20.0, 6000.0}, SandCase{28.0, 6000.0},
                      SandCase{28.0 + 1e-9, 6000.0}, SandCase{29.5, 6000.0 + 1.5 * S},
                      SandCase{31.0 - 1e-9, 6000.0 + 3.0 * S}, SandCase{31.0, 6000.0 + 3.0 * S},
                      SandCase{31.0 + 1e-9, 10000.0}, SandCase{32.0, 10000.0},
                      SandCase{32.0 + 1e-9, 10000.0}, SandCase{33.0, 10000.0 + S},
                      SandCase{34.0, 10000.0 + 2.0 * S}, SandCase{34.0 + 1e-9, 14000.0},
                      SandCase{35.0, 14000.0}, SandCase{35.0 + 1e-9, 14000.0},
                      SandCase{36.5, 14000.0 + 1.5 * S}, SandCase{38.0, 14000.0 + 3.0 * S},
                      SandCase{38.0 + 1e-9, 18000.0}, SandCase{45.0, 18000.0}));

TEST(AxShape, SandWithZeroMaximumUsesAndKeepsTheFloor) {
    for (int units : {1, 2}) {
        IUNITS = units;
        for (double t0 : {0.0, 1e-15, -2.0}) {
            double tm = t0;
            P10 T, Z;
            TZDPSA(tm, 30.0, T, Z);
            // Zero, tiny and negative maxima are replaced by the single-precision 0.001, and the
            // caller's variable receives it, so later uses see the floor and not the input.
            EXPECT_EQ(tm, 0.0010000000474974513);
            // At large movement the hyperbola approaches its maximum.
            EXPECT_GT(T[9], 0.9 * tm);
            // The hyperbola stays below its maximum at any finite movement. With the floor, z / tm
            // is 2500 at the last point against 144 / kz of about 0.017, so t is almost equal to
            // tm.
            EXPECT_LT(T[9], tm);
        }
        double tm = 2e-15;  // just above the floor test: kept
        P10 T, Z;
        TZDPSA(tm, 30.0, T, Z);
        EXPECT_EQ(tm, 2e-15);
    }
}

struct ChoiceCase {
    int kptype, code;
    // In degrees. It affects the choice only for drilled shafts with user curves, code 5.
    double phi;
    TZShape shape;
};

class AxShapeChoice : public ::testing::TestWithParam<ChoiceCase> {};

TEST_P(AxShapeChoice, ByPileTypeAndSoilCode) {
    const ChoiceCase c = GetParam();
    // These cases have no names and are numbered by the framework, so the message has to identify
    // a failing one.
    EXPECT_EQ(TZCHOOSE(c.kptype, c.code, c.phi), c.shape)
        << "type " << c.kptype << " code " << c.code << " phi " << c.phi;
}

std::vector<ChoiceCase> choice_cases() {
    std::vector<ChoiceCase> v;
    for (int code : {4, 7, 8}) {
        v.push_back({1, code, 30.0, TZShape::DPSA});
        v.push_back({2, code, 30.0, TZShape::DSCO});
    }
    for (int code : {1, 2, 3, 6, 9, 10, 11, 13, 14}) {
        v.push_back({1, code, 0.0, TZShape::DPCL});
        // The angle of 35 shows that friction does not move these codes to the sand shape.
        v.push_back({2, code, 35.0, TZShape::DSCL});
    }
    v.push_back({1, 5, 30.0, TZShape::DPNR});
    v.push_back({1, 12, 30.0, TZShape::DPNR});
    v.push_back({2, 12, 30.0, TZShape::DSCL});
    // The limit at 1 degree is exclusive: just above it the sand shape is chosen, at 1 and below
    // the clay shape.
    v.push_back({2, 5, 1.0 + 1e-9, TZShape::DSCO});
    v.push_back({2, 5, 1.0, TZShape::DSCL});
    v.push_back({2, 5, 1.0 - 1e-9, TZShape::DSCL});
    v.push_back({2, 5, 0.0, TZShape::DSCL});
    // A pile type other than 1 or 2, or a code without a shape, gives NONE instead of a fallback
    // curve.
    v.push_back({3, 4, 30.0, TZShape::NONE});
    v.push_back({0, 1, 0.0, TZShape::NONE});
    v.push_back({1, 0, 0.0, TZShape::NONE});
    v.push_back({2, test::NO_ROW_CODE, 0.0, TZShape::NONE});
    return v;
}

INSTANTIATE_TEST_SUITE_P(AxShapes, AxShapeChoice, ::testing::ValuesIn(choice_cases()));

TEST(AxShape, NoShapeLeavesThePoints) {
    P10 T, Z;
    T.fill(7.0);
    Z.fill(8.0);
    double tm = 1.0;
    // NONE must return without writing, so the arrays keep whatever the caller had in them.
    TZSHAPE(TZShape::NONE, 1.0, tm, 0.0, T, Z);
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(T[i], 7.0);
        EXPECT_EQ(Z[i], 8.0);
    }
}

TEST(AxShape, CurveValueInterpolatesAndHoldsTheLastPoint) {
    // Movement 4 appears twice to form a step. A lookup at exactly 4 takes the first value, 8;
    // past it the line starts from 9, so 5 gives (9 + 3) / 2 = 6.
    const P10 Z{0, 1, 2, 4, 4, 6, 8, 9, 10, 12};
    const P10 T{0, 5, 6, 8, 9, 3, 3, 2, 2, 1};
    struct {
        double v, t;
    } cases[] = {{0.0, 0.0}, {0.5, 2.5}, {1.0, 5.0}, {3.0, 7.0}, {4.0, 8.0},
                 {5.0, 6.0}, {11.0, 1.5}, {12.0, 1.0}, {40.0, 1.0}, {-1.0, 0.0}};
    // Beyond 12 the last value, 1, is held, and a negative movement returns the first value, 0,
    // with no extrapolation at either end.
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(TZVALUE(T, Z, c.v), c.t) << "v " << c.v;
}

}  // namespace
}  // namespace kesta
