// The rules that feed the axial curves: the side-resistance rule (FSDRIVEN,
// FSDRILLED, TZSIDE), the default e50 at the tip (E50DEF), the
// tip-resistance rule (QWTIPMAX), the q-w curve (QWCURVE) and the unit
// resistances estimated for the echo (AXUNIT).  They write only their
// arguments, and the tip-curve warnings to the results file and runtime log.
#include <algorithm>
#include <array>
#include <cmath>

#include "curves/axshape.h"
#include "curves/axtable.h"
#include "curves/claydef.h"
#include "input/endcodes.h"
#include "input/lookups.h"
#include "input/units.h"
#include "model/criteria.h"
#include "model/input.h"
#include "model/working.h"

namespace kesta {

namespace {

using Ten = std::array<double, NTZPT>;

// The float literal widened to double is not quite the double 1e-10; dropping the f suffix would
// move the threshold slightly.
constexpr double SMALL = double(1e-10f);  // side and tip thresholds

const soil::Axial& rules(int code) { return soil::criterion(code).axial; }

// The tip rules estimate by the sand rule (silt adds 9 c to it).
bool sand_tip(soil::Tip t) { return t == soil::Tip::SAND || t == soil::Tip::SILT; }

// Alpha factor of a driven pile from c, the depth zp and the mean unit
// weight gamma.
double alpha_factor(double c, double zp, double gamma) {
    // The floor keeps psi positive when c is zero. Alpha then becomes 0.5 / sqrt(1e-10) = 50000,
    // but callers multiply it by c, so the side resistance is still zero.
    const double psi = std::max(SMALL, c / zp / gamma);
    // Both branches give 0.5 at psi = 1, so the factor is continuous there. For example, psi = 16
    // gives 0.5 / 2 = 0.25, and psi = 0.25 gives 0.5 / 0.5 = 1.
    double alpha = psi > 1.0 ? 0.5 / std::pow(psi, 0.25) : 0.5 / std::sqrt(psi);
    if (alpha < 0.5) {
        // Only psi above 1 brings alpha under 0.5. A soft soil, below 3.47 psi or 24 kPa, then
        // gets the full factor: c = 20 kPa with psi = 2 would give 0.42 and is raised to 1.
        if ((IUNITS == 1 && c < double(3.47f)) || (IUNITS == 2 && c < 24.0)) alpha = 1.0;
    }
    return alpha;
}

// Beta factor of a drilled shaft at depth zb below its ground line.
double beta_factor(double zb) {
    // Depth in feet, because the square-root formula below is written for feet. The lower limit
    // also keeps a point above the ground line from reaching sqrt with a negative value.
    double zf = double(1e-7f);
    if (IUNITS == 1) zf = zb / 12.0;
    if (IUNITS == 2) zf = zb / double(0.3048f);
    zf = std::max(zf, double(1e-7f));
    // The upper limit of 1.2 governs down to about 4.9 ft and the lower limit of 0.25 from about
    // 86 ft. At 25 ft the factor is 1.5 - 0.135 * 5 = 0.825.
    return std::min(double(1.2f), std::max(0.25, 1.5 - double(0.135f) * std::sqrt(zf)));
}

// Bearing factor Nq from the friction angle in degrees.
double bearing_nq(double phid) {
    // Linear between the corner values 8, 12, 20, 40 and 50 at 20, 25, 30, 35 and 40 degrees, and
    // constant outside them. At 32.5 degrees it gives 20 + 20 * 2.5 / 5 = 30.
    if (phid <= 20.0) return 8.0;
    if (phid <= 25.0) return 8.0 + 4.0 * (phid - 20.0) / 5.0;
    if (phid <= 30.0) return 12.0 + 8.0 * (phid - 25.0) / 5.0;
    if (phid <= 35.0) return 20.0 + 20.0 * (phid - 30.0) / 5.0;
    if (phid <= 40.0) return 40.0 + 10.0 * (phid - 35.0) / 5.0;
    return 50.0;
}

// Unit tip resistance of a drilled shaft in sand by the friction angle
// (radians); the lowest band is a force already.
double drilled_sand_tip(double phi, double A) {
    if (phi < double(0.5236f)) return double(0.1f);
    // The band limits are about 30 and 36 degrees, and the result steps at each rather than being
    // interpolated. In SI, phi = 0.55 with A = 2 gives 3060.
    if (phi < double(0.628f)) return A * (IUNITS == 1 ? double(222.2f) : 1530.0);
    return A * (IUNITS == 1 ? double(555.56f) : 3830.0);
}

// Default tip movements (inches; SI: times 0.0254).
constexpr Ten W_EN{0.0,          double(0.0001f), double(0.005f), double(0.01f),
                   double(0.05f), double(0.1f),    double(0.2f),   double(0.4f),
                   double(0.8f),  double(5.0f)};
// Drilled-shaft tip movements (multiples of D) and forces (multiples of Qmax).
constexpr Ten W_DRILL{0.0,            double(0.005f), double(0.01f), double(0.015f),
                      double(0.025f), double(0.03f),  double(0.04f), double(0.05f),
                      double(0.07f),  double(0.1f)};
// The multiples pass 1 between 0.04 D and 0.05 D and end at 1.46, so qmax is a reference value
// here and not a ceiling.
constexpr Ten Q_DRILL_SAND{0.0,           double(0.175f), double(0.345f), double(0.485f),
                           double(0.65f), double(0.73f),  double(0.88f),  double(1.015f),
                           double(1.195f), double(1.46f)};
constexpr Ten Q_DRILL_CLAY{0.0,            double(0.395f), double(0.56f), double(0.70f),
                           double(0.865f), double(0.90f),  double(0.95f), double(0.97f),
                           double(0.98f),  double(0.99f)};
// Driven pile at the tip of a user-curve layer.
constexpr Ten W_DRIVEN5{0.0,            double(0.002f), double(0.013f), double(0.042f),
                        double(0.073f), double(0.1f),   double(0.12f),  double(0.15f),
                        double(0.18f),  double(0.2f)};
// The full resistance is reached at 0.1 D; the remaining points hold it constant.
constexpr Ten Q_DRIVEN5{0.0, double(0.25f), double(0.5f), double(0.75f), double(0.9f),
                        1.0, 1.0,           1.0,          1.0,           1.0};

void scaled(const Ten& w, double wscale, const Ten& q, double qmax, CurvePts W, CurvePts Q) {
    for (std::size_t i = 0; i < NTZPT; ++i) {
        W[i] = wscale * w[i];
        Q[i] = qmax * q[i];
    }
}

}  // namespace

// Every lookup is made whatever the side rule, so a failed one ends the estimate even if the rule
// would not use its value. On failure f keeps its input value.
bool FSDRIVEN(int code, double x, double& zp, double& f, int& ierr) {
    const double gamma = SPGAMAVG(x, ierr);
    if (ierr != 0) return false;
    const double phi = SPPHI(x, ierr);
    if (ierr != 0) return false;
    // Must come before alpha_factor, which divides by zp. The replacement stays in the caller's
    // variable and affects whatever the caller computes from it next.
    if (zp < SMALL) zp = 1.0;
    const double c = SPC(x, ierr);
    if (ierr != 0) return false;
    const double alpha = alpha_factor(c, zp, gamma);
    switch (rules(code).side) {
        case soil::Side::CLAY: f = alpha * c; break;
        case soil::Side::ROCK: f = double(0.1f) * c; break;
        // The angle is in radians and is reduced by 0.087, about 5 degrees. With gamma = 10, zp =
        // 5 and phi = 0.5236 this gives 0.8 * 50 * tan(0.4366), about 18.7.
        case soil::Side::SAND: f = double(0.8f) * gamma * zp * std::tan(phi - double(0.087f)); break;
        case soil::Side::SILT:
            f = double(0.8f) * gamma * zp * std::tan(phi - double(0.087f)) + alpha * c;
            break;
        case soil::Side::UNSET:
        case soil::Side::NONE: break;
    }
    return true;
}

bool FSDRILLED(int code, double x, double zp, double zbeta, double& f, int& ierr) {
    const double gamma = SPGAMAVG(x, ierr);
    if (ierr != 0) return false;
    // The angle itself is not used; the call matters only for the end code it may store.
    SPPHI(x, ierr);
    if (ierr != 0) return false;
    const double c = SPC(x, ierr);
    if (ierr != 0) return false;
    const double beta = beta_factor(zbeta);
    switch (rules(code).side) {
        case soil::Side::CLAY: f = double(0.55f) * c; break;
        case soil::Side::ROCK: f = double(0.1f) * c; break;
        case soil::Side::SAND: f = gamma * zp * beta; break;
        case soil::Side::SILT: f = double(0.55f) * c + gamma * zp * beta; break;
        case soil::Side::UNSET:
        case soil::Side::NONE: break;
    }
    return true;
}

// A profile value of at least SMALL wins over any estimate. zp is a copy here, so the replacement
// made by FSDRIVEN does not reach the caller, and a pile type other than 1 or 2 keeps the profile
// value.
bool TZSIDE(int kptype, int code, double x, double zp, double zbeta, double& TMAX, double& PHI,
            int& ierr) {
    double f = SPFMAX(x, ierr);
    if (ierr != 0) return false;
    if (f < SMALL) {
        if (kptype == 1 && !FSDRIVEN(code, x, zp, f, ierr)) return false;
        if (kptype == 2 && !FSDRILLED(code, x, zp, zbeta, f, ierr)) return false;
    }
    TMAX = f;
    const double phib = SPPHIB(x, ierr);
    if (ierr != 0) return false;
    PHI = phib * 180.0 / double(3.1416f);
    return true;
}

// A criterion without a default leaves e50 alone, so it can still be zero on return; QWCURVE tests
// for that before dividing by it.
void E50DEF(double c, double& e50, int code, int units) {
    switch (soil::criterion(code).e50) {
        case soil::E50Default::SOFT_CLAY: E50SOFT(c, e50, units); break;
        case soil::E50Default::STIFF_CLAY: E50STIFF(c, e50, units); break;
        case soil::E50Default::UNSET:
        case soil::E50Default::NONE: break;
    }
}

// Collects the tip values in locals and fills tip only at the end, so a failed lookup leaves the
// caller's structure untouched.
bool QWTIPMAX(int kptype, int ct, double xt, double zt, double A, TipE50 deflt, TipValues& tip,
              int& ierr) {
    double e50 = SPE50(xt);
    const double c = SPC(xt, ierr);
    if (ierr != 0) return false;
    if (e50 <= 0.0) {
        if (deflt == TipE50::BYCODE) {
            // Uses the soil code as passed in; the switch to the clay code happens further down
            // and does not affect this default.
            E50DEF(c, e50, ct, IUNITS);
        } else {
            E50SOFTB(c, e50, IUNITS);
        }
    }
    // The profile gives a unit resistance. It becomes a force here, so the threshold below is
    // compared with a force.
    double qmax = SPTIPMAX(xt, ierr) * A;
    if (ierr != 0) return false;
    const double phi = SPPHI(xt, ierr);
    if (ierr != 0) return false;
    // Cohesive soil with practically no friction is treated as clay whatever its code. This must
    // precede the rule lookup, and the changed code also selects the curve in QWCURVE through
    // tip.ct.
    if (c > double(0.1f) && phi < double(1e-4f)) ct = soil::CLAY_TIP_CODE;
    const soil::Tip rule = rules(ct).tip;
    if (qmax < SMALL) {
        if (sand_tip(rule)) {
            const double phid = double(57.296f) * phi;
            const double nq = bearing_nq(phid);
            const double gamma = SPGAMAVG(xt, ierr);
            if (ierr != 0) return false;
            if (kptype == 1) {
                qmax = nq * gamma * zt * A;
            } else {
                qmax = drilled_sand_tip(phi, A);
            }
            // Added after the sand estimate of either pile type, so the cohesion term does not
            // depend on which sand formula was used.
            if (rule == soil::Tip::SILT) qmax = qmax + 9.0 * c * A;
        } else if (rule == soil::Tip::CLAY) {
            qmax = 9.0 * c * A;
        }
    }
    tip.ct = ct;
    tip.e50 = e50;
    tip.c = c;
    tip.qmax = qmax;
    return true;
}

bool QWCURVE(int kptype, const TipValues& tip, double D, double Dt, double PHIL, CurvePts W,
             CurvePts Q, int& ierr) {
    if (kptype != 1 && kptype != 2) return true;
    const bool driven = kptype == 1;
    const soil::QwCurve shape = rules(tip.ct).qw;
    const double qmax = tip.qmax;
    const bool sandlike = shape == soil::QwCurve::SAND;
    const bool user = shape == soil::QwCurve::USER;
    if (sandlike && driven) {
        const double wscale = IUNITS == 2 ? INCH_M : 1.0;
        // A higher friction angle gives a smaller exponent, hence a curve that rises faster at
        // small movements and flattens more later.
        const double n = PHIL <= 31.0 ? 0.5 : (PHIL <= 38.0 ? double(0.333f) : 0.25);
        W[0] = 0.0;
        Q[0] = 0.0;
        for (std::size_t i = 1; i < NTZPT; ++i) {
            W[i] = wscale * W_EN[i];
            // W is already in run units, as is D, so the ratio has no dimension. Q equals qmax at
            // a movement of 0.05 D and grows past it: with D = 20 in and n = 0.5, W = 0.4 in gives
            // 0.63 qmax and W = 5 in gives 2.24 qmax.
            Q[i] = qmax * std::pow(W[i] / (double(0.05f) * D), n);
        }
    } else if (sandlike) {
        scaled(W_DRILL, D, Q_DRILL_SAND, qmax, W, Q);
    } else if (user && driven) {
        scaled(W_DRIVEN5, D, Q_DRIVEN5, qmax, W, Q);
    } else if (user || shape == soil::QwCurve::CLAY) {
        // A driven pile in a user-curve layer was handled above, so past this block only a driven
        // pile in clay remains.
        if (!driven) {
            scaled(W_DRILL, D, Q_DRILL_CLAY, qmax, W, Q);
            return true;
        }
        const double e50 = tip.e50;
        // Has to run before the next lines, where a zero e50 or qmax would lead to a division by
        // zero.
        if (!TIPZERO(e50, qmax, IERR_LSE50, IERR_LSCOHES, "LS", ierr)) return false;
        // The curve is Q = k * sqrt(W), which reaches qmax at wmax = 8 * Dt * e50. With Dt = 20
        // and e50 = 0.01, wmax is 1.6, and the point at W = 0.4 carries half of qmax.
        const double k = 0.5 * qmax / std::sqrt(2.0 * Dt * e50);
        const double r = qmax / k;
        const double wmax = r * r;
        W[0] = 0.0;
        Q[0] = 0.0;
        for (std::size_t i = 1; i < 8; ++i) {
            W[i] = wmax * (static_cast<double>(i) / 8.0);
            Q[i] = k * std::sqrt(W[i]);
        }
        W[8] = wmax;
        // Extends the plateau to ten times wmax, so larger movements still find a constant
        // resistance.
        W[9] = wmax * 10.0;
        Q[8] = qmax;
        Q[9] = qmax;
    }
    return true;
}

void AXUNIT(int code, double x, int& KSIDE, double& FSDRV, double& FSDRL, int& KTIP,
            double& QBDRV, double& QBDRL, int& ierr) {
    // Depth is measured from the top of pile entry 1, whichever pile the layer belongs to.
    // FSDRIVEN may raise it to 1, and the drilled and tip estimates below then use the raised
    // value.
    double zp = x - XTOP(1);
    const double f = SPFMAX(x, ierr);
    if (ierr != 0) return;
    FSDRV = 0.0;
    FSDRL = 0.0;
    if (f < SMALL) {
        KSIDE = 1;
        double fd = f;
        if (!FSDRIVEN(code, x, zp, fd, ierr)) return;
        FSDRV = fd;
        // Starts again from the profile value, so a rule that keeps its input does not pick up the
        // driven result.
        double fl = f;
        if (!FSDRILLED(code, x, zp, zp, fl, ierr)) return;
        FSDRL = fl;
    } else {
        KSIDE = 0;
    }
    KTIP = 0;
    QBDRV = 0.0;
    QBDRL = 0.0;
    const double qt = SPTIPMAX(x, ierr);
    if (ierr != 0) return;
    if (qt >= SMALL) return;
    const double c = SPC(x, ierr);
    const double phi = SPPHI(x, ierr);
    if (c > double(0.1f) && phi < double(1e-4f)) code = soil::CLAY_TIP_CODE;
    const soil::Tip rule = rules(code).tip;
    if (sand_tip(rule)) {
        int kerr = 0;
        const double gamma = SPGAMAVG(x, kerr);
        if (kerr != 0) {
            ierr = kerr;
            return;
        }
        QBDRV = gamma * zp * bearing_nq(double(57.296f) * phi);
        // A unit area turns the force rule into a resistance per area.
        QBDRL = drilled_sand_tip(phi, 1.0);
        if (rule == soil::Tip::SILT) {
            QBDRV = QBDRV + 9.0 * c;
            QBDRL = QBDRL + 9.0 * c;
        }
    } else if (rule == soil::Tip::CLAY) {
        QBDRV = 9.0 * c;
        QBDRL = 9.0 * c;
    }
    // Also reached for a tip rule that has no estimate; both resistances are then zero with the
    // flag set.
    KTIP = 1;
}

}  // namespace kesta
