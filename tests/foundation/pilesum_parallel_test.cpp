// The frame of the parallel pile loops: the parts of the pile entries added
// in pile order and the records written for each entry put on their files
// in pile order, the same on 1, 2, 3 and 8 threads as one pile after the
// other.
#include <gtest/gtest.h>

#include <omp.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>

#include "foundation/pilesum.h"
#include "io/files.h"
#include "io/format.h"
#include "io/region.h"
#include "io/writers.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

constexpr int THREADS[] = {1, 2, 3, 8};

// Contributions of very different magnitudes and both signs, so that any
// other order of the additions changes the last bits of the sum.
double contribution(int i, std::size_t k) {
    const double sign = (i + static_cast<int>(k)) % 2 == 0 ? 1.0 : -1.0;
    return sign * std::ldexp(1.0 + 0.001 * i + 0.1 * static_cast<double>(k), (i * 7) % 61 - 30);
}

// Some piles cost more than others, so that the threads take them out of
// step with each other.
double busy_work(int i) {
    double s = 0.0;
    for (int r = 0; r < (i % 5) * 2000; ++r) s += std::sqrt(static_cast<double>(r + i));
    return s;
}

bool same_bits(double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; }

TEST(PileSumParallel, PartsAreAddedInPileOrderOnAnyThreadCount) {
    const int saved = omp_get_max_threads();
    constexpr int n = 257;
    std::array<double, 3> want{}, reversed{};
    for (int i = 1; i <= n; ++i)
        for (std::size_t k = 0; k < 3; ++k) want[k] += contribution(i, k);
    for (int i = n; i >= 1; --i)
        for (std::size_t k = 0; k < 3; ++k) reversed[k] += contribution(i, k);
    // The fixture shows the order: another order gives other bits.
    ASSERT_FALSE(same_bits(want[0], reversed[0]) && same_bits(want[1], reversed[1]) &&
                 same_bits(want[2], reversed[2]));
    for (int t : THREADS) {
        omp_set_num_threads(t);
        std::array<double, 3> total{};
        double sink = 0.0;
        pile_loop_sum(total, n, [&](int i, std::span<double, 3> part) {
            if (busy_work(i) < 0.0) sink += 1.0;
            for (std::size_t k = 0; k < 3; ++k) part[k] += contribution(i, k);
        });
        for (std::size_t k = 0; k < 3; ++k)
            EXPECT_TRUE(same_bits(total[k], want[k])) << t << " threads, value " << k;
        EXPECT_EQ(sink, 0.0);
    }
    omp_set_num_threads(saved);
}

// Records of pile i on two files: i % 4 records on the first, every third
// pile one record on the second (built from pieces and flushed), every
// fifth pile a record on each built from pieces that alternate between the
// two, nothing on a file that is not open.
void write_pile_records(int i) {
    for (int r = 1; r <= i % 4; ++r) fmt::write(io::F_WARNS, "('PILE',I5,' RECORD',I3)", i, r);
    if (i % 3 == 0) {
        WRBLNK(io::F_DIAG, 2);
        WRINT(io::F_DIAG, 6, i);
        io::put(io::F_DIAG, " DIAG");
        WREOL(io::F_DIAG);
        io::flush_unit(io::F_DIAG);
    }
    if (i % 5 == 0) {
        io::put(io::F_WARNS, "W");
        io::put(io::F_DIAG, "D");
        WRBLNK(io::F_WARNS, 3);
        io::put(io::F_WARNS, "");
        WRINT(io::F_DIAG, 4, i);
        io::put(io::F_WARNS, "X");
        io::end_record(io::F_DIAG);
        WRINT(io::F_WARNS, 5, i);
        io::end_record(io::F_WARNS);
    }
    fmt::write(io::F_DEBUG, "('NOT OPEN',I5)", i);
}

// The two files as piles 1..n write them one after the other, straight to
// the files.
std::pair<std::string, std::string> written_one_after_the_other(int n) {
    EXPECT_TRUE(io::open_unit(io::F_WARNS, "warns.txt"));
    EXPECT_TRUE(io::open_unit(io::F_DIAG, "diag.txt"));
    for (int i = 1; i <= n; ++i) write_pile_records(i);
    io::close_unit(io::F_WARNS);
    io::close_unit(io::F_DIAG);
    return {test::read_file("warns.txt"), test::read_file("diag.txt")};
}

