// The two-dimensional laterally loaded pile row: against the closed-form
// beam on an elastic foundation, against the difference system assembled and
// solved densely, the first solution on the input-curve start moduli, and
// the row's records.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "io/files.h"
#include "model/control.h"
#include "model/results.h"
#include "model/run_state.h"
#include "pile/llp2d.h"
#include "tests/pile/beamref.h"
#include "tests/pile/fdreference.h"
#include "tests/pile/pilefixture.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

// With these values beta = (K0 / (4 EI0))^(1/4) is about 0.01257, so beta L0 is about 2.4. The
// pile is short enough for its tip condition to matter to the head forces.
constexpr double EI0 = 1.0e10, K0 = 1000.0, L0 = 190.0;

struct Head2 {
    double V = 0.0, M = 0.0;
    int ierr = 0;
};

// Writes yh and th over dloc[1] and dloc[2], so a caller's dloc counts only through its first
// entry, the axial head displacement. The default tmat is the identity, which belongs to a
// vertical row. V, M and ierr come back in the result; the closure status and the records are read
// from the globals afterwards.
Head2 solve2d(int pile, double yh, double th, double P, std::array<double, 3> dloc = {},
              std::array<double, 9> tmat = {1, 0, 0, 0, 1, 0, 0, 0, 1}) {
    Head2 r;
    PileSlots axd, axf;
    dloc[1] = yh;
    dloc[2] = th;
    LLP2D(pile, yh, th, P, r.V, r.M, r.ierr, dloc, tmat, axd, axf, PileAsk{});
    return r;
}

// Sets up pile entry 2 on property 1 with the same modulus K0 at every depth, so the closed form
// applies. It sets the batter to zero, so a test that wants a battered row must set GBATR after
// this call.
void linear_row(int n) {
    test::pile_defaults();
    test::set_uniform(1, L0, n, EI0);
    test::set_linear_pyset(1, {0.0, 1000.0}, {K0, K0});
    ASSERT_EQ(test::set_pile3d(2, 1, 0.0, 1), 0);
    GBATR(2) = 0.0;
}

// yh must not be zero, because the errors are divided by the force it causes and by beta |yh|.
struct HeadCase {
    const char* name;
    int code;
    double yh, th, ks;
};

class Llp2dClosedForm : public ::testing::TestWithParam<HeadCase> {};

// A fixed head imposes the head slope +th (the closed form's s = th).
TEST_P(Llp2dClosedForm, HeadForcesAndSlopeWithinTheDifferenceErrorAndSecondOrder) {
    const HeadCase c = GetParam();
    test::BeamOnFoundation b{EI0, K0, L0, c.code, c.yh, c.th, c.ks};
    b.solve();
    std::array<double, 3> err[2];
    for (int pass = 0; pass < 2; ++pass) {
        const int n = pass == 0 ? 50 : 100;
        linear_row(n);
        ICONN(2) = c.code;
        PSPRING(2) = c.ks;
        KFLAG = KFLAG_RESULTS;
        NCASEDONE = 1;
        const Head2 r = solve2d(2, c.yh, c.th, 0.0);
        // Put back before the assertions, since a failing ASSERT leaves the test at once and the
        // flag is global.
        KFLAG = KFLAG_ITERATE;
        ASSERT_EQ(r.ierr, 0);
        ASSERT_EQ(KSTAT, KSTAT_NONE);
        // Moment scale for heads whose exact moment vanishes. The pinned case has b.moment() = 0,
        // and its error is divided by EI0 beta^2 0.5, about 7.9e5, instead of by zero.
        const double ms = EI0 * b.beta * b.beta * std::fabs(c.yh);
        err[pass] = {std::fabs(r.V - b.force()) / std::fabs(b.force()),
                     std::fabs(r.M - b.moment()) / std::max(std::fabs(b.moment()), ms),
                     std::fabs(PHDCUR(2, 3) - b.d(0.0, 1)) / (b.beta * std::fabs(c.yh))};
        // The row is vertical here, so the paired columns must agree bit for bit, without a
        // tolerance.
        EXPECT_EQ(PHDCUR(2, 16), PHDCUR(2, 3));
        EXPECT_EQ(PHDCUR(2, 18), r.V);
        EXPECT_EQ(PHDCUR(2, 19), r.M);
        EXPECT_EQ(PHDCUR(2, 6), r.M);
    }
    for (int q = 0; q < 3; ++q) {
        EXPECT_LT(err[0][q], 2e-3) << c.name << " quantity " << q;
        // Halving the increment divides a second-order error by about 4, and the band 3.2 to 4.8
        // allows 20 percent either way. Errors below 1e-9 are only rounding, as for a pinned
        // head's moment or an imposed slope, and their ratio means nothing.
        if (err[0][q] > 1e-9) {
            EXPECT_GT(err[0][q] / err[1][q], 3.2) << c.name << " quantity " << q;
            EXPECT_LT(err[0][q] / err[1][q], 4.8) << c.name << " quantity " << q;
        }
    }
    if (c.code == 2) {
        EXPECT_NEAR(PHDCUR(2, 3), c.th, 1e-15);
    }
}

