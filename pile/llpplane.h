// One bending plane of a laterally loaded pile on its finite-difference
// nodes, shared by the lateral solvers: the head rows, the forward recursion
// of the five-diagonal system, the tip rows with the back substitution, the
// closure test and the head moment and head force of a solution.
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

// Whether every slot 4..t moved by less than tol since the previous solution.
bool llp_closed(const LlpPlane& pl, int t, double tol);

// Head moment -EI(4) y''(4) and lateral head force: the trapezoidal sum of
// the soil reactions Es y over slots 4..t less the loads of every slot.
double llp_head_moment(const LlpPlane& pl, double h);
double llp_head_force(const LlpPlane& pl, const PileSlots& Es, double h, int t);

// Non-closure of a solution of pile entry `pile` within MAXITP iterations:
// the warning on the results file and the runtime log, KSTAT = 1.
void llp_no_closure(int pile);

// Es := Eold + relax (Es - Eold) over slots 4..t.
void llp_relax(PileSlots& Es, const PileSlots& Eold, double relax, int t);

// Weight of the new moduli in the under-relaxed iteration.
constexpr double LLPRELAX = 0.4;

// How a secant iteration ended.
enum class LlpEnd {
    Closed,  // closed within MAXITP iterations
    Open,    // not closed by MAXITP
    Status,  // the p-y curves left a non-zero status word
};

// The secant iteration of a lateral solution.  solve() computes one solution
// on the current moduli (keeping the previous deflections), closed(tol)
// tests every node of every plane against tol, update(r) sets the moduli
// from the curves at the new deflections, Es := Eold + r (Enew - Eold), and
// returns false on a status word.  With relax 1 this is the plain iteration:
// the first solution is always followed by a second, then closure against
// TOLDEF, else new moduli, up to MAXITP iterations.  With relax below 1 the
// moduli are under-relaxed until the solutions change by less than
// relax x TOLDEF; the next moduli are then taken unrelaxed, and only a
// solution on unrelaxed moduli may close.
template <class Solve, class Closed, class Update>
LlpEnd llp_iterate(double relax, Solve solve, Closed closed, Update update) {
    bool plain = true;  // the moduli of the latest solution are the curves' own
    for (int iter = 1;; ++iter) {
        solve();
        if (iter != 1 && plain && closed(TOLDEF)) return LlpEnd::Closed;
        if (iter + 1 > MAXITP) return LlpEnd::Open;
        plain = relax == 1.0 || (iter != 1 && closed(relax * TOLDEF));
        if (!update(plain ? 1.0 : relax)) return LlpEnd::Status;
    }
}

// The plain iteration; a solution that has not closed by MAXITP is set up
// again by setup() (false on a status word) and solved with under-relaxed
// moduli.  Open only when that does not close either.
template <class Setup, class Solve, class Closed, class Update>
LlpEnd llp_solve(Setup setup, Solve solve, Closed closed, Update update) {
    const LlpEnd r = llp_iterate(1.0, solve, closed, update);
    if (r != LlpEnd::Open) return r;
    if (!setup()) return LlpEnd::Status;
    return llp_iterate(LLPRELAX, solve, closed, update);
}

}  // namespace kesta
