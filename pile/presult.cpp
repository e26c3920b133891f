// Results of a closed lateral pile solution (see pile/presult.h).  Writes
// PHDCUR, PHDMIN, PHDMAX, PALCUR, PALMIN, PALMAX (results pass) and EQSTOP,
// EQSPOS, EQSLAT, EQSLAZ (stiffness pass), only in the rows of the pile.
#include "pile/presult.h"

#include <cmath>

#include "input/lookups.h"
#include "model/control.h"
#include "model/input.h"
#include "model/run_state.h"
#include "model/working.h"
#include "pile/matinv.h"
#include "pile/pilewarn.h"
#include "pile/piltran.h"

namespace kesta {

namespace {

// Turns the solved deflections of a pile into results in one of two passes. PRESULT3D first runs
// plane_results on both bending planes, since all that follows reads their moments, shears and
// reactions. The stiffness pass then stores secant stiffnesses and returns, leaving records and
// envelopes untouched. The results pass writes the head record, fills one slot array per quantity
// and sends them through PRESCPY to PENVMAX. Slot 4 is the pile head, so node j sits in slot j +
// 3.
const double EPS14 = double(1e-14f);

// Slope of the first segment (from the second point on) that ends at a
// non-negative displacement, else of the last segment; 0 without a segment.
double initial_slope(const Arr1<double, MXUPT>& dsp, const Arr1<double, MXUPT>& val, int n) {
    if (n < 2) return 0.0;
    // With displacements -2, -1, 0, 3 the loop stops at i = 3 and the slope is taken between
    // points 2 and 3. These two points need distinct displacements, as their difference is the
    // divisor.
    int i = 2;
    while (i < n && dsp(i) < 0.0) ++i;
    return (val(i) - val(i - 1)) / (dsp(i) - dsp(i - 1));
}

}  // namespace

void plane_results(const LlpPlane& pl, const PileSlots& Es, double h, int t, PlaneResults& r) {
    const double h2 = h * h;
    // Central differences read y(3) and y(t+2), so the slots just beyond head and tip must be
    // filled beforehand. The loop runs one slot past t because the shear at t needs M(t+1).
    for (int k = 4; k <= t + 1; ++k) {
        r.S(k) = (pl.y(k + 1) - pl.y(k - 1)) / (2.0 * h);
        r.M(k) = -pl.EI(k) * (pl.y(k - 1) - 2.0 * pl.y(k) + pl.y(k + 1)) / h2;
    }
    // M(3) is not computed, so the head cannot use the central difference of the other slots.
    r.V(4) = pl.P(4) * r.S(4) - (r.M(5) - r.M(4)) / h;
    for (int k = 5; k <= t; ++k) r.V(k) = pl.P(k) * r.S(k) - (r.M(k + 1) - r.M(k - 1)) / (2.0 * h);
    for (int k = 4; k <= t; ++k) r.p(k) = Es(k) * pl.y(k);
}

SectionDemand section_demand(int pile, int b, double d, double P, double M1, double M2, double V1,
                             double V2, bool second) {
    const double I1 = SECIY(pile, b, d);
    double sigma;
    // Below type 2 one diameter serves both planes and the bending stresses combine as a
    // resultant; other types add their magnitudes. Stresses of 3 and 4 give 5 in the first case
    // and 7 in the second.
    if (SECTYPE(pile, b, d) < 2) {
        const double D = SECDIA(pile, b, d);
        const double s1 = M1 * D / (2.0 * I1);
        const double s2 = second ? M2 * D / (2.0 * SECIZ(pile, b, d)) : 0.0;
        sigma = std::sqrt(s1 * s1 + s2 * s2);
    } else {
        sigma = std::fabs(M1 * SECDEPY(pile, b, d) / (2.0 * I1));
        if (second) sigma += std::fabs(M2 * SECDEPZ(pile, b, d) / (2.0 * SECIZ(pile, b, d)));
    }
    SectionDemand r;
    r.stress = std::fabs(P) / SECAREA(pile, b, d) + sigma;
    const double mcap = SECMCAP(pile, b, d), vcap = SECCAP2(pile, b, d);
    // A capacity not above EPS14 leaves the ratio at 0. A resultant moment of 50 with capacity 100
    // and RFBEND 0.5 gives 1.0.
    if (mcap > EPS14) r.mratio = std::sqrt(M1 * M1 + M2 * M2) / mcap / RFBEND;
    if (vcap > EPS14) r.vratio = std::sqrt(V1 * V1 + V2 * V2) / vcap / RFSHEAR;
    return r;
}

void PHEADST(int pile, double stress, std::span<const double, 6> gdisp,
             std::span<const double, 6> ldisp, std::span<const double, 6> greac,
             std::span<const double, 6> lreac) {
    auto put = [pile](int c, double x) { ENVRULE(x, PHDCUR(pile, c), PHDMIN(pile, c), PHDMAX(pile, c)); };
    // The last component, k = 5, lands in columns 6, 12, 19 and 25, which leaves 13 and 26 for the
    // stress.
    for (int k = 0; k < 6; ++k) {
        const auto s = static_cast<std::size_t>(k);
        put(1 + k, gdisp[s]);
        put(7 + k, greac[s]);
        put(14 + k, ldisp[s]);
        put(20 + k, lreac[s]);
    }
    put(13, stress);
    put(26, stress);
}

void PRESCPY(PalRecord& rec, const std::array<const PileSlots*, NPALQ>& q) {
    for (int k = 1; k <= NPALQ; ++k) rec.row(k) = *q[static_cast<std::size_t>(k - 1)];
}

void PENVMAX(int pile, int t, const PalRecord& rec) {
    for (int q = 1; q <= NPALQ; ++q) {
        for (int k = 4; k <= t; ++k) ENVRULE(rec(q, k), PALCUR(pile, k, q), PALMIN(pile, k, q), PALMAX(pile, k, q));
    }
}

// Three successive plane rotations, by PTHETA, PBETA and PALPHA, so the vector keeps its length.
// With PTHETA = PALPHA = 0 and PBETA a right angle, (a, b, c) comes out unchanged.
void PBATTR(int pile, double a, double b, double c, double& X, double& Y, double& Z) {
    const double th = PTHETA(pile), be = PBETA(pile), al = PALPHA(pile);
    const double u = b * std::cos(th) - c * std::sin(th);
    const double v = b * std::sin(th) + c * std::cos(th);
    X = a * std::sin(be) - u * std::cos(be);
    const double w = a * std::cos(be) + u * std::sin(be);
    Y = w * std::cos(al) - v * std::sin(al);
    Z = w * std::sin(al) + v * std::cos(al);
}

double AXSLOPE(int pile) {
    const CurvePoints curve = load_settlement_points(ILSCUR(pile));
    return initial_slope(curve.x, curve.y, curve.n);
}

double TRSLOPE(int pile) {
    const CurvePoints curve = torque_rotation_points(ITRCUR(pile));
    return initial_slope(curve.x, curve.y, curve.n);
}

void PRESULT3D(int pile, Llp3dWork& w, double P, double T, double V1, double V2, double M1,
               double M2, std::span<const double, 6> dloc, std::span<const double, 36> tmat) {
    const int b = IPROP(pile);
    const double h = HINC(b);
    const int n = NINCR(b);
    const int t = TIPSLOT(n);
    PlaneResults r1, r2;
    plane_results(w.p1, w.Es, h, t, r1);
    plane_results(w.p2, w.Es, h, t, r2);

    if (KFLAG == KFLAG_STIFFNESS) {
        EQSTOP(pile, 1) = P;
        // A head that barely moves would give a meaningless quotient, so the initial slope of the
        // curve stands in. Otherwise P = 100 at a movement of 0.002 gives 50000.
        EQSTOP(pile, 2) = std::fabs(dloc[0]) > EPS14 ? P / dloc[0] : AXSLOPE(pile);
        EQSTOP(pile, 3) = std::fabs(dloc[3]) > EPS14 ? T / dloc[3] : TRSLOPE(pile);
        EQSTOP(pile, 4) = h;
        for (int j = 1; j <= n + 1; ++j) {
            const int k = j + 3;
            EQSPOS(pile, k) = (j - 1) * h;
            // Here r1.p is still Es times y, so the quotient gives back Es; a node with almost no
            // deflection gets 0 instead.
            EQSLAT(pile, k) = std::fabs(w.p1.y(k)) > EPS14 ? r1.p(k) / w.p1.y(k) : 0.0;
            EQSLAZ(pile, k) = std::fabs(w.p2.y(k)) > EPS14 ? r2.p(k) / w.p2.y(k) : 0.0;
        }
        return;
    }

    // Head record: reactions (P, V1, V2, T, -M2, M1) in pile axes.
    const Vec6 R{P, V1, V2, T, -M2, M1};
    Vec6 G{}, D{};
    MATVEC6(G, tmat, R, 1);
    MATVEC6(D, tmat, dloc, 1);
    const SectionDemand head = section_demand(pile, b, ZNODEP(pile, 1), w.p1.P(4), r1.M(4), r2.M(4),
                                              r1.V(4), r2.V(4), true);
    PHEADST(pile, head.stress, D, dloc, G, R);

    // Along the pile.
    const bool axial_varies = KAXVAR == 1 && ILSCUR(pile) <= 0;
    PileSlots ax, dres, gx, gy, gz, gyz, m1, m2, mres, vres, pres, af, st, mr, vr;
    for (int k = 4; k <= t; ++k) {
        const double y = w.p1.y(k), z = w.p2.y(k);
        const SectionDemand sd = section_demand(pile, b, ZNODEP(pile, k - 3), w.p1.P(k), r1.M(k),
                                                r2.M(k), r1.V(k), r2.V(k), true);
        // The recorded moments have the opposite sign to those of plane_results. The stress and
        // ratios are unaffected, since section_demand uses squares or magnitudes.
        m1(k) = -r1.M(k);
        m2(k) = -r2.M(k);
        dres(k) = HYPOT2(y, z);
        mres(k) = HYPOT2(m1(k), m2(k));
        vres(k) = HYPOT2(r1.V(k), r2.V(k));
        // The spring forces on the pile: the modulus times the deflection
        // relative to the soil in each plane.
        r1.p(k) = w.Es(k) * llp_relative(y, w.smy(k - 3));
        r2.p(k) = w.Es(k) * llp_relative(z, w.smz(k - 3));
        // Must follow the two assignments above, which replace the reactions from plane_results,
        // or the resultant would ignore the soil movement.
        pres(k) = HYPOT2(r1.p(k), r2.p(k));
        // Without axial variation the record holds zero axial movement and the head force P at all
        // nodes, so the global displacements below come from bending alone.
        ax(k) = axial_varies ? w.axd(k) : 0.0;
        af(k) = axial_varies ? w.axf(k) : P;
        PBATTR(pile, ax(k), y, z, gx(k), gy(k), gz(k));
        gyz(k) = HYPOT2(gy(k), gz(k));
        st(k) = sd.stress;
        mr(k) = ICOMB == ICOMB_CASES ? 0.0 : sd.mratio;
        vr(k) = ICOMB == ICOMB_CASES ? 0.0 : sd.vratio;
        // Has to precede PRESCPY, which copies these load arrays into the record.
        if (NSMOV > 0) {
            w.p1.w(k) = w.p1.wplain(k);
            w.p2.w(k) = w.p2.wplain(k);
        }
    }
    PalRecord rec;
    // The position in this list is the quantity number in PALCUR, PALMIN and PALMAX: ax is 1, pres
    // 17 and vr 25. Inserting or swapping an entry renumbers the stored results.
    PRESCPY(rec, {&ax, &w.p1.y, &w.p2.y, &dres, &gx, &gy, &gz, &gyz, &m1, &m2, &mres, &r1.V, &r2.V,
                  &vres, &r1.p, &r2.p, &pres, &af, &st, &w.p1.EI, &w.p2.EI, &w.p1.w, &w.p2.w, &mr,
                  &vr});
    PENVMAX(pile, t, rec);
}

}  // namespace kesta
