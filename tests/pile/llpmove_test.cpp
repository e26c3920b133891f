// Piles in soft clay dragged by a soil movement, in three and in two
// dimensions, for a table of movement profiles and heads.  The test runs
// the specified secant iteration itself on the densely solved difference
// system, the springs at the displacement relative to the soil, and checks
// that it closes and that the solver's result satisfies the pile's
// equations: the moduli of the p-y curves at the result's own relative
// displacements give back its deflections within TOLDEF.  Both solvers
// store the curves' reaction at the relative displacement, give input
// curves the relative displacement and the movement loads as generated
// curves have them, turn a mirrored row into the mirrored results, and
// under a uniform movement give the solution without movement shifted by
// the movement: a pile that moves with the soil carries no force.  On the
// moduli of its solution a pile's head stiffness steps it onto a uniform
// movement at once.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "curves/pycurve.h"
#include "curves/soilmov.h"
#include "input/lookups.h"
#include "io/files.h"
#include "model/control.h"
#include "model/pytables.h"
#include "model/results.h"
#include "model/run_state.h"
#include "model/soilmov.h"
#include "pile/llp2d.h"
#include "pile/llp3d.h"
#include "tests/curves/pyfixture.h"
#include "tests/pile/fdreference.h"
#include "tests/pile/pilefixture.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

constexpr double EI0 = 7.4e10, L0 = 540.0;
constexpr int N0 = 36;

struct MoveCase {
    const char* name;
    std::vector<std::array<double, 3>> movement;  // depth, along Y, along Z
    int code;                                     // head connection of both planes
    double yh, zh;                                // head deflections
    bool two_d;
};

// Soft clay, one uniform pile (entry 2) with its head at the ground line.
void set_up(const MoveCase& c) {
    test::pile_defaults();
    test::set_profile({test::SoilLayer{1, 0.0, 2000.0, 0.0, 0.04, 5.0, 0.02, 0.5}});
    test::set_uniform(1, L0, N0, EI0);
    ASSERT_EQ(test::set_pile3d(2, 1, 0.0), 0);
    PBETA(2) = std::acos(-1.0) / 2.0;
    ICONN(2) = ICONNZ(2) = c.code;
    KANTYP = c.two_d ? 2 : 3;
    TOLDEF = 1.0e-5;
    MAXITP = 100;
    NSMOV = static_cast<int>(c.movement.size());
    for (int k = 1; k <= NSMOV; ++k) {
        const auto& m = c.movement[static_cast<std::size_t>(k - 1)];
        SMDEP(k) = m[0];
        SMOVY(k) = m[1];
        SMOVZ(k) = c.two_d ? 0.0 : m[2];
    }
}

// The node movements of the pile along both lateral axes.
void node_movement(std::vector<double>& my, std::vector<double>& mz) {
    const int nodes = N0 + 1;
    my.assign(static_cast<std::size_t>(nodes), 0.0);
    mz.assign(static_cast<std::size_t>(nodes), 0.0);
    SOILMOV(2);
    SMNODY(2, my, 1.0);
    if (KANTYP == 3) SMNODZ(2, mz, 1.0);
}

// Moduli of the p-y curves at the node deflections y, z relative to the
// movement my, mz (node-indexed).
std::vector<double> moduli(const std::vector<double>& y, const std::vector<double>& z,
                           const std::vector<double>& my, const std::vector<double>& mz) {
    const std::size_t nodes = y.size();
    std::vector<double> rho(nodes), es(nodes), fsm(nodes), prc(nodes);
    for (std::size_t j = 0; j < nodes; ++j)
        rho[j] = KANTYP == 3 ? std::hypot(y[j] - my[j], z[j] - mz[j]) : y[j] - my[j];
    int ierr = 0;
    PYCURVE(1, ierr, 2, 2, rho, es, my, mz, fsm, prc);
    EXPECT_EQ(ierr, 0);
    return es;
}

