// TRCURV: the generated torque-rotation curve of a pile property.  t-z
// curves along the soil profile turned into torque per unit length, the
// torsional rigidity profile of the sections, the tip check, then for nine
// tip rotations a march from the tip to the head, segment by segment.
// Writes the axial and torsion curve report (file 20) and the rigidity
// message; returns the nine head torques and rotations.
#include <array>
#include <cmath>
#include <mutex>

#include "curves/axcurves.h"
#include "curves/axtable.h"
#include "curves/claydef.h"
#include "input/endcodes.h"
#include "input/lookups.h"
#include "input/units.h"
#include "io/files.h"
#include "io/format.h"
#include "model/criteria.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/working.h"

namespace kesta {

namespace {

constexpr double TOL = double(1e-4f);  // convergence of a segment, radians
constexpr int MAXPASS = 100;           // passes of one segment
constexpr double GJMIN = 1e-6;         // floor of the torsional rigidity

// Torsional rigidity profile: 2 x NSECT points (distance below the head, GJ).
struct GJProfile {
    int n = 0;
    std::array<double, 2 * MXSEC> x{}, gj{};
};

GJProfile rigidity_profile(int p) {
    GJProfile g;
    for (int j = 1; j <= NSECT(p); ++j) {
        const auto k = static_cast<std::size_t>(g.n);
        g.x[k] = j == 1 ? 0.0 : SECBOT(p, j - 1);
        g.gj[k] = SGJT(p, j);
        g.x[k + 1] = SECBOT(p, j);
        g.gj[k + 1] = SGJB(p, j);
        g.n += 2;
    }
    return g;
}

// GJ at distance s below the head: linear between the first profile point
// at or below s (from the second on) and the point before it; below the
// last section its bottom value.
double rigidity_at(const GJProfile& g, double s) {
    if (g.n < 2) return GJMIN;
    const auto n = static_cast<std::size_t>(g.n);
    double v = g.gj[n - 1];
    for (std::size_t q = 1; q < n; ++q) {
        if (g.x[q] >= s) {
            const double len = g.x[q] - g.x[q - 1];
            v = len > 0.0 ? g.gj[q - 1] + (g.gj[q] - g.gj[q - 1]) * (s - g.x[q - 1]) / len
                          : g.gj[q];
            break;
        }
    }
    return v > GJMIN ? v : GJMIN;
}

// The tip check: e50 and tip resistance of a driven pile in clay, by the
// tip criterion's torque rule (model/criteria.h).  Returns false when a
// lookup or the check stored an end code.
bool tip_check(int p, int direction, int s, int& ierr) {
    const double xt =
        GTOP(s) + (KBATDEP == 1 ? PLEN(p) * std::cos(GBATR(s)) : PLEN(p));
    const soil::Criterion& ct = soil::criterion(TIPCODE(xt));
    const soil::Torque rule = ct.axial.torque;
    double e50 = SPE50(xt);
    const double c = SPC(xt, ierr);
    if (ierr != 0) return false;
    if (e50 <= 0.0) E50SOFTB(c, e50, IUNITS);
    double qtip = 0.0;
    if (rule != soil::Torque::CLAY) {
        SPPHI(xt, ierr);
        if (ierr != 0) return false;
        SPGAMAVG(xt, ierr);
        if (ierr != 0) return false;
        if (rule == soil::Torque::GIVEN || rule == soil::Torque::LOOKED_UP) {
            qtip = SPTIPMAX(xt, ierr);
            if (ierr != 0) return false;
        }
    }
    const double A = direction == 1 ? double(1e-4f) : SAREAB(p, NSECT(p));
    double Q = 0.0;
    if (rule == soil::Torque::CLAY) Q = 9.0 * c * A;
    if (rule == soil::Torque::GIVEN) {
        Q = qtip * A;
        if (Q < double(1e-10f)) Q = 9.0 * c * A;
    }
    if (KPTYPE(p) == 1 && ct.axial.qw == soil::QwCurve::CLAY) {
        return TIPZERO(e50, Q, IERR_TRE50, IERR_TRCOHES, "TR", ierr);
    }
    return true;
}

void report_curves(const TZTable& tab, int number, double D) {
    fmt::write(io::F_AXCRV, R"L((/,/,5X,"T-q CURVES, PILE PROPERTY:",I3,/))L", number);
    fmt::write(io::F_AXCRV,
               R"L((10X,"CURVE",3X,"N. POINTS",5X,"DEPTH",11X,"T Value",9X,"q Value"))L");
    fmt::write(io::F_AXCRV,
               R"L((10X,5X,3X,9X,5X,"(",A3,")",10X,"(",A3,"/",A3,")",9X,"(","RAD",")"))L", ULLEN3,
               ULFRC3, ULLEN3);
    const double r = D / 2.0;
    for (std::size_t k = 0; k < static_cast<std::size_t>(tab.n); ++k) {
        fmt::write(io::F_AXCRV, "(8X,I5,I11,E16.4)", static_cast<int>(k) + 1, NTZPT, tab.d[k]);
        for (std::size_t i = 0; i < NTZPT; ++i) {
            fmt::write(io::F_AXCRV, "(40X,E17.4,E16.4)", tab.t[k][i] * D / 2.0, tab.z[k][i] / r);
        }
    }
}

}  // namespace

void TRCURV(int p, int direction, int number, int s, int& ierr, int& n,
            std::span<double, NGENPT> TH, std::span<double, NGENPT> RH) {
    const int kptype = KPTYPE(p);

    // 1. Curve depths: three per layer, the first from the ground line.
    TZTable tab;
    TZLAYERS(tab, GTOP(s) + GFREE(s));
    const auto nc = static_cast<std::size_t>(tab.n);

    // 2. Curve values; the drilled-shaft depth runs from the first curve.
    for (std::size_t k = 0; k < nc; ++k) {
        const double zp = tab.d[k] - GFREE(s) - GTOP(s);
        const double zb = tab.d[k] - tab.d[0];
        if (!TZSIDE(kptype, tab.code[k], tab.d[k], zp, zb, tab.tmax[k], tab.phi[k], ierr)) return;
        if (k == 0) tab.tmax[0] = double(1e-6f);
    }

    // 3. Shapes, one diameter for every curve.
    const double D = SECDIAHD(p);
    TZSHAPES(tab, kptype, D);

    // 4. The curves on the report.
    if (direction == 1) report_curves(tab, number, D);

    // 5. Depths from the pile head.
    for (std::size_t k = 0; k < nc; ++k) tab.d[k] = tab.d[k] - GTOP(s);

    // 6. Torsional rigidity of the sections.
    for (int j = 1; j <= NSECT(p); ++j) {
        if (SGJT(p, j) <= double(1e-6f)) {
            std::lock_guard<std::mutex> lk(io::warning_lock());
            const char* layout = R"L((/,/,"       ERROR!!!     GJ(TORSIONAL RIGIDITY) IS ZERO",/,/))L";
            fmt::write(io::F_RESLT, layout);
            fmt::write(io::F_RUNTM, layout);
        }
    }

    // 7. The tip check.
    if (!tip_check(p, direction, s, ierr)) return;

    // 8. Set-up of the march.
    const GJProfile gjp = rigidity_profile(p);
    const double r = D / 2.0;
    const double F = double(3.1416f) * D * r;
    const int ninc = NINCR(p);
    const double h = ninc >= 1 ? PLEN(p) / ninc : 0.0;
    n = NGENPT;
    std::array<double, NGENPT> theta{double(0.0001f), double(0.001f), double(0.005f),
                                     double(0.01f),   double(0.05f),  double(0.1f),
                                     double(0.5f),    double(1.0f),   double(2.0f)};
    for (std::size_t k = 0; k < NGENPT; ++k) {
        const double z = IUNITS == 2 ? theta[k] * INCH_M : theta[k];
        theta[k] = z / r;
    }

    // 9. The march from the tip to the head for each tip rotation.
    for (std::size_t k = 0; k < NGENPT; ++k) {
        double Tb = 0.0;
        double thb = theta[k];
        double sm = PLEN(p) - h / 2.0;
        for (int e = 1; e <= ninc; ++e) {
            double thm = thb, Tt = Tb, tht = thb;
            for (int pass = 1; pass <= MAXPASS; ++pass) {
                const double u = r * thm;
                const double t = TZDEPTH(tab, sm, u);
                const double GJ = rigidity_at(gjp, sm);
                const double dT = t * F * h;
                Tt = Tb + dT;
                tht = thb + (Tb + dT / 2.0) * h / GJ;
                const double thm2 = thb + (0.5 * (Tb + Tt) + Tb) * 0.25 * h / GJ;
                if (std::fabs(thm2 - thm) <= TOL) break;
                thm = thm2;
            }
            Tb = Tt;
            thb = tht;
            sm = sm - h;
        }
        TH[k] = Tb;
        RH[k] = thb;
    }

    // 10. The results on the report.
    const double sign = direction == 1 ? -1.0 : 1.0;
    fmt::write(io::F_AXCRV,
               R"L((/,/,/,8X,"TOP  MOM.     TOP MOVEMENT     TIP MOVEMENT",5X,"TIP  MOM."))L");
    fmt::write(io::F_AXCRV, R"L((9X,A3,"-",A3,11X,"RAD",14X,"RAD",9X,A3,"-",A3))L", ULFRC3, ULLEN3,
               ULLEN3, ULFRC3);
    for (std::size_t k = 0; k < NGENPT; ++k) {
        fmt::write(io::F_AXCRV, "(E17.4,3E16.4)", sign * TH[k], sign * RH[k], sign * theta[k],
                   sign * 0.0);
    }
    n = NGENPT;
}

}  // namespace kesta
