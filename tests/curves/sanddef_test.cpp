// Default moduli of sands and cohesive-frictional soils, and the default
// soil parameters of a layer end point, at their class boundaries.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <string>

#include "curves/sanddef.h"
#include "tests/curves/casename.h"
#include "curves/soildef.h"

namespace kesta {
namespace {

// Calls the default-value functions directly with soil values and compares what they return
// through their reference arguments; no pile or layer profile is set up. The outputs are preloaded
// with values such as -3 or -9, so one that is left untouched can be told from one that was set.
// KSANDAPI and KSANDAPIB must agree, KSAND adds a cohesion and a friction part, and KLAYR and
// E50LAYR choose by soil code and report through flags. Many cases sit exactly on a class boundary
// or just beside it, to fix which side the boundary belongs to.
double rad(double deg) { return deg * std::numbers::pi / 180.0; }

// The widened single-precision coefficients of the sand fit, as published.
constexpr double PHI_BREAK = 27.64229965209961;
// Turns a modulus from the English fit into its SI value.
constexpr double SI_FACTOR = 271.4471435546875;

// Fit for sand above the water table, angle in degrees. It holds between PHI_BREAK and 45: at 45
// it gives about 394.713, the value expected for larger angles too, and at the break about 10.207,
// where a straight line through zero takes over.
double dry_poly(double d) {
    return (0.41679999232292175 * d - 8.125399589538574) * d - 83.66400146484375;
}
// Fit for submerged sand over the same range of angles: about 34.5 at 30 degrees and 228.766 at
// 45, which is also the value expected at 50.
double wet_poly(double d) {
    return ((0.016599999740719795 * d - 1.5526200532913208) * d + 58.42955017089844) * d -
           769.1835327148438;
}

struct ApiCase {
    std::string name;
    double deg, gamma;
    int units;
    double k;  // expected
};

class SandApiDefault : public ::testing::TestWithParam<ApiCase> {};

TEST_P(SandApiDefault, FitOfTheFrictionAngle) {
    const ApiCase& t = GetParam();
    // The case units3 expects this -3 back, because no default is set for generic units.
    double k = -3.0;
    KSANDAPI(rad(t.deg), t.gamma, k, t.units);
    EXPECT_NEAR(k, t.k, 1e-12 * std::fabs(t.k)) << t.name;
    double kb = -3.0;
    KSANDAPIB(rad(t.deg), t.gamma, kb, t.units);
    // Compared exactly, not within a tolerance: both functions must give the same bits for the
    // same input.
    EXPECT_EQ(kb, k);
}

// A unit weight equal to the threshold counts as submerged, as wet30 and si_wet35 show. Below the
// break the value is proportional to the angle: dry20 expects 10.2068 * 20 / 27.6423, about 7.385.
INSTANTIATE_TEST_SUITE_P(
    SandDefaults, SandApiDefault,
    ::testing::Values(
        // English: 0.07 lb/in^3 lies above the water table, 0.045 (s) is submerged.
        ApiCase{"dry35", 35.0, 0.07, 1, dry_poly(35.0)},
        ApiCase{"dry20", 20.0, 0.07, 1, 10.206787109375 * 20.0 / PHI_BREAK},
        ApiCase{"dry45", 45.0, 0.07, 1, dry_poly(45.0)},
        ApiCase{"dry45plus", 45.0001, 0.07, 1, 394.7129821777344},
        ApiCase{"wet30", 30.0, 0.04500000178813934, 1, wet_poly(30.0)},
        ApiCase{"wet20", 20.0, 0.03, 1, 10.20672607421875 * 20.0 / PHI_BREAK},
        ApiCase{"wet50", 50.0, 0.03, 1, 228.76556396484375},
        ApiCase{"wet_at_break", 27.64229965209961 * (1.0 + 1e-12), 0.03, 1,
                wet_poly(27.64229965209961 * (1.0 + 1e-12))},
        // SI: 12.225 (s) kN/m^3 is the threshold.
        ApiCase{"si_dry35", 35.0, 18.0, 2, dry_poly(35.0) * SI_FACTOR},
        ApiCase{"si_wet35", 35.0, 12.225000381469727, 2, wet_poly(35.0) * SI_FACTOR},
        ApiCase{"si_wet25", 25.0, 9.0, 2, 10.20672607421875 * 25.0 / PHI_BREAK * SI_FACTOR},
        ApiCase{"si_dry46", 46.0, 18.0, 2, 107143.7109375},
        ApiCase{"si_wet46", 46.0, 9.0, 2, 62097.7578125},
        // Generic units: k is left as passed.
        ApiCase{"units3", 35.0, 0.07, 3, -3.0}),
    test::CaseName());

TEST(SandDefaults, PublishedExampleOfTheDryFit) {
    double k = 0.0;
    KSANDAPI(rad(35.0), 0.07, k, 1);
    // The fit itself gives about 142.53, so the tolerance allows for the rounding of the published
    // figure.
    EXPECT_NEAR(k, 142.5, 0.1);
}

// stat is 1 for static and 0 for cyclic; with 2 the incoming k0 is kept as the cohesion part.
struct KSandCase {
    std::string name;
    double gamma, c, deg;
    int units, stat;
    double k0, k;  // incoming and expected
};

class SandCohesiveDefault : public ::testing::TestWithParam<KSandCase> {};

TEST_P(SandCohesiveDefault, CohesionPartPlusFrictionPart) {
    const KSandCase& t = GetParam();
    double k = t.k0;
    KSAND(t.gamma, t.c, rad(t.deg), k, t.units, t.stat);
    // Exact comparison, so the expected numbers must carry the single-precision rounding of the
    // constants, as 24430.240234375 does.
    EXPECT_EQ(k, t.k) << t.name;
}

// d = 6.94444465637207 psi or 47.8802604675293 kPa (1000 lb/ft^2).
constexpr double D_EN = 6.94444465637207;
constexpr double D_SI = 47.8802604675293;

// Expected values are written as cohesion part plus friction part. A cohesion equal to d, 2d or 4d
// belongs to the higher class: cyclic loading gives 100 just below d, 400 at 2d and 800 at 4d.
// With flag 2 the incoming 7 survives and the result is 7 + 90 = 97, while generic units return k
// unchanged.
INSTANTIATE_TEST_SUITE_P(
    SandDefaults, SandCohesiveDefault,
    ::testing::Values(
        KSandCase{"published", 0.07, 0.0, 35.0, 1, 1, -1.0, 250.0 + 90.0},
        KSandCase{"class2_at_d", 0.07, D_EN, 30.0, 1, 1, 0.0, 500.0 + 25.0},
        KSandCase{"class3_at_2d", 0.03, 2.0 * D_EN, 36.0, 1, 0, 0.0, 400.0 + 60.0},
        KSandCase{"class4_at_4d", 0.03, 4.0 * D_EN, 36.5, 1, 0, 0.0, 800.0 + 125.0},
        KSandCase{"below_d", 0.07, D_EN * (1 - 1e-9), 40.0, 1, 0, 0.0, 100.0 + 225.0},
        KSandCase{"submerged_at_threshold", 0.04500000178813934, 0.0, 20.0, 1, 1, 0.0,
                  250.0 + 20.0},
        KSandCase{"si_static", 18.0, 2.0 * D_SI, 33.0, 2, 1, 0.0, 271447.125 + 24430.240234375},
        KSandCase{"si_cyclic_wet", 9.0, 5.0 * D_SI, 38.0, 2, 0, 0.0,
                  217157.6875 + 33930.8984375},
        KSandCase{"si_class1_wet", 12.225000381469727, 10.0, 25.0, 2, 1, 0.0,
                  67861.78125 + 5428.93994140625},
        KSandCase{"flag2_keeps_cohesion_part", 0.07, 0.0, 35.0, 1, 2, 7.0, 7.0 + 90.0},
        KSandCase{"units3", 0.07, 0.0, 35.0, 3, 1, -1.0, -1.0}),
    test::CaseName());

// k is the modulus given for the layer; ks and kc are the static and cyclic values expected from
// it.
struct LayerKCase {
    std::string name;
    int code;
    double c, deg, gamma, k;
    int units;
    double ks, kc;
    int kflag, cflag;
};

class LayerModulusDefault : public ::testing::TestWithParam<LayerKCase> {};

TEST_P(LayerModulusDefault, StaticAndCyclicValues) {
    const LayerKCase& t = GetParam();
    double ks = -9.0, kc = -9.0;
    int kflag = -1, cflag = -1;
    KLAYR(t.c, rad(t.deg), t.gamma, t.k, ks, kc, t.units, t.code, kflag, cflag);
    EXPECT_NEAR(ks, t.ks, 1e-12 * std::fabs(t.ks)) << t.name;
    EXPECT_NEAR(kc, t.kc, 1e-12 * std::fabs(t.kc)) << t.name;
    EXPECT_EQ(kflag, t.kflag) << t.name;
    EXPECT_EQ(cflag, t.cflag) << t.name;
}

// kflag is 1 whenever the given k is zero or negative, even if no default exists and k comes back
// unchanged, as for soft clay and rock. cflag is 1 only for the codes with a cyclic default as
// well. Sand and API sand therefore replace ks alone and pass k through as kc: -4 stays -4 in
// api_sand_wet.
INSTANTIATE_TEST_SUITE_P(
    SoilDefaults, LayerModulusDefault,
    ::testing::Values(
        LayerKCase{"given_k", 2, 20.0, 0.0, 0.05, 300.0, 1, 300.0, 300.0, 0, 0},
        LayerKCase{"stiff_free_water", 2, 20.0, 0.0, 0.05, -1.0, 1, 1000.0, 400.0, 1, 1},
        LayerKCase{"stiff_free_water_at_4d", 2, 4.0 * D_EN, 0.0, 0.05, 0.0, 1, 2000.0, 800.0, 1, 1},
        LayerKCase{"stiff_with_k_below_d", 10, D_EN * (1 - 1e-9), 0.0, 0.05, 0.0, 1, 250.0, 100.0, 1, 1},
        LayerKCase{"modified_soft_si", 14, D_SI, 0.0, 15.0, 0.0, 2, 135723.5625, 54289.421875, 1, 1},
        LayerKCase{"stiff_generic_units", 2, 20.0, 0.0, 0.05, -2.0, 3, -2.0, -2.0, 1, 1},
        LayerKCase{"silt", 7, 0.0, 35.0, 0.07, 0.0, 1, 250.0 + 90.0, 100.0 + 90.0, 1, 1},
        LayerKCase{"sand", 4, 0.0, 35.0, 0.07, 0.0, 1, dry_poly(35.0), 0.0, 1, 0},
        LayerKCase{"api_sand_wet", 8, 0.0, 30.0, 0.03, -4.0, 1, wet_poly(30.0), -4.0, 1, 0},
        LayerKCase{"soft_clay_no_default", 1, 3.0, 0.0, 0.03, 0.0, 1, 0.0, 0.0, 1, 0},
        LayerKCase{"rock_no_default", 9, 300.0, 0.0, 0.08, -1.0, 1, -1.0, -1.0, 1, 0}),
    test::CaseName());

// e50in is the strain given for the layer, e50 the one expected to be used.
struct LayerE50Case {
    std::string name;
    int code;
    double c, e50in;
    int units;
    double e50;
    int eflag;
};

class LayerStrainDefault : public ::testing::TestWithParam<LayerE50Case> {};

TEST_P(LayerStrainDefault, ValueUsed) {
    const LayerE50Case& t = GetParam();
    double e = -9.0;
    int eflag = -1;
    E50LAYR(t.c, t.e50in, e, t.units, t.code, eflag);
    EXPECT_EQ(e, t.e50) << t.name;
    EXPECT_EQ(eflag, t.eflag) << t.name;
}

// A positive e50in is kept with eflag 0; otherwise eflag is 1, even where the input is returned as
// it came, as for sand and rock. A strength on a class limit takes the higher class: stiff clay
// gives 0.011 just below D_EN and 0.007 at it. In generic units code 14 still gets 0.001, while
// code 3 keeps its -0.5. The long decimals are widened floats, which the exact comparison needs.
INSTANTIATE_TEST_SUITE_P(
    SoilDefaults, LayerStrainDefault,
    ::testing::Values(
        LayerE50Case{"given", 3, 10.0, 0.006, 1, 0.006, 0},
        LayerE50Case{"soft_c0", 1, 0.0, 0.0, 1, 0.019999999552965164, 1},
        LayerE50Case{"soft_at_cref", 13, 3.472222328186035, -1.0, 1, 0.009999999776482582, 1},
        LayerE50Case{"silt_si_class5", 7, 200.0, 0.0, 2, 0.004000000189989805, 1},
        LayerE50Case{"modified_soft_generic", 14, 5.0, 0.0, 3, 0.0010000000474974513, 1},
        LayerE50Case{"stiff_at_cref", 2, D_EN, 0.0, 1, 0.007000000216066837, 1},
        LayerE50Case{"stiff_class4", 10, 4.0 * D_EN, 0.0, 1, 0.004000000189989805, 1},
        LayerE50Case{"stiff_below_cref", 3, D_EN * (1 - 1e-9), 0.0, 1, 0.010999999940395355, 1},
        LayerE50Case{"stiff_generic_units", 3, 10.0, -0.5, 3, -0.5, 1},
        LayerE50Case{"sand", 4, 0.0, 0.0, 1, 0.0, 1},
        LayerE50Case{"rock", 9, 100.0, -2.0, 1, -2.0, 1}),
    test::CaseName());

}  // namespace
}  // namespace kesta