// The dense solution of both planes on moduli es with the movement loads.
void dense(const MoveCase& c, const std::vector<double>& es, const std::vector<double>& my,
           const std::vector<double>& mz, std::vector<double>& y, std::vector<double>& z) {
    const std::size_t nodes = es.size();
    const double h = L0 / N0;
    for (int plane = 0; plane < (c.two_d ? 1 : 2); ++plane) {
        test::PlaneData d;
        d.EI.assign(nodes, EI0);
        d.Es = es;
        d.w.resize(nodes);
        for (std::size_t j = 0; j < nodes; ++j) d.w[j] = es[j] * (plane == 0 ? my[j] : mz[j]);
        d.code = c.code;
        d.yh = plane == 0 ? c.yh : c.zh;
        d.slope = 0.0;
        d.Ks = 0.0;
        const std::vector<double> s = test::dense_deflections(d, N0, h, 0.0);
        std::vector<double>& out = plane == 0 ? y : z;
        out.assign(s.begin() + 1, s.begin() + 1 + static_cast<std::ptrdiff_t>(nodes));
    }
    if (c.two_d) z.assign(nodes, 0.0);
}

double largest_change(const std::vector<double>& a, const std::vector<double>& b) {
    double e = 0.0;
    for (std::size_t j = 0; j < a.size(); ++j) e = std::max(e, std::fabs(a[j] - b[j]));
    return e;
}

// The specified iteration on the dense system: initial moduli (three
// dimensions: the subgrade modulus times the depth below the ground line in
// the soil; two dimensions: the curves at a deflection falling linearly from
// the head to the tip), then new moduli from every solution; true when it
// closes within MAXITP.
bool specified_closes(const MoveCase& c, const std::vector<double>& my,
                      const std::vector<double>& mz) {
    const std::size_t nodes = my.size();
    std::vector<double> es(nodes, 0.0), y, z, yp(nodes, 0.0), zp(nodes, 0.0);
    if (!c.two_d) {
        for (std::size_t j = 0; j < nodes; ++j) {
            const double d = ZNODE(2, static_cast<int>(j) + 1);
            es[j] = d >= XTOP(1) ? SPKDEF(d) * (d - GFREE(2) - GTOP(2)) : 0.0;
        }
    } else {
        std::vector<double> y0(nodes), z0(nodes, 0.0);
        for (std::size_t j = 0; j < nodes; ++j) {
            const float frac = static_cast<float>(j) / static_cast<float>(N0);
            y0[j] = c.yh * (1.0 - double(frac));
        }
        es = moduli(y0, z0, my, mz);
    }
    for (int iter = 1;; ++iter) {
        dense(c, es, my, mz, y, z);
        if (iter != 1 && largest_change(y, yp) < TOLDEF && largest_change(z, zp) < TOLDEF) return true;
        if (iter + 1 > MAXITP) return false;
        yp = y;
        zp = z;
        es = moduli(y, z, my, mz);
    }
}

class LlpMovement : public ::testing::TestWithParam<MoveCase> {};

TEST_P(LlpMovement, ResultSatisfiesThePileEquationsOnTheMovement) {
    const MoveCase& c = GetParam();
    test::TempDir dir;
    ASSERT_TRUE(io::open_unit(io::F_RESLT, dir.file("res.txt")));
    ASSERT_TRUE(io::open_unit(io::F_RUNTM, dir.file("run.txt")));
    set_up(c);
    std::vector<double> my, mz;
    node_movement(my, mz);
    EXPECT_TRUE(specified_closes(c, my, mz));

    KFLAG = KFLAG_RESULTS;
    NCASEDONE = 1;
    int ierr = 0;
    PileSlots axd, axf;
    if (c.two_d) {
        double V, M;
        LLP2D(2, c.yh, 0.0, 0.0, V, M, ierr, std::array<double, 3>{0.0, c.yh, 0.0},
              std::array<double, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}, axd, axf, PileAsk{.share = 1.0});
    } else {
        double V1, V2, M1, M2;
        std::array<double, 36> tmat{};
        for (int i = 0; i < 6; ++i) tmat[static_cast<std::size_t>(7 * i)] = 1.0;
        LLP3D(2, c.yh, 0.0, c.zh, 0.0, 0.0, 0.0, V1, V2, M1, M2, ierr,
              std::array<double, 6>{0.0, c.yh, c.zh, 0.0, 0.0, 0.0}, tmat, axd, axf, PileAsk{.share = 1.0});
    }
    KFLAG = KFLAG_ITERATE;
    io::close_unit(io::F_RESLT);
    io::close_unit(io::F_RUNTM);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(KSTAT, KSTAT_NONE);
    EXPECT_EQ(test::read_file(dir.file("res.txt")), "");

    // The recorded deflections; the curves' moduli there; the pile's
    // equations on those moduli give back the deflections.
    const std::size_t nodes = my.size();
    std::vector<double> y(nodes), z(nodes), y2, z2;
    for (std::size_t j = 0; j < nodes; ++j) {
        y[j] = PALCUR(2, static_cast<int>(j) + 4, 2);
        z[j] = c.two_d ? 0.0 : PALCUR(2, static_cast<int>(j) + 4, 3);
    }
    dense(c, moduli(y, z, my, mz), my, mz, y2, z2);
    EXPECT_LT(largest_change(y, y2), TOLDEF);
    EXPECT_LT(largest_change(z, z2), TOLDEF);
    // The pile follows the movement at depth and its head where it is put.
    EXPECT_EQ(y[0], c.yh);
}

