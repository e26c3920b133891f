// The frame of every parallel region of the engine: no exception leaves a
// region, and a loop over piles goes parallel only where its work pays.
//
// An exception thrown by the work of a region (memory exhausted while a
// thread writes its records, an index beyond a table in a test build) would
// end the process from inside the OpenMP runtime.  A RegionFault keeps the
// first one instead: every piece of work of the region runs through run(),
// which catches what the piece throws; once one piece has thrown, the
// pieces not yet begun are skipped, so the other threads finish their
// current piece and then pass quickly over the rest of the region's work
// (every thread still meets each worksharing loop and barrier of the
// region).  After the region the thread that opened it calls rethrow(), and
// the exception goes its ordinary way, in the end to the entry's end code.
//
// Starting the threads of a team costs more than a pile of a small group
// takes: below PARALLEL_MIN_PILES pile entries a loop runs on the calling
// thread alone (team_size), so the runtime never wakes its other threads,
// and a small run costs the same whatever the caller's waiting policy of
// idle threads.  The threshold is the same for every loop over piles.
//
// The OpenMP runtime itself may fail to start a team's threads: GCC's
// runtime then prints "Thread creation failed" and ends the process with
// status 1, with nothing the engine can catch (that status is never an end
// code the engine returns: it stores 1 for no run).
#pragma once

#include <omp.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <span>
#include <vector>

#include "model/pages.h"

namespace kesta {

// Pile entries below which a parallel loop runs on the calling thread.
constexpr int PARALLEL_MIN_PILES = 32;

// The team of a loop over `piles` entries for which `threads` were asked.
constexpr int team_size(int piles, int threads) {
    return piles < PARALLEL_MIN_PILES ? std::min(threads, 1) : threads;
}

// The first exception thrown by the work of one parallel region.  Created
// by the thread that opens the region, before it; on cache lines of its
// own, which are written only when a piece throws.
class alignas(64) RegionFault {
public:
    // piece() unless a piece of the region has thrown already; what it
    // throws is kept when it is the first, dropped otherwise.
    template <class Piece>
    void run(const Piece& piece) noexcept {
        if (failed()) return;
        try {
            piece();
        } catch (...) {
            keep(std::current_exception());
        }
    }

    bool failed() const noexcept { return failed_.load(std::memory_order_acquire); }

    // On the thread that opened the region, after it: the kept exception
    // goes on from here.
    void rethrow() const {
        if (failed()) std::rethrow_exception(first_);
    }

private:
    void keep(std::exception_ptr e) noexcept {
#pragma omp critical(kesta_region_fault)
        if (!failed_.load(std::memory_order_relaxed)) {
            first_ = std::move(e);
            failed_.store(true, std::memory_order_release);
        }
    }

    std::atomic<bool> failed_{false};
    std::exception_ptr first_;
};

// body(k) for k = 0 .. n - 1, shared out on the team of the count set last
// in blocks of nearly equal length (static schedule), on the calling thread
// alone when the loop's work stands for fewer than PARALLEL_MIN_PILES pile
// entries (`piles`).  The first exception of a body goes on after the loop.
template <class Body>
void parallel_for(long n, long piles, const Body& body) {
    RegionFault fault;
#pragma omp parallel for schedule(static) if (piles >= PARALLEL_MIN_PILES)
    for (long k = 0; k < n; ++k) fault.run([&] { body(k); });
    fault.rethrow();
}

// body(a, b) for every piece [a, b) of the byte ranges, shared out on the
// team like parallel_for: the pieces end at multiples of PAGE_PIECE bytes
// (and at the ends of the ranges), so no page or cache line is in the
// pieces of two threads.  For the first write of large tables: most of its
// cost is the kernel's clearing of the pages, which threads that write
// neighbouring pages of one table make wait on each other.
constexpr std::uintptr_t PAGE_PIECE = 64 * 1024;

template <class Body>
void pieces_shared(std::span<const std::span<std::byte>> ranges, long piles, const Body& body) {
    const auto address = [](const std::byte* p) { return reinterpret_cast<std::uintptr_t>(p); };
    const auto base = [&](const std::span<std::byte>& r) { return address(r.data()) / PAGE_PIECE; };
    // starts[r]: the number of pieces of the ranges before range r.
    std::vector<long> starts(ranges.size() + 1, 0);
    for (std::size_t r = 0; r < ranges.size(); ++r) {
        const std::span<std::byte>& range = ranges[r];
        const long pieces =
            range.empty() ? 0
                          : static_cast<long>((address(range.data()) + range.size() - 1) / PAGE_PIECE - base(range) + 1);
        starts[r + 1] = starts[r] + pieces;
    }
    parallel_for(starts.back(), piles, [&](long k) {
        const auto r = static_cast<std::size_t>(std::upper_bound(starts.begin(), starts.end(), k) - starts.begin() - 1);
        const std::span<std::byte>& range = ranges[r];
        const std::uintptr_t lo = address(range.data()), hi = lo + range.size();
        const std::uintptr_t start = (base(range) + static_cast<std::uintptr_t>(k - starts[r])) * PAGE_PIECE;
        body(range.data() + (std::max(lo, start) - lo), range.data() + (std::min(hi, start + PAGE_PIECE) - lo));
    });
}

// The pages of the byte ranges committed on the team, their contents as
// they are (commit_pages).
inline void commit_pages_shared(std::span<const std::span<std::byte>> ranges, long piles) {
    pieces_shared(ranges, piles, commit_pages);
}

}  // namespace kesta
