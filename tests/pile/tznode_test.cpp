// Load-transfer curves along a pile: side-curve depths and maxima, the
// axial-stiffness table, and the tip capacity and tip curve, checked against
// the published formulas computed here.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "io/files.h"
#include "pile/tznode.h"
#include "tests/curves/axfixture.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

using test::sgl;

// Diameters of the upper and lower section. The expected values below scale the drilled-sand and
// sand tip curves with DIA and the clay tip curve with DTIP, so the two must differ for a mix-up
// to show.
constexpr double DIA = 24.0, DTIP = 18.0;

// Property 1: 600 long, two sections (the lower one of diameter DTIP); pile
// entry 4 with its head 12 below the origin and the ground line 24 below it.
void pile() {
    // Section depths count from the pile head, layer depths from the origin: the ground line is at
    // GTOP + GFREE = 12 + 24 = 36.
    PLEN(1) = 600.0;
    NINCR(1) = 20;
    NSECT(1) = 2;
    SECBOT(1, 1) = 200.0;
    SECBOT(1, 2) = 600.0;
    SDIAT(1, 1) = DIA;
    SDIAT(1, 2) = DTIP;
    SAREAT(1, 1) = 450.0;
    SAREAB(1, 1) = 400.0;
    SAREAT(1, 2) = 300.0;
    SAREAB(1, 2) = 250.0;
    SEMODT(1, 1) = 4.0e6;
    SEMODT(1, 2) = 3.0e6;
    // Driven pile. Each call sets this again, so a test that wants a drilled shaft must change it
    // after calling pile().
    KPTYPE(1) = 1;
    IPROP(4) = 1;
    GTOP(4) = 12.0;
    GFREE(4) = 24.0;
    GBATR(4) = 0.0;
}

struct Side {
    TzPoints T, Z;
    TzReals FMAX, PHI, DEP;
    TzInts NPT;
    AxPoints EAV, EAD;
    int ierr = 0;
    void build(double d = 0.1) { TZNODE(4, 1, d, ierr, T, Z, FMAX, PHI, EAV, EAD, NPT, DEP); }
};

TEST(Tznode, OneLayerGivesFiveCurvesAndTheInputMaximumStands) {
    const double phi = 0.3;
    test::set_axial_profile({test::AxLayer{1, 0.0, 800.0, 0.04, 6.0, phi, 0.01, 3.0, 0.0}});
    pile();
    Side s;
    s.build();
    ASSERT_EQ(s.ierr, 0);
    const double G = 36.0, delta = sgl(0.1);
    // Two curves at the ground line, then three per layer: just inside its top, at mid-depth and
    // just inside its bottom, here about 36.1, 418.05 and 799.9.
    const double dep[5] = {G, G, G + delta, (G + delta + 800.0) / 2.0, 800.0 - delta};
    for (int m = 1; m <= 5; ++m) {
        SCOPED_TRACE(m);
        EXPECT_EQ(s.DEP(m), dep[m - 1]);
        EXPECT_EQ(s.NPT(m), 10);
        // The two ground-line curves carry a tiny maximum instead of zero; the layer's own curves
        // take the input 3.0 unchanged.
        EXPECT_EQ(s.FMAX(m), m <= 2 ? sgl(1e-6) : 3.0);
        // The layer's friction angle goes in as radians and comes back as degrees, 0.3 giving
        // about 17.2.
        EXPECT_DOUBLE_EQ(s.PHI(m), phi * 180.0 / sgl(3.1416));
        // Driven pile in clay: point 6 carries the maximum, point 10 lies at 10 in.
        EXPECT_EQ(s.T(1, m), 0.0);
        EXPECT_EQ(s.Z(1, m), 0.0);
        EXPECT_DOUBLE_EQ(s.T(6, m), s.FMAX(m));
        EXPECT_DOUBLE_EQ(s.T(2, m), s.FMAX(m) * sgl(0.18));
        EXPECT_DOUBLE_EQ(s.Z(10, m), 10.0);
    }
    // Axial stiffness: per section top and bottom area times the top modulus.
    const double ead[5] = {0.0, 200.0, 200.0, 600.0, 600.0};
    // Section 1 runs from 450 to 400 times 4.0e6, section 2 from 300 to 250 times 3.0e6. The depth
    // 200 stands twice so that the stiffness can jump there; the fifth depth repeats the pile's
    // end.
    const double eav[4] = {450.0 * 4.0e6, 400.0 * 4.0e6, 300.0 * 3.0e6, 250.0 * 3.0e6};
    for (int k = 1; k <= 4; ++k) EXPECT_EQ(s.EAV(k), eav[k - 1]);
    for (int k = 1; k <= 5; ++k) EXPECT_EQ(s.EAD(k), ead[k - 1]);
}

