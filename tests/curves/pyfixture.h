// Test fixture for the p-y generators: a layered soil profile written
// straight into the soil-profile table, and piles with one uniform section.
#pragma once

#include <cmath>
#include <cstddef>
#include <vector>

#include "input/lookups.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/working.h"
#include "pile/node.h"

namespace kesta::test {

// One soil layer with uniform properties from its top to its bottom.
struct SoilLayer {
    int code = 1;
    double top = 0.0, bottom = 0.0;
    double k = 0.0, gamma = 0.0, c = 0.0, e50 = 0.0, J = 0.0, phi = 0.0;
};

// The words the generators read for an English run in analysis mode without
// cap, movement or multipliers, static loading, on top of the fresh state
// every test starts from (tests/support/fresh_state.h).
inline void py_defaults() {
    PMULTP.fill(1.0);
    PMULTY.fill(1.0);
    EPSDEF = 1.0e-14;
    EPSDEP = 1.0e-6;
    IUNITS = 1;
    KSTATC = 1;
    CYCLES = 1.0;
}

// Fills the layers and the soil profile (two points per layer).
inline void set_profile(const std::vector<SoilLayer>& layers) {
    NLAYER = static_cast<int>(layers.size());
    NPRF = NPRFG = 2 * NLAYER;
    for (int L = 1; L <= NLAYER; ++L) {
        const SoilLayer& s = layers[static_cast<std::size_t>(L - 1)];
        LSOIL(L) = s.code;
        XTOP(L) = s.top;
        XBOT(L) = s.bottom;
        for (int r = 2 * L - 1; r <= 2 * L; ++r) {
            const double d = r == 2 * L - 1 ? s.top : s.bottom;
            SOILPRF(r, 1) = s.k;
            SOILPRF(r, 3) = s.gamma;
            SOILPRF(r, 4) = d;
            SOILPRF(r, 5) = s.c;
            SOILPRF(r, 6) = s.phi;
            SOILPRF(r, 7) = s.e50;
            SOILPRF(r, 8) = d;
            SOILPRF(r, 10) = s.J;
        }
    }
    XTOP(NLAYER + 1) = XBOT(NLAYER);
}

// Property set p: one section of diameter b over the length plen, n increments.
inline void set_property(int p, double plen, int n, double b) {
    PLEN(p) = plen;
    NINCR(p) = n;
    HINC(p) = plen / n;
    NSECT(p) = 1;
    SECTOP(p, 1) = 0.0;
    SECBOT(p, 1) = plen;
    SDIAT(p, 1) = b;
    SDIAB(p, 1) = b;
    SECSENT(p);
}

// Pile entry G of property p with its head at depth gtop and the ground line
// gfree below the head; the nodes are set up (two-dimensional rule).
inline int set_pile(int G, int p, double gtop, double gfree) {
    IPROP(G) = p;
    GTOP(G) = gtop;
    PILEX(G) = gtop;
    GFREE(G) = gfree;
    int ierr = 0;
    NODE2D(G, ierr);
    return ierr;
}

// The node arrays of one pile.
struct PileArrays {
    std::vector<double> Y, ES, SMY, SMZ, FSM, P;
    explicit PileArrays(int nodes, double y = 0.0)
        : Y(static_cast<std::size_t>(nodes), y), ES(static_cast<std::size_t>(nodes), -7.0),
          SMY(static_cast<std::size_t>(nodes), 0.0), SMZ(static_cast<std::size_t>(nodes), 0.0),
          FSM(static_cast<std::size_t>(nodes), -7.0), P(static_cast<std::size_t>(nodes), -7.0) {}
    double& y(int i) { return Y[static_cast<std::size_t>(i - 1)]; }
    double es(int i) const { return ES[static_cast<std::size_t>(i - 1)]; }
    double p(int i) const { return P[static_cast<std::size_t>(i - 1)]; }
    double fsm(int i) const { return FSM[static_cast<std::size_t>(i - 1)]; }
};

// Reference soft clay curve as published: Np = 3 + gamma*x/c + J*xe/b,
// pu = min(9, Np)*c*b, y50 = 2.5*e50*b, p = 0.5*pu*(y/y50)^(1/3) up to
// 3*y50 (static: up to 8*y50, pu beyond); cyclic: 0.72*pu beyond 3*y50 when
// xe >= xr, else a straight line to pr = 0.72*pu*xe/xr at 15*y50 and pr
// beyond; code 14 limits p by k*xe*y.
struct SoftClayRef {
    double c, gamma, e50, b, J;
    bool cyclic = false;
    double k = -1.0;  // > 0: the initial line of code 14

    double pu(double x, double xe) const {
        if (c <= 0.0) return 0.0;
        const double np = 3.0 + gamma * x / c + J * xe / b;
        return (np > 9.0 ? 9.0 : np) * c * b;
    }
    double y50() const { return 2.5 * e50 * b; }
    double xr() const {
        const double v = 6.0 * c * b / (gamma * b + J * c);
        return v < 1.0e-6 ? b : v;
    }
    double p(double x, double xe, double y) const {
        const double u = pu(x, xe), r = y50();
        const double third = static_cast<double>(1.0f / 3.0f);
        const double f72 = static_cast<double>(0.72f);
        double v;
        if (y <= 3.0 * r) {
            v = 0.5 * u * std::pow(y / r, third);
        } else if (!cyclic) {
            v = y <= 8.0 * r ? 0.5 * u * std::pow(y / r, third) : u;
        } else if (xe >= xr()) {
            v = f72 * u;
        } else {
            const double pr = f72 * u * xe / xr();
            v = y <= 15.0 * r ? f72 * u + (y - 3.0 * r) / (12.0 * r) * (pr - f72 * u) : pr;
        }
        if (k > 0.0 && k * xe * y < v) v = k * xe * y;
        return v;
    }
    double es0(double x, double xe) const {
        if (k > 0.0) return k * xe;
        const double r = y50();
        return 0.5 * pu(x, xe) / r * std::pow(r / 1.0e-14, static_cast<double>(2.0f / 3.0f));
    }
};

}  // namespace kesta::test
