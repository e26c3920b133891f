// API sand: PYAPISD (code 8).  The hyperbolic-tangent curve
// p = A*pu*tanh(k*x_eq*y/(A*pu)) with a shallow (wedge) and a deep (flow)
// ultimate resistance written with the wedge coefficients C1, C2, C3.  The
// frame (pyframe.h) does the passes and modes.  Writes XEQ(G,L) and
// PUSUM(G,L) of its own pile entry.
#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "curves/pycurve.h"
#include "curves/pyframe.h"
#include "curves/sanddef.h"
#include "input/endcodes.h"
#include "input/lookups.h"
#include "input/units.h"
#include "io/files.h"
#include "io/format.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/working.h"

namespace kesta {

namespace {

constexpr double PI = std::numbers::pi;
constexpr double K0 = 0.4;
constexpr std::array<double, 10> ZB{0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0};

constexpr const char* ZERO_PHI =
    R"f((/,7X,"--------------------WARNING----------------------",/,7X,"THE FRICTION ANGLE IS 0 FOR SAND ACCORING TO THE INPUT",/,7X,"DATA. PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN."))f";

// Curve constants of a node.
struct ApiSandCurve : py::CurveRules<ApiSandCurve> {
    static constexpr int FAMILY = py::F_API_SAND;
    double A = 0.0, pu = 0.0, yc = 0.0, es0v = 0.0;

    double curve(double y) const {
        if (yc == 0.0) return 0.0;
        return A * pu * std::tanh(y / yc);
    }

    double es0() const { return es0v; }
};

class ApiSand final : public py::CriterionOf<ApiSandCurve> {
public:
    void begin_pass(const py::Node& f) override {
        s_ = 0.0;
        PUSUM(f.G, f.L) = 0.0;
    }

    bool prepare(const py::Node& n, int& KERR) override {
        const int G = n.G, L = n.L;
        x_ = n.x;
        b_ = n.b;
        gamma_ = SPGAMAVG(n.z, KERR);
        if (KERR != 0) return false;
        const double c = SPC(n.z, KERR);
        if (KERR != 0) return false;
        phi_ = SPPHI(n.z, KERR);
        if (KERR != 0) return false;
        if (n.i != n.first && phi_ < 1e-10) {
            py::warn_both(ZERO_PHI);
            KERR = IERR_SANDPHI;
            return false;
        }
        k_ = SPK(n.z);
        if (k_ <= 0.0) KSANDAPI(phi_, gamma_, k_, IUNITS);

        const double alpha = phi_ / 2.0, beta = PI / 4.0 + phi_ / 2.0;
        const double tka = std::tan(PI / 4.0 - phi_ / 2.0);
        const double ka = tka * tka;
        const double tb = std::tan(beta), ta = std::tan(alpha), tp = std::tan(phi_);
        const double t2 = tb * tb;
        C1_ = tb * (K0 * (std::sin(beta) * (1.0 / std::cos(alpha) + 1.0) * tp - ta) + ta * t2);
        C2_ = t2 - ka;
        C3_ = t2 * t2 * (K0 * tp + t2) - ka;

        // Layered soil: equivalent depth of this layer's top.
        if (py::layer_top_pending(n)) {
            if (LSOIL(L - 1) == LSOIL(L) || shallow(x_) > deep()) {
                XEQ(G, L) = py::true_top_depth(G, L);
            } else {
                EqDepthArgs args;
                args.b = b_;
                args.c = c;
                args.gamma = gamma_;
                args.phi = phi_;
                args.alpha = alpha;
                args.beta = beta;
                args.k0 = K0;
                args.ka = ka;
                args.t2 = t2;
                args.xr = x_ < double(1e-7f) ? n.z - XTOP(1) : x_;
                args.zb = ZB;
                EQDEPTH(G, L, n.p, args);
            }
        }
        xe_ = py::equivalent_depth(G, L, n.z, x_);
        if (x_ < py::BELOW_GROUND) xe_ = 0.0;

        pus_ = shallow(xe_);
        pud_ = deep();
        // Without a positive wedge coefficient (no friction) the transition
        // depth is undefined and the sand offers no resistance.
        ApiSandCurve& cv = cv_;
        if (!(C1_ > 0.0)) {
            cv.pu = 0.0;
        } else {
            cv.pu = xe_ > (C3_ - C2_) * b_ / C1_ ? pud_ : pus_;
        }
        cv.A = py::static_loading() ? std::max(double(0.9f), 3.0 - double(0.8f) * xe_ / b_)
                                    : double(0.9f);
        cv.es0v = k_ * xe_;
        cv.yc = 0.0;
        if (xe_ >= double(1e-10f)) cv.yc = cv.A * cv.pu / cv.es0v;
        // No finite tangent (no resistance, or no initial modulus): the curve is zero.
        if (!std::isfinite(cv.yc) || cv.yc == 0.0) cv.yc = 0.0;
        integral(n);
        return true;
    }

