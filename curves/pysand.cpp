// Sand and silt: PYSAND (code 4) and PYSILT (code 7).  The frictional
// resistance is the smaller of a wedge and a flow failure; empirical
// coefficients A and B of the depth give the ultimate resistance pu and the
// resistance pM at yM = b/60; the curve is an initial line k*x_eq*y, a
// parabola, a straight line from (yM, pM) to (yu, pu) with yu = 3b/80 and
// the plateau pu.  Silt adds a clay term to pM and is stopped when its
// friction angle is zero.  The frame (pyframe.h) does the passes and modes.
// Writes XEQ(G,L) and PUSUM(G,L) of its own pile entry.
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
constexpr double K0 = double(0.4f);

// z/b abscissae of the coefficient curves and the B coefficients (static
// and cyclic); the A coefficients are ASANDS and ASANDC.
constexpr std::array<double, 10> ZB{0.0, 0.5, 1.0, 1.5, 2.0, 2.5, 3.0, 4.0, 5.0, 6.0};
constexpr std::array<double, 10> BSANDS{
    double(2.14f), double(1.83f), double(1.54f), double(1.27f), double(1.05f),
    double(0.86f), double(0.71f), double(0.53f), double(0.50f), double(0.50f)};
constexpr std::array<double, 10> BSANDC{
    double(0.53f), double(0.72f), double(0.83f), double(0.86f), double(0.82f),
    double(0.77f), double(0.70f), double(0.55f), double(0.55f), double(0.55f)};

constexpr const char* ZERO_PHI =
    R"f((/,7X,"--------------------WARNING----------------------",/,7X,"THE FRICTION ANGLE IS 0 FOR SILT ACCORING TO THE INPUT",/,7X,"DATA. PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN."))f";
constexpr const char* SLOPE =
    R"f((/,/,7X,"WARNING-------The Angle of the slope can not",/,7X,"              be greater than the internal  ",/,7X,"              friction angle of the silt.   ",/))f";

// Curve constants of a node.
struct SandCurve : py::CurveRules<SandCurve> {
    static constexpr int FAMILY = py::F_SAND;
    bool silt = false, flat = true;
    double es0v = 0.0, pu = 0.0, pm = 0.0, yu = 0.0, ym = 0.0, yk = 0.0, m = 0.0, rn = 0.0, C = 0.0;

    double curve(double y) const {
        if (flat) return std::min(0.0, es0v * y);
        if (!(es0v > 0.0)) return es0v * y;
        double p;
        if (silt) {
            if (y <= yk) {
                p = es0v * y;
            } else if (y <= ym) {
                p = C * std::pow(y, rn);
            } else if (y <= yu) {
                p = pm + m * (y - ym);
            } else {
                p = pu;
            }
        } else if (y <= yk && y < ym) {
            p = es0v * y;
        } else if (y < ym) {
            p = C * std::pow(y, rn);
        } else {
            p = y < yu ? pm + m * (y - ym) : pu;
        }
        return std::min(p, es0v * y);
    }

    double es0() const { return es0v; }
};

class SandSilt final : public py::CriterionOf<SandCurve> {
public:
    explicit SandSilt(bool silt) : silt_(silt) { cv_.silt = silt; }

    void begin_pass(const py::Node& f) override {
        s_ = 0.0;
        PUSUM(f.G, f.L) = 0.0;
    }

