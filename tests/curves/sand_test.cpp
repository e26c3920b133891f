// Sand, silt and API sand curves (codes 4, 7, 8) against the published
// formulas, English and SI, static and cyclic, shallow and deep; their end
// codes and messages; degenerate input.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "curves/pycurve.h"
#include "io/files.h"
#include "tests/curves/casename.h"
#include "tests/curves/pycriteria.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

using test::f32;
using test::PileArrays;

// Computes the expected soil resistance of sand, silt and API sand straight from formulas and
// checks the curve code's results against it, node by node. SandRef and ApiRef hold those formulas
// and touch no shared state. The curve code is driven through globals such as IUNITS, KSTATC and
// KPYGEN, so the tests first call py_defaults, then set the flags and build the pile. The
// deflections go in through evaluate or a direct PYCURVE call, and the resulting moduli,
// resistances, stored points and end codes are compared. The last tests cover layers that stop
// with a message and input with zero weight, width, friction or modulus.
constexpr double PI = std::numbers::pi;
double rad(double deg) { return deg * PI / 180.0; }

// Ratios of equivalent depth to pile width at which the four coefficient tables below are given;
// entry i of each table belongs to entry i here, so the lists must keep equal length and order.
const std::vector<double> ZB{0, 0.5, 1, 1.5, 2, 2.5, 3, 4, 5, 6};
// Takes floats and widens them, so each entry keeps its single-precision rounding. That rounding
// can reach about 6e-8 of the value, far more than the 1e-10 tolerance of the curve test, so
// double literals would not do.
std::vector<double> table(std::initializer_list<float> v) {
    std::vector<double> out;
    for (float x : v) out.push_back(x);
    return out;
}
// AS and AC scale the ultimate resistance for static and cyclic loading, BS and BC the resistance
// at the deflection b/60.
const std::vector<double> AS = table({2.83f, 2.48f, 2.11f, 1.76f, 1.48f, 1.23f, 1.06f, 0.90f, 0.88f, 0.88f});
const std::vector<double> AC = table({0.75f, 0.93f, 1.07f, 1.11f, 1.03f, 0.98f, 0.94f, 0.90f, 0.88f, 0.88f});
const std::vector<double> BS = table({2.14f, 1.83f, 1.54f, 1.27f, 1.05f, 0.86f, 0.71f, 0.53f, 0.50f, 0.50f});
const std::vector<double> BC = table({0.53f, 0.72f, 0.83f, 0.86f, 0.82f, 0.77f, 0.70f, 0.55f, 0.55f, 0.55f});

// Sand and silt as published (wedge and flow, four-segment curve).
struct SandRef {
    // phi is in radians, k is the initial modulus per unit of depth, b the pile width.
    double gamma, phi, k, b;
    bool stat;
    bool silt = false;
    // Cohesion enters the silt formula only, where p divides by it, so a silt reference needs a
    // nonzero value.
    double c = 0.0;

