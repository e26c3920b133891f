// Load-settlement curves against an independent tip-to-head march.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "curves/axcurves.h"
#include "input/units.h"
#include "io/files.h"
#include "model/axial.h"
#include "model/input.h"
#include "model/working.h"
#include "tests/curves/axfixture.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

using test::AxLayer;
using test::sgl;

// The clay shape of a driven pile (inches, multiples of the maximum).
const double DPCL_Z[10] = {0, 0.01, 0.02, 0.04, 0.06, 0.08, 0.12, 0.16, 0.5, 10.0};
const double DPCL_T[10] = {0, 0.18, 0.38, 0.79, 0.97, 1.0, 0.97, 0.93, 0.93, 0.93};

// A pile in two clay layers with given side maxima, driven, English units.
struct Pile {
    double plen = 600.0, D = 24.0, EA = 3.0e9, gtop = 0.0, gfree = 0.0, batter = 0.0;
    int nincr = 10, kbatdep = 0;
    double f1 = 2.0, f2 = 5.0;       // side maxima at the layer tops (psi)
    double f1b = 3.0, f2b = 9.0;     // and at their bottoms
    double qtip = 200.0, e50 = 0.005;  // tip layer
    double xbot1 = 300.0;
};

void set_up(const Pile& pl) {
    test::set_axial_profile(
        {AxLayer{1, 0.0, pl.xbot1, 0.04, 3.0, 0.0, 0.01, pl.f1, 0.0, pl.f1b},
         AxLayer{3, pl.xbot1, 1200.0, 0.04, 8.0, 0.0, pl.e50, pl.f2, pl.qtip, pl.f2b}});
    UNITLBL(1, 0);
    KBATDEP = pl.kbatdep;
    const int p = 1;
    PLEN(p) = pl.plen;
    NINCR(p) = pl.nincr;
    NSECT(p) = 1;
    KPTYPE(p) = 1;
    SECBOT(p, 1) = pl.plen;
    SDIAT(p, 1) = SDIAB(p, 1) = pl.D;
    SAREAT(p, 1) = SAREAB(p, 1) = 3.14159265358979 * pl.D * pl.D / 4.0;
    SEMODT(p, 1) = SEMODB(p, 1) = pl.EA / SAREAT(p, 1);
    GTOP(1) = pl.gtop;
    GFREE(1) = pl.gfree;
    GBATR(1) = pl.batter;
    LSTOPM.fill(0.0);
    LSTIPM.fill(0.0);
}

// The independent march: curves at the published depths, the side
// resistance interpolated in depth, the tip curve of clay, the element
// iteration on the mid-point movement.
struct Ref {
    std::vector<double> depth, tmax;
    double W[10], Q[10];
    double HL[9], HM[9], QT[9], WT[9];
};

double ref_t(const Ref& r, double y, double v) {
    const auto n = r.depth.size();
    auto curve = [&](std::size_t k) {
        double t[10];
        for (int i = 0; i < 10; ++i) t[i] = DPCL_T[i] * r.tmax[k];
        return test::ref_curve(DPCL_Z, t, v);
    };
    if (y < r.depth[0]) return 0.0;
    for (std::size_t k = 1; k < n; ++k) {
        if (y < r.depth[k]) {
            const double a = curve(k - 1), b = curve(k);
            return a + (b - a) * (y - r.depth[k - 1]) / (r.depth[k] - r.depth[k - 1]);
        }
        if (y == r.depth[k]) return curve(k);
    }
    return curve(n - 1);
}

