// Huge pages for the large pile-entry tables.  A large group writes the
// along-pile result tables and the p-y blocks of every entry for the first
// time in its first load case: at 4 KB a page that is tens of thousands of
// page faults, most of the serial time of such a run.  Where the system
// offers transparent huge pages, the part of a table a run uses is backed
// by 2 MB pages instead.  This is a hint only: the contents of a table do
// not change, and nothing happens for a range under 2 MB (small groups keep
// their small footprint) or where the system does not offer it.
#pragma once

#include <cstddef>
#include <cstdint>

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

}  // namespace kesta
