// Envelope rule and the two envelope resets.
#include <gtest/gtest.h>
#include <omp.h>

#include <algorithm>
#include <span>
#include <vector>

#include "model/input.h"
#include "model/results.h"

namespace kesta {
namespace {

struct EnvCase {
    const char* name;
    std::vector<double> values;  // one value per analysed point
    double mn, mx, cur;
};

class EnvelopeRule : public ::testing::TestWithParam<EnvCase> {};

TEST_P(EnvelopeRule, WidensSignedFromTheFirstAnalysedPoint) {
    const EnvCase& c = GetParam();
    double cur = 99.0, mn = -99.0, mx = 99.0;  // stale values of an earlier run
    NCASEDONE = 1;
    for (double x : c.values) {
        ENVRULE(x, cur, mn, mx);
        ++NCASEDONE;
    }
    EXPECT_EQ(cur, c.cur);
    EXPECT_EQ(mn, c.mn);
    EXPECT_EQ(mx, c.mx);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EnvelopeRule,
    ::testing::Values(EnvCase{"OneCase", {2.5}, 2.5, 2.5, 2.5},
                      EnvCase{"SignChange", {3.0, -4.0}, -4.0, 3.0, -4.0},
                      EnvCase{"AllNegative", {-1.0, -3.0, -2.0}, -3.0, -1.0, -2.0},
                      EnvCase{"Repeated", {0.0, 0.0}, 0.0, 0.0, 0.0}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(EnvelopeRule, SkippedFirstCaseContributesNothing) {
    // A skipped case stores nothing and leaves the counter at 1, so the
    // first analysed case initialises both envelopes.
    double cur = 0.0, mn = 0.0, mx = 0.0;
    NCASEDONE = 1;
    ENVRULE(5.0, cur, mn, mx);
    EXPECT_EQ(mn, 5.0);
    EXPECT_EQ(mx, 5.0);
}

class EnvelopeReset : public ::testing::Test {
protected:
    void SetUp() override {
        NPILES = 2;
        for (int G = 1; G <= 3; ++G) {
            for (int c = 1; c <= NPHDCOL; ++c) PHDCUR(G, c) = PHDMIN(G, c) = PHDMAX(G, c) = 7.0;
            for (int n = 1; n <= MXNODE; ++n)
                for (int q = 1; q <= NPALQ; ++q)
                    PALCUR(G, n, q) = PALMIN(G, n, q) = PALMAX(G, n, q) = 7.0;
        }
        CAPENVMN.fill(7.0);
        CAPENVMX.fill(7.0);
        NCASEDONE = 5;
    }
};

TEST_F(EnvelopeReset, ThreeDimensionsClearsEveryValueOfTheUsedRows) {
    PENVINI();
    for (int k = 1; k <= NCAPENV; ++k) {
        EXPECT_EQ(CAPENVMN(k), 0.0);
        EXPECT_EQ(CAPENVMX(k), 0.0);
    }
    for (int G = 1; G <= 2; ++G) {
        for (int c = 1; c <= NPHDCOL; ++c) EXPECT_EQ(PHDMAX(G, c), 0.0);
        for (int n = 1; n <= MXNODE; ++n)
            for (int q = 1; q <= NPALQ; ++q) EXPECT_EQ(PALMIN(G, n, q), 0.0);
    }
    // Rows beyond NPILES, the current block and the counter stay.
    EXPECT_EQ(PHDMAX(3, 1), 7.0);
    EXPECT_EQ(PALMAX(3, MXNODE, NPALQ), 7.0);
    EXPECT_EQ(PHDCUR(1, 1), 7.0);
    EXPECT_EQ(PALCUR(1, 4, 1), 7.0);
    EXPECT_EQ(NCASEDONE, 5);
}

TEST_F(EnvelopeReset, TwoDimensionsClearsOnlyWhatItUses) {
    ENVINIT();
    for (int k = 1; k <= NCAPENV; ++k) {
        const bool used = (k <= 3) || (k >= 7 && k <= 9);
        EXPECT_EQ(CAPENVMN(k), used ? 0.0 : 7.0) << k;
    }
    for (int c = 1; c <= NPHDCOL; ++c) {
        const bool used = (c <= 7) || (c >= 14 && c <= 20);
        EXPECT_EQ(PHDMIN(2, c), used ? 0.0 : 7.0) << c;
    }
    for (int q = 1; q <= NPALQ; ++q) EXPECT_EQ(PALMAX(1, 50, q), q <= 8 ? 0.0 : 7.0) << q;
    EXPECT_EQ(PHDMIN(3, 1), 7.0);
}

// The envelope reset of a large group is shared out among the threads in
// aligned pieces: every entry in use is cleared whatever the piece and
// thread boundaries, and the entry after them keeps its values.
TEST(EnvelopeResetParallel, ClearsEveryUsedEntryOnAnyThreadCountAndNoOther) {
    const auto all_are = [](std::span<const double> e, double v) {
        return std::all_of(e.begin(), e.end(), [v](double x) { return x == v; });
    };
    for (int n : {1, 3, 97, 250, MXPIL1 - 1}) {
        for (int threads : {1, 3, 8}) {
            NPILES = n;
            for (int G = 1; G <= n + 1; ++G)
                for (AlongPileTable* t : {&PALMIN, &PALMAX}) std::ranges::fill(t->entry(G), 7.0);
            omp_set_num_threads(threads);
            PENVINI();
            for (AlongPileTable* t : {&PALMIN, &PALMAX}) {
                for (int G = 1; G <= n; ++G)
                    ASSERT_TRUE(all_are(t->entry(G), 0.0)) << "entry " << G << " of " << n << ", " << threads;
                EXPECT_TRUE(all_are(t->entry(n + 1), 7.0)) << n << " piles, " << threads << " threads";
            }
        }
    }
}

TEST(AlongPileTable, EntryIsContiguousNodeSlotFastest) {
    PALCUR(2, 1, 1) = 1.0;
    PALCUR(2, 2, 1) = 2.0;
    PALCUR(2, 1, 2) = 3.0;
    auto v = PALCUR.entry(2);
    ASSERT_EQ(v.size(), static_cast<std::size_t>(NPALQ * MXNODE));
    EXPECT_EQ(v[0], 1.0);
    EXPECT_EQ(v[1], 2.0);
    EXPECT_EQ(v[MXNODE], 3.0);
    PALCUR.clear_entries(2, 1);
}

}  // namespace
}  // namespace kesta