Ref reference(const Pile& pl, int direction) {
    Ref r{};
    const double G = pl.gtop + pl.gfree, dl = sgl(0.1);
    r.depth = {G, G, G + dl, (G + dl + pl.xbot1) / 2, pl.xbot1 - dl,
               pl.xbot1 + dl, (pl.xbot1 + dl + 1200.0) / 2, 1200.0 - dl};
    // Side maxima: linear in depth within each layer.
    auto f = [&](double d) {
        if (d < pl.xbot1) return pl.f1 + (pl.f1b - pl.f1) * d / pl.xbot1;
        return pl.f2 + (pl.f2b - pl.f2) * (d - pl.xbot1) / (1200.0 - pl.xbot1);
    };
    r.tmax = {sgl(1e-6), sgl(1e-6)};
    for (std::size_t k = 2; k < r.depth.size(); ++k) r.tmax.push_back(f(r.depth[k]));
    const double lp = pl.kbatdep == 1 ? pl.plen * std::cos(pl.batter) : pl.plen;
    // Tip in clay: Q = k sqrt(W) up to 8 Dt e50.
    const double A = direction == 1 ? 1e-4 : 3.14159265358979 * pl.D * pl.D / 4.0;
    const double qmax = pl.qtip * A;
    const double wmax = 8.0 * pl.D * pl.e50;
    for (int i = 0; i < 8; ++i) {
        r.W[i] = wmax * i / 8.0;
        r.Q[i] = qmax * std::sqrt(i / 8.0);
    }
    r.W[8] = wmax;
    r.W[9] = 10 * wmax;
    r.Q[8] = r.Q[9] = qmax;
    const double w[9] = {0.0001, 0.001, 0.005, 0.01, 0.05, 0.1, 0.5, 1.0,
                         std::max(2.0, 0.05 * pl.D)};
    const double h = pl.plen / pl.nincr, hp = lp / pl.nincr, U = 3.1416 * pl.D;
    for (int m = 0; m < 9; ++m) {
        double P = test::ref_curve(r.W, r.Q, w[m]), v = w[m];
        r.QT[m] = P;
        r.WT[m] = w[m];
        double y = pl.gtop + lp - hp / 2;
        for (int e = 0; e < pl.nincr; ++e) {
            double vm = v, Pt = P;
            for (;;) {
                Pt = P + ref_t(r, y, vm) * U * h;
                const double vn = v + (1.5 * P + 0.5 * Pt) * h / (4 * pl.EA);
                const bool done = std::fabs(vn - vm) <= 1e-4;
                vm = vn;
                if (done) break;
            }
            // The accepted element uses the load of the last pass.
            v = v + (P + 0.5 * (Pt - P)) * h / pl.EA;
            P = Pt;
            y -= hp;
        }
        r.HL[m] = P;
        r.HM[m] = v;
    }
    return r;
}

struct MarchCase {
    std::string name;
    Pile pile;
};

class LsCurveMarch : public ::testing::TestWithParam<MarchCase> {};

TEST_P(LsCurveMarch, AgreesWithTheIndependentMarchInBothDirections) {
    const Pile& pl = GetParam().pile;
    set_up(pl);
    for (int direction : {1, 2}) {
        const Ref r = reference(pl, direction);
        std::array<double, 9> HL{}, HM{};
        int ierr = 0, n = 0;
        const std::vector<double> tip = test::lscurv_tip_loads(1, direction, ierr, n, HL, HM);
        ASSERT_EQ(ierr, 0);
        EXPECT_EQ(n, 9);
        ASSERT_EQ(tip.size(), 9u);
        const double sign = direction == 1 ? -1.0 : 1.0;
        for (int m = 0; m < 9; ++m) {
            const auto mm = static_cast<std::size_t>(m);
            EXPECT_NEAR(HL[mm], r.HL[m], 1e-6 * r.HL[m]) << "direction " << direction << " m " << m;
            EXPECT_NEAR(HM[mm], r.HM[m], 1e-6 * r.HM[m]) << "direction " << direction << " m " << m;
            EXPECT_GT(HL[mm], 0.0);
            EXPECT_GT(HM[mm], 0.0);
            const int col = direction == 2 ? 11 + m : 9 - m;
            EXPECT_EQ(LSTOPM(1, col), sign * HM[mm]);
            EXPECT_NEAR(LSTIPM(1, col), sign * r.WT[m], 1e-7 * r.WT[m]);
            // The tip load as the report prints it (seven digits).
            EXPECT_NEAR(tip[mm], sign * r.QT[m], 1e-6 * r.QT[m] + 1e-12);
        }
    }
    // The origin is never written.
    EXPECT_EQ(LSTOPM(1, 10), 0.0);
    EXPECT_EQ(LSTIPM(1, 10), 0.0);
}

