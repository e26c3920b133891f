// Soil-profile lookups: the point, segment and average rules on a two-layer
// profile, the subgrade-modulus default, the coefficient tables at z/b,
// HYPOT2, and the beyond-the-profile warning with its end code.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "input/lookups.h"
#include "io/files.h"
#include "io/format.h"
#include "model/input.h"
#include "model/working.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

// These tests fill global soil tables, call a lookup and compare the returned value, mostly bit
// for bit. The profile tests start from two_layers(), which resets the shared arrays, and then
// overwrite single columns with set_col(). Tests that check warning text create Files before the
// lookup and call take() after it, since the text can be compared only once both units are closed.
// The coefficient tests use one_section() instead and take their ratio from pile geometry. The
// globals outlive a test, so a test that changes a switch outside these setups puts it back.
constexpr int C_K = 1, C_GAM = 3, C_DEP = 4, C_C = 5, C_PHI = 6, C_E50 = 7, C_DEPG = 8,
              C_TIP = 9, C_J = 10, C_SIDE = 11;

// Sets column `col` of the profile to the four point values v.
void set_col(int col, std::array<double, 4> v) {
    // Profile points count from 1 and the array from 0, so v[0] goes to point 1 and v[3] to point
    // 4.
    for (int i = 1; i <= 4; ++i) SOILPRF(i, col) = v[static_cast<std::size_t>(i - 1)];
}

// Two layers, 0-10 and 10-20: four points with a step at 10.
void two_layers() {
    // Clearing everything removes columns set by an earlier test. A column that a test does not
    // set therefore reads 0, and the default-modulus tests depend on that.
    SOILPRF.fill(0.0);
    XTOP.fill(0.0);
    NPRF = 4;
    NPRFG = 4;
    // Depth tolerance of the lookups. ShortSegmentGivesTheMeanOfItsValues uses a segment of
    // 5.0e-7, half of this, to get below it.
    EPSDEP = 1.0e-6;
    IUNITS = 1;
    // Points 2 and 3 share depth 10, which makes a segment of zero length. Lookups at exactly 10
    // must choose between the two values without dividing by that length.
    set_col(C_DEP, {0.0, 10.0, 10.0, 20.0});
    set_col(C_DEPG, {0.0, 10.0, 10.0, 20.0});
    set_col(C_K, {100.0, 200.0, 400.0, 400.0});
    XTOP(1) = 0.0;
}

// Opens the results file and the runtime log in the test's directory.
struct Files {
    // The member is built before the constructor body opens the files and destroyed after the
    // destructor body has closed them, so the directory outlasts the open units.
    test::TempDir dir;
    Files() {
        io::open_unit(io::F_RESLT, dir.file("results.txt"));
        io::open_unit(io::F_RUNTM, dir.file("runtime.txt"));
    }
    // Closes both and returns (results, runtime log).
    std::pair<std::string, std::string> take() {
        // The units are closed before the files are read, so that all the text written is there to
        // compare.
        io::close_unit(io::F_RESLT);
        io::close_unit(io::F_RUNTM);
        return {test::read_file(dir.file("results.txt")), test::read_file(dir.file("runtime.txt"))};
    }
    ~Files() {
        // This runs after take() as well, closing the units a second time. It is needed when a
        // test ends before take(), because the units are global and would stay open for the next
        // test.
        io::close_unit(io::F_RESLT);
        io::close_unit(io::F_RUNTM);
    }
};

// The argument third holds the formatted number with its leading blanks and the rest of that line.
// It is passed whole because the cohesion average breaks its sentence at a different word from the
// other lookups.
std::string warning_block(const std::string& third, const std::string& name) {
    return "\n" + std::string(29, ' ') + "**** WARNING ****\n" + "     THE VALUE OF X =" + third +
           "\n     " + name + "\n";
}

