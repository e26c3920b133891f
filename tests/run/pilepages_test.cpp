// The pages of the pile-entry tables committed before the pile loops: after
// PILEPAGES the rows 1..NPILES+1 of the tables the pile loops write (node
// rows, equivalent depths, pile-head results, the loops' slots, the p-y and
// lateral-solution blocks) are resident on any thread count, every value in
// them as it was.
#include <gtest/gtest.h>

#include <omp.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "io/pileloop.h"
#include "model/input.h"
#include "model/pages.h"
#include "model/pycache.h"
#include "model/results.h"
#include "model/working.h"
#include "run/steps.h"
#include "tests/support/fresh_state.h"

namespace kesta {
namespace {

// Resident pages among the whole pages of [a, b).
struct Pages {
    long resident = 0, all = 0;
};
Pages pages_of(std::span<std::byte> r) {
    const auto page = static_cast<std::uintptr_t>(sysconf(_SC_PAGESIZE));
    const auto at = reinterpret_cast<std::uintptr_t>(r.data());
    const std::uintptr_t lo = (at + page - 1) / page * page, hi = (at + r.size()) / page * page;
    Pages p;
    if (hi <= lo) return p;
    std::vector<unsigned char> in((hi - lo) / page);
    if (mincore(reinterpret_cast<void*>(lo), hi - lo, in.data()) != 0) return Pages{-1, -1};
    p.all = static_cast<long>(in.size());
    p.resident = std::count_if(in.begin(), in.end(), [](unsigned char c) { return (c & 1) != 0; });
    return p;
}

TEST(PilePagesParallel, RowsOfThePilesAreResidentWithTheirValues) {
    constexpr int PILES = 600;
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        // Each pass starts from the fresh state, whose large tables have no pages.
        test::fresh_run();
        omp_set_num_threads(threads);
        NPILES = PILES;
        ZNODE(3, 5) = 1.5;
        ZNODE(PILES + 1, MXNODE) = -2.25;
        XEQ(PILES, 2) = 7.0;
        const std::span<std::byte> znode = pile_rows(ZNODE, 1, PILES + 1);
        ASSERT_LT(pages_of(znode).resident, pages_of(znode).all) << "the fresh state drops the table's pages";

        PILEPAGES();

        for (std::span<std::byte> r : {znode, pile_rows(ZNODEP, 1, PILES + 1), pile_rows(XEQ, 1, PILES + 1),
                                       pile_rows(LNODE1, 1, PILES + 1),
                                       pile_rows(PHDCUR, 1, PILES + 1), pile_rows(PILESUM, 1, PILES + 1),
                                       pile_rows(PYBLK, 1, PILES + 1), pile_rows(LLPBLK, 1, PILES + 1)}) {
            const Pages p = pages_of(r);
            EXPECT_EQ(p.resident, p.all);
        }
        EXPECT_EQ(ZNODE(3, 5), 1.5);
        EXPECT_EQ(ZNODE(PILES + 1, MXNODE), -2.25);
        EXPECT_EQ(XEQ(PILES, 2), 7.0);
        EXPECT_EQ(ZNODE(3, 4), 0.0);
    }
}

// A group of as many piles as the input takes: the rows reach the cap
// entry NPILES+1, the last row of the pile-entry tables (a bounds-checked
// build stops at a row beyond a table).
TEST(PilePagesParallel, TheLargestGroupStaysWithinEveryTable) {
    omp_set_num_threads(4);
    NPILES = MXPIL;
    ZNODE(MXPIL + 1, MXNODE) = -1.0;
    PILEPAGES();
    EXPECT_EQ(ZNODE(MXPIL + 1, MXNODE), -1.0);
    const Pages p = pages_of(pile_rows(ZNODE, 1, MXPIL + 1));
    EXPECT_EQ(p.resident, p.all);
}

}  // namespace
}  // namespace kesta
