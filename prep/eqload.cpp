// Concentrated loads of a case or combination moved to the cap origin
// (EQLOAD, EQLOADB, EQLOADC) and the loads and displacements given at a
// point (SPECDL).  They read the stored load tables and write only their
// arguments.
//
// Only KPTDEF = 1 means "loads and displacements given at a point"; every
// other value is a case of concentrated loads.
#include "model/input.h"
#include "prep/loads.h"

namespace kesta {

namespace {
// Cap slot of degree of freedom d of a 3-D point record (1 X, 2 Y,
// 3 rotation about Z, 4 Z, 5 rotation about Y, 6 rotation about X).
constexpr int SLOT3D[] = {0, 1, 2, 6, 3, 5, 4};
}  // namespace

void EQLOAD(int lc, CapVec& P) {
    P.fill(0.0);
    if (KPTDEF(lc) == 1) return;
    const bool two_d = KANTYP == 2;
    for (int l = 1; l <= NCLOAD(lc); ++l) {
        auto c = [&](int k) { return CLOADS(lc, l, k); };
        const double x = c(7), y = c(8), z = c(9);
        P(1) += c(1);
        P(2) += c(2);
        P(6) += c(3) + c(2) * x - c(1) * y;
        if (two_d) continue;
        P(3) += c(4);
        P(4) += c(6) + c(4) * y - c(2) * z;
        P(5) += c(5) + c(1) * z - c(4) * x;
    }
    for (int k = 1; k <= 6; ++k) P(k) *= LCSCALE(lc);
}

void EQLOADB(int lc, CapVec& P) { EQLOAD(lc, P); }

void EQLOADC(int kc, CapVec& P) {
    P.fill(0.0);
    CapVec R;
    for (int j = 1; j <= NCCASE(kc); ++j) {
        EQLOAD(CCASE(kc, j), R);
        for (int k = 1; k <= 6; ++k) P(k) += CFACT(kc, j) * R(k);
    }
}

void SPECDL(int lc, CapVec& P, CapVec& PLOAD, CapVec& PDISP, CapVec& PLOC, CapFlags& KFIX) {
    P.fill(0.0);
    PLOAD.fill(0.0);
    PDISP.fill(0.0);
    PLOC.fill(0.0);
    KFIX.fill(0);
    if (KPTDEF(lc) != 1) return;

    // In 2-D the three degrees of freedom go to slots 1, 2 and 6.
    const bool two_d = KANTYP == 2;
    const int ndof = two_d ? 3 : 6;
    double load[7] = {};
    for (int d = 1; d <= ndof; ++d) {
        const int f = KPTDOF(lc, d);
        double disp = PTDATA(lc, 2 * d - 1);
        load[d] = PTDATA(lc, 2 * d);
        if (f == 0) load[d] = 0.0;
        if (f == 1) disp = 0.0;
        const int s = two_d ? (d == 3 ? 6 : d) : SLOT3D[d];
        KFIX(s) = f;
        PDISP(s) = disp;
        if (!two_d) PLOAD(s) = load[d];
    }
    const double x = PTDATA(lc, 13), y = PTDATA(lc, 14), z = PTDATA(lc, 15);
    PLOC(1) = x;
    PLOC(2) = y;
    if (two_d) {
        PLOAD(1) = load[1];
        PLOAD(2) = load[2];
        PLOAD(3) = load[3];
        P(1) = load[1];
        P(2) = load[2];
        P(6) = x * load[2] - y * load[1] + load[3];
    } else {
        PLOC(3) = z;
        const double fx = PLOAD(1), fy = PLOAD(2), fz = PLOAD(3);
        P(1) = fx;
        P(2) = fy;
        P(3) = fz;
        P(4) = PLOAD(4) + y * fz - z * fy;
        P(5) = PLOAD(5) + z * fx - x * fz;
        P(6) = PLOAD(6) + x * fy - y * fx;
    }
    const double scale = LCSCALE(lc);
    for (int k = 1; k <= 6; ++k) {
        P(k) *= scale;
        PLOAD(k) *= scale;
        PDISP(k) *= scale;
    }
}

}  // namespace kesta
