// Distributed loads along the piles: DLCASE, DLCOMB, DLCLEAR, DLAPPLY and
// the resultant of the axial head loads they produce, DLAXRES.
//
// Writes NDLNOD, DLDEP, DLY, DLZ, DLAXH (pile entries 1..NPILES) and KDLAX
// (model/loads.h), and PI.  Runs on the run's single thread, between the
// pile loops.
//
// A row's pile range covers only the piles that exist (1..NPILES), and a
// negative pile increment steps by its magnitude inside the range.  In 2-D
// a pile entry is a row of PNUM piles that each carry the lateral load, so
// each carries the axial head load too: DLAXRES counts it PNUM times.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "model/input.h"
#include "model/loads.h"
#include "model/working.h"
#include "prep/loads.h"

namespace kesta {

namespace {

constexpr double PI_D = 3.141592653589793;
constexpr double HALF_PI = 1.5707963267948966;

// Load per length of distributed-load set `set` at distance s below the head.
double set_value(int set, double s) {
    if (set < 1) return 0.0;
    const int n = NDLSPT(set);
    if (n < 2) return 0.0;
    const double tol = double(1e-8f);
    if (std::fabs(s - DLSDEP(set, 1)) < tol) return DLSVAL(set, 1);
    if (std::fabs(s - DLSDEP(set, n)) < tol) return DLSVAL(set, n);
    if (s < DLSDEP(set, 1) || s > DLSDEP(set, n)) return 0.0;
    for (int k = 1; k < n; ++k) {
        const double d1 = DLSDEP(set, k), d2 = DLSDEP(set, k + 1);
        if (d2 > s) {
            const double v1 = DLSVAL(set, k), v2 = DLSVAL(set, k + 1);
            return v1 + (s - d1) * (v2 - v1) / (d2 - d1);
        }
    }
    return DLSVAL(set, n);
}

void clear_piles() {
    for (int i = 1; i <= NPILES; ++i) {
        DLAXH(i) = 0.0;
        NDLNOD(i) = 0;
        DLY.row(i).fill(0.0);
        DLZ.row(i).fill(0.0);
    }
}

// Row r of case lc, times `factor`, onto pile `pile`.
void load_pile(int lc, int r, double factor, int pile) {
    const bool two_d = KANTYP == 2;
    const bool global = DLROW(lc, r, 1) != 0;
    const bool axial = KDLAXH(lc) == 1;
    const int sety = DLROW(lc, r, 5), setz = DLROW(lc, r, 6);
    const double fy = DLFAC(lc, r, 1), fz = DLFAC(lc, r, 2);

    const int p = IPROP(pile);
    const int n = NPNODE(pile);
    const double h = PLEN(p) / NINCR(p);
    NDLNOD(pile) = n;

    const double psi = GBATR(pile);
    const double ca = std::cos(PALPHA(pile)), sa = std::sin(PALPHA(pile));
    const double cb = std::cos(PBETA(pile)), sb = std::sin(PBETA(pile));
    const double ct = std::cos(PTHETA(pile)), st = std::sin(PTHETA(pile));

    double s = 0.0, qy_prev = 0.0, qz_prev = 0.0;
    for (int node = 1; node <= n; ++node) {
        DLDEP(pile, node) = s;
        const double qy = fy * factor * set_value(sety, s);
        const double qz = two_d ? 0.0 : fz * factor * set_value(setz, s);
        if (!global) {
            DLY(pile, node) += qy;
            if (!two_d) DLZ(pile, node) += qz;
        } else if (two_d) {
            DLY(pile, node) += qy * std::sin(HALF_PI - psi);
            if (axial && node > 1) {
                KDLAX = 1;
                DLAXH(pile) += (qy_prev + qy) * (0.5 * h) * std::cos(HALF_PI - psi);
            }
        } else {
            const double A = qy * ca + qz * sa;
            const double B = qz * ca - qy * sa;
            DLY(pile, node) += ct * sb * A + st * B;
            DLZ(pile, node) += -st * sb * A + ct * B;
            if (axial && node > 1) {
                KDLAX = 1;
                DLAXH(pile) += ((qy_prev + qy) * ca + (qz_prev + qz) * sa) * cb * (0.5 * h);
            }
        }
        qy_prev = qy;
        qz_prev = qz;
        s += h;
    }
}

}  // namespace

void DLCLEAR() { clear_piles(); }

void DLCASE(int lc) {
    clear_piles();
    KDLAX = 0;
    DLAPPLY(lc, LCSCALE(lc));
}

void DLCOMB(int kc) {
    clear_piles();
    KDLAX = 0;
    for (int j = 1; j <= NCCASE(kc); ++j) {
        const int lc = CCASE(kc, j);
        DLAPPLY(lc, LCSCALE(lc) * CFACT(kc, j));
    }
}

void DLAPPLY(int lc, double factor) {
    PI = PI_D;
    for (int r = 1; r <= NDLROW(lc); ++r) {
        const int ini = DLROW(lc, r, 2);
        const int end = DLROW(lc, r, 3) == 0 ? ini : DLROW(lc, r, 3);
        const int lo = std::min(ini, end), hi = std::min(std::max(ini, end), NPILES);
        // In 64 bits: the reader bounds the step by the pile table, and no
        // step or sum of the loop can overflow whatever it holds.
        long long step = std::llabs(static_cast<long long>(DLROW(lc, r, 4)));
        if (step == 0) step = std::max(static_cast<long long>(std::max(ini, end)) - lo, 1LL);
        for (long long pile = lo; pile >= 1 && pile <= hi; pile += step)
            load_pile(lc, r, factor, static_cast<int>(pile));
    }
}

void DLAXRES(CapVec& P) {
    PI = PI_D;
    if (KDLAX < 1 || NPILES < 1) return;
    for (int i = 1; i <= NPILES; ++i) {
        const double x = PILEX(i), y = PILEY(i), z = PILEZ(i);
        if (KANTYP == 2) {
            const double a = PNUM(i) * DLAXH(i);
            const double psi = GBATR(i);
            const double f1 = a * std::sin(HALF_PI - psi), f2 = a * std::cos(HALF_PI - psi);
            P(1) += f1;
            P(2) += f2;
            P(6) += x * f2 - y * f1;
        } else {
            const double a = DLAXH(i);
            const double cb = std::cos(PBETA(i));
            const double f1 = a * std::sin(PBETA(i));
            const double f2 = a * (std::cos(PALPHA(i)) * cb);
            const double f3 = a * (std::sin(PALPHA(i)) * cb);
            P(1) += f1;
            P(2) += f2;
            P(3) += f3;
            P(4) += y * f3 - z * f2;
            P(5) += z * f1 - x * f3;
            P(6) += x * f2 - y * f1;
        }
    }
}

}  // namespace kesta