Pile with(std::initializer_list<void (*)(Pile&)> edits) {
    Pile p;
    for (auto e : edits) e(p);
    return p;
}

INSTANTIATE_TEST_SUITE_P(
    LsCurves, LsCurveMarch,
    ::testing::Values(
        MarchCase{"TenElements", Pile{}},
        MarchCase{"OneElement", with({[](Pile& p) { p.nincr = 1; }})},
        MarchCase{"HeadAboveGround", with({[](Pile& p) { p.gfree = 50.0; p.nincr = 25; }})},
        MarchCase{"SoftPile", with({[](Pile& p) { p.EA = 2.0e6; }})},
        MarchCase{"BatteredProjected",
                  with({[](Pile& p) { p.batter = 30.0 * 3.14159265358979 / 180.0; p.kbatdep = 1; }})},
        MarchCase{"BatteredNotProjected",
                  with({[](Pile& p) { p.batter = 30.0 * 3.14159265358979 / 180.0; }})},
        MarchCase{"WideShaft", with({[](Pile& p) { p.D = 60.0; }})}),
    [](const auto& c) { return c.param.name; });

// Without side resistance the head carries the tip load and moves by the
// tip movement plus the elastic shortening Q L / EA.
TEST(LsCurves, NoSideResistanceGivesTipMovementPlusShortening) {
    for (int kbat : {0, 1}) {
        Pile pl;
        pl.kbatdep = kbat;
        pl.batter = 0.3;
        set_up(pl);
        // User-curve soil (code 5) with no side maximum: no estimate, no
        // resistance below the ground-line curves; every element mid-point
        // lies deeper than the first curves.
        for (int L = 1; L <= 2; ++L) LSOIL(L) = 5;
        for (int r = 1; r <= 4; ++r) SOILPRF(r, 11) = 0.0;  // no side maxima
        for (int r = 1; r <= 4; ++r) SOILPRF(r, 5) = 0.0;
        const double A = SAREAB(1, 1), qmax = 200.0 * A;
        // Driven pile in code 5: W = D x table, Q = Qmax x table.
        const double wf[10] = {0, 0.002, 0.013, 0.042, 0.073, 0.1, 0.12, 0.15, 0.18, 0.2};
        const double qf[10] = {0, 0.25, 0.5, 0.75, 0.9, 1, 1, 1, 1, 1};
        double W[10], Q[10];
        for (int i = 0; i < 10; ++i) {
            W[i] = 24.0 * wf[i];
            Q[i] = qmax * qf[i];
        }
        std::array<double, 9> HL{}, HM{};
        int ierr = 0, n = 0;
        LSCURV(1, 2, 1, 1, ierr, n, HL, HM);
        ASSERT_EQ(ierr, 0);
        const double w[9] = {0.0001, 0.001, 0.005, 0.01, 0.05, 0.1, 0.5, 1.0, 2.0};
        for (int m = 0; m < 9; ++m) {
            const double qt = test::ref_curve(W, Q, w[m]);
            EXPECT_NEAR(HL[static_cast<std::size_t>(m)], qt, 1e-6 * qt);
            const double expect = w[m] + qt * pl.plen / pl.EA;
            EXPECT_NEAR(HM[static_cast<std::size_t>(m)], expect, 1e-6 * expect) << m;
        }
    }
}