    double default_deflection(int k) const override {
        const double yc = cv_.yc;
        const double y1 = 1.8317806720733643 * yc, y2 = 2.646652936935425 * yc,
                     y3 = 4.951635837554932 * yc;
        if (k <= 11) return (k - 1) * y1 / 10.0;
        switch (k) {
            case 12: return (y1 + y2) / 2.0;
            case 13: return y2;
            case 14: return (y3 + 2.0 * y2) / 3.0;
            case 15: return (2.0 * y3 + y2) / 3.0;
            case 16: return y3;
            default: return double(1.2f) * y3;
        }
    }

    void print_heading(const py::Node& n) const override {
        fmt::write(io::F_ECHO,
                   R"f((/,/,5X,"DEPTH",6X,"DIAM",6X,"PHI",2X,"GAMMA AVG",8X,"A",9X,"B",5X,"PCT",7X,"PCD",/,7X,A2,8X,A2,12X,A3,A1,A2,A2,A1,/,2F10.2,F10.1,E10.3,2F10.2,2E10.3))f",
                   ULLNG2, ULSHT2, ULCAP3, ULSLSH, ULLNG2, ULPOW, ULTHR, ENGDIV12(x_),
                   SIMUL1E3(b_), phi_ * 180.0 / PI, KIPDIV(ENGMUL1728(gamma_)), cv_.A, 0.0,
                   KIPDIV(pus_), KIPDIV(pud_));
        fmt::write(io::F_ECHO, R"f((13X,"EQ. DEPTH =",F8.2,1X,A2))f", ENGDIV12(xe_), ULLNG2);
        fmt::write(io::F_ECHO, R"f((/,37X,"Y",19X,"P",/,37X,A2,16X,A3,A1,A2))f", ULLEN2, ULCAP3,
                   ULSLSH, ULLEN2);
        if (KPYOP == KPYOP_LISTED) fmt::list(io::F_PLOT, n.z);
    }

    std::string_view plot_point_layout() const override { return "(1P,2(2X,G15.8))"; }

private:
    // Shallow resistance with the wedge at depth xe; deep resistance.  The
    // overburden gamma*x uses the true depth.
    double shallow(double xe) const { return (C1_ * xe + C2_ * b_) * gamma_ * x_; }
    double deep() const { return C3_ * b_ * gamma_ * x_; }

    // Running resistance integral of the layer for the equivalent depths below.
    void integral(const py::Node& n) {
        const int G = n.G, L = n.L;
        if (L > 1 && n.i == n.first) return;
        const double pua = cv_.A * cv_.pu;
        if (L == 1 && GFREE(G) < double(-1e-5f)) {
            PUSUM(G, 1) = pua * 0.5 * (XBOT(1) - XTOP(1));
            return;
        }
        if (L == 1 && GFREE(G) <= 0.0 && s_ <= 0.0) s_ = -0.5 * GFREE(G) * curve(3.0 * b_ / 80.0);
        py::add_resistance(n, s_, py::spacing_below(G, n.i) * pua, pua);
    }

    // Running resistance integral of the pass.
    double s_ = 0.0;
    // Parameters of the prepared node.
    double x_ = 0.0, xe_ = 0.0, b_ = 0.0, gamma_ = 0.0, phi_ = 0.0, k_ = 0.0;
    double C1_ = 0.0, C2_ = 0.0, C3_ = 0.0, pus_ = 0.0, pud_ = 0.0;
};

}  // namespace

void PYAPISD(int p, int L, int& KERR, int G, int k, const py::NodeArrays& a) {
    ApiSand criterion;
    py::generate(criterion, p, L, KERR, G, k, a);
}

void py::replay_api_sand(const PyEntry& e, int G, int k, const NodeArrays& a) {
    replay<ApiSandCurve>(e, G, k, a);
}

}  // namespace kesta
