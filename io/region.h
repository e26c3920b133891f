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
#include <exception>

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

}  // namespace kesta
