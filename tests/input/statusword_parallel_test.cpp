// The status word as the threads of a pile loop share it: the first end
// code stored stays, on one thread and on many.
#include <gtest/gtest.h>

#include <omp.h>

#include <set>

#include "input/endcodes.h"

namespace kesta {
namespace {

TEST(StatusWord, TheFirstCodeStoredStays) {
    int word = 0;
    StatusWord status(word);
    EXPECT_EQ(status.get(), 0);
    status.set(IERR_XGAMMA);
    status.set(IERR_BELOW);
    EXPECT_EQ(word, IERR_XGAMMA);
    EXPECT_EQ(status.get(), IERR_XGAMMA);
    // A word set before it is shared keeps its code too.
    int earlier = IERR_STOPPED;
    StatusWord(earlier).set(IERR_SANDPHI);
    EXPECT_EQ(earlier, IERR_STOPPED);
}

// Every thread stores a code of its own after reading the word: exactly one
// of the codes stays, and a thread that reads after its own store never
// finds the word back at 0.
TEST(StatusWordParallel, OneOfTheThreadsCodesStays) {
    const int codes[] = {IERR_BELOW, IERR_BELOW2D, IERR_ROCKC, IERR_XGAMMA, IERR_XCOHES,
                         IERR_XPHI, IERR_SILTPHI, IERR_SANDPHI};
    for (int round = 0; round < 20; ++round) {
        int word = 0;
        int zero_after_store = 0;
#pragma omp parallel num_threads(8) reduction(+ : zero_after_store)
        {
            StatusWord status(word);
            const int t = omp_get_thread_num();
            if (status.get() == 0) status.set(codes[t % 8]);
            if (status.get() == 0) ++zero_after_store;
        }
        EXPECT_EQ(zero_after_store, 0);
        EXPECT_EQ(std::set<int>(std::begin(codes), std::end(codes)).count(word), 1u) << word;
    }
}

}  // namespace
}  // namespace kesta
