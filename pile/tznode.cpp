// Load-transfer curves along one pile for the t-z march: TZNODE (side curves
// at the depths of the soil layers and the axial-stiffness table) and QWTIP
// (tip curve, ground-line depths and the axial-stiffness table again).  They
// write only the caller's arrays, the caller's status word, and the two
// tip-curve messages on the results file and the runtime log.
#include "pile/tznode.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "curves/claydef.h"
#include "io/files.h"
#include "io/format.h"
#include "model/input.h"
#include "model/working.h"
#include "run/lookups.h"

namespace kesta {

namespace {

// ---- side-curve shapes ------------------------------------------------------
// PRIVATE STAND-INS, TO BE REPLACED by the t-z shape routines of the axial
// curves once those are available to this module.

constexpr float TZ_SAND_Z[10] = {0.0f, 0.01f, 0.02f, 0.04f, 0.06f, 0.08f, 0.12f, 0.16f, 0.5f, 2.5f};
constexpr float TZ_CLAY_Z[10] = {0.0f, 0.01f, 0.02f, 0.04f, 0.06f, 0.08f, 0.12f, 0.16f, 0.5f, 10.0f};
constexpr float TZ_CLAY_T[10] = {0.0f, 0.18f, 0.38f, 0.79f, 0.97f, 1.0f, 0.97f, 0.93f, 0.93f, 0.93f};

// Driven pile in sand: hyperbolic curve from the friction angle.
void stand_in_TZDPSA(int m, TzPoints& T, TzPoints& Z, TzReals& TMAX, const TzReals& PHI) {
    if (TMAX(m) <= double(1.0e-15f)) TMAX(m) = double(0.001f);
    const double phi = PHI(m);
    const double s = double(1333.3f);
    double kz;
    if (phi <= 28.0) kz = 6000.0;
    else if (phi <= 31.0) kz = 6000.0 + s * (phi - 28.0);
    else if (phi <= 32.0) kz = 10000.0;
    else if (phi <= 34.0) kz = 10000.0 + s * (phi - 32.0);
    else if (phi <= 35.0) kz = 14000.0;
    else if (phi <= 38.0) kz = 14000.0 + s * (phi - 35.0);
    else kz = 18000.0;
    T(1, m) = 0.0;
    Z(1, m) = 0.0;
    for (int k = 2; k <= 10; ++k) {
        const double zi = double(TZ_SAND_Z[k - 1]);
        if (IUNITS == 2) {
            const double tm = double(20.88f) * TMAX(m);
            T(k, m) = zi / (zi / tm + 1.0 / kz) / double(20.88f);
            Z(k, m) = double(0.0254f) * zi;
        } else {
            T(k, m) = zi / (zi / TMAX(m) + 144.0 / kz);
            Z(k, m) = zi;
        }
    }
}

// Driven pile in clay and rock.
void stand_in_TZDPCL(int m, TzPoints& T, TzPoints& Z, const TzReals& TMAX) {
    for (int k = 1; k <= 10; ++k) {
        Z(k, m) = IUNITS == 2 ? double(TZ_CLAY_Z[k - 1] * 0.0254f) : double(TZ_CLAY_Z[k - 1]);
        T(k, m) = TMAX(m) * double(TZ_CLAY_T[k - 1]);
    }
}

// A curve of displacements D x zr and transfers TMAX x tr.
void stand_in_ratio_curve(int m, double D, TzPoints& T, TzPoints& Z, const TzReals& TMAX,
                          const float (&zr)[10], const float (&tr)[10]) {
    for (int k = 1; k <= 10; ++k) {
        Z(k, m) = D * double(zr[k - 1]);
        T(k, m) = TMAX(m) * double(tr[k - 1]);
    }
}

// ---- the built-in side-curve tables ----------------------------------------
constexpr float NORM_Z[10] = {0.0f, 0.0016f, 0.0031f, 0.0057f, 0.008f, 0.01f, 0.02f, 0.03f, 0.05f, 0.1f};
constexpr float NORM_T[10] = {0.0f, 0.3f, 0.5f, 0.75f, 0.9f, 1.0f, 0.8f, 0.8f, 0.8f, 0.8f};
constexpr float DRILL_Z[10] = {0.0f, 0.001f, 0.002f, 0.003f, 0.005f, 0.006f, 0.008f, 0.012f, 0.016f, 0.1f};
constexpr float DRILL_CLAY_T[10] = {0.0f, 0.51f, 0.72f, 0.9f, 0.925f, 0.945f, 0.955f, 0.925f, 0.9f, 0.835f};
constexpr float DRILL_SAND_T[10] = {0.0f, 0.335f, 0.58f, 0.72f, 0.86f, 0.91f, 0.95f, 0.965f, 0.96f, 0.95f};

// ---- the built-in tip-curve tables -------------------------------------------
constexpr float TIP_W[10] = {0.0f, 0.0001f, 0.005f, 0.01f, 0.05f, 0.1f, 0.2f, 0.4f, 0.8f, 5.0f};
constexpr float TIP_DRIVEN5_W[10] = {0.0f, 0.002f, 0.013f, 0.042f, 0.073f, 0.1f, 0.12f, 0.15f, 0.18f, 0.2f};
constexpr float TIP_DRIVEN5_Q[10] = {0.0f, 0.25f, 0.5f, 0.75f, 0.9f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
constexpr float TIP_DRILL_W[10] = {0.0f, 0.005f, 0.01f, 0.015f, 0.025f, 0.03f, 0.04f, 0.05f, 0.07f, 0.1f};
constexpr float TIP_DRILL_CLAY_Q[10] = {0.0f, 0.395f, 0.56f, 0.7f, 0.865f, 0.9f, 0.95f, 0.97f, 0.98f, 0.99f};
constexpr float TIP_DRILL_SAND_Q[10] = {0.0f, 0.175f, 0.345f, 0.485f, 0.65f, 0.73f, 0.88f, 1.015f, 1.195f, 1.46f};

bool is_code(int code, std::initializer_list<int> codes) {
    return std::find(codes.begin(), codes.end(), code) != codes.end();
}

// The axial-stiffness table of property p: per section its top and bottom
// E*A (the section's top modulus for both) at its top and bottom distance
// below the pile head.
void axial_stiffness_table(int p, AxPoints& EAVAL, AxPoints& EADEP) {
    EADEP(1) = 0.0;
    for (int j = 1; j <= NSECT(p); ++j) {
        EAVAL(2 * j - 1) = SAREAT(p, j) * SEMODT(p, j);
        EAVAL(2 * j) = SAREAB(p, j) * SEMODT(p, j);
        EADEP(2 * j) = SECBOT(p, j);
        EADEP(2 * j + 1) = SECBOT(p, j);
    }
}

double ground_line(int i) { return GTOP(i) + GFREE(i); }

double vertical_length(int i, int p) {
    return KBATDEP == 1 ? PLEN(p) * std::cos(GBATR(i)) : PLEN(p);
}

// Maximum unit side transfer at depth z (zb below the ground line) for soil
// code `code` when the input gives none.  Leaves f as it is for codes 5 and
// 12 and for a pile type other than 1 or 2.
void estimate_side_transfer(int i, int p, int code, double z, double zb, double& f, int& IERR) {
    const double floor = double(1.000000013351432e-10f);
    if (f < floor && KPTYPE(p) == 1) {
        const double g = SPGAMAVG(z, IERR);
        if (IERR != 0) return;
        const double phi = SPPHI(z, IERR);
        if (IERR != 0) return;
        if (zb < floor) zb = 1.0;
        const double c = SPC(z, IERR);
        if (IERR != 0) return;
        const double psi = std::max(floor, c / zb / g);
        double alpha = psi <= 1.0 ? 0.5 / std::sqrt(psi) : 0.5 / std::pow(psi, 0.25);
        if (alpha < 0.5 && ((IUNITS == 1 && c < double(3.47f)) || (IUNITS == 2 && c < 24.0))) {
            alpha = 1.0;
        }
        const double sand = g * double(0.8f) * zb * std::tan(phi - double(0.087f));
        if (is_code(code, {1, 2, 3, 10, 11, 13, 14})) f = alpha * c;
        else if (is_code(code, {6, 9})) f = double(0.1f) * c;
        else if (is_code(code, {4, 8})) f = sand;
        else if (code == 7) f = sand + alpha * c;
    }
    if (f < floor && KPTYPE(p) == 2) {
        const double g = SPGAMAVG(z, IERR);
        if (IERR != 0) return;
        const double c = SPC(z, IERR);
        if (IERR != 0) return;
        const double foot = IUNITS == 2 ? double(0.30480000376701355f) : 12.0;
        const double zf = std::max((z - ground_line(i)) / foot, double(1.0000000116860974e-07f));
        const double beta = std::clamp(1.5 - double(0.135f) * std::sqrt(zf), 0.25, double(1.2f));
        const double sand = g * zb * beta;
        if (is_code(code, {1, 2, 3, 10, 11, 13, 14})) f = double(0.55f) * c;
        else if (is_code(code, {6, 9})) f = double(0.1f) * c;
        else if (is_code(code, {4, 8})) f = sand;
        else if (code == 7) f = double(0.55f) * c + sand;
    }
}

// Bearing factor Nq from the friction angle in degrees.
double bearing_factor(double phid) {
    if (phid <= 20.0) return 8.0;
    if (phid <= 25.0) return 8.0 + (phid - 20.0) * 4.0 / 5.0;
    if (phid <= 30.0) return 12.0 + (phid - 25.0) * 8.0 / 5.0;
    if (phid <= 35.0) return 20.0 + (phid - 30.0) * 20.0 / 5.0;
    if (phid <= 40.0) return 40.0 + (phid - 35.0) * 10.0 / 5.0;
    return 50.0;
}

void tip_message(int code, int& IERR) {
    constexpr const char* no_e50 =
        "(/,29X,'**** WARNING ****',/,5X,'THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, LS "
        "CURVE')";
    constexpr const char* no_capacity =
        "(/,29X,'**** WARNING ****',/,5X,'THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, "
        "LS CURVE')";
    IERR = code;
    std::lock_guard<std::mutex> lock(io::warning_lock());
    fmt::write(io::F_RESLT, code == 32 ? no_e50 : no_capacity);
    fmt::write(io::F_RUNTM, code == 32 ? no_e50 : no_capacity);
}

}  // namespace

void TZNODE(int i, int p, double d, int& IERR, TzPoints& TZT, TzPoints& TZZ, TzReals& TZFMAX,
            TzReals& TZPHI, AxPoints& EAVAL, AxPoints& EADEP, TzInts& TZNPT, TzReals& TZDEP) {
    axial_stiffness_table(p, EAVAL, EADEP);
    if (NLAYER < 1) return;
    const double G = ground_line(i);
    const double delta = IUNITS == 2 ? double(0.002540000007152557f) : double(0.10000000149011612f);
    const double D = SDIAT(p, 1);
    const int M = 3 * NLAYER + 2;

    TZDEP(1) = G;
    TZDEP(2) = G;
    for (int L = 1; L <= NLAYER; ++L) {
        const double top = (L == 1 ? G : XTOP(L)) + delta;
        TZDEP(3 * L) = top;
        TZDEP(3 * L + 1) = (top + XBOT(L)) / 2.0;
        TZDEP(3 * L + 2) = XBOT(L) - delta;
    }

    for (int m = 1; m <= M; ++m) {
        const int code = LSOIL(m <= 2 ? 1 : m / 3);
        const double z = TZDEP(m);
        const double zb = z - GFREE(i) - GTOP(i);
        TZFMAX(m) = SPFMAX(z, IERR);
        if (IERR != 0) return;
        estimate_side_transfer(i, p, code, z, zb, TZFMAX(m), IERR);
        if (IERR != 0) return;
        if (m <= 2) TZFMAX(m) = double(9.999999974752427e-07f);
        TZPHI(m) = SPPHIB(z, IERR) * 180.0 / double(3.1415998935699463f);
        if (IERR != 0) return;
        TZNPT(m) = 10;

        if (KPTYPE(p) == 2) {
            const bool sand = is_code(code, {4, 7, 8}) || (code == 5 && TZPHI(m) > 1.0);
            stand_in_ratio_curve(m, D, TZT, TZZ, TZFMAX, DRILL_Z, sand ? DRILL_SAND_T : DRILL_CLAY_T);
        } else if (is_code(code, {4, 7, 8})) {
            stand_in_TZDPSA(m, TZT, TZZ, TZFMAX, TZPHI);
        } else if (is_code(code, {5, 12})) {
            stand_in_ratio_curve(m, D, TZT, TZZ, TZFMAX, NORM_Z, NORM_T);
        } else {
            stand_in_TZDPCL(m, TZT, TZZ, TZFMAX);
        }
    }
}

void QWTIP(int i, int p, double d, int& IERR, const TzPoints& TZT, const TzPoints& TZZ,
           const TzReals& TZFMAX, const TzReals& TZPHI, AxPoints& EAVAL, AxPoints& EADEP,
           TzReals& TZDEP, AxPoints& QWQ, AxPoints& QWW) {
    const double G = ground_line(i);
    TZDEP(1) = G;
    TZDEP(2) = G;
    axial_stiffness_table(p, EAVAL, EADEP);
    if (NLAYER < 1) return;

    const int last = NSECT(p);
    const double A = d >= 0.0 ? SAREAB(p, last) : double(9.999999747378752e-05f);
    const double D = SDIAT(p, 1);
    const double Dt = SDIAT(p, last);
    const double Lv = vertical_length(i, p);
    const double zt = GTOP(i) + Lv;
    const double zo = Lv - GFREE(i);  // tip depth below the ground line
    int L = 1;
    while (L < NLAYER && !(XBOT(L) > zt)) ++L;
    int code = LSOIL(L);

    double e50 = SPE50(zt);
    const double c = SPC(zt, IERR);
    if (IERR != 0) return;
    if (e50 <= 0.0) E50SOFTB(c, e50, IUNITS);
    const double floor = double(1.000000013351432e-10f);
    double qmax = SPTIPMAX(zt, IERR) * A;
    if (IERR != 0) return;
    const double phi = SPPHI(zt, IERR);
    if (IERR != 0) return;

    bool cohesive = true;
    if (c <= double(0.1f) || phi >= double(9.999999747378752e-05f)) {
        cohesive = is_code(code, {1, 2, 3, 10, 13, 14});
    } else {
        code = 3;
    }
    if (cohesive) {
        if (qmax < floor) qmax = A * 9.0 * c;
    } else {
        const double Nq = bearing_factor(phi * double(57.29600143432617f));
        const double g = SPGAMAVG(zt, IERR);
        if (IERR != 0) return;
        if (qmax < floor) {
            if (KPTYPE(p) == 2) {
                if (phi < double(0.5235999822616577f)) qmax = double(0.1f);
                else if (phi < double(0.628000020980835f)) qmax = A * (IUNITS == 2 ? 1530.0 : double(222.2f));
                else qmax = A * (IUNITS == 2 ? 3830.0 : double(555.56f));
            } else {
                qmax = Nq * zo * A * g;
            }
        }
    }
    if (is_code(code, {5, 6, 9, 11})) {
        qmax = SPTIPMAX(zt, IERR) * A;
        if (IERR != 0) return;
        if (qmax < floor) qmax = 9.0 * c * A;
    }

    const bool drilled = KPTYPE(p) == 2;
    QWW(1) = 0.0;
    QWQ(1) = 0.0;
    if (is_code(code, {1, 2, 3, 5, 6, 10, 13, 14})) {
        if (drilled) {
            for (int j = 2; j <= 10; ++j) {
                QWW(j) = D * double(TIP_DRILL_W[j - 1]);
                QWQ(j) = qmax * double(TIP_DRILL_CLAY_Q[j - 1]);
            }
        } else if (code == 5) {
            for (int j = 2; j <= 10; ++j) {
                QWW(j) = D * double(TIP_DRIVEN5_W[j - 1]);
                QWQ(j) = qmax * double(TIP_DRIVEN5_Q[j - 1]);
            }
        } else {
            const double tiny = double(9.9999998245167e-15f);
            if (std::abs(e50) < tiny) return tip_message(32, IERR);
            if (std::abs(qmax) < tiny) return tip_message(33, IERR);
            const double k = (qmax / 2.0) / std::sqrt(2.0 * Dt * e50);
            const double wmax = std::exp(2.0 * std::log(qmax / k));
            for (int n = 1; n <= 7; ++n) {
                QWW(n + 1) = n * wmax / 8.0;
                QWQ(n + 1) = k * std::sqrt(QWW(n + 1));
            }
            QWW(9) = wmax;
            QWQ(9) = qmax;
            QWW(10) = 10.0 * wmax;
            QWQ(10) = qmax;
        }
    } else if (drilled) {
        for (int j = 2; j <= 10; ++j) {
            QWW(j) = D * double(TIP_DRILL_W[j - 1]);
            QWQ(j) = qmax * double(TIP_DRILL_SAND_Q[j - 1]);
        }
    } else {
        const double phil = TZPHI(3 * NLAYER + 2);
        const double e = phil <= 31.0 ? 0.5 : phil <= 38.0 ? double(0.333f) : 0.25;
        for (int j = 2; j <= 10; ++j) {
            QWW(j) = IUNITS == 2 ? double(TIP_W[j - 1]) * double(0.0254f) : double(TIP_W[j - 1]);
            QWQ(j) = qmax * std::pow(QWW(j) / (double(0.05f) * D), e);
        }
    }
}

}  // namespace kesta
