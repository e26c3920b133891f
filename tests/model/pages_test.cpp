// The bytes of the leading pile-entry rows of a table: from the first byte
// of row 1 to the last byte of row n, for every shape of table a list holds,
// no further than a table's last row, and no further than a table sized at
// run time has rows.
#include <gtest/gtest.h>

#include <cstddef>
#include <memory>

#include "model/pages.h"
#include "model/results.h"
#include "model/table.h"

namespace kesta {
namespace {

template <class T, class First, class Last>
void expect_rows(T& t, int n, const First* first, const Last* last_end) {
    const std::span<std::byte> r = pile_rows(t, 1, n);
    EXPECT_EQ(static_cast<const void*>(r.data()), static_cast<const void*>(first));
    EXPECT_EQ(static_cast<const void*>(r.data() + r.size()), static_cast<const void*>(last_end));
}

TEST(PileRows, LeadingRowsOfEveryShape) {
    auto one = std::make_unique<Table<double, Dim<1, 50>>>();
    expect_rows(*one, 7, &(*one)(1), &(*one)(7) + 1);

    auto two = std::make_unique<Table<int, Dim<1, 50>, Dim<1, 9>>>();
    expect_rows(*two, 7, &(*two)(1, 1), &(*two)(7, 9) + 1);

    auto three = std::make_unique<Table<double, Dim<1, 20>, Dim<1, 3>, Dim<1, 4>>>();
    expect_rows(*three, 5, &(*three)(1, 1, 1), &(*three)(5, 3, 4) + 1);

    auto along = std::make_unique<AlongPileTable>();
    expect_rows(*along, 3, along->entry(1).data(), along->entry(3).data() + along->entry(3).size());
}

// The pile-entry rows of a run reach NPILES+1, one beyond a table of the
// pile entries alone: such a table gives the rows it has.
TEST(PileRows, NoRowBeyondATablesLast) {
    auto two = std::make_unique<Table<int, Dim<1, 50>, Dim<1, 9>>>();
    expect_rows(*two, 51, &(*two)(1, 1), &(*two)(50, 9) + 1);
    auto one = std::make_unique<Table<double, Dim<1, 50>>>();
    expect_rows(*one, 60, &(*one)(1), &(*one)(50) + 1);
    auto along = std::make_unique<AlongPileTable>();
    expect_rows(*along, MXPIL1 + 1, along->entry(1).data(),
                along->entry(MXPIL1).data() + along->entry(MXPIL1).size());
}

TEST(PileRows, ATableSizedAtRunTimeGivesTheRowsItHas) {
    Sized2<double, 4> sized;
    sized.size_to(5);
    expect_rows(sized, 3, &sized(1, 1), &sized(3, 4) + 1);
    expect_rows(sized, 9, &sized(1, 1), &sized(5, 4) + 1);
    Sized2<double, 4> empty;
    EXPECT_TRUE(pile_rows(empty, 1, 4).empty());
    auto one = std::make_unique<Table<double, Dim<1, 50>>>();
    EXPECT_TRUE(pile_rows(*one, 1, 0).empty());
}

}  // namespace
}  // namespace kesta