    bool prepare(const py::Node& n, int& KERR) override {
        const int G = n.G, L = n.L;
        z_ = n.z;
        x_ = n.x;
        b_ = n.b;
        gamma_ = SPGAMAVG(n.z, KERR);
        if (KERR != 0) return false;
        phi_ = SPPHI(n.z, KERR);
        if (KERR != 0) return false;
        c_ = 0.0;
        if (silt_) {
            c_ = SPC(n.z, KERR);
            if (KERR != 0) return false;
            if (n.i != n.first && phi_ < 1e-10) {
                py::warn_both(ZERO_PHI);
                KERR = IERR_SILTPHI;
                return false;
            }
            const double cp = std::cos(phi_);
            if (1.0 - cp * cp < double(1e-10f)) {
                py::warn_both(SLOPE);
                KERR = IERR_SILTSLP;
                return false;
            }
        }
        k_ = SPK(n.z);
        if (k_ <= 0.0) {
            if (silt_) {
                KSAND(gamma_, c_, phi_, k_, IUNITS, py::static_loading() ? 1 : 0);
            } else {
                KSANDAPI(phi_, gamma_, k_, IUNITS);
            }
        }
        alpha_ = phi_ / 2.0;
        beta_ = PI / 4.0 + phi_ / 2.0;
        const double ta = std::tan(PI / 4.0 - phi_ / 2.0);
        ka_ = ta * ta;

        // Layered soil: equivalent depth of this layer's top.
        if (py::layer_top_pending(n)) {
            double pct = 0.0, pcd = 0.0;
            wedge(x_, pct, pcd);
            if (LSOIL(L - 1) == LSOIL(L) || pct > pcd) {
                XEQ(G, L) = py::true_top_depth(G, L);
            } else {
                const double tb = std::tan(beta_);
                EqDepthArgs args;
                args.b = b_;
                args.c = c_;
                args.gamma = gamma_;
                args.phi = phi_;
                args.alpha = alpha_;
                args.beta = beta_;
                args.k0 = K0;
                args.ka = ka_;
                args.t2 = tb * tb;
                args.xr = x_ < double(1e-7f) ? n.z - XTOP(1) : x_;
                args.zb = ZB;
                EQDEPTH(G, L, n.p, args);
            }
        }
        xe_ = py::equivalent_depth(G, L, n.z, x_);
        if (x_ < py::BELOW_GROUND) xe_ = 0.0;

        wedge(xe_, pct_, pcd_);
        const double ps = std::min(pct_, pcd_);
        const bool stat = py::static_loading();
        const double depth = GGROUND(G) + xe_;
        A_ = ABFAC(G, n.p, depth, stat ? ASANDS : ASANDC, ZB);
        B_ = ABFAC(G, n.p, depth, stat ? BSANDS : BSANDC, ZB);
        cv_.es0v = k_ * xe_;
        puf_ = ps;
        cv_.pu = A_ * ps;
        if (silt_) {
            const double Np = gamma_ * x_ / c_ + 3.0 + 0.5 * xe_ / b_;
            puc_ = Np < 9.0 ? Np * c_ * b_ : 9.0 * c_ * b_;
            cv_.pm = 1.5 * ps + puc_;
        } else {
            cv_.pm = B_ * ps;
        }
        shape();
        integral(n);
        return true;
    }

    double default_deflection(int k) const override {
        const double yk = cv_.yk, ym = cv_.ym, yu = cv_.yu;
        const double y1 = silt_ || yk <= ym ? yk : ym / 10.0;
        if (k == 1) return 0.0;
        if (k == 2) return y1 / 2.0;
        if (k == 3) return y1;
        if (k <= 12) return y1 + (k - 3) * (ym - y1) / 10.0;
        switch (k) {
            case 13: return ym;
            case 14: return (yu + 2.0 * ym) / 3.0;
            case 15: return (2.0 * yu + ym) / 3.0;
            case 16: return yu;
            default: return double(1.2f) * yu;
        }
    }

    void print_heading(const py::Node& n) const override {
        const double pd = phi_ * 180.0 / PI;
        if (silt_) {
            fmt::write(io::F_ECHO,
                       R"f((/,/,5X,"DEPTH",6X,"DIAM",6X,"PHI",2X,"GAMMA AVG",8X,"A",9X,"B",5X,"Puc",7X,"Puf",/,7X,A2,8X,A2,12X,A3,A1,A2,A2,A1,22X,A3,A1,A2,4X,A3,A1,A2,/,2F10.2,F10.1,E10.3,2F10.2,2E10.3))f",
                       ULLNG2, ULSHT2, ULCAP3, ULSLSH, ULLNG2, ULPOW, ULTHR, ULCAP3, ULSLSH, ULSHT2,
                       ULCAP3, ULSLSH, ULSHT2, ENGDIV12(x_), SIMUL1E3(b_), pd,
                       KIPDIV(ENGMUL1728(gamma_)), A_, B_, KIPDIV(puc_), KIPDIV(puf_));
        } else {
            fmt::write(io::F_ECHO,
                       R"f((/,11X,"DEPTH BELOW GS",6X,"DIAM",6X,"PHI",5X,"GAMMA",10X,"A",9X,"B",15X,"PCT",7X,"PCD",/,17X,A2,13X,A2,13X,A3,A1,A2,A2,A1,/,10X,F10.2,5X,2F10.2,E10.2,2F10.2,10X,2E10.2))f",
                       ULLNG2, ULSHT2, ULCAP3, ULSLSH, ULLNG2, ULPOW, ULTHR, ENGDIV12(x_),
                       SIMUL1E3(b_), pd, KIPDIV(ENGMUL1728(gamma_)), A_, B_, KIPDIV(pct_),
                       KIPDIV(pcd_));
        }
        fmt::write(io::F_ECHO, R"f((13X,"EQ. DEPTH =",F8.2,1X,A2))f", ENGDIV12(xe_), ULLNG2);
        if (silt_) {
            fmt::write(io::F_ECHO, R"f((/,37X,"Y",19X,"P",/,37X,A2,16X,A3,A1,A2))f", ULLEN2,
                       ULCAP3, ULSLSH, ULLEN2);
            if (KPYOP == KPYOP_LISTED) fmt::list(io::F_PLOT, n.z);
        } else {
            fmt::write(io::F_ECHO, R"f((/,38X,"Y",19X,"P",/,38X,A2,15X,A3,A1,A2))f", ULLEN2,
                       ULCAP3, ULSLSH, ULLEN2);
            fmt::list(io::F_PLOT, n.z);
        }
    }