// At 5 the value is 100 + 5 * (200 - 100) / 10 = 150, and at the step it is (200 + 400) / 2 = 300.
// Above the top the same slope gives 100 - 5 * 10 = 50, while below the last point the result
// drops to 0 instead of holding 400.
TEST(SoilLookupPoint, MeanStepRuleOnTwoLayers) {
    two_layers();
    struct Case {
        double x, k;
    } cases[] = {
        {5.0, 150.0},   // inside the upper layer
        {0.0, 100.0},   // top point
        {10.0, 300.0},  // on the step: mean of both values
        {15.0, 400.0},  // inside the lower layer
        {20.0, 400.0},  // last point
        {-5.0, 50.0},   // above the profile: first segment extended
        {25.0, 0.0},    // beyond the profile
    };
    for (const auto& c : cases) EXPECT_EQ(SPK(c.x), c.k) << "x = " << c.x;
}

// A zero on one side of the step counts as no value, so the other side is returned whole and not
// halved. With values on both sides the mean is taken, here (0.5 + 0.25) / 2 = 0.375.
TEST(SoilLookupPoint, MeanStepTakesTheNonZeroSideOfAStep) {
    two_layers();
    set_col(C_E50, {0.01, 0.02, 0.0, 0.0});
    EXPECT_EQ(SPE50(10.0), 0.02);
    set_col(C_E50, {0.0, 0.0, 0.005, 0.007});
    EXPECT_EQ(SPE50(10.0), 0.005);
    set_col(C_J, {0.5, 0.5, 0.25, 0.25});
    EXPECT_EQ(SPCOL10(10.0), 0.375);
    EXPECT_EQ(SPCOL10B(10.0), 0.375);
    EXPECT_EQ(SPCOL10(30.0), 0.0);
}

TEST(SoilLookupPoint, InterpolationBetweenPoints) {
    two_layers();
    set_col(C_C, {1.0, 3.0, 5.0, 11.0});
    int kerr = 0;
    const double x = 13.7;
    // The slope is formed first and then multiplied by the offset. The comparison is exact, so
    // another order of operations could differ in the last bit. The value is about 5 + 0.6 * 3.7 =
    // 7.22.
    const double expected = 5.0 + ((11.0 - 5.0) / (20.0 - 10.0)) * (x - 10.0);
    EXPECT_EQ(SPC(x, kerr), expected);
    EXPECT_EQ(kerr, 0);
}

TEST(SoilLookupPoint, DeeperStepRuleForCohesion) {
    Files f;
    two_layers();
    set_col(C_C, {1.0, 2.0, 3.0, 4.0});
    int kerr = 0;
    // Cohesion takes the lower layer's value at a step, 3.0, where the mean rule would give 2.5.
    EXPECT_EQ(SPC(10.0, kerr), 3.0);
    EXPECT_EQ(SPC(5.0, kerr), 1.5);
    // With the lower value zero, the lookup falls back to the upper layer's 2.0.
    SOILPRF(3, C_C) = 0.0;
    EXPECT_EQ(SPC(10.0, kerr), 2.0);
    EXPECT_EQ(kerr, 0);
    auto [res, log] = f.take();
    EXPECT_EQ(res, "");
    EXPECT_EQ(log, "");
}

TEST(SoilLookupPoint, FrictionAngleBeyondTheProfile) {
    Files f;
    two_layers();
    set_col(C_PHI, {0.5, 0.5, 0.6, 0.6});
    int kerr = 0;
    // Unlike cohesion, the friction angle uses the mean at the step. Beyond the profile it returns
    // 0, so only the code in kerr tells this from a real zero.
    EXPECT_EQ(SPPHI(10.0, kerr), (0.5 + 0.6) / 2.0);
    EXPECT_EQ(SPPHI(300.0, kerr), 0.0);
    EXPECT_EQ(kerr, 24);
    auto [res, log] = f.take();
    const std::string block = warning_block("  0.3E+03 IS BEYOND THE EXTENT OF", "THE INPUT PHI CURVE");
    EXPECT_EQ(res, block);
    EXPECT_EQ(log, block);
}

TEST(SoilLookupWarning, CohesionBeyondTheProfileWritesBothFilesAndStoresTheCode) {
    Files f;
    two_layers();
    set_col(C_C, {1.0, 2.0, 3.0, 4.0});
    int kerr = 0;
    EXPECT_EQ(SPC(300.0, kerr), 0.0);
    EXPECT_EQ(kerr, 23);
    auto [res, log] = f.take();
    const std::string block =
        warning_block("  0.3E+03 IS BEYOND THE EXTENT OF", "THE INPUT STRENGTH CURVE");
    EXPECT_EQ(res, block);
    EXPECT_EQ(log, block);
}

