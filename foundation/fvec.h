// The parallel pile loops of the cap solutions: the force vector (FVEC,
// FVEC2D) and the tangent stiffness (STIFF, STIFF2D) of all pile entries at
// the cap origin, and the thread-count rule of every parallel region (SETTHR).
// A tangent is formed plainly or with the lateral solutions held on their
// springs (Tangent, model/pileask.h), in both dimensions alike.  Every
// loop takes what the cap's frame asks of it (PileAsk: the share of load
// and soil movement, the closure of the lateral solutions, the tangent
// kind) as an argument and hands it to every pile's solutions.
//
// Pattern: the calling thread clears the result, sets the thread count and
// reads the clock; the threads take the pile entries 1..NPILES one at a
// time; every entry's contribution is kept apart and the contributions are
// added into the result in pile order, so the result is the same bit for
// bit on any thread count.
#pragma once

#include <span>

#include "pile/piltran.h"

namespace kesta {

// The thread count for p processors, requested count nthusr (0 automatic),
// npiles pile entries and flag 1 for an output section (at most 2 threads).
int THREADCOUNT(int p, int nthusr, int npiles, int flag);

// The thread count of the regions that follow: the rule with the processor
// count of the runtime, within the runtime's thread limit; 1 for fewer than
// PARALLEL_MIN_PILES pile entries (io/region.h).
int TEAMSIZE(int nthusr, int npiles, int flag);

// Applies the rule with the processor count of the runtime: updates the case
// and run maxima and asks the runtime for that many threads.  nproc is not
// used by the rule.
void SETTHR(int nthusr, int nproc, int& nthmax, int& nthmx2, int npiles, int flag);

// F: the force the piles exert on the cap at the origin for the cap
// displacement u (origin); the sum over pile entries 1..NPILES.  In the
// iteration phase each pile entry's lateral solution is kept (LLPBLK,
// LLPSTAMP) for the tangent that follows: between a force vector and its
// tangent nothing but the cap displacement may change what a pile
// solution depends on (the group factors, the cap-pass diameter and the
// analysis point stay as they are).
void FVEC(std::span<double, 6> F, std::span<const double, 6> u, int& IERR, const PileAsk& ask);

// K: the sum of the pile-head tangent stiffnesses (PILESTF, formed as
// ask.tangent says) moved to the origin, 6 x 6 column-major; each pile's
// lateral solutions whose inputs are bitwise those of the force vector's
// last kept solution of the pile take that solution.
void STIFF(std::span<double, 36> K, std::span<const double, 6> u, int& IERR, const PileAsk& ask);

// F: the two-dimensional force vector at the origin (vertical, horizontal,
// moment) for the cap displacement u (vertical, horizontal, rotation); the
// sum over the pile rows 1..NPILES of T transposed times PNUM (P, V, M),
// T the origin-to-pile-axes matrix of the row.
void FVEC2D(std::span<double, 3> F, std::span<const double, 3> u, int& IERR, const PileAsk& ask);

// K: the tangent of the rows at the origin, 3 x 3 column-major: column j
// the central difference of the force vector over u(j) +- s(j), s the
// steps tangent_steps (pile/piltran.h) of the full steps h at the cap's
// state.  Plain: of the whole force vector (FVEC2D at u - s(j), then at
// u + s(j)); Secant:
// row by row, every row's lateral solution held on the springs of its
// solution at u (llp2d_on_springs).
void STIFF2D(std::span<double, 9> K, std::span<const double, 3> u, std::span<const double, 3> h,
             int& IERR, const PileAsk& ask);

}  // namespace kesta
