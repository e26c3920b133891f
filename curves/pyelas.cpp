// Elastic subgrade: PYELAS (code 12).  A linear spring p = b*k*y, limited to
// b times the limiting soil stress st when one is given.  No cap pass and no
// equivalent depth.  The frame (pyframe.h) does the modes.  Writes
// PUSUM(G,L) (0) of its own pile entry.
#include <limits>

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

// Curve constants of a node.
struct ElasticCurve : py::CurveRules<ElasticCurve> {
    static constexpr int FAMILY = py::F_ELASTIC;
    bool limited = false;
    double b = 0.0, st = 0.0, k = 0.0, yl = 0.0;

    double curve(double y) const {
        if (limited && y >= yl) return b * st;
        return b * k * y;
    }

    double es0() const { return b * k; }

    // Only an exactly zero deflection takes the initial modulus.
    double small_deflection() const { return std::numeric_limits<double>::denorm_min(); }

    double small_modulus(double, double ymg, double pf, double yf) const {
        if (ymg == 0.0 || yf == 0.0) return es0();
        return b * k / ymg * pf / yf;
    }
};

class ElasticSubgrade final : public py::CriterionOf<ElasticCurve> {
public:
    void begin_pass(const py::Node& f) override { PUSUM(f.G, f.L) = 0.0; }

    bool prepare(const py::Node& n, int& KERR) override {
        ElasticCurve& c = cv_;
        x_ = n.x;
        c.b = n.b;
        c.st = SPC(n.z, KERR);
        if (KERR != 0) return false;
        (void)SPGAMAVG(n.z, KERR);  // for its range check
        if (KERR != 0) return false;
        c.k = SPK(n.z);
        // With k = 0 the line never reaches the limit: the spring stays zero.
        c.limited = c.st > 0.0 && c.k != 0.0;
        c.yl = c.limited ? c.st / c.k : 0.0;
        return true;
    }

    double default_deflection(int k) const override {
        const double step = cv_.limited ? cv_.yl / 10.0 : double(0.003125f) * cv_.b;
        return (k - 1) * step;
    }

    void print_heading(const py::Node& n) const override {
        fmt::write(io::F_ECHO,
                   R"f((/,10X,"DEPTH BELOW GS",5X,"DIAM",8X,"ST",11X,"ES",/,16X,A2,12X,A2,6X,A3,A1,A2,A2,A1,5X,A3,A1,A2,A2,A1,1X,/,10X,F10.2,5X,F10.3,E11.2,3X,E11.2,/,/,38X,"Y",19X,"P",/,38X,A2,15X,A3,A1,A2))f",
                   ULLNG2, ULSHT2, ULCAP3, ULSLSH, ULLEN2, ULPOW, ULTWO, ULCAP3, ULSLSH, ULLEN2,
                   ULPOW, ULTHR, ENGDIV12(x_), SIMUL1E3(cv_.b), KIPDIV(cv_.st), KIPDIV(cv_.k), ULLEN2,
                   ULCAP3, ULSLSH, ULLEN2);
        fmt::list(io::F_PLOT, n.z);
    }

    std::string_view plot_point_layout() const override { return "(1P,1X,2(G15.8,2X))"; }
    bool cap_pass() const override { return false; }

private:
    double x_ = 0.0;
};

}  // namespace

void PYELAS(int p, int L, int& KERR, int G, int k, const py::NodeArrays& a) {
    ElasticSubgrade criterion;
    py::generate(criterion, p, L, KERR, G, k, a);
}

void py::replay_elastic(const PyEntry& e, int G, int k, const NodeArrays& a) {
    replay<ElasticCurve>(e, G, k, a);
}

}  // namespace kesta