    // Gives both candidate resistances at true depth x and equivalent depth xe. pct has terms that
    // grow with xe as well as x, while pcd grows with x alone, so pct governs near the ground and
    // pcd further down once p takes the smaller.
    void wedge(double x, double xe, double& pct, double& pcd) const {
        const double K0 = f32(0.4f), a = phi / 2, be = PI / 4 + phi / 2;
        const double Ka = std::pow(std::tan(PI / 4 - phi / 2), 2);
        pct = gamma * x *
              (K0 * xe * std::tan(phi) * std::sin(be) / (std::tan(be - phi) * std::cos(a)) +
               std::tan(be) / std::tan(be - phi) * (b + xe * std::tan(be) * std::tan(a)) +
               K0 * xe * std::tan(be) * (std::tan(phi) * std::sin(be) - std::tan(a)) - Ka * b);
        pcd = Ka * b * x * gamma * (std::pow(std::tan(be), 8) - 1) +
              K0 * b * x * gamma * std::tan(phi) * std::pow(std::tan(be), 4);
    }
    double p(double x, double xe, double y) const {
        double pct, pcd;
        wedge(x, xe, pct, pcd);
        const double ps = std::min(pct, pcd), r = xe / b;
        // The coefficients depend on depth only through r = xe / b: with b = 24, a node at 12 in
        // reads them at 0.5, giving 2.48 for the static A.
        const double A = test::interpolate(ZB, stat ? AS : AC, r);
        const double Bc = test::interpolate(ZB, stat ? BS : BC, r);
        const double pu = A * ps;
        double pm = Bc * ps;
        if (silt) {
            // The bearing factor of the cohesion term rises with depth and is capped at 9. For
            // gamma = 0.06, c = 2 and b = 24 it is 0.36 + 3 + 0.25 = 3.61 at 12 in; at 120 in the
            // sum is 9.1, so 9 is used.
            const double np = gamma * x / c + 3 + 0.5 * xe / b;
            pm = 1.5 * ps + (np < 9 ? np : 9.0) * c * b;
        }
        // Corner deflections of the curve: for b = 24 the power segment ends at ym = 0.4 and the
        // plateau starts at yu = 0.9.
        const double yu = 3 * b / 80, ym = b / 60, es0 = k * xe;
        const double m = (pu - pm) / (yu - ym);
        // This exponent makes the power curve C*y^(1/n) leave ym with slope pm / (n*ym) = m, so it
        // joins the straight segment without a kink. For silt pm can exceed pu, as where A is 0.88
        // against the factor 1.5 in pm; m is then negative and its absolute value keeps n
        // positive.
        const double n = pm / (ym * (silt ? std::fabs(m) : m));
        const double C = pm / std::pow(ym, 1 / n);
        // Deflection at which the initial line es0*y meets the power curve, from solving es0*y =
        // C*y^(1/n).
        const double yk = std::pow(C / es0, n / (n - 1));
        double v;
        // The two soils choose segments differently when yk lies beyond ym. Silt stays on the
        // initial line up to yk, whereas sand leaves it at ym and goes on to the straight segment.
        // Merging the branches would change the expected values there.
        if (silt) {
            v = y <= yk ? es0 * y : y <= ym ? C * std::pow(y, 1 / n) : y <= yu ? pm + m * (y - ym) : pu;
        } else if (y <= yk && y < ym) {
            v = es0 * y;
        } else if (y < ym) {
            v = C * std::pow(y, 1 / n);
        } else {
            v = y < yu ? pm + m * (y - ym) : pu;
        }
        // Whatever segment was chosen, the resistance may not exceed the initial line, which
        // matters where es0 is small.
        return std::min(v, es0 * y);
    }
};

// API sand as published (hyperbolic tangent).
struct ApiRef {
    double gamma, phi, k, b;
    bool stat;

    double pu(double x, double xe) const {
        // K0 is the double 0.4 here but a widened float in SandRef. The two differ by about 1.5e-8
        // of the value, which the 1e-10 tolerance can tell apart, so they are not interchangeable.
        const double K0 = 0.4, a = phi / 2, be = PI / 4 + phi / 2;
        const double Ka = std::pow(std::tan(PI / 4 - phi / 2), 2), t2 = std::pow(std::tan(be), 2);
        const double C1 = std::tan(be) * (K0 * (std::sin(be) * (1 / std::cos(a) + 1) * std::tan(phi) -
                                                std::tan(a)) + std::tan(a) * t2);
        const double C2 = t2 - Ka, C3 = t2 * t2 * (K0 * std::tan(phi) + t2) - Ka;
        // The first form applies below the transition depth, the second above it. At xe = (C3 -
        // C2)*b/C1 the second gives C1*xe + C2*b = C3*b, so the two meet without a jump.
        return xe > (C3 - C2) * b / C1 ? C3 * b * gamma * x : (C1 * xe + C2 * b) * gamma * x;
    }
    // The static factor falls with depth until it reaches 0.9 at xe = 2.625*b, which is 63 in for
    // b = 24; at 12 in it is 3 - 0.4 = 2.6. Cyclic loading uses 0.9 at every depth.
    double A(double xe) const { return stat ? std::max(f32(0.9f), 3 - f32(0.8f) * xe / b) : f32(0.9f); }
    // Deflection that makes the argument of tanh in p equal to 1, so multiples of yc are directly
    // the tanh arguments. It needs xe > 0.
    double yc(double x, double xe) const { return A(xe) * pu(x, xe) / (k * xe); }
    double p(double x, double xe, double y) const {
        return A(xe) * pu(x, xe) * std::tanh(k * xe * y / (A(xe) * pu(x, xe)));
    }
};