TEST(Tznode, EstimatedMaximaOfDrivenClayAndDrilledSand) {
    // Layer 1 soft clay, layer 2 sand, no input maxima.
    const double g = 0.04, c = 2.0, phi = 0.6;
    test::set_axial_profile({test::AxLayer{1, 0.0, 300.0, g, c, 0.0, 0.01, 0.0, 0.0},
                             test::AxLayer{4, 300.0, 800.0, g, 0.0, phi, 0.0, 0.0, 0.0}});
    pile();
    Side s;
    s.build();
    ASSERT_EQ(s.ierr, 0);
    const double G = 36.0;
    for (int m = 3; m <= 5; ++m) {  // clay: alpha c
        const double zb = s.DEP(m) - G;
        // At 0.1 below the ground line psi is 2 / 0.1 / 0.04 = 500 and alpha about 0.106, which
        // the low-strength rule below raises to 1. At 132 below it psi is about 0.38 and alpha
        // about 0.81, which stands.
        const double psi = std::max(sgl(1e-10), c / zb / g);
        double alpha = psi <= 1.0 ? 0.5 / std::sqrt(psi) : 0.5 / std::pow(psi, 0.25);
        if (alpha < 0.5 && c < sgl(3.47)) alpha = 1.0;
        EXPECT_DOUBLE_EQ(s.FMAX(m), alpha * c) << m;
    }
    for (int m = 6; m <= 8; ++m) {  // driven in sand: 0.8 g zb tan(phi - 0.087)
        const double zb = s.DEP(m) - G;
        EXPECT_DOUBLE_EQ(s.FMAX(m), sgl(0.8) * g * zb * std::tan(phi - sgl(0.087))) << m;
    }

    KPTYPE(1) = 2;  // drilled: 0.55 c in clay, g zb beta in sand
    Side r;
    r.build();
    ASSERT_EQ(r.ierr, 0);
    for (int m = 3; m <= 5; ++m) EXPECT_DOUBLE_EQ(r.FMAX(m), sgl(0.55) * c) << m;
    for (int m = 6; m <= 8; ++m) {
        const double zb = r.DEP(m) - G;
        // With zb = 264, beta is 1.5 - 0.135 * sqrt(22), about 0.87. The upper limit 1.2 holds
        // down to about 59 below the ground line and the lower limit 0.25 from about 1029, so
        // neither governs within this sand layer.
        const double beta = std::min(sgl(1.2), std::max(0.25, 1.5 - sgl(0.135) * std::sqrt(zb / 12.0)));
        EXPECT_DOUBLE_EQ(r.FMAX(m), g * zb * beta) << m;
        // Drilled shaft in sand: point 10 at 0.1 D with 0.95 of the maximum.
        EXPECT_DOUBLE_EQ(r.Z(10, m), DIA * sgl(0.1));
        EXPECT_DOUBLE_EQ(r.T(10, m), r.FMAX(m) * sgl(0.95));
    }
}

struct Tip {
    AxPoints W, Q, EAV, EAD;
    TzReals DEP;
    int ierr = 0;
    void build(double d, double phil) {
        TzPoints T, Z;
        TzReals FMAX, PHI;
        // The slot of the last layer's last curve, 8 for two layers. It depends on NLAYER, so the
        // profile must be set before build().
        PHI(3 * NLAYER + 2) = phil;
        QWTIP(4, 1, d, ierr, T, Z, FMAX, PHI, EAV, EAD, DEP, Q, W);
    }
};

const double TIPW_EN[10] = {0.0, 0.0001, 0.005, 0.01, 0.05, 0.1, 0.2, 0.4, 0.8, 5.0};

// The sign of d picks the tip area, phil (degrees) the exponent expo of the curve, and a positive
// qtip replaces the estimated capacity.
struct SandTipCase {
    const char* name;
    int code;
    double d, phil, qtip, expo;
};

class QwtipSand : public ::testing::TestWithParam<SandTipCase> {};

