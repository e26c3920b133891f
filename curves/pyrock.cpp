// Rock criteria: PYWROCK (code 9, weak rock: an initial line of modulus Kir,
// then a quarter-power curve up to the ultimate resistance pur reduced by the
// rock quality designation) and PYVUGLS (code 6, vuggy limestone: two
// straight lines, then a constant residual value).  Neither makes a cap pass
// nor computes an equivalent depth.  Writes PUSUM(G,L) of its own pile
// entry; the number of cycles is not used.
#include <algorithm>
#include <cmath>

#include "curves/pycurve.h"
#include "curves/pyframe.h"
#include "curves/pylayer.h"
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

// Factors of the 17 default deflections of weak rock (times yrm).
constexpr double ROCK_FACTORS[17] = {
    double(0.0005f), double(0.001f), double(0.003f), double(0.006f), double(0.009f),
    double(0.02f),   double(0.04f),  double(0.06f),  double(0.08f),  double(0.1f),
    0.25,            0.5,            0.75,           1.0,            4.0,
    8.0,             12.0};

constexpr const char* ZERO_STRENGTH =
    R"f((/,7X,"--------------------WARNING----------------------",/,7X,"THE UNIAXIAL COMPRESION STRENGTH IS 0 FOR WEAK ROCK ",/,7X,"ACCORDING TO THE INPUT DATA.",/,7X,"PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN."))f";

// Curve constants of a weak-rock node.
struct WeakRockCurve : py::CurveRules<WeakRockCurve> {
    static constexpr int FAMILY = py::F_WEAK_ROCK;
    double pur = 0.0, kir = 0.0, yrm = 0.0, ya = 0.0;

    double curve(double y) const {
        // Without a reference deflection (krm = 0) the curve is the line
        // capped by the ultimate resistance.
        if (!(yrm > 0.0)) return std::min(kir * y, pur);
        if (y < ya) return kir * y;
        return std::min(pur, 0.5 * pur * std::pow(y / yrm, 0.25));
    }

    double es0() const { return kir; }
};

class WeakRock final : public py::CriterionOf<WeakRockCurve> {
public:
    void begin_pass(const py::Node& f) override {
        s_ = 0.0;
        PUSUM(f.G, f.L) = 0.0;
    }

    bool prepare(const py::Node& n, int& KERR) override {
        const int G = n.G;
        x_ = n.x;
        b_ = n.b;
        const double qu = SPC(n.z, KERR);
        if (KERR != 0) return false;
        q_ = qu / 2.0;
        if (n.i != n.first && q_ < 1e-10) {
            py::warn_both(ZERO_STRENGTH);
            KERR = IERR_ROCKC;
            return false;
        }
        gamma_ = SPGAMAVG(n.z, KERR);
        if (KERR != 0) return false;
        // Mean strength of the layer down to the node, in half-strength units.
        double qavg = 0.0;
        if (!average_.mean(n, qu, qavg, KERR)) return false;
        qavg /= 2.0;
        const double rqd = SPCOL10(n.z);
        const double er = SPCOL2(n.z);
        krm_ = SPE50(n.z);
        const double ar = 1.0 - rqd * double(1.0f / 150.0f);

        WeakRockCurve& c = cv_;
        const double xr = n.z + double(1e-8f) - GFREE(G) - GTOP(G);
        if (xr <= 3.0 * b_) {
            c.pur = 2.0 * ar * (b_ + double(1.4f) * xr) * qavg;
            c.kir = (100.0 + 400.0 * xr / (3.0 * b_)) * er;
        } else {
            c.pur = double(10.4f) * ar * qavg * b_;
            c.kir = 500.0 * er;
        }
        c.yrm = krm_ * b_;
        // The joint of the line and the quarter-power curve; without a
        // positive modulus or resistance the line gives way at once.
        c.ya = 0.0;
        if (c.yrm > 0.0 && c.kir > 0.0 && c.pur > 0.0)
            c.ya = std::pow(c.pur / (2.0 * std::pow(c.yrm, 0.25) * c.kir), 1.3333333333333333);

        // Resistance integral of the layer (for the equivalent depths of
        // the layers below).
        if (n.i != n.first) py::add_resistance(n, s_, (ZNODE(G, 2) - ZNODE(G, 1)) * c.pur, c.pur);
        return true;
    }

    double default_deflection(int k) const override { return ROCK_FACTORS[k - 1] * cv_.yrm; }