// One soil and loading. kin goes into the layer as given, where 0 asks for the default modulus,
// and k is the modulus the references then use; the two agree when kin is given.
struct SandCase {
    std::string name;
    // units is 1 for English and 2 for SI. Only kstatc = 1 counts as static in the references; 0
    // and 2 both select the cyclic formulas.
    int code, units, kstatc;
    double gamma, deg, c, kin, k;  // k: modulus used
};

// English: b = 24 in, nodes every 12 in to 600 in.  SI: b = 0.6 m, nodes
// every 0.3 m to 15 m.
struct Geometry {
    double b, inc;
};
// With 50 increments the pile is 600 in or 15 m long, and the tests' layer of 40*b (960 in or 24
// m) reaches below its tip.
Geometry geometry(int units) { return units == 1 ? Geometry{24.0, 12.0} : Geometry{0.6, 0.3}; }

class SandCurve : public ::testing::TestWithParam<SandCase> {};

TEST_P(SandCurve, CurveAtMultiplesOfItsReferenceDeflection) {
    const SandCase& t = GetParam();
    const Geometry g = geometry(t.units);
    const bool stat = t.kstatc == 1;
    const SandRef sand{t.gamma, rad(t.deg), t.k, g.b, stat, t.code == 7, t.c};
    const ApiRef api{t.gamma, rad(t.deg), t.k, g.b, stat};
    // Sand and silt: multiples of yM = b/60 (yu = 2.25 yM); API sand:
    // multiples of its tangent deflection yc at the node.
    const double fs[] = {0.002, 0.05, 0.3, 1.0, 1.5, 2.25, 2.25 * (1 + 1e-9), 3.0};
    // 1.83178 is the argument at which tanh gives 0.95, and 4.95 lies just short of the 4.9516 at
    // which it gives 0.9999, so the list spans the start, the bend and the plateau of the curve.
    const double fa[] = {0.01, 0.1, 0.5, 1.0, 1.8317806720733643, 2.6, 4.95, 8.0};
    for (int j = 0; j < 8; ++j) {
        test::py_defaults();
        IUNITS = t.units;
        KSTATC = t.kstatc;
        test::SoilLayer s{t.code, 0.0, 40.0 * g.b, t.kin, t.gamma, t.c, 0.0};
        s.phi = rad(t.deg);
        const int nodes = test::one_pile({s}, 50, g.inc, g.b);
        // API sand gets a different deflection at each node because yc changes with depth; sand
        // and silt use one deflection for the whole pile.
        auto yat = [&](int i) {
            const double x = g.inc * (i - 1);
            return t.code == 8 ? fa[j] * api.yc(x, x) : fs[j] * g.b / 60.0;
        };
        int kerr = 0;
        const PileArrays a = test::evaluate(nodes, yat, kerr);
        ASSERT_EQ(kerr, 0);
        // Starts at node 2 because node 1 lies at depth 0, where the reference formulas divide
        // zero by zero.
        for (int i = 2; i <= nodes; ++i) {
            const double x = g.inc * (i - 1), y = yat(i);
            const double e = t.code == 8 ? api.p(x, x, y) : sand.p(x, x, y);
            // The soil reaction P opposes the deflection, hence the minus sign; es is the secant
            // modulus, the resistance divided by y.
            EXPECT_NEAR(-a.p(i), e, 1e-10 * std::fabs(e)) << t.name << " node " << i << " j " << j;
            EXPECT_NEAR(a.es(i), e / y, 1e-10 * std::fabs(e / y));
        }
    }
}

