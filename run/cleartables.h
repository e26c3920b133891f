// Clearing of whole tables or of their leading rows, planes or entries, to
// the value of a fresh process (zero, or blanks for texts).  Shared by the
// clearing of the input tables and of the working tables at the start of a
// run.
#pragma once

#include <algorithm>

namespace kesta {

// Rows 1..n to clear: the filled extent or the current count, within the table.
inline int clear_extent(int used, int count, int limit) {
    return std::min(limit, std::max({used, count, 0}));
}

template <class... T>
void clear_all(T&... t) {
    (t.fill(typename T::value_type{}), ...);
}
template <class... T>
void clear1(int n, T&... t) {
    (t.fill(typename T::value_type{}, 1, n), ...);
}
template <class... T>
void clear2(int n, T&... t) {
    (t.fill_rows(typename T::value_type{}, 1, n), ...);
}
template <class... T>
void clear3(int n, T&... t) {
    (t.fill_planes(typename T::value_type{}, 1, n), ...);
}

}  // namespace kesta
