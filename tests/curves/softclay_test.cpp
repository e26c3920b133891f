// Soft clay curves (codes 1, 13, 14) against the published formulas, in
// English and SI runs, in one layer and under an upper layer (equivalent
// depth and its transition-depth rule), and at the ground-line threshold.
#include <gtest/gtest.h>

#include <cmath>
#include <ostream>
#include <string>

#include "curves/pycurve.h"
#include "tests/curves/pyfixture.h"

namespace kesta {
namespace {

using test::PileArrays;
using test::SoftClayRef;

struct SoftCase {
    std::string name;
    int code;
    int kstatc;
    double c, gamma, e50, J, k;
    double e50_used;  // e50 after the default
    double k_used;    // k of the initial line (<= 0: none)
    int units = 1;    // 1 English, 2 SI (the defaults follow the unit system)
    // A soft clay layer (code 1, same soil) above the criterion's layer,
    // from the pile head down to `boundary` (0: one layer only).
    double boundary = 0.0;
    double gfree = 0.0;  // ground line below the pile head
};

void PrintTo(const SoftCase& c, std::ostream* os) { *os << c.name; }

// Pile: head at the origin, 600 long, 50 increments of 12, 24 wide.
constexpr double B = 24.0;
constexpr int N = 50;
constexpr double H = 12.0;
const double BELOW_GROUND = static_cast<double>(1e-6f);

void set_up(const SoftCase& sc) {
    test::py_defaults();
    KSTATC = sc.kstatc;
    IUNITS = sc.units;
    test::SoilLayer s;
    s.code = sc.code;
    s.top = sc.boundary;
    s.bottom = 720.0;
    s.c = sc.c;
    s.gamma = sc.gamma;
    s.e50 = sc.e50;
    s.J = sc.J;
    s.k = sc.k;
    if (sc.boundary > 0.0) {
        test::SoilLayer upper = s;
        upper.code = 1;
        upper.top = 0.0;
        upper.bottom = sc.boundary;
        test::set_profile({upper, s});
    } else {
        test::set_profile({s});
    }
    test::set_property(1, 600.0, N, B);
    ASSERT_EQ(test::set_pile(1, 1, 0.0, sc.gfree), 0);
}

// The published curve of node i: its layer's criterion at the node's true
// depth x and equivalent depth xe.
struct NodeRef {
    bool below_ground;  // else the node is not evaluated
    double x, xe;
    SoftClayRef ref;
};

// Equivalent depth of the criterion's layer top under the upper layer: the
// true depth when the first node of the layer lies below the transition
// depth 6cb/(gamma*b + J*c); else the depth at which the layer's own curve,
// integrated from the ground line, gathers the resistance of the nodes
// above (the parabola A*X^2 + Bq*X, then the straight line beyond it).
double equivalent_top(const SoftCase& sc) {
    const double c = sc.c, g = sc.gamma;
    const double J = sc.code == 1 ? 0.5 : sc.J;
    const double x_first = std::ceil(sc.boundary / H) * H - sc.gfree;
    const double xt = 6.0 * c * B / (g * B + J * c);
    if (x_first > xt) return sc.boundary - sc.gfree;
    const double cyc = sc.kstatc == 1 ? 1.0 : static_cast<double>(0.72f);
    const SoftClayRef upper{c, g, sc.e50_used, B, 0.5};
    double S = 0.0;
    for (int i = 1; H * (i - 1) < sc.boundary; ++i) {
        const double x = H * (i - 1) - sc.gfree;
        if (x < BELOW_GROUND) continue;
        S += H * cyc * upper.pu(x, x);
    }
    const double A = 0.5 * J * c + 0.5 * g * B, Bq = 3.0 * c * B;
    const double F = (A * xt + Bq) * xt * cyc;
    if (S > F) return xt + (S - F) / (9.0 * c * B * cyc);
    return (std::sqrt(Bq * Bq + 4.0 * A * S) - Bq) / (2.0 * A);
}

NodeRef node_ref(const SoftCase& sc, int i) {
    const double z = H * (i - 1);
    NodeRef n{true, z - sc.gfree, z - sc.gfree, SoftClayRef{sc.c, sc.gamma, sc.e50_used, B, 0.5}};
    n.below_ground = n.x >= BELOW_GROUND;
    n.ref.cyclic = sc.kstatc != 1;
    if (sc.boundary > 0.0 && z < sc.boundary) return n;  // the upper layer, code 1
    n.ref.J = sc.code == 1 ? 0.5 : sc.J;
    n.ref.k = sc.k_used;
    if (sc.boundary > 0.0) n.xe = equivalent_top(sc) + (z - sc.boundary);
    return n;
}

class SoftClayCurve : public ::testing::TestWithParam<SoftCase> {};

TEST_P(SoftClayCurve, MatchesPublishedFormulaAtMultiplesOfY50) {
    const SoftCase& sc = GetParam();
    set_up(sc);
    const double y50 = SoftClayRef{sc.c, sc.gamma, sc.e50_used, B, 0.5}.y50();
    for (double f : {0.5, 1.0, 3.0, 3.0 * (1.0 + 1e-9), 8.0, 9.0, 15.0, 20.0}) {
        const double y = f * y50;
        PileArrays a(N + 1, y);
        int kerr = 0;
        PYCURVE(1, kerr, 1, 1, a.Y, a.ES, a.SMY, a.SMZ, a.FSM, a.P);
        ASSERT_EQ(kerr, 0);
        for (int i = 1; i <= N + 1; ++i) {
            const NodeRef n = node_ref(sc, i);
            if (!n.below_ground) {
                EXPECT_EQ(a.es(i), 0.0) << sc.name << " node " << i << " above the ground line";
                continue;
            }
            const double expect = n.ref.p(n.x, n.xe, y);
            EXPECT_NEAR(-a.p(i), expect, 1e-12 * std::fabs(expect) + 1e-300)
                << sc.name << " node " << i << " y/y50 " << f;
            EXPECT_NEAR(a.es(i), expect / y, 1e-12 * std::fabs(expect / y) + 1e-300)
                << sc.name << " node " << i << " y/y50 " << f;
        }
    }
}

TEST_P(SoftClayCurve, InitialModulusAtZeroDeflection) {
    const SoftCase& sc = GetParam();
    set_up(sc);
    PileArrays a(N + 1, 0.0);
    int kerr = 0;
    PYCURVE(1, kerr, 1, 1, a.Y, a.ES, a.SMY, a.SMZ, a.FSM, a.P);
    for (int i = 1; i <= N + 1; ++i) {
        const NodeRef n = node_ref(sc, i);
        const double e = n.below_ground ? n.ref.es0(n.x, n.xe) : 0.0;
        EXPECT_NEAR(a.es(i), e, 1e-12 * std::fabs(e)) << sc.name << " node " << i;
        EXPECT_TRUE(std::isfinite(a.es(i)));
    }
}

// c = 3 psi, gamma = 0.03 pci: xr = 6cb/(gamma*b + J*c) is about 195 in for
// J = 0.5, so the 600 in pile has nodes above and below it.  In SI the
// defaults come from the classes in kPa: c = 30 is the second class of soft
// clay (e50 0.01) and the first of stiff clay (cyclic k 27144.7), where the
// classes in psi would give 0.004 and 800.  The layered cases put a code 1
// layer of the same soil above: with J = 0.25 the lower layer's first node
// (at 120) lies above its transition depth (294) and takes the equivalent
// depth; at 360 it lies below and takes its true depth (the line k*xe*y
// shows it, the resistance having reached 9cb there); with gamma = 1/32
// the transition depth is exactly 192, the first node of a layer starting
// there.
INSTANTIATE_TEST_SUITE_P(
    SoftClay, SoftClayCurve,
    ::testing::Values(
        SoftCase{"static", 1, 1, 3.0, 0.03, 0.01, 0.0, 0.0, 0.01, -1.0},
        SoftCase{"cyclic", 1, 0, 3.0, 0.03, 0.01, 0.0, 0.0, 0.01, -1.0},
        SoftCase{"loading2_cyclic", 1, 2, 3.0, 0.03, 0.01, 0.0, 0.0, 0.01, -1.0},
        SoftCase{"e50_default", 1, 1, 3.0, 0.03, 0.0, 0.0, 0.0, double(0.02f), -1.0},
        SoftCase{"code13_static", 13, 1, 3.0, 0.03, 0.01, 0.25, 0.0, 0.01, -1.0},
        SoftCase{"code13_cyclic", 13, 0, 3.0, 0.03, 0.01, 0.25, 0.0, 0.01, -1.0},
        SoftCase{"code14_small_k", 14, 1, 3.0, 0.03, 0.01, 0.5, 0.05, 0.01, 0.05},
        SoftCase{"code14_large_k", 14, 1, 3.0, 0.03, 0.01, 0.5, 1.0e5, 0.01, 1.0e5},
        SoftCase{"code14_cyclic_k", 14, 0, 3.0, 0.03, 0.01, 0.5, 30.0, 0.01, 30.0},
        SoftCase{"code14_default_k", 14, 1, 3.0, 0.03, 0.01, 0.5, 0.0, 0.01, 250.0},
        SoftCase{"code14_default_k_cyclic", 14, 0, 8.0, 0.03, 0.01, 0.5, 0.0, 0.01, 200.0},
        // gamma*b + J*c < 0: xr = 6cb/(gamma*b + J*c) < 0 is replaced by b.
        SoftCase{"code13_negative_denominator_cyclic", 13, 0, 3.0, 0.03, 0.01, -0.5, 0.0, 0.01,
                 -1.0},
        SoftCase{"si_e50_default", 1, 1, 30.0, 0.03, 0.0, 0.0, 0.0, double(0.01f), -1.0, 2},
        SoftCase{"si_code14_default_k_cyclic", 14, 0, 30.0, 0.03, 0.01, 0.5, 0.0, 0.01,
                 27144.7109375, 2},
        SoftCase{"layered_code14", 14, 1, 3.0, 0.03, 0.01, 0.25, 1.0e5, 0.01, 1.0e5, 1, 120.0},
        SoftCase{"layered_code14_cyclic", 14, 0, 3.0, 0.03, 0.01, 0.25, 1.0e5, 0.01, 1.0e5, 1,
                 120.0},
        SoftCase{"layered_first_node_below_transition", 14, 1, 3.0, 0.03, 0.01, 0.25, 0.05, 0.01,
                 0.05, 1, 360.0},
        SoftCase{"layered_first_node_at_transition", 13, 1, 3.0, 0.03125, 0.01, 0.5, 0.0, 0.01,
                 -1.0, 1, 192.0},
        SoftCase{"ground_line_just_above_a_node", 1, 1, 3.0, 0.03, 0.01, 0.0, 0.0, 0.01, -1.0, 1,
                 0.0, 12.0 - 0.99e-6},
        SoftCase{"ground_line_just_below_a_node", 1, 1, 3.0, 0.03, 0.01, 0.0, 0.0, 0.01, -1.0, 1,
                 0.0, 12.0 - 1.01e-6}),
    [](const auto& c) { return c.param.name; });

TEST(SoftClay, ZeroCohesionGivesZeroCurveAndFiniteModulus) {
    SoftCase sc{"c0", 1, 0, 0.0, 0.03, 0.01, 0.0, 0.0, 0.01, -1.0};
    set_up(sc);
    for (double y : {0.0, 1e-3, 1.0, 50.0}) {
        PileArrays a(N + 1, y);
        int kerr = 0;
        PYCURVE(1, kerr, 1, 1, a.Y, a.ES, a.SMY, a.SMZ, a.FSM, a.P);
        for (int i = 2; i <= N + 1; ++i) {
            EXPECT_EQ(a.p(i), 0.0);
            EXPECT_EQ(a.es(i), 0.0);
        }
    }
}

TEST(SoftClay, DegenerateInputGivesFiniteSprings) {
    struct Deg {
        double c, gamma, b, J;
        int code;
    };
    for (const Deg& d : {Deg{3.0, 0.0, 24.0, 0.0, 13}, Deg{0.0, 0.0, 24.0, 0.0, 13},
                         Deg{3.0, 0.03, 0.0, 0.5, 1}, Deg{0.0, 0.0, 0.0, 0.0, 13}}) {
        for (int kstatc : {0, 1}) {
            test::py_defaults();
            KSTATC = kstatc;
            test::SoilLayer s{d.code, 0.0, 720.0, 0.0, d.gamma, d.c, 0.01, d.J};
            test::set_profile({s});
            test::set_property(1, 600.0, N, d.b);
            ASSERT_EQ(test::set_pile(1, 1, 0.0, 0.0), 0);
            for (double y : {0.0, 0.1, 5.0, 100.0}) {
                PileArrays a(N + 1, y);
                int kerr = 0;
                PYCURVE(1, kerr, 1, 1, a.Y, a.ES, a.SMY, a.SMZ, a.FSM, a.P);
                for (int i = 1; i <= N + 1; ++i) {
                    EXPECT_TRUE(std::isfinite(a.es(i))) << d.c << " " << d.gamma << " " << d.b;
                    if (i > 1) {
                        EXPECT_TRUE(std::isfinite(a.p(i)));
                    }
                }
            }
        }
    }
}

TEST(SoftClay, CyclicCurveIgnoresTheNumberOfCycles) {
    SoftCase sc{"cyc", 1, 0, 3.0, 0.03, 0.01, 0.0, 0.0, 0.01, -1.0};
    for (double cycles : {0.0, -5.0}) {
        set_up(sc);
        CYCLES = cycles;
        PileArrays a(N + 1, 2.0);
        int kerr = 0;
        PYCURVE(1, kerr, 1, 1, a.Y, a.ES, a.SMY, a.SMZ, a.FSM, a.P);
        SoftClayRef ref{3.0, 0.03, 0.01, B, 0.5};
        ref.cyclic = true;
        for (int i = 2; i <= N + 1; ++i) {
            const double x = 12.0 * (i - 1);
            EXPECT_NEAR(-a.p(i), ref.p(x, x, 2.0), 1e-12 * ref.p(x, x, 2.0));
        }
    }
}

// The J term uses the equivalent depth, the unit-weight term the true depth.
TEST(SoftClay, LowerLayerUsesEquivalentDepthInTheJTerm) {
    test::py_defaults();
    test::SoilLayer top{3, 0.0, 120.0, 0.0, 0.03, 3.0, 0.01, 0.5};
    test::SoilLayer low{1, 120.0, 720.0, 0.0, 0.03, 3.0, 0.01, 0.5};
    test::set_profile({top, low});
    test::set_property(1, 600.0, N, B);
    ASSERT_EQ(test::set_pile(1, 1, 0.0, 0.0), 0);
    XEQ(1, 2) = 40.0;  // already known: kept
    PileArrays a(N + 1, 1.0);
    int kerr = 0;
    PYCURVE(1, kerr, 1, 1, a.Y, a.ES, a.SMY, a.SMZ, a.FSM, a.P);
    ASSERT_EQ(kerr, 0);
    EXPECT_EQ(XEQ(1, 2), 40.0);
    SoftClayRef ref{3.0, 0.03, 0.01, B, 0.5};
    for (int i = LNODE1(1, 2) + 1; i <= N + 1; ++i) {
        const double z = 12.0 * (i - 1);
        const double xe = 40.0 + (z - 120.0);
        EXPECT_NEAR(-a.p(i), ref.p(z, xe, 1.0), 1e-12 * ref.p(z, xe, 1.0)) << i;
    }
}

// Resistance integral: layer 1 adds dz*pu per node (0.72*dz*pu cyclic),
// starting with the soil between the ground line and a buried pile head.
TEST(SoftClay, ResistanceIntegralOfTheLayer) {
    for (int kstatc : {1, 0, 2}) {  // any loading other than 1 is cyclic, as in the curve
        test::py_defaults();
        KSTATC = kstatc;
        test::SoilLayer s{1, 0.0, 720.0, 0.0, 0.03, 3.0, 0.01, 0.0};
        test::set_profile({s});
        test::set_property(1, 600.0, N, B);
        ASSERT_EQ(test::set_pile(1, 1, 24.0, -24.0), 0);  // head 24 in below the ground line
        PileArrays a(N + 1, 1.0);
        int kerr = 0;
        PYCURVE(1, kerr, 1, 1, a.Y, a.ES, a.SMY, a.SMZ, a.FSM, a.P);
        SoftClayRef ref{3.0, 0.03, 0.01, B, 0.5};
        const double f = kstatc == 1 ? 1.0 : static_cast<double>(0.72f);
        double s_ref = 0.0;
        for (int i = 1; i <= N + 1; ++i) {
            const double x = 24.0 + 12.0 * (i - 1);
            const double pu = ref.pu(x, x);
            if (s_ref <= 0.0) s_ref = 0.5 * pu * 24.0;
            s_ref += 12.0 * f * pu;
        }
        EXPECT_NEAR(PUSUM(1, 1), s_ref, 1e-12 * s_ref);
    }
}

}  // namespace
}  // namespace kesta