// At y = 0 no secant modulus can be formed, so the curve code has to return the slope of the
// initial line, k times depth. This also checks the default chosen for k on its own, apart from
// the rest of the curve.
TEST_P(SandCurve, InitialModulusIsKTimesDepth) {
    const SandCase& t = GetParam();
    const Geometry g = geometry(t.units);
    test::py_defaults();
    IUNITS = t.units;
    KSTATC = t.kstatc;
    test::SoilLayer s{t.code, 0.0, 40.0 * g.b, t.kin, t.gamma, t.c, 0.0};
    s.phi = rad(t.deg);
    const int nodes = test::one_pile({s}, 50, g.inc, g.b);
    int kerr = 0;
    const PileArrays a = test::evaluate(nodes, [](int) { return 0.0; }, kerr);
    for (int i = 2; i <= nodes; ++i) {
        const double x = g.inc * (i - 1);
        EXPECT_NEAR(a.es(i), t.k * x, 1e-12 * t.k * x) << t.name;
    }
}

// Default modulus of sand above the water table for an angle in degrees, in English units: 35
// gives about 142.53.
double dry_fit(double d) { return (f32(0.4168f) * d - f32(8.1254f)) * d - f32(83.664f); }

// Cases with kin = 0 exercise the defaults. Sand and API sand take the angle fit, multiplied by
// 271.447 in SI, so 142.53 becomes about 38690. Silt adds a cohesion part and a friction part, as
// in 250 + 25 static against 100 + 25 cyclic for the same soil.
INSTANTIATE_TEST_SUITE_P(
    Sand, SandCurve,
    ::testing::Values(
        SandCase{"sand_static", 4, 1, 1, 0.07, 35.0, 0.0, 0.0, dry_fit(35.0)},
        SandCase{"sand_cyclic", 4, 1, 0, 0.07, 35.0, 0.0, 0.0, dry_fit(35.0)},
        SandCase{"sand_loading2", 4, 1, 2, 0.07, 35.0, 0.0, 0.0, dry_fit(35.0)},
        SandCase{"sand_given_k", 4, 1, 1, 0.035, 32.0, 0.0, 60.0, 60.0},
        SandCase{"sand_si", 4, 2, 1, 18.0, 35.0, 0.0, 0.0, dry_fit(35.0) * 271.4471435546875},
        SandCase{"silt_static", 7, 1, 1, 0.06, 30.0, 2.0, 0.0, 250.0 + 25.0},
        SandCase{"silt_cyclic", 7, 1, 0, 0.06, 30.0, 2.0, 0.0, 100.0 + 25.0},
        SandCase{"silt_strong_clay", 7, 1, 1, 0.06, 33.0, 12.0, 0.0, 500.0 + 90.0},
        SandCase{"silt_si", 7, 2, 0, 17.0, 37.0, 30.0, 0.0, 27144.7109375 + 61075.6015625},
        SandCase{"api_static", 8, 1, 1, 0.07, 35.0, 0.0, 0.0, dry_fit(35.0)},
        SandCase{"api_cyclic", 8, 1, 0, 0.07, 35.0, 0.0, 0.0, dry_fit(35.0)},
        SandCase{"api_given_k", 8, 1, 1, 0.04, 38.0, 0.0, 90.0, 90.0},
        SandCase{"api_si", 8, 2, 1, 18.0, 35.0, 0.0, 0.0, dry_fit(35.0) * 271.4471435546875}),
    test::CaseName());

// Both sides of the transition depths are on the pile.
TEST(Sand, PilesReachBothSidesOfTheTransition) {
    // The modulus 100 has no effect here, since wedge uses only the weight, angle and width.
    const SandRef s{0.07, rad(35.0), 100.0, 24.0, true};
    double pct, pcd;
    s.wedge(12.0, 12.0, pct, pcd);
    EXPECT_LT(pct, pcd);
    s.wedge(600.0, 600.0, pct, pcd);
    EXPECT_GT(pct, pcd);
    const double K0 = 0.4, p = rad(35.0), a = p / 2, be = PI / 4 + p / 2;
    const double Ka = std::pow(std::tan(PI / 4 - p / 2), 2), t2 = std::pow(std::tan(be), 2);
    const double C1 = std::tan(be) * (K0 * (std::sin(be) * (1 / std::cos(a) + 1) * std::tan(p) -
                                            std::tan(a)) + std::tan(a) * t2);
    // Same transition depth as in ApiRef::pu, about 407 in for this soil, so the 600 in pile has
    // nodes on both sides and the curve test reaches both branches.
    const double xt = (t2 * t2 * (K0 * std::tan(p) + t2) - Ka - (t2 - Ka)) * 24.0 / C1;
    EXPECT_GT(xt, 12.0);
    EXPECT_LT(xt, 600.0);
}

