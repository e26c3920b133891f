// The frame of the parallel pile loops: the pile entries 1..NPILES shared out
// in contiguous blocks (static schedule) over the threads of the count set
// last, one private sum per thread, and the private sums added into the
// result in the order of the threads, so a fixed thread count repeats its
// result bit for bit.
#pragma once

#include <omp.h>

#include <array>
#include <cstddef>

namespace kesta {

// Adds the private sums of the threads of the enclosing parallel region into
// total, in the order of the threads (called by every thread of the team).
template <std::size_t M>
void add_in_thread_order(std::array<double, M>& total, const std::array<double, M>& part) {
    const int team = omp_get_num_threads();
#pragma omp for ordered schedule(static, 1)
    for (int t = 0; t < team; ++t) {
#pragma omp ordered
        for (std::size_t k = 0; k < M; ++k) total[k] += part[k];
    }
}

// body(i, part) adds pile entry i into the thread's private sum part (zero
// at the start); the sums are added into total.
template <std::size_t M, class Body>
void pile_loop_sum(std::array<double, M>& total, int npiles, const Body& body) {
#pragma omp parallel shared(total)
    {
        std::array<double, M> part{};
#pragma omp for schedule(static)
        for (int i = 1; i <= npiles; ++i) body(i, part);
        add_in_thread_order(total, part);
    }
}

}  // namespace kesta
