// LLP2D, the two-dimensional laterally loaded pile row: set-up of the
// bending plane (llp_set_up), the initial moduli and the secant iteration
// to closure on the shared plane frame (the springs at the deflection
// relative to the soil movement), the head forces, and in the final passes the
// row's results (PHEADST2D) or its equivalent stiffnesses, also those of a
// solution that did not close.  Writes KSTAT (1 on non-closure), the status
// word through the p-y curves, the non-closure warning, and the row's own
// rows of PHDCUR/PHDMIN/PHDMAX, PALCUR/PALMIN/PALMAX, EQSTOP, EQSPOS, EQSLAT.
// llp2d_on_springs: the one solution on given springs.
#include "pile/llp2d.h"

#include <cmath>

#include "curves/pycurve.h"
#include "input/endcodes.h"
#include "input/lookups.h"
#include "model/control.h"
#include "model/input.h"
#include "model/pytables.h"
#include "model/results.h"
#include "model/run_state.h"
#include "model/working.h"
#include "pile/matinv.h"
#include "pile/pilesub.h"
#include "pile/presult.h"

namespace kesta {

namespace {

const double EPS14 = double(1e-14f);

// Generated p-y curves at the relative deflections rel of the nodes:
// moduli into Es.  False when the curves left a non-zero status word.
bool evaluate_curves(int pile, int b, int nodes, Llp2dWork& w, int& IERR) {
    PYCURVE(b, IERR, pile, pile, w.rel.slice(4, nodes), w.nes.slice(1, nodes), w.smy.slice(1, nodes),
            w.smz.slice(1, nodes), w.nfsm.slice(1, nodes), w.nprc.slice(1, nodes));
    if (StatusWord(IERR).get() != 0) return false;
    for (int j = 1; j <= nodes; ++j) w.Es(j + 3) = w.nes(j);
    return true;
}

// New secant moduli from the deflections of the solution, the curves taken
// at the deflection relative to the soil movement; the soil-movement load
// follows the moduli.
bool update_moduli(int pile, int b, int n, Llp2dWork& w, int& IERR) {
    const int nodes = n + 1;
    for (int j = 1; j <= nodes; ++j) w.rel(j + 3) = llp_relative(w.p.y(j + 3), w.smy(j));
    if (KPYIN == 1 && IPYSET(pile) > 0) {
        PYSECM(pile, w.rel, w.Es, w.smy, w.smz, w.fsm);
    } else if (!evaluate_curves(pile, b, nodes, w, IERR)) {
        return false;
    }
    llp_movement_load(w.p, w.Es, w.smy, TIPSLOT(n));
    return true;
}

// Set-up of the plane on fresh working storage; a fixed head imposes the
// head slope th.
void set_up(int pile, double yh, double th, double P, const PileSlots& axd, const PileSlots& axf,
            double share, Llp2dWork& w) {
    llp_set_up(pile, P, axd, axf, share, w, w.p, LlpHead{ICONN(pile), yh, th, PSPRING(pile)});
}

// Initial secant moduli: with input curves numerically the distance below
// the head; otherwise the curves at a deflection falling linearly from yh at
// the head to 0 at the tip.  False when the curves left a non-zero status
// word.
bool initial_moduli(int pile, double yh, Llp2dWork& w, int& IERR) {
    const int b = IPROP(pile);
    const int n = NINCR(b);
    if (KPYIN == 1 && IPYSET(pile) > 0) {
        for (int k = 4; k <= TIPSLOT(n); ++k) w.Es(k) = (k - 4) * HINC(b);
        return true;
    }
    for (int j = 1; j <= n + 1; ++j) {
        const float frac = static_cast<float>(j - 1) / static_cast<float>(n);
        w.rel(j + 3) = llp_relative(yh * (1.0 - double(frac)), w.smy(j));
    }
    return evaluate_curves(pile, b, n + 1, w, IERR);
}

// The results pass (KFLAG 1) and the stiffness pass (KFLAG 2).
void record(int pile, Llp2dWork& w, double P, double V, double M, std::span<const double, 3> dloc,
            std::span<const double, 9> tmat) {
    const int b = IPROP(pile);
    const double h = HINC(b);
    const int n = NINCR(b);
    const int t = TIPSLOT(n);
    PlaneResults r;
    plane_results(w.p, w.Es, h, t, r);

    if (KFLAG == KFLAG_STIFFNESS) {
        EQSTOP(pile, 1) = P;
        EQSTOP(pile, 2) = std::fabs(dloc[0]) > EPS14 ? P / dloc[0] : 0.0;
        EQSTOP(pile, 3) = h;
        for (int j = 1; j <= n + 1; ++j) {
            const int k = j + 3;
            EQSPOS(pile, k) = (j - 1) * h;
            EQSLAT(pile, k) = std::fabs(w.p.y(k)) > EPS14 ? r.p(k) / w.p.y(k) : 0.0;
        }
        return;
    }

    const std::array<double, 3> R{P, V, M};
    std::array<double, 3> G{};
    MATVEC3(G, tmat, R, 1);
    const double cb = std::cos(GBATR(pile)), sb = std::sin(GBATR(pile));
    const double head = section_demand(pile, b, ZNODEP(pile, 1), w.p.P(4), r.M(4), 0.0, r.V(4), 0.0,
                                       false)
                            .stress;
    PHEADST2D(pile, {dloc[0] * cb - w.p.y(4) * sb, dloc[0] * sb + w.p.y(4) * cb, r.S(4), G[0], G[1],
                     M, head, dloc[0], w.p.y(4), r.S(4), P, V, M, head});

    const bool axial_varies = KAXVAR == 1 && ILSCUR(pile) <= 0;
    PileSlots zero, ax, gv, gh, mom, af, st, mr, vr;
    for (int k = 4; k <= t; ++k) {
        const SectionDemand sd = section_demand(pile, b, ZNODEP(pile, k - 3), w.p.P(k), r.M(k), 0.0,
                                                r.V(k), 0.0, false);
        mom(k) = -r.M(k);
        mr(k) = ICOMB == ICOMB_CASES ? 0.0 : sd.mratio;
        vr(k) = ICOMB == ICOMB_CASES ? 0.0 : sd.vratio;
        // The spring force on the pile: the modulus times the deflection
        // relative to the soil.
        r.p(k) = w.Es(k) * llp_relative(w.p.y(k), w.smy(k - 3));
        ax(k) = axial_varies ? w.axd(k) : 0.0;
        af(k) = axial_varies ? w.axf(k) : P;
        gv(k) = ax(k) * cb - w.p.y(k) * sb;
        gh(k) = ax(k) * sb + w.p.y(k) * cb;
        st(k) = sd.stress;
        if (NSMOV > 0) w.p.w(k) = w.p.wplain(k);
    }
    PalRecord rec;
    PRESCPY(rec, {&ax, &w.p.y, &zero, &zero, &gv, &gh, &zero, &zero, &mom, &zero, &zero, &r.V, &zero,
                  &zero, &r.p, &zero, &zero, &af, &st, &w.p.EI, &zero, &w.p.w, &zero, &mr, &vr});
    PENVMAX(pile, t, rec);
}

}  // namespace

void LLP2D(int pile, double yh, double th, double P, double& V, double& M, int& IERR,
           std::span<const double, 3> dloc, std::span<const double, 9> tmat, const PileSlots& axd,
           const PileSlots& axf, const PileAsk& ask, LlpSprings* kept) {
    V = M = 0.0;
    const int b = IPROP(pile);
    const double h = HINC(b);
    const int n = NINCR(b);
    const int t = TIPSLOT(n);

    Llp2dWork w;  // every slot starts at zero
    set_up(pile, yh, th, P, axd, axf, ask.share, w);
    if (!initial_moduli(pile, yh, w, IERR)) return;
    const LlpEnd end = llp_iterate(
        IERR,
        [&] {
            if (NMPSET > 0 && KEIPRV == 1) EIMPH1(pile, P, w.p.EI, w.p.y);
            llp_forward(w.p, w.Es, h, t);
            llp_keep(w.p, t);
            llp_tip_and_back(w.p, h, t);
            if (NMPSET > 0 && KEIPRV == 0) EIMPH1(pile, P, w.p.EI, w.p.y);
        },
        [&] { return llp_closed(w.p, t, ask.closure); },
        [&] { return update_moduli(pile, b, n, w, IERR); });
    if (end == LlpEnd::Status) return;
    // Not closed: the warning, and the last solution stands.
    if (end == LlpEnd::Open) llp_no_closure(pile);

    M = llp_head_moment(w.p, h);
    V = llp_head_force(w.p, w.Es, w.smy, h, t);
    if (kept != nullptr) *kept = LlpSprings{w.Es, w.p.EI, {}};
    if (KFLAG != KFLAG_ITERATE) record(pile, w, P, V, M, dloc, tmat);
}

void llp2d_on_springs(int pile, double yh, double th, double P, double& V, double& M,
                      const PileSlots& axd, const PileSlots& axf, const PileAsk& ask,
                      const LlpSprings& springs) {
    const int b = IPROP(pile);
    const double h = HINC(b);
    const int t = TIPSLOT(NINCR(b));

    Llp2dWork w;  // every slot starts at zero
    // The head rows stand on the set-up's rigidity, as in the iteration.
    set_up(pile, yh, th, P, axd, axf, ask.share, w);
    w.Es = springs.Es;
    w.p.EI = springs.EI1;
    llp_movement_load(w.p, w.Es, w.smy, t);
    llp_forward(w.p, w.Es, h, t);
    llp_tip_and_back(w.p, h, t);
    M = llp_head_moment(w.p, h);
    V = llp_head_force(w.p, w.Es, w.smy, h, t);
}

void PHEADST2D(int pile, const std::array<double, 14>& v) {
    for (int i = 0; i < 14; ++i) {
        const int c = i < 7 ? 1 + i : 7 + i;
        const double x = v[static_cast<std::size_t>(i)];
        if (NCASEDONE == 1) {
            PHDMIN(pile, c) = x;
            PHDMAX(pile, c) = x;
        }
        DMINUP(PHDMIN(pile, c), x);
        DMAXUP(PHDMAX(pile, c), x);
        PHDCUR(pile, c) = x;
    }
}

}  // namespace kesta
