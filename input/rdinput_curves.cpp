// The input data file reader: p-y curves to print, input p-y curves, the
// curve-set lists, user axial and torque-rotation curves, moment-curvature
// data, reduction factors along depth, soil movement and the curve data
// file options.
//
// Refuses the moment-curvature curves whose stiffness would divide by zero,
// a y-factor of 0 along depth beside input p-y curves and one below
// RDPOSMIN in magnitude.
// Writes: the S11 to S20 tables of model/input.h, in input units, and the
// lines of their references (model/input_lines.h).
#include <cmath>

#include "input/rdinput.h"
#include "model/input.h"
#include "model/input_lines.h"

namespace kesta {

// ---- S11 p-y curves to print --------------------------------------------------

void RDPYPRT(int& IERR) {
    if (KPYOP != KPYOP_LISTED) return;
    InSection s{"S11 (P-Y CURVES TO PRINT)", IERR};
    if (!RDSECT(s)) return;
    if (!RD(s, NPYCUR) || !COUNT(s, 1, NPYCUR, MXPYC, "NPYCUR", &RDUSED.pycurves)) return;
    for (int cv = 1; cv <= NPYCUR; ++cv) {
        if (!RD(s, PYGROUP(cv), PYDEPTH(cv, 0))) return;
        LNPYCUR(cv) = LASTLINE();
        if (!RD(s, NPYUSR(cv)) || !COUNT(s, 1, NPYUSR(cv), MXPYD, "NPYUSR")) return;
        if (NPYUSR(cv) > 0 && !RD(s, PYDEPTH.row(cv).slice(1, NPYUSR(cv)))) return;
    }
}

// ---- S12 input p-y curves -------------------------------------------------------

void RDPYIN(int& IERR) {
    if (KPYIN != 1) return;
    InSection s{"S12 (INPUT P-Y CURVES)", IERR};
    if (!RDSECT(s)) return;
    if (!RD(s, NPYSET) || !COUNT(s, 1, NPYSET, MXPYS, "NPYSET", &RDUSED.pysets)) return;
    for (int i = 1; i <= NPYSET; ++i) {
        if (!RD(s, PYSETNO(i), NPYINC(i, 0)) || !COUNT(s, 2, NPYINC(i, 0), MXPYCV, "NPYINC"))
            return;
        for (int j = 1; j <= NPYINC(i, 0); ++j) {
            if (!RD(s, PYINP(i, j, 0))) return;
            if (!RD(s, NPYINC(i, j)) || !COUNT(s, 1, NPYINC(i, j), MXPYPT, "NPYINC")) return;
            for (int k = 1; k <= NPYINC(i, j); ++k)
                if (!RD(s, PYINP(i, j, k), PYINY(i, j, k))) return;
        }
    }
}

// ---- S13 curve-set lists ----------------------------------------------------------

void RDGENLS(int& IERR) {
    InSection s{"S13 (CURVE-SET LISTS)", IERR};
    if (!RDSECT(s)) return;
    if (!RD(s, NLSGI) || !COUNT(s, 1, NLSGI, MXGCV, "NLSGI", &RDUSED.lsgen)) return;
    for (int k = 1; k <= NLSGI; ++k) {
        if (!RD(s, LSGPI(k))) return;
        LNLSGPI(k) = LASTLINE();
    }

    // Torque-rotation curves: three dimensions only, under a title of their own.
    if (KANTYP != 3) return;
    if (!RDSECT(s)) return;
    if (!RD(s, NTRGI) || !COUNT(s, 1, NTRGI, MXGCV, "NTRGI", &RDUSED.trgen)) return;
    for (int k = 1; k <= NTRGI; ++k) {
        if (!RD(s, TRGPI(k))) return;
        LNTRGPI(k) = LASTLINE();
    }
}

// ---- S14, S15 user curves -----------------------------------------------------

namespace {

// A set of user curves: the count, then per curve its number (not used), its
// point count and its points.
template <class Counts, class Values>
void read_user_curves(InSection& s, int& ncurves, int* used, const char* count_name,
                      const char* point_name, Counts& npoints, Values& first, Values& second) {
    if (!RDSECT(s)) return;
    if (!RD(s, ncurves) || !COUNT(s, 1, ncurves, MXUCV, count_name, used)) return;
    for (int cv = 1; cv <= ncurves; ++cv) {
        if (!RD(s, io::unused, npoints(cv)) || !COUNT(s, 2, npoints(cv), MXUPT, point_name)) return;
        for (int k = 1; k <= npoints(cv); ++k)
            if (!RD(s, first(cv, k), second(cv, k))) return;
    }
}

}  // namespace

void RDLSUSR(int& IERR) {
    if (KLSUSR != 1) return;
    InSection s{"S14 (USER LOAD-SETTLEMENT CURVES)", IERR};
    read_user_curves(s, NLSUCV, &RDUSED.lsuser, "NLSUCV", "NLSUIN", NLSUIN, LSURAW, LSULRW);
}

void RDTRUSR(int& IERR) {
    if (KTRUSR != 1) return;
    InSection s{"S15 (USER TORQUE-ROTATION CURVES)", IERR};
    read_user_curves(s, NTRUCV, &RDUSED.truser, "NTRUCV", "NTRUIN", NTRUIN, TRURAW, TRUTRW);
}

// ---- S16 user moment-curvature sets -----------------------------------------------

namespace {

// The bending stiffness of a curve is its second moment over its second
// curvature at curvatures up to its first, and a moment over the node's
// curvature beyond it (0 at a straight node): a curve of points needs two
// of them at least, a first curvature not below 0 and a second above 0.
// The number of points is item 2 of its read; each point is a read of its
// own, the curvature its item 2.
bool mphi_count_ok(InSection& s, int npoints) {
    if (npoints != 1) return true;
    return REFUSEITEM(s, 2, "1 POINT: A MOMENT-CURVATURE CURVE NEEDS AT LEAST 2 POINTS");
}

bool mphi_point_ok(InSection& s, int k, double curvature) {
    if (k == 1 && curvature < 0.0)
        return REFUSEITEM(s, 2, "CURVATURE = " + REALTEXT(curvature) +
                                    ": THE FIRST CURVATURE OF A CURVE MUST NOT BE BELOW 0");
    if (k == 2 && !(curvature > 0.0))
        return REFUSEITEM(s, 2, "CURVATURE = " + REALTEXT(curvature) +
                                    ": THE SECOND CURVATURE OF A CURVE MUST BE ABOVE 0");
    return true;
}

}  // namespace

void RDMPSET(int& IERR) {
    if (NMPSET <= 0) return;
    InSection s{"S16 (USER MOMENT-CURVATURE SETS)", IERR};
    if (!RDSECT(s)) return;
    if (!RD(s, NUMPST) || !COUNT(s, 1, NUMPST, MXMPS, "NUMPST", &RDUSED.mpsets)) return;
    for (int m = 1; m <= NUMPST; ++m) {
        if (!RD(s, io::unused, NUMPCV(m)) || !COUNT(s, 2, NUMPCV(m), MXMPC, "NUMPCV")) return;
        for (int cv = 1; cv <= NUMPCV(m); ++cv) {
            if (!RD(s, UMPM(m, cv, 0))) return;
            // Two integers: the first is overwritten by the second.
            if (!RD(s, NUMPNP(m, cv), NUMPNP(m, cv)) || !COUNT(s, 2, NUMPNP(m, cv), MXMPP, "NUMPNP") ||
                !mphi_count_ok(s, NUMPNP(m, cv)))
                return;
            for (int k = 1; k <= NUMPNP(m, cv); ++k)
                if (!RD(s, UMPM(m, cv, k), UMPC(m, cv, k)) || !mphi_point_ok(s, k, UMPC(m, cv, k)))
                    return;
        }
    }
}

// ---- S17 section moment-curvature data ----------------------------------------------

namespace {

// A1 to A5 of one bending axis of entry e.
template <class Axial, class Moments, class Curvatures, class Points>
bool read_axis(InSection& s, int e, int& ncurves, Axial& axial, Moments& moment,
               Curvatures& curvature, Points& npoints, const char* count_name,
               const char* point_name) {
    if (!RD(s, io::unused, ncurves) || !COUNT(s, 2, ncurves, MXMPC, count_name)) return false;
    for (int cv = 1; cv <= ncurves; ++cv) {
        if (!RD(s, axial(e, cv))) return false;
        if (!RD(s, moment(e, cv, 0))) return false;
        if (!RD(s, io::unused, npoints(e, cv)) || !COUNT(s, 2, npoints(e, cv), MXMPP, point_name))
            return false;
        // The curves are used only beside user sets.
        const bool used = NMPSET > 0;
        if (used && !mphi_count_ok(s, npoints(e, cv))) return false;
        for (int k = 1; k <= npoints(e, cv); ++k)
            if (!RD(s, moment(e, cv, k), curvature(e, cv, k)) ||
                (used && !mphi_point_ok(s, k, curvature(e, cv, k))))
                return false;
    }
    return true;
}

}  // namespace

void RDSECMP(int& IERR) {
    if (NSECTI <= 0) return;
    InSection s{"S17 (SECTION MOMENT-CURVATURE DATA)", IERR};
    if (!RDSECT(s)) return;
    if (!RD(s, NSMPH) || !COUNT(s, 1, NSMPH, MXSMP, "NSMPH", &RDUSED.smpents)) return;
    for (int e = 1; e <= NSMPH; ++e) {
        if (!read_axis(s, e, NSMPC1(e), SMPAX1, SMPM1, SMPC1, NSMPP1, "NSMPC1", "NSMPP1")) return;
        NSMPC2(e) = 0;
        if (KANTYP == 3 &&
            !read_axis(s, e, NSMPC2(e), SMPAX2, SMPM2, SMPC2, NSMPP2, "NSMPC2", "NSMPP2"))
            return;
    }
}

// ---- S18 reduction factors along depth --------------------------------------------

void RDPMULT(int& IERR) {
    if (KPMULT != 1) return;
    InSection s{"S18 (REDUCTION FACTORS ALONG DEPTH)", IERR};
    if (!RDSECT(s)) return;
    if (!RD(s, NPMSET) || !COUNT(s, 1, NPMSET, MXPMS, "NPMSET", &RDUSED.pmsets)) return;
    for (int t = 1; t <= NPMSET; ++t) {
        if (!RD(s, PMSETN(t), PMNPT(t)) || !COUNT(s, 2, PMNPT(t), MXPMP, "PMNPT")) return;
        for (int k = 1; k <= PMNPT(t); ++k) {
            if (!RD(s, PMDEP(t, k), PMP(t, k), PMY(t, k))) return;
            // Every secant modulus divides by the y-factor, which must not
            // lie below RDPOSMIN in magnitude where it is above 0; the input
            // p-y curves have no modulus at 0 (the other criteria take their
            // initial one).
            const double yf = PMY(t, k);
            if (yf != 0.0 && !(std::fabs(yf) >= RDPOSMIN)) {
                REFUSEITEM(s, 3, "Y-FACTOR = " + REALTEXT(yf) + " MUST NOT BE BELOW " +
                                     REALTEXT(RDPOSMIN) +
                                     " IN MAGNITUDE: THE SECANT MODULUS DIVIDES BY IT");
                return;
            }
            if (KPYIN == 1 && yf == 0.0) {
                REFUSEITEM(s, 3, "Y-FACTOR = 0 BESIDE INPUT P-Y CURVES: THEIR SECANT MODULUS "
                                 "DIVIDES BY IT");
                return;
            }
        }
    }
}

// ---- S19 soil movement ----------------------------------------------------------

void RDSMOV(int& IERR) {
    NSMOV = 0;
    if (KSMOV != 1) return;
    InSection s{"S19 (SOIL MOVEMENT)", IERR};
    if (!RDSECT(s)) return;
    if (!RD(s, NSMOV) || !COUNT(s, 1, NSMOV, MXSMV, "NSMOV")) return;
    for (int k = 1; k <= NSMOV; ++k)
        if (!RD(s, SMDEP(k), SMOVY(k), SMOVZ(k))) return;
}

// ---- S20 curve data file options ----------------------------------------------

void RDPLOPT(int& IERR) {
    if (KPLOT != 1) return;
    InSection s{"S20 (CURVE DATA FILE OPTIONS)", IERR};
    if (!RDSECT(s)) return;
    int second_list = 0;
    if (!RD(s, NPLINC, KPLDPY, second_list)) return;
    if (!LEAST(s, 1, NPLINC, 1, "NPLINC")) return;
    if (!WITHIN(s, 1, "NPLINC", NPLINC, 1, MXPLINC)) return;
    if (KPLDPY == 1) {
        if (!RD(s, NPLDPY) || !COUNT(s, 1, NPLDPY, MXPLD, "NPLDPY")) return;
        // A curve of the curve data file needs at least two deflections.
        if (NPLDPY == 1) {
            REFUSEITEM(s, 1, "NPLDPY = 1: A LIST OF DEFLECTIONS NEEDS AT LEAST 2 VALUES");
            return;
        }
        for (int k = 1; k <= NPLDPY; ++k)
            if (!RD(s, PYPLTY(k))) return;
    }
    if (second_list == 1) {
        // A second list, read to its end and not used.
        if (!RD(s, NPLLST2)) return;
        for (int k = 1; k <= NPLLST2; ++k)
            if (!RD(s, io::unused)) return;
    }
}

}  // namespace kesta
