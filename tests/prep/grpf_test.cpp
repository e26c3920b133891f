// Group p-multipliers: the pair factor over its regimes and both signs, rows
// and squares of piles for movement along +Y, -Y, +Z and combined, the mean
// diameter of a pair, repeated calls, and groups beyond 2,000 piles.  The
// expected values come from the power laws of closely spaced piles written
// out here with their single-precision constants.
#include <gtest/gtest.h>

#include <omp.h>

#include <cmath>
#include <vector>

#include "model/input.h"
#include "model/piles.h"
#include "model/working.h"
#include "prep/grpf.h"

namespace kesta {
namespace {

constexpr double A_SIDE = 0.6399999856948853, B_SIDE = 0.3400000035762787;
constexpr double A_LEAD = 0.699999988079071, B_LEAD = 0.25999999046325684;
constexpr double A_TRAIL = 0.47999998927116394, B_TRAIL = 0.3799999952316284;

double side(double r) { return r > 5.0 ? 1.0 : std::min(1.0, A_SIDE * std::pow(r, B_SIDE)); }
double lead(double r) { return std::min(1.0, A_LEAD * std::pow(r, B_LEAD)); }
double trail(double r) { return std::min(1.0, A_TRAIL * std::pow(r, B_TRAIL)); }

struct PairCase {
    const char* name;
    double dA, dT, sign, want;
};

class PairFactor : public ::testing::TestWithParam<PairCase> {};

TEST_P(PairFactor, FollowsItsRegime) {
    const PairCase& c = GetParam();
    EXPECT_NEAR(GRPPAIR(c.dA, c.dT, c.sign), c.want, 1e-12) << c.name;
}

// Skewed pair at dA, dT (both non-zero) in diameters.
double skew(double dA, double dT, double s) {
    const double r = std::hypot(dA, dT);
    if (r > 8.0) return 1.0;
    const double th = std::atan(std::abs(dT) / std::abs(dA));
    const double fs = std::min(1.0, A_SIDE * std::pow(r, B_SIDE));
    const double fl = dA * s >= 0.0 ? lead(r) : trail(r);
    return std::min(1.0, std::hypot(fs * std::sin(th), fl * std::cos(th)));
}

INSTANTIATE_TEST_SUITE_P(
    Regimes, PairFactor,
    ::testing::Values(PairCase{"SideAt3", 0.0, 3.0, 1.0, side(3.0)},
                      PairCase{"SideAt3Below", 0.0, -3.0, -1.0, side(3.0)},
                      PairCase{"SideAt2", 0.0, 2.0, -1.0, A_SIDE * std::pow(2.0, B_SIDE)},
                      PairCase{"SideAt5IsCapped", 0.0, 5.0, 1.0, 1.0},
                      PairCase{"SideAt6", 0.0, 6.0, 1.0, 1.0},
                      PairCase{"SamePosition", 0.0, 0.0, 1.0, 0.0},
                      PairCase{"LeadingPlus", 3.0, 0.0, 1.0, lead(3.0)},
                      PairCase{"TrailingPlus", -3.0, 0.0, 1.0, trail(3.0)},
                      PairCase{"LeadingMinus", -3.0, 0.0, -1.0, lead(3.0)},
                      PairCase{"TrailingMinus", 3.0, 0.0, -1.0, trail(3.0)},
                      PairCase{"InLineAt8", 8.0, 0.0, -1.0, trail(8.0)},
                      PairCase{"InLineBeyond8", 8.5, 0.0, -1.0, 1.0},
                      PairCase{"SkewLeading", 2.0, 3.0, 1.0, skew(2.0, 3.0, 1.0)},
                      PairCase{"SkewTrailing", 2.0, -3.0, -1.0, skew(2.0, -3.0, -1.0)},
                      PairCase{"SkewBeyond8", 6.0, 6.0, 1.0, 1.0}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(PairFactor, SpecimenValuesOfTheLaws) {
    EXPECT_NEAR(GRPPAIR(0.0, 3.0, 1.0), 0.9298, 5e-5);
    EXPECT_NEAR(GRPPAIR(3.0, 0.0, 1.0), 0.9314, 5e-5);
    EXPECT_NEAR(GRPPAIR(-3.0, 0.0, 1.0), 0.7287, 5e-5);
}

// A group of entries; diameter 1 for every property unless set.
struct Group {
    explicit Group(int kantyp) {
        KANTYP = kantyp;
        KAVGDIA = 0;
        NPILES = 0;
        for (int p = 1; p <= 3; ++p) SDIAT(p, 1) = 1.0;
    }
    void pile(double y, double z, double n = 1.0, double spacing = 0.0, int prop = 1) {
        const int k = ++NPILES;
        PILEY(k) = y;
        PILEZ(k) = z;
        PNUM(k) = n;
        ROWSP(k) = spacing;
        IPROP(k) = prop;
    }
};

TEST(GroupFactors, SinglePileIsNotReduced) {
    Group g(3);
    g.pile(0.0, 0.0);
    GRPFY(1.0);
    EXPECT_EQ(PMULTP(1), 1.0);
    EXPECT_EQ(PMULTY(1), 1.0);
}

TEST(GroupFactors, TwoPilesInLineSwapWithTheSign) {
    Group g(3);
    g.pile(0.0, 0.0);
    g.pile(3.0, 0.0);
    GRPFY(1.0);
    EXPECT_NEAR(PMULTP(1), trail(3.0), 1e-12);
    EXPECT_NEAR(PMULTP(2), lead(3.0), 1e-12);
    GRPFY(-1.0);
    EXPECT_NEAR(PMULTP(1), lead(3.0), 1e-12);
    EXPECT_NEAR(PMULTP(2), trail(3.0), 1e-12);
    GRPFZ(1.0);  // side by side across Z
    EXPECT_NEAR(PMULTPZ(1), side(3.0), 1e-12);
    EXPECT_NEAR(PMULTPZ(2), side(3.0), 1e-12);
    EXPECT_EQ(PMULTYZ(1), 1.0);
}

TEST(GroupFactors, RowOfThreeIsTheMeanOverItsPiles) {
    Group g(2);
    g.pile(0.0, 0.0, 3.0, 3.0);  // offsets 0, +3, -3 across the movement
    GRPFY(1.0);
    const double f = side(3.0);
    EXPECT_NEAR(PMULTP(1), (f * f + 2.0 * f) / 3.0, 1e-12);
    EXPECT_NEAR(PMULTP(1), 0.9081, 5e-5);
}

TEST(GroupFactors, RowOfFourIsCentredOnItsPosition) {
    Group g(2);
    g.pile(0.0, 0.0, 4.0, 3.0);  // offsets -4.5 -1.5 +1.5 +4.5
    GRPFY(1.0);
    const double f = side(3.0);
    EXPECT_NEAR(PMULTP(1), (2.0 * f * f + 2.0 * f) / 4.0, 1e-12);
    // Along Z the same piles stand in line, 3, 6 and 9 diameters apart.
    GRPFZ(1.0);
    const double first = trail(3.0) * trail(6.0);           // at -4.5, all others ahead
    const double second = lead(3.0) * trail(3.0) * trail(6.0);  // at -1.5
    const double third = lead(6.0) * lead(3.0) * trail(3.0);    // at +1.5
    const double fourth = lead(3.0) * lead(6.0);                // at +4.5
    EXPECT_NEAR(PMULTPZ(1), (first + second + third + fourth) / 4.0, 1e-12);
    EXPECT_EQ(PMULTYZ(1), 1.0);
}

TEST(GroupFactors, SquareOfFourForEachDirectionAndCombined) {
    Group g(3);
    g.pile(0.0, 0.0);
    g.pile(3.0, 0.0);
    g.pile(0.0, 3.0);
    g.pile(3.0, 3.0);
    const double s = side(3.0), d = skew(3.0, 3.0, 1.0), u = skew(3.0, 3.0, -1.0);
    GRPFY(1.0);
    for (int k : {2, 4}) EXPECT_NEAR(PMULTP(k), lead(3.0) * s * d, 1e-12) << k;
    for (int k : {1, 3}) EXPECT_NEAR(PMULTP(k), trail(3.0) * s * u, 1e-12) << k;
    GRPFY(-1.0);
    for (int k : {1, 3}) EXPECT_NEAR(PMULTP(k), lead(3.0) * s * d, 1e-12) << k;
    GRPFZ(1.0);
    for (int k : {3, 4}) EXPECT_NEAR(PMULTPZ(k), lead(3.0) * s * d, 1e-12) << k;
    for (int k : {1, 2}) EXPECT_NEAR(PMULTPZ(k), trail(3.0) * s * u, 1e-12) << k;
    GRPFY(1.0);
    const std::vector<double> py{PMULTP(1), PMULTP(2), PMULTP(3), PMULTP(4)};
    GRPCOMB(3.0, 4.0);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_EQ(PMULTPY(k), py[k - 1]);
        EXPECT_EQ(PMULTYY(k), 1.0);
        EXPECT_NEAR(PMULTP(k), std::hypot(0.6 * py[k - 1], 0.8 * PMULTPZ(k)), 1e-12) << k;
        EXPECT_NEAR(PMULTY(k), 1.0, 1e-12) << k;
    }
}

TEST(GroupFactors, MeanDiameterOfAPair) {
    Group g(3);
    SDIAT(2, 1) = 2.0;
    g.pile(0.0, 0.0, 1.0, 0.0, 1);
    g.pile(0.0, 4.5, 1.0, 0.0, 2);
    GRPFY(1.0);  // diameter of entry 1: 4.5 diameters apart
    EXPECT_NEAR(PMULTP(1), side(4.5), 1e-12);
    KAVGDIA = 1;  // mean 1.5: 3 diameters apart
    GRPFY(1.0);
    EXPECT_NEAR(PMULTP(1), side(3.0), 1e-12);
    EXPECT_NEAR(PMULTP(2), side(3.0), 1e-12);
}

TEST(GroupFactors, RepeatedCallsGiveIdenticalResults) {
    Group g(3);
    g.pile(0.0, 0.0);
    g.pile(2.0, 1.0);
    g.pile(-1.0, 3.0);
    GRPFY(1.0);
    GRPFZ(-1.0);
    const std::vector<double> first{PMULTP(1), PMULTP(2), PMULTP(3), PMULTPZ(1), PMULTPZ(2), PMULTPZ(3)};
    GRPFY(1.0);
    GRPFZ(-1.0);
    EXPECT_EQ(first, (std::vector<double>{PMULTP(1), PMULTP(2), PMULTP(3), PMULTPZ(1), PMULTPZ(2),
                                          PMULTPZ(3)}));
}

TEST(GroupFactors, EntryWithoutPilesAndZeroDiameterAreNotReduced) {
    Group g(2);
    g.pile(0.0, 0.0, 0.0, 3.0);
    g.pile(0.0, 0.0, 2.0, 3.0);
    GRPFY(1.0);
    EXPECT_EQ(PMULTP(1), 1.0);
    EXPECT_NEAR(PMULTP(2), side(3.0), 1e-12);
    SDIAT(1, 1) = 0.0;
    GRPFY(1.0);
    EXPECT_EQ(PMULTP(2), 1.0);
}

TEST(GroupFactors, MoreThan2000IndividualPiles) {
    Group g(2);
    for (int k = 0; k < 3; ++k) g.pile(3.0 * k, 0.0, 800.0, 3.0);  // 2,400 piles
    GRPFY(1.0);
    for (int k = 1; k <= 3; ++k) {
        EXPECT_GT(PMULTP(k), 0.0) << k;
        EXPECT_LT(PMULTP(k), 1.0) << k;
    }
    // The middle row has rows on both sides, its factor is the smallest.
    EXPECT_LT(PMULTP(2), PMULTP(1));
    EXPECT_LT(PMULTP(2), PMULTP(3));
}

}  // namespace
}  // namespace kesta

namespace kesta {
namespace {

// A 2-D group of 40 rows of 5 piles (200 individual piles, computed in
// parallel): the factors are the same bits on 1 and on 4 threads, and each
// equals the mean over its row of the product written out here.
TEST(GroupFactorsParallel, SameBitsOnAnyThreadCount) {
    Group g(2);
    for (int r = 0; r < 40; ++r) g.pile(2.5 * r, 0.0, 5.0, 3.0);
    const int saved = omp_get_max_threads();
    omp_set_num_threads(1);
    GRPFY(1.0);
    std::vector<double> one;
    for (int k = 1; k <= NPILES; ++k) one.push_back(PMULTP(k));
    omp_set_num_threads(4);
    GRPFY(1.0);
    std::vector<double> four;
    for (int k = 1; k <= NPILES; ++k) four.push_back(PMULTP(k));
    omp_set_num_threads(saved);
    EXPECT_EQ(one, four);

    // Row k's piles: offsets 0, +3, -3, +6, -6 across the movement.
    const double off[5] = {0.0, 3.0, -3.0, 6.0, -6.0};
    for (int k : {1, 17, 40}) {
        double mean = 0.0;
        for (double ti : off) {
            double f = 1.0;
            for (int m = 1; m <= 40; ++m)
                for (double tj : off) {
                    if (m == k && tj == ti) continue;
                    f *= GRPPAIR(2.5 * (k - m), ti - tj, 1.0);
                }
            mean += f / 5.0;
        }
        EXPECT_NEAR(PMULTP(k), mean, 1e-12 * mean) << k;
    }
}

}  // namespace
}  // namespace kesta
