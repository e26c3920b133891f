// Stiff clay with free water: PYSTCFW (code 2).  An ultimate resistance with
// the wedge coefficient 2.83 and the deep limit 11*c*b, and static and cyclic
// multi-segment curves through y50 = e50*b shaped by the depth coefficients
// As and Ac, all limited by the initial line k*xe*y.  The frame (pyframe.h)
// does the passes and modes.  Writes XEQ(G,L) and PUSUM(G,L) of its own pile
// entry.
#include <algorithm>
#include <cmath>

#include "curves/claydef.h"
#include "curves/pycurve.h"
#include "curves/pyframe.h"
#include "curves/pylayer.h"
#include "input/lookups.h"
#include "input/units.h"
#include "io/files.h"
#include "io/format.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/working.h"

namespace kesta {

namespace {

constexpr double C283 = double(2.83f);

// Curve constants of a node.
struct StiffClayWetCurve : py::CurveRules<StiffClayWetCurve> {
    static constexpr int FAMILY = py::F_STIFF_CLAY_WET;
    double pc = 0.0, y50 = 0.0, kx = 0.0, As = 0.0, Ac = 0.0, yp = 0.0;
    bool cyclic = false;

    double curve(double y) const {
        double p = 0.0;
        if (y50 > 0.0) p = cyclic ? cyclic_curve(y) : static_curve(y);
        return std::min(p, kx * y);
    }

    double es0() const { return kx; }

    double static_curve(double y) const {
        const double A = As, r = y / y50;
        if (y <= A * y50) return 0.5 * pc * std::sqrt(r);
        if (y <= 6.0 * A * y50)
            return 0.5 * pc * std::sqrt(r) - double(0.055f) * pc * std::pow(y / (A * y50) - 1.0, 1.25);
        if (y <= 18.0 * A * y50)
            return 0.5 * pc * std::sqrt(6.0 * A) - double(0.411f) * pc -
                   0.0625 * pc * (y - 6.0 * A * y50) / y50;
        return 0.5 * pc * std::sqrt(6.0 * A) - 0.75 * A * pc - double(0.411f) * pc;
    }

    double cyclic_curve(double y) const {
        if (y <= double(0.6f) * yp) {
            const double t = std::fabs((y - double(0.45f) * yp) / (double(0.45f) * yp));
            return Ac * pc * (1.0 - std::sqrt(t) * t * t);
        }
        if (y <= double(1.8f) * yp)
            return double(0.936f) * Ac * pc - double(0.085f) * pc * (y - double(0.6f) * yp) / y50;
        return double(0.936f) * Ac * pc - double(0.102f) * pc * yp / y50;
    }
};

class StiffClayFreeWater final : public py::CriterionOf<StiffClayWetCurve> {
public:
    void begin_pass(const py::Node& f) override {
        s_ = 0.0;
        PUSUM(f.G, f.L) = 0.0;
        const int last = NPNODE(f.G);
        // Spacing at the layer's first node (the one before it at the tip).
        const int i = f.first < last ? f.first : f.first - 1;
        dz_ = ZNODE(f.G, i + 1) - ZNODE(f.G, i);
    }

    bool prepare(const py::Node& n, int& KERR) override {
        const int G = n.G, L = n.L;
        x_ = n.x;
        b_ = n.b;
        if (!py::stiff_clay_strength(n, average_, c_, ca_, gamma_, e50_, KERR)) return false;
        const bool cyclic = !py::static_loading();
        cv_.cyclic = cyclic;
        double k = SPK(n.z);
        if (k <= 0.0) KSTCLAY(c_, k, IUNITS, cyclic ? 0 : 1);

        // Layered soil: equivalent depth of this layer's top (true depth
        // when the deep resistance already governs at the node).
        const bool deep = 11.0 * c_ * b_ < (gamma_ * b_ + C283 * ca_) * x_ + 2.0 * ca_ * b_;
        py::clay_layer_top(n, deep, b_, c_, ca_, gamma_);
        xe_ = py::equivalent_depth(G, L, n.z, x_);
        if (xe_ < py::BELOW_GROUND) xe_ = 0.0;
        const double As = ASFAC(G, n.p, GGROUND(G) + xe_);
        const double Ac = ACFAC(G, n.p, GGROUND(G) + xe_);
        cv_.As = As;
        cv_.Ac = Ac;

        const double pc = std::min((gamma_ * x_ + 2.0 * ca_) * b_ + C283 * ca_ * xe_, 11.0 * c_ * b_);
        cv_.pc = pc;
        cv_.y50 = e50_ * b_;
        cv_.kx = k * xe_;
        cv_.yp = double(4.1f) * Ac * cv_.y50;

        // Resistance integral of the layer (trapezoidal, with the residual
        // factor of the loading).
        PUSUM(G, L) = s_;
        if (L == 1 || n.i != n.first) {
            const double F = cyclic ? double(0.936f) * Ac - double(0.418f) * As
                                    : double(1.225f) * std::sqrt(As) - 0.75 * As - double(0.411f);
            s_ += dz_ * 0.5 * (pcprev_ + pc) * F;
        }
        pcprev_ = pc;
        return true;
    }