TEST(Sand, DefaultDeflectionsOfAWholeCurve) {
    for (int code : {4, 8}) {
        test::py_defaults();
        // These three flags make PYCURVE store a whole curve in PYSTY and PYSTP, instead of only
        // treating the deflections passed in.
        KPYGEN = 1;
        KPYSTORE = 1;
        KPYOP = 1;
        test::SoilLayer s{code, 0.0, 960.0, 0.0, 0.07, 0.0, 0.0};
        s.phi = rad(35.0);
        const int nodes = test::one_pile({s}, 50, 12.0, 24.0);
        // Narrowing the layer to node 21 leaves one known depth, 12 * 20 = 240 in, for the stored
        // curve.
        LNODE1(1, 1) = LNODE2(1, 1) = 21;  // 240 in deep
        PileArrays a(nodes);
        int kerr = 0;
        PYCURVE(1, kerr, 1, 1, a.Y, a.ES, a.SMY, a.SMZ, a.FSM, a.P);
        ASSERT_EQ(kerr, 0);
        EXPECT_EQ(KPYNOD, code);
        if (code == 4) {
            // For b = 24 the checked points are ym = 0.4 at index 13, yu = 0.9 at index 16 and
            // 1.08 at index 17. Index 14 lies a third of the way from ym to yu, at about 0.567.
            const double yu = 3 * 24.0 / 80, ym = 24.0 / 60;
            EXPECT_EQ(PYSTY(1), 0.0);
            EXPECT_NEAR(PYSTY(13), ym, 1e-15);
            EXPECT_NEAR(PYSTY(16), yu, 1e-15);
            EXPECT_NEAR(PYSTY(17), f32(1.2f) * yu, 1e-15);
            EXPECT_NEAR(PYSTY(14), (yu + 2 * ym) / 3, 1e-15);
        } else {
            // The layer's modulus was left at 0, so the reference has to use the default fit.
            const ApiRef r{0.07, rad(35.0), dry_fit(35.0), 24.0, true};
            const double yc = r.yc(240, 240), y3 = 4.951635837554932 * yc;
            EXPECT_NEAR(PYSTY(11), 1.8317806720733643 * yc, 1e-12 * yc);
            EXPECT_NEAR(PYSTY(16), y3, 1e-12 * yc);
            EXPECT_NEAR(PYSTY(17), f32(1.2f) * y3, 1e-12 * yc);
            // tanh reaches about 0.95 of A*pu at y1 and 0.9999 at y3.
            const double top = r.A(240) * r.pu(240, 240);
            EXPECT_NEAR(PYSTP(11) / top, 0.95, 1e-6);
            EXPECT_NEAR(PYSTP(16) / top, 0.9999, 1e-6);
        }
    }
}

// ---- end codes -------------------------------------------------------------

struct StopCase {
    std::string name;
    int code;   // criterion of the layer that stops
    int kerr;   // end code
    bool lower; // the stopping layer is layer 2 (its first node stops it)
    const char* message;
};

// The tests compare the whole file with these texts, so blank lines and trailing spaces count, and
// a message printed twice would fail.
const char* const SILT_PHI =
    "\n"
    "       --------------------WARNING----------------------\n"
    "       THE FRICTION ANGLE IS 0 FOR SILT ACCORING TO THE INPUT\n"
    "       DATA. PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN.\n";
const char* const SILT_SLOPE =
    "\n"
    "\n"
    "       WARNING-------The Angle of the slope can not\n"
    "                     be greater than the internal  \n"
    "                     friction angle of the silt.   \n"
    "\n";