// Successful lookups must leave an earlier code in place, so that a caller can run several and
// test the word once at the end. The columns behind most of these calls are zero, which raises no
// code either.
TEST(SoilLookupWarning, StatusWordIsNeverCleared) {
    two_layers();
    set_col(C_C, {1.0, 2.0, 3.0, 4.0});
    int kerr = 7;
    SPC(5.0, kerr);
    int kerr2 = 7;
    SPGAMAVG(5.0, kerr2);
    SPFMAX(5.0, kerr2);
    SPTIPMAX(5.0, kerr2);
    SPPHIB(5.0, kerr2);
    SPCAVG(5.0, kerr2);
    EXPECT_EQ(kerr, 7);
    EXPECT_EQ(kerr2, 7);
}

TEST(SoilLookupSegment, SideFrictionAtAndAboveAStep) {
    two_layers();
    set_col(C_SIDE, {10.0, 20.0, 30.0, 40.0});
    int kerr = 0;
    // At the step the segment that starts there is used, giving 30 and not the mean of 25.
    EXPECT_EQ(SPFMAX(10.0, kerr), 30.0);  // the lower layer's top value
    const double x = 9.5;
    EXPECT_EQ(SPFMAX(x, kerr), 10.0 + (x - 0.0) * ((20.0 - 10.0) / 10.0));
    EXPECT_EQ(SPFMAX(20.0, kerr), 40.0);  // last point
    // Above the top the first segment is extended upward: 10 - 2 * 1 = 8, with no code set.
    EXPECT_EQ(SPFMAX(-2.0, kerr), 10.0 + (-2.0) * (10.0 / 10.0));
    EXPECT_EQ(kerr, 0);
}

TEST(SoilLookupSegment, ShortSegmentGivesTheMeanOfItsValues) {
    two_layers();
    // Points 2 and 3 are now 5.0e-7 apart, less than EPSDEP. The lookup returns (2 + 6) / 2 = 4
    // instead of working out a slope over so small a length.
    set_col(C_DEP, {0.0, 10.0, 10.0 + 5.0e-7, 20.0});
    set_col(C_TIP, {1.0, 2.0, 6.0, 8.0});
    int kerr = 0;
    EXPECT_EQ(SPTIPMAX(10.0, kerr), (2.0 + 6.0) * 0.5);
    EXPECT_EQ(kerr, 0);
}

TEST(SoilLookupSegment, FrictionAngleBPhiAtTheStep) {
    two_layers();
    set_col(C_PHI, {0.5, 0.5, 0.6, 0.7});
    int kerr = 0;
    // SPPHIB takes the lower layer's top value here, while SPPHI gives the mean of both sides at a
    // step.
    EXPECT_EQ(SPPHIB(10.0, kerr), 0.6);
    EXPECT_EQ(SPPHIB(15.0, kerr), 0.6 + 5.0 * ((0.7 - 0.6) / 10.0));
}

TEST(SoilLookupWarning, SideFrictionWritesItsRecordThenTheWarning) {
    Files f;
    two_layers();
    set_col(C_SIDE, {10.0, 20.0, 30.0, 40.0});
    int kerr = 0;
    EXPECT_EQ(SPFMAX(312.5, kerr), 0.0);
    EXPECT_EQ(kerr, 25);
    auto [res, log] = f.take();
    const std::string block =
        warning_block(" 0.31E+03 IS BEYOND THE EXTENT OF", "THE INPUT MAX. LOAD TRANSFER");
    // The results file gets one more record ahead of the warning, with 312.5, 4 and 20.0. In this
    // setup these equal x, NPRF and the last depth. The runtime log gets the warning alone.
    EXPECT_EQ(res, fmt::list_string(312.5, 4, 20.0) + "\n" + block);
    EXPECT_EQ(log, block);
}

