// KSTATSET and KSTATFAIL: the order-independent combination of the codes the
// pile solutions store into KSTAT.  Writes KSTAT only.
#include "pile/pilestat.h"

#include <atomic>

#include "model/control.h"

namespace kesta {

void KSTATSET(int code) {
    std::atomic_ref<int> k(KSTAT);
    if (code == KSTAT_PILE_OPEN) {
        k.store(KSTAT_PILE_OPEN, std::memory_order_relaxed);
        return;
    }
    // Any other code fills an empty status only: it never hides a 1, and a
    // 1 stored later replaces it.
    int empty = KSTAT_NONE;
    k.compare_exchange_strong(empty, code, std::memory_order_relaxed);
}

bool KSTATFAIL() {
    return std::atomic_ref<int>(KSTAT).load(std::memory_order_relaxed) == KSTAT_PILE_OPEN;
}

}  // namespace kesta