// The soft clay of set_up as the published curve (diameter 12).
const test::SoftClayRef CLAY{5.0, 0.04, 0.02, 12.0, 0.5};

// Pile entry 2 solved in three dimensions with its results recorded.
void solve3d(double yh, double zh, double& V1, double& V2, double& M1, double& M2) {
    KFLAG = KFLAG_RESULTS;
    NCASEDONE = 1;
    int ierr = 0;
    PileSlots axd, axf;
    std::array<double, 36> tmat{};
    for (int i = 0; i < 6; ++i) tmat[static_cast<std::size_t>(7 * i)] = 1.0;
    LLP3D(2, yh, 0.0, zh, 0.0, 0.0, 0.0, V1, V2, M1, M2, ierr,
          std::array<double, 6>{0.0, yh, zh, 0.0, 0.0, 0.0}, tmat, axd, axf, PileAsk{.share = 1.0});
    KFLAG = KFLAG_ITERATE;
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(KSTAT, KSTAT_NONE);
}

// Pile entry 2 as a row of the two-dimensional model (KANTYP 2), with its
// results recorded: head force and moment in V1, M1; V2 = M2 = 0.
void solve2d(double yh, double& V1, double& V2, double& M1, double& M2) {
    KFLAG = KFLAG_RESULTS;
    NCASEDONE = 1;
    int ierr = 0;
    PileSlots axd, axf;
    LLP2D(2, yh, 0.0, 0.0, V1, M1, ierr, std::array<double, 3>{0.0, yh, 0.0},
          std::array<double, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}, axd, axf, PileAsk{.share = 1.0});
    V2 = M2 = 0.0;
    KFLAG = KFLAG_ITERATE;
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(KSTAT, KSTAT_NONE);
}

// The solver of the analysis type set up: head forces (V1, V2, M1, M2).
std::array<double, 4> solve_pile(double yh, double zh) {
    std::array<double, 4> r{};
    if (KANTYP == 2) {
        solve2d(yh, r[0], r[1], r[2], r[3]);
    } else {
        solve3d(yh, zh, r[0], r[1], r[2], r[3]);
    }
    return r;
}

// The lateral head forces (V1, V2) of pile entry 2 with the head at (yh,
// zh) and fixed slopes, in the solver of the analysis type set up; kept
// receives the springs of the solution.
std::array<double, 2> head_forces(double yh, double zh, LlpSprings* kept = nullptr) {
    int ierr = 0;
    PileSlots axd, axf;
    double V1 = 0.0, V2 = 0.0, M1 = 0.0, M2 = 0.0;
    if (KANTYP == 2) {
        LLP2D(2, yh, 0.0, 0.0, V1, M1, ierr, std::array<double, 3>{0.0, yh, 0.0},
              std::array<double, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}, axd, axf, PileAsk{.share = 1.0}, kept);
    } else {
        std::array<double, 36> tmat{};
        for (int i = 0; i < 6; ++i) tmat[static_cast<std::size_t>(7 * i)] = 1.0;
        LLP3D(2, yh, 0.0, zh, 0.0, 0.0, 0.0, V1, V2, M1, M2, ierr,
              std::array<double, 6>{0.0, yh, zh, 0.0, 0.0, 0.0}, tmat, axd, axf, PileAsk{.share = 1.0}, kept);
    }
    EXPECT_EQ(ierr, 0);
    return {V1, V2};
}

