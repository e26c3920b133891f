// The soil code the tests give as a code that is no row of the table of
// criteria: the largest code of the table plus one, so that a row added to
// the table leaves every such test as it was.
#pragma once

#include <algorithm>

#include "model/criteria.h"

namespace kesta::test {

inline constexpr int NO_ROW_CODE = [] {
    int largest = 0;
    for (const soil::Criterion& c : soil::CRITERIA) largest = std::max(largest, c.code);
    return largest + 1;
}();
static_assert(!soil::is_row(NO_ROW_CODE));

}  // namespace kesta::test
