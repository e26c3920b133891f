// Torque-rotation curves against an independent tip-to-head march, the
// closed form of a uniform torque transfer, the tip check, and the
// torque-rotation curves at the plot nodes.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "curves/axcurves.h"
#include "curves/curvefile.h"
#include "input/lookups.h"
#include "input/units.h"
#include "io/files.h"
#include "model/input.h"
#include "model/working.h"
#include "tests/curves/axfixture.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

using test::AxLayer;
using test::sgl;

const double DPCL_Z[10] = {0, 0.01, 0.02, 0.04, 0.06, 0.08, 0.12, 0.16, 0.5, 10.0};
const double DPCL_T[10] = {0, 0.18, 0.38, 0.79, 0.97, 1.0, 0.97, 0.93, 0.93, 0.93};
const double ZK[9] = {0.0001, 0.001, 0.005, 0.01, 0.05, 0.1, 0.5, 1.0, 2.0};

struct TPile {
    double plen = 600.0, D = 24.0, gtop = 0.0, gfree = 0.0;
    double gj1 = 4.0e11, gj2 = 2.0e11, gj3 = 1.0e11;  // GJ at the head, section boundary, tip
    int nincr = 12;
    double f1 = 2.0, f1b = 4.0, f2 = 6.0, f2b = 9.0;
    double xbot1 = 240.0;
};

// Driven pile of two sections (boundary at mid-length) in two clay layers.
void set_up(const TPile& pl) {
    test::set_axial_profile(
        {AxLayer{1, 0.0, pl.xbot1, 0.04, 3.0, 0.0, 0.01, pl.f1, 0.0, pl.f1b},
         AxLayer{3, pl.xbot1, 1200.0, 0.04, 8.0, 0.0, 0.005, pl.f2, 100.0, pl.f2b}});
    UNITLBL(1, 0);
    KBATDEP = 0;
    PLEN(1) = pl.plen;
    NINCR(1) = pl.nincr;
    NSECT(1) = 2;
    KPTYPE(1) = 1;
    SECTOP(1, 1) = 0.0;
    SECBOT(1, 1) = SECTOP(1, 2) = pl.plen / 2;
    SECBOT(1, 2) = pl.plen;
    for (int j = 1; j <= 2; ++j) {
        SDIAT(1, j) = SDIAB(1, j) = pl.D;
        SAREAT(1, j) = SAREAB(1, j) = 452.0;
    }
    SGJT(1, 1) = pl.gj1;
    SGJB(1, 1) = SGJT(1, 2) = pl.gj2;
    SGJB(1, 2) = pl.gj3;
    SECSENT(1);
    GTOP(1) = pl.gtop;
    PILEX(1) = pl.gtop;
    GFREE(1) = pl.gfree;
    GBATR(1) = 0.0;
    IPROP(1) = 1;
}

// The reference march: curve depths below the head, side maxima linear in
// depth, unit transfer interpolated in depth and movement.
struct TRef {
    std::vector<double> d, f;
    double TH[9], RH[9];
};

double ref_t(const TRef& r, double s, double u) {
    auto curve = [&](std::size_t k) {
        double t[10];
        for (int i = 0; i < 10; ++i) t[i] = DPCL_T[i] * r.f[k];
        return test::ref_curve(DPCL_Z, t, u);
    };
    if (s < r.d[0]) return 0.0;
    for (std::size_t k = 1; k < r.d.size(); ++k) {
        if (s < r.d[k]) {
            const double a = curve(k - 1), b = curve(k);
            return a + (b - a) * (s - r.d[k - 1]) / (r.d[k] - r.d[k - 1]);
        }
        if (s == r.d[k]) return curve(k);
    }
    return curve(r.d.size() - 1);
}