// The same forces from the one solution on given springs.
std::array<double, 2> head_forces_on(double yh, double zh, const LlpSprings& springs) {
    PileSlots axd, axf;
    double V1 = 0.0, V2 = 0.0, M1 = 0.0, M2 = 0.0;
    if (KANTYP == 2) {
        llp2d_on_springs(2, yh, 0.0, 0.0, V1, M1, axd, axf, PileAsk{.share = 1.0}, springs);
    } else {
        llp3d_on_springs(2, yh, 0.0, zh, 0.0, 0.0, V1, V2, M1, M2, axd, axf, PileAsk{.share = 1.0}, springs);
    }
    return {V1, V2};
}

// Under a uniform movement a head put off the soil's position carries a
// force that grows like the soft clay curve, steepest at no relative
// deflection.  The solution on the moduli it closed on is the closed
// solution again, and linear: its head stiffness takes a Newton step from
// the head to the movement itself, where the tangent of the nonlinear
// solution overshoots it.
TEST(LlpMovementSprings, SecantStiffnessStepsAHeadOnToAUniformMovement) {
    const double my = 2.0, mz = -0.6;
    for (bool two_d : {false, true}) {
        SCOPED_TRACE(two_d ? "row" : "pile");
        set_up(MoveCase{"", {{0.0, my, mz}, {2000.0, my, mz}}, 2, 0.0, 0.0, two_d});
        TOLDEF = 1.0e-12;
        const double m[2] = {my, two_d ? 0.0 : mz};
        const double head[2] = {my + 0.3, two_d ? 0.0 : mz - 0.2};
        LlpSprings springs;
        const std::array<double, 2> V = head_forces(head[0], head[1], &springs);
        EXPECT_EQ(KSTAT, KSTAT_NONE);
        const std::array<double, 2> again = head_forces_on(head[0], head[1], springs);
        for (int p = 0; p < (two_d ? 1 : 2); ++p) {
            const std::size_t q = static_cast<std::size_t>(p);
            ASSERT_GT(std::fabs(V[q]), 1.0);
            EXPECT_NEAR(again[q], V[q], 1e-9 * std::fabs(V[q])) << "plane " << p + 1;
            const double d = 1.0e-3, t = 1.0e-7;
            double up[2] = {head[0], head[1]}, down[2] = {head[0], head[1]};
            up[q] += d;
            down[q] -= d;
            const double ks = (head_forces_on(up[0], up[1], springs)[q] -
                               head_forces_on(down[0], down[1], springs)[q]) / (2.0 * d);
            up[q] = head[q] + t;
            down[q] = head[q] - t;
            const double kt = (head_forces(up[0], up[1])[q] - head_forces(down[0], down[1])[q]) /
                              (2.0 * t);
            EXPECT_NEAR(head[q] - V[q] / ks, m[q], 1e-9) << "plane " << p + 1;
            EXPECT_GT(std::fabs(head[q] - V[q] / kt - m[q]), 0.05 * std::fabs(head[q] - m[q]))
                << "plane " << p + 1;
        }
    }
}

// A head pushed along +Y into soil that moves along -Y: every node's stored
// soil reaction is the curve at the relative displacement y - my, acting
// with it, and the second plane carries none; in both solvers.
TEST(LlpMovementSprings, HeadAgainstTheSoilTakesTheCurveAtTheRelativeDisplacement) {
    for (bool two_d : {false, true}) {
        SCOPED_TRACE(two_d ? "row" : "pile");
        set_up(MoveCase{"", {{0.0, -1.0, 0.0}, {180.0, -1.0, 0.0}, {360.0, 0.0, 0.0}}, 2, 0.5, 0.0, two_d});
        TOLDEF = 1.0e-12;
        std::vector<double> my, mz;
        node_movement(my, mz);
        solve_pile(0.5, 0.0);
        const double h = L0 / N0;
        int opposed = 0;
        for (int j = 1; j <= N0 + 1; ++j) {
            const int k = j + 3;
            const double x = (j - 1) * h;
            const double y = PALCUR(2, k, 2);
            const double r = y - my[static_cast<std::size_t>(j - 1)];
            const double want = x < 1e-6 ? 0.0 : std::copysign(CLAY.p(x, x, std::fabs(r)), r);
            EXPECT_NEAR(PALCUR(2, k, 15), want, 1e-7 * std::fabs(want) + 1e-9) << "node " << j;
            EXPECT_EQ(PALCUR(2, k, 16), 0.0);
            EXPECT_NEAR(PALCUR(2, k, 17), two_d ? 0.0 : std::fabs(want), 1e-7 * std::fabs(want) + 1e-9);
            if (y > 0.0 && r > y) ++opposed;
        }
        // The pile moves along +Y where the soil moves along -Y.
        EXPECT_GT(opposed, 5);
    }
}

