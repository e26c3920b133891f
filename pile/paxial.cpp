// Axial pile-head response: PAXIAL and PAXIAL2D (head force from the pile's
// load-settlement curve, with the t-z march when the variation of axial load
// is included) and AXSOLV (the t-z march).  Writes the caller's W and Q, the
// pull-out and bearing warnings with their counters (through PILEWARN), a
// non-zero code into the status word, 4 into KSTAT and the warning of a march
// that did not converge on the results file and the runtime log.
#include "pile/paxial.h"

#include <cmath>
#include <mutex>

#include "input/endcodes.h"
#include "input/lookups.h"
#include "io/files.h"
#include "io/format.h"
#include "model/axial.h"
#include "model/control.h"
#include "model/input.h"
#include "model/working.h"
#include "pile/pilestat.h"
#include "pile/pilewarn.h"

namespace kesta {

namespace {

// The warnings of one analysis type.
struct AxialTexts {
    PileWarning bearing, pullout, max_bearing, max_pullout;
};
constexpr AxialTexts TEXTS_3D{PileWarning::Bearing3D, PileWarning::Pullout3D,
                              PileWarning::MaxBearing3D, PileWarning::MaxPullout3D};
constexpr AxialTexts TEXTS_2D{PileWarning::Bearing2D, PileWarning::Pullout2D,
                              PileWarning::MaxBearing2D, PileWarning::MaxPullout2D};

// The side, tip and axial-stiffness curves of one evaluation.
struct AxialCurves {
    TzPoints TZT, TZZ;
    TzReals TZFMAX, TZPHI, TZDEP;
    TzInts TZNPT;
    AxPoints EAVAL, EADEP, QWQ, QWW;
};

void axial_force(int i, double& F, double d, PileSlots& W, PileSlots& Q, int& IERR,
                 const AxialTexts& texts) {
    W.fill(0.0);
    Q.fill(0.0);
    F = 0.0;
    if (d == 0.0) return;

    const CurvePoints curve = load_settlement_points(ILSCUR(i));
    const HeadCurveValue v = HEADCURVE(d, curve.x, curve.y, curve.n);
    F = v.value;
    if (v.side != CurveSide::Inside) {
        const bool keep = KWMAX == 1;
        if (KINFVEC == KINFVEC_RECORD) {
            const PileWarning w = v.side == CurveSide::Upper
                                      ? (keep ? texts.max_bearing : texts.bearing)
                                      : (keep ? texts.max_pullout : texts.pullout);
            PILEWARN(w, i, d, v.end, F);
        }
        if (!keep) return;
    }

    if (KAXVAR != 1 || !curve_index(ILSCUR(i)).generated) return;
    const int p = IPROP(i);
    AxialCurves cv;
    int kerr = 0;  // the call's own status: the lookups store into it
    TZNODE(i, p, d, kerr, cv.TZT, cv.TZZ, cv.TZFMAX, cv.TZPHI, cv.EAVAL, cv.EADEP, cv.TZNPT,
           cv.TZDEP);
    QWTIP(i, p, d, kerr, cv.TZT, cv.TZZ, cv.TZFMAX, cv.TZPHI, cv.EAVAL, cv.EADEP, cv.TZDEP,
          cv.QWQ, cv.QWW);
    if (kerr != 0) StatusWord(IERR).set(kerr);
    AXSOLV(i, p, d, kerr, W, Q, cv.TZT, cv.TZZ, cv.TZNPT, cv.TZDEP, cv.QWW, cv.QWQ, cv.EADEP,
           cv.EAVAL);
    F = std::abs(d) < double(1.0e-25f) ? d : Q(4);
    for (auto& q : Q.all()) q *= PFAXL(i);
}

// ---- the t-z march ---------------------------------------------------------

// Unit side load transfer at depth z below the origin and movement w, over
// the M side curves (of NTZPT points each).
double side_transfer(const TzPoints& TZT, const TzPoints& TZZ, const TzReals& TZDEP, int M,
                     double z, double w) {
    int m = 1;
    while (m < M && !(z == TZDEP(m)) && !(TZDEP(m) > z)) ++m;
    if (!(TZDEP(m) > z)) return TZVALUE(TZT.curve(m), TZZ.curve(m), w);
    if (m == 1) return 0.0;
    const double t1 = TZVALUE(TZT.curve(m - 1), TZZ.curve(m - 1), w);
    const double t2 = TZVALUE(TZT.curve(m), TZZ.curve(m), w);
    return t1 + (t2 - t1) * (z - TZDEP(m - 1)) / (TZDEP(m) - TZDEP(m - 1));
}

// Tip load at tip movement w0 on the 10-point tip curve.
double tip_load(const AxPoints& QWW, const AxPoints& QWQ, double w0) {
    int j = 1;
    while (j < 10 && !(QWW(j) >= w0)) ++j;
    if (j == 1) return 0.0;
    return QWQ(j - 1) + (QWQ(j) - QWQ(j - 1)) * (w0 - QWW(j - 1)) / (QWW(j) - QWW(j - 1));
}

// E*A at distance x below the pile head from the table of ne entries; below
// the last entry its value.
double axial_stiffness(const AxPoints& EADEP, const AxPoints& EAVAL, int ne, double x) {
    for (int k = 2; k <= ne; ++k) {
        if (EADEP(k) >= x) {
            return EAVAL(k - 1) +
                   (EAVAL(k) - EAVAL(k - 1)) * (x - EADEP(k - 1)) / (EADEP(k) - EADEP(k - 1));
        }
    }
    return EAVAL(ne);
}

// Passes of the fixed-point loop of one increment; reaching the bound is the
// march's failure.
constexpr int MXPASS = 500;

// A march that did not converge: KSTAT 4 and the warning on the results file
// and the runtime log; the values of the last march stand.
void no_convergence(int pile) {
    constexpr const char* layout =
        "(/,/,5X,'** WARNING **  ','NO CONVERGENCE OF THE T-Z ANALYSIS',10X,'PILE GROUP',I5)";
    {
        std::lock_guard<std::mutex> lock(io::warning_lock());
        fmt::write(io::F_RESLT, layout, pile);
        fmt::write(io::F_RUNTM, layout, pile);
    }
    KSTATSET(KSTAT_TZ_OPEN);
}

struct March {
    int i, p, n, M, ne;
    double Lv, Dv, Ll, Dl, A;
    const TzPoints &TZT, &TZZ;
    const TzReals& TZDEP;
    const AxPoints &QWW, &QWQ, &EADEP, &EAVAL;

