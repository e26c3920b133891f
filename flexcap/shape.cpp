// Shape functions of the four-, eight- and nine-node quadrilaterals
// (SHAPEF), the Jacobian and Cartesian derivatives (JACOB2), the Gauss rule
// (GAUSSPW) and the points of an element side (SIDEPT).  Write the work
// area SHPVAL, SHPDRV, SHPCAR and GPXY, and GPOS, GWGT.
#include <cmath>

#include "flexcap/plate.h"
#include "input/endcodes.h"
#include "io/format.h"

namespace kesta {

// Evaluates element shape functions at natural coordinates and turns their derivatives into
// Cartesian ones, and supplies the integration points and side lengths that numerical integration
// needs. SHAPEF fills SHPVAL and SHPDRV, and JACOB2 then combines them with the node coordinates
// in ELXY, so the two run in that order for each point. An n other than 4, 8 or 9 leaves both
// tables as they were. SIDEPT calls SHAPEF itself and so overwrites the values of an earlier
// interior point.
void SHAPEF(double s, double t, int n) {
    const double st = s * t, s2 = s * s, t2 = t * t;
    if (n == 4) {
        // The product (1 + s si)(1 + t ti) / 4 multiplied out; at the centre (0, 0) each node gets
        // 0.25.
        SHPVAL(1) = (1.0 - t - s + st) * 0.25;
        SHPVAL(2) = (1.0 - t + s - st) * 0.25;
        SHPVAL(3) = (1.0 + t + s + st) * 0.25;
        SHPVAL(4) = (1.0 + t - s - st) * 0.25;
        SHPDRV(1, 1) = (-1.0 + t) * 0.25;
        SHPDRV(1, 2) = (1.0 - t) * 0.25;
        SHPDRV(1, 3) = (1.0 + t) * 0.25;
        SHPDRV(1, 4) = (-1.0 - t) * 0.25;
        SHPDRV(2, 1) = (-1.0 + s) * 0.25;
        SHPDRV(2, 2) = (-1.0 - s) * 0.25;
        SHPDRV(2, 3) = (1.0 + s) * 0.25;
        SHPDRV(2, 4) = (1.0 - s) * 0.25;
    } else if (n == 8) {
        // Corners: (1 + s si)(1 + t ti)(s si + t ti - 1) / 4.
        constexpr double SI[4] = {-1.0, 1.0, 1.0, -1.0};
        constexpr double TI[4] = {-1.0, -1.0, 1.0, 1.0};
        for (int i = 1; i <= 4; ++i) {
            const double si = SI[i - 1], ti = TI[i - 1];
            const double a = 1.0 + s * si, b = 1.0 + t * ti, c = s * si + t * ti - 1.0;
            // c removes the corner function from the mid-side nodes: corner 1 at (0, -1) has a =
            // 1, b = 2, c = 0, while at its own node a = b = 2, c = 1 give 1.
            SHPVAL(i) = a * b * c * 0.25;
            // By the product rule on a and c, which both have slope si in s; b does not depend on
            // s.
            SHPDRV(1, i) = si * b * (c + a) * 0.25;
            SHPDRV(2, i) = ti * a * (c + b) * 0.25;
        }
        // Nodes 5 to 8 sit on the sides t = -1, s = 1, t = 1 and s = -1, in that order.
        SHPVAL(5) = (1.0 - s2) * (1.0 - t) * 0.5;
        SHPVAL(6) = (1.0 + s) * (1.0 - t2) * 0.5;
        SHPVAL(7) = (1.0 - s2) * (1.0 + t) * 0.5;
        SHPVAL(8) = (1.0 - s) * (1.0 - t2) * 0.5;
        SHPDRV(1, 5) = -s * (1.0 - t);
        SHPDRV(1, 6) = (1.0 - t2) * 0.5;
        SHPDRV(1, 7) = -s * (1.0 + t);
        SHPDRV(1, 8) = -(1.0 - t2) * 0.5;
        SHPDRV(2, 5) = -(1.0 - s2) * 0.5;
        SHPDRV(2, 6) = -t * (1.0 + s);
        SHPDRV(2, 7) = (1.0 - s2) * 0.5;
        SHPDRV(2, 8) = -t * (1.0 - s);
    } else if (n == 9) {
        // Corners: s si (1 + s si) t ti (1 + t ti) / 4.
        constexpr double SI[4] = {-1.0, 1.0, 1.0, -1.0};
        constexpr double TI[4] = {-1.0, -1.0, 1.0, 1.0};
        for (int i = 1; i <= 4; ++i) {
            const double si = SI[i - 1], ti = TI[i - 1];
            const double fs = s * si * (1.0 + s * si), ft = t * ti * (1.0 + t * ti);
            // Uses si * si = 1: the slope of s si + s^2 is si + 2 s.
            const double ds = si * (1.0 + 2.0 * s * si), dt = ti * (1.0 + 2.0 * t * ti);
            SHPVAL(i) = fs * ft * 0.25;
            SHPDRV(1, i) = ds * ft * 0.25;
            SHPDRV(2, i) = fs * dt * 0.25;
        }
        SHPVAL(5) = (1.0 - s2) * t * (t - 1.0) * 0.5;
        SHPVAL(6) = s * (1.0 + s) * (1.0 - t2) * 0.5;
        SHPVAL(7) = (1.0 - s2) * t * (1.0 + t) * 0.5;
        SHPVAL(8) = s * (s - 1.0) * (1.0 - t2) * 0.5;
        // The centre node's function vanishes on all four sides, so it adds nothing there.
        SHPVAL(9) = (1.0 - s2) * (1.0 - t2);
        SHPDRV(1, 5) = -s * t * (t - 1.0);
        SHPDRV(1, 6) = (1.0 + 2.0 * s) * (1.0 - t2) * 0.5;
        SHPDRV(1, 7) = -s * t * (1.0 + t);
        SHPDRV(1, 8) = (2.0 * s - 1.0) * (1.0 - t2) * 0.5;
        SHPDRV(1, 9) = -2.0 * s * (1.0 - t2);
        SHPDRV(2, 5) = (1.0 - s2) * (2.0 * t - 1.0) * 0.5;
        SHPDRV(2, 6) = -s * (1.0 + s) * t;
        SHPDRV(2, 7) = (1.0 - s2) * (1.0 + 2.0 * t) * 0.5;
        SHPDRV(2, 8) = -s * (s - 1.0) * t;
        SHPDRV(2, 9) = -2.0 * t * (1.0 - s2);
    }
}

// Needs SHPVAL and SHPDRV set at the point for NNODE nodes. IERR is written on failure only, so
// the caller clears it beforehand.
void JACOB2(int ielem, double& djacb, int kgasp, int& IERR) {
    double x = 0.0, y = 0.0;
    double xjacm[2][2] = {{0.0, 0.0}, {0.0, 0.0}};
    for (int i = 1; i <= NNODE; ++i) {
        x += SHPVAL(i) * ELXY(1, i);
        y += SHPVAL(i) * ELXY(2, i);
        for (int d = 1; d <= 2; ++d) {
            // Row d holds the derivatives of x and y along s (d = 1) or t (d = 2). A 4 by 2
            // rectangle aligned with the axes gives diagonal terms 2 and 1, hence a determinant of
            // 2.
            xjacm[d - 1][0] += SHPDRV(d, i) * ELXY(1, i);
            xjacm[d - 1][1] += SHPDRV(d, i) * ELXY(2, i);
        }
    }
    if (kgasp > 0) {
        GPXY(1, kgasp) = x;
        GPXY(2, kgasp) = y;
    }
    djacb = xjacm[0][0] * xjacm[1][1] - xjacm[0][1] * xjacm[1][0];
    // Written as a negated comparison so that a NaN determinant is refused too. SHPCAR then keeps
    // its previous values.
    if (!(djacb > 0.0)) {
        fmt::write(F_PLPRT,
                   "(/,/,' PROGRAM HALTED IN SUBROUTINE JACOB2',/,11X,' ZERO OR NEGATIVE AREA',/,"
                   "10X,' ELEMENT NUMBER ',I5)",
                   ielem);
        IERR = IERR_PLATE;
        return;
    }
    const double xjaci[2][2] = {{xjacm[1][1] / djacb, -xjacm[0][1] / djacb},
                                {-xjacm[1][0] / djacb, xjacm[0][0] / djacb}};
    for (int i = 1; i <= NNODE; ++i) {
        for (int d = 1; d <= 2; ++d) {
            SHPCAR(d, i) = xjaci[d - 1][0] * SHPDRV(1, i) + xjaci[d - 1][1] * SHPDRV(2, i);
        }
    }
}

// Takes NGAUS as already set. The constants are single-precision values widened to double, so
// writing them with more digits would shift results slightly.
void GAUSSPW() {
    // The first half of each rule; the rest mirrors it.
    const int n = NGAUS;
    if (n == 1) {
        GPOS(1) = -0.0;
        GWGT(1) = 2.0;
    } else if (n == 2) {
        GPOS(1) = -double(0.577350269f);
        GWGT(1) = 1.0;
    } else if (n == 3) {
        GPOS(1) = -double(0.774596669f);
        GPOS(2) = 0.0;
        GWGT(1) = double(0.555555556f);
        GWGT(2) = double(0.888888889f);
    }
    // For n = 3 this copies point 1 to point 3 and leaves the middle one; for n = 1 it does
    // nothing.
    for (int i = 1; i <= n / 2; ++i) {
        GPOS(n + 1 - i) = -GPOS(i);
        GWGT(n + 1 - i) = GWGT(i);
    }
}

int SIDEPT(int side, double s, std::array<int, 3>& pos, std::array<double, 3>& N, double& dlen) {
    const int nside = NNODE > 4 ? 3 : 2;
    // Every side is treated as the side t = -1 of the reference element, where just nodes 1, 2 and
    // 5 are non-zero. The eight-node functions also serve nine-node elements, whose side functions
    // are the same quadratics.
    SHAPEF(s, -1.0, NNODE > 4 ? 8 : 4);
    // Side 4 closes the cycle: its nodes are 4, 1 and 8. With four-node elements the third entry
    // is not a node and must not be used.
    pos = {side, side == 4 ? 1 : side + 1, side + 4};
    constexpr int LOCAL[3] = {1, 2, 5};
    double xs = 0.0, ys = 0.0;
    for (int a = 0; a < nside; ++a) {
        N[static_cast<std::size_t>(a)] = SHPVAL(LOCAL[a]);
        xs += SHPDRV(1, LOCAL[a]) * ELXY(1, pos[static_cast<std::size_t>(a)]);
        ys += SHPDRV(1, LOCAL[a]) * ELXY(2, pos[static_cast<std::size_t>(a)]);
    }
    // A straight side of length L with its mid-side node halfway gives L / 2, as s spans 2.
    dlen = std::sqrt(xs * xs + ys * ys);
    return nside;
}

}  // namespace kesta