// Input p-y curves tabulated from the soft clay criterion give the
// criterion's solution under a soil movement, within the chord error of
// the tabulation; the movement loads act on both.  The ground lies 15 above
// the head, so that every node has its spring.
// Both solvers.
class LlpMovementTabulated : public ::testing::TestWithParam<bool> {};

TEST_P(LlpMovementTabulated, TabulatedCriterionGivesTheCriterionsSolution) {
    const MoveCase c{"", {{0.0, 0.6, -0.3}, {120.0, 0.3, -0.15}, {300.0, 0.0, 0.0}}, 2, 0.1, 0.2, GetParam()};
    set_up(c);
    const double above = 15.0;
    GFREE(2) = -above;
    TOLDEF = 1.0e-9;
    const std::array<double, 4> g = solve_pile(c.yh, c.zh);
    std::vector<double> gy(N0 + 1), gz(N0 + 1);
    for (int j = 1; j <= N0 + 1; ++j) {
        gy[static_cast<std::size_t>(j - 1)] = PALCUR(2, j + 3, 2);
        gz[static_cast<std::size_t>(j - 1)] = PALCUR(2, j + 3, 3);
    }

    // 19 curves, at every second node (a set holds 20), each of 0 and 49
    // points from 1e-3 to 3, geometric.  Between two curves the soil
    // resistance is linear in depth, as the criterion's is.
    std::vector<test::PyCurve> curves;
    const double h = L0 / N0;
    for (int j = 1; j <= N0 + 1; j += 2) {
        const double z = (j - 1) * h, x = z + above;
        test::PyCurve cv{z, {0.0}, {0.0}};
        for (int q = 0; q < 49; ++q) {
            const double y = 1.0e-3 * std::pow(3.0e3, q / 48.0);
            cv.y.push_back(y);
            cv.p.push_back(CLAY.p(x, x, y));
        }
        curves.push_back(cv);
    }
    ASSERT_LE(curves.size(), static_cast<std::size_t>(MXPYCV));
    test::set_pyset(1, curves);
    IPYSET(2) = 1;
    KPYIN = 1;
    const std::array<double, 4> u = solve_pile(c.yh, c.zh);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_NEAR(u[i], g[i], 0.005 * std::fabs(g[i])) << i << " " << u[i] << " " << g[i];
    // The movement drags the head against its own displacement.
    EXPECT_LT(g[0], 0.0);
    double e = 0.0, top = 0.0;
    for (int j = 1; j <= N0 + 1; ++j) {
        const auto s = static_cast<std::size_t>(j - 1);
        e = std::max({e, std::fabs(PALCUR(2, j + 3, 2) - gy[s]), std::fabs(PALCUR(2, j + 3, 3) - gz[s])});
        top = std::max({top, std::fabs(gy[s]), std::fabs(gz[s])});
    }
    EXPECT_LT(e, 0.005 * top);
}

INSTANTIATE_TEST_SUITE_P(Solvers, LlpMovementTabulated, ::testing::Values(false, true),
                         [](const auto& c) { return std::string(c.param ? "Row" : "Pile"); });

// The soils of the tables below: the soft clay of set_up, its elastic
// subgrade counterpart (code 12, Es = 12 k) and straight input curves.
enum class Soil { SoftClay, Subgrade, InputCurves };

void use_soil(Soil soil) {
    if (soil == Soil::Subgrade) {
        test::set_profile({test::SoilLayer{12, 0.0, 2000.0, 200.0, 0.04, 0.0, 0.02, 0.0}});
        ASSERT_EQ(test::set_pile3d(2, 1, 0.0), 0);
        PBETA(2) = std::acos(-1.0) / 2.0;
    } else if (soil == Soil::InputCurves) {
        test::set_linear_pyset(1, {0.0, 1000.0}, {500.0, 8000.0});
        IPYSET(2) = 1;
        KPYIN = 1;
    }
}