TRef reference(const TPile& pl) {
    TRef r{};
    const double dl = sgl(0.1), g = pl.gtop + pl.gfree;
    const double x[6] = {g + dl, (g + dl + pl.xbot1) / 2, pl.xbot1 - dl,
                         pl.xbot1 + dl, (pl.xbot1 + dl + 1200.0) / 2, 1200.0 - dl};
    for (int k = 0; k < 6; ++k) {
        r.d.push_back(x[k] - pl.gtop);
        const double f = x[k] < pl.xbot1
                             ? pl.f1 + (pl.f1b - pl.f1) * x[k] / pl.xbot1
                             : pl.f2 + (pl.f2b - pl.f2) * (x[k] - pl.xbot1) / (1200.0 - pl.xbot1);
        r.f.push_back(k == 0 ? 1e-6 : f);
    }
    auto gj = [&](double s) {
        const double half = pl.plen / 2;
        return s <= half ? pl.gj1 + (pl.gj2 - pl.gj1) * s / half
                         : pl.gj2 + (pl.gj3 - pl.gj2) * (s - half) / half;
    };
    const double rr = pl.D / 2, F = 3.1416 * pl.D * rr, h = pl.plen / pl.nincr;
    for (int k = 0; k < 9; ++k) {
        double T = 0.0, th = ZK[k] / rr;
        for (int e = 0; e < pl.nincr; ++e) {
            const double s = pl.plen - h / 2 - e * h;
            double thm = th, Tt = T, tht = th;
            for (;;) {
                const double dT = ref_t(r, s, rr * thm) * F * h;
                Tt = T + dT;
                tht = th + (T + dT / 2) * h / gj(s);
                const double next = th + (0.5 * (T + Tt) + T) * 0.25 * h / gj(s);
                const bool done = std::fabs(next - thm) <= 1e-4;
                thm = next;
                if (done) break;
            }
            T = Tt;
            th = tht;
        }
        r.TH[k] = T;
        r.RH[k] = th;
    }
    return r;
}

struct TCase {
    std::string name;
    TPile pile;
};

TPile tp(double gfree, int nincr, double gj3) {
    TPile p;
    p.gfree = gfree;
    p.nincr = nincr;
    p.gj3 = gj3;
    return p;
}

class TrCurveMarch : public ::testing::TestWithParam<TCase> {};

