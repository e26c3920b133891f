// Test fixture for the pile-head responses: the axial factor they read and
// head curves.
#pragma once

#include <initializer_list>
#include <utility>

#include "model/axial.h"
#include "model/control.h"
#include "model/input.h"
#include "model/working.h"
#include "pile/paxial.h"
#include "pile/pilewarn.h"
#include "pile/tznode.h"

namespace kesta::test {

// Axial loads carried by one pile per entry (on top of the fresh state).
inline void head_curve_defaults() { PFAXL.fill(1.0); }

// Property p: a driven pile (KPTYPE 1) or drilled shaft (2) of one uniform
// section of diameter dia, area and modulus, plen long in n increments.
inline void axial_property(int p, double plen, int n, double dia, double area, double emod,
                           int kptype = 1) {
    PLEN(p) = plen;
    NINCR(p) = n;
    NSECT(p) = 1;
    KPTYPE(p) = kptype;
    SECBOT(p, 1) = plen;
    SDIAT(p, 1) = SDIAB(p, 1) = dia;
    SAREAT(p, 1) = SAREAB(p, 1) = area;
    SEMODT(p, 1) = SEMODB(p, 1) = emod;
}

// Points (x, y) of row `row` of a curve table pair, with the count.
template <class X, class Y, class N>
void set_curve(X& xs, Y& ys, N& count, int row, std::initializer_list<std::pair<double, double>> pts) {
    int k = 0;
    for (const auto& [x, y] : pts) {
        ++k;
        xs(row, k) = x;
        ys(row, k) = y;
    }
    count(row) = k;
}

// The load-settlement table of property p as the generated curves make it:
// one march up pile entry i from each of the nine tip movements scale x m^2,
// on the pile's own curves for compression and for uplift.  Returns the end
// code of the curve builders.
inline int march_table(int i, int p, double scale) {
    double head[2][10];
    for (int dir = 0; dir <= 1; ++dir) {
        const double sign = dir == 0 ? -1.0 : 1.0;
        TzPoints T, Z;
        TzReals FMAX, PHI, DEP;
        TzInts NPT;
        AxPoints EAV, EAD, QWQ, QWW;
        int ierr = 0;
        TZNODE(i, p, sign, ierr, T, Z, FMAX, PHI, EAV, EAD, NPT, DEP);
        QWTIP(i, p, sign, ierr, T, Z, FMAX, PHI, EAV, EAD, DEP, QWQ, QWW);
        if (ierr != 0) return ierr;
        for (int m = 1; m <= 9; ++m) {
            // A one-point table whose end lies below every movement: the
            // march runs from its tip movement without correction.
            NLSPT = 1;
            LSTOPM(p, 1) = -1.0e30;
            LSTIPM(p, 1) = sign * scale * m * m;
            PileSlots W, Q;
            AXSOLV(i, p, 1.0, ierr, W, Q, T, Z, NPT, DEP, QWW, QWQ, EAD, EAV);
            head[dir][m] = W(4);
        }
    }
    NLSPT = 19;
    LSTOPM(p, 10) = LSTIPM(p, 10) = 0.0;
    for (int m = 1; m <= 9; ++m) {
        LSTOPM(p, 10 + m) = head[1][m];
        LSTIPM(p, 10 + m) = scale * m * m;
        LSTOPM(p, 10 - m) = head[0][m];
        LSTIPM(p, 10 - m) = -scale * m * m;
    }
    return 0;
}

// Side, tip and axial-stiffness curves of one march.
struct MarchCurves {
    TzPoints TZT, TZZ;
    TzReals TZDEP;
    TzInts TZNPT;
    AxPoints QWW, QWQ, EADEP, EAVAL;
};

// Curves of a march whose increments never settle, for property 2 (see
// march_property): a side curve that carries its full transfer up to a
// movement of 0.5 and none beyond, and an E*A so soft (ea = 1e-3) that the
// middle movement of the tip increment jumps between 0.1 and far beyond 0.5
// (transfer, no transfer) at every pass.  With a stiff E*A (1e12) the same
// march settles at once.
inline MarchCurves march_curves(double ea) {
    MarchCurves c;
    for (int m = 1; m <= 5; ++m) {
        c.TZDEP(m) = 100.0 * (m - 1);
        c.TZNPT(m) = 10;
        const double z[10] = {0.0, 1e-9, 0.5, 0.5000001, 1.0, 2.0, 3.0, 4.0, 5.0, 6.0};
        for (int k = 1; k <= 10; ++k) {
            c.TZZ(k, m) = z[k - 1];
            c.TZT(k, m) = k == 2 || k == 3 ? 1.0 : 0.0;
        }
    }
    for (int j = 1; j <= 10; ++j) {
        c.QWW(j) = 0.1 * (j - 1) + 1.0;  // no tip load below a movement of 1
        c.QWQ(j) = 0.0;
    }
    c.EADEP(1) = 0.0;
    c.EADEP(2) = 400.0;
    c.EAVAL(1) = c.EAVAL(2) = ea;
    return c;
}

// Property 2 of 400 in 4 increments, pile entry 9 on it; a one-point
// load-settlement table below every displacement: the march runs from the
// tip movement 0.1 without correction.
inline void march_property() {
    PLEN(2) = 400.0;
    NINCR(2) = 4;
    NSECT(2) = 1;
    SDIAT(2, 1) = 1.0;
    IPROP(9) = 2;
    GTOP(9) = 0.0;
    NLSPT = 1;
    LSTOPM(2, 1) = -1.0e30;
    LSTIPM(2, 1) = 0.1;
}

}  // namespace kesta::test