TEST(SoilLookupWarning, CodesAndNamesOfTheSegmentAndAverageLookups) {
    struct Case {
        int code;
        const char* name;
        double (*fn)(double, int&);
    } cases[] = {
        {26, "THE INPUT MAX. LOAD TRANSFER", SPTIPMAX},
        {27, "THE INPUT STRENGTH CURVE, BPHI", SPPHIB},
        {22, "THE INPUT CURVE FOR UNIT WEIGHT", SPGAMAVG},
    };
    for (const auto& c : cases) {
        // Files is built anew in each pass, so each case starts with empty files and the
        // comparison sees one warning only.
        Files f;
        two_layers();
        int kerr = 0;
        EXPECT_EQ(c.fn(1234.0, kerr), 0.0);
        EXPECT_EQ(kerr, c.code);
        auto [res, log] = f.take();
        const std::string block = warning_block(" 0.12E+04 IS BEYOND THE EXTENT OF", c.name);
        EXPECT_EQ(res, block) << c.name;
        EXPECT_EQ(log, block) << c.name;
    }
}

TEST(SoilLookupSubgrade, KeepsAGivenModulus) {
    two_layers();
    EXPECT_EQ(SPKDEF(5.0), 150.0);
    // SPK would extend the first segment and give 90 here. SPKDEF returns 0 above the first point
    // and does not put the default in its place.
    EXPECT_EQ(SPKDEF(-1.0), 0.0);  // above the first point
}

TEST(SoilLookupSubgrade, DefaultFromCohesionEnglishAndSi) {
    two_layers();
    set_col(C_K, {0.0, 0.0, 0.0, 0.0});
    set_col(C_C, {5.0, 5.0, 5.0, 5.0});
    IUNITS = 1;
    // A zero modulus makes SPKDEF choose from cohesion, and 5.0 falls in the band from 3.47 to
    // 6.94 that gives 100.
    EXPECT_EQ(SPKDEF(5.0), 100.0);
    IUNITS = 2;
    set_col(C_C, {34.475, 34.475, 34.475, 34.475});
    // In SI units 34.475 lands in the same band, and the result is multiplied by 271.5 to give
    // 27150.
    EXPECT_EQ(SPKDEF(5.0), 100.0 * 271.5);
    IUNITS = 1;
}

TEST(SoilLookupSubgrade, DefaultThresholdsAreSinglePrecision) {
    two_layers();
    set_col(C_K, {0.0, 0.0, 0.0, 0.0});
    IUNITS = 1;
    struct Case {
        double c, k;
    } cases[] = {
        {0.0, 50.0},
        {3.47000001, 50.0},  // above 3.47 in double, below its single-precision value
        {double(3.47f) * (1.0 + 1e-15), 100.0},
        {6.9400000001, 100.0},
        {7.0, 500.0},
        {13.8999996, 500.0},
        {13.9, 1000.0},  // 13.9 lies above its single-precision value
        {27.79999, 1000.0},
        {27.8, 2000.0},
        {1000.0, 2000.0},
    };
    for (const auto& c : cases) {
        // All four points get the same cohesion, so interpolation at depth 5 returns c.c itself
        // and the case tests the threshold alone.
        set_col(C_C, {c.c, c.c, c.c, c.c});
        EXPECT_EQ(SPKDEF(5.0), c.k) << "c = " << c.c;
    }
    // The bound on k is the single-precision 1e-4 (9.999999747e-05).
    set_col(C_C, {0.0, 0.0, 0.0, 0.0});
    set_col(C_K, {9.9999998e-5, 9.9999998e-5, 9.9999998e-5, 9.9999998e-5});
    // This modulus is below 1e-4 in double but above the single-precision bound, so it is kept.
    // The next one, 9.9999997e-5, is below both and gets the default of 50.
    EXPECT_EQ(SPKDEF(5.0), 9.9999998e-5);
    set_col(C_K, {9.9999997e-5, 9.9999997e-5, 9.9999997e-5, 9.9999997e-5});
    EXPECT_EQ(SPKDEF(5.0), 50.0);
    set_col(C_K, {-2.0e-4, -2.0e-4, -2.0e-4, -2.0e-4});
    // A negative modulus of larger size is kept, so the bound applies to the magnitude and not to
    // the signed value.
    EXPECT_EQ(SPKDEF(5.0), -2.0e-4);
}

