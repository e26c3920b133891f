// Load-transfer curves along one pile for the t-z march: TZNODE (side curves
// at the depths of the soil layers and the axial-stiffness table) and QWTIP
// (tip curve, ground-line depths and the axial-stiffness table again).  The
// side rule, the shapes and the q-w curve are those of the axial curves
// (curves/axshape.h); the tip capacity follows this module's own rule.  They
// write only the caller's arrays and status word, and the tip-curve
// warnings on the results file and the runtime log.
#include "pile/tznode.h"

#include <cmath>

#include "curves/claydef.h"
#include "input/lookups.h"
#include "model/criteria.h"
#include "model/input.h"
#include "model/working.h"

namespace kesta {

namespace {

constexpr double SMALL = double(1.000000013351432e-10f);  // side and tip thresholds

// The axial-stiffness table of property p: per section its top and bottom
// E*A (the section's top modulus for both) at its top and bottom distance
// below the pile head.
void axial_stiffness_table(int p, AxPoints& EAVAL, AxPoints& EADEP) {
    EADEP(1) = 0.0;
    for (int j = 1; j <= NSECT(p); ++j) {
        EAVAL(2 * j - 1) = SAREAT(p, j) * SEMODT(p, j);
        EAVAL(2 * j) = SAREAB(p, j) * SEMODT(p, j);
        EADEP(2 * j) = SECBOT(p, j);
        EADEP(2 * j + 1) = SECBOT(p, j);
    }
}

double ground_line(int i) { return GTOP(i) + GFREE(i); }

// Bearing factor Nq of the tip from its friction angle in degrees.
double tip_nq(double phid) {
    if (phid <= 20.0) return 8.0;
    if (phid <= 25.0) return 8.0 + (phid - 20.0) * 4.0 / 5.0;
    if (phid <= 30.0) return 12.0 + (phid - 25.0) * 8.0 / 5.0;
    if (phid <= 35.0) return 20.0 + (phid - 30.0) * 20.0 / 5.0;
    if (phid <= 40.0) return 40.0 + (phid - 35.0) * 10.0 / 5.0;
    return 50.0;
}

// Tip capacity of pile entry i (property p) with tip area A at tip depth zt
// below the origin, zo below the ground line: the tip soil code
// (soil::CLAY_TIP_CODE for a clay tip), e50 (its soft-clay default when not
// positive), cohesion and maximum tip resistance, by the criterion's march
// rule (model/criteria.h).  Returns false when a lookup stored an end code.
bool tip_capacity(int p, int code, double zt, double zo, double A, TipValues& tip, int& IERR) {
    double e50 = SPE50(zt);
    const double c = SPC(zt, IERR);
    if (IERR != 0) return false;
    if (e50 <= 0.0) E50SOFTB(c, e50, IUNITS);
    double qmax = SPTIPMAX(zt, IERR) * A;
    if (IERR != 0) return false;
    const double phi = SPPHI(zt, IERR);
    if (IERR != 0) return false;

    bool clay_rule = true;
    if (c <= double(0.1f) || phi >= double(9.999999747378752e-05f)) {
        clay_rule = soil::criterion(code).axial.march == soil::March::CLAY;
    } else {
        code = soil::CLAY_TIP_CODE;
    }
    if (clay_rule) {
        if (qmax < SMALL) qmax = A * 9.0 * c;
    } else {
        const double Nq = tip_nq(phi * double(57.29600143432617f));
        const double g = SPGAMAVG(zt, IERR);
        if (IERR != 0) return false;
        if (qmax < SMALL) {
            if (KPTYPE(p) == 2) {
                if (phi < double(0.5235999822616577f)) qmax = double(0.1f);
                else if (phi < double(0.628000020980835f)) qmax = A * (IUNITS == 2 ? 1530.0 : double(222.2f));
                else qmax = A * (IUNITS == 2 ? 3830.0 : double(555.56f));
            } else {
                qmax = Nq * zo * A * g;
            }
        }
    }
    if (soil::criterion(code).axial.march == soil::March::GIVEN) {
        qmax = SPTIPMAX(zt, IERR) * A;
        if (IERR != 0) return false;
        if (qmax < SMALL) qmax = 9.0 * c * A;
    }
    tip.ct = code;
    tip.e50 = e50;
    tip.c = c;
    tip.qmax = qmax;
    return true;
}

}  // namespace

// The axial word d stays in the calling sequence of the axial family: the
// side curves do not depend on the direction of the load.
void TZNODE(int i, int p, [[maybe_unused]] double d, int& IERR, TzPoints& TZT, TzPoints& TZZ,
            TzReals& TZFMAX, TzReals& TZPHI, AxPoints& EAVAL, AxPoints& EADEP, TzInts& TZNPT,
            TzReals& TZDEP) {
    axial_stiffness_table(p, EAVAL, EADEP);
    if (NLAYER < 1) return;
    const double G = ground_line(i);
    const double delta = IUNITS == 2 ? double(0.002540000007152557f) : double(0.10000000149011612f);
    const double D = SECDIAHD(p);

    TZDEP(1) = G;
    TZDEP(2) = G;
    for (int L = 1; L <= NLAYER; ++L) {
        const double top = (L == 1 ? G : XTOP(L)) + delta;
        TZDEP(3 * L) = top;
        TZDEP(3 * L + 1) = (top + XBOT(L)) / 2.0;
        TZDEP(3 * L + 2) = XBOT(L) - delta;
    }

    for (int m = 1; m <= 3 * NLAYER + 2; ++m) {
        const int code = LSOIL(m <= 2 ? 1 : m / 3);
        const double z = TZDEP(m);
        const double zb = z - GFREE(i) - GTOP(i);
        if (!TZSIDE(KPTYPE(p), code, z, zb, z - TZDEP(1), TZFMAX(m), TZPHI(m), IERR)) return;
        if (m <= 2) TZFMAX(m) = double(9.999999974752427e-07f);
        TZNPT(m) = NTZPT;
        TZSHAPE(TZCHOOSE(KPTYPE(p), code, TZPHI(m)), D, TZFMAX(m), TZPHI(m), TZT.curve(m),
                TZZ.curve(m));
    }
}

// The side curves stay in the calling sequence of the axial family; the
// tip curve is built from the soil at the tip.
void QWTIP(int i, int p, double d, int& IERR, [[maybe_unused]] const TzPoints& TZT,
           [[maybe_unused]] const TzPoints& TZZ, [[maybe_unused]] const TzReals& TZFMAX,
           const TzReals& TZPHI, AxPoints& EAVAL, AxPoints& EADEP, TzReals& TZDEP, AxPoints& QWQ,
           AxPoints& QWW) {
    const double G = ground_line(i);
    TZDEP(1) = G;
    TZDEP(2) = G;
    axial_stiffness_table(p, EAVAL, EADEP);
    if (NLAYER < 1) return;

    const int last = NSECT(p);
    const double A = d >= 0.0 ? SAREAB(p, last) : double(9.999999747378752e-05f);
    const double Lv = KBATDEP == 1 ? PLEN(p) * std::cos(GBATR(i)) : PLEN(p);
    const double zt = GTOP(i) + Lv;
    const double zo = Lv - GFREE(i);  // the tip's depth below the ground line
    int L = 1;
    while (L < NLAYER && !(XBOT(L) > zt)) ++L;

    TipValues tip;
    if (!tip_capacity(p, LSOIL(L), zt, zo, A, tip, IERR)) return;
    const CurvePts W(QWW.slice(1, NTZPT).data(), NTZPT);
    const CurvePts Q(QWQ.slice(1, NTZPT).data(), NTZPT);
    const double D = SECDIAHD(p);
    const double Dt = SDIAT(p, last);
    if (!QWCURVE(KPTYPE(p), tip, D, Dt, TZPHI(3 * NLAYER + 2), W, Q, IERR)) return;

    // The square-root curve of a driven pile at a clay tip: its largest
    // movement through the logarithm, its points at n/8 of it.
    const bool clay = soil::criterion(tip.ct).axial.qw == soil::QwCurve::CLAY;
    if (KPTYPE(p) == 1 && clay) {
        const double k = (tip.qmax / 2.0) / std::sqrt(2.0 * Dt * tip.e50);
        const double wmax = std::exp(2.0 * std::log(tip.qmax / k));
        for (int n = 1; n <= 7; ++n) {
            QWW(n + 1) = n * wmax / 8.0;
            QWQ(n + 1) = k * std::sqrt(QWW(n + 1));
        }
        QWW(9) = wmax;
        QWW(10) = 10.0 * wmax;
    }
}

}  // namespace kesta