TEST_P(QwtipSand, DrivenPileCurveFromTheTipCapacity) {
    const SandTipCase& c = GetParam();
    // The cohesion is not zero, yet the expected capacity has no term for it, so a case fails if
    // it is added.
    const double g = 0.05, phi = 0.55, cohesion = 0.05;
    test::set_axial_profile({test::AxLayer{1, 0.0, 100.0, g, 3.0, 0.0, 0.01, 0.0, 0.0},
                             test::AxLayer{c.code, 100.0, 900.0, g, cohesion, phi, 0.0, 0.0, c.qtip}});
    pile();
    Tip t;
    t.build(c.d, c.phil);
    ASSERT_EQ(t.ierr, 0);
    EXPECT_EQ(t.DEP(1), 36.0);
    EXPECT_EQ(t.DEP(2), 36.0);
    const double A = c.d < 0.0 ? sgl(1e-4) : 250.0;
    const double zo = 600.0 - 24.0;  // tip depth below the ground line
    // The estimate takes the layer's own phi, about 31.5 degrees, not phil. An input capacity
    // gives 500 * 250 = 125000, or 500 * 0.0001 = 0.05 for negative d.
    const double qmax = c.qtip > 0.0 ? c.qtip * A : test::ref_nq(phi * sgl(57.296)) * zo * A * g;
    for (int j = 1; j <= 10; ++j) {
        SCOPED_TRACE(j);
        EXPECT_DOUBLE_EQ(t.W(j), sgl(TIPW_EN[j - 1]));
        // The curve passes qmax at w = 0.05 * 24 = 1.2 and runs on: with exponent 0.5 the last
        // point, w = 5, expects about 2.04 qmax.
        EXPECT_NEAR(t.Q(j), qmax * std::pow(t.W(j) / (sgl(0.05) * DIA), c.expo), 1e-12 * qmax * 50);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QwtipSand,
    ::testing::Values(SandTipCase{"InputCapacity", 4, 0.2, 30.0, 500.0, 0.5},
                      SandTipCase{"UpliftArea", 4, -0.2, 31.0, 500.0, 0.5},
                      SandTipCase{"ExponentAt38", 8, 0.2, 38.0, 500.0, sgl(0.333)},
                      SandTipCase{"ExponentAbove38", 8, 0.2, 38.5, 500.0, 0.25},
                      SandTipCase{"EstimatedSand", 4, 0.2, 20.0, 0.0, 0.5},
                      SandTipCase{"SiltWithoutCohesionTerm", 7, 0.2, 20.0, 0.0, 0.5},
                      SandTipCase{"ElasticSubgradeEstimated", 12, 0.2, 20.0, 0.0, 0.5}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(Qwtip, ClayAtTheTipOfASandLayerTakesTheSquareRootCurve) {
    // c above 0.1 and no friction: code 3 whatever the layer's code; no e50
    // given, so the soft-clay default 0.02 (c below 500 psf) applies.
    const double c = 0.2;
    test::set_axial_profile({test::AxLayer{4, 0.0, 900.0, 0.05, c, 0.0, 0.0, 0.0, 0.0}});
    pile();
    Tip t;
    t.build(0.3, 30.0);
    ASSERT_EQ(t.ierr, 0);
    // Here qmax = 450, wmax = 2.88 and k is about 265, so k * sqrt(wmax) is again 450: the
    // square-root branch meets the plateau without a jump.
    const double qmax = 250.0 * 9.0 * c;
    const double e50 = sgl(0.02);
    const double wmax = 8.0 * DTIP * e50;
    const double k = 0.5 * qmax / std::sqrt(2.0 * DTIP * e50);
    EXPECT_EQ(t.W(1), 0.0);
    EXPECT_EQ(t.Q(1), 0.0);
    for (int n = 1; n <= 7; ++n) {
        EXPECT_NEAR(t.W(n + 1), wmax * n / 8.0, 1e-13 * wmax);
        EXPECT_NEAR(t.Q(n + 1), k * std::sqrt(wmax * n / 8.0), 1e-12 * qmax);
    }
    EXPECT_NEAR(t.W(9), wmax, 1e-13 * wmax);
    EXPECT_NEAR(t.W(10), 10.0 * wmax, 1e-12 * wmax);
    // The last two points hold the capacity itself, hence the exact comparison.
    EXPECT_EQ(t.Q(9), qmax);
    EXPECT_EQ(t.Q(10), qmax);
}

TEST(Qwtip, ZeroTipCapacityOnTheSquareRootCurveEndsWithCode33) {
    test::TempDir dir;
    io::open_unit(io::F_RESLT, dir.file("r.out"));
    io::open_unit(io::F_RUNTM, dir.file("r.log"));
    // No cohesion, friction or input tip capacity, so the tip capacity is zero.
    test::set_axial_profile({test::AxLayer{1, 0.0, 900.0, 0.05, 0.0, 0.0, 0.01, 0.0, 0.0}});
    pile();
    Tip t;
    t.build(0.3, 30.0);
    // Both units are closed before their files are read, so that the whole message is on disk.
    io::close_unit(io::F_RESLT);
    io::close_unit(io::F_RUNTM);
    EXPECT_EQ(t.ierr, 33);
    const std::string msg =
        "\n                             **** WARNING ****\n"
        "     THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE\n";
    EXPECT_EQ(test::read_file(dir.file("r.out")), msg);
    EXPECT_EQ(test::read_file(dir.file("r.log")), msg);
}

}  // namespace
}  // namespace kesta