    // Head movement for tip movement w0 >= 0, negated when `negate`; with
    // `store` the movement and load of every node go into W and Q.  `bound`
    // becomes true when an increment's loop reached its pass bound (its last
    // values are taken and the march goes on).
    double run(double w0, bool negate, bool store, PileSlots& W, PileSlots& Q,
               bool& bound) const {
        const double sign = negate ? -1.0 : 1.0;
        const double tol = double(9.999999747378752e-05f);
        double wb = w0;
        double Qb = tip_load(QWW, QWQ, w0);
        double wtop = wb, Qt = Qb;
        for (int s = 1; s <= n; ++s) {
            // Soil depth below the origin on the vertical; the section table
            // is measured along the pile from its head.
            const double z = GTOP(i) + Lv - Dv / 2.0 - (s - 1) * Dv;
            const double x = Ll - Dl / 2.0 - (s - 1) * Dl;
            const double EA = axial_stiffness(EADEP, EAVAL, ne, x);
            double wm = wb;
            for (int pass = 1;; ++pass) {
                const double t = side_transfer(TZT, TZZ, TZDEP, M, z, wm);
                const double dQ = t * A;
                Qt = Qb + dQ;
                wtop = wb + (Qb + dQ / 2.0) * Dl / EA;
                const double wnew = wb + (Qb + (Qb + Qt) / 2.0) * (Dl / 4.0) / EA;
                if (!(std::abs(wnew - wm) > tol)) break;
                if (pass >= MXPASS) {
                    bound = true;
                    break;
                }
                wm = wnew;
            }
            if (store) {
                const int slot = n + 2 - s + 3;
                W(slot) = sign * wb;
                Q(slot) = sign * Qb;
            }
            wb = wtop;
            Qb = Qt;
        }
        if (store) {
            W(4) = sign * wtop;
            Q(4) = sign * Qt;
        }
        return sign * wtop;
    }
};

}  // namespace

void PAXIAL(int i, double& F, double d, PileSlots& W, PileSlots& Q, int& IERR) {
    axial_force(i, F, d, W, Q, IERR, TEXTS_3D);
}

void PAXIAL2D(int i, double& F, double d, PileSlots& W, PileSlots& Q, int& IERR) {
    axial_force(i, F, d, W, Q, IERR, TEXTS_2D);
}

// IERR and TZNPT stay in the calling sequence of the axial family: the
// march cannot fail, and every node's curve has the same number of points.
void AXSOLV(int i, int p, double d, [[maybe_unused]] int& IERR, PileSlots& W, PileSlots& Q,
            const TzPoints& TZT, const TzPoints& TZZ, [[maybe_unused]] const TzInts& TZNPT,
            const TzReals& TZDEP, const AxPoints& QWW, const AxPoints& QWQ, const AxPoints& EADEP,
            const AxPoints& EAVAL) {
    const int n = NINCR(p);
    const double Lv = KBATDEP == 1 ? PLEN(p) * std::cos(GBATR(i)) : PLEN(p);
    const double D = SECDIAHD(p);
    const double Dl = PLEN(p) / n;
    // Side curves of NTZPT points each (TZNPT); the side area of one
    // increment with pi as 3.1416.
    const March march{i,     p,      n,  3 * NLAYER + 2, 2 * NSECT(p), Lv,  Lv / n,
                      PLEN(p), Dl,     double(3.1416f) * D * Dl,        TZT,  TZZ, TZDEP,
                      QWW,     QWQ,    EADEP, EAVAL};

    // Starting tip movement and bracket from the property's load-settlement
    // curve.
    const int np = NLSPT;
    int iend = 0;
    double wt = 0.0, head_lo = 0.0, tip_lo = 0.0, head_up = 0.0, tip_up = 0.0;
    if (d < LSTOPM(p, 1)) {
        wt = LSTIPM(p, 1);
        iend = 1;
    } else if (d > LSTOPM(p, np)) {
        wt = LSTIPM(p, np);
        iend = 2;
    } else {
        int k = 2;
        while (k < np && !(LSTOPM(p, k) > d)) ++k;
        wt = LSTIPM(p, k - 1) + (LSTIPM(p, k) - LSTIPM(p, k - 1)) * (d - LSTOPM(p, k - 1)) /
                                    (LSTOPM(p, k) - LSTOPM(p, k - 1));
        head_lo = LSTOPM(p, k - 1);
        tip_lo = LSTIPM(p, k - 1);
        head_up = LSTOPM(p, k);
        tip_up = LSTIPM(p, k);
    }

    const double tiny = double(9.9999998245167e-15f);
    const double tol = double(9.999999747378752e-05f);
    const double tol_late = double(0.0009999999747378752f);
    const double hstep = double(9.999999974752427e-07f);
    for (int count = 0;;) {
        const double a = std::abs(wt);
        const double h = a >= hstep ? hstep : a / 2.0;
        const bool negate = !(wt > 0.0);
        bool bound = false;
        const double Hm = march.run(a - h, negate, false, W, Q, bound);
        const double Hp = march.run(a + h, negate, false, W, Q, bound);
        const double H = march.run(a, negate, true, W, Q, bound);
        if (bound) {
            no_convergence(i);
            return;
        }
        if (iend != 0) return;

        const double e = d - H;
        const bool converged = std::abs(d) >= tiny
                                   ? std::abs(e / d) <= tol || (count > 10 && std::abs(e / d) <= tol_late)
                                   : std::abs(e) <= tol;
        if (converged) return;
        if (++count > 25) {
            no_convergence(i);
            return;
        }
        if (H > d) {
            head_up = H;
            tip_up = wt;
        } else {
            head_lo = H;
            tip_lo = wt;
        }
        double next = tip_lo + (d - head_lo) * (tip_up - tip_lo) / (head_up - head_lo);
        if (Hp != Hm) {
            double slope = 2.0 * h / (Hp - Hm);
            double base = a;
            if (d < 0.0) {
                slope = -slope;
                base = -base;
            }
            const double newton = slope * e + base;
            if (newton >= tip_lo && newton <= tip_up) next = newton;
        }
        wt = next;
    }
}

}  // namespace kesta
