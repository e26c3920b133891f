// Clay default tables.
#include <gtest/gtest.h>

#include "curves/claydef.h"

namespace kesta {
namespace {

struct E50Case {
    double c;
    int units;
    double soft, stiff;  // expected; stiff -1: left as passed
};

class ClayDefaultsE50 : public ::testing::TestWithParam<E50Case> {};

// Runs one strength through the two soft tables, which must agree, and then through the stiff
// table.
TEST_P(ClayDefaultsE50, ClassOfTheStrength) {
    const E50Case t = GetParam();
    // No table yields -9.0, so finding it afterwards proves that the call wrote nothing. It is set
    // again before each call, or an earlier result could pass for the next one.
    double e = -9.0;
    E50SOFT(t.c, e, t.units);
    // The comparison is exact: the expected values are single-precision decimals widened to
    // double, so a plain 0.01 would not equal 0.009999999776482582.
    EXPECT_EQ(e, t.soft);
    e = -9.0;
    E50SOFTB(t.c, e, t.units);
    EXPECT_EQ(e, t.soft);
    e = -9.0;
    E50STIFF(t.c, e, t.units);
    EXPECT_EQ(e, t.stiff < 0 ? -9.0 : t.stiff);
}

// A strength on a class edge belongs to the class above: 27.777777 still gives 0.005,
// 27.77777862548828 gives 0.004. Zero and negative strengths take the lowest class. With units 3
// the soft tables still write a value, while the stiff one leaves its argument alone.
INSTANTIATE_TEST_SUITE_P(
    ClayDefaults, ClayDefaultsE50,
    ::testing::Values(
        E50Case{3.472222328186035, 1, 0.009999999776482582, 0.010999999940395355},
        E50Case{3.47, 1, 0.019999999552965164, 0.010999999940395355},
        E50Case{0.0, 1, 0.019999999552965164, 0.010999999940395355},
        E50Case{-5.0, 2, 0.019999999552965164, 0.010999999940395355},
        E50Case{6.94444465637207, 1, 0.004999999888241291, 0.007000000216066837},
        E50Case{13.9, 1, 0.004999999888241291, 0.004999999888241291},
        E50Case{27.7, 1, 0.004999999888241291, 0.004999999888241291},
        E50Case{27.777777, 1, 0.004999999888241291, 0.004999999888241291},
        E50Case{27.77777862548828, 1, 0.004000000189989805, 0.004000000189989805},
        E50Case{28.0, 1, 0.004000000189989805, 0.004000000189989805},
        E50Case{200.0, 2, 0.004000000189989805, 0.004000000189989805},
        E50Case{23.94013023376465, 2, 0.009999999776482582, 0.010999999940395355},
        E50Case{5.0, 3, 0.0010000000474974513, -1.0}));

struct KCase {
    double c;
    int units, loading;
    double k;  // -1: left as passed
};

class ClayDefaultsK : public ::testing::TestWithParam<KCase> {};

TEST_P(ClayDefaultsK, StiffClayModulus) {
    const KCase t = GetParam();
    double k = -9.0;
    KSTCLAY(t.c, k, t.units, t.loading);
    EXPECT_EQ(k, t.k < 0 ? -9.0 : t.k);
}

// Strength 0.0 gives 250 with loading 1 but 100 with loading 0. Units other than 1 and 2, or
// loading other than 0 and 1, leave k untouched.
INSTANTIATE_TEST_SUITE_P(
    ClayDefaults, ClayDefaultsK,
    ::testing::Values(KCase{0.0, 1, 1, 250.0}, KCase{0.0, 1, 0, 100.0},
                      KCase{-1.0, 1, 1, 250.0}, KCase{6.94444465637207, 1, 1, 500.0},
                      KCase{6.944, 1, 0, 100.0}, KCase{14.0, 1, 1, 1000.0},
                      KCase{27.8, 1, 0, 800.0}, KCase{200.0, 2, 1, 542894.25},
                      KCase{200.0, 2, 0, 217157.6875}, KCase{10.0, 2, 1, 67861.78125},
                      KCase{50.0, 2, 0, 54289.421875}, KCase{100.0, 2, 1, 271447.125},
                      KCase{5.0, 3, 1, -1.0}, KCase{5.0, 1, 2, -1.0}, KCase{5.0, 2, -1, -1.0}));

}  // namespace
}  // namespace kesta