const char* const SAND_PHI =
    "\n"
    "       --------------------WARNING----------------------\n"
    "       THE FRICTION ANGLE IS 0 FOR SAND ACCORING TO THE INPUT\n"
    "       DATA. PLEASE ENTER THE CORRECT VALUE AND RUN IT AGAIN.\n";

class SandStop : public ::testing::TestWithParam<StopCase> {};

// A layer with a zero friction angle stops with its end code and message on
// the runtime log and the echo file; the other layers are still treated.
TEST_P(SandStop, CodeMessageAndOtherLayers) {
    const StopCase& t = GetParam();
    test::TempDir dir;
    ASSERT_TRUE(io::open_unit(io::F_ECHO, dir.file("echo.txt")));
    ASSERT_TRUE(io::open_unit(io::F_RUNTM, dir.file("run.txt")));
    test::py_defaults();
    // Layer boundaries between nodes (nodes every 12 in).
    test::SoilLayer sand{4, 0.0, 126.0, 0.0, 0.07, 0.0, 0.0};
    sand.phi = rad(35.0);
    // Its phi is not set, unlike that of the sand above, and this is what triggers the stop.
    test::SoilLayer bad{t.code, 0.0, 246.0, 0.0, 0.07, 2.0, 0.0};
    test::SoilLayer clay{1, 246.0, 720.0, 0.0, 0.03, 3.0, 0.01, 0.5};
    std::vector<test::SoilLayer> layers;
    if (t.lower) {
        bad.top = 126.0;
        layers = {sand, bad, clay};
    } else {
        layers = {bad, clay};
    }
    const int nodes = test::one_pile(layers, 50, 12.0, 24.0);
    int kerr = 0;
    const PileArrays a = test::evaluate(nodes, [](int) { return 0.3; }, kerr);
    // Both units are closed before the files are read back, so that buffered text has reached
    // them.
    io::close_unit(io::F_ECHO);
    io::close_unit(io::F_RUNTM);
    EXPECT_EQ(kerr, t.kerr);
    EXPECT_EQ(test::read_file(dir.file("echo.txt")), t.message);
    EXPECT_EQ(test::read_file(dir.file("run.txt")), t.message);
    // The layers above were treated in full; the stopped layer stopped at the
    // node after its first (or at its first); the clay below was still
    // called and, with the status set, stops at its first node's lookup.
    const int Ls = t.lower ? 2 : 1, Lc = Ls + 1;
    // Empty when the stopping layer is the top one, since nothing lies above it.
    for (int i = 2; i < LNODE1(1, Ls); ++i) EXPECT_GT(a.es(i), 0.0) << i;
    // End code 29 comes from the layer's first node, 28 and 30 from the one after it.
    const int stop = t.kerr == 29 ? LNODE1(1, Ls) : LNODE1(1, Ls) + 1;
    EXPECT_EQ(a.es(stop), 0.0);
    // The stopping node reads 0 and the next one -7, so the pair shows exactly how far the layer
    // was treated.
    EXPECT_EQ(a.es(stop + 1), -7.0);
    EXPECT_EQ(a.es(LNODE1(1, Lc)), 0.0);
    EXPECT_EQ(a.es(LNODE1(1, Lc) + 1), -7.0);
}

INSTANTIATE_TEST_SUITE_P(
    Sand, SandStop,
    ::testing::Values(StopCase{"silt_second_node", 7, 28, false, SILT_PHI},
                      StopCase{"silt_first_node", 7, 29, true, SILT_SLOPE},
                      StopCase{"api_second_node", 8, 30, false, SAND_PHI}),
    test::CaseName());

