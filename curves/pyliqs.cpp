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
#include "input/lookups.h"
#include "input/units.h"
#include "io/files.h"
#include "io/format.h"
#include "io/writers.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/working.h"

namespace kesta {

namespace {

// Factors of the 17 default deflections (times the reference deflection).
constexpr double DEFAULT_FACTORS[17] = {
    double(0.0001f), double(0.02f), double(0.04f), double(0.08f), double(0.1f), double(0.15f),
    double(0.2f),    double(0.25f), double(0.3f),  double(0.4f),  double(0.5f), double(0.6f),
    double(0.7f),    double(0.8f),  double(0.9f),  1.0,           double(1.1f)};

constexpr double INCH_MM = double(25.4f);

// Curve constants of a node.
struct LiquefiedSandCurve : py::CurveRules<LiquefiedSandCurve> {
    static constexpr int FAMILY = py::F_LIQUEFIED_SAND;
    bool english = false;
    double f = 1.0, pd = 0.0, a = 0.0, b0 = 0.0, c0 = 0.0, pu = 0.0, y1 = 0.0, r150 = 0.0,
           es0v = 0.0;

    // The reference curve of one unit of diameter factor, kN/m, at a
    // deflection in millimetres.
    double reference(double ymm) const { return a * std::pow(b0 * ymm, c0); }

    double curve(double y) const {
        const double ymm = english ? y * INCH_MM : y * 1000.0;
        return std::min(f * pd * std::min({r150, 15.0, reference(ymm)}), pu);
    }

    // The secant at the smallest default deflection.
    double es0() const { return es0v; }
    void set_es0() { es0v = y1 > 0.0 ? curve(y1) / y1 : 0.0; }

    double analysis_deflection(double y) const { return y == 0.0 ? y1 : y; }
    double small_deflection() const { return 0.0; }
};

class LiquefiedSand final : public py::CriterionOf<LiquefiedSandCurve> {
public:
    void begin_pass(const py::Node& f) override {
        s_ = 0.0;
        PUSUM(f.G, f.L) = 0.0;
    }

    bool prepare(const py::Node& n, int& KERR) override {
        const int G = n.G;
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
        LiquefiedSandCurve& c = cv_;
        c.english = IUNITS == 1;
        const bool english = c.english;
        const double zm = (english ? x_ * INCH_M : x_) + 1.0;
        c.a = double(3e-7f) * std::pow(zm, double(6.05f));
        c.b0 = double(2.80f) * std::pow(zm, double(0.11f));
        c.c0 = double(2.85f) * std::pow(zm, double(-0.41f));
        const double bm = english ? b_ * INCH_M : b_;
        c.pd = bm >= double(0.3f) ? double(3.81f) * std::log(bm) + double(5.6f) : bm / double(0.3f);
        c.f = english ? double(5.7143f) : 1.0;
        const double bmm = english ? b_ * INCH_MM : b_ * 1000.0;
        c.r150 = c.reference(150.0);
        c.pu = c.f * c.pd * std::min({c.r150, 15.0, c.reference(bmm / 2.0)});
        yref_ = std::min(150.0, std::pow(15.0 / c.a, 1.0 / c.c0) / c.b0) / 1000.0;
        c.y1 = default_deflection(1);
        c.set_es0();

        // Resistance integral of the layer (trapezoidal).
        const double pu = c.pu;
        if (n.i != n.first) py::add_resistance(n, s_, 0.5 * (ZNODE(G, 2) - ZNODE(G, 1)) * (puprev_ + pu), pu);
        puprev_ = pu;
        return true;
    }

    bool plain_cap_pairs() const override { return false; }

    double default_deflection(int k) const override {
        const double y = yref_ * DEFAULT_FACTORS[k - 1];
        return cv_.english ? y * 1000.0 / INCH_MM : y;
    }

    void print_heading(const py::Node& n) const override {
        fmt::write(io::F_ECHO,
                   R"f((/,9X,"Depth below ground surface       = ",F12.3,1X,A2,/,9X,"Diameter                         = ",F12.3,1X,A2,/,9X,"Gamma Avg                        = ",F12.5,1X,A3,A1,2A2,A1,/,9X,"Pu                               = ",F12.3,1X,A3,A1,A2,/,26X,"         y, ",A2,"            p, ",A3,A1,A2,/,30X,"------------       -------------"))f",
                   ENGDIV12(x_), ULLNG2, SIMUL1E3(b_), ULSHT2, KIPDIV(ENGMUL1728(gamma_)), ULCAP3,
                   ULSLSH, ULLNG2, ULPOW, ULTHR, KIPDIV(cv_.pu), ULCAP3, ULSLSH, ULLEN2, ULLEN2,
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

private:
    // Running resistance integral of the pass; pu of the node treated before.
    double s_ = 0.0, puprev_ = 0.0;
    // Parameters of the prepared node.
    double x_ = 0.0, b_ = 0.0, gamma_ = 0.0, yref_ = 0.0;
};

}  // namespace

void PYLIQS(int p, int L, int& KERR, int G, int k, const py::NodeArrays& a) {
    LiquefiedSand criterion;
    py::generate(criterion, p, L, KERR, G, k, a);
}

void py::replay_liquefied_sand(const PyEntry& e, int G, int k, const NodeArrays& a) {
    replay<LiquefiedSandCurve>(e, G, k, a);
}

}  // namespace kesta
