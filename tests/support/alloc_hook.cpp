// The replacement of the global operator new of tests/support/alloc_hook.h.
// Outside a counting period an allocation costs one relaxed load more than
// the library's own operator.
#include "tests/support/alloc_hook.h"

#include <omp.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "tests/support/sanitized.h"

namespace {

std::atomic<bool> g_counting{false};
std::atomic<long> g_count{0};
std::atomic<long> g_from{0};

}  // namespace

namespace kesta::test {

#ifdef KESTA_TEST_SANITIZED
bool refusals() { return false; }
#else
bool refusals() { return true; }
#endif

void refuse_in_regions(long from) {
    g_count.store(0);
    g_from.store(from);
    g_counting.store(true);
}

long stop_refusing() {
    g_counting.store(false);
    g_from.store(0);
    return g_count.load();
}

}  // namespace kesta::test

#ifndef KESTA_TEST_SANITIZED

void* operator new(std::size_t n) {
    if (g_counting.load(std::memory_order_relaxed) && omp_get_level() > 0) {
        const long k = g_count.fetch_add(1) + 1;
        const long from = g_from.load();
        if (from > 0 && k >= from) throw std::bad_alloc();
    }
    if (void* p = std::malloc(n > 0 ? n : 1)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }

#endif
