// The pages of the pile-entry tables committed before the pile loops: after
// PILEPAGES the rows 1..NPILES+1 of the tables the pile loops write (node
// rows, equivalent depths, pile-head results, the loops' slots, the p-y and
// lateral-solution blocks) are resident on any thread count, every value in
// them as it was.
#include <gtest/gtest.h>

#include <omp.h>

#include <cstddef>
#include <span>

#include "io/pileloop.h"
#include "model/input.h"
#include "model/pages.h"
#include "model/pycache.h"
#include "model/results.h"
#include "model/working.h"
#include "run/steps.h"
#include "tests/support/fresh_state.h"
#include "tests/support/resident.h"

namespace kesta {
namespace {

TEST(PilePagesParallel, RowsOfThePilesAreResidentWithTheirValues) {
    constexpr int PILES = 600;
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        // Each pass starts from the fresh state, whose large tables have no pages.
        test::fresh_run();
        omp_set_num_threads(threads);
        NPILES = PILES;
        // Before any value is written: once a run has asked for huge pages
        // over the table, one written value can commit a whole 2 MB page.
        const std::span<std::byte> znode = pile_rows(ZNODE, 1, PILES + 1);
        ASSERT_LT(test::resident_pages(znode).resident, test::resident_pages(znode).all) << "the fresh state drops the table's pages";
        ZNODE(3, 5) = 1.5;
        ZNODE(PILES + 1, MXNODE) = -2.25;
        XEQ(PILES, 2) = 7.0;

        PILEPAGES();

        for (std::span<std::byte> r : {znode, pile_rows(ZNODEP, 1, PILES + 1), pile_rows(XEQ, 1, PILES + 1),
                                       pile_rows(LNODE1, 1, PILES + 1),
                                       pile_rows(PHDCUR, 1, PILES + 1), pile_rows(PILESUM, 1, PILES + 1),
                                       pile_rows(PYBLK, 1, PILES + 1), pile_rows(LLPBLK, 1, PILES + 1)}) {
            const test::Pages p = test::resident_pages(r);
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
    const test::Pages p = test::resident_pages(pile_rows(ZNODE, 1, MXPIL + 1));
    EXPECT_EQ(p.resident, p.all);
}

}  // namespace
}  // namespace kesta
