// LSCURV: the generated load-settlement curve of a pile property.  t-z
// curves along the soil profile and the q-w curve at the tip, then for nine
// tip movements a march from the tip to the head, element by element.
// Writes the axial and torsion curve report (file 20), the t-z detail tables
// (file 27) and the rows of LSTOPM and LSTIPM.
#include <array>
#include <cmath>

#include "curves/axcurves.h"
#include "curves/axtable.h"
#include "input/lookups.h"
#include "input/units.h"
#include "io/files.h"
#include "io/format.h"
#include "model/axial.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/working.h"

namespace kesta {

namespace {

constexpr double TOL = double(1e-4f);   // convergence of an element, length units
constexpr int MAXPASS = 100;            // passes of one element
constexpr double EAMIN = 1e-6;          // floor of the axial stiffness

// Axial stiffness E*A at distance y below the pile head: linear in the
// section whose span contains y; beyond the last section its bottom value.
double axial_ea(int p, double y) {
    const int ns = NSECT(p);
    if (ns < 1) return EAMIN;
    int j = ns;
    for (int k = 1; k <= ns; ++k) {
        if (SECBOT(p, k) >= y) {
            j = k;
            break;
        }
    }
    const double top = j == 1 ? 0.0 : SECBOT(p, j - 1);
    const double bot = SECBOT(p, j);
    if (y > bot) y = bot;
    const double eat = SAREAT(p, j) * SEMODT(p, j);
    const double eab = SAREAB(p, j) * SEMODT(p, j);
    const double ea = bot > top ? eat + (eab - eat) * (y - top) / (bot - top) : eab;
    return ea > EAMIN ? ea : EAMIN;
}

// The q-w curve at tip movement w: the first point at or beyond w, linear
// from the point before it; the last segment extended beyond the curve.
double tip_load(const std::array<double, NTZPT>& W, const std::array<double, NTZPT>& Q, double w) {
    std::size_t i = NTZPT - 1;
    for (std::size_t k = 0; k < NTZPT; ++k) {
        if (W[k] >= w) {
            i = k;
            break;
        }
    }
    if (i == 0) i = 1;
    if (W[i] == W[i - 1]) return Q[i];
    return Q[i - 1] + (Q[i] - Q[i - 1]) * (w - W[i - 1]) / (W[i] - W[i - 1]);
}

void report_tz(const TZTable& tab, int number) {
    fmt::write(io::F_AXCRV, R"L((/,/,5X,"T-Z CURVES, PILE PROPERTY:",I3,/))L", number);
    fmt::write(io::F_AXCRV,
               R"L((10X,"CURVE",3X,"N. POINTS",5X,"DEPTH",11X,"T Value",9X,"Z Value"))L");
    fmt::write(io::F_AXCRV, R"L((10X,5X,3X,9X,5X,"(",A3,")",11X,"(",A5,")",10X,"(",A3,")"))L",
               ULLEN3, ULSTR5, ULLEN3);
    for (std::size_t k = 0; k < static_cast<std::size_t>(tab.n); ++k) {
        fmt::write(io::F_AXCRV, "(8X,I5,I11,E16.4)", static_cast<int>(k) + 1, NTZPT, tab.d[k]);
        for (std::size_t i = 0; i < NTZPT; ++i) {
            fmt::write(io::F_AXCRV, "(40X,E17.4,E16.4)", tab.t[k][i], tab.z[k][i]);
        }
    }
}

void report_qw(const std::array<double, NTZPT>& W, const std::array<double, NTZPT>& Q,
               int number) {
    fmt::write(io::F_AXCRV, R"L((/,5X,"Q-W CURVE, PILE PROPERTY:",I3,/))L", number);
    fmt::write(io::F_AXCRV, R"L((9X,"Q Value",12X,"W Value"))L");
    fmt::write(io::F_AXCRV, R"L((10X,"(",A3,")",14X,"(",A3,")"))L", ULFRC3, ULLEN3);
    for (std::size_t i = 0; i < NTZPT; ++i) fmt::write(io::F_AXCRV, "(E18.4,E19.4)", Q[i], W[i]);
}

}  // namespace

void LSCURV(int p, int direction, int number, int s, int& ierr, int& n,
            std::span<double, NGENPT> HL, std::span<double, NGENPT> HM) {
    const double sign = direction == 1 ? -1.0 : 1.0;
    const int kptype = KPTYPE(p);

    // 1. Curve depths: two at the ground line, three per layer.
    TZTable tab;
    const double G = GTOP(s) + GFREE(s);
    TZADD(tab, G, LSOIL(1));
    TZADD(tab, G, LSOIL(1));
    TZLAYERS(tab, G);

    // 2. Curve values, the ground-line minimum, the shapes.
    const auto ntz = static_cast<std::size_t>(tab.n);
    for (std::size_t k = 0; k < ntz; ++k) {
        const double zp = tab.d[k] - GFREE(s) - GTOP(s);
        if (!TZSIDE(kptype, tab.code[k], tab.d[k], zp, zp, tab.tmax[k], tab.phi[k], ierr)) return;
    }
    tab.tmax[0] = double(1e-6f);
    tab.tmax[1] = double(1e-6f);
    const double D = SECDIAHD(p);
    TZSHAPES(tab, kptype, D);

    // 3. The t-z curves on the report.
    if (direction == 1) report_tz(tab, number);

    // 4. Tip values and the q-w curve.
    const int ns = NSECT(p);
    const double Dt = SDIAT(p, ns);
    const double A = direction == 1 ? double(1e-4f) : SAREAB(p, ns);
    const double Lp = KBATDEP == 1 ? PLEN(p) * std::cos(GBATR(s)) : PLEN(p);
    const double xt = GTOP(s) + Lp;
    const double zt = Lp - GFREE(s);
    TipValues tip;
    if (!QWTIPMAX(kptype, TIPCODE(xt), xt, zt, A, TipE50::BYCODE, tip, ierr)) return;
    std::array<double, NTZPT> W{}, Q{};
    if (!QWCURVE(kptype, tip, D, Dt, tab.phi[ntz - 1], W, Q, ierr)) return;

    // 5. The q-w curve on the report.
    if (direction == 2) report_qw(W, Q, number);

    // 6. Heading of the detail tables.
    const int ninc = NINCR(p);
    const double h = ninc >= 1 ? PLEN(p) / ninc : 0.0;
    if (direction == 1) {
        fmt::write(io::F_TZDET, R"L((/,5X,"T-Z CURVES, PILE PROPERTY:",I5,/))L", number);
        fmt::list(io::F_TZDET, 9, 1, 9, ninc, h);
    }

    // 7. Set-up of the march.
    const double hp = ninc >= 1 ? Lp / ninc : 0.0;
    const double U = double(3.1416f) * D;
    n = NGENPT;
    std::array<double, NGENPT> w{double(0.0001f), double(0.001f), double(0.005f), double(0.01f),
                                 double(0.05f),   double(0.1f),   double(0.5f),   double(1.0f)};
    if (IUNITS == 2) {
        for (std::size_t m = 0; m < 8; ++m) w[m] = w[m] * INCH_M;
        w[8] = std::max(2.0 * INCH_M, double(0.05f) * D);
    } else {
        w[8] = std::max(2.0, double(0.05f) * D);
    }
    const double y0 = GTOP(s) + Lp - 0.5 * hp;

    // 8. The march from the tip to the head for each tip movement.
    std::array<double, NGENPT> Qt{};
    for (std::size_t m = 0; m < NGENPT; ++m) {
        Qt[m] = tip_load(W, Q, w[m]);
        HL[m] = 0.0;
        HM[m] = 0.0;
        fmt::write(io::F_TZDET,
                   R"L((/,5X,"  N  ","  DEPTH ",5X,"AXIAL LOAD",11X,"MOVEMENT"))L");
        fmt::write(io::F_TZDET, "(13X,A3,12X,A3,16X,A3)", ULLEN3, ULFRC3, ULLEN3);
        double Pb = Qt[m];
        double vb = w[m];
        double v = w[m];
        double y = y0;
        for (int e = 1; e <= ninc; ++e) {
            double dP = 0.0, Pt = 0.0, EA = EAMIN;
            for (int pass = 1; pass <= MAXPASS; ++pass) {
                const double t = TZDEPTH(tab, y, v);
                dP = t * U * h;
                Pt = Pb + dP;
                EA = axial_ea(p, y - GTOP(s));
                const double vm = vb + (1.5 * Pb + 0.5 * Pt) * h / (4.0 * EA);
                if (std::fabs(vm - v) <= TOL) break;
                v = vm;
            }
            const double vt = vb + (Pb + 0.5 * dP) * h / EA;
            fmt::write(io::F_TZDET, "(3X,I5,F10.3,2X,E15.7,5X,E15.7)", e, PLEN(p) - (e - 1) * h,
                       sign * Pb, sign * vb);
            if (e == ninc) {
                fmt::write(io::F_TZDET, "(3X,I5,F10.3,2X,E15.7,5X,E15.7)", ninc + 1,
                           PLEN(p) - ninc * h, sign * Pt, sign * vt);
                HL[m] = Pt;
                HM[m] = vt;
            }
            Pb = Pt;
            vb = vt;
            v = vt;
            y = y - hp;
        }
    }

    // 9. The results on the report.
    fmt::write(io::F_AXCRV,
               R"L((/,/,/,8X,"TOP  LOAD     TOP MOVEMENT     TIP MOVEMENT",5X,"TIP  LOAD"))L");
    fmt::write(io::F_AXCRV, "(11X,A3,13X,A3,14X,A3,12X,A3)", ULFRC3, ULLEN3, ULLEN3, ULFRC3);
    for (std::size_t m = 0; m < NGENPT; ++m) {
        fmt::write(io::F_AXCRV, "(5X,E15.7,3E15.7)", sign * HL[m], sign * HM[m], sign * w[m],
                   sign * Qt[m]);
    }

    // 10. The rows of the load-settlement tables.
    for (std::size_t m = 0; m < NGENPT; ++m) {
        const int col = direction == 2 ? 10 + static_cast<int>(m) + 1 : 10 - static_cast<int>(m) - 1;
        LSTOPM(p, col) = sign * HM[m];
        LSTIPM(p, col) = sign * w[m];
    }
    n = NGENPT;
}

}  // namespace kesta
