// Blocks 2 and 3 of the curve data file: LSPLOT (axial force against
// movement, the tip curve added at the tip) and TRPLOT (torque against
// rotation, three-dimensional runs).  At every plot node the curve is the
// sum of the half-segment curves of the two segments that meet there, each
// built from the t-z curve at its segment's midpoint.  Writes PI,
// KPYBG and KPYBG0; a failed lookup or tip curve leaves its code in the
// status word and ends the block where it stands.
#include <array>
#include <span>

#include "curves/axshape.h"
#include "curves/curvefile.h"
#include "input/lookups.h"
#include "model/curvefile.h"
#include "model/input.h"
#include "model/working.h"

namespace kesta {

namespace {

// Single-precision pi of the curve file, stored into PI.
constexpr double PI_S = double(3.14159265358979f);
// pi of the friction angle in degrees (single 3.1416).
constexpr double PI_DEG = double(3.1416f);
// Depth below the ground line from which a segment counts (single 1e-6).
constexpr double BELOW_GROUND = double(1e-6f);
// Points of an axial or torsion curve as written.
constexpr int CURVE_POINTS = 2 * NTZPT - 1;

enum Block { AXIAL = 2, TORSION = 3 };

struct Curve {
    std::array<double, NTZPT> x{}, v{};
};

// Soil code of the first layer whose bottom lies below depth m (layer 1's
// when there is none).
int code_at(double m) {
    for (int L = 1; L <= NLAYER; ++L) {
        if (m < XBOT(L)) return LSOIL(L);
    }
    return LSOIL(1);
}

// The half-segment curve of pile entry i for the segment of length seg
// whose midpoint is m: the t-z curve there (side rule and shape), turned
// into axial force against movement or torque against rotation.  PHI gets
// the curve's friction angle in degrees.  False when a lookup failed.
bool half_segment(Block block, int i, double m, double seg, int code, Curve& half, double& PHI,
                  int& ierr) {
    const int p = IPROP(i);
    const double zp = m - GFREE(i) - GTOP(i);
    double tmax = 0.0;
    if (!TZSIDE(KPTYPE(p), code, m, zp, zp, tmax, PHI, ierr)) return false;
    const double D = SECDIA(i, p, m);
    Curve tz;
    TZSHAPE(TZCHOOSE(KPTYPE(p), code, PHI), D, tmax, PHI, tz.v, tz.x);
    PI = PI_S;
    const double r = D / 2.0;
    for (int k = 0; k < NTZPT; ++k) {
        if (block == AXIAL) {
            half.x[k] = tz.x[k];
            half.v[k] = tz.v[k] * PI_S * D * seg / 2.0;
        } else {
            half.x[k] = tz.x[k] / r;
            half.v[k] = tz.v[k] * PI_S * D * seg * r / 2.0;
        }
    }
    return true;
}

// The q-w curve of pile entry i with its tip at depth xt, tip soil code ct
// and PHIL the friction angle (degrees) of the last side curve.  False when
// a lookup failed or the tip values admit no curve.
bool tip_curve(int i, double xt, int ct, double PHIL, Curve& qw, int& ierr) {
    const int p = IPROP(i);
    const int ns = NSECT(p);
    TipValues tip;
    const double zt = xt - GFREE(i) - GTOP(i);
    if (!QWTIPMAX(KPTYPE(p), ct, xt, zt, SAREAB(p, ns), TipE50::SOFT, tip, ierr)) return false;
    return QWCURVE(KPTYPE(p), tip, SECDIAHD(p), SDIAB(p, ns), PHIL, qw.x, qw.v, ierr);
}

// A node curve whose negative half is zero: 9 points at the origin, then
// the points of c.
void zero_then(const Curve& c) {
    for (int j = 1; j < NTZPT; ++j) cf::pt(j, 0.0, 0.0);
    for (int j = NTZPT; j <= CURVE_POINTS; ++j) cf::pt(j, c.x[j - NTZPT], c.v[j - NTZPT]);
}

// The tip node of the axial block.  With the last segment below the ground
// line, its half curve plus the q-w curve at each of its movements (the
// negative half without the q-w part).  With the ground line between the
// last midpoint and the tip no half curve exists: the q-w curve alone.
bool axial_tip(int i, double xt, double seg, const Curve& above, const Curve& qw, int& ierr) {
    if (KPYBG0 == 1) {
        Curve node = above;
        for (int k = 0; k < NTZPT; ++k) node.v[k] += cf::interpolate(qw.x, qw.v, above.x[k]);
        cf::mirrored_points(above.x, above.v, node.x, node.v);
        return true;
    }
    const double PHIL = SPPHIB(xt, ierr) * 180.0 / PI_DEG;
    if (ierr != 0) return false;
    Curve own_qw;
    if (!tip_curve(i, xt, code_at(xt - seg / 2.0), PHIL, own_qw, ierr)) return false;
    PI = PI_S;
    zero_then(own_qw);
    return true;
}

void curve_block(Block block, int i, int& IERR) {
    const int p = IPROP(i);
    KPYBG = 0;
    KPYBG0 = 0;
    const double seg = PLEN(p) / NPLINC;
    cf::h3(i, NPLINC + 1, block);
    Curve above, qw;  // the half curve of the segment above the node; the tip curve
    for (int j = 1; j <= NPLINC + 1; ++j) {
        const double x = PILEX(i) + (j - 1) * seg;
        const double m = x + seg / 2.0;
        const bool tip = j == NPLINC + 1;
        KPYBG0 = KPYBG;
        KPYBG = 0;
        cf::node(j, x);
        const bool below = m - GFREE(i) - GTOP(i) >= BELOW_GROUND;
        cf::h3(below ? 1 : 0, below ? CURVE_POINTS : 0);
        if (!below) continue;
        if (tip) {
            if (block == AXIAL) {
                KPYBG = 1;
                if (!axial_tip(i, x, seg, above, qw, IERR)) return;
            } else if (KPYBG0 == 1) {
                cf::mirrored_points(above.x, above.v);
            } else {
                zero_then(Curve{});
            }
            continue;
        }
        KPYBG = 1;
        const int code = code_at(m);
        Curve own;
        double phi = 0.0;
        if (!half_segment(block, i, m, seg, code, own, phi, IERR)) return;
        if (block == AXIAL && j == NPLINC && !tip_curve(i, x + seg, code, phi, qw, IERR)) return;
        Curve node = own;
        if (KPYBG0 == 1) cf::sum_halves(own.x, own.v, above.x, above.v, node.x, node.v);
        cf::mirrored_points(node.x, node.v);
        above = own;
    }
}

}  // namespace

void LSPLOT(int G, int& IERR) { curve_block(AXIAL, G, IERR); }

void TRPLOT(int G, int& IERR) { curve_block(TORSION, G, IERR); }

}  // namespace kesta
