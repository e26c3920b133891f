// Soft clay criteria: PYSCLAY (code 1, J = 0.5), PYSCLJ (code 13, J from the
// soil profile) and PYSCLK (code 14, as code 13 with the curve limited by
// the initial line k*xe*y).  Each draws the variant of the row of its
// layer's code (soil::Variant, model/criteria.h), so the three are one
// criterion and a row that copies one of them takes its curve.  The frame
// (pyframe.h) does the passes and modes; this file gives the criterion:
// parameters, layered-soil rule, ultimate resistance, curve, es0, default
// deflections, PUSUM and the printed block.  Writes XEQ(G,L) and PUSUM(G,L)
// of its own pile entry.
#include <algorithm>
#include <cmath>

#include "curves/claydef.h"
#include "curves/pycurve.h"
#include "curves/pyframe.h"
#include "input/lookups.h"
#include "input/units.h"
#include "io/files.h"
#include "io/format.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/working.h"

namespace kesta {

namespace {

constexpr double C072 = double(0.72f);
constexpr double THIRD = double(1.0f / 3.0f);
constexpr double TWO_THIRDS = double(2.0f / 3.0f);

// Factors of the 17 default deflections (times 8*y50).
constexpr double DEFAULT_FACTORS[17] = {
    0.0,           double(0.00025f), double(0.0025f), double(0.0075f), double(0.02f),
    double(0.04f), double(0.06f),    double(0.1f),    double(0.15f),   double(0.225f),
    double(0.3f),  double(0.4f),     double(0.5f),    double(0.65f),   double(0.8f),
    1.0,           double(1.2f)};

// Transition depth 6cb/(gamma*b + J*c), negative when the denominator is
// (the callers treat a depth below EPSDEP as none).  Only an exactly zero
// denominator leaves no transition: the resistance never reaches its deep
// value (infinite depth), or, with no strength, there is none.
double transition_depth(double c, double b, double gamma, double J) {
    const double num = 6.0 * c * b;
    const double den = gamma * b + J * c;
    if (den != 0.0) return num / den;
    return num > 0.0 ? HUGE_VAL : 0.0;
}

// Curve constants of a node.
struct SoftClayCurve : py::CurveRules<SoftClayCurve> {
    static constexpr int FAMILY = py::F_SOFT_CLAY;
    double pu = 0.0, y50 = 0.0, xe = 0.0, xr = 0.0, pr = 0.0, k = 0.0, es0v = 0.0;
    bool cyclic = false, line = false;

    double curve(double y) const {
        double p = 0.0;
        if (y50 > 0.0) {
            if (y <= 3.0 * y50 || (!cyclic && y <= 8.0 * y50)) {
                p = 0.5 * pu * std::pow(y / y50, THIRD);
            } else if (!cyclic) {
                p = pu;
            } else if (xe >= xr) {
                p = C072 * pu;
            } else if (y <= 15.0 * y50) {
                p = C072 * pu + (y - 3.0 * y50) * (pr - C072 * pu) / (15.0 * y50 - 3.0 * y50);
            } else {
                p = pr;
            }
        }
        if (line) p = std::min(p, k * xe * y);
        return p;
    }

    double es0() const { return es0v; }

    // The modulus below EPSDEF: the secant of the curve at EPSDEF, or the
    // initial line.
    void set_es0() { es0v = line ? k * xe : py::secant_at_epsdef(pu, y50, TWO_THIRDS); }
};

class SoftClay final : public py::CriterionOf<SoftClayCurve> {
public:
    explicit SoftClay(soil::Variant v)
        : given_j_(v == soil::Variant::GIVEN_J || v == soil::Variant::GIVEN_J_INITIAL_K),
          initial_k_(v == soil::Variant::INITIAL_K || v == soil::Variant::GIVEN_J_INITIAL_K) {}

    void begin_pass(const py::Node& f) override {
        s_ = 0.0;
        PUSUM(f.G, f.L) = 0.0;
        dz_ = ZNODE(f.G, f.first + 1) - ZNODE(f.G, f.first);
    }

