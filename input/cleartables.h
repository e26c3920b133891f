// Clearing of whole tables or of their leading rows, planes or entries, to
// the value of a fresh process (zero, or blanks for texts).  Shared by the
// clearing of the input tables and of the working tables at the start of a
// run, which take the tables and their extents from the lists of model/
// (model/declare.inc).
#pragma once

#include <algorithm>

#include "model/limits.h"

namespace kesta {

// Extents that are not a number of rows: the whole table, or none of it.
constexpr int CLEAR_WHOLE = -1;
constexpr int CLEAR_KEPT = -2;

// Rows 1..n to clear: the filled extent or the current count, within the table.
inline int clear_extent(int used, int count, int limit) {
    return std::min(limit, std::max({used, count, 0}));
}

// A number back to its fresh value, unless it is kept.
template <class T, class V>
void clear_value(T& t, V fresh, int extent) {
    if (extent != CLEAR_KEPT) t = static_cast<T>(fresh);
}

// A table, text or record back to zeros or blanks: whole, by its first n
// rows (planes, entries), or not at all when kept.
template <class T>
void clear_table(T& t, int extent) {
    if (extent == CLEAR_KEPT) return;
    if constexpr (requires { t.clear_entries(1, 1); }) {
        t.clear_entries(1, extent == CLEAR_WHOLE ? MXPIL1 : extent);
    } else if constexpr (requires { typename T::value_type; }) {
        using V = typename T::value_type;
        if (extent == CLEAR_WHOLE)
            t.fill(V{});
        else if constexpr (requires { t.fill_planes(V{}, 1, 1); })
            t.fill_planes(V{}, 1, extent);
        else if constexpr (requires { t.fill_rows(V{}, 1, 1); })
            t.fill_rows(V{}, 1, extent);
        else
            t.fill(V{}, 1, extent);
    } else {
        t = T{};
    }
}

// Whole tables, for the plate model's tables, which are not in a list.
template <class... T>
void clear_all(T&... t) {
    (t.fill(typename T::value_type{}), ...);
}

}  // namespace kesta
