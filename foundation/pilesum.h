// The frame of the parallel pile loops: the pile entries 1..NPILES handed
// out to the threads of a team; each entry's contribution goes into its own
// slot (PILESUM) and the records written while it is handled into its own
// record block (PILEREC); after the loop the slots are added up and the
// blocks written out, both in pile order, so every thread count gives the
// result and the files of one thread.
#pragma once

#include <omp.h>

#include <algorithm>
#include <array>
#include <cstddef>
#include <span>

#include "io/files.h"
#include "model/pileloop.h"

namespace kesta {

// body(i) handles pile entry i on one of `threads` threads (at least one)
// with its records going into PILEREC(i); after the loop, for i = 1..npiles
// in that order, after(i) runs and then the records of entry i are written
// out.
template <class Body, class After>
void pile_loop(int npiles, int threads, const Body& body, const After& after) {
    io::begin_captures();
    // The piles differ in cost and the processors in speed: each thread
    // takes the next pile as soon as it is done with one, so no thread waits
    // for a slower one's block of piles.
#pragma omp parallel for schedule(dynamic, 1) num_threads(std::max(threads, 1))
    for (int i = 1; i <= npiles; ++i) {
        io::set_capture(&PILEREC(i));
        body(i);
        io::set_capture(nullptr);
    }
    io::end_captures();
    for (int i = 1; i <= npiles; ++i) {
        after(i);
        PILEREC(i).replay();
    }
}

// body(i) writes the records of pile entry i, on `threads` threads; the
// files receive them in pile order.
template <class Body>
void pile_loop_records(int npiles, int threads, const Body& body) {
    pile_loop(npiles, threads, body, [](int) {});
}

// body(i, part) adds pile entry i into part (zero at the start), on the
// threads of the count set last; total (which the caller has set) receives
// the parts of entries 1..npiles in that order.
template <std::size_t M, class Body>
void pile_loop_sum(std::array<double, M>& total, int npiles, const Body& body) {
    static_assert(M <= static_cast<std::size_t>(MXSUM), "a contribution fits its slot");
    pile_loop(
        npiles, omp_get_max_threads(),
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
