// UNITCNV: converts the stored input to internal units once, right after
// the input data file has been read, and sets NPILES.
//
// English runs give lengths, depths and coordinates in feet (times 12 to
// inches), unit weights per cubic foot (divided by 12 three times) and soil
// stresses per square foot (divided by 12 twice; the strength of a
// criterion that takes it per square inch stays, model/criteria.h); SI runs
// give cross-section dimensions in millimetres, areas in mm2 and inertias in
// mm4 (to metres).
// The English factors do nothing in SI runs and the SI factors nothing in
// English runs.  Everything else stays as read.
//
// Writes the input tables in place (cap, loads, distributed-load sets, pile
// arrangement, pile properties, cross sections, soil layers, p-y curve
// depths, reduction-factor and soil-movement depths), NPILES and NPYSETS.
// Converting twice would scale twice: the input is read afresh every run.
#include "input/units.h"
#include "model/criteria.h"
#include "model/input.h"

namespace kesta {

namespace {

void feet(double& v) { v = ENGMUL12(v); }
void millimetres(double& v) { v = SIDIV1E3(v); }

// Nonlinear-section reals, numbered as their records give them, that hold
// lengths and areas.
constexpr int NL_LENGTHS[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 18, 19, 23, 24, 26, 28};
constexpr int NL_AREAS[] = {17, 22, 27};

void convert_cross_section(int s, bool two_d) {
    // Elastic and equivalent values, top (columns 1..18) and bottom (19..36).
    for (int base : {0, 18}) {
        for (int k = 1; k <= 8; ++k) millimetres(SECVAL(s, base + k));
        SECVAL(s, base + 10) = SIDIV1E6(SECVAL(s, base + 10));
        SECVAL(s, base + 11) = SIDIV1E12(SECVAL(s, base + 11));
        if (!two_d) SECVAL(s, base + 12) = SIDIV1E12(SECVAL(s, base + 12));
    }
    for (int r : NL_LENGTHS) millimetres(SECNLV(s, r));
    for (int r : NL_AREAS) SECNLV(s, r) = SIDIV1E6(SECNLV(s, r));
    for (int j = 1; j <= MXBAR; ++j) {
        for (int c = 1; c <= 2; ++c) {
            millimetres(SECLP1(s, j, c));
            millimetres(SECLP2(s, j, c));
        }
    }
}

void convert_soil_layer(int L) {
    feet(XTOPI(L));
    feet(XBOTI(L));
    // The strength of rock is given per square inch (model/criteria.h).
    const bool per_area = soil::criterion(LSOILI(L)).strength == soil::Strength::PER_AREA;
    for (int f = 1; f <= MXLREC; ++f) {
        SOILIN(L, f, 1) = ENGDIV1728(SOILIN(L, f, 1));
        if (per_area) SOILIN(L, f, 2) = ENGDIV144(SOILIN(L, f, 2));
        SOILIN(L, f, 8) = ENGDIV144(SOILIN(L, f, 8));
        SOILIN(L, f, 9) = ENGDIV144(SOILIN(L, f, 9));
    }
}

}  // namespace

// IERR stays in the calling sequence of the run's steps: the conversion of
// values the reader has checked cannot fail.
void UNITCNV([[maybe_unused]] int& IERR) {
    const bool two_d = KANTYP == 2;

    feet(CAPLEN);
    feet(CAPWID);
    feet(CAPTHK);
    feet(CAPDEQ);

    for (int lc = 1; lc <= NLCASE; ++lc) {
        for (int i = 1; i <= NCLOAD(lc); ++i) {
            feet(CLOADS(lc, i, 7));
            feet(CLOADS(lc, i, 8));
            if (!two_d) feet(CLOADS(lc, i, 9));
        }
    }
    for (int lc = 1; lc <= NLCASE; ++lc) {
        if (KPTDEF(lc) <= 0) continue;
        feet(PTDATA(lc, 13));
        feet(PTDATA(lc, 14));
        if (!two_d) feet(PTDATA(lc, 15));
    }

    for (int s = 1; s <= NDLSET; ++s) {
        for (int k = 1; k <= NDLSPT(s); ++k) feet(DLSDEP(s, k));
    }

    if (two_d) {
        for (int m = 1; m <= NPIL2D; ++m) {
            for (int k : {2, 6, 7, 9}) feet(GRP2DIN(m, k));
        }
        NPILES = NPIL2D;
    } else {
        for (int m = 1; m <= NPIL3D; ++m) {
            for (int k : {8, 9, 10, 14}) feet(GRP3DIN(m, k));
        }
        NPILES = NPIL3D;
    }

    for (int p = 1; p <= NPROPI; ++p) {
        feet(PRLEN(p));
        for (int t = 1; t <= PRNSEC(p); ++t) {
            feet(PRSTOP(p, t));
            feet(PRSBOT(p, t));
        }
    }

    for (int s = 1; s <= NSECTI; ++s) convert_cross_section(s, two_d);

    for (int L = 1; L <= NLAYERS; ++L) convert_soil_layer(L);

    if (KPYOP == KPYOP_LISTED) {
        for (int c = 1; c <= NPYCUR; ++c) feet(PYDEPTH(c, 0));
    }
    if (KPYIN == 1) {
        NPYSETS = NPYSET;
        for (int i = 1; i <= NPYSET; ++i) {
            for (int j = 1; j <= NPYINC(i, 0); ++j) feet(PYINP(i, j, 0));
        }
    }
    if (KPMULT == 1) {
        for (int t = 1; t <= NPMSET; ++t) {
            for (int k = 1; k <= PMNPT(t); ++k) feet(PMDEP(t, k));
        }
    }
    if (KSMOV == 1) {
        for (int k = 1; k <= NSMOV; ++k) feet(SMDEP(k));
    }
}

}  // namespace kesta
