// Stiff clay without free water: PYSTCL (code 3) and PYSTCLK (code 10, the
// same curve limited by the initial line k*xe*y), each in the variant of
// the row of its layer's code (soil::Variant).  A fourth-root curve
// through y50 = 2.5*e50*b up to its plateau at 16*y50, stretched under cyclic
// loading by the logarithm of the number of load cycles.  The frame
// (pyframe.h) does the passes and modes.  Writes XEQ(G,L) and PUSUM(G,L) of
// its own pile entry; the number of cycles is only read.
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

// Factors of the 17 default deflections (times the plateau deflection).
constexpr double DEFAULT_FACTORS[17] = {
    0.0,           double(0.00025f), double(0.0025f), double(0.0075f), double(0.02f),
    double(0.04f), double(0.06f),    double(0.1f),    double(0.15f),   double(0.225f),
    double(0.3f),  double(0.4f),     double(0.5f),    double(0.65f),   double(0.8f),
    1.0,           double(1.2f)};

// Curve constants of a node.
struct StiffClayCurve : py::CurveRules<StiffClayCurve> {
    static constexpr int FAMILY = py::F_STIFF_CLAY;
    double pu = 0.0, y50 = 0.0, yu = 0.0, stretch = 0.0, k = 0.0, xe = 0.0, es0v = 0.0;
    bool cyclic = false, line = false;

    double curve(double y) const {
        double p = 0.0;
        if (y50 > 0.0) {
            if (cyclic) {
                p = std::min(pu, 0.5 * pu * std::pow(y / stretch, 0.25));
            } else {
                p = y <= yu ? 0.5 * pu * std::pow(y / y50, 0.25) : pu;
            }
        }
        if (line) p = std::min(p, k * xe * y);
        return p;
    }

    double es0() const { return es0v; }

    // The modulus below EPSDEF: the secant of the static curve at EPSDEF,
    // or the initial line.
    void set_es0() { es0v = line ? k * xe : py::secant_at_epsdef(pu, y50, 0.75); }
};

class StiffClay final : public py::CriterionOf<StiffClayCurve> {
public:
    explicit StiffClay(soil::Variant v) : initial_k_(v == soil::Variant::INITIAL_K) {}

    void begin_pass(const py::Node& f) override {
        s_ = 0.0;
        PUSUM(f.G, f.L) = 0.0;
        dz_ = ZNODE(f.G, 2) - ZNODE(f.G, 1);
    }

    bool prepare(const py::Node& n, int& KERR) override {
        const int G = n.G, L = n.L;
        z_ = n.z;
        x_ = n.x;
        b_ = n.b;
        if (!py::stiff_clay_strength(n, average_, c_, ca_, gamma_, e50_, KERR)) return false;
        const bool cyclic = !py::static_loading();
        cv_.cyclic = cyclic;
        cv_.line = false;
        if (initial_k_) {
            cv_.k = SPK(n.z);
            if (cv_.k <= 0.0) KSTCLAY(c_, cv_.k, IUNITS, cyclic ? 0 : 1);
            // Without a positive k (no default outside English and SI) the
            // criterion has no initial line (code 10 is then that of code 3).
            cv_.line = cv_.k > 0.0;
        }

        // Layered soil: equivalent depth of this layer's top (true depth
        // when the deep resistance already governs at the node).
        const bool deep = 9.0 * c_ * b_ < (gamma_ * b_ + 0.5 * ca_) * x_ + 3.0 * b_ * ca_;
        py::clay_layer_top(n, deep, b_, c_, ca_, gamma_);
        cv_.xe = py::equivalent_depth(G, L, n.z, x_);
        const double xe = cv_.xe;

        const double pu = std::min((gamma_ * x_ + 3.0 * ca_) * b_ + 0.5 * ca_ * xe, 9.0 * c_ * b_);
        cv_.pu = pu;
        const double y50 = 2.5 * e50_ * b_;
        cv_.y50 = y50;
        // Fewer than one load cycle has no cyclic curve: at least one cycle.
        const double lg = cyclic ? std::log10(std::max(CYCLES, 1.0)) : 0.0;
        cv_.yu = (double(9.6f) * lg + 16.0) * y50;
        cv_.stretch = (double(0.6f) * lg + 1.0) * y50;
        cv_.set_es0();

        // Resistance integral of the layer for the equivalent depths below.
        if (L == 1 || n.i != n.first) {
            if (L == 1 && GFREE(G) <= 0.0 && s_ <= 0.0) s_ = 0.5 * pu * (-GFREE(G));
            s_ += dz_ * pu;
        }
        PUSUM(G, L) = s_;
        return true;
    }

    double default_deflection(int k) const override { return DEFAULT_FACTORS[k - 1] * cv_.yu; }

    void print_heading(const py::Node& n) const override {
        fmt::list(io::F_PLOT, n.z);
        fmt::write(io::F_ECHO,
                   "(/,10X,\"DEPTH BELOW GS\",5X,\"DIAM\",8X,\"C\",7X,\"CAVG\",6X,\"GAMMA\",7X,"
                   "\"E50\",/,16X,A2,12X,A2,5X,3(A3,A1,A2,A2,A1,1X),/,10X,F10.2,5X,F10.3,3E10.2,"
                   "E12.4)",
                   ULLNG2, ULSHT2, ULCAP3, ULSLSH, ULLNG2, ULPOW, ULTWO, ULCAP3, ULSLSH, ULLNG2,
                   ULPOW, ULTWO, ULCAP3, ULSLSH, ULLNG2, ULPOW, ULTHR, ENGDIV12(x_), SIMUL1E3(b_),
                   KIPDIV(ENGMUL144(c_)), KIPDIV(ENGMUL144(ca_)), KIPDIV(ENGMUL1728(gamma_)), e50_);
        fmt::write(io::F_ECHO, "(13X,\"EQ. DEPTH =\",F8.2,1X,A2)", ENGDIV12(cv_.xe), ULLNG2);
        fmt::write(io::F_ECHO, "(/,38X,\"Y\",19X,\"P\",/,38X,A2,15X,A3,A1,A2)", ULLEN2, ULCAP3,
                   ULSLSH, ULLEN2);
    }


private:
    bool initial_k_;  // the variant with the initial line
    py::LayerStrength average_;
    // Running resistance integral of the pass and the first pile increment.
    double s_ = 0.0, dz_ = 0.0;
    // Parameters of the prepared node.
    double z_ = 0.0, x_ = 0.0, b_ = 0.0, c_ = 0.0, ca_ = 0.0, gamma_ = 0.0, e50_ = 0.0;
};

// The stiff clay of layer L, in the variant of its code's row.
void stiff_clay(int p, int L, int& KERR, int G, int k, const py::NodeArrays& a) {
    StiffClay criterion(soil::criterion(LSOIL(L)).variant);
    py::generate(criterion, p, L, KERR, G, k, a);
}

}  // namespace

void PYSTCL(int p, int L, int& KERR, int G, int k, const py::NodeArrays& a) {
    stiff_clay(p, L, KERR, G, k, a);
}

void PYSTCLK(int p, int L, int& KERR, int G, int k, const py::NodeArrays& a) {
    stiff_clay(p, L, KERR, G, k, a);
}

void py::replay_stiff_clay(const PyEntry& e, int G, int k, const NodeArrays& a) {
    replay<StiffClayCurve>(e, G, k, a);
}

}  // namespace kesta
