// LLP3D, the three-dimensional laterally loaded pile: set-up of both bending
// planes (soil movement, distributed loads, initial moduli, axial load,
// flexural rigidity, head rows), the secant iteration to closure (the
// springs at the displacement relative to the soil movement), or the one
// solution on kept moduli, and the head forces.  Writes KSTAT (1 on
// non-closure), the status word through the p-y curves, and the
// non-closure warning on the results file and the log.
#include "pile/llp3d.h"

#include <cmath>
#include <mutex>

#include "curves/pycurve.h"
#include "curves/soilmov.h"
#include "input/endcodes.h"
#include "input/lookups.h"
#include "io/files.h"
#include "io/format.h"
#include "model/control.h"
#include "model/input.h"
#include "model/loads.h"
#include "model/pile_work.h"
#include "model/run_state.h"
#include "model/working.h"
#include "pile/pilesub.h"
#include "pile/presult.h"

namespace kesta {

namespace {

// Free-field soil movement at the nodes in both lateral directions.
void soil_movement(int pile, int nodes, Llp3dWork& w) {
    SOILMOV(pile);
    CLRNODE(pile, w.smy.slice(1, nodes));
    CLRNODE(pile, w.smz.slice(1, nodes));
    SMNODY(pile, w.smy.slice(1, nodes));
    SMNODZ(pile, w.smz.slice(1, nodes));
}

// Distributed load of one plane from the node buffer into slots 4..t.
void spread_load(const PileSlots& nodes, LlpPlane& pl, int n) {
    for (int j = 1; j <= n + 1; ++j) {
        pl.w(j + 3) = nodes(j);
        pl.wplain(j + 3) = nodes(j);
    }
}

// Initial secant moduli from the subgrade modulus: zero above the top of the
// soil profile, k times the depth below the ground line elsewhere.
void subgrade_moduli(int pile, int n, PileSlots& Es) {
    int L = 1;
    for (int j = 1; j <= n + 1; ++j) {
        const double z = ZNODE(pile, j);
        if (L <= NLAYER && XTOP(L) <= z) ++L;
        const double k = SPKDEF(z);
        Es(j + 3) = L == 1 ? 0.0 : k * (z - GFREE(pile) - GTOP(pile));
    }
}

// The displacement of every node relative to the soil movement, into rho
// (slot-indexed: node j at slot j + 3).
void relative_displacement(int n, Llp3dWork& w) {
    for (int j = 1; j <= n + 1; ++j)
        w.rho(j + 3) = llp_relative(w.p1.y(j + 3), w.smy(j), w.p2.y(j + 3), w.smz(j));
}

// New secant moduli from the deflections of both planes, the curves taken
// at the magnitude of the displacement relative to the soil movement; the
// soil-movement loads follow the moduli.  False when the p-y curves left a
// non-zero status word.
bool update_moduli(int pile, int b, int n, Llp3dWork& w, int& IERR) {
    const int nodes = n + 1;
    relative_displacement(n, w);
    if (KPYIN == 1 && IPYSET(pile) > 0) {
        PYSECM(pile, w.rho, w.Es, w.smy, w.smz, w.fsm);
    } else {
        PYCURVE(b, IERR, pile, pile, w.rho.slice(4, nodes), w.nes.slice(1, nodes),
                w.smy.slice(1, nodes), w.smz.slice(1, nodes), w.nfsm.slice(1, nodes),
                w.nprc.slice(1, nodes));
        if (StatusWord(IERR).get() != 0) return false;
        for (int j = 1; j <= nodes; ++j) w.Es(j + 3) = w.nes(j);
    }
    llp_movement_load(w.p1, w.Es, w.smy, TIPSLOT(n));
    llp_movement_load(w.p2, w.Es, w.smz, TIPSLOT(n));
    return true;
}

// Set-up of both planes on fresh working storage: the axial solution's
// values, soil movement, distributed loads, initial moduli, axial load,
// flexural rigidity and head rows.
void set_up(int pile, double yh, double th1, double zh, double th2, double P, const PileSlots& axd,
            const PileSlots& axf, Llp3dWork& w) {
    const int b = IPROP(pile);
    const double h = HINC(b);
    const int n = NINCR(b);
    const int t = TIPSLOT(n);
    const int nodes = n + 1;
    w.axd = axd;
    w.axf = axf;

    if (NSMOV > 0) soil_movement(pile, nodes, w);

    // Distributed loads.
    if (NDLNOD(pile) != 0) {
        DLOADY(b, pile, w.load);
        spread_load(w.load, w.p1, n);
        w.load.fill(0.0, 1, nodes);
        DLOADZ(b, pile, w.load);
        spread_load(w.load, w.p2, n);
    }

    // Initial secant moduli.
    if (KPYIN == 1 && IPYSET(pile) > 0) {
        relative_displacement(n, w);
        PYSECM(pile, w.rho, w.Es, w.smy, w.smz, w.fsm);
    } else {
        subgrade_moduli(pile, n, w.Es);
    }

    // Axial load and flexural rigidity of both planes.
    const bool axial_varies = KAXVAR == 1 && ILSCUR(pile) <= 0;
    for (int k = 4; k <= t; ++k) {
        w.p1.P(k) = w.p2.P(k) = axial_varies ? w.axf(k) : P;
    }
    llp_section_ei(pile, b, t, w.p1.EI, &w.p2.EI);
    if (NMPSET > 0) {
        EIMPH1(pile, P, w.p1.EI, w.p1.y);
        EIMPH2(pile, P, w.p2.EI, w.p2.y);
    }

    // Head rows: the first plane's rotation term is minus the rotation about
    // axis 3, so a fixed head imposes the slope -th1 (and -th2).
    llp_head_rows(w.p1, ICONN(pile), yh, -th1, PSPRING(pile), h);
    llp_head_rows(w.p2, ICONNZ(pile), zh, -th2, PSPRY(pile), h);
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
           const PileSlots& axd, const PileSlots& axf, LlpSecant* keep, const LlpSecant* on) {
    V1 = V2 = M1 = M2 = 0.0;
    const int b = IPROP(pile);
    const double h = HINC(b);
    const int n = NINCR(b);
    const int t = TIPSLOT(n);

    Llp3dWork w;  // every slot starts at zero
    set_up(pile, yh, th1, zh, th2, P, axd, axf, w);

    if (on != nullptr) {
        // The one solution on the kept moduli.
        w.Es = on->Es;
        w.p1.EI = on->EI1;
        w.p2.EI = on->EI2;
        llp_movement_load(w.p1, w.Es, w.smy, t);
        llp_movement_load(w.p2, w.Es, w.smz, t);
        llp_forward(w.p1, w.p2, w.Es, h, t);
        llp_tip_and_back(w.p1, w.p2, h, t);
        head_forces(w, h, t, V1, V2, M1, M2);
        return;
    }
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
        [&] { return llp_closed(w.p1, t) && llp_closed(w.p2, t); },
        [&] { return update_moduli(pile, b, n, w, IERR); });
    if (end == LlpEnd::Status) return;
    // Not closed: the warning, and the last solution stands.
    if (end == LlpEnd::Open) llp_no_closure(pile);

    head_forces(w, h, t, V1, V2, M1, M2);
    if (keep != nullptr) *keep = LlpSecant{w.Es, w.p1.EI, w.p2.EI};
    // Final passes of a point: the results (KFLAG 1) or the equivalent
    // stiffnesses (KFLAG 2) of the solution.
    if (KFLAG != 0) PRESULT3D(pile, w, P, T, V1, V2, M1, M2, dloc, tmat);
}

}  // namespace kesta
