// The three-dimensional laterally loaded pile: against the closed-form beam
// on an elastic foundation, against the same difference system assembled and
// solved densely (the initial moduli below the ground line too), the
// non-closure rule and the coupling of the two planes, the moment-curvature
// sets of both bending planes and the closure tolerance, tip included,
// against the secant iteration on the dense system.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <complex>
#include <string>
#include <vector>

#include "io/files.h"
#include "model/control.h"
#include "model/loads.h"
#include "model/pile_work.h"
#include "model/soilmov.h"
#include "pile/llp3d.h"
#include "tests/pile/beamref.h"
#include "tests/pile/fdreference.h"
#include "tests/pile/pilefixture.h"
#include "tests/support/fresh_state.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

struct Heads {
    double V1 = 0.0, V2 = 0.0, M1 = 0.0, M2 = 0.0;
    int ierr = 0;
};

Heads solve(int pile, double yh, double th1, double zh, double th2, double P) {
    Heads r;
    const std::array<double, 6> dloc{};
    const std::array<double, 36> tmat{};
    PileSlots axd, axf;
    LLP3D(pile, yh, th1, zh, th2, P, 0.0, r.V1, r.V2, r.M1, r.M2, r.ierr, dloc, tmat, axd, axf, PileAsk{.share = 1.0});
    return r;
}

// ---- closed form ---------------------------------------------------------------

using test::BeamOnFoundation;

struct HeadCase {
    const char* name;
    int code1;
    double yh, th1, ks1;
    int code2;
    double zh, th2, ks2;
};

class Llp3dClosedForm : public ::testing::TestWithParam<HeadCase> {};

constexpr double EI0 = 1.0e10, K0 = 1000.0, L0 = 190.0;

// Relative errors of (V1, M1, V2, M2) for n increments, on straight input
// p-y curves or on the elastic subgrade criterion (code 12, p = b k y) with
// the head 1 below the ground line, so that the head node has its spring.
std::array<double, 4> errors(const HeadCase& c, int n, bool subgrade) {
    test::pile_defaults();
    test::set_uniform(1, L0, n, EI0);
    if (subgrade) {
        const double b = 12.0;
        test::set_profile({test::SoilLayer{12, 0.0, 1000.0, K0 / b, 0.04, 0.0, 0.02, 0.0}});
        EXPECT_EQ(test::set_pile3d(2, 1, 5.0), 0);
        GFREE(2) = -1.0;
    } else {
        test::set_linear_pyset(1, {0.0, 1000.0}, {K0, K0});
        EXPECT_EQ(test::set_pile3d(2, 1, 0.0, 1), 0);
    }
    ICONN(2) = c.code1;
    PSPRING(2) = c.ks1;
    ICONNZ(2) = c.code2;
    PSPRY(2) = c.ks2;
    const Heads r = solve(2, c.yh, c.th1, c.zh, c.th2, 0.0);
    EXPECT_EQ(r.ierr, 0);
    EXPECT_EQ(KSTAT, KSTAT_NONE);
    // First plane: slope -th1; second plane: slope -th2.
    BeamOnFoundation b1{EI0, K0, L0, c.code1, c.yh, -c.th1, c.ks1};
    BeamOnFoundation b2{EI0, K0, L0, c.code2, c.zh, -c.th2, c.ks2};
    b1.solve();
    b2.solve();
    const double ms1 = EI0 * b1.beta * b1.beta * std::fabs(c.yh);
    const double ms2 = EI0 * b2.beta * b2.beta * std::fabs(c.zh);
    return {std::fabs(r.V1 - b1.force()) / std::fabs(b1.force()),
            std::fabs(r.M1 - b1.moment()) / std::max(std::fabs(b1.moment()), ms1),
            std::fabs(r.V2 - b2.force()) / std::fabs(b2.force()),
            std::fabs(r.M2 - b2.moment()) / std::max(std::fabs(b2.moment()), ms2)};
}