TEST(SoilLookupSubgrade, BeyondTheProfileWarnsWithoutCode) {
    for (int units : {1, 2}) {
        Files f;
        two_layers();
        IUNITS = units;
        set_col(C_K, {0.0, 0.0, 0.0, 0.0});
        set_col(C_C, {50.0, 50.0, 50.0, 50.0});
        // Beyond the profile cohesion reads as 0, not 50, so the lowest band applies: 50 in
        // English units and 50 * 271.5 = 13575 in SI. SPKDEF has no status argument, so the
        // warning is the only sign.
        EXPECT_EQ(SPKDEF(300.0), units == 2 ? 50.0 * 271.5 : 50.0);
        auto [res, log] = f.take();
        const std::string block =
            warning_block("  0.3E+03 IS BEYOND THE EXTENT OF", "THE INPUT STRENGTH CURVE");
        EXPECT_EQ(res, block);
        EXPECT_EQ(log, block);
    }
    IUNITS = 1;
}

TEST(SoilLookupAverage, UnitWeightUniformLayeredAndAtTheTop) {
    two_layers();
    set_col(C_GAM, {0.07, 0.07, 0.07, 0.07});
    int kerr = 0;
    EXPECT_EQ(SPGAMAVG(5.0, kerr), 0.07);
    EXPECT_DOUBLE_EQ(SPGAMAVG(15.0, kerr), 0.07);
    EXPECT_EQ(SPGAMAVG(-1.0, kerr), 0.0);  // above the top
    set_col(C_GAM, {0.0, 0.05, 0.06, 0.06});
    // At the top the averaging depth is zero and there is nothing to divide by. The lookup scans
    // down the points instead, skips the 0.0 and takes 0.05.
    EXPECT_EQ(SPGAMAVG(0.0, kerr), 0.05);  // first positive value
    set_col(C_GAM, {0.0, 0.0, 0.0, 0.0});
    EXPECT_EQ(SPGAMAVG(5.0e-7, kerr), 0.0);

    set_col(C_GAM, {0.06, 0.06, 0.08, 0.1});
    const double x = 15.0, d = 15.0;
    // Each segment is weighted by its share of d before the sum, and the exact comparison needs
    // that order. The upper layer adds 0.6 and the part down to 15 adds 0.085 * 5 = 0.425, so the
    // average is 1.025 / 15, about 0.0683.
    const double full = (0.06 + 0.06) * 0.5 * ((10.0 - 0.0) / d);
    const double part = 0.5 * ((x - 10.0) / d) * (2.0 * 0.08 + (x - 10.0) * ((0.1 - 0.08) / 10.0));
    EXPECT_EQ(SPGAMAVG(x, kerr), full + part);
    EXPECT_NEAR(SPGAMAVG(x, kerr), (0.6 + 0.5 * (0.08 + 0.09) * 5.0) / 15.0, 1e-15);
    EXPECT_DOUBLE_EQ(SPGAMAVG(20.0, kerr), (0.6 + 0.9) / 20.0);
    EXPECT_EQ(kerr, 0);
}

TEST(SoilLookupAverage, UnitWeightMeasuredFromTheProfileTop) {
    two_layers();
    // Only the C_DEPG column and XTOP move to 2; C_DEP still starts at 0. At x = 6 the averaging
    // depth is therefore 4, the weight there is 0.06 and the average is 0.055.
    set_col(C_DEPG, {2.0, 10.0, 10.0, 20.0});
    XTOP(1) = 2.0;
    set_col(C_GAM, {0.05, 0.07, 0.07, 0.07});
    int kerr = 0;
    const double x = 6.0, d = 4.0;
    const double expected = 0.5 * ((x - 2.0) / d) * (2.0 * 0.05 + (x - 2.0) * ((0.07 - 0.05) / 8.0));
    EXPECT_EQ(SPGAMAVG(x, kerr), expected);
    EXPECT_EQ(SPGAMAVG(1.0, kerr), 0.0);
}

TEST(SoilLookupAverage, CohesionAverageAndTopValue) {
    two_layers();
    set_col(C_C, {2.0, 4.0, 8.0, 8.0});
    int kerr = 0;
    EXPECT_EQ(SPCAVG(0.0, kerr), 2.0);  // at the top: the point value
    const double x = 12.0, d = 12.0;
    // Here each segment's area is computed first and divided by d afterwards, unlike the
    // unit-weight average. The sum is (30 + 16) / 12, about 3.83.
    const double full = ((4.0 + 2.0) * 0.5 * (10.0 - 0.0)) / d;
    const double part = (0.5 * (x - 10.0) * (2.0 * 8.0 + (x - 10.0) * ((8.0 - 8.0) / 10.0))) / d;
    EXPECT_EQ(SPCAVG(x, kerr), full + part);
    EXPECT_DOUBLE_EQ(SPCAVG(x, kerr), (30.0 + 16.0) / 12.0);
    EXPECT_EQ(kerr, 0);
}

