// Location of a point list in the plate mesh: the first element whose
// inverse map holds each point, and the point's natural coordinates there.
// Writes the point list it is given and the work area ELXY, SHPVAL, SHPDRV.
#include <cmath>

#include "flexcap/plate.h"

namespace kesta {

namespace {

constexpr int MAXSTEP = 50;
constexpr double TOL = double(1.0e-10f);

// Newton iteration for the natural coordinates of (X, Y) in the element
// held in ELXY; true when it converges inside the element.
bool inverse_map(double X, double Y, double& s, double& t) {
    s = 0.0;
    t = 0.0;
    for (int step = 1; step <= MAXSTEP; ++step) {
        SHAPEF(s, t, NNODE);
        double x = 0.0, y = 0.0, xs = 0.0, ys = 0.0, xt = 0.0, yt = 0.0;
        for (int i = 1; i <= NNODE; ++i) {
            x += SHPVAL(i) * ELXY(1, i);
            y += SHPVAL(i) * ELXY(2, i);
            xs += SHPDRV(1, i) * ELXY(1, i);
            ys += SHPDRV(1, i) * ELXY(2, i);
            xt += SHPDRV(2, i) * ELXY(1, i);
            yt += SHPDRV(2, i) * ELXY(2, i);
        }
        if (xs == 0.0 || yt == 0.0) return false;
        const double r = X - x;
        const double dt = ((Y - y) * xs - ys * r) / (yt * xs - ys * xt);
        const double ds = (r - xt * dt) / xs;
        const double s0 = s, t0 = t;
        s += ds;
        t += dt;
        if (step == 1) continue;
        // Relative increments (the plain increment at a zero coordinate).  A
        // coordinate that has settled at rounding noise about 0 has relative
        // increments of order 1 for ever: its plain increment decides then.
        const double rs = s0 != 0.0 ? ds / s0 : ds;
        const double rt = t0 != 0.0 ? dt / t0 : dt;
        const bool sdone = std::fabs(rs) < TOL || std::fabs(ds) < TOL;
        const bool tdone = std::fabs(rt) < TOL || std::fabs(dt) < TOL;
        if (sdone && tdone) return s >= -1.0 && s <= 1.0 && t >= -1.0 && t <= 1.0;
    }
    return false;
}

}  // namespace

void LOCPNT(int n, Sized2<double, 2>& POS, Sized1<int>& KEL) {
    for (int k = 1; k <= n; ++k) KEL(k) = 0;
    int found = 0;
    for (int e = 1; e <= NELEM && found < n; ++e) {
        // An element with a node number outside the mesh (diagnosed by
        // CHECK2 afterwards) holds no point.
        bool valid = true;
        for (int p = 1; p <= NNODE; ++p) {
            const int m = ELNODE(e, p);
            if (m < 1 || m > NPOIN) {
                valid = false;
                break;
            }
            ELXY(1, p) = XYNODE(m, 1);
            ELXY(2, p) = XYNODE(m, 2);
        }
        if (!valid) continue;
        for (int k = 1; k <= n; ++k) {
            if (KEL(k) != 0) continue;
            double s = 0.0, t = 0.0;
            if (!inverse_map(POS(k, 1), POS(k, 2), s, t)) continue;
            ++found;
            KEL(k) = e;
            POS(k, 1) = s;
            POS(k, 2) = t;
        }
    }
}

}  // namespace kesta
