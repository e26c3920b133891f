// The lateral solvers' shared routines: EIMPH1/EIMPH2 (secant bending
// stiffness from the moment-curvature sets), DLOADY/DLOADZ (distributed
// load at the nodes), PYSECM (secant moduli from the input p-y curves) and
// GETPNOD (equivalent lateral node stiffnesses).  They write their array
// arguments; PYSECM also writes GGROUND and CAPRES of its pile entry and,
// when the curves end above a node, KSTAT and one results-file message.
#include "pile/pilesub.h"

#include <cmath>
#include <mutex>

#include "curves/pycurve.h"
#include "input/lookups.h"
#include "io/files.h"
#include "io/format.h"
#include "model/control.h"
#include "model/input.h"
#include "model/loads.h"
#include "model/pile_work.h"
#include "model/working.h"
#include "pile/pilestat.h"

namespace kesta {

namespace {

// Secant stiffness on level l of moment-curvature set s at curvature phi;
// false when the level has no points.
bool secant_on_level(int s, int l, double phi, double& EI) {
    const int m = NMPPT(s, l);
    if (m <= 0) return false;
    if (phi <= MPHPHI2(s, l, 1)) {
        EI = MPHM(s, l, 2) / MPHPHI2(s, l, 2);
        return true;
    }
    for (int i = 2; i <= m; ++i) {
        const double p1 = MPHPHI2(s, l, i - 1), p2 = MPHPHI2(s, l, i);
        if (phi <= p2) {
            const double m1 = MPHM(s, l, i - 1), m2 = MPHM(s, l, i);
            EI = (m1 + (phi - p1) * (m2 - m1) / (p2 - p1)) / phi;
            return true;
        }
    }
    EI = MPHM(s, l, m) / phi;  // beyond the last point: constant moment
    return true;
}

// The level of set s for axial force P: 1 at or below the first level, the
// last at or above the last, else the level l with MPHAXL(l) <= P < MPHAXL(l+1).
int level_of(int s, double P) {
    const int L = NMPLEV(s);
    if (L <= 1 || P <= MPHAXL(s, 1)) return 1;
    if (P >= MPHAXL(s, L)) return L;
    int l = 1;
    while (l < L - 1 && !(P < MPHAXL(s, l + 1))) ++l;
    return l;
}

using SetLookup = int (*)(int, int, double);

void eimph(SetLookup set_at, int pile, double P, PileSlots& EI, const PileSlots& y) {
    const int b = IPROP(pile);
    const int t = TIPSLOT(NINCR(b));
    const double h = HINC(b);
    const double h2 = h * h;
    for (int k = 4; k <= t; ++k) {
        double phi = std::fabs(y(k + 1) - 2.0 * y(k) + y(k - 1)) / h2;
        if (phi < double(1e-15f)) phi = 0.0;
        const int s = set_at(pile, b, ZNODEP(pile, k - 3));
        if (s == 0) continue;
        const int l = level_of(s, P);
        double ei = EI(k);
        secant_on_level(s, l, phi, ei);
        const int L = NMPLEV(s);
        if (l < L && P > MPHAXL(s, l)) {
            double ei2 = ei;  // a level without points keeps the lower level's value
            secant_on_level(s, l + 1, phi, ei2);
            const double a1 = MPHAXL(s, l), a2 = MPHAXL(s, l + 1);
            ei = ei2 - (a2 - P) * (ei2 - ei) / (a2 - a1);
        }
        EI(k) = ei;
    }
}

// Loads of the table q (DLY or DLZ) at the nodes of the pile.  A node's
// position is its distance from the head along the axis, accumulated from
// the increment length as the table's distances are.
void dload(const decltype(DLY)& q, int pile, PileSlots& w) {
    const int nodes = NPNODE(pile);
    const double h = HINC(IPROP(pile));
    const int N = NDLNOD(pile);
    int m = 2;
    double x = 0.0;
    for (int j = 1; j <= nodes; ++j, x += h) {
        if (N < 1 || x < DLDEP(pile, 1) || x > DLDEP(pile, N)) {
            w(j) = 0.0;
            continue;
        }
        if (N == 1) {  // a single point: only a node at its own distance is loaded
            w(j) = q(pile, 1);
            continue;
        }
        while (m < N && DLDEP(pile, m) < x) ++m;
        const double d1 = DLDEP(pile, m - 1), d2 = DLDEP(pile, m);
        const double q1 = q(pile, m - 1), q2 = q(pile, m);
        if (std::fabs(d2 - d1) < DLTOL) {
            w(j) = (q1 + q2) / 2.0;
        } else {
            w(j) = q1 + (q2 - q1) * (x - d1) / (d2 - d1);
        }
    }
}

// Resistance of input curve c of set s at deflection y.
double curve_p(int s, int c, double y) {
    const int m = NPYP(s, c);
    for (int i = 2; i <= m; ++i) {
        const double yi = PYTABY(s, c, i);
        if (yi >= y) {
            const double pi = PYTABP(s, c, i);
            if (yi == y) return pi;
            const double y0 = PYTABY(s, c, i - 1), p0 = PYTABP(s, c, i - 1);
            return pi - (pi - p0) * (yi - y) / (yi - y0);
        }
    }
    return PYTABP(s, c, m);  // beyond the last point
}

}  // namespace

void EIMPH1(int pile, double P, PileSlots& EI, const PileSlots& y) { eimph(SECMPHY, pile, P, EI, y); }

void EIMPH2(int pile, double P, PileSlots& EI, const PileSlots& z) { eimph(SECMPHZ, pile, P, EI, z); }

// The batter word b stays in the calling sequence: the distributed loads are
// given along the pile, whatever its batter.
void DLOADY([[maybe_unused]] int b, int pile, PileSlots& w) { dload(DLY, pile, w); }

void DLOADZ([[maybe_unused]] int b, int pile, PileSlots& w) { dload(DLZ, pile, w); }

void PYSECM(int pile, const PileSlots& rho, PileSlots& Es, const PileSlots& my, const PileSlots& mz,
            PileSlots& fsm) {
    if (KPYOP == KPYOP_ANALYSIS || KPYOP == KPYOP_LISTED) store_changed(GGROUND(pile), GFREE(pile) + GTOP(pile));
    const int s = std::abs(IPYSET(pile));
    const int b = IPROP(pile);
    const int t = TIPSLOT(NINCR(b));
    const double h = HINC(b);
    const int ncurves = NPYTAB(s);
    int j = 2;  // deeper bracketing curve; only ever moves deeper

    for (int pass = KCAPPR > 0 ? 1 : 2; pass <= 2; ++pass) {
        const bool cap = pass == 1 && KCAPPR == 1;
        const int last = pass == 1 ? 5 : t;
        for (int k = 4; k <= last; ++k) {
            const double x = (k - 4) * h;
            double z = GTOP(pile) + x;
            double fp = 1.0, fy = 1.0;
            if (KPMULT == 1) {
                int set = 0;
                PYMULT(pile, set, z, fp, fy);
            }
            if (z < 0.0) {
                Es(k) = 0.0;
                continue;
            }
            if (cap) z = double(0.99f) * GTOP(pile);

            while (j <= ncurves && PYZTAB(s, j) < z) ++j;
            if (j > ncurves) {
                {
                    std::lock_guard<std::mutex> lock(io::warning_lock());
                    fmt::write(io::F_RESLT, "(/,/,'  -  P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE')");
                }
                KSTATSET(KSTAT_PILE_OPEN);
                return;
            }
            const int c2 = j;
            const int c1 = PYZTAB(s, j) == z ? j : j - 1;

            const int node = k - 3;
            double y = std::fabs(rho(k));
            if (y < EPSDEF) y = EPSDEF;
            if (cap) y = CAPHDS;

            const double p1 = curve_p(s, c1, y), p2 = curve_p(s, c2, y);
            const double e1 = PMULTP(pile) * p1 / (y * PMULTY(pile)) * fp / fy;
            const double e2 = PMULTP(pile) * p2 / (y * PMULTY(pile)) * fp / fy;
            const double z1 = PYZTAB(s, c1), z2 = PYZTAB(s, c2);
            Es(k) = c1 == c2 ? e2 : e2 - (e2 - e1) * (z2 - z) / (z2 - z1);
            if (cap) CAPRES(pile) = c1 == c2 ? p2 : p2 - (z2 - z) * (p2 - p1) / (z2 - z1);

            if (NSMOV > 0 && KPYOP == KPYOP_ANALYSIS)
                fsm(k) = Es(k) * std::sqrt(my(node) * my(node) + mz(node) * mz(node));
        }
    }
}

void GETPNOD(int pile, PileSlots& v) {
    const int nodes = NPNODE(pile);
    for (int j = 1; j <= nodes; ++j) v(j) = EQKNOD(pile, j);
}

}  // namespace kesta
