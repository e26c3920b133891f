// Rigid caps on piles in soft clay dragged by a soil movement.  A
// two-dimensional and a three-dimensional input and their mirror images
// (geometry, movement and loads reflected), and the three-dimensional one
// turned a quarter turn about the vertical, give the same results with the
// signs and axes mapped.  A single battered pile dragged across its batter
// completes its analysis, and its closed solution satisfies the pile's
// difference equations on the springs at its own relative displacements;
// so do those of a 3 x 3 group with battered corner piles.  Under a
// movement uniform over the whole pile the answer is the answer without
// movement translated by the movement: a fixed-head pile under an axial
// load (elastic subgrade, sand) moves its cap by the movement
// and bends nowhere, whatever the number of increments, and a
// two-dimensional group under a side load moves by its displacement
// without movement plus the movement.  In soft clay the pile reaches the
// full load with and without the movement.  Two groups whose loads are carried
// end at the full load with a solution that balances them, and so do a
// group without load on the free components of its point and a group
// carried by its soil movement alone.  Cases without any load complete at
// zero displacement at once, and a result for part of the load on the
// mixed route prints the load that its pile reactions balance.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <regex>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "curves/pycurve.h"
#include "curves/soilmov.h"
#include "foundation/cap2d.h"
#include "foundation/cap3d.h"
#include "input/units.h"
#include "model/control.h"
#include "model/input.h"
#include "model/piles.h"
#include "model/results.h"
#include "model/run_state.h"
#include "model/soilmov.h"
#include "run/ikesta.h"
#include "run/steps.h"
#include "tests/foundation/capcontrols.h"
#include "tests/foundation/capfixture.h"
#include "tests/foundation/caprun.h"
#include "tests/pile/axfixture.h"
#include "tests/pile/fdreference.h"
#include "tests/pile/pilefixture.h"
#include "tests/run/run_fixture.h"
#include "tests/support/reports.h"
#include "tests/support/fresh_state.h"
#include "tests/support/pipe_group.h"
#include "tests/support/text.h"