TEST_P(Llp3dClosedForm, HeadForcesWithinTheDifferenceErrorAndSecondOrder) {
    const HeadCase c = GetParam();
    for (bool subgrade : {false, true}) {
        const auto coarse = errors(c, 50, subgrade);  // beta h = 0.048
        const auto fine = errors(c, 100, subgrade);   // beta h = 0.024
        for (int q = 0; q < 4; ++q) {
            EXPECT_LT(coarse[q], 2e-3) << c.name << " quantity " << q << " subgrade " << subgrade;
            // A pinned head moment is zero in both; elsewhere the error falls as h^2.
            if (coarse[q] > 1e-9) {
                const double ratio = coarse[q] / fine[q];
                EXPECT_GT(ratio, 3.2) << c.name << " quantity " << q;
                EXPECT_LT(ratio, 4.8) << c.name << " quantity " << q;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Heads, Llp3dClosedForm,
    ::testing::Values(HeadCase{"pinned_fixed", 1, 0.5, 0.0, 0.0, 2, -0.3, 0.002, 0.0},
                      HeadCase{"spring_pinned", 3, 0.4, -0.001, 2.0e9, 1, 0.2, 0.0, 0.0},
                      HeadCase{"fixed_spring", 2, 0.1, -0.003, 0.0, 0, -0.25, -0.002, 5.0e8}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(Llp3d, SpringHeadLimitsArePinnedAndFixed) {
    auto run = [](int code, double ks) {
        test::pile_defaults();
        test::set_uniform(1, L0, 50, EI0);
        test::set_linear_pyset(1, {0.0, 1000.0}, {K0, K0});
        test::set_pile3d(2, 1, 0.0, 1);
        ICONN(2) = code;
        PSPRING(2) = ks;
        return solve(2, 0.5, 0.001, 0.0, 0.0, 0.0);
    };
    const Heads pinned = run(1, 0.0), free_spring = run(3, 0.0);
    EXPECT_NEAR(pinned.M1, 0.0, 1e-6 * std::fabs(pinned.V1) * L0);
    EXPECT_NEAR(free_spring.V1, pinned.V1, 1e-9 * std::fabs(pinned.V1));
    EXPECT_NEAR(free_spring.M1, pinned.M1, 1e-6 * std::fabs(pinned.V1) * L0);
    const Heads fixed = run(2, 0.0), stiff = run(3, 1.0e20);
    EXPECT_NEAR(stiff.V1, fixed.V1, 1e-6 * std::fabs(fixed.V1));
    EXPECT_NEAR(stiff.M1, fixed.M1, 1e-6 * std::fabs(fixed.M1));
}

// ---- the difference system solved densely --------------------------------------

TEST(Llp3d, AgreesWithTheDenseDifferenceSystem) {
    const int n = 20;
    const double L = 400.0, h = L / n, gtop = 24.0, P = 2.0e5;
    test::pile_defaults();
    // Two tapered sections, different on the two axes.
    test::set_sections(1, L, n,
                       {test::Section{0.0, 150.0, 4.0e10, 3.0e10, 2.0e10, 2.5e10},
                        test::Section{150.0, L, 2.0e10, 1.0e10, 1.5e10, 0.5e10}});
    // Moduli 500 at the head's depth rising to 2500 at 524 below the origin.
    test::set_linear_pyset(1, {gtop, gtop + 500.0}, {500.0, 2500.0});
    ASSERT_EQ(test::set_pile3d(2, 1, gtop, 1), 0);
    ICONN(2) = 3;
    PSPRING(2) = 4.0e9;
    ICONNZ(2) = 2;
    NDLNOD(2) = n + 1;
    test::PlaneData d1, d2;
    for (int j = 0; j <= n; ++j) {
        const double x = h * j;
        DLDEP(2, j + 1) = x;
        DLY(2, j + 1) = 3.0 + 0.01 * x;
        DLZ(2, j + 1) = j < 10 ? -2.0 : 1.0;
        auto lerp = [&](double t0, double b0, double top, double bot) {
            return t0 + (x - top) * ((b0 - t0) / (bot - top));
        };
        d1.EI.push_back(x <= 150.0 ? lerp(4.0e10, 3.0e10, 0.0, 150.0) : lerp(2.0e10, 1.0e10, 150.0, L));
        d2.EI.push_back(x <= 150.0 ? lerp(2.0e10, 2.5e10, 0.0, 150.0) : lerp(1.5e10, 0.5e10, 150.0, L));
        const double es = 500.0 + 2000.0 * x / 500.0;
        d1.Es.push_back(es);
        d2.Es.push_back(es);
        d1.w.push_back(DLY(2, j + 1));
        d2.w.push_back(DLZ(2, j + 1));
    }
    DLDEP(2, n + 1) = L;
    const double yh = 0.3, th1 = 0.002, zh = -0.2, th2 = 0.001;
    d1.code = 3; d1.yh = yh; d1.slope = -th1; d1.Ks = 4.0e9;
    d2.code = 2; d2.yh = zh; d2.slope = -th2; d2.Ks = 0.0;
    const Heads r = solve(2, yh, th1, zh, th2, P);
    ASSERT_EQ(r.ierr, 0);
    EXPECT_EQ(KSTAT, KSTAT_NONE);
    const test::PlaneResult e1 = test::dense_plane(d1, n, h, P), e2 = test::dense_plane(d2, n, h, P);
    EXPECT_NEAR(r.V1, e1.V, 1e-11 * std::fabs(e1.V));
    EXPECT_NEAR(r.M1, e1.M, 1e-11 * std::fabs(e1.M));
    EXPECT_NEAR(r.V2, e2.V, 1e-11 * std::fabs(e2.V));
    EXPECT_NEAR(r.M2, e2.M, 1e-11 * std::fabs(e2.M));
}

// An H-pile, stiff about one axis and four times softer about the other,
// on straight curves: the springs LLP3D keeps hold each plane's own
// rigidity, and the one solution on them at other head displacements is the
// dense difference system of each plane on its own rigidity.
TEST(Llp3d, SolutionOnKeptSpringsBendsEachPlaneOnItsOwnRigidity) {
    const int n = 30;
    const double L = 360.0, h = L / n, P = 1.0e5, k = 800.0;
    const double EI1 = 8.0e10, EI2 = 2.0e10;
    test::pile_defaults();
    test::set_sections(1, L, n, {test::Section{0.0, L, EI1, EI1, EI2, EI2}});
    test::set_linear_pyset(1, {0.0, 1000.0}, {k, k});
    ASSERT_EQ(test::set_pile3d(2, 1, 0.0, 1), 0);
    ICONN(2) = ICONNZ(2) = 2;

    const std::array<double, 6> dloc{};
    const std::array<double, 36> tmat{};
    PileSlots axd, axf;
    LlpSprings kept;
    Heads at;
    LLP3D(2, 0.4, 0.0, -0.25, 0.0, P, 0.0, at.V1, at.V2, at.M1, at.M2, at.ierr, dloc, tmat, axd,
          axf, PileAsk{.share = 1.0}, &kept);
    ASSERT_EQ(at.ierr, 0);
    EXPECT_EQ(kept.EI1(4), EI1);
    EXPECT_EQ(kept.EI2(4), EI2);

    const double yh = 0.1, th1 = 0.001, zh = 0.3, th2 = -0.002;
    Heads r;
    llp3d_on_springs(2, yh, th1, zh, th2, P, r.V1, r.V2, r.M1, r.M2, axd, axf, PileAsk{.share = 1.0}, kept);
    test::PlaneData d1, d2;
    for (int j = 0; j <= n; ++j) {
        d1.EI.push_back(EI1);
        d2.EI.push_back(EI2);
        for (test::PlaneData* d : {&d1, &d2}) {
            d->Es.push_back(k);
            d->w.push_back(0.0);
        }
    }
    d1.code = 2; d1.yh = yh; d1.slope = -th1; d1.Ks = 0.0;
    d2.code = 2; d2.yh = zh; d2.slope = -th2; d2.Ks = 0.0;
    const test::PlaneResult e1 = test::dense_plane(d1, n, h, P), e2 = test::dense_plane(d2, n, h, P);
    // The planes differ enough for a swapped or shared rigidity to show.
    ASSERT_GT(std::fabs(e1.M / yh - e2.M / zh), 0.1 * std::fabs(e2.M / zh));
    EXPECT_NEAR(r.V1, e1.V, 1e-10 * std::fabs(e1.V));
    EXPECT_NEAR(r.M1, e1.M, 1e-10 * std::fabs(e1.M));
    EXPECT_NEAR(r.V2, e2.V, 1e-10 * std::fabs(e2.V));
    EXPECT_NEAR(r.M2, e2.M, 1e-10 * std::fabs(e2.M));
}

// The first solution (MAXITP = 1) of a pinned pile of 20 increments of 12
// with its head gtop below the origin, the ground line gfree below the head
// and the elastic subgrade (k = 50) from depth `top` down, against the dense
// difference system on the initial moduli: 0 above the top of the soil
// profile, k times the depth below the ground line from it down.
void first_solution_against_dense(double gtop, double gfree, double top) {
    const int n = 20;
    const double h = 12.0, k = 50.0;
    test::fresh_run();
    test::pile_defaults();
    test::TempDir dir;
    ASSERT_TRUE(io::open_unit(io::F_RESLT, dir.file("res.txt")));
    ASSERT_TRUE(io::open_unit(io::F_RUNTM, dir.file("run.txt")));
    test::set_uniform(1, n * h, n, EI0);
    test::set_profile({test::SoilLayer{12, top, 1000.0, k, 0.04, 0.0, 0.02, 0.0}});
    ASSERT_EQ(test::set_pile3d(2, 1, gtop), 0);
    GFREE(2) = gfree;
    ICONN(2) = ICONNZ(2) = 1;
    MAXITP = 1;
    const Heads r = solve(2, 0.4, 0.0, -0.1, 0.0, 0.0);
    io::close_unit(io::F_RESLT);
    io::close_unit(io::F_RUNTM);
    ASSERT_EQ(r.ierr, 0);
    test::PlaneData d1, d2;
    for (int j = 0; j <= n; ++j) {
        const double z = gtop + h * j;
        const double es = z >= top ? k * (z - gtop - gfree) : 0.0;
        for (test::PlaneData* d : {&d1, &d2}) {
            d->EI.push_back(EI0);
            d->Es.push_back(es);
            d->w.push_back(0.0);
        }
    }
    d1.code = d2.code = 1;
    d1.yh = 0.4;
    d2.yh = -0.1;
    d1.slope = d2.slope = d1.Ks = d2.Ks = 0.0;
    const test::PlaneResult e1 = test::dense_plane(d1, n, h, 0.0);
    const test::PlaneResult e2 = test::dense_plane(d2, n, h, 0.0);
    EXPECT_NEAR(r.V1, e1.V, 1e-10 * std::fabs(e1.V));
    EXPECT_NEAR(r.M1, e1.M, 1e-10 * std::fabs(e1.V) * h);
    EXPECT_NEAR(r.V2, e2.V, 1e-10 * std::fabs(e2.V));
}

// A node exactly at the profile top counts as below it (the lower layer's
// modulus).  The soil starts 60 below the head (node 6), or 1e-7 above or
// below that node.
TEST(Llp3d, InitialModuliStartAtANodeExactlyAtTheProfileTop) {
    for (double top : {60.0, 60.0 - 1e-7, 60.0 + 1e-7}) {
        SCOPED_TRACE(top);
        first_solution_against_dense(0.0, 0.0, top);
    }
}

// The initial modulus grows with the depth below the ground line, not below
// the head: the ground 18 above the head (the head node has its spring), or
// 30 below it between two nodes (the profile starting there), the head 36
// below the origin.
TEST(Llp3d, InitialModuliGrowWithTheDepthBelowTheGroundLine) {
    const double gtop = 36.0;
    for (double gfree : {-18.0, 30.0}) {
        SCOPED_TRACE(gfree);
        first_solution_against_dense(gtop, gfree, gtop + gfree);
    }
}

// ---- iteration ---------------------------------------------------------------------

TEST(Llp3d, NoClosureWithinMaxitpWritesTheWarningAndKeepsTheLastSolution) {
    test::TempDir dir;
    ASSERT_TRUE(io::open_unit(io::F_RESLT, dir.file("res.txt")));
    ASSERT_TRUE(io::open_unit(io::F_RUNTM, dir.file("run.txt")));
    test::pile_defaults();
    test::set_uniform(1, L0, 50, EI0);
    test::set_linear_pyset(1, {0.0, 1000.0}, {K0, K0});
    test::set_pile3d(7, 1, 0.0, 1);
    ICONN(7) = 1;
    const Heads closed = solve(7, 0.5, 0.0, 0.0, 0.0, 0.0);
    EXPECT_EQ(KSTAT, KSTAT_NONE);
    MAXITP = 1;  // the first solution is always repeated
    const Heads open = solve(7, 0.5, 0.0, 0.0, 0.0, 0.0);
    io::close_unit(io::F_RESLT);
    io::close_unit(io::F_RUNTM);
    EXPECT_EQ(KSTAT, KSTAT_PILE_OPEN);
    EXPECT_EQ(open.ierr, 0);
    // The first solution ran on the moduli at a vanishing deflection, which
    // for a straight curve are the final ones but for rounding.
    EXPECT_NEAR(open.V1, closed.V1, 1e-9 * std::fabs(closed.V1));
    EXPECT_NEAR(open.M1, closed.M1, 1e-9 * std::fabs(closed.V1) * L0);
    const std::string msg =
        "\n\n     ** WARNING **  NO CLOSURE OF A LLP AFTER     1  ITERATIONS          PILE GROUP    7\n";
    EXPECT_EQ(test::read_file(dir.file("res.txt")), msg);
    EXPECT_EQ(test::read_file(dir.file("run.txt")), msg);
}

TEST(Llp3d, ZeroHeadDisplacementsCloseAfterTheSecondSolution) {
    test::pile_defaults();
    test::set_uniform(1, L0, 20, EI0);
    test::set_linear_pyset(1, {0.0, 1000.0}, {K0, K0});
    test::set_pile3d(2, 1, 0.0, 1);
    ICONN(2) = 2;
    ICONNZ(2) = 1;
    MAXITP = 2;
    const Heads r = solve(2, 0.0, 0.0, 0.0, 0.0, 1.0e4);
    EXPECT_EQ(KSTAT, KSTAT_NONE);
    EXPECT_EQ(r.V1, 0.0);
    EXPECT_EQ(r.V2, 0.0);
    EXPECT_EQ(r.M1, 0.0);
    EXPECT_EQ(r.M2, 0.0);
}

// Soft clay and a round section: a head displacement of the same size in
// any lateral direction gives the same force in that direction.
TEST(Llp3d, SoftClayResponseTurnsWithTheHeadDisplacement) {
    test::pile_defaults();
    test::set_profile({test::SoilLayer{1, 0.0, 2000.0, 0.0, 0.04, 5.0, 0.02, 0.5}});
    test::set_uniform(1, 600.0, 40, 3.0e10);
    ASSERT_EQ(test::set_pile3d(2, 1, 0.0), 0);
    ICONN(2) = ICONNZ(2) = 2;
    TOLDEF = 1.0e-8;
    const Heads a = solve(2, 1.0, 0.0, 0.0, 0.0, 0.0);
    ASSERT_EQ(a.ierr, 0);
    ASSERT_EQ(KSTAT, KSTAT_NONE);
    EXPECT_GT(a.V1, 0.0);
    EXPECT_EQ(a.V2, 0.0);
    const double ang = 0.6;
    const Heads b = solve(2, std::cos(ang), 0.0, std::sin(ang), 0.0, 0.0);
    ASSERT_EQ(KSTAT, KSTAT_NONE);
    EXPECT_NEAR(b.V1, a.V1 * std::cos(ang), 1e-6 * a.V1);
    EXPECT_NEAR(b.V2, a.V1 * std::sin(ang), 1e-6 * a.V1);
    EXPECT_NEAR(b.M1, a.M1 * std::cos(ang), 1e-6 * std::fabs(a.M1));
    EXPECT_NEAR(b.M2, a.M1 * std::sin(ang), 1e-6 * std::fabs(a.M1));
    // Softening: twice the displacement gives less than twice the force.
    const Heads c = solve(2, 2.0, 0.0, 0.0, 0.0, 0.0);
    EXPECT_LT(c.V1, 2.0 * a.V1);
    EXPECT_GT(c.V1, a.V1);
}

// Elastic subgrade soil moving uniformly by m along Y, the pinned head
// displaced by the same m: the pile moves with the soil (y = m everywhere),
// so no spring is stretched and the pile carries no force, also where the
// head node and the tip have their springs (the ground above the head).
TEST(Llp3d, PileMovingWithTheSoilCarriesNoForce) {
    test::pile_defaults();
    const double k = 50.0, b = 12.0, m = 0.3;
    test::set_profile({test::SoilLayer{12, 0.0, 5000.0, k, 0.04, 0.0, 0.02, 0.0}});
    test::set_uniform(1, 400.0, 20, 3.0e10);
    ASSERT_EQ(test::set_pile3d(2, 1, 12.0), 0);
    GFREE(2) = -10.0;  // the ground 10 above the head: the head node has its spring
    PBETA(2) = std::acos(-1.0) / 2.0;
    ICONN(2) = ICONNZ(2) = 1;
    KANTYP = 3;
    NSMOV = 2;
    SMDEP(1) = 0.0;
    SMDEP(2) = 5000.0;
    SMOVY(1) = SMOVY(2) = m;
    SMOVZ(1) = SMOVZ(2) = 0.0;
    const Heads r = solve(2, m, 0.0, 0.0, 0.0, 0.0);
    NSMOV = 0;
    ASSERT_EQ(r.ierr, 0);
    EXPECT_EQ(KSTAT, KSTAT_NONE);
    const double h = 20.0, es = b * k;
    EXPECT_NEAR(r.V1, 0.0, 1e-9 * h * es * m);
    EXPECT_NEAR(r.M1, 0.0, 1e-9 * h * es * m * h);
    EXPECT_EQ(r.V2, 0.0);
}

// ---- moment-curvature sets in the two bending planes -----------------------------

// Set s: one axial-load level of a bilinear moment-curvature curve, E0 up to
// the curvature phiy, then the fraction `after` of E0.
void set_mphi(int s, double E0, double phiy, double after) {
    NMPLEV(s) = 1;
    MPHAXL(s, 1) = 0.0;
    NMPPT(s, 1) = 3;
    const double my = E0 * phiy;
    MPHPHI2(s, 1, 1) = 0.0;
    MPHM(s, 1, 1) = 0.0;
    MPHPHI2(s, 1, 2) = phiy;
    MPHM(s, 1, 2) = my;
    MPHPHI2(s, 1, 3) = 1.0;
    MPHM(s, 1, 3) = my + after * E0 * (1.0 - phiy);
}

// Pile entry 2 of property 1 whose first axis follows set `s1` and second
// axis set `s2` (0: elastic), fixed heads, on straight curves.
Heads mphi_pile(int s1, int s2, double yh, double zh, int keiprv) {
    test::pile_defaults();
    NMPSET = 1;
    KEIPRV = keiprv;
    set_mphi(1, EI0, 2.0e-5, 0.3);
    set_mphi(2, EI0, 5.0e-5, 0.5);
    test::set_sections(1, L0, 50, {test::Section{0.0, L0, EI0, EI0, EI0, EI0, 12.0, s1, s2}});
    test::set_linear_pyset(1, {0.0, 1000.0}, {K0, K0});
    EXPECT_EQ(test::set_pile3d(2, 1, 0.0, 1), 0);
    ICONN(2) = ICONNZ(2) = 2;
    const Heads r = solve(2, yh, 0.0, zh, 0.0, 0.0);
    EXPECT_EQ(r.ierr, 0);
    EXPECT_EQ(KSTAT, KSTAT_NONE);
    // Back to the state of a fresh run.
    NMPSET = 0;
    KEIPRV = 0;
    NMPLEV.fill(0);
    MPSET1.fill(0);
    MPSET2.fill(0);
    return r;
}

// The second plane takes its bending stiffness from its own set and its own
// curvature: a pile loaded along z with set A about its second axis answers
// as the pile loaded along y with set A about its first axis, whatever set
// the unloaded axis has; and the set changes the answer.
TEST(Llp3d, SecondPlaneFollowsItsOwnMomentCurvatureSet) {
    const double d = 0.5;
    for (int keiprv : {0, 1}) {
        SCOPED_TRACE(keiprv);
        const Heads z12 = mphi_pile(1, 2, 0.0, d, keiprv);  // z on set 2
        const Heads y21 = mphi_pile(2, 1, d, 0.0, keiprv);  // y on set 2
        const Heads z21 = mphi_pile(2, 1, 0.0, d, keiprv);  // z on set 1
        const Heads y12 = mphi_pile(1, 2, d, 0.0, keiprv);  // y on set 1
        EXPECT_NEAR(z12.V2, y21.V1, 1e-9 * std::fabs(y21.V1));
        EXPECT_NEAR(z12.M2, y21.M1, 1e-9 * std::fabs(y21.M1));
        EXPECT_NEAR(z21.V2, y12.V1, 1e-9 * std::fabs(y12.V1));
        EXPECT_NEAR(z21.M2, y12.M1, 1e-9 * std::fabs(y12.M1));
        EXPECT_EQ(z12.V1, 0.0);
        EXPECT_EQ(z12.M1, 0.0);
        // The two sets soften the pile differently, and both below the elastic pile.
        const Heads elastic = mphi_pile(0, 0, 0.0, d, keiprv);
        EXPECT_LT(std::fabs(z21.M2), 0.97 * std::fabs(z12.M2));
        EXPECT_LT(std::fabs(z12.M2), 0.97 * std::fabs(elastic.M2));
    }
}

// ---- the closure tolerance ----------------------------------------------------------

// Straight curves that soften at y = 0.05 to a tenth of their slope, the same
// at every depth.
void set_soft_pyset(double k) {
    const double p1 = k * 0.05;
    test::set_pyset(1, {test::PyCurve{0.0, {0.0, 0.05, 10.0}, {0.0, p1, p1 + 0.1 * k * 9.95}},
                        test::PyCurve{1000.0, {0.0, 0.05, 10.0}, {0.0, p1, p1 + 0.1 * k * 9.95}}});
}

// The secant modulus of those curves at deflection y, as the input-curve
// rule takes it: p(|y|)/|y| with |y| at least EPSDEF, p read back from the
// point at or beyond |y| along the segment before it.
double soft_modulus(double k, double y) {
    y = std::max(std::fabs(y), 1.0e-14);
    const double p1 = k * 0.05, p2 = p1 + 0.1 * k * 9.95;
    const double p = y <= 0.05 ? p1 - (p1 - 0.0) * (0.05 - y) / (0.05 - 0.0)
                               : p2 - (p2 - p1) * (10.0 - y) / (10.0 - 0.05);
    return p / y;
}

// The secant iteration of one plane solved with the dense reference: the
// first solution on the moduli at no deflection, then the moduli of the last
// solution, until every node moves by less than tol (never on the first
// solution).  Returns the number of solutions and the head force.
struct Closure {
    int solutions = 0;
    double V = 0.0;
    double least_margin = 1.0;  // smallest |change - tol| / tol met on the way
};

// The plane of a head with connection code `code` displaced by yh, on n
// increments of EI0 without loads; its moduli are set by soft_solution.
test::PlaneData soft_plane(int n, int code, double yh) {
    test::PlaneData d;
    d.code = code;
    d.yh = yh;
    d.slope = 0.0;
    d.Ks = 0.0;
    d.EI.assign(static_cast<std::size_t>(n + 1), EI0);
    d.w.assign(static_cast<std::size_t>(n + 1), 0.0);
    return d;
}

// The next solution of the secant iteration on the dense system: the moduli
// of the soft curves at the deflections y of the last solution (by node).
test::PlaneResult soft_solution(test::PlaneData& d, const std::vector<double>& y, int n, double h,
                                double k) {
    d.Es.clear();
    for (double v : y) d.Es.push_back(soft_modulus(k, v));
    return test::dense_plane(d, n, h, 0.0);
}

Closure reference_closure(int n, double h, double yh, double k, double tol) {
    test::PlaneData d = soft_plane(n, 2, yh);
    std::vector<double> y(static_cast<std::size_t>(n + 1), 0.0);
    Closure c;
    for (int m = 1; m <= 200; ++m) {
        const test::PlaneResult r = soft_solution(d, y, n, h, k);
        double change = 0.0;
        for (std::size_t j = 0; j < y.size(); ++j) change = std::max(change, std::fabs(r.y[j] - y[j]));
        y = r.y;
        c.solutions = m;
        c.V = r.V;
        if (m == 1) continue;
        c.least_margin = std::min(c.least_margin, std::fabs(change - tol) / tol);
        if (change < tol) break;
    }
    return c;
}

// The pile closes at the first solution whose deflections all moved by less
// than TOLDEF: the number of solutions it needs (the smallest MAXITP that
// lets it close) and its head force match the same secant iteration carried
// out on the dense difference system, for tolerances a decade apart.
TEST(Llp3d, ClosesAtTheFirstSolutionWithinTheClosureTolerance) {
    test::TempDir dir;
    ASSERT_TRUE(io::open_unit(io::F_RESLT, dir.file("res.txt")));
    ASSERT_TRUE(io::open_unit(io::F_RUNTM, dir.file("run.txt")));
    const int n = 40;
    const double k = 800.0, yh = 0.4;
    std::vector<int> counts;
    for (double tol : {1e-2, 1e-3, 1e-4, 1e-5, 1e-6, 1e-7}) {
        SCOPED_TRACE(tol);
        const Closure want = reference_closure(n, L0 / n, yh, k, tol);
        ASSERT_GT(want.least_margin, 1e-6);  // no change falls on the tolerance itself
        int solutions = 0;
        Heads closed;
        for (int m = 2; m <= 200 && solutions == 0; ++m) {
            test::fresh_run();
            test::pile_defaults();
            set_soft_pyset(k);
            test::set_uniform(1, L0, n, EI0);
            EXPECT_EQ(test::set_pile3d(2, 1, 0.0, 1), 0);
            ICONN(2) = ICONNZ(2) = 2;
            PMULTP(2) = PMULTY(2) = 1.0;
            TOLDEF = tol;
            MAXITP = m;
            const Heads r = solve(2, yh, 0.0, 0.0, 0.0, 0.0);
            if (KSTAT == KSTAT_NONE) solutions = m, closed = r;
        }
        EXPECT_EQ(solutions, want.solutions);
        EXPECT_NEAR(closed.V1, want.V, 1e-8 * std::fabs(want.V));
        counts.push_back(solutions);
    }
    KSTAT = KSTAT_NONE;
    io::close_unit(io::F_RESLT);
    io::close_unit(io::F_RUNTM);
    // The tolerance decides: tighter ones need more solutions.
    EXPECT_LT(counts.front(), counts.back());
}

// A short stiff pile with a pinned head turns about its head, which is
// held: from one solution to the next its tip moves most.  With TOLDEF
// between the tip's change and the largest change of the other nodes at the
// second solution (from the same iteration on the dense system) the pile has
// not closed there, and MAXITP = 2 leaves it open; with TOLDEF above the
// tip's change it closes there.
TEST(Llp3d, TheTipTakesPartInTheClosureTest) {
    const int n = 10;
    const double L = 60.0, h = L / n, k = 800.0, yh = 0.4;
    test::PlaneData d = soft_plane(n, 1, yh);
    const std::vector<double> y1 = soft_solution(d, std::vector<double>(static_cast<std::size_t>(n + 1), 0.0), n, h, k).y;
    const std::vector<double> y2 = soft_solution(d, y1, n, h, k).y;
    const std::size_t last = static_cast<std::size_t>(n);
    const double tip = std::fabs(y2[last] - y1[last]);
    double others = 0.0;
    for (std::size_t j = 0; j < last; ++j) others = std::max(others, std::fabs(y2[j] - y1[j]));
    ASSERT_GT(tip, 1.05 * others);
    test::TempDir dir;
    for (auto [tol, closes] : {std::pair{std::sqrt(tip * others), false}, {2.0 * tip, true}}) {
        SCOPED_TRACE(tol);
        test::fresh_run();
        ASSERT_TRUE(io::open_unit(io::F_RESLT, dir.file("res.txt")));
        ASSERT_TRUE(io::open_unit(io::F_RUNTM, dir.file("run.txt")));
        test::pile_defaults();
        set_soft_pyset(k);
        test::set_uniform(1, L, n, EI0);
        ASSERT_EQ(test::set_pile3d(2, 1, 0.0, 1), 0);
        ICONN(2) = ICONNZ(2) = 1;
        TOLDEF = tol;
        MAXITP = 2;
        const Heads r = solve(2, yh, 0.0, 0.0, 0.0, 0.0);
        io::close_unit(io::F_RESLT);
        io::close_unit(io::F_RUNTM);
        EXPECT_EQ(r.ierr, 0);
        EXPECT_EQ(KSTAT, closes ? 0 : 1) << (closes ? "not closed" : "closed")
                                         << " with the tip's change " << tip << " against TOLDEF " << tol;
    }
}

}  // namespace
}  // namespace kesta
