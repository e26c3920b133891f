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
#include "io/files.h"
#include "io/format.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/working.h"
#include "run/lookups.h"
#include "run/units.h"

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

class WeakRock final : public py::Criterion {
public:
    void begin_pass(const py::Node& f) override {
        s_ = 0.0;
        PUSUM(f.G, f.L) = 0.0;
    }

    bool prepare(const py::Node& n, int& KERR) override {
        const int G = n.G, L = n.L;
        x_ = n.x;
        b_ = n.b;
        const double qu = SPC(n.z, KERR);
        if (KERR != 0) return false;
        q_ = qu / 2.0;
        if (n.i != n.first && q_ < 1e-10) {
            py::warn_both(ZERO_STRENGTH);
            KERR = 21;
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

        const double xr = n.z + double(1e-8f) - GFREE(G) - GTOP(G);
        if (xr <= 3.0 * b_) {
            pur_ = 2.0 * ar * (b_ + double(1.4f) * xr) * qavg;
            kir_ = (100.0 + 400.0 * xr / (3.0 * b_)) * er;
        } else {
            pur_ = double(10.4f) * ar * qavg * b_;
            kir_ = 500.0 * er;
        }
        yrm_ = krm_ * b_;
        // The joint of the line and the quarter-power curve; without a
        // positive modulus or resistance the line gives way at once.
        ya_ = 0.0;
        if (yrm_ > 0.0 && kir_ > 0.0 && pur_ > 0.0)
            ya_ = std::pow(pur_ / (2.0 * std::pow(yrm_, 0.25) * kir_), 1.3333333333333333);

        // Resistance integral of the layer (for the equivalent depths of
        // the layers below).
        if (n.i != n.first) {
            s_ += (ZNODE(G, 2) - ZNODE(G, 1)) * pur_;
            if (n.i == LNODE2(G, L)) s_ += (XBOT(L) - n.z) * pur_;
            PUSUM(G, L) = s_;
        }
        return true;
    }

    double curve(double y) const override {
        // Without a reference deflection (krm = 0) the curve is the line
        // capped by the ultimate resistance.
        if (!(yrm_ > 0.0)) return std::min(kir_ * y, pur_);
        if (y < ya_) return kir_ * y;
        return std::min(pur_, 0.5 * pur_ * std::pow(y / yrm_, 0.25));
    }

    double es0() const override { return kir_; }

    double default_deflection(int k) const override { return ROCK_FACTORS[k - 1] * yrm_; }

    void print_heading(const py::Node& n) const override {
        fmt::list(io::F_PLOT, n.z);
        fmt::write(io::F_ECHO,
                   R"f((/,/,14X,"DEPTH",5X,"DIAM",7X,"C",8X," PU ",3X,"GAMMA AVG",6X,"KRM",/,16X,A2,7X,A2,4X,3(A3,A1,A2,A2,A1,1X),/,10X,F10.2,F10.3,3E10.2,E12.3,/,37X,"Y",19X,"P",/,37X,A2,16X,A3,A1,A2))f",
                   ULLNG2, ULSHT2, ULCAP3, ULSLSH, ULLEN2, ULPOW, ULTWO, ULCAP3, ULSLSH, ULLEN2,
                   ULPOW, ULTHR, ULCAP3, ULSLSH, ULLNG2, ULPOW, ULTHR, ENGDIV12(x_), SIMUL1E3(b_),
                   KIPDIV(q_), KIPDIV(pur_), KIPDIV(ENGMUL1728(gamma_)), krm_, ULLEN2, ULCAP3,
                   ULSLSH, ULLEN2);
    }

    void print_point(double y, double p) const override {
        fmt::write(io::F_ECHO, "(21X,2E20.3)", y, KIPDIV(p));
        fmt::write(io::F_PLOT, "(1P,2(2X,G15.8))", y, p);
    }

    int curve_kind() const override { return 9; }
    bool cap_pass() const override { return false; }

private:
    py::LayerStrength average_;
    // Running resistance integral of the pass.
    double s_ = 0.0;
    // Parameters of the prepared node.
    double x_ = 0.0, b_ = 0.0, q_ = 0.0, gamma_ = 0.0, krm_ = 0.0;
    double pur_ = 0.0, kir_ = 0.0, yrm_ = 0.0, ya_ = 0.0;
};

class VuggyLimestone final : public py::Criterion {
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
        su_ = qu / 2.0;
        y1_ = double(0.0004f) * b_;
        p1_ = 2000.0 * su_ * y1_;
        // The second line reaches b*su at y2; without strength the limit of
        // y2 as su goes to 0.
        y2_ = su_ != 0.0 ? (b_ * su_ - p1_) / (100.0 * su_) + y1_ : (b_ - 2000.0 * y1_) / 100.0 + y1_;
        residual_ = double(3.38f) * b_ * gamma_;
        return true;
    }

    double curve(double y) const override {
        if (y < y1_) return 2000.0 * su_ * y;
        if (y < y2_) return p1_ + 100.0 * su_ * (y - y1_);
        return residual_;
    }

    double es0() const override { return 2000.0 * su_; }

    double small_modulus(double, double ymg, double pf, double yf) const override {
        if (ymg == 0.0 || yf == 0.0) return es0();
        return 2000.0 * su_ / ymg * pf / yf;
    }

    double default_deflection(int k) const override { return (k - 1) * y2_ / 15.0; }

    void print_heading(const py::Node& n) const override {
        fmt::write(io::F_ECHO,
                   R"f((/,10X,"DEPTH BELOW GS",5X,"DIAM",8X,"C",7X,/,16X,A2,12X,A2,5X,A3,A1,A2,A2,A1,1X,/,10X,F10.2,5X,F10.3,E10.1,/,38X,"Y",19X,"P",/,38X,A2,15X,A3,A1,A2))f",
                   ULLNG2, ULSHT2, ULCAP3, ULSLSH, ULLEN2, ULPOW, ULTWO, ENGDIV12(x_),
                   SIMUL1E3(b_), KIPDIV(su_), ULLEN2, ULCAP3, ULSLSH, ULLEN2);
        fmt::list(io::F_PLOT, n.z);
    }

    int curve_kind() const override { return 6; }
    std::string_view plot_point_layout() const override { return "(1P,1X,2(G15.8,2X))"; }
    bool cap_pass() const override { return false; }

private:
    double x_ = 0.0, b_ = 0.0, gamma_ = 0.0, su_ = 0.0, y1_ = 0.0, p1_ = 0.0, y2_ = 0.0;
    double residual_ = 0.0;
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

}  // namespace kesta