namespace kesta {
namespace {

const double PI = std::acos(-1.0);

using test::head_statics;
using test::run_input;
using test::RunFiles;
using test::Statics;

// One analysis point on the files of the cap fixture, outside the test
// framework's own fixture so that one test can run several inputs.
class Point : public test::CapTest {
public:
    void open() { SetUp(); }
    void TestBody() override {}
    std::string file(const char* name) { return out(name); }
    int cap3d(const Vec6& P) {
        Vec6 p = P, L{}, B{};
        int ierr = 0;
        CAP3D(0, test::current_controls(), ierr, loadrec, disprec, p, L, B, Vec3{}, Flags6{});
        return ierr;
    }
    int cap2d(const Vec6& P) {
        KANTYP = 2;
        COLHEAD(2);
        Vec6 p = P, L{}, B{};
        int ierr = 0;
        CAP2D(0, test::current_controls(), ierr, loadrec, disprec, p, L, B, Vec3{}, Flags6{});
        return ierr;
    }
    Vec6 displacement() const { return disprec; }
};

// The movement table (depth, along Y, along Z) as the input gives it.
void movement(const std::vector<std::array<double, 3>>& m) {
    NSMOV = static_cast<int>(m.size());
    for (int k = 1; k <= NSMOV; ++k) {
        const auto& r = m[static_cast<std::size_t>(k - 1)];
        SMDEP(k) = r[0];
        SMOVY(k) = r[1];
        SMOVZ(k) = r[2];
    }
}

// Axial and torsional head curves; the torsional one is odd, as a twist
// changes its sign in a mirror.
void head_curves() {
    test::head_curve_defaults();
    test::set_curve(LSUDSP, LSULOD, NLSUPT, 1, {{-1.0, -2.0e5}, {-1e-6, -0.5}, {0.0, 0.0}, {0.2, 9.0e4}, {1.0, 2.5e5}});
    test::set_curve(TRUROT, TRUTRQ, NTRUPT, 1, {{-1.0, -5.0e7}, {-0.01, -4.0e6}, {0.0, 0.0}, {0.01, 4.0e6}, {1.0, 5.0e7}});
}

void close_tolerances() {
    TOLDEF = 1.0e-12;
    TOLCAP = 1.0e-12;
    MAXITP = 100;
    MAXITF = 100;
}

// ---- two dimensions --------------------------------------------------------------

// Two rows of three piles in soft clay, the second battered; mirror = -1
// reflects the horizontal axis.  Movement 1.5 at the ground line falling to
// 0 12 ft below it, 90 kips sideways.
Vec6 rows_2d(double mirror, Point& pt) {
    test::fresh_run();
    pt.open();
    test::rows_of_piles(2, 3, true);
    test::set_profile({test::SoilLayer{1, 0.0, 3000.0, 0.0, 0.04, 3.0, 0.02, 0.5}});
    KPYIN = 0;
    for (int i = 1; i <= NPILES; ++i) {
        IPYSET(i) = 0;
        PILEY(i) = PILEYC(i) = mirror * PILEY(i);
    }
    GBATR(2) = PALPHA(2) = mirror * 0.2;
    close_tolerances();
    movement({{14.0, mirror * 1.5, 0.0}, {14.0 + 144.0, 0.0, 0.0}});
    EXPECT_EQ(pt.cap2d(Vec6{2.0e5, mirror * 9.0e4, mirror * 1.0e6, 0.0, 0.0, 0.0}), 0);
    EXPECT_NE(pt.file("run.sta").find("    1 ANALYSIS COMPLETED"), std::string::npos);
    const Vec6 u = pt.displacement();
    return {u[0], mirror * u[1], mirror * u[2], 0.0, 0.0, 0.0};
}

TEST(CapMovement, MirroredRowsGiveTheMirroredDisplacement) {
    Point a, b;
    const Vec6 u = rows_2d(1.0, a), m = rows_2d(-1.0, b);
    EXPECT_GT(std::fabs(u[1]), 0.1);
    for (std::size_t k = 0; k < 3; ++k) EXPECT_NEAR(m[k], u[k], 1e-9 * std::fabs(u[k])) << k;
}

// ---- three dimensions ------------------------------------------------------------

// How an input is turned: the map of a global vector (Y, Z) and of the pile
// azimuth.  A mirror of Z turns moments into minus their mirror.
struct Turn {
    const char* name;
    int kind;  // 0 as given, 1 Z mirrored, 2 a quarter turn about X (Y onto Z)
    std::array<double, 2> yz(double y, double z) const {
        if (kind == 1) return {y, -z};
        if (kind == 2) return {-z, y};
        return {y, z};
    }
    double azimuth(double a) const { return kind == 1 ? -a : kind == 2 ? a + PI / 2.0 : a; }
    // Forces and translations (X, Y, Z), then moments and rotations.
    Vec6 vec(const Vec6& v) const {
        const auto f = yz(v[1], v[2]);
        const auto m = yz(v[4], v[5]);
        const double s = kind == 1 ? -1.0 : 1.0;
        return {v[0], f[0], f[1], s * v[3], s * m[0], s * m[1]};
    }
};

// Four piles of which two battered, in soft clay, the movement along both
// axes; returns the cap displacement and keeps the piles' global head
// reactions.
Vec6 group_3d(const Turn& t, Point& pt, std::vector<Vec6>& heads) {
    test::fresh_run();
    pt.open();
    test::pile_defaults();
    head_curves();
    test::set_profile({test::SoilLayer{1, 0.0, 3000.0, 0.0, 0.04, 5.0, 0.02, 0.5}});
    test::set_uniform(1, 600.0, 30, 3.0e10);
    const double at[4][4] = {{-36.0, -30.0, 0.0, PI / 2.0},
                             {36.0, -30.0, 0.4, 1.30},
                             {-36.0, 30.0, 2.2, 1.40},
                             {40.0, 36.0, 0.0, PI / 2.0}};
    NPILES = 4;
    for (int i = 1; i <= NPILES; ++i) {
        const double* p = at[i - 1];
        const auto yz = t.yz(p[0], p[1]);
        PILEY(i) = yz[0];
        PILEZ(i) = yz[1];
        PALPHA(i) = t.azimuth(p[2]);
        PBETA(i) = p[3];
        PTHETA(i) = 0.0;
        ICONN(i) = ICONNZ(i) = 2;
        ILSCUR(i) = ITRCUR(i) = 1;
        test::set_pile3d(i, 1, 12.0);
    }
    close_tolerances();
    NTHUSR = 2;
    std::vector<std::array<double, 3>> m;
    for (const auto& r : {std::array<double, 3>{12.0, 0.8, -0.5}, {120.0, 0.4, -0.2}, {240.0, 0.0, 0.0}}) {
        const auto yz = t.yz(r[1], r[2]);
        m.push_back({r[0], yz[0], yz[1]});
    }
    movement(m);
    EXPECT_EQ(pt.cap3d(t.vec(Vec6{3.0e5, 2.0e4, -1.2e4, 2.0e5, -3.0e5, 4.0e5})), 0);
    EXPECT_NE(pt.file("run.sta").find("    1 ANALYSIS COMPLETED"), std::string::npos);
    EXPECT_EQ(pt.file("run.log").find("NO CLOSURE"), std::string::npos);
    heads.clear();
    for (int i = 1; i <= NPILES; ++i) {
        Vec6 r;
        for (int c = 0; c < 6; ++c) r[static_cast<std::size_t>(c)] = PHDCUR(i, 7 + c);
        heads.push_back(r);
    }
    return pt.displacement();
}

// Agreement of a and b to 1e-9 of the largest translation (force) and of
// the largest rotation (moment) of a.
void expect_same(const Vec6& a, const Vec6& b, const std::string& what) {
    double ft = 0.0, fr = 0.0;
    for (std::size_t k = 0; k < 3; ++k) {
        ft = std::max(ft, std::fabs(a[k]));
        fr = std::max(fr, std::fabs(a[k + 3]));
    }
    for (std::size_t k = 0; k < 6; ++k)
        EXPECT_NEAR(b[k], a[k], 1e-9 * (k < 3 ? ft : fr)) << what << " component " << k;
}

class CapMovementTurn : public ::testing::TestWithParam<Turn> {};

TEST_P(CapMovementTurn, GivesTheTurnedDisplacementAndHeadReactions) {
    const Turn t = GetParam();
    Point a, b;
    std::vector<Vec6> ha, hb;
    const Vec6 u = group_3d(Turn{"", 0}, a, ha);
    const Vec6 v = group_3d(t, b, hb);
    EXPECT_GT(std::fabs(u[1]), 0.05);
    EXPECT_GT(std::fabs(u[2]), 0.01);
    expect_same(t.vec(u), v, "cap");
    for (std::size_t i = 0; i < ha.size(); ++i) expect_same(t.vec(ha[i]), hb[i], "pile " + std::to_string(i + 1));
}

INSTANTIATE_TEST_SUITE_P(Turns, CapMovementTurn,
                         ::testing::Values(Turn{"MirroredZ", 1}, Turn{"QuarterTurn", 2}),
                         [](const auto& c) { return std::string(c.param.name); });

// ---- battered piles in whole runs ------------------------------------------------

struct BatterCase {
    const char* name;
    const char* input;  // of tests/foundation/fixtures/runs
};

// The recorded solution of pile entry G satisfies the difference system of
// each plane on the curves' moduli at its relative displacements (the node
// movements of the full step), with the movement loads, the recorded head
// deflection and slope and the axial force, to TOLDEF.
void expect_pile_equations(int G) {
    const int n = NINCR(IPROP(G)), nodes = n + 1;
    const double h = HINC(IPROP(G));
    std::vector<double> y(nodes), z(nodes), my(nodes, 0.0), mz(nodes, 0.0), rel(nodes), es(nodes),
        fsm(nodes), prc(nodes), ei1(nodes), ei2(nodes);
    SOILMOV(G);
    SMNODY(G, my, 1.0);
    SMNODZ(G, mz, 1.0);
    for (int j = 0; j < nodes; ++j) {
        const auto s = static_cast<std::size_t>(j);
        y[s] = PALCUR(G, j + 4, 2);
        z[s] = PALCUR(G, j + 4, 3);
        ei1[s] = PALCUR(G, j + 4, 20);
        ei2[s] = PALCUR(G, j + 4, 21);
        rel[s] = std::hypot(y[s] - my[s], z[s] - mz[s]);
    }
    EXPECT_GT(*std::max_element(rel.begin(), rel.end()), 0.5) << "pile " << G;
    ASSERT_EQ(ICONN(G), 2);  // fixed heads
    ASSERT_EQ(ICONNZ(G), 2);
    KPYGEN = 0;
    KPYOP = 0;
    int ierr = 0;
    PYCURVE(IPROP(G), ierr, G, G, rel, es, my, mz, fsm, prc);
    ASSERT_EQ(ierr, 0);
    const double P = PALCUR(G, 4, 18);
    const double slope[2] = {PHDCUR(G, 19), -PHDCUR(G, 18)};
    for (int plane = 0; plane < 2; ++plane) {
        const std::vector<double>& d = plane == 0 ? y : z;
        const std::vector<double>& m = plane == 0 ? my : mz;
        test::PlaneData pd;
        pd.EI = plane == 0 ? ei1 : ei2;
        pd.Es = es;
        pd.w.resize(static_cast<std::size_t>(nodes));
        for (std::size_t j = 0; j < static_cast<std::size_t>(nodes); ++j) pd.w[j] = es[j] * m[j];
        pd.code = 2;
        pd.yh = d[0];
        pd.slope = slope[plane];
        pd.Ks = 0.0;
        const std::vector<double> s = test::dense_deflections(pd, n, h, P);
        double e = 0.0;
        for (std::size_t j = 0; j < static_cast<std::size_t>(nodes); ++j) e = std::max(e, std::fabs(s[j + 1] - d[j]));
        EXPECT_LT(e, TOLDEF) << "pile " << G << " plane " << plane + 1;
    }
}

class CapMovementBatter : public ::testing::TestWithParam<BatterCase> {};

// A 60 ft 24-in pipe with a fixed head, battered 10 degrees toward azimuth
// 225 degrees, in soft clay moving 3.0 in along Y and 1.0 in along Z at
// 1 ft, 1.0 and 0.4 in at 15 ft and 0 at 30 ft, under V 100, HY 10 and HZ 5
// kips in one step (and the same at half the movement and load), as a whole
// run; and nine such piles 6 ft apart under a cap, the corner piles
// battered outward, in four steps.  Every pile's recorded solution
// satisfies its equations.
TEST_P(CapMovementBatter, CompletesAndSatisfiesThePileEquations) {
    const std::string input = GetParam().input;
    test::TempDir dir;
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    test::write_file(input, test::read_file(std::string(KESTA_SOURCE_DIR) +
                                            "/tests/foundation/fixtures/runs/" + input));
    std::vector<std::string> names = test::names_records("run");
    names[4] = input;
    test::write_names(names);
    const int code = IKESTA(KESTA_RUN_REQUEST);
    std::filesystem::current_path(old);
    ASSERT_EQ(code, 0);
    EXPECT_NE(test::read_file(dir.file("run.sta")).find("    1 ANALYSIS COMPLETED"), std::string::npos)
        << test::read_file(dir.file("run.sta"));
    EXPECT_EQ(test::read_file(dir.file("run.log")).find("NO CLOSURE"), std::string::npos);

    for (int pile = 1; pile <= NPILES; ++pile) expect_pile_equations(pile);
}

INSTANTIATE_TEST_SUITE_P(Loads, CapMovementBatter,
                         ::testing::Values(BatterCase{"Full", "battered1.dat"},
                                           BatterCase{"Half", "battered1_half.dat"},
                                           BatterCase{"Group3x3", "group3x3_battered.dat"}),
                         [](const auto& c) { return std::string(c.param.name); });

// ---- groups that balance their loads ------------------------------------------

struct BalanceCase {
    const char* name;
    const char* input;  // of tests/foundation/fixtures/runs
    int given;          // the DOF whose displacement is given (0 none)
    Vec6 load;          // the applied load at the origin (lb, lb-in)
    double closure = 1.0e-5;  // of the statics sum, a share of the sum of magnitudes
};

class CapBalanceRun : public ::testing::TestWithParam<BalanceCase> {};

// A 3 x 3 group with battered corner piles under an embedded cap in cyclic
// soft clay, 900 kips down and the cap moved 0.5 in along Y, and the same
// with no load on the free components; two battered piles in sand dragged
// by a soil movement under vertical and lateral loads; and the 3 x 3 group
// of battered piles in soft clay without load, carried by its soil movement
// alone (the cap turns as well as moves).  Each completes at the full load; its cap displacement is
// that of a run to a tolerance of 1e-9 within the closure of the cap
// tolerance; and the pile-head reactions of the graphics file carried to
// the origin (sum F, sum M + r x F) balance the applied load in every DOF
// whose load is given.
TEST_P(CapBalanceRun, CompletesWithTheBalancedSolution) {
    const BalanceCase& c = GetParam();
    const RunFiles run = run_input(c.input, "");
    ASSERT_EQ(run.code, 0);
    ASSERT_NE(run.status.find("    1 ANALYSIS COMPLETED"), std::string::npos) << run.status;
    EXPECT_EQ(run.status.find("    2 SOLUTION AT"), std::string::npos);
    EXPECT_EQ(run.status.find("    3 NO CONVERGENCE"), std::string::npos);
    const RunFiles tight = run_input(c.input, "1.0E-9");
    ASSERT_EQ(tight.code, 0);
    ASSERT_NE(tight.status.find("    1 ANALYSIS COMPLETED"), std::string::npos) << tight.status;

    const auto lines = test::lines_of(run.graphics), tlines = test::lines_of(tight.graphics);
    std::size_t at = 0, tat = 0;
    const auto u = test::values_after(lines, "* DISPLACEMENT OF PILE CAP AT ORIGIN *", at);
    const auto ut = test::values_after(tlines, "* DISPLACEMENT OF PILE CAP AT ORIGIN *", tat);
    ASSERT_EQ(u.size(), 6u);
    ASSERT_EQ(ut.size(), 6u);
    const double tn = std::hypot(ut[0], ut[1], ut[2]), rn = std::hypot(ut[3], ut[4], ut[5]);
    for (int k = 0; k < 6; ++k)
        EXPECT_LE(std::fabs(u[static_cast<std::size_t>(k)] - ut[static_cast<std::size_t>(k)]),
                  1.0e-3 * (k < 3 ? tn : rn)) << k;
    const Statics st = head_statics(lines, at, 6);
    ASSERT_TRUE(st.complete);
    for (std::size_t j = 0; j < 6; ++j) {
        if (static_cast<int>(j) + 1 == c.given) continue;
        EXPECT_LE(std::fabs(st.sum[j] - c.load[j]), c.closure * st.scale[j]) << "DOF " << j + 1;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Groups, CapBalanceRun,
    ::testing::Values(BalanceCase{"GivenCapDisplacement", "group3x3_ydisp.dat", 2, {9.0e5, 0, 0, 0, 0, 0}},
                      BalanceCase{"BatteredPairInMovingSand", "pair_battered_sand.dat", 0,
                                  {2.0e5, 2.0e4, 5.0e3, 0, 0, 0}},
                      BalanceCase{"GivenCapDisplacementWithoutLoad", "group3x3_ydisp_noload.dat", 2, {}},
                      BalanceCase{"SoilMovementAlone", "group3x3_movement.dat", 0, {}, 1.0e-6}),
    [](const auto& c) { return std::string(c.param.name); });

// ---- cases without load and partial results ------------------------------------

// The 3 x 3 group of battered piles without load or movement, nine piles
// in soft clay over sand with two cases and a combination without load (SI
// units), and two rows under a wall with two cases and a combination
// without load: every analysis completes at zero displacement, two
// iterations a step.
TEST(CapWithoutLoad, CompletesAtZeroDisplacementAtOnce) {
    const std::pair<const char*, std::size_t> inputs[] = {
        {"group3x3_noload.dat", 1}, {"group9_si_noload.dat", 3}, {"row2d_noload.dat", 3}};
    for (const auto& [input, points] : inputs) {
        const RunFiles run = run_input(input, "");
        ASSERT_EQ(run.code, 0) << input;
        EXPECT_EQ(run.status.find("    2 SOLUTION AT"), std::string::npos) << input;
        EXPECT_EQ(run.status.find("    3 NO CONVERGENCE"), std::string::npos) << input;
        std::size_t done = 0;
        for (std::size_t at = 0; (at = run.status.find("    1 ANALYSIS COMPLETED", at)) != std::string::npos; ++at)
            ++done;
        EXPECT_EQ(done, points) << input << "\n" << run.status;
        const auto lines = test::lines_of(run.graphics);
        std::size_t at = 0;
        for (std::size_t p = 0; p < points; ++p) {
            const auto u = test::values_after(lines, "* DISPLACEMENT OF PILE CAP AT ORIGIN *", at);
            ASSERT_FALSE(u.empty()) << input << " point " << p + 1;
            for (double x : u) EXPECT_LE(std::fabs(x), 1.0e-12) << input << " point " << p + 1;
        }
        // The iteration count of each point's last step.
        const std::regex count("NUMBER OF (GLOBAL )?ITERATIONS = +([0-9]+)");
        std::size_t counted = 0;
        for (auto it = std::sregex_iterator(run.results.begin(), run.results.end(), count);
             it != std::sregex_iterator(); ++it, ++counted)
            EXPECT_LE(std::stoi((*it)[2]), 2) << input;
        EXPECT_EQ(counted, points) << input;
    }
}

struct PartialCase {
    const char* name;
    const char* input;  // of tests/foundation/fixtures/runs
    double vertical;    // the applied vertical load at the point (internal units)
};

class CapPartialResult : public ::testing::TestWithParam<PartialCase> {};

// A 3 x 3 group of battered piles, 2,500 kips down with the cap moved 0.5
// in along Y at the origin, and two rows under a wall, 8,000 kN down with
// the cap moved 0.05 m sideways, reach part of the load: the printed load
// at the origin is that of the printed state, so the pile-head reactions of
// the graphics file carried to the origin balance it in every DOF (the
// reaction of the given displacement included), to 1e-5 of the sum of
// their magnitudes; and the printed vertical load is the share reached of
// the applied one.
TEST_P(CapPartialResult, PrintsTheLoadThatItsPileReactionsBalance) {
    const PartialCase& c = GetParam();
    const RunFiles run = run_input(c.input, "");
    const std::regex partial("    2 SOLUTION AT +([0-9.]+) % OF THE TOTAL LOAD");
    std::smatch m;
    ASSERT_TRUE(std::regex_search(run.status, m, partial)) << run.status;
    const double share = std::stod(m[1]) / 100.0;
    EXPECT_GT(share, 0.25);
    const auto lines = test::lines_of(run.graphics);
    std::size_t at = 0;
    const auto P = test::values_after(lines, "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *", at);
    const bool two_d = P.size() == 3;
    ASSERT_TRUE(P.size() == 6u || two_d) << P.size();
    EXPECT_NEAR(P[0], share * c.vertical, 0.5e-4 * c.vertical);
    const std::size_t n = P.size();
    const Statics st = head_statics(lines, at, n);
    ASSERT_TRUE(st.complete);
    for (std::size_t j = 0; j < n; ++j)
        EXPECT_LE(std::fabs(st.sum[j] - P[j]), 1.0e-5 * st.scale[j]) << "DOF " << j + 1;
}

INSTANTIATE_TEST_SUITE_P(
    Points, CapPartialResult,
    ::testing::Values(PartialCase{"Group3x3", "group3x3_ydisp_heavy.dat", 2.5e6},
                      PartialCase{"Rows2d", "row2d_point_heavy.dat", 8000.0}),
    [](const auto& c) { return std::string(c.param.name); });

// ---- uniform movement in whole runs ----------------------------------------------

// A whole run of the input text in a scratch directory; the result tables
// stay for the test to read.  Returns the end code; status and log files
// into sta and log.
int whole_run(const std::string& input, std::string& sta, std::string& log) {
    test::TempDir dir;
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    test::write_file("run.dat", input);
    test::write_names(test::names_records("run"));
    const int code = IKESTA(KESTA_RUN_REQUEST);
    std::filesystem::current_path(old);
    sta = test::read_file(dir.file("run.sta"));
    log = test::read_file(dir.file("run.log"));
    return code;
}

// The sections from the load cases to the distributed-load sets of a run of
// one static load case (tolerances and load step in `control`, one
// concentrated load) and no combination.
std::string one_case(const char* control, const char* name, const char* load) {
    std::ostringstream s;
    s << "LOAD CASES\n1 0 0 1 0\n0 0 0 1 0 100 100\n"
      << control << "\n" << name << "\n"
      << "0 0 0 0 0 0 0 0\n1 10 1.0 0 0.0 0.0 0 0 0\n0\n"
         "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n1\n"
      << load << "\n0\n0\n"
         "LOAD COMBINATIONS\n0 0 0 1 0\nSETS OF DISTRIBUTED LOAD\n0\n";
    return s.str();
}

// The soil layers of the single-pile runs: one layer from 0 to 80 ft.
const char* const SUBGRADE_LAYER =  // elastic subgrade, k = 100 pci: Es = 24 k = 2400 psi
    "1 12\n0.0 80.0\n2 9\n"
    "60.0 0.0 0.0 100.0 0.0 0.0 0.0 800.0 40000.0\n"
    "62.0 0.0 0.0 100.0 0.0 0.0 0.0 1200.0 60000.0\n";
const char* const SAND_LAYER =
    "1 4\n0.0 80.0\n2 9\n"
    "60.0 0.0 32.0 60.0 0.0 0.0 0.0 800.0 40000.0\n"
    "62.0 0.0 36.0 60.0 0.0 0.0 0.0 1200.0 60000.0\n";
const char* const CLAY_LAYER =  // soft clay, c = 300 to 1200 psf, eps50 0.02 to 0.01
    "1 1\n0.0 80.0\n2 9\n"
    "50.0 300.0 0.0 0.0 0.0 0.02 0.5 300.0 0.0\n"
    "50.0 1200.0 0.0 0.0 0.0 0.01 0.5 1200.0 0.0\n";

// One vertical fixed-head 24-in pipe pile 20 ft long in n increments, its
// head at the origin and at the ground line, under 20 kips of axial load
// only, in steps of a tenth of the load; with a movement (my, mz) in from
// the ground to below the tip when moved.
std::string single_pile_input(int n, const char* layer, bool moved, double my, double mz) {
    std::ostringstream s;
    s << "ONE FIXED-HEAD PIPE PILE UNDER AN AXIAL LOAD\n"
         "UNIFORM SOIL MOVEMENT\n"
         "CONTROL\n"
         "1 3 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0 " << (moved ? 1 : 0) << " 0 0\n"
         "PILE CAP\n"
         "4.0 4.0 3.0 0.0 0.0 0\n"
      << one_case("1.0E-10 1.0E-10 0.1 0.01", "AXIAL LOAD ONLY",
                  "20000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0")
      << "PILE ARRANGEMENT\n"
         "1\n"
         "2 2 1 0 0 0 0 0 1 1\n"
         "0.0 0.0 1.0 1.0 1.0 1.0 1.0\n"
         "0.0 0.0 0.0 0.0 90.0 0.0 0.0\n"
         "PILE PROPERTIES\n1\n1 1\n"
      << n << " 20.0 1\n"
         "0.0 20.0 1\n"
         "CROSS SECTIONS\n1\n1 0 1 0\n'PIPE 24 X 0.5 IN'\n"
         "24.0 23.0 0.0 0.0 0.0 0.0 0.0 0.0\n"
         "11.2E6 36.91 2549.4 2549.4 0.0 5.711E10 9.94E6 398600.0 29.0E6 0.0 0\n"
         "0 0 0.5 0 0\nNONE\n"
         "SOIL LAYERS\n1\n"
      << layer
      << "GENERATED LOAD-SETTLEMENT CURVES\n1\n1\n"
         "GENERATED TORQUE-ROTATION CURVES\n1\n1\n"
         "SECTION MOMENT-CURVATURE DATA\n0\n";
    if (moved) s << "SOIL MOVEMENT\n2\n0.0 " << my << " " << mz << "\n80.0 " << my << " " << mz << "\n";
    return s.str();
}

struct TranslationCase {
    const char* name;
    const char* layer;
    int n;  // increments
};

class CapUniformMovement : public ::testing::TestWithParam<TranslationCase> {};

// The cap moves by the movement on top of the settlement of the run
// without movement; the rotations stay at the closure level and the pile
// bends nowhere: moments at rounding level, no head force.
TEST_P(CapUniformMovement, FixedHeadPileUnderAxialLoadTranslatesWithTheSoil) {
    const TranslationCase c = GetParam();
    const double my = 3.0, mz = -1.0;
    Vec6 u[2];
    for (int moved = 0; moved < 2; ++moved) {
        test::fresh_run();
        std::string sta, log;
        ASSERT_EQ(whole_run(single_pile_input(c.n, c.layer, moved == 1, my, mz), sta, log), 0) << log;
        EXPECT_NE(sta.find("    1 ANALYSIS COMPLETED"), std::string::npos) << sta;
        EXPECT_EQ(log.find("NO CLOSURE"), std::string::npos);
        for (int k = 0; k < 6; ++k) u[moved][static_cast<std::size_t>(k)] = CAPENVMN(7 + k);
        // Along the pile: no moment, no shear, no soil reaction.
        const int t = NINCR(1) + 4;
        ASSERT_EQ(t, c.n + 4);
        double mmax = 0.0, vmax = 0.0;
        for (int k = 4; k <= t; ++k) {
            mmax = std::max({mmax, std::fabs(PALCUR(1, k, 11))});
            vmax = std::max({vmax, std::fabs(PALCUR(1, k, 14)), std::fabs(PALCUR(1, k, 17))});
        }
        EXPECT_LT(mmax, 1e-3) << "lb-in";
        EXPECT_LT(vmax, 1e-5) << "lb";
        for (int k = 8; k <= 9; ++k) EXPECT_LT(std::fabs(PHDCUR(1, k)), 1e-5) << "head force " << k;
        for (int k = 10; k <= 12; ++k) EXPECT_LT(std::fabs(PHDCUR(1, k)), 1e-3) << "head moment " << k;
    }
    EXPECT_GT(u[0][0], 0.0);
    EXPECT_NEAR(u[1][0], u[0][0], 1e-6 * u[0][0]);
    EXPECT_NEAR(u[1][1], my, 1e-6 * my);
    EXPECT_NEAR(u[1][2], mz, 1e-6 * std::fabs(mz));
    for (std::size_t k = 3; k < 6; ++k) EXPECT_LT(std::fabs(u[1][k]), 1e-12) << "rotation " << k;
}

INSTANTIATE_TEST_SUITE_P(Soils, CapUniformMovement,
                         ::testing::Values(TranslationCase{"Subgrade20", SUBGRADE_LAYER, 20},
                                           TranslationCase{"Subgrade30", SUBGRADE_LAYER, 30},
                                           TranslationCase{"Sand20", SAND_LAYER, 20},
                                           TranslationCase{"Sand30", SAND_LAYER, 30}),
                         [](const auto& c) { return std::string(c.param.name); });

// The same pile in soft clay, whose curve is steepest at no deflection:
// without movement the axial load settles it at the full load with no
// rotation and no bending (the lateral noise of the iteration must not
// grow).
TEST(CapMovement, SoftClayPileUnderAxialLoadCompletesAtTheFullLoad) {
    test::fresh_run();
    std::string sta, log;
    ASSERT_EQ(whole_run(single_pile_input(20, CLAY_LAYER, false, 0.0, 0.0), sta, log), 0) << log;
    EXPECT_NE(sta.find("    1 ANALYSIS COMPLETED"), std::string::npos) << sta;
    EXPECT_EQ(sta.find("    2 SOLUTION AT"), std::string::npos) << sta;
    EXPECT_GT(CAPENVMN(7), 0.0);
    for (int k = 8; k <= 12; ++k) EXPECT_LT(std::fabs(CAPENVMN(k)), 1e-12) << "cap " << k;
    for (int k = 8; k <= 9; ++k) EXPECT_LT(std::fabs(PHDCUR(1, k)), 1e-5) << "head force " << k;
    for (int k = 10; k <= 12; ++k) EXPECT_LT(std::fabs(PHDCUR(1, k)), 1e-3) << "head moment " << k;
}

// Under a uniform movement the soft-clay pile translates with the soil:
// the cap moves by the movement on top of the settlement without movement,
// and the pile carries no lateral force and bends nowhere.  The pile's
// deflections close to TOLDEF (1E-10 in) only, and on the steep curve near
// no relative deflection that leaves head moments of a few tenths of a
// pound-inch and rotations of some 1E-11 rad (1E-8 in over the pile).
TEST(CapMovement, SoftClayPileTranslatesWithTheSoil) {
    Vec6 u[2];
    for (int moved = 0; moved < 2; ++moved) {
        test::fresh_run();
        std::string sta, log;
        ASSERT_EQ(whole_run(single_pile_input(20, CLAY_LAYER, moved == 1, 3.0, -1.0), sta, log), 0) << log;
        EXPECT_NE(sta.find("    1 ANALYSIS COMPLETED"), std::string::npos) << sta;
        for (int k = 0; k < 6; ++k) u[moved][static_cast<std::size_t>(k)] = CAPENVMN(7 + k);
        double mmax = 0.0, vmax = 0.0;
        for (int k = 4; k <= NINCR(1) + 4; ++k) {
            mmax = std::max({mmax, std::fabs(PALCUR(1, k, 11))});
            vmax = std::max({vmax, std::fabs(PALCUR(1, k, 14)), std::fabs(PALCUR(1, k, 17))});
        }
        EXPECT_LT(mmax, 1.0) << "lb-in";
        EXPECT_LT(vmax, 0.1) << "lb";
        for (int k = 8; k <= 9; ++k) EXPECT_LT(std::fabs(PHDCUR(1, k)), 0.1) << "head force " << k;
        for (int k = 10; k <= 12; ++k) EXPECT_LT(std::fabs(PHDCUR(1, k)), 1.0) << "head moment " << k;
    }
    EXPECT_GT(u[0][0], 0.0);
    EXPECT_NEAR(u[1][0], u[0][0], 1e-6 * u[0][0]);
    EXPECT_NEAR(u[1][1], 3.0, 3e-6);
    EXPECT_NEAR(u[1][2], -1.0, 1e-6);
    for (std::size_t k = 3; k < 6; ++k) EXPECT_LT(std::fabs(u[1][k]), 1e-10) << "rotation " << k;
}

// The soil layers of the two-dimensional rows, 0 to 25 m: an elastic
// subgrade, and a soft clay (c = 15 to 60 kPa, eps50 0.02 to 0.01) whose
// curve is steepest at no relative deflection.
const char* const ROWS_SUBGRADE =
    "1 12\n0.0 25.0\n2 9\n"
    "9.0 0.0 0.0 20000.0 0.0 0.0 0.0 40.0 3000.0\n"
    "9.5 0.0 0.0 20000.0 0.0 0.0 0.0 60.0 3000.0\n";
const char* const ROWS_CLAY =
    "1 1\n0.0 25.0\n2 9\n"
    "9.0 15.0 0.0 0.0 0.0 0.02 0.5 15.0 0.0\n"
    "9.5 60.0 0.0 0.0 0.0 0.01 0.5 60.0 0.0\n";

// Two vertical rows of three 610-mm pipe piles, SI units, under 100 kN down
// and a side load; with a movement m uniform over the piles.
std::string rows_input(const char* layer, const char* side, bool moved, double m) {
    std::ostringstream s;
    s << "TWO ROWS OF THREE PIPE PILES, SI UNITS\n"
         "SIDE LOAD AND A UNIFORM SOIL MOVEMENT\n"
         "CONTROL\n"
         "2 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 " << (moved ? 1 : 0) << " 0 0\n"
         "PILE CAP\n"
         "3.0 4.5 1.0 0.0 0.0 0\n"
      << one_case("1.0E-12 1.0E-10 1.0 0.01", "SIDE LOAD",
                  (std::string("100.0 ") + side + " 0.0 0.0 0.0 0.0 0.0 0.0 0.0").c_str())
      << "PILE ROWS\n"
         "2\n"
         "2 3 1 0 0 0 1\n"
         "0.0 1.5 1.0 1.0 1.0\n"
         "1.0 -1.0 0.0 0.0\n"
         "2 3 1 0 0 0 1\n"
         "0.0 1.5 1.0 1.0 1.0\n"
         "1.0 1.0 0.0 0.0\n"
         "PILE PROPERTIES\n1\n1 1\n50 15.0 1\n0.0 15.0 1\n"
         "CROSS SECTIONS (MM)\n1\n1 0 1 0\n'PIPE 610 X 12.7'\n"
         "610.0 584.6 0.0 0.0 0.0 0.0 0.0 0.0\n"
         "7.7E7 23831.0 1.0632E9 1.0632E9 0.0 1.637E5 1133.0 1787.0 2.0E8 0.0 0\n"
         "0 0 12.7 0 0\nNONE\n"
         "SOIL LAYERS (M, KN/M**3, KPA)\n1\n"
      << layer
      << "GENERATED LOAD-SETTLEMENT CURVES\n1\n1\n"
         "SECTION MOMENT-CURVATURE DATA\n0\n";
    if (moved) s << "SOIL MOVEMENT\n2\n0.0 " << m << " 0.0\n25.0 " << m << " 0.0\n";
    return s.str();
}

struct RowsCase {
    const char* name;
    const char* layer;
    const char* side;  // kN
};

class CapRowsMovement : public ::testing::TestWithParam<RowsCase> {};

// The curves take the deflection relative to the soil only, so a movement
// uniform over the piles adds itself to the horizontal displacement of the
// run without it and changes nothing else.  In soft clay the tangent of the
// curves, steepest at no relative deflection, overshoots the step of the
// pile following the soil: a Newton correction that does not contract
// can turn the next iteration's tangent to the piles on the secant springs of
// their own solutions, and the iteration must end at the translation too.
TEST_P(CapRowsMovement, RowsMoveByTheirDisplacementPlusTheMovement) {
    const RowsCase c = GetParam();
    const double m = 0.05;
    Vec6 u[2];
    for (int moved = 0; moved < 2; ++moved) {
        test::fresh_run();
        std::string sta, log;
        ASSERT_EQ(whole_run(rows_input(c.layer, c.side, moved == 1, m), sta, log), 0) << log;
        EXPECT_NE(sta.find("    1 ANALYSIS COMPLETED"), std::string::npos) << sta;
        for (int k = 0; k < 3; ++k) u[moved][static_cast<std::size_t>(k)] = CAPENVMN(7 + k);
    }
    EXPECT_GT(u[0][0], 1.0e-6);
    EXPECT_NEAR(u[1][0], u[0][0], 1e-6 * u[0][0]);
    EXPECT_NEAR(u[1][1], u[0][1] + m, 1e-6 * (u[0][1] + m));
    EXPECT_NEAR(u[1][2], u[0][2], 1e-6 * std::fabs(u[0][2]) + 1e-10);
}

INSTANTIATE_TEST_SUITE_P(Soils, CapRowsMovement,
                         ::testing::Values(RowsCase{"SubgradeSideLoad", ROWS_SUBGRADE, "10.0"},
                                           RowsCase{"ClaySideLoad", ROWS_CLAY, "10.0"},
                                           RowsCase{"ClayAxialLoad", ROWS_CLAY, "0.0"}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace kesta
