// The pages of a byte range that are resident, for the tests of the first
// write of large tables.
#pragma once

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace kesta::test {

// The whole pages within a range, and how many of them are resident
// ({-1, -1} when the system cannot tell).
struct Pages {
    long resident = 0, all = 0;
};

inline Pages resident_pages(std::span<const std::byte> r) {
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

}  // namespace kesta::test
