// One bending plane of a laterally loaded pile on its finite-difference
// nodes, shared by the lateral solvers: the head rows, the forward recursion
// of the five-diagonal system, the tip rows with the back substitution, the
// closure test and the head moment and head force of a solution, and the
// displacement of a node relative to the soil movement; the working storage
// and the set-up the lateral solvers share, and the springs a solution
// stood on (LlpSprings).
//
// Slot numbering (n = NINCR increments, t = n+4): slots 1, 2 and n+7 hold
// zero, slot 3 is the imaginary node above the head, slot 4 the head,
// slot t the tip, slots t+1 and t+2 the imaginary nodes below the tip.  The
// deflection of slot k is y(k) = A(k) + B(k) y(k+1) + C(k) y(k+2).
//
// The difference equation centred on slot k, times h^4, is the form of
// (EI y'')'' + P y'' + Es y = w: the second difference of the products
// EI x (second difference of y) at slots k-1, k, k+1, plus the axial term.
#pragma once

#include <cmath>

#include "input/endcodes.h"
#include "input/progress.h"
#include "model/control.h"
#include "pile/pilesub.h"

namespace kesta {

// The arrays of one plane (slot-indexed).
struct LlpPlane {
    PileSlots y;       // deflection
    PileSlots yprev;   // deflection of the previous solution
    PileSlots EI;      // flexural rigidity (slots 4..t+1)
    PileSlots P;       // axial load (slots 4..t)
    PileSlots w;       // distributed load of the solution (with the movement part)
    PileSlots wplain;  // distributed load without the soil-movement part
    PileSlots A, B, C; // recursion coefficients
};

// The flexural rigidities of slots 4..t+1 of pile entry `pile` (property
// set b) at its node depths: of the first plane in ei1 and, when ei2 is
// given, of the second.  Within an analysis point the entry's block holds
// them after its first solution and they are read back from there.
void llp_section_ei(int pile, int b, int t, PileSlots& ei1, PileSlots* ei2);

// Head rows: y(4) = yh and the imaginary slot 3 from the connection code
// (1 pinned: zero moment; 2 fixed: head slope (y(5)-y(3))/(2h) = slope; any
// other code: EI(4) y''(4) = Ks (y'(4) - slope)).
void llp_head_rows(LlpPlane& pl, int code, double yh, double slope, double Ks, double h);

// Forward recursion over slots 5..t with the secant moduli Es (slot-indexed),
// of one plane or of both planes of a pile at once (the same arithmetic per
// plane; one pass lets the two independent recursions overlap).
void llp_forward(LlpPlane& pl, const PileSlots& Es, double h, int t);
void llp_forward(LlpPlane& p1, LlpPlane& p2, const PileSlots& Es, double h, int t);

// The two tip conditions (zero moment, zero shear with the axial-load term)
// solved for y(t+1), y(t+2), then the back substitution of slots t..1; of
// one plane or of both planes at once.
void llp_tip_and_back(LlpPlane& pl, double h, int t);
void llp_tip_and_back(LlpPlane& p1, LlpPlane& p2, double h, int t);

// Keeps the deflections of slots 4..t as the previous solution.
void llp_keep(LlpPlane& pl, int t);

// How closely a solution has closed: Open while a node of a plane moved by
// TOLDEF or more since the previous solution; Plain when every slot 4..t of
// every plane moved by less than TOLDEF (the closure of the controls);
// Asked when, besides, every node moved by at most `closure` of the largest
// deflection of the solution (of either plane), the accuracy the rigid cap
// asks for when its iteration works on the error of the pile responses
// (PileAsk closure; 0: Plain is Asked).  A solution at rest moves by 0 and closes
// at the second solution.
enum class LlpClosure { Open, Plain, Asked };
LlpClosure llp_closed(const LlpPlane& pl, int t, double closure);
LlpClosure llp_closed(const LlpPlane& p1, const LlpPlane& p2, int t, double closure);

// Displacement of a node relative to the soil movement, as the p-y curves
// take it: in one bending plane the signed y - my, in two the magnitude of
// (y - my, z - mz).  Without movement my and mz hold zero.
inline double llp_relative(double y, double my) { return y - my; }
inline double llp_relative(double y, double my, double z, double mz) {
    const double dy = y - my, dz = z - mz;
    return std::sqrt(dy * dy + dz * dz);
}

// Head moment -EI(4) y''(4), and the lateral head force as the equilibrium
// of the whole pile: the trapezoidal sum over slots 4..t of the spring
// forces Es (y - m), m the plane's node-indexed soil movement (zero without
// movement), less the plain distributed loads of every slot.  A pile that
// moves with the soil thus carries no force.
double llp_head_moment(const LlpPlane& pl, double h);
double llp_head_force(const LlpPlane& pl, const PileSlots& Es, const PileSlots& m, double h, int t);

// Non-closure of a solution of pile entry `pile` within MAXITP iterations:
// the warning on the results file and the runtime log, KSTAT = 1.
void llp_no_closure(int pile);

// The springs a solution stood on: its secant moduli and the flexural
// rigidities of its planes (EI2 unused by one plane).  A solution on given
// springs is linear in the head displacements, so differences of it give
// the pile's secant head stiffness, exact for a pile that follows a uniform
// soil movement.
struct LlpSprings {
    PileSlots Es, EI1, EI2;
};

// The working storage of a lateral solution beside its planes (a local of
// the solver, on the calling thread; every slot starts at zero).
struct LlpWork {
    PileSlots Es;               // secant soil modulus (slot-indexed)
    PileSlots rel;              // displacement relative to the soil movement (slot-indexed)
    PileSlots fsm;              // modulus times movement (slot-indexed, input curves)
    PileSlots smy, smz;         // soil movement (node-indexed; smz zero in one plane)
    PileSlots nes, nfsm, nprc;  // node-indexed p-y results
    PileSlots load;             // node-indexed distributed-load buffer
    PileSlots axd, axf;         // axial movement and force along the pile (slot-indexed)
};

// The head of one plane: connection code, head deflection, the slope a
// fixed head imposes, rotational spring (see llp_head_rows).
struct LlpHead {
    int code;
    double yh, slope, Ks;
};

// The set-up every lateral solution of pile entry `pile` shares, on fresh
// working storage: the axial solution's values axd, axf; the soil movement
// at the nodes at the share `share` of the movements (PileAsk share; along
// the second direction too when there are two planes);
// the distributed loads; the axial load of the planes (the axial force
// along the pile where it varies, else P); the flexural rigidities of the
// section (and of the moment-curvature tables at no deflection); the head
// rows on those rigidities.  The initial moduli are the solver's own.
void llp_set_up(int pile, double P, const PileSlots& axd, const PileSlots& axf, double share,
                LlpWork& w, LlpPlane& pl, const LlpHead& head);
void llp_set_up(int pile, double P, const PileSlots& axd, const PileSlots& axf, double share,
                LlpWork& w, LlpPlane& p1, const LlpHead& h1, LlpPlane& p2, const LlpHead& h2);

// With soil movement the plane's load of slots 4..t follows the moduli Es:
// Es times the node-indexed movement m plus the plain load; without it the
// load stays the plain one.
void llp_movement_load(LlpPlane& pl, const PileSlots& Es, const PileSlots& m, int t);

// How a secant iteration ended.
enum class LlpEnd {
    Closed,  // closed within MAXITP iterations
    Open,    // not closed by MAXITP
    Status,  // the p-y curves left a non-zero status word, or a stop request
};

// The secant iteration of a lateral solution.  solve() computes one solution
// on the current moduli (keeping the previous deflections), closed() tests
// every node of every plane (llp_closed), update() sets the moduli from
// the curves at the new deflections and returns false on a status word.
// The first solution is always followed by a second, then closure at the
// accuracy asked, else new moduli, up to MAXITP iterations; a solution
// that closes within TOLDEF alone by then has closed too (the accuracy
// asked beyond TOLDEF is as close as the iteration gets within MAXITP).
// Every iteration passes the stop poll (LoopStopPoll; inside a pile loop
// the thread's poll of the loop, so its clock runs on from one solution to
// the next): a request, or an end code that another pile left in the
// status word IERR, ends it; after such an end code a solution does not
// begin.
template <class Solve, class Closed, class Update>
LlpEnd llp_iterate(int& IERR, Solve solve, Closed closed, Update update) {
    if (StatusWord(IERR).get() != 0) return LlpEnd::Status;
    LoopStopPoll own;
    LoopStopPoll& poll = loop_stop_poll(own);
    for (int iter = 1;; ++iter) {
        solve();
        const LlpClosure c = iter != 1 ? closed() : LlpClosure::Open;
        if (c == LlpClosure::Asked) return LlpEnd::Closed;
        if (iter + 1 > MAXITP) return c == LlpClosure::Plain ? LlpEnd::Closed : LlpEnd::Open;
        if (poll.stop(IERR)) return LlpEnd::Status;
        if (!update()) return LlpEnd::Status;
    }
}

}  // namespace kesta
