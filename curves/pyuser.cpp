// User-defined p-y curves: PYUSER (code 5).  The springs of the layer's
// nodes come from the input p-y curves of the pile's curve set, interpolated
// along each curve at the deflection and by depth between the two curves
// that bracket the node.  It reports no status and, in curve mode, evaluates
// the nodes as in analysis mode without printing or storing any point.
// Writes the caller's node arrays, CAPRES(G) and PUSUM(G,L) of its own pile
// entry, and marks a depth-only block being filled as unusable.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <mutex>

#include "curves/pycurve.h"
#include "curves/pyframe.h"
#include "io/files.h"
#include "io/format.h"
#include "model/input.h"
#include "model/pile_work.h"
#include "model/pytables.h"
#include "model/working.h"

namespace kesta {

namespace {

// Soil reaction of curve j of set s at deflection y: linear between the
// points around y (the first segment extended below the first point), the
// last point's value beyond the last point; a one-point curve is constant.
double user_p(int s, int j, double y) {
    const int n = NPYP(s, j);
    if (n < 1) return 0.0;
    if (n == 1) return PYTABP(s, j, 1);
    int k = 2;
    while (k < n && PYTABY(s, j, k) < y) ++k;
    const double yk = PYTABY(s, j, k);
    if (yk < y) return PYTABP(s, j, n);
    if (y == yk) return PYTABP(s, j, k);
    const double y0 = PYTABY(s, j, k - 1), p0 = PYTABP(s, j, k - 1);
    if (yk == y0) return PYTABP(s, j, k);
    return p0 + (PYTABP(s, j, k) - p0) / (yk - y0) * (y - y0);
}

// Ultimate value of curve j: p of its last point.
double user_pu(int s, int j) {
    const int n = NPYP(s, j);
    return n >= 1 ? PYTABP(s, j, n) : 0.0;
}

// The curves around depth zd: lo (above) and hi (below) with the weight
// w = (z_hi - zd)/(z_hi - z_lo) of lo, or one curve (lo = hi, w = 0).
struct Bracket {
    int lo = 1, hi = 1;
    double w = 0.0;
};

// The evaluation of one set along one pass: the curve index never
// decreases, and a node below the deepest curve gets the message once.
class UserCurves {
public:
    explicit UserCurves(int s) : s_(s), n_(NPYTAB(s)) {}

    Bracket bracket(double zd) {
        while (j_ <= n_ && PYZTAB(s_, j_) < zd) ++j_;
        Bracket b;
        if (j_ > n_) {
            // Below the deepest curve (or a set of one curve): that curve alone.
            if (zd > PYZTAB(s_, n_) && !warned_) {
                std::lock_guard<std::mutex> lock(io::warning_lock());
                fmt::write(io::F_ECHO, R"f((/,/,"     P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE"))f");
                warned_ = true;
            }
            b.lo = b.hi = n_;
        } else if (PYZTAB(s_, j_) == zd) {
            b.lo = b.hi = j_;
        } else {
            b.lo = j_ - 1;
            b.hi = j_;
            b.w = (PYZTAB(s_, j_) - zd) / (PYZTAB(s_, j_) - PYZTAB(s_, j_ - 1));
        }
        return b;
    }

    int set() const { return s_; }

private:
    int s_, n_;
    int j_ = 2;
    bool warned_ = false;
};

// Linear interpolation by depth between the values of the two curves.
double by_depth(const Bracket& b, double lo, double hi) { return hi - (hi - lo) * b.w; }

// Secant modulus of curve j at deflection y with the multipliers.
double user_es(int s, int j, double y, const py::Multipliers& m) {
    const double den = y * m.ym;
    return den != 0.0 ? m.pm * user_p(s, j, y) / den : 0.0;
}

}  // namespace

void PYUSER(int p, int L, int G, int k, const py::NodeArrays& a) {
    // Its springs are interpolated afresh at every evaluation: a pile with
    // such a layer keeps no depth-only block.
    if (a.record != nullptr) a.record->n = -1;
    const int s = std::abs(IPYSET(G));
    const int first = LNODE1(G, L), last = LNODE2(G, L);
    // Without curves the layer offers no springs.
    if (s < 1 || s > MXPYS || NPYTAB(s) < 1) {
        for (int i = first; i <= last; ++i) {
            py::at(a.ES, i) = 0.0;
            py::at(a.P, i) = 0.0;
        }
        PUSUM(G, L) = 0.0;
        return;
    }
    const bool moving = KPYOP == KPYOP_ANALYSIS && NSMOV > 0;

    // Cap pass: the reaction at the cap's depth with the deflection of node 4
    // (the last node of a shorter pile), unmultiplied, interpolated by depth.
    if (KCAPPR == 1) {
        UserCurves curves(s);
        const int nodes = NPNODE(G);
        const double y = std::max(std::fabs(py::at(a.Y, std::min(4, nodes))), EPSDEF);
        const Bracket b = curves.bracket(double(0.99f) * GTOP(G));
        CAPRES(G) = by_depth(b, user_p(s, b.lo, y), user_p(s, b.hi, y));
    }

    UserCurves curves(s);
    double sum = 0.0;
    for (int i = first; i <= last; ++i) {
        const double zd = ZNODE(G, i);
        const double Yi = py::at(a.Y, i);  // relative to the soil movement
        const double y = std::max(std::fabs(Yi), EPSDEF);
        const Bracket b = curves.bracket(zd);
        const py::Multipliers mu = py::multipliers(G, k, zd);
        const double es = by_depth(b, user_es(s, b.lo, y, mu), user_es(s, b.hi, y, mu));
        const double pu = by_depth(b, user_pu(s, b.lo), user_pu(s, b.hi));
        const double pd = PMULTP(k) * user_p(s, b.hi, y);
        py::at(a.ES, i) = es;
        py::at(a.P, i) = Yi > 0.0 ? -pd : pd;
        if (moving) py::at(a.FSM, i) = es * py::movement_magnitude(a, i);
        sum += pu * HINC(p);
        PUSUM(G, L) = sum;
    }
}

}  // namespace kesta