INSTANTIATE_TEST_SUITE_P(Heads, Llp2dClosedForm,
                         ::testing::Values(HeadCase{"pinned", 1, 0.5, 0.0, 0.0},
                                           HeadCase{"fixed_sloped", 2, -0.3, 0.002, 0.0},
                                           HeadCase{"spring", 3, 0.4, -0.001, 2.0e9}),
                         [](const auto& c) { return std::string(c.param.name); });

// Tapered sections, an axial load, a distributed load and a spring head.
void dense_row(int n, double L, double gtop, test::PlaneData& d) {
    const double h = L / n;
    test::pile_defaults();
    test::set_sections(1, L, n,
                       {test::Section{0.0, 150.0, 4.0e10, 3.0e10, 1.0, 1.0},
                        test::Section{150.0, L, 2.0e10, 1.0e10, 1.0, 1.0}});
    // The curve depths start at gtop, the head's depth, so the modulus is 500 at the head and 2500
    // at 500 below it. At the tip of a 400 long pile it is 2100.
    test::set_linear_pyset(1, {gtop, gtop + 500.0}, {500.0, 2500.0});
    ASSERT_EQ(test::set_pile3d(2, 1, gtop, 1), 0);
    ICONN(2) = 3;
    PSPRING(2) = 4.0e9;
    NDLNOD(2) = n + 1;
    for (int j = 0; j <= n; ++j) {
        const double x = h * j;
        DLDEP(2, j + 1) = x;
        DLY(2, j + 1) = 3.0 + 0.01 * x;
        DLZ(2, j + 1) = 99.0;  // not read
        auto lerp = [&](double t0, double b0, double top, double bot) {
            return t0 + (x - top) * ((b0 - t0) / (bot - top));
        };
        // The rigidity jumps at 150, from 3.0e10 to 2.0e10. With increments of 20 no node falls on
        // the jump: the node at 140 has about 3.07e10 and the one at 160 has 1.96e10.
        d.EI.push_back(x <= 150.0 ? lerp(4.0e10, 3.0e10, 0.0, 150.0) : lerp(2.0e10, 1.0e10, 150.0, L));
        d.Es.push_back(500.0 + 2000.0 * x / 500.0);
        d.w.push_back(DLY(2, j + 1));
    }
    // The product h * n may differ from L by rounding; this ends the load table exactly at the
    // tip.
    DLDEP(2, n + 1) = L;
}

TEST(Llp2d, AgreesWithTheDenseDifferenceSystem) {
    const int n = 20;
    const double L = 400.0, P = 2.0e5, yh = 0.3, th = 0.002;
    test::PlaneData d;
    dense_row(n, L, 24.0, d);
    d.code = 3; d.yh = yh; d.slope = th; d.Ks = 4.0e9;
    const Head2 r = solve2d(2, yh, th, P);
    ASSERT_EQ(r.ierr, 0);
    EXPECT_EQ(KSTAT, KSTAT_NONE);
    const test::PlaneResult e = test::dense_plane(d, n, L / n, P);
    // Both sides solve the same difference equations, so only rounding separates them and the
    // tolerance can be far tighter than against the closed form.
    EXPECT_NEAR(r.V, e.V, 1e-12 * std::fabs(e.V));
    EXPECT_NEAR(r.M, e.M, 1e-12 * std::fabs(e.M));
}

// With input curves the first solution runs on moduli equal to the node
// distances below the head; MAXITP = 1 keeps that solution.
TEST(Llp2d, FirstSolutionWithInputCurvesRunsOnTheNodeDistances) {
    test::TempDir dir;
    ASSERT_TRUE(io::open_unit(io::F_RESLT, dir.file("res.txt")));
    ASSERT_TRUE(io::open_unit(io::F_RUNTM, dir.file("run.txt")));
    const int n = 20;
    const double L = 400.0, P = 1.0e5, yh = -0.2, th = 0.001;
    test::PlaneData d;
    dense_row(n, L, 24.0, d);
    // Replaces the moduli dense_row derived from the curves: 0 at the head, 20 at the next node,
    // up to 400 at the tip.
    for (int j = 0; j <= n; ++j) d.Es[static_cast<std::size_t>(j)] = j * (L / n);
    d.code = 3; d.yh = yh; d.slope = th; d.Ks = 4.0e9;
    MAXITP = 1;
    const Head2 r = solve2d(2, yh, th, P);
    // Closed before the file is read back, so that the whole message is on disk.
    io::close_unit(io::F_RESLT);
    io::close_unit(io::F_RUNTM);
    EXPECT_EQ(KSTAT, KSTAT_PILE_OPEN);
    const test::PlaneResult e = test::dense_plane(d, n, L / n, P);
    EXPECT_NEAR(r.V, e.V, 1e-12 * std::fabs(e.V));
    EXPECT_NEAR(r.M, e.M, 1e-12 * std::fabs(e.M));
    const std::string msg =
        "\n\n     ** WARNING **  NO CLOSURE OF A LLP AFTER     1  ITERATIONS          PILE GROUP    2\n";
    EXPECT_EQ(test::read_file(dir.file("res.txt")), msg);
}

