// EQDEPTH: equivalent depth of the top of layer L for pile entry G in layered
// soil.  The layers above have resisted the pile with S = PUSUM(G,1..L-1);
// the depth X at which layer L's own criterion, integrated from the ground
// line, gathers S is stored in XEQ(G,L).  Writes XEQ(G,L) only.
#include <cmath>

#include "curves/pycurve.h"
#include "input/lookups.h"
#include "model/criteria.h"
#include "model/working.h"

namespace kesta {

namespace {

using Rule = soil::EqDepth;

// The clay rules: a parabola up to the transition depth xt, a straight line
// of the given slope below it.  F is the resistance gathered down to xt.
double clay_depth(double S, double xt, double A, double B, double F, double slope) {
    if (S > F) return xt + (S - F) / slope;
    return (std::sqrt(B * B + 4.0 * A * S) - B) / (2.0 * A);
}

// Soft clay (J = 0.5 unless the rule takes the criterion's J).
double soft_clay(double S, double b, double c, double gamma, double J, bool jrule) {
    const double den = jrule ? (J * c + gamma * b) : (0.5 * c + gamma * b);
    const double A = jrule ? (0.5 * J * c + 0.5 * gamma * b) : (0.25 * c + 0.5 * gamma * b);
    if (!(c > 0.0 && b > 0.0 && den > 0.0 && A > 0.0)) return NAN;
    const double xt = 6.0 * c * b / den;
    const double B = 3.0 * c * b;
    double F = (A * xt + B) * xt;
    double slope = 9.0 * c * b;
    if (!py::static_loading()) {
        F *= double(0.72f);
        slope *= double(0.72f);
    }
    return clay_depth(S, xt, A, B, F, slope);
}

double stiff_clay(double S, double b, double c, double ca, double gamma) {
    const double den = 0.5 * c + gamma * b;
    const double A = 0.25 * c + 0.5 * gamma * b;
    if (!(c > 0.0 && b > 0.0 && den > 0.0 && A > 0.0)) return NAN;
    const double xt = (9.0 * c - 3.0 * ca) * b / den;
    const double B = 3.0 * c * b;
    const double F = (A * xt + B) * xt;
    return clay_depth(S, xt, A, B, F, 9.0 * c * b);
}

// Residual factor of stiff clay with free water at the coefficients As, Ac.
double free_water_factor(double As, double Ac) {
    if (py::static_loading())
        return double(1.225f) * std::sqrt(As) - double(0.75f) * As - double(0.411f);
    return double(0.936f) * Ac - double(0.418f) * As;
}

double stiff_clay_free_water(double S, int G, int p, double b, double c, double ca,
                             double gamma) {
    const double w = gamma * b + double(2.83f) * ca;
    if (!(w > 0.0)) return NAN;
    const double xt = (11.0 * c - 2.0 * ca) * b / w;
    const double h = xt / 40.0;
    double sum = 0.0, prev = 0.0, factor = 0.0;
    for (int l = 1; l <= 40; ++l) {
        const double xl = l * h;
        const double As = ASFAC(G, p, GGROUND(G) + xl);
        const double Ac = ACFAC(G, p, GGROUND(G) + xl);
        factor = free_water_factor(As, Ac);
        prev = sum;
        sum += h * factor * (w * xl + 2.0 * ca * b);
        if (sum > S) return xl - h * (sum - S) / (sum - prev);
    }
    const double slope = 11.0 * c * factor * b;
    if (slope == 0.0) return NAN;
    return xt + (S - sum) / slope;
}

// Sand, API sand and silt: the wedge resistance summed in 50 steps down to xt.
double frictional(Rule rule, double S, int G, int p, const EqDepthArgs& a) {
    const double b = a.b, c = a.c, g = a.gamma, phi = a.phi;
    const double ta = std::tan(a.alpha), tb = std::tan(a.beta), tp = std::tan(phi);
    const double sb = std::sin(a.beta), cosa = std::cos(a.alpha), tbp = std::tan(a.beta - phi);
    const double C1 = tb * (a.t2 * ta + a.k0 * (tp * sb * (1.0 + 1.0 / cosa) - ta));
    const double C2 = a.t2 - a.ka;
    const double C3 = a.t2 * a.t2 * (a.t2 + a.k0 * tp) - a.ka;
    if (!(b > 0.0) || C1 == 0.0) return NAN;
    const double xt = (C3 - C2) * b / C1;
    const double h = xt / 50.0;
    const bool stat = py::static_loading();
    double sum = 0.0, prev = 0.0;
    for (int j = 1; j <= 50; ++j) {
        const double xj = j * h;
        double Aj;
        if (rule == Rule::API_SAND) {
            Aj = stat ? std::fmax(double(0.9f), 3.0 - double(0.8f) * xj / b) : double(0.9f);
        } else {
            const double depth = GGROUND(G) + xj;
            Aj = stat ? ABFAC(G, p, depth, ASANDS, a.zb) : ABFAC(G, p, depth, ASANDC, a.zb);
        }
        double q;
        if (rule == Rule::SAND) {
            q = Aj * g * xj *
                (a.k0 * xj * tp * sb / (tbp * cosa) + tb / tbp * (b + xj * tb * ta) +
                 a.k0 * xj * tb * (tp * sb - ta) - a.ka * b);
        } else if (rule == Rule::API_SAND) {
            q = Aj * g * (C1 * (xj * xj) + C2 * b * xj);
        } else {
            q = c * (3.0 * b + 0.5 * xj) + g * b * xj + Aj * g * (C1 * (xj * xj) + C2 * b * xj);
        }
        prev = sum;
        sum += h * q;
        if (sum > S) return xj - h * (sum - S) / (sum - prev);
    }
    double slope = double(0.88f) * a.xr * C3 * g * b;
    if (rule == Rule::SILT) slope += 9.0 * c * b;
    if (slope == 0.0) return NAN;
    return xt + (S - sum) / slope;
}

}  // namespace

void EQDEPTH(int G, int L, int p, const EqDepthArgs& a) {
    double S = 0.0;
    for (int l = 1; l <= L - 1; ++l) S += PUSUM(G, l);
    double X = NAN;
    switch (const Rule rule = soil::criterion(LSOIL(L)).eqdepth) {
        case Rule::UNSET:  // no row misses its rule (model/criteria.h)
        case Rule::SOFT_CLAY: X = soft_clay(S, a.b, a.c, a.gamma, 0.5, false); break;
        case Rule::SOFT_CLAY_J: X = soft_clay(S, a.b, a.c, a.gamma, a.J, true); break;
        case Rule::STIFF_CLAY: X = stiff_clay(S, a.b, a.c, a.cavg, a.gamma); break;
        case Rule::STIFF_CLAY_FREE_WATER:
            X = stiff_clay_free_water(S, G, p, a.b, a.c, a.cavg, a.gamma);
            break;
        case Rule::SAND:
        case Rule::API_SAND:
        case Rule::SILT: X = frictional(rule, S, G, p, a); break;
    }
    // Degenerate parameters leave the rule without a finite depth: the layer
    // then starts at its true depth below the ground line.
    if (!std::isfinite(X)) X = py::true_top_depth(G, L);
    XEQ(G, L) = X;
}

}  // namespace kesta