// A row and its mirror image (movement and head displacement reflected)
// give the reflected deflections, moments, shears and soil reactions, for
// both curve kinds.
TEST(LlpMovementSprings, MirroredRowGivesTheMirroredResults) {
    for (Soil soil : {Soil::SoftClay, Soil::InputCurves}) {
        SCOPED_TRACE(soil == Soil::SoftClay ? "generated curves" : "input curves");
        std::array<double, 4> r[2];
        std::vector<double> q[2];
        for (int side = 0; side < 2; ++side) {
            const double s = side == 0 ? 1.0 : -1.0;
            set_up(MoveCase{"", {{0.0, s * 0.5, 0.0}, {120.0, s * 0.25, 0.0}, {240.0, 0.0, 0.0}}, 2,
                            s * 0.1, 0.0, true});
            use_soil(soil);
            TOLDEF = 1.0e-12;
            r[side] = solve_pile(s * 0.1, 0.0);
            for (int k = 4; k <= N0 + 4; ++k)
                for (int quantity : {2, 9, 12, 15}) q[side].push_back(s * PALCUR(2, k, quantity));
        }
        EXPECT_GT(std::fabs(r[0][0]), 1.0);
        EXPECT_NEAR(r[1][0], -r[0][0], 1e-9 * std::fabs(r[0][0]));
        EXPECT_NEAR(r[1][2], -r[0][2], 1e-9 * std::fabs(r[0][2]));
        double top = 0.0;
        for (double v : q[0]) top = std::max(top, std::fabs(v));
        for (std::size_t i = 0; i < q[0].size(); ++i) EXPECT_NEAR(q[1][i], q[0][i], 1e-9 * top) << i;
    }
}

struct ShiftCase {
    const char* name;
    Soil soil;
    bool two_d;
    int code;  // head connection of both planes
};

class LlpUniformMovement : public ::testing::TestWithParam<ShiftCase> {};

