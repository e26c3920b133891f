// LLP3D: one pile of the three-dimensional foundation under given head
// displacements, bent in two lateral planes on nonlinear soil springs;
// returns the lateral head forces and head moments.
#pragma once

#include <span>

#include "model/pileask.h"
#include "pile/llpplane.h"

namespace kesta {

// The working storage of one solution: the shared arrays and both planes.
// It lives on the calling thread (a local of the solver).
struct Llp3dWork : LlpWork {
    LlpPlane p1, p2;  // first plane (y, about axis 3), second plane (z, about axis 2)
};

// pile: entry; yh, th1: head deflection and rotation term of the first plane
// (component 2 and minus component 6 of the pile-axis head displacements);
// zh, th2: those of the second plane (components 3 and 5); P: head axial
// force times PFAXL; T: head torque.  Outputs V1, V2 (lateral head forces),
// M1, M2 (head moments).  IERR: the status word.  dloc: pile-axis head
// displacements; tmat: pile-axis to global 6 x 6 (column-major); axd, axf:
// axial movement and force along the pile (slot-indexed).
//
// A solution that does not close within MAXITP iterations writes its
// warning, sets KSTAT = 1 and returns the head forces of its last solution,
// which the final passes of a point record as the pile's results.
//
// kept, when given, receives the springs of the solution.
//
// reuse: how the solution takes part in the force vector's kept solutions
// (LLPBLK, in the iteration phase only).  A solution that is not None and
// whose inputs are bitwise those of the pile entry's kept solution of the
// force vector in force (LLPSTAMP) is that solution: it writes the kept
// solution's non-closure warning (and KSTAT) as the solution would, and
// returns its forces and springs without solving.  Keep also keeps a
// solution it computes (one that ended closed or open) as the entry's.
enum class LlpReuse { None, Reuse, Keep };
void LLP3D(int pile, double yh, double th1, double zh, double th2, double P, double T,
           double& V1, double& V2, double& M1, double& M2, int& IERR,
           std::span<const double, 6> dloc, std::span<const double, 36> tmat,
           const PileSlots& axd, const PileSlots& axf, const PileAsk& ask,
           LlpSprings* kept = nullptr, LlpReuse reuse = LlpReuse::None);

// The one solution of pile entry `pile` on given springs (those LLP3D kept
// of a solution of the same analysis point): the set-up of LLP3D, then the
// moduli and rigidities of `springs`, the soil-movement loads following the
// moduli, and one linear solve of both planes for the head forces.  No
// secant iteration, no rigidity update, no closure test or warning, no
// results pass, no status word: linear in the head displacements.
// Arguments as for LLP3D.
void llp3d_on_springs(int pile, double yh, double th1, double zh, double th2, double P,
                      double& V1, double& V2, double& M1, double& M2, const PileSlots& axd,
                      const PileSlots& axf, const PileAsk& ask, const LlpSprings& springs);

}  // namespace kesta
