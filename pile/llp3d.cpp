// LLP3D, the three-dimensional laterally loaded pile: set-up of both bending
// planes (llp_set_up: soil movement, distributed loads, axial load,
// flexural rigidity, head rows), the initial moduli and the secant
// iteration to closure (the springs at the displacement relative to the
// soil movement), and the head forces; llp3d_on_springs, the one solution
// on given springs.  Writes KSTAT (1 on non-closure), the status word
// through the p-y curves, the non-closure warning on the results file and
// the log, and of the pile entry solved its node block's subgrade moduli
// (NODEBLK) and its kept solution (LLPBLK).
#include "pile/llp3d.h"

#include <cmath>
#include <cstring>

#include "curves/pycurve.h"
#include "input/endcodes.h"
#include "input/lookups.h"
#include "model/control.h"
#include "model/input.h"
#include "model/pycache.h"
#include "model/run_state.h"
#include "model/working.h"
#include "pile/pilesub.h"
#include "pile/presult.h"

namespace kesta {

namespace {

// Initial secant moduli from the subgrade modulus: zero above the top of the
// soil profile, k times the depth below the ground line elsewhere.  They
// depend on the pile entry's input alone: within an analysis point the
// first solution of the entry keeps them in its node block and every later
// one reads them back.
void subgrade_moduli(int pile, int n, PileSlots& Es) {
    NodePile* block = PYPOINT != 0 ? &NODEBLK(pile) : nullptr;
    if (block != nullptr && block->epoint == PYPOINT) {
        for (int k = 4; k <= n + 4; ++k) Es(k) = block->es[static_cast<std::size_t>(k - 1)];
        return;
    }
    int L = 1;
    for (int j = 1; j <= n + 1; ++j) {
        const double z = ZNODE(pile, j);
        if (L <= NLAYER && XTOP(L) <= z) ++L;
        const double k = SPKDEF(z);
        Es(j + 3) = L == 1 ? 0.0 : k * (z - GFREE(pile) - GTOP(pile));
    }
    if (block == nullptr) return;
    for (int k = 4; k <= n + 4; ++k) block->es[static_cast<std::size_t>(k - 1)] = Es(k);
    block->epoint = PYPOINT;
}

// Whether the kept solution m of a force vector stood on bitwise the
// inputs given (and on the state of the force vector: its analysis point,
// cap-pass diameter and closure accuracy, in the iteration phase).
bool same_solution(const LlpPile& m, double yh, double th1, double zh, double th2, double P,
                   const PileSlots& axd, const PileSlots& axf, double closure) {
    const auto same = [](double a, double b) { return std::memcmp(&a, &b, sizeof a) == 0; };
    return m.stamp != 0 && m.stamp == LLPSTAMP && m.point == PYPOINT && m.capdiam == KCAPDIAM &&
           same(m.closure, closure) && KFLAG == KFLAG_ITERATE && same(m.yh, yh) &&
           same(m.th1, th1) && same(m.zh, zh) && same(m.th2, th2) && same(m.P, P) &&
           std::memcmp(m.axd.all().data(), axd.all().data(), sizeof(double) * MXNODE) == 0 &&
           std::memcmp(m.axf.all().data(), axf.all().data(), sizeof(double) * MXNODE) == 0;
}

// The displacement of every node relative to the soil movement, into rel
// (slot-indexed: node j at slot j + 3).
void relative_displacement(int n, Llp3dWork& w) {
    for (int j = 1; j <= n + 1; ++j)
        w.rel(j + 3) = llp_relative(w.p1.y(j + 3), w.smy(j), w.p2.y(j + 3), w.smz(j));
}

// New secant moduli from the deflections of both planes, the curves taken
// at the magnitude of the displacement relative to the soil movement; the
// soil-movement loads follow the moduli.  False when the p-y curves left a
// non-zero status word.
bool update_moduli(int pile, int b, int n, Llp3dWork& w, int& IERR) {
    const int nodes = n + 1;
    relative_displacement(n, w);
    if (KPYIN == 1 && IPYSET(pile) > 0) {
        PYSECM(pile, w.rel, w.Es, w.smy, w.smz, w.fsm);
    } else {
        PYCURVE(b, IERR, pile, pile, w.rel.slice(4, nodes), w.nes.slice(1, nodes),
                w.smy.slice(1, nodes), w.smz.slice(1, nodes), w.nfsm.slice(1, nodes),
                w.nprc.slice(1, nodes));
        if (StatusWord(IERR).get() != 0) return false;
        for (int j = 1; j <= nodes; ++j) w.Es(j + 3) = w.nes(j);
    }
    llp_movement_load(w.p1, w.Es, w.smy, TIPSLOT(n));
    llp_movement_load(w.p2, w.Es, w.smz, TIPSLOT(n));
    return true;
}

// Set-up of both planes on fresh working storage.  The first plane's
// rotation term is minus the rotation about axis 3, so a fixed head imposes
// the slope -th1 (and -th2).
void set_up(int pile, double yh, double th1, double zh, double th2, double P, const PileSlots& axd,
            const PileSlots& axf, double share, Llp3dWork& w) {
    llp_set_up(pile, P, axd, axf, share, w, w.p1, LlpHead{ICONN(pile), yh, -th1, PSPRING(pile)}, w.p2,
               LlpHead{ICONNZ(pile), zh, -th2, PSPRY(pile)});
}

// Initial secant moduli: the input curves at the set-up's relative
// displacement, else the subgrade modulus.
void initial_moduli(int pile, int n, Llp3dWork& w) {
    if (KPYIN == 1 && IPYSET(pile) > 0) {
        relative_displacement(n, w);
        PYSECM(pile, w.rel, w.Es, w.smy, w.smz, w.fsm);
    } else {
        subgrade_moduli(pile, n, w.Es);
    }
}

void head_forces(const Llp3dWork& w, double h, int t, double& V1, double& V2, double& M1,
                 double& M2) {
    M1 = llp_head_moment(w.p1, h);
    M2 = llp_head_moment(w.p2, h);
    V1 = llp_head_force(w.p1, w.Es, w.smy, h, t);
    V2 = llp_head_force(w.p2, w.Es, w.smz, h, t);
}

}  // namespace

void LLP3D(int pile, double yh, double th1, double zh, double th2, double P, double T,
           double& V1, double& V2, double& M1, double& M2, int& IERR,
           std::span<const double, 6> dloc, std::span<const double, 36> tmat,
           const PileSlots& axd, const PileSlots& axf, const PileAsk& ask, LlpSprings* kept,
           LlpReuse reuse) {
    V1 = V2 = M1 = M2 = 0.0;
    // The force vector's own solution again: its warning, its forces, its springs.
    if (reuse != LlpReuse::None && StatusWord(IERR).get() == 0 &&
        same_solution(LLPBLK(pile), yh, th1, zh, th2, P, axd, axf, ask.closure)) {
        const LlpPile& m = LLPBLK(pile);
        if (m.open) llp_no_closure(pile);
        V1 = m.V1;
        V2 = m.V2;
        M1 = m.M1;
        M2 = m.M2;
        if (kept != nullptr) *kept = LlpSprings{m.es, m.ei1, m.ei2};
        return;
    }
    const int b = IPROP(pile);
    const double h = HINC(b);
    const int n = NINCR(b);
    const int t = TIPSLOT(n);

    Llp3dWork w;  // every slot starts at zero
    set_up(pile, yh, th1, zh, th2, P, axd, axf, ask.share, w);
    initial_moduli(pile, n, w);
    const LlpEnd end = llp_iterate(
        IERR,
        [&] {
            if (NMPSET > 0 && KEIPRV == 1) {
                EIMPH1(pile, P, w.p1.EI, w.p1.y);
                EIMPH2(pile, P, w.p2.EI, w.p2.y);
            }
            llp_forward(w.p1, w.p2, w.Es, h, t);
            llp_keep(w.p1, t);
            llp_keep(w.p2, t);
            llp_tip_and_back(w.p1, w.p2, h, t);
            if (NMPSET > 0 && KEIPRV == 0) {
                EIMPH1(pile, P, w.p1.EI, w.p1.y);
                EIMPH2(pile, P, w.p2.EI, w.p2.y);
            }
        },
        [&] { return llp_closed(w.p1, w.p2, t, ask.closure); },
        [&] { return update_moduli(pile, b, n, w, IERR); });
    if (end == LlpEnd::Status) return;
    // Not closed: the warning, and the last solution stands.
    if (end == LlpEnd::Open) llp_no_closure(pile);

    head_forces(w, h, t, V1, V2, M1, M2);
    if (kept != nullptr) *kept = LlpSprings{w.Es, w.p1.EI, w.p2.EI};
    if (reuse == LlpReuse::Keep && KFLAG == KFLAG_ITERATE && LLPSTAMP != 0) {
        LlpPile& m = LLPBLK(pile);
        m.stamp = LLPSTAMP;
        m.point = PYPOINT;
        m.capdiam = KCAPDIAM;
        m.closure = ask.closure;
        m.open = end == LlpEnd::Open;
        m.yh = yh;
        m.th1 = th1;
        m.zh = zh;
        m.th2 = th2;
        m.P = P;
        m.axd = axd;
        m.axf = axf;
        m.V1 = V1;
        m.V2 = V2;
        m.M1 = M1;
        m.M2 = M2;
        m.es = w.Es;
        m.ei1 = w.p1.EI;
        m.ei2 = w.p2.EI;
    }
    // Final passes of a point: the results (KFLAG 1) or the equivalent
    // stiffnesses (KFLAG 2) of the solution.
    if (KFLAG != KFLAG_ITERATE) PRESULT3D(pile, w, P, T, V1, V2, M1, M2, dloc, tmat);
}

void llp3d_on_springs(int pile, double yh, double th1, double zh, double th2, double P,
                      double& V1, double& V2, double& M1, double& M2, const PileSlots& axd,
                      const PileSlots& axf, const PileAsk& ask, const LlpSprings& springs) {
    const int b = IPROP(pile);
    const double h = HINC(b);
    const int t = TIPSLOT(NINCR(b));

    Llp3dWork w;  // every slot starts at zero
    // The head rows stand on the set-up's rigidities, as in the iteration.
    set_up(pile, yh, th1, zh, th2, P, axd, axf, ask.share, w);
    w.Es = springs.Es;
    w.p1.EI = springs.EI1;
    w.p2.EI = springs.EI2;
    llp_movement_load(w.p1, w.Es, w.smy, t);
    llp_movement_load(w.p2, w.Es, w.smz, t);
    llp_forward(w.p1, w.p2, w.Es, h, t);
    llp_tip_and_back(w.p1, w.p2, h, t);
    head_forces(w, h, t, V1, V2, M1, M2);
}

}  // namespace kesta
