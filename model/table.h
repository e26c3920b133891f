// Tables indexed the way the engine's algorithms index them (fixed-size, and
// below them those whose first dimension is sized at run time):
// every dimension has its own lower bound (1 unless stated) and upper bound,
// so SECNLI(s,0) or ZNODE(G,i) read exactly as written in the algorithms.
//
// Storage is row-major (the last index varies fastest), so the along-pile
// row of one pile entry is contiguous and piles on different threads never
// share a cache line.  Index checks are compiled in when KESTA_BOUNDS_CHECK
// is defined (test builds); an index outside its bounds there is a
// programming fault and stops the process with a message naming the bounds.
#pragma once

#include <array>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <span>
#include <type_traits>
#include <vector>

namespace kesta {

// One dimension: indices LO..HI.
template <int LO, int HI>
struct Dim {
    static_assert(HI >= LO, "empty dimension");
    static constexpr int lo = LO;
    static constexpr int hi = HI;
    static constexpr std::size_t n = static_cast<std::size_t>(HI - LO + 1);
};

[[noreturn]] inline void table_index_fault(int index, int lo, int hi) {
    std::fprintf(stderr, "kesta: table index %d outside %d..%d\n", index, lo, hi);
    std::abort();
}

template <class D>
constexpr std::size_t table_offset(int i) {
#ifdef KESTA_BOUNDS_CHECK
    if (i < D::lo || i > D::hi) table_index_fault(i, D::lo, D::hi);
#endif
    return static_cast<std::size_t>(i - D::lo);
}

// Stores x in a table slot only when its bits change.  The pile loops keep
// per-entry values in tables whose neighbouring slots belong to entries on
// other threads: a store of the value already there would still take the
// cache line from them.
template <class T>
void store_changed(T& slot, const T& x) {
    if (std::memcmp(&slot, &x, sizeof(T)) != 0) slot = x;
}

// Table<T, Dim<..>...>: a fixed-size table of one to three dimensions.
template <class T, class... D>
class Table;

template <class T, class D1>
class Table<T, D1> {
public:
    using value_type = T;
    static constexpr int lo = D1::lo;
    static constexpr int hi = D1::hi;
    static constexpr std::size_t size() { return D1::n; }

    T& operator()(int i) { return v_[table_offset<D1>(i)]; }
    const T& operator()(int i) const { return v_[table_offset<D1>(i)]; }

    // Elements first..first+count-1 as a contiguous span.
    std::span<T> slice(int first, int count) {
        check_range(first, count);
        return std::span<T>(v_.data() + (first - lo), static_cast<std::size_t>(count));
    }
    std::span<const T> slice(int first, int count) const {
        check_range(first, count);
        return std::span<const T>(v_.data() + (first - lo), static_cast<std::size_t>(count));
    }
    std::span<T> all() { return std::span<T>(v_); }
    std::span<const T> all() const { return std::span<const T>(v_); }
    void fill(const T& x) { v_.fill(x); }
    // Sets elements first..first+count-1 to x.
    void fill(const T& x, int first, int count) {
        for (auto& e : slice(first, count)) e = x;
    }

private:
    static void check_range(int first, int count) {
#ifdef KESTA_BOUNDS_CHECK
        if (count < 0) table_index_fault(count, 0, static_cast<int>(D1::n));
        if (count > 0) {
            table_offset<D1>(first);
            table_offset<D1>(first + count - 1);
        }
#else
        (void)first;
        (void)count;
#endif
    }
    std::array<T, D1::n> v_{};
};

template <class T, class D1, class D2>
class Table<T, D1, D2> {
public:
    using value_type = T;
    using Row = Table<T, D2>;
    static constexpr int lo = D1::lo;  // bounds of the first index
    static constexpr int hi = D1::hi;

    T& operator()(int i, int j) { return rows_[table_offset<D1>(i)](j); }
    const T& operator()(int i, int j) const { return rows_[table_offset<D1>(i)](j); }

    // The second-index row of first index i, itself a 1-D table.
    Row& row(int i) { return rows_[table_offset<D1>(i)]; }
    const Row& row(int i) const { return rows_[table_offset<D1>(i)]; }

    void fill(const T& x) {
        for (auto& r : rows_) r.fill(x);
    }
    // Clears rows first..first+count-1 only.
    void fill_rows(const T& x, int first, int count) {
        for (int i = first; i < first + count; ++i) row(i).fill(x);
    }

private:
    std::array<Row, D1::n> rows_{};
};

template <class T, class D1, class D2, class D3>
class Table<T, D1, D2, D3> {
public:
    using value_type = T;
    using Plane = Table<T, D2, D3>;
    static constexpr int lo = D1::lo;  // bounds of the first index
    static constexpr int hi = D1::hi;

