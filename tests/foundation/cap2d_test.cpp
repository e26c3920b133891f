// The two-dimensional cap solution: a row model against the same piles in
// three dimensions, a linear row model against the inverse of a stiffness
// built row by row, equilibrium on nonlinear soil (with and without passive
// resistance), the singular threshold, the shared load stepping with its
// retry, and the small vector routines.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/cap2d.h"
#include "foundation/cap3d.h"
#include "foundation/cappas.h"
#include "foundation/capstep.h"
#include "foundation/fvec.h"
#include "model/soilmov.h"
#include "pile/llp2d.h"
#include "pile/node.h"
#include "pile/paxial.h"
#include "model/labels.h"
#include "model/results.h"
#include "tests/foundation/capcontrols.h"
#include "tests/foundation/capfixture.h"

namespace kesta {
namespace {

using V3 = std::array<double, 3>;

// The force of the rows at the origin for cap displacement u, row by row:
// T (origin to pile axes) from the batter and the head position of the row,
// the axial force and the lateral head force and moment of the row's pile,
// times the number of piles, carried back with T transposed.
V3 row_forces(const V3& u, bool with_moment = true) {
    V3 F{};
    for (int i = 1; i <= NPILES; ++i) {
        const double c = std::cos(GBATR(i)), s = std::sin(GBATR(i));
        const double X = GTOP(i), Y = PILEYC(i);
        const double T[3][3] = {{c, s, X * s - Y * c}, {-s, c, X * c + Y * s}, {0.0, 0.0, 1.0}};
        V3 y{};
        for (int r = 0; r < 3; ++r) y[r] = T[r][0] * u[0] + T[r][1] * u[1] + T[r][2] * u[2];
        int ierr = 0;
        double P = 0.0, V = 0.0, M = 0.0;
        PileSlots W, Q;
        PAXIAL2D(i, P, y[0], W, Q, ierr);
        P *= PFAXL(i);
        NODE2D(i, ierr);
        const std::array<double, 9> TT{T[0][0], T[0][1], T[0][2], T[1][0], T[1][1],
                                       T[1][2], T[2][0], T[2][1], T[2][2]};
        LLP2D(i, y[1], y[2], P, V, M, ierr, y, TT, W, Q, PileAsk{});
        const double f[3] = {PNUM(i) * P, PNUM(i) * V, with_moment ? PNUM(i) * M : 0.0};
        for (int r = 0; r < 3; ++r) F[r] += T[0][r] * f[0] + T[1][r] * f[1] + T[2][r] * f[2];
    }
    return F;
}

class Cap2dTest : public test::CapTest {
protected:
    void SetUp() override {
        test::CapTest::SetUp();
        KANTYP = 2;
        COLHEAD(2);
    }
    // One analysis point of load case 1 under the cap loads P (vertical,
    // horizontal, moment); the displacement is returned in disprec.
    int run(const V3& P) {
        Vec6 p{P[0], P[1], P[2], 0.0, 0.0, 0.0}, L{}, B{};
        return run_point(p, L, B, Vec3{}, Flags6{});
    }
    int run_point(Vec6& p, const Vec6& L, Vec6& B, const Vec3& xy, const Flags6& fl) {
        int ierr = 0;
        loadrec = {};
        disprec = {};
        CAP2D(0, test::current_controls(), ierr, loadrec, disprec, p, L, B, xy, fl);
        return ierr;
    }
    V3 u() const { return {disprec[0], disprec[1], disprec[2]}; }
};

// n piles per row, the rows in two dimensions and the same piles in three,
// spaced out of the plane with the load in the plane: the same cap
// displacements, and every row carries the forces of its n piles.
TEST_F(Cap2dTest, ARowModelEqualsTheSamePilesInThreeDimensions) {
    const V3 P{2.0e5, 1.5e4, 3.0e5};
    const int n = 4;
    test::rows_of_piles(3, n, true);
    ASSERT_EQ(run(P), 0);
    ASSERT_NE(out("run.sta").find("    1 ANALYSIS COMPLETED"), std::string::npos);
    const V3 u2 = u();
    double row[4][3] = {};
    for (int i = 1; i <= 3; ++i)
        for (int k = 0; k < 3; ++k) row[i][k] = PNUM(i) * PHDCUR(i, 4 + k);

    KANTYP = 3;
    COLHEAD(3);
    test::rows_of_piles(3, n, false, 36.0);
    Vec6 p3{P[0], P[1], 0.0, 0.0, 0.0, P[2]}, L{}, B{};
    int ierr = 0;
    CAP3D(0, test::current_controls(), ierr, loadrec, disprec, p3, L, B, Vec3{}, Flags6{});
    ASSERT_EQ(ierr, 0);
    const double tol = 1e-6 * (std::fabs(u2[0]) + std::fabs(u2[1]));
    EXPECT_GT(std::fabs(u2[1]), 1e-3);
    EXPECT_NEAR(disprec[0], u2[0], tol);
    EXPECT_NEAR(disprec[1], u2[1], tol);
    EXPECT_NEAR(disprec[5], u2[2], 1e-6 * std::fabs(u2[2]) + 1e-12);
    for (std::size_t k : {2u, 3u, 4u}) EXPECT_NEAR(disprec[k], 0.0, tol) << k;
    for (int r = 1; r <= 3; ++r) {
        const int col3[3] = {7, 8, 12};
        for (int k = 0; k < 3; ++k) {
            double sum = 0.0;
            for (int j = 1; j <= n; ++j) sum += PHDCUR((r - 1) * n + j, col3[k]);
            EXPECT_NEAR(row[r][k], sum, 1e-5 * std::fabs(sum) + 1e-6) << r << " " << k;
        }
    }
}

// Rows on one vertical line through the origin, heads at different depths,
// on straight p-y and axial curves (the axial force stays 0 under the
// lateral load, the lateral displacement 0 under the vertical one): the solution is K^-1 P for the stiffness
// of the rows, found in two iterations.
class Cap2dLinear : public Cap2dTest, public ::testing::WithParamInterface<V3> {};

TEST_P(Cap2dLinear, TheInverseStiffnessTimesTheLoadInTwoIterations) {
    test::rows_of_piles(3, 4, true);
    test::set_curve(LSUDSP, LSULOD, NLSUPT, 1, {{-1.0, -5.0e5}, {0.0, 0.0}, {1.0, 5.0e5}});
    for (int i = 1; i <= NPILES; ++i) PILEYC(i) = 0.0;
    std::array<double, 9> K{};
    for (std::size_t j = 0; j < 3; ++j) {
        V3 e{};
        const double d = j < 2 ? 1e-3 : 1e-5;
        e[j] = d;
        const V3 f = row_forces(e);
        for (std::size_t i = 0; i < 3; ++i) K[i + 3 * j] = f[i] / d;
    }
    const V3 P = GetParam();
    const V3 want = test::solve_dense<3>(K, P);
    ASSERT_EQ(run(P), 0);
    for (std::size_t k = 0; k < 3; ++k)
        EXPECT_NEAR(disprec[k], want[k], 1e-6 * std::fabs(want[k]) + 1e-12) << k;
    EXPECT_NE(out("run.log").find("NUMBER OF GLOBAL ITERATIONS =    2"), std::string::npos) << out("run.log");
    EXPECT_NE(out("run.out").find("          NUMBER OF ITERATIONS =   2\n"), std::string::npos);
    EXPECT_EQ(KFLAG, KFLAG_RESULTS);  // until the next analysis
}

INSTANTIATE_TEST_SUITE_P(Loads, Cap2dLinear,
                         ::testing::Values(V3{3.0e5, 0.0, 0.0}, V3{0.0, 2.0e4, -1.0e6}));

// Battered rows, compression beyond the first point of the axial curve and
// the axial force acting on the bending: the row forces balance the load,
// the head moments of the rows included; with the passive cap resistance the
// rows and the passive force together.
class Cap2dEquilibrium : public Cap2dTest, public ::testing::WithParamInterface<int> {};

TEST_P(Cap2dEquilibrium, RowForcesBalanceTheLoadOnNonlinearSoil) {
    test::rows_of_piles(3, 4, true);
    KCAPPR = GetParam();
    GBATR(1) = 0.2;
    GBATR(3) = -0.15;
    if (KCAPPR == 1) {
        CAPTHK = 20.0;
        for (int i = 1; i <= NPILES; ++i) GFREE(i) = -30.0;
    }
    const V3 P{1.2e6, 6.0e4, 2.0e6};
    ASSERT_EQ(run(P), 0);
    ASSERT_NE(out("run.sta").find("    1 ANALYSIS COMPLETED"), std::string::npos) << out("run.sta") << out("run.log");
    EXPECT_GT(disprec[0], 0.1);  // beyond the first point of the axial curve
    V3 F = row_forces(u());
    const V3 Fnm = row_forces(u(), false);
    if (KCAPPR == 1) {
        V3 Fr{}, Fpas{};
        double h = 0, pos = 0, Pp = 0, Mp = 0;
        int ierr = 0;
        FVEC2D(Fr, u(), ierr, PileAsk{});  // GGROUND and CAPRES at u
        CAPPAS2D(disprec[1], Fpas, h, pos, Pp, Mp);
        EXPECT_GT(Pp, 0.0);
        for (std::size_t k = 0; k < 3; ++k) F[k] -= Fpas[k];
        EXPECT_NE(out("run.out").find("* PASSIVE RESISTANCE IN PILE CAP *"), std::string::npos);
    }
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(F[k], P[k], 1e-6 * std::fabs(P[k])) << k;
    // Without the head moments the moment would be out of balance.
    EXPECT_GT(std::fabs(Fnm[2] - F[2]), 1e-3 * std::fabs(P[2]));
}

// The passive variant (1) needs curves whose cap node gives a cap-level
// resistance: the input curves of rows_of_piles take the cap movement of the
// three-dimensional analysis there, none in two.  The passive solution is
// tested as whole runs on generated curves (cap2d_passive_test.cpp).
INSTANTIATE_TEST_SUITE_P(Passive, Cap2dEquilibrium, ::testing::Values(0));

TEST(Cap2dSolve, ADeterminantAtTheThresholdIsSingular) {
    const double t = double(1e-14f);
    const V3 R{1.0, 2.0, 3.0};
    V3 du{7.0, 7.0, 7.0};
    EXPECT_FALSE(CAPSOLVE3({t, 0, 0, 0, 1, 0, 0, 0, 1}, R, du));
    EXPECT_FALSE(CAPSOLVE3({-t, 0, 0, 0, 1, 0, 0, 0, 1}, R, du));
    EXPECT_EQ(du, (V3{7.0, 7.0, 7.0}));
    const double above = std::nextafter(t, 1.0);
    ASSERT_TRUE(CAPSOLVE3({above, 0, 0, 0, 1, 0, 0, 0, 1}, R, du));
    EXPECT_DOUBLE_EQ(du[0], 1.0 / above);
    // A full matrix: K du = R.
    const std::array<double, 9> K{4.0, 1.0, -2.0, 1.5, 3.0, 0.5, -1.0, 0.25, 5.0};
    ASSERT_TRUE(CAPSOLVE3(K, R, du));
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(K[i] * du[0] + K[i + 3] * du[1] + K[i + 6] * du[2], R[i], 1e-14) << i;
}

// Rows that stand for no pile give a zero tangent: status line 7 and no
// convergence warning.
TEST_F(Cap2dTest, AZeroTangentEndsInTheSingularStatusLine) {
    test::rows_of_piles(2, 1, true);
    for (int i = 1; i <= NPILES; ++i) PNUM(i) = 0.0;
    ASSERT_EQ(run(V3{1.0e4, 0.0, 0.0}), 0);
    EXPECT_NE(out("run.sta").find("    7 SINGULAR STIFFNESS MATRIX "), std::string::npos);
    const std::string log = out("run.log");
    EXPECT_NE(log.find("DETERMINANT OF STIFFNESS MATRIX IS ZERO"), std::string::npos);
    EXPECT_EQ(log.find("PILE CAP DISPL DOES NOT CONVERGE"), std::string::npos);
}

TEST_F(Cap2dTest, StepsOfFincPointThreeEndExactlyAtFullLoad) {
    test::rows_of_piles(3, 4, true);
    FINC = 0.3;
    ASSERT_EQ(run(V3{2.0e5, 1.5e4, 3.0e5}), 0);
    const std::string log = out("run.log");
    for (const char* line : {"     STEP     1, TCUR     0.3000, DTCUR     0.3000\n",
                             "     STEP     2, TCUR     0.6000, DTCUR     0.3000\n",
                             "     STEP     3, TCUR     0.9000, DTCUR     0.3000\n",
                             "     STEP     4, TCUR     1.0000, DTCUR     0.3000\n"})
        EXPECT_NE(log.find(line), std::string::npos) << line;
    EXPECT_EQ(log.find("     STEP     5"), std::string::npos);
    EXPECT_NE(out("run.sta").find("    1 ANALYSIS COMPLETED"), std::string::npos);
}

// The shared stepping frame, driven by scripted verdicts: the step that is
// cut back to full load fails, is retried below the converged factor, and
// the stepping ends with a step at full load.
struct Attempt {
    int step;
    double tcur, dtcur;
};

// A cap stepping whose verdicts come from a script; its displacement moves
// by one unit an iteration.
struct Scripted {
    static constexpr int n = 1;
    static constexpr bool ACCEPT_AT_SUM = false;
    CapSteps s;
    std::array<double, 1> u{}, u0{}, ustep{}, du{}, umix{}, ustepmix{}, dumix{};
    std::function<CapIter(const CapSteps&)> verdict;
    std::vector<Attempt> seen;
    int accepted = 0, restored = 0;
};
void cap_accept(Scripted& c) { ++c.accepted; }
void cap_restore(Scripted& c) { ++c.restored; }
void cap_stepped(const Scripted&) {}
static_assert(CapStepping<Scripted>);

// The script's iteration: the attempts as they start, a unit increment.
CapIter scripted_iteration(Scripted& c) {
    if (c.s.iter == 1) c.seen.push_back({c.s.step, c.s.tcur, c.s.dtcur});
    EXPECT_EQ(c.ustep[0], c.s.iter - 1.0) << "a step starts without displacement";
    c.du[0] = 1.0;
    CAPADD(c.u, c.ustep, c.du);
    return c.verdict(c.s);
}

TEST_F(Cap2dTest, TheSteppingRetriesAFailedStepAtHalfTheIncrement) {
    FINC = 0.3;
    FINCMIN = 0.1;
    MAXITF = 3;
    Scripted c;
    c.s.ctl = test::current_controls();  // as CAPSOLUTION is handed them
    c.s.tcur = c.s.dtcur = FINC;
    int failures_at_one = 0;
    c.verdict = [&](const CapSteps& s) {
        if (!CAPTESTED(s.iter)) return CapIter::Next;  // as CAPVERDICT says
        if (s.tcur == 1.0 && failures_at_one == 0) {
            if (s.iter == MAXITF + 1) ++failures_at_one;
            return CapIter::Next;
        }
        return CapIter::Converged;
    };
    ASSERT_TRUE(CAPSTEPPING(c, [&] { return scripted_iteration(c); }));
    const std::vector<Attempt> want = {{1, 0.3, 0.3}, {2, 0.6, 0.3}, {3, 0.9, 0.3},
                                       {4, 1.0, 0.3}, {4, 0.85, 0.15}, {5, 1.0, 0.15}};
    ASSERT_EQ(c.seen.size(), want.size());
    for (std::size_t k = 0; k < want.size(); ++k) {
        EXPECT_EQ(c.seen[k].step, want[k].step) << k;
        EXPECT_NEAR(c.seen[k].tcur, want[k].tcur, 1e-12) << k;
        EXPECT_NEAR(c.seen[k].dtcur, want[k].dtcur, 1e-12) << k;
    }
    EXPECT_EQ(c.seen[3].tcur, 1.0);  // cut back to exactly 1
    EXPECT_EQ(c.accepted, 5);
    EXPECT_EQ(c.restored, 1);
    // Five accepted steps of two unit increments each; the failed attempt's
    // four are taken back.
    EXPECT_EQ(c.u0[0], 10.0);
    EXPECT_EQ(c.u[0], 10.0);
    EXPECT_FALSE(c.s.failed);
    EXPECT_EQ(c.s.tlast, 1.0);
    EXPECT_EQ(c.s.iter, 2);  // iteration 1 is never tested
}

TEST_F(Cap2dTest, AFirstStepThatFailsBelowTheSmallestIncrementEndsTheStepping) {
    FINC = 1.0;
    FINCMIN = 0.3;
    MAXITF = 1;
    Scripted c;
    c.s.ctl = test::current_controls();  // as CAPSOLUTION is handed them
    c.s.tcur = c.s.dtcur = FINC;
    c.verdict = [](const CapSteps&) { return CapIter::Next; };
    ASSERT_TRUE(CAPSTEPPING(c, [&] { return scripted_iteration(c); }));
    std::vector<double> tried;
    for (const Attempt& a : c.seen) tried.push_back(a.tcur);
    EXPECT_EQ(tried, (std::vector<double>{1.0, 0.5}));
    EXPECT_TRUE(c.s.failed);
    EXPECT_EQ(c.s.step, 1);
    EXPECT_EQ(c.s.tcur, TCUR_END);
    EXPECT_EQ(CAPOUTCOME(c.s, std::vector<double>{0.0, 0.0, 0.0}, 0.0, 0.0), CapEnd::Done);
    EXPECT_NE(out("run.sta").find("    3 NO CONVERGENCE ON PILE CAP"), std::string::npos);
    EXPECT_NE(out("run.log").find("PILE CAP DISPL DOES NOT CONVERGE AFTER,    1  ITERATIONS"),
              std::string::npos);
}

// A flexibility point: the displacements per unit load of its DOF on both
// scratch files; a point whose first step fails writes the failure records
// (text as gfortran prints the layouts, the closing 3X kept).
TEST_F(Cap2dTest, TheScratchRecordsOfAFlexibilityPoint) {
    test::rows_of_piles(3, 4, true);
    for (int i = 1; i <= NPILES; ++i) PILEYC(i) = 0.0;
    const V3 P{0.0, 2.0e4, 0.0};
    ASSERT_EQ(run(P), 0);
    const V3 want = u();
    KTGT = 0;
    KSTEST = KSTEST_FLEXIBILITY;
    IPOINT = 2;
    ILOOP = 3;
    ASSERT_TRUE(io::open_unit(io::F_STFSC, dir.file("run.s12")));
    ASSERT_TRUE(io::open_unit(io::F_FLXSC, dir.file("run.s11")));
    ASSERT_EQ(run(P), 0);
    io::close_unit(io::F_STFSC);
    io::close_unit(io::F_FLXSC);
    std::istringstream s12(test::read_file(dir.file("run.s12"))), s11(test::read_file(dir.file("run.s11")));
    int k = 0;
    double pj = 0.0;
    V3 a{}, b{}, c{};
    s12 >> k >> pj >> a[0] >> a[1] >> a[2];
    EXPECT_EQ(k, 3);
    EXPECT_EQ(pj, 2.0e4);
    s12 >> k >> b[0] >> b[1] >> b[2];
    s11 >> k >> c[0] >> c[1] >> c[2];
    for (std::size_t j = 0; j < 3; ++j) {
        EXPECT_NEAR(a[j], want[j], 1e-7 * std::fabs(want[1])) << j;
        EXPECT_NEAR(b[j], want[j] / 2.0e4, 1e-7 * std::fabs(want[1]) / 2.0e4) << j;
        EXPECT_EQ(c[j], b[j]) << j;
    }
    EXPECT_EQ(out("run.sta"), "    1 ANALYSIS COMPLETED\n    1 ANALYSIS COMPLETED\n");

    for (int i = 1; i <= NPILES; ++i) PNUM(i) = 0.0;  // a singular tangent
    FINCMIN = 0.6;
    ASSERT_TRUE(io::open_unit(io::F_STFSC, dir.file("run.s12")));
    ASSERT_TRUE(io::open_unit(io::F_FLXSC, dir.file("run.s11")));
    ASSERT_EQ(run(P), 0);
    io::close_unit(io::F_STFSC);
    io::close_unit(io::F_FLXSC);
    EXPECT_EQ(test::read_file(dir.file("run.s12")),
              "        -3       0.0000000            0.0000000            0.0000000            "
              "0.0000000       \n"
              "        -3       0.0000000            0.0000000            0.0000000       \n");
    EXPECT_EQ(test::read_file(dir.file("run.s11")),
              "         3       0.0000000            1.0000000            0.0000000       \n");
    EXPECT_NE(out("run.sta").find("    7 SINGULAR STIFFNESS MATRIX \n"), std::string::npos);
}

// A point of definition with a given vertical load and a given horizontal
// displacement and rotation: the point moves by the given values (never
// scaled by the load factor), and the rows carry the vertical load.
TEST_F(Cap2dTest, APointOfDefinitionImposesItsDisplacements) {
    test::rows_of_piles(3, 4, true);
    FINC = 0.5;
    KPTDEF(1) = 1;
    const double x = -12.0, y = 30.0, V = 2.0e5;
    const Vec3 xy{x, y, 0.0};
    Vec6 p{V, 0.0, -y * V, 0, 0, 0}, L{V, 0, 0, 0, 0, 0}, B{0.0, 0.02, -4.0e-4, 0, 0, 0};
    KTGT = 1;
    ASSERT_EQ(run_point(p, L, B, xy, Flags6{1, 0, 0, 0, 0, 0}), 0);
    EXPECT_NE(out("run.sta").find("    1 ANALYSIS COMPLETED"), std::string::npos);
    EXPECT_NEAR(disprec[2], -4.0e-4, 1e-12);
    EXPECT_NEAR(disprec[1] + x * disprec[2], 0.02, 1e-10);
    EXPECT_NEAR(row_forces(u())[0], V, 1e-6 * V);
    EXPECT_EQ(B[1], 0.02);  // never scaled
    const std::string res = out("run.out");
    EXPECT_NE(res.find("* POINT OF DEFINITION DISPLACEMENT/LOADS *"), std::string::npos);
    EXPECT_NE(res.find("VERT. LOAD,KIPS*   HORI. LOAD,KIPS    MOMENT,KIP-IN \n"), std::string::npos);
}

// A level point: the search goes on while the target displacement is
// missed (status 10, nothing written); a single analysis writes the tangent
// of its last iteration, here the stiffness of the linear rows.
TEST_F(Cap2dTest, TheTargetBlockOfALevelPoint) {
    test::rows_of_piles(3, 4, true);
    test::set_curve(LSUDSP, LSULOD, NLSUPT, 1, {{-1.0, -5.0e5}, {0.0, 0.0}, {1.0, 5.0e5}});
    for (int i = 1; i <= NPILES; ++i) PILEYC(i) = 0.0;
    const V3 P{0.0, 2.0e4, 5.0e5};
    KTGT = 1;
    TGTSTATE = TGTSTATE_SEARCH;
    TGTDOF = 2;
    TGTVAL = 1.0e3;  // far away
    TGTTOL = 1.0;
    ASSERT_TRUE(io::open_unit(io::F_EQSTF, dir.file("run.eqk")));
    ASSERT_EQ(run(P), 0);
    EXPECT_EQ(TGTSTATE, TGTSTATE_SEARCH);
    EXPECT_EQ(TGTDSP, disprec[1]);
    EXPECT_EQ(loadrec, (Vec6{0.0, 2.0e4, 5.0e5, 0.0, 0.0, 0.0}));
    EXPECT_EQ(out("run.sta"), "    10 ANALYSIS COMPLETED\n");
    TGTSTATE = TGTSTATE_SINGLE;
    ASSERT_EQ(run(P), 0);
    io::close_unit(io::F_EQSTF);
    EXPECT_EQ(TGTSTATE, TGTSTATE_DONE);
    EXPECT_EQ(KFLAG, KFLAG_ITERATE);
    EXPECT_EQ(out("run.sta"), "    10 ANALYSIS COMPLETED\n    1 ANALYSIS COMPLETED\n");
    std::istringstream eqk(test::read_file(dir.file("run.eqk")));
    std::string line;
    std::getline(eqk, line);
    EXPECT_EQ(line, "     * EQV. STIFFNESS MATRIX AT ORIGIN *");
    for (std::size_t i = 0; i < 3; ++i) {
        V3 want{};
        for (std::size_t j = 0; j < 3; ++j) {
            V3 e{};
            e[j] = j < 2 ? 1e-3 : 1e-5;
            want[j] = row_forces(e)[i] / e[j];
        }
        std::getline(eqk, line);
        std::istringstream row(line);
        V3 k{};
        row >> k[0] >> k[1] >> k[2];
        // The lateral rows of the vertical column hold the effect of the
        // axial force on the bending at the displaced state; the rest is linear.
        for (std::size_t j = i == 0 ? 0 : 1; j < 3; ++j)
            EXPECT_NEAR(k[j], want[j], 1e-4 * std::fabs(want[j]) + 1e-3) << i << " " << j;
    }
}

// A stop request in the first iteration: status 4, no status line, and the
// iteration's progress line in the form of the point (texts as gfortran
// prints the layouts).
struct ProgressCase {
    const char* name;
    int kind, npoints, ipoint, ktgt;
    const char* text;
};

class Cap2dProgress : public Cap2dTest, public ::testing::WithParamInterface<ProgressCase> {};

TEST_P(Cap2dProgress, AStopRequestLeavesTheIterationLine) {
    const ProgressCase& pc = GetParam();
    test::rows_of_piles(1, 2, true);
    NTHMAX = 2;
    FINC = 0.25;
    NPOINTS = pc.npoints;
    IPOINT = pc.ipoint;
    ILOOP = 4;
    KTGT = pc.ktgt;
    NLCOMB = 2;
    test::write_file(dir.file("run.stp"), "1\n");
    Vec6 p{1.0e4, 0, 0, 0, 0, 0}, L{}, B{};
    int ierr = 0;
    CAP2D(pc.kind, test::current_controls(), ierr, loadrec, disprec, p, L, B, Vec3{}, Flags6{});
    EXPECT_EQ(ierr, 4);
    EXPECT_EQ(out("run.sta"), "");
    EXPECT_EQ(test::read_file(dir.file("run.prg")), pc.text);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, Cap2dProgress,
    ::testing::Values(
        ProgressCase{"Plain", 0, 1, 1, 0,
                     "- ANALYSIS FOR LOAD CASE   1/  3 ( 2/ 8 proc.)\n"
                     " STEP:    1 TCUR:    0.2500 ITERATION:    1\n\n"},
        ProgressCase{"LevelPointOfACombination", 1, 4, 2, 1,
                     "- ANALYSIS FOR LOAD COMB   1/  2 ( 2/ 8 proc.)\n"
                     " POINT:  2/  4 STEP:    1 TCUR:    0.250 ITERATION:    1\n\n"},
        ProgressCase{"FlexibilityPoint", 0, 4, 2, 0,
                     "- ANALYSIS FOR LOAD CASE   1/  3 ( 2/ 8 proc.)\n"
                     " DOF:  2/  4 STEP:    1 TCUR:    0.2500 ITERATION:    1\n\n"}),
    [](const auto& c) { return std::string(c.param.name); });

std::string fixture(const char* name) {
    return test::read_file(std::string(KESTA_SOURCE_DIR) + "/tests/foundation/fixtures/cap2d/" + name);
}

// Layouts as gfortran prints them (fixtures/cap2d_ref.f90).
TEST_F(Cap2dTest, ThePointTablesAsGfortranPrintsThem) {
    const Point2 xy{-36.0, 54.0};
    const Flags3 flags{1, 0, 1};
    Marks3 lm, dm;
    GUFLAG2D(flags, lm, dm);
    PTOUT2D(xy, Vec3{0.0123456, -0.00075, 1.5e-4}, Vec3{1.25e5, -3.75e3, 2.5e6}, lm, dm);
    EXPECT_EQ(out("run.out"), fixture("ptout.txt"));
    EXPECT_EQ(out("run.sum"), fixture("ptout.txt"));
}

// A point that makes no load step (FINC above 1) with a point of definition,
// reduction factors and passive resistance: the heads of the results,
// summary, summary scratch and graphics files, the pile tables aside.
TEST_F(Cap2dTest, TheCapTablesOfAPointWithoutStepsAsGfortranPrintsThem) {
    test::rows_of_piles(2, 1, true);
    FINC = 2.0;
    KTGT = 0;
    KGRPF = 2;
    KCAPPR = 1;
    CAPWID = 48.0;
    KPRINT = 1;
    KPTDEF(1) = 1;
    PMULTP(1) = 0.85;
    PMULTY(1) = 0.7;
    PMULTP(2) = 0.6;
    PMULTY(2) = 1.0;
    Vec6 p{1.0e5, 2.0e3, 0.0, 0, 0, 0}, L{1.0e5, 0, 0, 0, 0, 0}, B{};
    ASSERT_EQ(run_point(p, L, B, Vec3{-36.0, 54.0, 0.0}, Flags6{1, 0, 0, 0, 0, 0}), 0);
    KGRPF = 0;
    for (const char* f : {"results.txt", "summary.txt", "sumscratch.txt", "graphics.txt"}) {
        const std::string name = std::string(f) == "results.txt"   ? "run.out"
                                 : std::string(f) == "summary.txt" ? "run.sum"
                                 : std::string(f) == "graphics.txt" ? "run.gph"
                                                                    : "run.sms";
        const std::string want = fixture(f), got = out(name.c_str());
        EXPECT_EQ(got.substr(0, want.size()), want) << f;
    }
    EXPECT_EQ(out("run.sta"), "    2 SOLUTION AT     0.00 % OF THE TOTAL LOAD\n");
}

// The bordered system: given loads leave identity rows, given displacements
// couple the point's rigid-body displacement; at a solution of the bordered
// system the point moves by the given displacement.
TEST(Cap2dPoint, TheBorderedSystemImposesTheGivenDisplacements) {
    const Mat3 K{5.0, 1.0, 0.5, 1.0, 4.0, -0.8, 0.5, -0.8, 90.0};
    const Point2 xy{-10.0, 25.0};
    const Flags3 flags{0, 1, 0};
    Mat6 S{};
    KMIX6(S, K, xy, flags);
    const Vec3 R{3.0, -2.0, 40.0}, Fg{1.0, 2.0, 3.0}, D{0.2, 0.0, -0.01}, u{0.05, 0.1, 0.002};
    Vec6 r6{}, q6{};
    RMIX6(r6, q6, R, Fg, D, u, xy, flags);
    EXPECT_EQ(q6, (Vec6{1.0, 2.0, 3.0, 0.2, 0.0, -0.01}));
    EXPECT_EQ(r6[4], 0.0);
    const Vec6 x = test::solve_dense<6>(S, r6);
    const Vec3 un{u[0] + x[0], u[1] + x[1], u[2] + x[2]};
    EXPECT_NEAR(un[0] - xy[1] * un[2], D[0], 1e-12);  // vertical at the point
    EXPECT_NEAR(un[2], D[2], 1e-12);                  // rotation
    EXPECT_EQ(x[4], 0.0);                             // no reaction where the load is given
    // Equilibrium rows: K du + reactions at the point = R.
    const double lam1 = x[3], lam3 = x[5];
    for (int i = 0; i < 3; ++i) {
        double s = K[i] * x[0] + K[i + 3] * x[1] + K[i + 6] * x[2];
        if (i == 0) s += lam1;
        if (i == 2) s += -xy[1] * lam1 + lam3;
        EXPECT_NEAR(s, R[i], 1e-9) << i;
    }
}

TEST(Cap2dPoint, ValuesAtThePointAndTheMarkers) {
    const Vec3 u{0.1, 0.2, 0.003};
    const Point2 xy{-10.0, 25.0};
    Vec3 F{100.0, 20.0, 3000.0}, d{}, q{};
    const Vec3 L{-7.0, 5.0, 11.0};
    int moved = -1;
    PTDEFN2D(u, F, xy, d, q, L, Flags3{0, 1, 0}, moved);
    EXPECT_EQ(moved, 1);
    EXPECT_DOUBLE_EQ(d[0], 0.1 - 25.0 * 0.003);
    EXPECT_DOUBLE_EQ(d[1], 0.2 - 10.0 * 0.003);
    EXPECT_DOUBLE_EQ(d[2], 0.003);
    EXPECT_EQ(q, (Vec3{100.0, 5.0, 3000.0 + 10.0 * 20.0 + 25.0 * 100.0}));
    EXPECT_EQ(F, (Vec3{100.0, 5.0, 3000.0}));
    F = {100.0, 20.0, 3000.0};
    PTDEFN2D(u, F, xy, d, q, L, Flags3{1, 0, 1}, moved);
    EXPECT_EQ(q, (Vec3{-7.0, 20.0, 11.0}));
    EXPECT_EQ(F, (Vec3{-7.0, 20.0, 3000.0}));
    // At the origin nothing is moved.
    d = q = {9.0, 9.0, 9.0};
    PTDEFN2D(u, F, Point2{0.0, 0.0}, d, q, L, Flags3{1, 1, 1}, moved);
    EXPECT_EQ(moved, 0);
    EXPECT_EQ(q, (Vec3{9.0, 9.0, 9.0}));
    UNITLBL(1, 1);
    Marks3 lm, dm;
    GUFLAG2D(Flags3{1, 0, 2}, lm, dm);
    EXPECT_EQ(lm[0].str() + lm[1].str() + lm[2].str(), "* *");
    EXPECT_EQ(dm[0].str() + dm[1].str() + dm[2].str(), " * ");
}

TEST(Cap2dPoint, TheCapRecordOfTheEnvelopes) {
    CAPENVMN.fill(5.0);
    CAPENVMX.fill(5.0);
    NCASEDONE = 1;
    CAPENV2D(Vec3{1.0, -2.0, 3.0}, Vec3{-0.1, 0.2, 0.3});
    NCASEDONE = 2;
    CAPENV2D(Vec3{-1.0, -1.0, 4.0}, Vec3{0.1, 0.1, 0.3});
    const double mn[12] = {-1.0, -2.0, 3.0, 5.0, 5.0, 5.0, -0.1, 0.1, 0.3, 5.0, 5.0, 5.0};
    const double mx[12] = {1.0, -1.0, 4.0, 5.0, 5.0, 5.0, 0.1, 0.2, 0.3, 5.0, 5.0, 5.0};
    for (int k = 1; k <= 12; ++k) {
        EXPECT_EQ(CAPENVMN(k), mn[k - 1]) << k;
        EXPECT_EQ(CAPENVMX(k), mx[k - 1]) << k;
    }
    CAPENVMN.fill(0.0);
    CAPENVMX.fill(0.0);
}

TEST(Cap2dVectors, NormsMaximaAndCopy) {
    const Vec3 v{3.0, -4.0, -2.5};
    double t = 0, r = 0;
    VNORM3(v, t, r);
    EXPECT_DOUBLE_EQ(t, 5.0);
    EXPECT_DOUBLE_EQ(r, 2.5);
    VMAX3(v, t, r);
    EXPECT_DOUBLE_EQ(t, 4.0);
    EXPECT_DOUBLE_EQ(r, 2.5);
    VMAX3(Vec3{-6.0, 6.0, 0.0}, t, r);
    EXPECT_DOUBLE_EQ(t, 6.0);
    Vec3 b{};
    VCOPY3(v, b);
    EXPECT_EQ(b, v);
}

}  // namespace
}  // namespace kesta