    void print_heading(const py::Node& n) const override {
        fmt::list(io::F_PLOT, n.z);
        fmt::write(io::F_ECHO,
                   R"f((/,/,14X,"DEPTH",5X,"DIAM",7X,"C",8X," PU ",3X,"GAMMA AVG",6X,"KRM",/,16X,A2,7X,A2,4X,3(A3,A1,A2,A2,A1,1X),/,10X,F10.2,F10.3,3E10.2,E12.3,/,37X,"Y",19X,"P",/,37X,A2,16X,A3,A1,A2))f",
                   ULLNG2, ULSHT2, ULCAP3, ULSLSH, ULLEN2, ULPOW, ULTWO, ULCAP3, ULSLSH, ULLEN2,
                   ULPOW, ULTHR, ULCAP3, ULSLSH, ULLNG2, ULPOW, ULTHR, ENGDIV12(x_), SIMUL1E3(b_),
                   KIPDIV(q_), KIPDIV(cv_.pur), KIPDIV(ENGMUL1728(gamma_)), krm_, ULLEN2, ULCAP3,
                   ULSLSH, ULLEN2);
    }

    void print_point(double y, double p) const override {
        fmt::write(io::F_ECHO, "(21X,2E20.3)", y, KIPDIV(p));
        fmt::write(io::F_PLOT, "(1P,2(2X,G15.8))", y, p);
    }

    bool cap_pass() const override { return false; }

private:
    py::LayerStrength average_;
    // Running resistance integral of the pass.
    double s_ = 0.0;
    // Parameters of the prepared node.
    double x_ = 0.0, b_ = 0.0, q_ = 0.0, gamma_ = 0.0, krm_ = 0.0;
};

// Curve constants of a vuggy-limestone node.
struct VuggyLimestoneCurve : py::CurveRules<VuggyLimestoneCurve> {
    static constexpr int FAMILY = py::F_VUGGY_LIMESTONE;
    double su = 0.0, y1 = 0.0, p1 = 0.0, y2 = 0.0, residual = 0.0;

    double curve(double y) const {
        if (y < y1) return 2000.0 * su * y;
        if (y < y2) return p1 + 100.0 * su * (y - y1);
        return residual;
    }

    double es0() const { return 2000.0 * su; }

    double small_modulus(double, double ymg, double pf, double yf) const {
        if (ymg == 0.0 || yf == 0.0) return es0();
        return 2000.0 * su / ymg * pf / yf;
    }
};

class VuggyLimestone final : public py::CriterionOf<VuggyLimestoneCurve> {
public:
    void begin_pass(const py::Node& f) override { PUSUM(f.G, f.L) = 0.0; }

    bool prepare(const py::Node& n, int& KERR) override {
        x_ = n.x;
        b_ = n.b;
        const double qu = SPC(n.z, KERR);
        if (KERR != 0) return false;
        gamma_ = SPGAMAVG(n.z, KERR);
        if (KERR != 0) return false;
        (void)SPCAVG(n.z, KERR);  // for its range check
        if (KERR != 0) return false;
        VuggyLimestoneCurve& c = cv_;
        c.su = qu / 2.0;
        c.y1 = double(0.0004f) * b_;
        c.p1 = 2000.0 * c.su * c.y1;
        // The second line reaches b*su at y2; without strength the limit of
        // y2 as su goes to 0.
        c.y2 = c.su != 0.0 ? (b_ * c.su - c.p1) / (100.0 * c.su) + c.y1
                           : (b_ - 2000.0 * c.y1) / 100.0 + c.y1;
        c.residual = double(3.38f) * b_ * gamma_;
        return true;
    }

    double default_deflection(int k) const override { return (k - 1) * cv_.y2 / 15.0; }

    void print_heading(const py::Node& n) const override {
        fmt::write(io::F_ECHO,
                   R"f((/,10X,"DEPTH BELOW GS",5X,"DIAM",8X,"C",7X,/,16X,A2,12X,A2,5X,A3,A1,A2,A2,A1,1X,/,10X,F10.2,5X,F10.3,E10.1,/,38X,"Y",19X,"P",/,38X,A2,15X,A3,A1,A2))f",
                   ULLNG2, ULSHT2, ULCAP3, ULSLSH, ULLEN2, ULPOW, ULTWO, ENGDIV12(x_),
                   SIMUL1E3(b_), KIPDIV(cv_.su), ULLEN2, ULCAP3, ULSLSH, ULLEN2);
        fmt::list(io::F_PLOT, n.z);
    }

    std::string_view plot_point_layout() const override { return "(1P,1X,2(G15.8,2X))"; }
    bool cap_pass() const override { return false; }

private:
    double x_ = 0.0, b_ = 0.0, gamma_ = 0.0;
};

}  // namespace

void PYWROCK(int p, int L, int& KERR, int G, int k, const py::NodeArrays& a) {
    WeakRock criterion;
    py::generate(criterion, p, L, KERR, G, k, a);
}

void PYVUGLS(int p, int L, int& KERR, int G, int k, const py::NodeArrays& a) {
    VuggyLimestone criterion;
    py::generate(criterion, p, L, KERR, G, k, a);
}

void py::replay_weak_rock(const PyEntry& e, int G, int k, const NodeArrays& a) {
    replay<WeakRockCurve>(e, G, k, a);
}

void py::replay_vuggy_limestone(const PyEntry& e, int G, int k, const NodeArrays& a) {
    replay<VuggyLimestoneCurve>(e, G, k, a);
}

}  // namespace kesta