TEST(SoilLookupAverage, CohesionAverageBeyondTheProfileHoldsTheLastValue) {
    Files f;
    two_layers();
    set_col(C_C, {2.0, 4.0, 8.0, 8.0});
    int kerr = 0;
    const double x = 25.0;
    // Every segment once, then the last value from 20 down to 25.
    const double expected = (30.0 + 80.0 + 8.0 * 5.0) / 25.0;
    EXPECT_DOUBLE_EQ(SPCAVG(x, kerr), expected);
    EXPECT_EQ(kerr, 0);
    auto [res, log] = f.take();
    EXPECT_EQ(res, warning_block(" 0.25E+02 IS BEYOND THE EXTENT OF THE", "INPUT CURVE FOR STRENGTH"));
    EXPECT_EQ(log, "");
}

TEST(SoilLookupAverage, CohesionPointPathBeyondTheProfile) {
    Files f;
    two_layers();
    // The strength depths end at 320 while XTOP is 400. The zero averaging depth sends SPCAVG to
    // the point value, and that lookup finds 400 beyond the profile and reports code 23.
    set_col(C_DEP, {300.0, 310.0, 310.0, 320.0});
    XTOP(1) = 400.0;
    // x at the top of the profile (d = 0) but beyond its last point.
    int kerr = 0;
    EXPECT_EQ(SPCAVG(400.0, kerr), 0.0);
    EXPECT_EQ(kerr, 23);
    auto [res, log] = f.take();
    const std::string block =
        warning_block("  0.4E+03 IS BEYOND THE EXTENT OF", "THE INPUT STRENGTH CURVE");
    EXPECT_EQ(res, block);
    EXPECT_EQ(log, block);
}

// One section, diameter b, pile entry 1 with its head and ground at 0.
void one_section(double b) {
    NSECT.fill(0);
    SECTOP.fill(0.0);
    SECBOT.fill(0.0);
    SDIAT.fill(0.0);
    SDIAB.fill(0.0);
    PLEN(1) = 100.0;
    NSECT(1) = 1;
    SECBOT(1, 1) = 100.0;
    SDIAT(1, 1) = b;
    SDIAB(1, 1) = b;
    // SECSENT works on the section tables, so it must follow the lines that fill them. A test that
    // changes the sections afterwards has to call it again.
    SECSENT(1);
    GTOP(1) = 0.0;
    GGROUND(1) = 0.0;
}

TEST(SoilLookupCoefficient, StaticAndCyclicTables) {
    one_section(2.0);
    // The factors are single-precision constants widened to double, so 0.223f is not equal to
    // 0.223. The checks below pin the widened values.
    const double as[] = {0.223f, 0.46f, 0.55f, 0.59f, 0.6f, 0.6f};
    EXPECT_EQ(as[0], 0.22300000488758087);
    EXPECT_EQ(as[1], 0.46000000834465027);
    EXPECT_EQ(as[2], 0.550000011920929);
    EXPECT_EQ(as[3], 0.5899999737739563);
    EXPECT_EQ(as[4], 0.6000000238418579);
    // With a diameter of 2 and the ground at 0, x = 2r gives a ratio of exactly r, so the table
    // points can be compared without tolerance.
    for (int r = 0; r <= 5; ++r) EXPECT_EQ(ASFAC(1, 1, 2.0 * r), as[r]) << "r = " << r;
    const double ac[] = {0.2f, 0.29f, 0.3f, 0.3f};
    EXPECT_EQ(ac[0], 0.20000000298023224);
    EXPECT_EQ(ac[1], 0.28999999165534973);
    EXPECT_EQ(ac[2], 0.30000001192092896);
    for (int r = 0; r <= 3; ++r) EXPECT_EQ(ACFAC(1, 1, 2.0 * r), ac[r]) << "r = " << r;

    // r = 0.5: between the first two points.
    EXPECT_DOUBLE_EQ(ASFAC(1, 1, 1.0), as[0] + (as[1] - as[0]) * 0.5);
    EXPECT_NEAR(ASFAC(1, 1, 1.0), 0.3415, 1e-8);
    EXPECT_DOUBLE_EQ(ASFAC(1, 1, 2.0 * 3.25), as[3] + (as[4] - as[3]) * 0.25);
    EXPECT_EQ(ASFAC(1, 1, 14.0), as[5]);  // r = 7, beyond the table
    EXPECT_EQ(ACFAC(1, 1, 5.0), ac[3]);   // r = 2.5
    EXPECT_EQ(ACFAC(1, 1, 50.0), ac[3]);
    // Below the ground line the first segment is extended.
    EXPECT_DOUBLE_EQ(ACFAC(1, 1, -1.0), ac[0] + (ac[1] - ac[0]) * -0.5);
}