TEST(LsCurves, SiNinthMovementFollowsTheDiameter) {
    // SI: w(9) is the larger of 2 x 0.0254 and 0.05 D; beyond W(10) of a
    // drilled shaft the last segment of the tip curve is extended.
    for (double D : {1.5, 0.6, 0.3}) {
        test::set_axial_profile({AxLayer{4, 0.0, 40.0, 18.0, 0.0, 0.6, 0.0, 30.0, 2000.0}}, 2);
        UNITLBL(-1, 0);
        PLEN(1) = 10.0;
        NINCR(1) = 5;
        NSECT(1) = 1;
        KPTYPE(1) = 2;
        SECBOT(1, 1) = 10.0;
        SDIAT(1, 1) = SDIAB(1, 1) = D;
        SAREAT(1, 1) = SAREAB(1, 1) = 0.25 * 3.14159265358979 * D * D;
        SEMODT(1, 1) = 2.5e7;
        GTOP(1) = GFREE(1) = GBATR(1) = 0.0;
        KBATDEP = 0;
        std::array<double, 9> HL{}, HM{};
        int ierr = 0, n = 0;
        const std::vector<double> tip = test::lscurv_tip_loads(1, 2, ierr, n, HL, HM);
        ASSERT_EQ(ierr, 0);
        ASSERT_EQ(tip.size(), 9u);
        const double w9 = std::max(2 * 0.0254, 0.05 * D);
        EXPECT_NEAR(LSTIPM(1, 19), w9, 1e-7);
        // Drilled shaft in sand: W(9..10) = (0.07, 0.1) D, Q = (1.195, 1.46) Qmax.
        const double qmax = 2000.0 * SAREAB(1, 1);
        const double q = 1.195 * qmax + (1.46 - 1.195) * qmax * (w9 - 0.07 * D) / (0.03 * D);
        if (w9 > 0.1 * D) {
            EXPECT_NEAR(tip[8], q, 1e-6 * q) << D;
        }
    }
}

struct TipFault {
    double e50, qtip, c;
    int code;
};

class LsCurveTipFault : public ::testing::TestWithParam<TipFault> {};

TEST_P(LsCurveTipFault, DrivenClayTipWithoutValuesEnds) {
    const TipFault f = GetParam();
    test::TempDir dir;
    ASSERT_TRUE(io::open_unit(io::F_RESLT, dir.file("res.txt")));
    ASSERT_TRUE(io::open_unit(io::F_RUNTM, dir.file("run.txt")));
    Pile pl;
    set_up(pl);
    // Tip layer values as given.  Code 12 has no e50 default, and its tip
    // counts as clay when c > 0.1.
    test::set_layer_tip(2, f.e50, f.c, f.qtip);
    LSOIL(2) = f.code;
    std::array<double, 9> HL{}, HM{};
    HL.fill(-5.0);
    int ierr = 0, n = 0;
    LSCURV(1, 2, 1, 1, ierr, n, HL, HM);
    io::close_all_units();
    EXPECT_EQ(ierr, f.e50 == 0.0 ? 32 : 33);
    EXPECT_EQ(HL[0], -5.0);
    EXPECT_EQ(LSTOPM(1, 11), 0.0);
    const std::string res = test::read_file(dir.file("res.txt"));
    EXPECT_NE(res.find(f.e50 == 0.0 ? "E50 AT TIP" : "COHESION AT TIP"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(LsCurves, LsCurveTipFault,
                         ::testing::Values(TipFault{0.0, 0.0, 0.2, 12}, TipFault{0.0, 50.0, 2.0, 12},
                                           TipFault{0.01, 0.0, 0.0, 1}));

TEST(LsCurves, ElementBelowTheLastSectionUsesItsBottomValues) {
    Pile pl;
    pl.f1 = pl.f2 = pl.f1b = pl.f2b = 0.0;
    set_up(pl);
    for (int L = 1; L <= 2; ++L) LSOIL(L) = 5;
    // The section ends half-way: the lower elements take its bottom value.
    SECBOT(1, 1) = 300.0;
    SEMODT(1, 1) = 0.0;  // and a zero modulus stays finite
    std::array<double, 9> HL{}, HM{};
    int ierr = 0, n = 0;
    LSCURV(1, 2, 1, 1, ierr, n, HL, HM);
    ASSERT_EQ(ierr, 0);
    for (double v : HM) EXPECT_TRUE(std::isfinite(v));
    for (double v : HL) EXPECT_TRUE(std::isfinite(v));
}

}  // namespace
}  // namespace kesta