    double default_deflection(int k) const override {
        // Built by adding the steps to the previous deflection.
        const bool cyclic = cv_.cyclic;
        const double a = cyclic ? cv_.yp : cv_.As * cv_.y50;
        const double fine = cyclic ? double(0.05f) * a : 0.5 * a;
        const double coarse = cyclic ? double(0.4f) * a : 4.0 * a;
        double y = 0.0;
        for (int j = 2; j <= k; ++j) {
            if (j <= 13) {
                y += fine;
            } else if (j <= 16) {
                y += coarse;
            } else if (cyclic) {
                y = 10.0 * a;
            } else {
                y += 2.0 * coarse;
            }
        }
        return y;
    }

    void print_heading(const py::Node& n) const override {
        fmt::write(io::F_ECHO,
                   "(/,9X,\"DEPTH BELOW GS\",6X,\"DIAM\",8X,\"C\",9X,\"CAVG\",6X,\"GAMMA\",8X,"
                   "\"E50\",/,15X,A2,13X,A2,5X,2(A3,A1,2A2,A1,2X),A3,A1,2A2,A1,/,9X,F10.2,5X,"
                   "F10.3,3(1X,E10.2),E12.4)",
                   ULLNG2, ULSHT2, ULCAP3, ULSLSH, ULLNG2, ULPOW, ULTWO, ULCAP3, ULSLSH, ULLNG2,
                   ULPOW, ULTWO, ULCAP3, ULSLSH, ULLNG2, ULPOW, ULTHR, ENGDIV12(x_), SIMUL1E3(b_),
                   KIPDIV(ENGMUL144(c_)), KIPDIV(ENGMUL144(ca_)), KIPDIV(ENGMUL1728(gamma_)), e50_);
        fmt::write(io::F_ECHO,
                   "(9X,\"AS =\",F5.2,\",\",4X,\"AC =\",F5.2,\",\",4X,\"EQ. DEPTH =\",F8.2,1X,A2)",
                   cv_.As, cv_.Ac, ENGDIV12(xe_), ULLNG2);
        fmt::write(io::F_ECHO, "(/,37X,\"Y,\",A2,13X,\"P,\",A3,A1,A2)", ULLEN2, ULCAP3, ULSLSH,
                   ULLEN2);
        fmt::list(io::F_PLOT, n.z);
    }


private:
    py::LayerStrength average_;
    // Running resistance integral of the pass, the spacing it uses and the
    // resistance of the node treated before in this call.
    double s_ = 0.0, dz_ = 0.0, pcprev_ = 0.0;
    // Parameters of the prepared node.
    double x_ = 0.0, xe_ = 0.0, b_ = 0.0, c_ = 0.0, ca_ = 0.0, gamma_ = 0.0, e50_ = 0.0;
};

}  // namespace

void PYSTCFW(int p, int L, int& KERR, int G, int k, const py::NodeArrays& a) {
    StiffClayFreeWater criterion;
    py::generate(criterion, p, L, KERR, G, k, a);
}

void py::replay_stiff_clay_wet(const PyEntry& e, int G, int k, const NodeArrays& a) {
    replay<StiffClayWetCurve>(e, G, k, a);
}

}  // namespace kesta