TEST_P(TrCurveMarch, AgreesWithTheIndependentMarchInBothDirections) {
    const TPile& pl = GetParam().pile;
    set_up(pl);
    const TRef r = reference(pl);
    for (int direction : {1, 2}) {
        std::array<double, 9> TH{}, RH{};
        int ierr = 0, n = 0;
        TRCURV(1, direction, 1, 1, ierr, n, TH, RH);
        ASSERT_EQ(ierr, 0);
        EXPECT_EQ(n, 9);
        for (std::size_t k = 0; k < 9; ++k) {
            EXPECT_NEAR(TH[k], r.TH[k], 1e-6 * r.TH[k]) << GetParam().name << " k " << k;
            EXPECT_NEAR(RH[k], r.RH[k], 1e-6 * r.RH[k]) << GetParam().name << " k " << k;
            EXPECT_GT(TH[k], 0.0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(TrCurves, TrCurveMarch,
                         ::testing::Values(TCase{"Plain", TPile{}},
                                           TCase{"HeadAboveGround", tp(60.0, 20, 1.0e11)},
                                           TCase{"OneSegment", tp(0.0, 1, 1.0e11)},
                                           TCase{"SoftTwist", tp(0.0, 12, 2.0e8)}),
                         [](const auto& c) { return c.param.name; });

// A uniform unit transfer along the whole embedded length: the head torque
// is q L and the head rotation the tip rotation plus q L^2 / (2 GJ).
TEST(TrCurves, UniformTransferMatchesTheClosedForm) {
    TPile pl;
    pl.D = 12.0;
    pl.gj1 = pl.gj2 = pl.gj3 = 5.0e9;
    pl.xbot1 = 1.0;  // a thin first layer: every mid-point lies in layer 2
    set_up(pl);
    // User-curve soil, driven: the shape normalised by the diameter, flat at
    // 0.8 of the maximum beyond 0.02 D.
    LSOIL(1) = LSOIL(2) = 5;
    for (int r = 1; r <= 4; ++r) SOILPRF(r, 11) = 3.0;
    std::array<double, 9> TH{}, RH{};
    int ierr = 0, n = 0;
    TRCURV(1, 2, 1, 1, ierr, n, TH, RH);
    ASSERT_EQ(ierr, 0);
    const double r = 6.0, q = 0.8 * 3.0 * 3.1416 * 12.0 * r, L = 600.0;
    for (std::size_t k = 6; k < 9; ++k) {  // tip movements at or beyond 0.02 D
        EXPECT_NEAR(TH[k], q * L, 1e-6 * q * L) << k;
        const double rh = ZK[k] / r + q * L * L / (2.0 * 5.0e9);
        EXPECT_NEAR(RH[k], rh, 1e-6 * rh) << k;
    }
}

// Liquefied sand (code 11) carries the clay shape of its pile type, so a
// layer of it transfers torque exactly like a soft clay layer with the same
// values, for driven piles and drilled shafts.
TEST(TrCurves, LiquefiedSandLayerTakesTheClayShape) {
    for (int kptype : {1, 2}) {
        std::array<double, 9> TH1{}, RH1{}, TH11{}, RH11{};
        int ierr = 0, n = 0;
        TPile pl;
        set_up(pl);
        KPTYPE(1) = kptype;
        TRCURV(1, 2, 1, 1, ierr, n, TH1, RH1);
        LSOIL(2) = 11;
        TRCURV(1, 2, 1, 1, ierr, n, TH11, RH11);
        ASSERT_EQ(ierr, 0);
        for (std::size_t k = 0; k < 9; ++k) {
            EXPECT_GT(TH11[k], 0.0);
            EXPECT_EQ(TH11[k], TH1[k]);
            EXPECT_EQ(RH11[k], RH1[k]);
        }
    }
}

struct TipCase {
    int code;
    double e50, c, qtip;
    int kptype, direction;
    int expect;
};

class TrCurveTip : public ::testing::TestWithParam<TipCase> {};

TEST_P(TrCurveTip, TipCheckOfADrivenPileInClay) {
    const TipCase t = GetParam();
    test::TempDir dir;
    ASSERT_TRUE(io::open_unit(io::F_RESLT, dir.file("res.txt")));
    ASSERT_TRUE(io::open_unit(io::F_RUNTM, dir.file("run.txt")));
    TPile pl;
    set_up(pl);
    KPTYPE(1) = t.kptype;
    LSOIL(2) = t.code;
    test::set_layer_tip(2, t.e50, t.c, t.qtip);
    std::array<double, 9> TH{}, RH{};
    TH.fill(-3.0);
    int ierr = 0, n = 0;
    TRCURV(1, t.direction, 1, 1, ierr, n, TH, RH);
    io::close_all_units();
    EXPECT_EQ(ierr, t.expect) << "code " << t.code;
    const std::string res = test::read_file(dir.file("res.txt"));
    const std::string run = test::read_file(dir.file("run.txt"));
    if (t.expect == 0) {
        EXPECT_GT(TH[0], 0.0);
        EXPECT_EQ(res, "");
        return;
    }
    EXPECT_EQ(TH[0], -3.0);
    const std::string msg =
        t.expect == 34 ? "THE VALUE OF E50 AT TIP OF PILE IS EQUAL TO ZERO, TR CURVE"
                       : "THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, TR CURVE";
    const std::string block = "\n                             **** WARNING ****\n     " + msg + "\n";
    EXPECT_EQ(res, block);
    EXPECT_EQ(run, block);
}

INSTANTIATE_TEST_SUITE_P(
    TrCurves, TrCurveTip,
    ::testing::Values(TipCase{1, 5e-15, 3.0, 0.0, 1, 2, 34},   // e50 tested first
                      TipCase{3, 0.005, 0.0, 0.0, 1, 1, 35},
                      TipCase{14, 0.0, 0.0, 0.0, 1, 2, 35},    // default e50, no cohesion
                      TipCase{6, 0.005, 0.0, 0.0, 1, 2, 35},   // limestone: 9 c A when no tip value
                      TipCase{6, 0.005, 0.0, 50.0, 1, 2, 0},   // limestone with a tip value
                      TipCase{3, 0.005, 0.0, 0.0, 2, 2, 0},    // drilled shafts are not checked
                      TipCase{4, 0.0, 0.0, 0.0, 1, 2, 0},      // nor sand tips
                      TipCase{3, 0.005, 2.0, 0.0, 1, 1, 0}));

TEST(TrCurves, ZeroRigidityWritesTheMessageAndStaysFinite) {
    test::TempDir dir;
    ASSERT_TRUE(io::open_unit(io::F_RESLT, dir.file("res.txt")));
    ASSERT_TRUE(io::open_unit(io::F_RUNTM, dir.file("run.txt")));
    TPile pl;
    pl.gj1 = 0.0;
    set_up(pl);
    SGJT(1, 2) = 0.0;
    SGJB(1, 2) = 0.0;
    std::array<double, 9> TH{}, RH{};
    int ierr = 0, n = 0;
    TRCURV(1, 2, 1, 1, ierr, n, TH, RH);
    io::close_all_units();
    EXPECT_EQ(ierr, 0);
    const std::string msg = "\n\n       ERROR!!!     GJ(TORSIONAL RIGIDITY) IS ZERO\n\n\n";
    EXPECT_EQ(test::read_file(dir.file("res.txt")), msg + msg);
    EXPECT_EQ(test::read_file(dir.file("run.txt")), msg + msg);
    for (std::size_t k = 0; k < 9; ++k) {
        EXPECT_TRUE(std::isfinite(TH[k]));
        EXPECT_TRUE(std::isfinite(RH[k]));
    }
}

// ---- plot-node curves ------------------------------------------------------
// Half-segment curve at mid-point m: rotations z / r, torques
// t pi D sp r / 2 of the driven clay shape with the profile maximum at m.
struct Half {
    double rot[10], trq[10];
};

Half ref_half(const TPile& pl, double m, double D, double sp) {
    Half h{};
    const double f = m < pl.xbot1 ? pl.f1 + (pl.f1b - pl.f1) * m / pl.xbot1
                                  : pl.f2 + (pl.f2b - pl.f2) * (m - pl.xbot1) / (1200.0 - pl.xbot1);
    const double r = D / 2;
    for (int k = 0; k < 10; ++k) {
        h.rot[k] = DPCL_Z[k] / r;
        h.trq[k] = DPCL_T[k] * f * 3.14159265358979 * D * sp * r / 2;
    }
    return h;
}

// One node of the torsion block as written to the curve data file.
struct PlotNode {
    double depth = 0.0;
    int flag = 0, npts = 0;
    std::array<double, 10> rot{}, trq{};  // points 1..10 (written as 10..19)
};

// Runs TRPLOT for pile entry 1 into a text curve data file and reads the
// nodes back.
std::vector<PlotNode> plot_nodes(int nplinc) {
    NPLINC = nplinc;
    KPLOTBIN = 0;
    test::TempDir dir;
    EXPECT_TRUE(io::open_unit(io::F_CURVE, dir.file("c.crv")));
    int ierr = 0;
    TRPLOT(1, ierr);
    EXPECT_EQ(ierr, 0);
    io::close_unit(io::F_CURVE);
    std::istringstream in(test::read_file(dir.file("c.crv")));
    int pile = 0, count = 0, code = 0;
    in >> pile >> count >> code;
    EXPECT_EQ(count, nplinc + 1);
    EXPECT_EQ(code, 3);
    std::vector<PlotNode> nodes(static_cast<std::size_t>(count));
    for (PlotNode& n : nodes) {
        int v = 0;
        in >> v >> n.depth >> n.flag >> n.npts;
        for (int k = 1; k <= n.npts; ++k) {
            int idx = 0;
            double rot = 0.0, trq = 0.0;
            in >> idx >> rot >> trq;
            EXPECT_EQ(idx, k);
            if (k >= 10) {
                n.rot[static_cast<std::size_t>(k - 10)] = rot;
                n.trq[static_cast<std::size_t>(k - 10)] = trq;
            } else {
                // The negative half mirrors points 10 .. 2.
                EXPECT_LE(rot, 0.0);
            }
        }
    }
    return nodes;
}

void expect_curve(const PlotNode& n, const double* rot, const double* trq, const char* what) {
    for (std::size_t k = 0; k < 10; ++k) {
        EXPECT_NEAR(n.rot[k], rot[k], 1e-6 * std::fabs(rot[k])) << what << " point " << k + 1;
        EXPECT_NEAR(n.trq[k], trq[k], 1e-6 * std::fabs(trq[k]) + 1e-12) << what << " point " << k + 1;
    }
}

TEST(TrPlotNodes, FlagsHalvesSumsAndTheTip) {
    TPile pl;
    pl.gfree = 100.0;  // nodes at 0, 150, 300, 450, 600; the first mid-point (75) is above
    set_up(pl);
    // The upper section is wider, so its rotations are smaller.
    SDIAT(1, 1) = SDIAB(1, 1) = 36.0;
    SDIAT(1, 2) = SDIAB(1, 2) = 24.0;
    PI = 0.0;
    const double sp = 150.0;
    const std::vector<PlotNode> nodes = plot_nodes(4);
    EXPECT_EQ(PI, 3.1415927410125732);
    for (int v = 1; v <= 5; ++v) {
        const PlotNode& n = nodes[static_cast<std::size_t>(v - 1)];
        EXPECT_DOUBLE_EQ(n.depth, (v - 1) * sp);
        EXPECT_EQ(n.flag, v == 1 ? 0 : 1);
        EXPECT_EQ(n.npts, v == 1 ? 0 : 19);
    }
    for (std::size_t k = 0; k < 10; ++k) {
        EXPECT_EQ(nodes[0].rot[k], 0.0);
        EXPECT_EQ(nodes[0].trq[k], 0.0);
    }
    const Half h2 = ref_half(pl, 225.0, 36.0, sp), h3 = ref_half(pl, 375.0, 24.0, sp),
               h4 = ref_half(pl, 525.0, 24.0, sp);
    // Node 2: its own half alone.
    expect_curve(nodes[1], h2.rot, h2.trq, "node 2");
    // Node 3: the half above reaches the smaller rotation and is the base.
    double t3[10];
    for (int k = 0; k < 10; ++k) t3[k] = h2.trq[k] + test::ref_curve(h3.rot, h3.trq, h2.rot[k]);
    expect_curve(nodes[2], h2.rot, t3, "node 3");
    // Node 4: equal rotations, the torques add point by point.
    double t4[10];
    for (int k = 0; k < 10; ++k) t4[k] = h4.trq[k] + h3.trq[k];
    expect_curve(nodes[3], h4.rot, t4, "node 4");
    // The tip: the lower half of the last segment.
    expect_curve(nodes[4], h4.rot, h4.trq, "tip");
    EXPECT_EQ(nodes[4].rot[0], 0.0);
    EXPECT_EQ(nodes[4].trq[0], 0.0);
}

TEST(TrPlotNodes, GroundLineNearTheTipAndAboveThePile) {
    TPile pl;
    pl.gfree = 600.0;  // only the tip's mid-point (675) lies below the ground line
    set_up(pl);
    std::vector<PlotNode> nodes = plot_nodes(4);
    for (int v = 1; v <= 4; ++v) EXPECT_EQ(nodes[static_cast<std::size_t>(v - 1)].flag, 0);
    // The tip announces its points but has no half above it: a zero curve.
    EXPECT_EQ(nodes[4].flag, 1);
    EXPECT_EQ(nodes[4].npts, 19);
    for (std::size_t k = 0; k < 10; ++k) EXPECT_EQ(nodes[4].trq[k], 0.0);
    GFREE(1) = 1000.0;
    nodes = plot_nodes(4);
    for (const PlotNode& n : nodes) {
        EXPECT_EQ(n.flag, 0);
        EXPECT_EQ(n.npts, 0);
    }
}

}  // namespace
}  // namespace kesta
