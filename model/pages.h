// Huge pages for the large pile-entry tables.  A large group writes the
// along-pile result tables and the p-y blocks of every entry for the first
// time in its first load case: at 4 KB a page that is tens of thousands of
// page faults, most of the serial time of such a run.  Where the system
// offers transparent huge pages, the part of a table a run uses is backed
// by 2 MB pages instead.  This is a hint only: the contents of a table do
// not change, and nothing happens for a range under 2 MB (small groups keep
// their small footprint) or where the system does not offer it.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>

#if defined(__linux__)
#include <sys/mman.h>
#endif

namespace kesta {

// Asks for huge pages over the whole 2 MB pieces of [p, p + bytes).
inline void prefer_huge_pages(const void* p, std::size_t bytes) {
#if defined(__linux__) && defined(MADV_HUGEPAGE)
    constexpr std::uintptr_t HUGEPAGE = std::uintptr_t{2} << 20;
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    const std::uintptr_t lo = (at + HUGEPAGE - 1) / HUGEPAGE * HUGEPAGE;
    const std::uintptr_t hi = (at + bytes) / HUGEPAGE * HUGEPAGE;
    if (hi > lo) (void)madvise(reinterpret_cast<void*>(lo), hi - lo, MADV_HUGEPAGE);
#else
    (void)p;
    (void)bytes;
#endif
}

// The pages of [a, b) committed, their contents as they are: asked of the
// system in one call where it offers that, else each page written once
// with the value it holds (a write that is no read first, so a page is
// committed by one fault).
inline void commit_pages(std::byte* a, std::byte* b) {
    if (b <= a) return;
    constexpr std::uintptr_t PAGE = 4096;
#if defined(__linux__) && defined(MADV_POPULATE_WRITE)
    const auto lo = reinterpret_cast<std::uintptr_t>(a) / PAGE * PAGE;
    const auto hi = reinterpret_cast<std::uintptr_t>(b);
    if (madvise(reinterpret_cast<void*>(lo), hi - lo, MADV_POPULATE_WRITE) == 0) return;
#endif
    for (std::byte* p = a; p < b;) {
        __atomic_fetch_or(reinterpret_cast<unsigned char*>(p), 0, __ATOMIC_RELAXED);
        const auto at = reinterpret_cast<std::uintptr_t>(p);
        p += (at / PAGE + 1) * PAGE - at;
    }
}

// The bytes of rows first..last of a table whose first index is the pile
// entry (an along-pile table's entries, a table's planes or rows, or the
// values of a one-dimensional table), no further than the table's last row
// (for a table sized at run time, the last row it has).
template <class T>
std::span<std::byte> pile_rows(T& t, int first, int last) {
    if constexpr (requires { t.rows(); })
        last = std::min(last, t.rows());
    else
        last = std::min(last, T::hi);
    if (last < first) return {};
    const auto at = [&t](int i) -> std::span<std::byte> {
        if constexpr (requires { t.entry(i); })
            return std::as_writable_bytes(t.entry(i));
        else if constexpr (requires { t.plane(i); })
            return std::as_writable_bytes(std::span(&t.plane(i), 1));
        else if constexpr (requires { t.row(i); })
            return std::as_writable_bytes(std::span(&t.row(i), 1));
        else
            return std::as_writable_bytes(std::span(&t(i), 1));
    };
    const std::span<std::byte> a = at(first), b = at(last);
    return {a.data(), static_cast<std::size_t>(b.data() + b.size() - a.data())};
}

}  // namespace kesta
