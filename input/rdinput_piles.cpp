// The input data file reader: distributed-load sets, pile arrangement, pile
// properties, cross sections and soil layers.
//
// Refuses a negative pile count of a two-dimensional row, a y-multiplier of
// 0 on input p-y curves and one below RDPOSMIN in magnitude, a pile length
// below RDPOSMIN, a section or a layer whose bottom is above its top or
// less than RDPOSMIN below it, a negative e50, and the codes outside their
// lists: head connections, pile types, section types, AISC families,
// nonlinear section types and soil criteria.
// Writes: the S6 to S10 tables of model/input.h, in input units, and the
// lines of their references (model/input_lines.h).
#include <algorithm>
#include <cmath>
#include <vector>

#include "input/rdinput.h"
#include "model/criteria.h"
#include "model/input.h"
#include "model/input_lines.h"

namespace kesta {

// ---- S6 sets of distributed load --------------------------------------------

void RDDLSET(int& IERR) {
    InSection s{"S6 (DISTRIBUTED-LOAD SETS)", IERR};
    if (!RDSECT(s)) return;
    if (!RD(s, NDLSET) || !COUNT(s, 1, NDLSET, MXDLS, "NDLSET", &RDUSED.dlsets)) return;
    for (int set = 1; set <= NDLSET; ++set) {
        if (!RD(s, NDLSPT(set)) || !COUNT(s, 1, NDLSPT(set), MXDLP, "NDLSPT")) return;
        for (int k = 1; k <= NDLSPT(set); ++k)
            if (!RD(s, DLSDEP(set, k), DLSVAL(set, k))) return;
    }
}

// ---- S7 pile arrangement ----------------------------------------------------

namespace {

// Every secant modulus divides by the y-multiplier (item `item` of the read
// just made): one above 0 in magnitude must not lie below RDPOSMIN there,
// where the quotient overflows.  A pile that names a curve set (item `set`
// of its first read, as read) must give one other than 0: the input p-y
// curves have no modulus without it (the other criteria take their initial
// modulus at 0).
bool y_multiplier_ok(InSection& s, int set, int item, double ym) {
    if (ym != 0.0 && !(std::fabs(ym) >= RDPOSMIN))
        return REFUSEITEM(s, item, "Y-MULTIPLIER = " + REALTEXT(ym) + " MUST NOT BE BELOW " +
                                       REALTEXT(RDPOSMIN) +
                                       " IN MAGNITUDE: THE SECANT MODULUS DIVIDES BY IT");
    if (KPYIN != 1 || set == 0 || ym != 0.0) return true;
    return REFUSEITEM(s, item, "Y-MULTIPLIER = 0 OF A PILE ON INPUT P-Y CURVES: THEIR SECANT "
                               "MODULUS DIVIDES BY IT");
}

// A head connection (item `item` of the integer record of a pile entry):
// 1 pinned, 2 fixed, 3 a rotational spring.
bool connection_ok(InSection& s, int item, int code) {
    return CODEIN(s, item, "HEAD CONNECTION", code, {1, 2, 3});
}

}  // namespace

void RDPILES(int& IERR) {
    InSection s{"S7 (PILE ARRANGEMENT)", IERR};
    if (!RDSECT(s)) return;
    if (KANTYP == 2) {
        // One entry per pile group row.
        if (!RD(s, NPIL2D) || !COUNT(s, 1, NPIL2D, MXPIL, "NPIL2D", &RDUSED.piles)) return;
        for (int m = 1; m <= NPIL2D; ++m) {
            if (!RD(s, GRP2DI.row(m).slice(1, 7)) || !connection_ok(s, 1, GRP2DI(m, 1))) return;
            LNPILE(m) = LASTLINE();
            // The row's forces are its pile's times its pile count.
            if (GRP2DI(m, 2) < 0) {
                REFUSEITEM(s, 2, "PILE COUNT = " + std::to_string(GRP2DI(m, 2)) + " OF ROW " +
                                     std::to_string(m) + " MUST NOT BE BELOW 0");
                return;
            }
            if (!RD(s, GRP2DIN.row(m).slice(1, 5)) ||
                !y_multiplier_ok(s, GRP2DI(m, 4), 4, GRP2DIN(m, 4)))
                return;
            if (!RD(s, GRP2DIN.row(m).slice(6, 4))) return;
        }
    } else if (KANTYP == 3) {
        // One entry per pile.
        if (!RD(s, NPIL3D) || !COUNT(s, 1, NPIL3D, MXPIL, "NPIL3D", &RDUSED.piles)) return;
        for (int m = 1; m <= NPIL3D; ++m) {
            if (!RD(s, GRP3DI.row(m).slice(1, 10)) || !connection_ok(s, 1, GRP3DI(m, 1)) ||
                !connection_ok(s, 2, GRP3DI(m, 2)))
                return;
            LNPILE(m) = LASTLINE();
            if (!RD(s, GRP3DIN.row(m).slice(1, 7)) ||
                !y_multiplier_ok(s, GRP3DI(m, 4), 4, GRP3DIN(m, 4)) ||
                !y_multiplier_ok(s, GRP3DI(m, 4), 6, GRP3DIN(m, 6)))
                return;
            if (!RD(s, GRP3DIN.row(m).slice(8, 7))) return;
        }
    }
}

// ---- S8 pile properties -----------------------------------------------------

namespace {

// The depths of a section along a pile or of a soil layer, items 1 and 2
// of their read: the values along it are interpolated over its extent, the
// bottom depth less the top one, which the interpolation divides by.  An
// extent of 0 takes the top values; one below 0 (a bottom above the top)
// has no meaning, and one above 0 must not lie below RDPOSMIN, where the
// quotient overflows (a subnormal bottom under a top of 0 among them).
// Refused at item 2, naming the part (`what` n of `owner` m; owner null:
// none).
bool extent_ok(InSection& s, const char* what, int n, const char* owner, int m, double top, double bottom) {
    const double extent = bottom - top;
    if (extent == 0.0 || extent >= RDPOSMIN) return true;
    std::string part = std::string(what) + " " + std::to_string(n);
    if (owner) part += " OF " + std::string(owner) + " " + std::to_string(m);
    const std::string depths = "THE BOTTOM DEPTH = " + REALTEXT(bottom) + " OF " + part + " ";
    if (extent < 0.0) return REFUSEITEM(s, 2, depths + "IS ABOVE ITS TOP, " + REALTEXT(top));
    return REFUSEITEM(s, 2, depths + "LIES " + REALTEXT(extent) + " BELOW ITS TOP, " + REALTEXT(top) +
                                ": THE EXTENT MUST BE 0 OR NOT BELOW " + REALTEXT(RDPOSMIN));
}

}  // namespace

void RDPROPS(int& IERR) {
    InSection s{"S8 (PILE PROPERTIES)", IERR};
    if (!RDSECT(s)) return;
    if (!RD(s, NPROPI) || !COUNT(s, 1, NPROPI, MXPRPI, "NPROPI", &RDUSED.props)) return;
    for (int p = 1; p <= NPROPI; ++p) {
        if (!RD(s, io::unused, PRNSEC(p)) || !COUNT(s, 2, PRNSEC(p), MXSEC, "PRNSEC")) return;
        if (!RD(s, PRNINC(p), PRLEN(p), PRTYPE(p))) return;
        // The increment length is the length over the increments.
        if (!ATLEASTMIN(s, 2, "PRLEN", PRLEN(p), "THE PILE LENGTH")) return;
        // 1 a driven pile, 2 a drilled shaft.
        if (!CODEIN(s, 3, "PRTYPE (THE PILE TYPE)", PRTYPE(p), {1, 2})) return;
        // The increments size the node tables of every pile of the property.
        if (!LEAST(s, 1, PRNINC(p), 1, "PRNINC") || !COUNT(s, 1, PRNINC(p), MXINC, "PRNINC")) return;
        for (int t = 1; t <= PRNSEC(p); ++t) {
            if (!RD(s, PRSTOP(p, t), PRSBOT(p, t), PRSNUM(p, t)) ||
                !extent_ok(s, "SECTION", t, "PILE PROPERTY", p, PRSTOP(p, t), PRSBOT(p, t)))
                return;
            LNPRSEC(p, t) = LASTLINE();
        }
    }
}

// ---- S9 cross sections ------------------------------------------------------

namespace {

// E1 to E6: an elastic section.
bool read_elastic(InSection& s, int n) {
    if (!RD(s, SECVAL.row(n).slice(1, 8))) return false;
    LNSECVAL(n, 1) = LASTLINE();
    if (!RD(s, SECVAL.row(n).slice(9, 10), SECTAP(n))) return false;
    LNSECVAL(n, 2) = LASTLINE();
    if (SECTAP(n) >= 1) {
        if (!RD(s, SECVAL.row(n).slice(19, 8))) return false;
        LNSECVAL(n, 3) = LASTLINE();
        if (!RD(s, SECVAL.row(n).slice(27, 10))) return false;
        LNSECVAL(n, 4) = LASTLINE();
    } else {
        // Not tapered: the bottom of the section equals its top.
        for (int k = 1; k <= 18; ++k) SECVAL(n, k + 18) = SECVAL(n, k);
        LNSECVAL(n, 3) = LNSECVAL(n, 1);
        LNSECVAL(n, 4) = LNSECVAL(n, 2);
    }
    if (!RD(s, SECAIS(n), io::unused, SECVAL(n, 37), SECDFL(n), io::unused)) return false;
    // The family of an AISC shape: 0 W, 1 M, 2 S, 3 HP, 11 HSS, 12 PIPE.
    if (SECETY(n) == 5 && !CODEIN(s, 1, "SECAIS (THE AISC FAMILY)", SECAIS(n), {0, 1, 2, 3, 11, 12}))
        return false;
    return RD(s, SECANM(n));
}

// N1 to N12: a nonlinear section.
bool read_nonlinear(InSection& s, int n) {
    auto val = [n](int first, int count) { return SECVAL.row(n).slice(first, count); };
    auto nli = [n](int first, int count) { return SECNLI.row(n).slice(first, count); };
    auto nlv = [n](int first, int count) { return SECNLV.row(n).slice(first, count); };

    if (!RD(s, SECVAL(n, 1), val(10, 3), val(14, 4))) return false;
    for (int k = 1; k <= 4; ++k) LNSECVAL(n, k) = LASTLINE();
    // The same values at the top and at the bottom.
    SECVAL(n, 19) = SECVAL(n, 1);
    for (int k = 10; k <= 12; ++k) SECVAL(n, k + 18) = SECVAL(n, k);
    for (int k = 14; k <= 17; ++k) SECVAL(n, k + 18) = SECVAL(n, k);

    if (!RD(s, SECNLI(n, 0), nlv(1, 10))) return false;
    if (!CODEIN(s, 1, "THE NONLINEAR SECTION TYPE", SECNLI(n, 0), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}))
        return false;
    if (!RD(s, nlv(11, 6), nli(1, 4))) return false;
    if (!RD(s, SECNNM(n))) return false;
    if (!RD(s, nli(5, 5), nlv(17, 5), SECNLI(n, 10))) return false;
    if (!COUNT(s, 5, SECNLI(n, 9), MXBAR, "NUMBER OF BARS")) return false;
    if (!RD(s, nli(11, 6), nlv(22, 4))) return false;
    for (int j = 1; j <= SECNLI(n, 9); ++j)
        if (!RD(s, SECLP1(n, j, 1), SECLP1(n, j, 2))) return false;
    if (!RD(s, nli(17, 5), nlv(26, 5))) return false;
    if (!COUNT(s, 5, SECNLI(n, 21), MXBAR, "NUMBER OF STRANDS")) return false;
    for (int j = 1; j <= SECNLI(n, 21); ++j)
        if (!RD(s, SECLP2(n, j, 1), SECLP2(n, j, 2))) return false;
    if (!RD(s, nli(22, 3), nlv(31, 2))) return false;
    if (!COUNT(s, 1, SECNLI(n, 22), MXBAR, "LENGTH OF LIST 3")) return false;
    for (int j = 1; j <= SECNLI(n, 22); ++j)
        if (!RD(s, SECLS3(n, j))) return false;
    if (!RD(s, nli(25, 8), nlv(33, 3))) return false;
    LNSECN12(n) = LASTLINE();
    return true;
}

}  // namespace

