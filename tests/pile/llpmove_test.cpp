// Piles in soft clay dragged by a soil movement, in three and in two
// dimensions, for a table of movement profiles and heads.  The test runs
// the specified secant iteration itself on the densely solved difference
// system, the springs at the displacement relative to the soil, and checks
// that it closes and that the solver's result satisfies the pile's
// equations: the moduli of the p-y curves at the result's own relative
// displacements give back its deflections within TOLDEF.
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
    SMFACT = 1.0;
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
    SMNODY(2, my);
    if (KANTYP == 3) SMNODZ(2, mz);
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

    KFLAG = 1;
    NCASEDONE = 1;
    int ierr = 0;
    PileSlots axd, axf;
    if (c.two_d) {
        double V, M;
        LLP2D(2, c.yh, 0.0, 0.0, V, M, ierr, std::array<double, 3>{0.0, c.yh, 0.0},
              std::array<double, 9>{1, 0, 0, 0, 1, 0, 0, 0, 1}, axd, axf);
    } else {
        double V1, V2, M1, M2;
        std::array<double, 36> tmat{};
        for (int i = 0; i < 6; ++i) tmat[static_cast<std::size_t>(7 * i)] = 1.0;
        LLP3D(2, c.yh, 0.0, c.zh, 0.0, 0.0, 0.0, V1, V2, M1, M2, ierr,
              std::array<double, 6>{0.0, c.yh, c.zh, 0.0, 0.0, 0.0}, tmat, axd, axf);
    }
    KFLAG = 0;
    io::close_unit(io::F_RESLT);
    io::close_unit(io::F_RUNTM);
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(KSTAT, 0);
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
    KFLAG = 1;
    NCASEDONE = 1;
    int ierr = 0;
    PileSlots axd, axf;
    std::array<double, 36> tmat{};
    for (int i = 0; i < 6; ++i) tmat[static_cast<std::size_t>(7 * i)] = 1.0;
    LLP3D(2, yh, 0.0, zh, 0.0, 0.0, 0.0, V1, V2, M1, M2, ierr,
          std::array<double, 6>{0.0, yh, zh, 0.0, 0.0, 0.0}, tmat, axd, axf);
    KFLAG = 0;
    EXPECT_EQ(ierr, 0);
    EXPECT_EQ(KSTAT, 0);
}

// A head pushed along +Y into soil that moves along -Y: every node's stored
// soil reaction is the curve at the relative displacement y - my, acting
// with it, and the second plane carries none.
TEST(LlpMovementSprings, HeadAgainstTheSoilTakesTheCurveAtTheRelativeDisplacement) {
    set_up(MoveCase{"", {{0.0, -1.0, 0.0}, {180.0, -1.0, 0.0}, {360.0, 0.0, 0.0}}, 2, 0.5, 0.0, false});
    TOLDEF = 1.0e-12;
    std::vector<double> my, mz;
    node_movement(my, mz);
    double V1, V2, M1, M2;
    solve3d(0.5, 0.0, V1, V2, M1, M2);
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
        EXPECT_NEAR(PALCUR(2, k, 17), std::fabs(want), 1e-7 * std::fabs(want) + 1e-9);
        if (y > 0.0 && r > y) ++opposed;
    }
    // The pile moves along +Y where the soil moves along -Y.
    EXPECT_GT(opposed, 5);
}

// Input p-y curves tabulated from the soft clay criterion give the
// criterion's solution under a soil movement, within the chord error of
// the tabulation; the movement loads act on both.  The ground lies 15 above
// the head, so that every node has its spring.
TEST(LlpMovementSprings, TabulatedCriterionGivesTheCriterionsSolution) {
    const MoveCase c{"", {{0.0, 0.6, -0.3}, {120.0, 0.3, -0.15}, {300.0, 0.0, 0.0}}, 2, 0.1, 0.2, false};
    set_up(c);
    const double above = 15.0;
    GFREE(2) = -above;
    TOLDEF = 1.0e-9;
    double g[4];
    solve3d(c.yh, c.zh, g[0], g[1], g[2], g[3]);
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
    double u[4];
    solve3d(c.yh, c.zh, u[0], u[1], u[2], u[3]);
    for (int i = 0; i < 4; ++i) EXPECT_NEAR(u[i], g[i], 0.005 * std::fabs(g[i])) << i << " " << u[i] << " " << g[i];
    double e = 0.0, top = 0.0;
    for (int j = 1; j <= N0 + 1; ++j) {
        const auto s = static_cast<std::size_t>(j - 1);
        e = std::max({e, std::fabs(PALCUR(2, j + 3, 2) - gy[s]), std::fabs(PALCUR(2, j + 3, 3) - gz[s])});
        top = std::max({top, std::fabs(gy[s]), std::fabs(gz[s])});
    }
    EXPECT_LT(e, 0.005 * top);
}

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
