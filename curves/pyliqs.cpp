// Liquefied sand: PYLIQS (code 11).  An empirical power law p = A*(B*y)^C of
// the deflection in millimetres, in kN/m, whose coefficients depend on the
// depth, scaled by a diameter factor and capped at 15 kN/m before that
// factor.  No equivalent depth and no initial modulus: a zero deflection is
// evaluated at the smallest default deflection.  The frame (pyframe.h) does
// the passes and modes.  Writes PUSUM(G,L) of its own pile entry; the number
// of cycles is not used.
#include <algorithm>
#include <cmath>

#include "curves/pycurve.h"
#include "curves/pyframe.h"
#include "io/files.h"
#include "io/format.h"
#include "io/writers.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/working.h"
#include "run/lookups.h"
#include "run/units.h"

namespace kesta {

namespace {

// Factors of the 17 default deflections (times the reference deflection).
constexpr double DEFAULT_FACTORS[17] = {
    double(0.0001f), double(0.02f), double(0.04f), double(0.08f), double(0.1f), double(0.15f),
    double(0.2f),    double(0.25f), double(0.3f),  double(0.4f),  double(0.5f), double(0.6f),
    double(0.7f),    double(0.8f),  double(0.9f),  1.0,           double(1.1f)};

constexpr double INCH_M = double(0.0254f);
constexpr double INCH_MM = double(25.4f);

class LiquefiedSand final : public py::Criterion {
public:
    void begin_pass(const py::Node& f) override {
        s_ = 0.0;
        PUSUM(f.G, f.L) = 0.0;
    }

    bool prepare(const py::Node& n, int& KERR) override {
        const int G = n.G, L = n.L;
        x_ = n.x;
        b_ = n.b;
        (void)SPC(n.z, KERR);  // for its range check
        if (KERR != 0) return false;
        (void)SPCAVG(n.z, KERR);  // for its range check
        if (KERR != 0) return false;
        gamma_ = SPGAMAVG(n.z, KERR);
        if (KERR != 0) return false;

        // English runs work in inches and pounds; any other unit system
        // takes the SI form.
        english_ = IUNITS == 1;
        const double zm = (english_ ? x_ * INCH_M : x_) + 1.0;
        a_ = double(3e-7f) * std::pow(zm, double(6.05f));
        b0_ = double(2.80f) * std::pow(zm, double(0.11f));
        c0_ = double(2.85f) * std::pow(zm, double(-0.41f));
        const double bm = english_ ? b_ * INCH_M : b_;
        pd_ = bm >= double(0.3f) ? double(3.81f) * std::log(bm) + double(5.6f) : bm / double(0.3f);
        f_ = english_ ? double(5.7143f) : 1.0;
        const double bmm = english_ ? b_ * INCH_MM : b_ * 1000.0;
        pu_ = f_ * pd_ * std::min({reference(150.0), 15.0, reference(bmm / 2.0)});
        yref_ = std::min(150.0, std::pow(15.0 / a_, 1.0 / c0_) / b0_) / 1000.0;
        y1_ = default_deflection(1);

        // Resistance integral of the layer (trapezoidal).
        if (n.i != n.first) {
            s_ += 0.5 * (ZNODE(G, 2) - ZNODE(G, 1)) * (puprev_ + pu_);
            if (n.i == LNODE2(G, L)) s_ += (XBOT(L) - n.z) * pu_;
            PUSUM(G, L) = s_;
        }
        puprev_ = pu_;
        return true;
    }

    double curve(double y) const override {
        const double ymm = english_ ? y * INCH_MM : y * 1000.0;
        return std::min(f_ * pd_ * std::min({reference(150.0), 15.0, reference(ymm)}), pu_);
    }

    // The secant at the smallest default deflection.
    double es0() const override { return y1_ > 0.0 ? curve(y1_) / y1_ : 0.0; }

    double analysis_deflection(double y) const override { return y == 0.0 ? y1_ : y; }
    double small_deflection() const override { return 0.0; }
    bool plain_cap_pairs() const override { return false; }

    double default_deflection(int k) const override {
        const double y = yref_ * DEFAULT_FACTORS[k - 1];
        return english_ ? y * 1000.0 / INCH_MM : y;
    }

    void print_heading(const py::Node& n) const override {
        fmt::write(io::F_ECHO,
                   R"f((/,9X,"Depth below ground surface       = ",F12.3,1X,A2,/,9X,"Diameter                         = ",F12.3,1X,A2,/,9X,"Gamma Avg                        = ",F12.5,1X,A3,A1,2A2,A1,/,9X,"Pu                               = ",F12.3,1X,A3,A1,A2,/,26X,"         y, ",A2,"            p, ",A3,A1,A2,/,30X,"------------       -------------"))f",
                   ENGDIV12(x_), ULLNG2, SIMUL1E3(b_), ULSHT2, KIPDIV(ENGMUL1728(gamma_)), ULCAP3,
                   ULSLSH, ULLNG2, ULPOW, ULTHR, KIPDIV(pu_), ULCAP3, ULSLSH, ULLEN2, ULLEN2,
                   ULFRC3, ULSLSH, ULLEN2);
        fmt::list(io::F_PLOT, n.z);
    }

    void print_point(double y, double p) const override {
        WRBLNK(io::F_ECHO, 27);
        WRREAL(io::F_ECHO, 14, 5, y);
        WRREAL(io::F_ECHO, 20, 5, KIPDIV(p));
        WREOL(io::F_ECHO);
        fmt::write(io::F_PLOT, "(7X,1P,2G20.8)", y, p);
    }

    int curve_kind() const override { return 11; }

private:
    // The reference curve of one unit of diameter factor, kN/m, at a
    // deflection in millimetres.
    double reference(double ymm) const { return a_ * std::pow(b0_ * ymm, c0_); }

    // Running resistance integral of the pass; pu of the node treated before.
    double s_ = 0.0, puprev_ = 0.0;
    // Parameters of the prepared node.
    double x_ = 0.0, b_ = 0.0, gamma_ = 0.0, a_ = 0.0, b0_ = 0.0, c0_ = 0.0, pd_ = 0.0;
    double f_ = 1.0, pu_ = 0.0, yref_ = 0.0, y1_ = 0.0;
    bool english_ = false;
};

}  // namespace

void PYLIQS(int p, int L, int& KERR, int G, int k, const py::NodeArrays& a) {
    LiquefiedSand criterion;
    py::generate(criterion, p, L, KERR, G, k, a);
}

}  // namespace kesta
