// The frame of the parallel pile loops: the pile entries 1..NPILES handed
// out to the threads of a team; each entry's contribution goes into its own
// slot (PILESUM) and the records written while it is handled into its own
// record block (PILEREC); after a window of the loop the slots are added up
// and the blocks written out, both in pile order, so every thread count
// gives the result and the files of one thread.
#pragma once

#include <omp.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "input/progress.h"
#include "io/files.h"
#include "io/pileloop.h"
#include "io/region.h"
#include "model/run_state.h"

namespace kesta {

// body(i) handles pile entry i on one of `threads` threads (at least one),
// with its records going into a block of its own; for i = 1..npiles in that order,
// after(i) runs and then the records of entry i are written out, on the
// thread that called the loop.  The entries go through in windows of
// `window` entries (at least one).  While the threads handle a window, the
// calling thread first writes out the one before (its blocks are the other
// half of PILEREC) and then joins them, so the files are written while the
// next entries are handled and a loop whose entries write much keeps only
// two windows' records in memory.  Each thread keeps one stop poll
// (LoopStopPoll) for the whole loop, which the pile solutions it runs
// share: a stop request is seen within the poll interval however short
// each solution is.
//
// The first exception of a body or of after() ends the loop (RegionFault):
// the entries not yet begun are skipped, the records not yet written out
// are dropped, and the exception goes on after the region, with every
// thread's capture and the captures themselves ended.
template <class Body, class After>
void pile_loop(int npiles, int threads, int window, const Body& body, const After& after) {
    if (npiles < 1) return;
    int width = std::clamp(window, 1, MXPIL1);
    if (npiles > width) width = std::min(width, MXPIL1 / 2);
    const int windows = (npiles + width - 1) / width;
    const auto block = [width](int w, int i) -> io::RecordBlock& {
        return PILEREC((w % 2) * width + (i - 1 - (w * width)) + 1);
    };
    RegionFault fault;
    io::begin_captures();
#pragma omp parallel num_threads(std::max(threads, 1))
    {
        // Each thread's stop poll of the whole loop: the pile solutions it runs
        // share its clock.
        LoopStopPoll poll;
        const LoopPollScope scope(poll);
        for (int w = 0; w <= windows; ++w) {
            // The calling thread writes out the window before this one.
#pragma omp master
            if (w > 0) {
                const int first = (w - 1) * width + 1, last = std::min(npiles, w * width);
                fault.run([&] {
                    for (int i = first; i <= last; ++i) {
                        after(i);
                        block(w - 1, i).replay();
                    }
                });
            }
            // The piles differ in cost and the processors in speed: each thread
            // takes the next pile as soon as it is done with one, so no thread
            // waits for a slower one's block of piles.  The loop's end waits for
            // every thread, so both halves are free again before the next window.
            const int first = w * width + 1, last = w < windows ? std::min(npiles, (w + 1) * width) : 0;
#pragma omp for schedule(dynamic, 1)
            for (int i = first; i <= last; ++i) {
                fault.run([&] {
                    io::set_capture(&block(w, i));
                    body(i);
                });
                io::set_capture(nullptr);
            }
        }
    }
    io::end_captures();
    if (fault.failed()) {
        // Nothing of a broken loop reaches the files or a later loop.
        for (int k = 1; k <= std::min(2 * width, MXPIL1); ++k) PILEREC(k) = io::RecordBlock{};
        fault.rethrow();
    }
}

// Pile entries per thread in a window of a records-only loop: enough that
// the threads seldom wait for each other at the end of a window, few
// enough that two windows' records stay small beside the run's tables.
constexpr int RECORD_WINDOW_PER_THREAD = 16;

// The window of a records loop on `threads` threads.
constexpr int record_window(int threads) { return RECORD_WINDOW_PER_THREAD * std::max(threads, 1); }

// body(i) writes the records of pile entry i, on `threads` threads; the
// files receive them in pile order.
template <class Body>
void pile_loop_records(int npiles, int threads, const Body& body) {
    pile_loop(npiles, threads, record_window(threads), body, [](int) {});
}

// body(i, part) adds pile entry i into part (zero at the start), on the
// threads of the count set last (on the calling thread alone below
// PARALLEL_MIN_PILES entries); total (which the caller has set) receives
// the parts of entries 1..npiles in that order.  The iterations write
// next to nothing and go through in one window; the final passes of a
// point, which write every pile's results, in windows of a records loop,
// so that their records are written out while the next piles are handled.
template <std::size_t M, class Body>
void pile_loop_sum(std::array<double, M>& total, int npiles, const Body& body) {
    static_assert(M <= static_cast<std::size_t>(MXSUM), "a contribution fits its slot");
    const int threads = team_size(npiles, omp_get_max_threads());
    pile_loop(
        npiles, threads, KFLAG == KFLAG_ITERATE ? npiles : record_window(threads),
        [&](int i) {
            const std::span<double, M> part(PILESUM(i).v.data(), M);
            std::fill(part.begin(), part.end(), 0.0);
            body(i, part);
        },
        [&](int i) {
            const std::array<double, MXSUM>& part = PILESUM(i).v;
            for (std::size_t k = 0; k < M; ++k) total[k] += part[k];
        });
}

}  // namespace kesta
