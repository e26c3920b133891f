// Soft clay curves (codes 1, 13, 14) against the published formulas.
#include <gtest/gtest.h>

#include <cmath>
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
};

// Pile: head at the ground line, 600 in long, 50 increments of 12 in, 24 in wide.
constexpr double B = 24.0;
constexpr int N = 50;

void set_up(const SoftCase& sc) {
    test::clear_py_state();
    KSTATC = sc.kstatc;
    test::SoilLayer s;
    s.code = sc.code;
    s.top = 0.0;
    s.bottom = 720.0;
    s.c = sc.c;
    s.gamma = sc.gamma;
    s.e50 = sc.e50;
    s.J = sc.J;
    s.k = sc.k;
    test::set_profile({s});
    test::set_property(1, 600.0, N, B);
    ASSERT_EQ(test::set_pile(1, 1, 0.0, 0.0), 0);
}

class SoftClayCurve : public ::testing::TestWithParam<SoftCase> {};

TEST_P(SoftClayCurve, MatchesPublishedFormulaAtMultiplesOfY50) {
    const SoftCase& sc = GetParam();
    set_up(sc);
    SoftClayRef ref{sc.c, sc.gamma, sc.e50_used, B, sc.code == 1 ? 0.5 : sc.J};
    ref.cyclic = sc.kstatc != 1;
    ref.k = sc.k_used;
    const double y50 = ref.y50();
    for (double f : {0.5, 1.0, 3.0, 3.0 * (1.0 + 1e-9), 8.0, 9.0, 15.0, 20.0}) {
        const double y = f * y50;
        PileArrays a(N + 1, y);
        int kerr = 0;
        PYCURVE(1, kerr, 1, 1, a.Y, a.ES, a.SMY, a.SMZ, a.FSM, a.P);
        ASSERT_EQ(kerr, 0);
        EXPECT_EQ(a.es(1), 0.0) << "node on the ground line";
        for (int i = 2; i <= N + 1; ++i) {
            const double x = 12.0 * (i - 1);
            const double expect = ref.p(x, x, y);
            EXPECT_NEAR(-a.p(i), expect, 1e-12 * std::fabs(expect) + 1e-300)
                << sc.name << " node " << i << " y/y50 " << f;
            EXPECT_NEAR(a.es(i), expect / y, 1e-12 * std::fabs(expect / y) + 1e-300);
        }
    }
}

TEST_P(SoftClayCurve, InitialModulusAtZeroDeflection) {
    const SoftCase& sc = GetParam();
    set_up(sc);
    SoftClayRef ref{sc.c, sc.gamma, sc.e50_used, B, sc.code == 1 ? 0.5 : sc.J};
    ref.k = sc.k_used;
    PileArrays a(N + 1, 0.0);
    int kerr = 0;
    PYCURVE(1, kerr, 1, 1, a.Y, a.ES, a.SMY, a.SMZ, a.FSM, a.P);
    for (int i = 2; i <= N + 1; ++i) {
        const double x = 12.0 * (i - 1);
        const double e = ref.es0(x, x);
        EXPECT_NEAR(a.es(i), e, 1e-12 * std::fabs(e));
        EXPECT_TRUE(std::isfinite(a.es(i)));
    }
}

// c = 3 psi, gamma = 0.03 pci: xr = 6cb/(gamma*b + J*c) is about 195 in for
// J = 0.5, so the 600 in pile has nodes above and below it.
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
        SoftCase{"code14_default_k_cyclic", 14, 0, 8.0, 0.03, 0.01, 0.5, 0.0, 0.01, 200.0}),
    [](const auto& info) { return info.param.name; });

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
            test::clear_py_state();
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
    test::clear_py_state();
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
        test::clear_py_state();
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