TEST(SoilLookupCoefficient, RatioUsesGroundLineAndSectionDiameter) {
    one_section(0.0);
    NSECT(1) = 2;
    SECBOT(1, 1) = 5.0;
    SECTOP(1, 2) = 5.0;
    SECBOT(1, 2) = 100.0;
    SDIAT(1, 2) = 4.0;  // the zero diameter of section 1 is replaced by 4
    SDIAB(1, 2) = 4.0;
    SECSENT(1);
    GTOP(1) = 1.0;
    // The head at 1 and the ground at 3 differ on purpose: measuring from the head would give z =
    // 4 and r = 1, and so 0.46.
    GGROUND(1) = 3.0;
    // x = 5: z = 2, b = 4, r = 0.5.
    const double as0 = 0.223f, as1 = 0.46f;
    EXPECT_DOUBLE_EQ(ASFAC(1, 1, 5.0), as0 + (as1 - as0) * 0.5);
    // The same ratio whatever the p-y print option.
    KPYOP = -1;
    EXPECT_DOUBLE_EQ(ASFAC(1, 1, 5.0), as0 + (as1 - as0) * 0.5);
    EXPECT_TRUE(std::isfinite(ACFAC(1, 1, 5.0)));
    KPYOP = 0;
}

TEST(SoilLookupCoefficient, CallersTable) {
    one_section(2.0);
    GGROUND(1) = 1.0;
    const std::array<double, 10> r = {0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0};
    const std::array<double, 10> v = {2.0, 2.2, 2.5, 2.9, 3.0, 3.1, 3.3, 3.6, 3.8, 3.9};
    struct Case {
        double ratio;
        double expected;
    } cases[] = {
        {0.0, 2.0},
        {1.25, 2.5 + (2.9 - 2.5) * 0.5},
        {3.5, 3.3 + (3.6 - 3.3) * 0.5},
        {6.0, 3.9},
        {8.0, 3.8 + (3.9 - 3.8) * 3.0},
        {-0.5, 2.0 - (2.2 - 2.0)},
    };
    for (const auto& c : cases) {
        // This inverts the ratio for ground at 1 and diameter 2; a ratio of 1.25 becomes x = 3.5.
        // Ratios outside the table extend its end segments, so 8 gives 3.8 + 0.1 * 3 = 4.1.
        const double x = 1.0 + c.ratio * 2.0;
        EXPECT_NEAR(ABFAC(1, 1, x, v, r), c.expected, 1e-14) << "r = " << c.ratio;
    }
}

TEST(SoilLookupHypot, SmallComponentsAreDropped) {
    EXPECT_EQ(HYPOT2(3.0, 4.0), 5.0);
    EXPECT_EQ(HYPOT2(1e-30, 2.0), 2.0);
    EXPECT_EQ(HYPOT2(-2.0, -1e-25), 2.0);
    EXPECT_EQ(HYPOT2(1e-30, -1e-30), 0.0);
    EXPECT_EQ(HYPOT2(0.0, 0.0), 0.0);
    // A component of 1e-20 still counts, while 1e-25 is dropped, so the cutoff lies between the
    // two. When both components are dropped the result is 0.
    EXPECT_EQ(HYPOT2(1e-20, 0.0), std::sqrt(1e-20 * 1e-20));
}

}  // namespace
}  // namespace kesta