void RDXSECT(int& IERR) {
    InSection s{"S9 (CROSS SECTIONS)", IERR};
    if (!RDSECT(s)) return;
    if (!RD(s, NSECTI) || !COUNT(s, 1, NSECTI, MXXSEC, "NSECTI", &RDUSED.sects)) return;
    if (NSECTI > 0) {
        SECVAL.fill_rows(0.0, 1, NSECTI);
        SECNLV.fill_rows(0.0, 1, NSECTI);
        SECLP1.fill_planes(0.0, 1, NSECTI);
        SECLP2.fill_planes(0.0, 1, NSECTI);
        SECLS3.fill_rows(0.0, 1, NSECTI);
    }
    for (int n = 1; n <= NSECTI; ++n) {
        if (!RD(s, io::unused, io::unused, SECETY(n), SECNLF(n))) return;
        // An elastic section's type, 0 to 5 (a nonlinear one, any flag but
        // 0, has its own type in N2; a flag other than 1 takes the
        // moment-curvature sets its last record names).
        if (SECNLF(n) == 0 && !CODEIN(s, 3, "SECETY (THE SECTION TYPE)", SECETY(n), {0, 1, 2, 3, 4, 5}))
            return;
        if (!RD(s, SECNAM(n))) return;
        if (!(SECNLF(n) == 0 ? read_elastic(s, n) : read_nonlinear(s, n))) return;
    }
}

