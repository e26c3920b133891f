// The per-case solution status KSTAT as the pile solutions report into it.
// The pile solutions run on every thread of the parallel pile loops and
// report two codes: 1, a lateral solution did not close (the cap iteration
// fails), and 4, an axial t-z march did not converge (its last values stand;
// the iteration goes on).  Whatever the order in which piles and threads
// report, a 1 is never replaced by a 4.
#pragma once

namespace kesta {

// Reports code 1 or 4 into KSTAT: 1 is always stored, 4 only while KSTAT is
// still 0.  Lock-free (one compare-and-swap on the 32-bit word), so it may be
// called from inside the parallel pile loops.
void KSTATSET(int code);

// True when the pile solutions of the latest evaluation failed the cap
// iteration (KSTAT = 1).
bool KSTATFAIL();

}  // namespace kesta
