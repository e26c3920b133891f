// Target-deflection search step: empty history, one pair (secant through
// the origin), interpolation and extrapolation in two and more pairs given
// in any order, equal displacements, and the history of the latest pairs.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "foundation/facnxt.h"
#include "model/control.h"

namespace kesta {
namespace {

struct FacCase {
    const char* name;
    std::vector<std::pair<double, double>> pairs;  // (displacement, factor) in arrival order
    double target;
    double expected;
};

class Facnxt : public ::testing::TestWithParam<FacCase> {};
class TgtHist : public ::testing::Test {};

TEST_P(Facnxt, NextFactor) {
    const auto& c = GetParam();
    NHIST = 0;
    for (const auto& [d, f] : c.pairs) TGTHIST(d, f);
    TGTVAL = c.target;
    TGTFAC = -99.0;
    FACNXT();
    EXPECT_NEAR(TGTFAC, c.expected, 1e-12 * std::max(1.0, std::fabs(c.expected))) << c.name;
    // The history itself is left as it came.
    ASSERT_EQ(NHIST, static_cast<int>(c.pairs.size()));
    for (int k = 1; k <= NHIST; ++k) {
        EXPECT_EQ(HISTD(k), c.pairs[static_cast<std::size_t>(k - 1)].first);
        EXPECT_EQ(HISTF(k), c.pairs[static_cast<std::size_t>(k - 1)].second);
    }
}

// Line through (d1, f1) and (d2, f2) at d.
constexpr double line(double d1, double f1, double d2, double f2, double d) {
    return f1 + (d - d1) * (f2 - f1) / (d2 - d1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Facnxt,
    ::testing::Values(
        FacCase{"empty", {}, 0.3, 0.0},
        FacCase{"one pair: secant", {{0.1, 0.5}}, 0.3, 0.3 * 0.5 / 0.1},
        FacCase{"one pair just above the limit", {{1.0e-4, 0.5}}, 0.3, 0.3 * 0.5 / 1.0e-4},
        FacCase{"one pair at the limit", {{-9.9e-5, 0.5}}, 0.3, 1.0},
        FacCase{"two: interpolation", {{0.0, 0.0}, {0.2, 1.0}}, 0.1, 0.5},
        FacCase{"two: newest has the smaller factor", {{0.2, 1.0}, {0.0, 0.0}}, 0.1, 0.5},
        FacCase{"two: extrapolation above", {{0.0, 0.0}, {0.2, 1.0}}, 0.5, 2.5},
        FacCase{"two: extrapolation below", {{0.05, 0.5}, {0.2, 1.0}}, 0.0,
                line(0.05, 0.5, 0.2, 1.0, 0.0)},
        FacCase{"three: upper bracket", {{0.0, 0.0}, {0.4, 2.0}, {0.1, 1.0}}, 0.25,
                line(0.1, 1.0, 0.4, 2.0, 0.25)},
        FacCase{"three: lower bracket", {{0.4, 2.0}, {0.0, 0.0}, {0.1, 1.0}}, 0.05,
                line(0.0, 0.0, 0.1, 1.0, 0.05)},
        FacCase{"three: beyond the largest", {{0.0, 0.0}, {0.1, 1.0}, {0.4, 2.0}}, 0.6,
                line(0.1, 1.0, 0.4, 2.0, 0.6)},
        FacCase{"three: target on a pair", {{0.0, 0.0}, {0.1, 1.0}, {0.4, 2.0}}, 0.1, 1.0},
        // Brackets are chosen in factor order, displacements need not rise.
        FacCase{"softening", {{0.0, 0.0}, {0.3, 1.0}, {0.2, 2.0}}, 0.25,
                line(0.3, 1.0, 0.2, 2.0, 0.25)},
        // Equal displacements in the bracket: the nearest pair's factor.
        FacCase{"two equal displacements", {{0.1, 2.0}, {0.1, 1.0}}, 0.3, 1.0},
        FacCase{"equal pair at the top", {{0.0, 0.0}, {0.2, 1.5}, {0.2, 1.0}}, 0.3, 1.0},
        FacCase{"equal pair, a nearer pair elsewhere",
                {{0.3, 1.0}, {0.1, 3.0}, {0.3, 2.0}}, 0.05, 3.0},
        FacCase{"equal pair below", {{0.1, 1.0}, {0.1, 2.0}, {0.3, 3.0}}, 0.05, 1.0}));

TEST_F(TgtHist, KeepsTheLatestPairs) {
    NHIST = 0;
    for (int k = 1; k <= 25; ++k) TGTHIST(0.01 * k, 0.1 * k);
    ASSERT_EQ(NHIST, MXHIST);
    for (int k = 1; k <= MXHIST; ++k) {
        EXPECT_DOUBLE_EQ(HISTD(k), 0.01 * (k + 5));
        EXPECT_DOUBLE_EQ(HISTF(k), 0.1 * (k + 5));
    }
    // The search goes on from the kept pairs: linear history, exact answer.
    TGTVAL = 0.333;
    FACNXT();
    EXPECT_NEAR(TGTFAC, 3.33, 1e-9);
}

}  // namespace
}  // namespace kesta