// ---- S10 soil layers --------------------------------------------------------

namespace {

// The soil codes of the table of criteria and of the rows added to it, in
// increasing order: a code that is no row has no rules of its own.
std::vector<int> criterion_codes() {
    std::vector<int> codes;
    for (const soil::Criterion& c : soil::CRITERIA) codes.push_back(c.code);
    for (const soil::Criterion& c : ADDED_CRITERIA) codes.push_back(c.code);
    std::sort(codes.begin(), codes.end());
    codes.erase(std::unique(codes.begin(), codes.end()), codes.end());
    return codes;
}

}  // namespace

void RDSOIL(int& IERR) {
    InSection s{"S10 (SOIL LAYERS)", IERR};
    if (!RDSECT(s)) return;
    if (!RD(s, NLAYERS) || !COUNT(s, 1, NLAYERS, MXLAYI, "NLAYERS", &RDUSED.layers)) return;
    for (int l = 1; l <= NLAYERS; ++l) {
        if (!RD(s, LAYNOI(l), LSOILI(l)) ||
            !CODEIN(s, 2, "LSOILI (THE SOIL CRITERION)", LSOILI(l), criterion_codes()))
            return;
        if (!RD(s, XTOPI(l), XBOTI(l)) || !extent_ok(s, "LAYER", l, nullptr, 0, XTOPI(l), XBOTI(l))) return;
        if (!RD(s, NLPNTI(l), NLPRPI(l))) return;
        if (!COUNT(s, 1, NLPNTI(l), MXLREC, "NLPNTI") || !COUNT(s, 2, NLPRPI(l), MXLVAL, "NLPRPI"))
            return;
        for (int f = 1; f <= NLPNTI(l); ++f) {
            // A record of no values is still its own line.
            const bool ok = NLPRPI(l) > 0 ? RD(s, SOILIN.row(l, f).slice(1, NLPRPI(l)))
                                          : RD(s);
            if (!ok) return;
            // A strain or rock constant below 0 has no meaning (0 asks for the
            // default); the axial tip curve of a code without a default would
            // take its root.
            if (NLPRPI(l) >= 6 && SOILIN(l, f, 6) < 0.0) {
                REFUSEITEM(s, 6, "E50 OR KRM = " + REALTEXT(SOILIN(l, f, 6)) + " OF LAYER " +
                                     std::to_string(l) + " MUST NOT BE BELOW 0");
                return;
            }
        }
    }
}

}  // namespace kesta