TEST(PileSumParallel, RecordsOfEachPileAreWrittenInPileOrderOnAnyThreadCount) {
    const int saved = omp_get_max_threads();
    test::TempDir dir;
    constexpr int n = 101;
    const auto [want_warns, want_diag] = written_one_after_the_other(n);
    ASSERT_NE(want_warns.find("PILE  101 RECORD  1\n"), std::string::npos);
    ASSERT_NE(want_diag.find("      99 DIAG"), std::string::npos);
    ASSERT_NE(want_warns.find("W   X  100\n"), std::string::npos);
    ASSERT_NE(want_diag.find("D 100\n"), std::string::npos);
    for (int t : THREADS) {
        omp_set_num_threads(t);
        ASSERT_TRUE(io::open_unit(io::F_WARNS, "warns.txt"));
        ASSERT_TRUE(io::open_unit(io::F_DIAG, "diag.txt"));
        std::array<double, 1> total{};
        pile_loop_sum(total, n, [&](int i, std::span<double, 1> part) {
            if (busy_work(i) < 0.0) part[0] += 1.0;
            write_pile_records(i);
        });
        // Records after the loop follow those of the piles.
        fmt::write(io::F_WARNS, "('AFTER')");
        io::close_unit(io::F_WARNS);
        io::close_unit(io::F_DIAG);
        EXPECT_EQ(test::read_file("warns.txt"), want_warns + "AFTER\n") << t << " threads";
        EXPECT_EQ(test::read_file("diag.txt"), want_diag) << t << " threads";
        for (int i = 1; i <= n; ++i) EXPECT_TRUE(PILEREC(i).empty()) << i;
        EXPECT_EQ(total[0], 0.0);
    }
    omp_set_num_threads(saved);
}

// The records-only loop runs on the team it is given, whatever count was
// set last, and leaves that count as it was.
TEST(PileSumParallel, RecordLoopRunsOnItsOwnTeamAndKeepsTheCountSetLast) {
    const int saved = omp_get_max_threads();
    test::TempDir dir;
    constexpr int n = 101;
    const auto [want_warns, want_diag] = written_one_after_the_other(n);
    omp_set_num_threads(2);
    for (int t : THREADS) {
        ASSERT_TRUE(io::open_unit(io::F_WARNS, "warns.txt"));
        ASSERT_TRUE(io::open_unit(io::F_DIAG, "diag.txt"));
        std::array<int, n + 1> team{};
        pile_loop_records(n, t, [&](int i) {
            team[static_cast<std::size_t>(i)] = omp_get_num_threads();
            if (busy_work(i) < 0.0) team[0] = -1;
            write_pile_records(i);
        });
        io::close_unit(io::F_WARNS);
        io::close_unit(io::F_DIAG);
        EXPECT_EQ(test::read_file("warns.txt"), want_warns) << t << " threads";
        EXPECT_EQ(test::read_file("diag.txt"), want_diag) << t << " threads";
        // As many threads as the runtime grants of the t asked for.
        for (int i = 1; i <= n; ++i) EXPECT_EQ(team[static_cast<std::size_t>(i)], std::min(t, omp_get_thread_limit())) << i;
        EXPECT_EQ(omp_get_max_threads(), 2);
    }
    omp_set_num_threads(saved);
}

// A loop whose body throws at one pile entry (or whose write-out after an
// entry throws): the first exception reaches the caller, the threads meet
// no further entry after it, nothing more of the loop reaches the files,
// no record block keeps anything, and the next loop writes what it writes
// after no broken loop at all.
struct Breaking {
    const char* name;
    int pile;    // entry whose body (or write-out) throws
    bool after;  // the write-out throws instead of the body
};

class PileSumParallelException : public ::testing::TestWithParam<Breaking> {};