    T& operator()(int i, int j, int k) { return planes_[table_offset<D1>(i)](j, k); }
    const T& operator()(int i, int j, int k) const { return planes_[table_offset<D1>(i)](j, k); }

    Plane& plane(int i) { return planes_[table_offset<D1>(i)]; }
    const Plane& plane(int i) const { return planes_[table_offset<D1>(i)]; }
    typename Plane::Row& row(int i, int j) { return plane(i).row(j); }
    const typename Plane::Row& row(int i, int j) const { return plane(i).row(j); }

    void fill(const T& x) {
        for (auto& p : planes_) p.fill(x);
    }
    void fill_planes(const T& x, int first, int count) {
        for (int i = first; i < first + count; ++i) plane(i).fill(x);
    }

private:
    std::array<Plane, D1::n> planes_{};
};

// Shorthands for the common 1-based tables.
template <class T, int N>
using Arr1 = Table<T, Dim<1, N>>;
template <class T, int N1, int N2>
using Arr2 = Table<T, Dim<1, N1>, Dim<1, N2>>;
template <class T, int N1, int N2, int N3>
using Arr3 = Table<T, Dim<1, N1>, Dim<1, N2>, Dim<1, N3>>;

// Tables whose first dimension is sized at run time: rows 1..rows(), each a
// fixed-size table of the remaining dimensions (or one value).  They hold no
// storage until sized, and release it when sized to 0.  Sizing is the only
// operation that allocates; every entry is zero (or a default value) after it.
template <class T, class... D>
class Sized {
public:
    using Row = std::conditional_t<sizeof...(D) == 0, T, Table<T, D...>>;
    using value_type = T;

    int rows() const { return static_cast<int>(v_.size()); }
    // n rows, all cleared; 0 releases the storage.
    void size_to(int n) {
        release();
        if (n > 0) v_.resize(static_cast<std::size_t>(n));
    }
    void release() { std::vector<Row>().swap(v_); }
    // Bytes of one row.
    static constexpr std::size_t row_bytes() { return sizeof(Row); }

    Row& row(int i) { return v_[offset(i)]; }
    const Row& row(int i) const { return v_[offset(i)]; }
    Row& plane(int i) { return row(i); }
    const Row& plane(int i) const { return row(i); }

    template <class... I>
    T& operator()(int i, I... j) {
        if constexpr (sizeof...(I) == 0)
            return row(i);
        else
            return row(i)(j...);
    }
    template <class... I>
    const T& operator()(int i, I... j) const {
        if constexpr (sizeof...(I) == 0)
            return row(i);
        else
            return row(i)(j...);
    }

    void fill(const T& x) {
        for (auto& r : v_) fill_row(r, x);
    }
    // Rows first..first+count-1.
    void fill_rows(const T& x, int first, int count) {
        for (int i = first; i < first + count; ++i) fill_row(row(i), x);
    }
    void fill(const T& x, int first, int count) { fill_rows(x, first, count); }

    // One-dimensional tables: entries first..first+count-1 as a span.
    std::span<T> slice(int first, int count) {
        static_assert(sizeof...(D) == 0);
        check_range(first, count);
        return std::span<T>(v_.data() + (first - 1), static_cast<std::size_t>(count));
    }
    std::span<const T> slice(int first, int count) const {
        static_assert(sizeof...(D) == 0);
        check_range(first, count);
        return std::span<const T>(v_.data() + (first - 1), static_cast<std::size_t>(count));
    }

private:
    static void fill_row(Row& r, const T& x) {
        if constexpr (sizeof...(D) == 0)
            r = x;
        else
            r.fill(x);
    }
    std::size_t offset(int i) const {
#ifdef KESTA_BOUNDS_CHECK
        if (i < 1 || i > rows()) table_index_fault(i, 1, rows());
#endif
        return static_cast<std::size_t>(i - 1);
    }
    void check_range(int first, int count) const {
#ifdef KESTA_BOUNDS_CHECK
        if (count < 0) table_index_fault(count, 0, rows());
        if (count > 0) {
            offset(first);
            offset(first + count - 1);
        }
#else
        (void)first;
        (void)count;
#endif
    }
    std::vector<Row> v_;
};

template <class T>
using Sized1 = Sized<T>;
template <class T, int N2>
using Sized2 = Sized<T, Dim<1, N2>>;
template <class T, int N2, int N3>
using Sized3 = Sized<T, Dim<1, N2>, Dim<1, N3>>;

}  // namespace kesta