// A row battered by beta: the head and the along-pile components turn by
// beta (vertical = a cos - y sin, horizontal = a sin + y cos); beta = 0 keeps
// the axial displacement as the vertical and the deflection as the horizontal.
TEST(Llp2d, RowRecordTurnsByTheBatter) {
    for (double beta : {0.0, 0.35}) {
        linear_row(40);
        ICONN(2) = 2;
        GBATR(2) = beta;
        KFLAG = KFLAG_RESULTS;
        NCASEDONE = 1;
        ICOMB = 0;
        const double c = std::cos(beta), s = std::sin(beta);
        // tmat = T transposed for a head at the origin.
        const std::array<double, 9> tmat{c, s, 0.0, -s, c, 0.0, 0.0, 0.0, 1.0};
        const double P = 4.0e4, ax = 0.01;
        const Head2 r = solve2d(2, 0.25, 0.001, P, {ax, 0.0, 0.0}, tmat);
        KFLAG = KFLAG_ITERATE;
        // For beta = 0.35 the head moves 0.01 * 0.939 - 0.25 * 0.343 = -0.0763 vertically and
        // 0.2383 horizontally.
        EXPECT_DOUBLE_EQ(PHDCUR(2, 1), ax * c - 0.25 * s);
        EXPECT_DOUBLE_EQ(PHDCUR(2, 2), ax * s + 0.25 * c);
        EXPECT_DOUBLE_EQ(PHDCUR(2, 4), c * P - s * r.V);
        EXPECT_DOUBLE_EQ(PHDCUR(2, 5), s * P + c * r.V);
        EXPECT_EQ(PHDCUR(2, 14), ax);
        EXPECT_EQ(PHDCUR(2, 15), 0.25);
        EXPECT_EQ(PHDCUR(2, 17), P);
        EXPECT_EQ(PHDCUR(2, 7), PHDCUR(2, 20));
        // Node j, counted from 1 at the head, is stored at j + 3, so the 41 nodes of 40 increments
        // fill 4 to 44.
        for (int k = 4; k <= 44; ++k) {
            const double y = PALCUR(2, k, 2);
            EXPECT_EQ(PALCUR(2, k, 1), 0.0);
            EXPECT_EQ(PALCUR(2, k, 18), P);
            // The full head load stands at every node: none of it is shed along the pile.
            EXPECT_DOUBLE_EQ(PALCUR(2, k, 5), -y * s);
            EXPECT_DOUBLE_EQ(PALCUR(2, k, 6), y * c);
            EXPECT_EQ(PALCUR(2, k, 20), EI0);
            for (int q : {3, 4, 7, 8, 10, 11, 13, 14, 16, 17, 21, 23, 24, 25}) EXPECT_EQ(PALCUR(2, k, q), 0.0);
        }
        // The stored soil reaction is Es y, the stored moment EI y''.
        const double h = L0 / 40;
        EXPECT_NEAR(PALCUR(2, 10, 15), K0 * PALCUR(2, 10, 2), 1e-9 * K0 * std::fabs(PALCUR(2, 10, 2)));
        // Central difference over the neighbours of entry 10, the node six increments below the
        // head and so clear of both ends.
        const double ypp = (PALCUR(2, 9, 2) - 2.0 * PALCUR(2, 10, 2) + PALCUR(2, 11, 2)) / (h * h);
        EXPECT_NEAR(PALCUR(2, 10, 9), EI0 * ypp, 1e-9 * std::fabs(EI0 * ypp));
    }
}

TEST(Llp2d, StiffnessPassRecordsZeroAxialStiffnessWithoutAxialMovement) {
    for (double ax : {0.0, 0.02}) {
        linear_row(20);
        ICONN(2) = 1;
        KFLAG = KFLAG_STIFFNESS;
        // Marker values: finding them unchanged after the solve shows that the pass leaves these
        // two entries alone.
        EQSTOP(2, 4) = 77.0;
        EQSLAZ(2, 5) = 55.0;
        solve2d(2, 0.1, 0.0, 300.0, {ax, 0.0, 0.0});
        KFLAG = KFLAG_ITERATE;
        EXPECT_EQ(EQSTOP(2, 1), 300.0);
        // The secant stiffness is 300 / 0.02 = 15000 for the moving head; without movement the
        // quotient would divide by zero, and 0 is recorded.
        EXPECT_EQ(EQSTOP(2, 2), ax == 0.0 ? 0.0 : 300.0 / ax);
        EXPECT_EQ(EQSTOP(2, 3), L0 / 20);
        EXPECT_EQ(EQSTOP(2, 4), 77.0);
        EXPECT_EQ(EQSLAZ(2, 5), 55.0);
        for (int j = 1; j <= 21; ++j) {
            // Positions run from 0 at entry 4 in steps of 9.5 to 190 at entry 24.
            EXPECT_DOUBLE_EQ(EQSPOS(2, j + 3), (j - 1) * (L0 / 20));
            EXPECT_NEAR(EQSLAT(2, j + 3), K0, 1e-9 * K0) << j;
        }
    }
}

}  // namespace
}  // namespace kesta
