// The frame of the parallel pile loops: the parts of the pile entries added
// in pile order and the records written for each entry put on their files
// in pile order, the same on 1, 2, 3 and 8 threads as one pile after the
// other.
#include <gtest/gtest.h>

#include <omp.h>

#include <array>
#include <cmath>
#include <cstring>
#include <span>
#include <string>
#include <utility>

#include "foundation/pilesum.h"
#include "io/files.h"
#include "io/format.h"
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
        for (int i = 1; i <= n; ++i) EXPECT_EQ(team[static_cast<std::size_t>(i)], t) << i;
        EXPECT_EQ(omp_get_max_threads(), 2);
    }
    omp_set_num_threads(saved);
}

}  // namespace
}  // namespace kesta