TEST_P(PileSumParallelException, ReachesTheCallerAndLeavesNothingBehindOnAnyThreadCount) {
    const Breaking b = GetParam();
    const int saved = omp_get_max_threads();
    test::TempDir dir;
    constexpr int n = 101;
    const auto [want_warns, want_diag] = written_one_after_the_other(n);
    for (int t : THREADS) {
        ASSERT_TRUE(io::open_unit(io::F_WARNS, "warns.txt"));
        ASSERT_TRUE(io::open_unit(io::F_DIAG, "diag.txt"));
        std::array<int, n + 1> handled{};
        bool caught = false;
        try {
            pile_loop(
                n, t, 16,
                [&](int i) {
                    if (busy_work(i) < 0.0) handled[0] = -1;
                    write_pile_records(i);
                    handled[static_cast<std::size_t>(i)] = 1;
                    if (!b.after && i == b.pile) throw std::runtime_error("pile " + std::to_string(i));
                },
                [&](int i) {
                    if (b.after && i == b.pile) throw std::runtime_error("pile " + std::to_string(i));
                });
        } catch (const std::runtime_error& e) {
            caught = true;
            EXPECT_EQ(std::string(e.what()), "pile " + std::to_string(b.pile)) << t << " threads";
        }
        EXPECT_TRUE(caught) << t << " threads";
        // Entries of windows after the broken one are never begun.
        const int window_end = ((b.pile - 1) / 16 + 1 + (b.after ? 1 : 0)) * 16;
        for (int i = window_end + 1; i <= n; ++i) EXPECT_EQ(handled[static_cast<std::size_t>(i)], 0) << i;
        for (int k = 1; k <= n; ++k) EXPECT_TRUE(PILEREC(k).empty()) << t << " threads, block " << k;
        // The files hold at most the entries before the broken one, in order;
        // a write after the loop goes straight to its file.
        fmt::write(io::F_WARNS, "('AFTER')");
        io::close_unit(io::F_WARNS);
        io::close_unit(io::F_DIAG);
        const std::string warns = test::read_file("warns.txt");
        ASSERT_GE(warns.size(), 6u);
        EXPECT_EQ(warns.substr(warns.size() - 6), "AFTER\n") << t << " threads";
        EXPECT_EQ(want_warns.compare(0, warns.size() - 6, warns, 0, warns.size() - 6), 0) << t << " threads";
        EXPECT_LT(warns.size() - 6, want_warns.size()) << t << " threads";

        ASSERT_TRUE(io::open_unit(io::F_WARNS, "warns.txt"));
        ASSERT_TRUE(io::open_unit(io::F_DIAG, "diag.txt"));
        pile_loop_records(n, t, [&](int i) { write_pile_records(i); });
        io::close_unit(io::F_WARNS);
        io::close_unit(io::F_DIAG);
        EXPECT_EQ(test::read_file("warns.txt"), want_warns) << t << " threads";
        EXPECT_EQ(test::read_file("diag.txt"), want_diag) << t << " threads";
    }
    omp_set_num_threads(saved);
}

INSTANTIATE_TEST_SUITE_P(Entries, PileSumParallelException,
                         ::testing::Values(Breaking{"first", 1, false}, Breaking{"middle", 40, false},
                                           Breaking{"last", 101, false},
                                           Breaking{"write_out", 40, true}),
                         [](const auto& c) { return std::string(c.param.name); });

// Every thread of the team throws: one exception, the first kept, reaches
// the caller; the loops of a few entries run on the calling thread.
TEST(PileSumParallel, ExceptionsOfEveryThreadGiveOneAfterTheRegion) {
    const int saved = omp_get_max_threads();
    omp_set_num_threads(8);
    constexpr long n = 64;
    int thrown = 0;
    try {
        parallel_for(n, PARALLEL_MIN_PILES, [](long k) { throw static_cast<int>(k); });
    } catch (int k) {
        thrown = 1;
        EXPECT_GE(k, 0);
        EXPECT_LT(k, n);
    }
    EXPECT_EQ(thrown, 1);
    std::array<int, n> team{};
    parallel_for(n, PARALLEL_MIN_PILES - 1, [&](long k) { team[static_cast<std::size_t>(k)] = omp_get_num_threads(); });
    for (int size : team) EXPECT_EQ(size, 1);
    std::array<double, 1> total{};
    for (int piles : {PARALLEL_MIN_PILES - 1, PARALLEL_MIN_PILES}) {
        std::array<int, MXPIL1> sizes{};
        pile_loop_sum(total, piles, [&](int i, std::span<double, 1>) {
            sizes[static_cast<std::size_t>(i)] = omp_get_num_threads();
        });
        for (int i = 1; i <= piles; ++i)
            EXPECT_EQ(sizes[static_cast<std::size_t>(i)], piles < PARALLEL_MIN_PILES ? 1 : std::min(8, omp_get_thread_limit())) << piles << " piles";
    }
    omp_set_num_threads(saved);
}

}  // namespace
}  // namespace kesta