TEST(Sand, ApiSandWithoutFrictionAtTheFirstNodeIsNotStopped) {
    test::TempDir dir;
    ASSERT_TRUE(io::open_unit(io::F_ECHO, dir.file("echo.txt")));
    test::py_defaults();
    test::SoilLayer sand{4, 0.0, 126.0, 0.0, 0.07, 0.0, 0.0};
    sand.phi = rad(35.0);
    test::SoilLayer api{8, 126.0, 720.0, 50.0, 0.07, 0.0, 0.0};
    const int nodes = test::one_pile({sand, api}, 50, 12.0, 24.0);
    // Layer 2 holds one node only: its first.
    LNODE2(1, 2) = LNODE1(1, 2);
    int kerr = 0;
    const PileArrays a = test::evaluate(nodes, [](int) { return 0.3; }, kerr);
    io::close_unit(io::F_ECHO);
    EXPECT_EQ(kerr, 0);
    EXPECT_EQ(a.es(LNODE1(1, 2)), 0.0);  // no resistance without friction
    EXPECT_EQ(a.p(LNODE1(1, 2)), 0.0);
    EXPECT_EQ(test::read_file(dir.file("echo.txt")), "");
}

// ---- degenerate input ------------------------------------------------------

TEST(Sand, DegenerateInputGivesFiniteSprings) {
    // deg is the friction angle in degrees, b the pile width, and k the layer's modulus, where 0
    // also switches the run to units 3.
    struct Deg {
        int code;
        double deg, c, k, gamma, b;
    };
    const Deg cases[] = {
        {4, 0.0, 0.0, 50.0, 0.07, 24.0},   // no friction: zero resistance
        {4, 35.0, 0.0, 50.0, 0.0, 24.0},   // no unit weight: zero resistance
        {4, 35.0, 0.0, 50.0, 0.07, 0.0},   // no width
        {7, 30.0, 0.0, 50.0, 0.0, 24.0},   // silt without strength or weight
        {7, 30.0, 5.0, 50.0, 0.07, 0.0},   // silt without width
        {8, 35.0, 0.0, 0.0, 0.07, 24.0},   // API sand with es0 = 0 (k stays 0 in units 3)
        {8, 35.0, 0.0, 50.0, 0.0, 24.0},   // API sand without resistance
        {4, 35.0, 0.0, 0.0, 0.07, 24.0},   // sand with es0 = 0 (units 3)
    };
    for (const Deg& d : cases) {
        for (int kstatc : {1, 0}) {
            test::py_defaults();
            KSTATC = kstatc;
            // In units 1 a zero modulus would be replaced by the default, and es0 would not be
            // zero.
            if (d.k == 0.0) IUNITS = 3;
            test::SoilLayer s{d.code, 0.0, 720.0, d.k, d.gamma, d.c, 0.0};
            s.phi = rad(d.deg);
            const int nodes = test::one_pile({s}, 50, 12.0, d.b);
            // For b = 24 these deflections fall at zero, close to zero, before ym = 0.4 and beyond
            // yu = 0.9.
            for (double y : {0.0, 1e-5, 0.2, 5.0}) {
                int kerr = 0;
                const PileArrays a = test::evaluate(nodes, [&](int) { return y; }, kerr);
                EXPECT_EQ(kerr, 0);
                // Node 1 is included here, as only finiteness is asked for and no reference value
                // is needed at depth 0.
                for (int i = 1; i <= nodes; ++i) {
                    EXPECT_TRUE(std::isfinite(a.es(i))) << d.code << " " << d.deg << " " << i;
                    EXPECT_TRUE(std::isfinite(a.p(i))) << d.code << " " << d.deg << " " << i;
                }
            }
            // Whole curves too.
            KPYGEN = 1;
            KPYSTORE = 1;
            KPYOP = 1;
            // A single node at 120 in is enough: the stored curve must have finite deflections and
            // resistances at all 17 points.
            LNODE1(1, 1) = LNODE2(1, 1) = 11;
            PileArrays a(nodes);
            int kerr = 0;
            PYCURVE(1, kerr, 1, 1, a.Y, a.ES, a.SMY, a.SMZ, a.FSM, a.P);
            for (int k = 1; k <= 17; ++k) {
                EXPECT_TRUE(std::isfinite(PYSTY(k)) && std::isfinite(PYSTP(k))) << d.code << " " << k;
            }
        }
    }
}

}  // namespace
}  // namespace kesta
