// The index check of the tables sized at run time: in a bounds-checked
// build the first and the last row of a sized table and a slice that ends
// on the last row are taken, and the row before the first, the row after
// the last, a slice one row too long and any row of a table not sized stop
// the process with the bounds in the message.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "model/table.h"

namespace kesta {
namespace {

#ifdef KESTA_BOUNDS_CHECK
constexpr bool kChecked = true;
#else
constexpr bool kChecked = false;
#endif

class SizedIndexCheck : public ::testing::Test {
protected:
    void SetUp() override {
        if (!kChecked) GTEST_SKIP() << "table indices are checked in bounds-checked builds only";
        // The process has OpenMP threads: the child starts afresh.
        GTEST_FLAG_SET(death_test_style, "threadsafe");
        rows.size_to(3);
        values.size_to(3);
    }
    Sized2<int, 4> rows;
    Sized1<double> values;
};

TEST_F(SizedIndexCheck, FirstAndLastRowsAreTaken) {
    EXPECT_EXIT(
        {
            rows(1, 1) = 1;
            rows(3, 4) = 2;
            values(1) = 1.0;
            values(3) = 2.0;
            values.slice(1, 3)[2] = 3.0;
            values.slice(3, 1)[0] = 4.0;
            std::exit(rows(1, 1) + rows(3, 4) == 3 && values(3) == 4.0 ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}

TEST_F(SizedIndexCheck, RowsBeyondEitherEndStopTheProcess) {
    EXPECT_DEATH(rows(0, 1) = 1, "table index 0 outside 1\\.\\.3");
    EXPECT_DEATH(rows(4, 1) = 1, "table index 4 outside 1\\.\\.3");
    EXPECT_DEATH(rows.row(4), "table index 4 outside 1\\.\\.3");
    EXPECT_DEATH(values(0) = 1.0, "table index 0 outside 1\\.\\.3");
    EXPECT_DEATH(values(4) = 1.0, "table index 4 outside 1\\.\\.3");
    EXPECT_DEATH(values.slice(2, 3), "table index 4 outside 1\\.\\.3");
    EXPECT_DEATH(values.slice(0, 1), "table index 0 outside 1\\.\\.3");
}

TEST_F(SizedIndexCheck, TableNotSizedHasNoRow) {
    Sized1<double> none;
    EXPECT_DEATH(none(1) = 1.0, "table index 1 outside 1\\.\\.0");
    values.size_to(0);
    EXPECT_DEATH(values(1) = 1.0, "table index 1 outside 1\\.\\.0");
}

// A slot takes every value whose bits differ from its own, the zero of the
// other sign among them.
TEST(StoreChanged, EveryChangeOfTheBitsIsStored) {
    double slot = 0.0;
    store_changed(slot, -0.0);
    EXPECT_TRUE(std::signbit(slot));
    store_changed(slot, 0.0);
    EXPECT_FALSE(std::signbit(slot));
    store_changed(slot, 2.5);
    EXPECT_EQ(slot, 2.5);
    store_changed(slot, 2.5);
    EXPECT_EQ(slot, 2.5);
}

}  // namespace
}  // namespace kesta