// A movement (my, mz) uniform over the whole pile and the head displaced by
// it on top of (yh, zh) give the solution of (yh, zh) without movement
// shifted by the movement: the same head forces and moments, the same
// moments, shears and soil reactions along the pile.  A distributed load
// keeps its full weight at every node.  With (yh, zh) = 0 the pile moves
// with the soil and carries nothing.
TEST_P(LlpUniformMovement, ShiftsTheSolutionWithoutMovement) {
    const ShiftCase c = GetParam();
    const double my = 0.8, mz = c.two_d ? 0.0 : -0.35;
    for (double scale : {1.0, 0.0}) {
        SCOPED_TRACE(scale == 1.0 ? "head displaced" : "head with the soil");
        const double yh = 0.12 * scale, zh = c.two_d ? 0.0 : -0.07 * scale;
        std::array<double, 4> r[2];
        std::vector<double> q[2], y[2];
        for (int moved = 0; moved < 2; ++moved) {
            set_up(MoveCase{"", {}, c.code, 0.0, 0.0, c.two_d});
            use_soil(c.soil);
            TOLDEF = 1.0e-12;
            NDLNOD(2) = 2;
            DLDEP(2, 1) = 0.0;
            DLDEP(2, 2) = L0;
            DLY(2, 1) = 4.0 * scale;
            DLY(2, 2) = 1.0 * scale;
            DLZ(2, 1) = -2.0 * scale;
            DLZ(2, 2) = 3.0 * scale;
            if (moved == 1) {
                NSMOV = 2;
                SMDEP(1) = 0.0;
                SMDEP(2) = 2000.0;
                SMOVY(1) = SMOVY(2) = my;
                SMOVZ(1) = SMOVZ(2) = mz;
            }
            const double dy = moved == 1 ? my : 0.0, dz = moved == 1 ? mz : 0.0;
            r[moved] = solve_pile(yh + dy, zh + dz);
            for (int k = 4; k <= N0 + 4; ++k) {
                y[moved].push_back(PALCUR(2, k, 2) - dy);
                y[moved].push_back(PALCUR(2, k, 3) - dz);
                for (int quantity : {9, 10, 12, 13, 15, 16}) q[moved].push_back(PALCUR(2, k, quantity));
            }
        }
        // Scales: the head forces and moments and the along-pile values of
        // the displaced head; for the head with the soil, where the
        // relative displacement is rounding, the force of the stiffest
        // spring (the curves' modulus at a vanishing displacement) under
        // the movement, along a node spacing.
        const double h = L0 / N0;
        double spring = 0.0;
        if (scale == 0.0) {
            std::vector<double> zero(N0 + 1, 0.0);
            double es = c.soil == Soil::InputCurves ? 8000.0 : 0.0;
            if (c.soil != Soil::InputCurves)
                for (double e : moduli(zero, zero, zero, zero)) es = std::max(es, e);
            spring = es * h * my;
        }
        double fmax = spring, mmax = spring * h, ymax = my, qmax = spring;
        for (std::size_t i = 0; i < 4; ++i) {
            if (i < 2) fmax = std::max(fmax, std::fabs(r[0][i]));
            else mmax = std::max(mmax, std::fabs(r[0][i]));
        }
        mmax = std::max(mmax, fmax * h);
        for (double v : q[0]) qmax = std::max(qmax, std::fabs(v));
        for (std::size_t i = 0; i < 4; ++i)
            EXPECT_NEAR(r[1][i], r[0][i], 1e-9 * (i < 2 ? fmax : mmax)) << "head " << i;
        for (std::size_t i = 0; i < y[0].size(); ++i) EXPECT_NEAR(y[1][i], y[0][i], 1e-9 * ymax) << i;
        for (std::size_t i = 0; i < q[0].size(); ++i) EXPECT_NEAR(q[1][i], q[0][i], 1e-9 * qmax) << i;
        if (scale == 0.0) {
            for (std::size_t i = 0; i < 4; ++i) EXPECT_NEAR(r[1][i], 0.0, 1e-9 * (i < 2 ? fmax : mmax));
        } else {
            EXPECT_GT(std::fabs(r[0][0]), 1.0);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Soils, LlpUniformMovement,
    ::testing::Values(ShiftCase{"PileSubgradeFixed", Soil::Subgrade, false, 2},
                      ShiftCase{"PileSubgradePinned", Soil::Subgrade, false, 1},
                      ShiftCase{"PileSoftClayFixed", Soil::SoftClay, false, 2},
                      ShiftCase{"PileInputCurvesFixed", Soil::InputCurves, false, 2},
                      ShiftCase{"RowSubgradeFixed", Soil::Subgrade, true, 2},
                      ShiftCase{"RowSoftClayPinned", Soil::SoftClay, true, 1},
                      ShiftCase{"RowInputCurvesFixed", Soil::InputCurves, true, 2}),
    [](const auto& c) { return std::string(c.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Profiles, LlpMovement,
    ::testing::Values(
        MoveCase{"FixedHeadBehindATopMovement", {{0.0, 0.5, 0.2}, {120.0, 0.25, 0.1}, {240.0, 0.0, 0.0}}, 2, 0.1, 0.05, false},
        MoveCase{"PinnedHeadBehindATopMovement", {{0.0, 0.5, 0.2}, {120.0, 0.25, 0.1}, {240.0, 0.0, 0.0}}, 1, 0.1, 0.05, false},
        MoveCase{"FixedHeadAheadOfAUniformMovement", {{0.0, 0.3, 0.0}, {2000.0, 0.3, 0.0}}, 2, 0.6, 0.0, false},
        MoveCase{"FixedHeadDeepMovement", {{0.0, 0.0, 0.0}, {120.0, 0.4, -0.2}, {300.0, 0.0, 0.0}}, 2, 0.05, 0.0, false},
        MoveCase{"RowFixedHeadBehindATopMovement", {{0.0, 0.5, 0.0}, {120.0, 0.25, 0.0}, {240.0, 0.0, 0.0}}, 2, 0.1, 0.0, true},
        MoveCase{"RowPinnedHeadDeepMovement", {{0.0, 0.0, 0.0}, {120.0, 0.4, 0.0}, {300.0, 0.0, 0.0}}, 1, 0.05, 0.0, true}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace kesta