    bool prepare(const py::Node& n, int& KERR) override {
        const int G = n.G, L = n.L;
        z_ = n.z;
        x_ = n.x;
        b_ = n.b;
        c_ = SPC(n.z, KERR);
        if (KERR != 0) return false;
        gamma_ = SPGAMAVG(n.z, KERR);
        if (KERR != 0) return false;
        e50_ = SPE50(n.z);
        if (e50_ <= 0.0) E50SOFT(c_, e50_, IUNITS);
        J_ = given_j_ ? SPCOL10(n.z) : 0.5;
        cv_.line = false;
        if (initial_k_) {
            cv_.k = SPK(n.z);
            if (cv_.k <= 0.0) KSTCLAY(c_, cv_.k, IUNITS, py::static_loading() ? 1 : 0);
            // Without a positive k (no default outside English and SI) the
            // criterion has no initial line (code 14 is then that of code 13).
            cv_.line = cv_.k > 0.0;
        }
        cyclic_ = !py::static_loading();
        cv_.cyclic = cyclic_;

        // Layered soil: equivalent depth of this layer's top.
        if (n.layered && L > 1 && n.i == n.first && XEQ(G, L) < py::BELOW_GROUND) {
            const double xt = transition_depth(c_, b_, gamma_, J_);
            if (LSOIL(L - 1) == LSOIL(L) || x_ > xt) {
                XEQ(G, L) = py::true_top_depth(G, L);
            } else {
                EqDepthArgs args;
                args.b = b_;
                args.c = c_;
                args.gamma = gamma_;
                if (given_j_) args.J = J_;
                EQDEPTH(G, L, n.p, args);
            }
        }
        cv_.xe = py::equivalent_depth(G, L, n.z, x_);
        const double xe = cv_.xe;

        // Ultimate resistance per unit length (no resistance without strength
        // or width).
        double pu = 0.0;
        if (c_ > 0.0 && b_ > 0.0) {
            const double Np = 3.0 + gamma_ * x_ / c_ + J_ * xe / b_;
            pu = Np > 9.0 ? 9.0 * c_ * b_ : Np * c_ * b_;
        }
        cv_.pu = pu;
        cv_.y50 = 2.5 * e50_ * b_;
        double xr = transition_depth(c_, b_, gamma_, J_);
        if (xr < EPSDEP) xr = b_;
        cv_.xr = xr;
        cv_.pr = std::isinf(xr) ? 0.0 : C072 * pu * xe / xr;
        cv_.set_es0();

        // Resistance integral of the layer for the equivalent depths below.
        if (L == 1 || n.i != n.first) {
            if (L == 1 && GFREE(G) <= 0.0 && s_ <= 0.0) s_ = 0.5 * pu * (-GFREE(G));
            s_ += cyclic_ ? dz_ * C072 * pu : dz_ * pu;
            PUSUM(G, L) = s_;
        }
        return true;
    }

    double default_deflection(int k) const override { return DEFAULT_FACTORS[k - 1] * 8.0 * cv_.y50; }

    void print_heading(const py::Node& n) const override {
        if (!given_j_) {
            fmt::write(io::F_ECHO,
                       "(/,9X,\"DEPTH BELOW GS\",6X,\"DIAM\",9X,\"C\",9X,\"GAMMA\",9X,\"E50\",/,"
                       "15X,A2,13X,A2,7X,A3,A1,A2,A2,A1,4X,A3,A1,A2,A2,A1)",
                       ULLNG2, ULSHT2, ULCAP3, ULSLSH, ULLNG2, ULPOW, ULTWO, ULCAP3, ULSLSH,
                       ULLNG2, ULPOW, ULTHR);
            fmt::write(io::F_ECHO, "(8X,F10.2,6X,F10.3,3X,E11.4,2X,E11.4,1X,E12.4)",
                       ENGDIV12(x_), SIMUL1E3(b_), KIPDIV(ENGMUL144(c_)),
                       KIPDIV(ENGMUL1728(gamma_)), e50_);
        } else {
            fmt::write(io::F_ECHO,
                       "(/,9X,\"DEPTH BELOW GS\",6X,\"DIAM\",9X,\"C\",9X,\"GAMMA\",9X,\"E50\","
                       "11X,\"J\",/,15X,A2,13X,A2,7X,A3,A1,A2,A2,A1,4X,A3,A1,A2,A2,A1)",
                       ULLNG2, ULSHT2, ULCAP3, ULSLSH, ULLNG2, ULPOW, ULTWO, ULCAP3, ULSLSH,
                       ULLNG2, ULPOW, ULTHR);
            fmt::write(io::F_ECHO, "(8X,F10.2,6X,F10.3,3X,E11.4,2X,E11.4,1X,E12.4,E12.4)",
                       ENGDIV12(x_), SIMUL1E3(b_), KIPDIV(ENGMUL144(c_)),
                       KIPDIV(ENGMUL1728(gamma_)), e50_, J_);
        }
        fmt::write(io::F_ECHO, "(13X,\"EQ. DEPTH =\",F8.2,1X,A2)", ENGDIV12(cv_.xe), ULLNG2);
        fmt::write(io::F_ECHO, "(/,37X,\"Y,\",A2,13X,\"P,\",A3,A1,A2)", ULLEN2, ULCAP3, ULSLSH,
                   ULLEN2);
        fmt::list(io::F_PLOT, n.z);
    }

    bool warns_small_deflection() const override { return true; }

private:
    // The variant: J from the soil profile (else 0.5), the initial line.
    bool given_j_, initial_k_;
    // Running resistance integral of the pass and the node spacing it uses.
    double s_ = 0.0, dz_ = 0.0;
    // Parameters of the prepared node.
    double z_ = 0.0, x_ = 0.0, b_ = 0.0, c_ = 0.0, gamma_ = 0.0, e50_ = 0.0, J_ = 0.5;
    bool cyclic_ = false;
};


// The soft clay of layer L, in the variant of its code's row.
void soft_clay(int p, int L, int& KERR, int G, int k, const py::NodeArrays& a) {
    SoftClay criterion(soil::criterion(LSOIL(L)).variant);
    py::generate(criterion, p, L, KERR, G, k, a);
}

}  // namespace

void PYSCLAY(int p, int L, int& KERR, int G, int k, const py::NodeArrays& a) {
    soft_clay(p, L, KERR, G, k, a);
}

void PYSCLJ(int p, int L, int& KERR, int G, int k, const py::NodeArrays& a) {
    soft_clay(p, L, KERR, G, k, a);
}

void PYSCLK(int p, int L, int& KERR, int G, int k, const py::NodeArrays& a) {
    soft_clay(p, L, KERR, G, k, a);
}

void py::replay_soft_clay(const PyEntry& e, int G, int k, const NodeArrays& a) {
    replay<SoftClayCurve>(e, G, k, a);
}

}  // namespace kesta