    std::string_view plot_point_layout() const override {
        return silt_ ? "(1P,2(2X,G15.8))" : "(1P,2(1X,G15.8))";
    }

private:
    // Wedge (pct) and flow (pcd) resistance at the true depth x_ with the
    // wedge geometry at depth xe.
    void wedge(double xe, double& pct, double& pcd) const {
        const double tp = std::tan(phi_), tb = std::tan(beta_), ta = std::tan(alpha_);
        const double sb = std::sin(beta_), tbp = std::tan(beta_ - phi_), ca = std::cos(alpha_);
        const double gx = gamma_ * x_;
        pct = gx * (K0 * xe * tp * sb / (tbp * ca) + tb / tbp * (b_ + xe * tb * ta) +
                    K0 * xe * tb * (tp * sb - ta) - ka_ * b_);
        const double t4 = tb * tb * tb * tb;
        pcd = ka_ * b_ * x_ * gamma_ * (t4 * t4 - 1.0) + K0 * b_ * x_ * gamma_ * tp * t4;
    }

    // Parameters of the curve: the parabola p = C*y^(1/n) and the deflection
    // yk where it leaves the initial line.
    void shape() {
        SandCurve& c = cv_;
        c.yu = 3.0 * b_ / 80.0;
        c.ym = b_ / 60.0;
        // Without depth, width or resistance the curve is zero.
        c.flat = !(xe_ > 0.0) || !(b_ > 0.0) || !(c.pm > 0.0);
        c.yk = 2.0 * b_;
        c.m = c.rn = c.C = 0.0;
        if (c.flat || !(c.es0v > 0.0)) return;
        c.m = (c.pu - c.pm) / (c.yu - c.ym);
        const double slope = silt_ ? std::fabs(c.m) : c.m;
        if (slope == 0.0) {
            // pu = pM: the parabola flattens to the constant pM, which the
            // initial line meets at pM/es0.
            c.C = c.pm;
            c.yk = c.pm / c.es0v;
            return;
        }
        const double nexp = c.pm / (c.ym * slope);
        c.rn = 1.0 / nexp;
        c.C = c.pm / std::pow(c.ym, c.rn);
        c.yk = std::pow(c.C / c.es0v, nexp / (nexp - 1.0));
        if (!std::isfinite(c.yk)) c.yk = 2.0 * b_;
    }

    // Running resistance integral of the layer for the equivalent depths below.
    void integral(const py::Node& n) {
        const int G = n.G, L = n.L;
        const double pu = cv_.pu;
        if (L > 1 && n.i == n.first) {
            puprev_ = pu;
            return;
        }
        if (silt_ && L == 1 && GFREE(G) < double(-1e-5f)) {
            PUSUM(G, 1) = (3.0 * c_ * b_ + pu) * 0.5 * (XBOT(1) - XTOP(1));
            puprev_ = pu;
            return;
        }
        if (L == 1 && GFREE(G) <= 0.0 && s_ <= 0.0) s_ = -0.5 * pu * GFREE(G);
        const int p = n.p;
        const double step = silt_ ? (puprev_ + pu) * PLEN(p) / (2.0 * NINCR(p))
                                  : py::spacing_below(G, n.i) * pu;
        py::add_resistance(n, s_, step, pu);
        puprev_ = pu;
    }

    bool silt_;
    // Running resistance integral of the pass; pu of the node treated before.
    double s_ = 0.0, puprev_ = 0.0;
    // Parameters of the prepared node.
    double z_ = 0.0, x_ = 0.0, xe_ = 0.0, b_ = 0.0, gamma_ = 0.0, phi_ = 0.0, c_ = 0.0, k_ = 0.0;
    double alpha_ = 0.0, beta_ = 0.0, ka_ = 0.0, pct_ = 0.0, pcd_ = 0.0, A_ = 0.0, B_ = 0.0;
    double puf_ = 0.0, puc_ = 0.0;
};

}  // namespace

void PYSAND(int p, int L, int& KERR, int G, int k, const py::NodeArrays& a) {
    SandSilt criterion(false);
    py::generate(criterion, p, L, KERR, G, k, a);
}

void PYSILT(int p, int L, int& KERR, int G, int k, const py::NodeArrays& a) {
    SandSilt criterion(true);
    py::generate(criterion, p, L, KERR, G, k, a);
}

void py::replay_sand(const PyEntry& e, int G, int k, const NodeArrays& a) {
    replay<SandCurve>(e, G, k, a);
}

}  // namespace kesta
