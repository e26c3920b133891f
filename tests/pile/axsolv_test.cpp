// The t-z march along a pile against closed-form solutions: without side
// transfer the head moves by the tip movement plus the shortening Q L / EA
// of each section; under a constant side transfer the load grows linearly
// and the shortening gains the integral of it.  Both are solved here as one
// scalar equation in the tip movement by bisection.  On a generated
// load-settlement curve the march returns through every stored point.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>

#include "curves/axcurves.h"
#include "input/units.h"
#include "io/files.h"
#include "model/control.h"
#include "model/working.h"
#include "pile/paxial.h"
#include "tests/curves/axfixture.h"
#include "tests/pile/axfixture.h"
#include "tests/support/fresh_state.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

constexpr double PL = 600.0;   // pile length
constexpr int NI = 20;         // increments of 30
constexpr double D = 24.0;     // diameter
constexpr double EA1 = 400.0 * 4.0e6;  // E*A of the upper half
constexpr double EA2 = 200.0 * 4.0e6;  // E*A of the lower half
constexpr double GT = 120.0;   // head depth below the origin

const double TIPW[10] = {0.0, 0.0001, 0.005, 0.01, 0.05, 0.1, 0.2, 0.4, 0.8, 5.0};
const double TIPQ[10] = {0.0, 2.0e3, 4.0e4, 7.0e4, 1.5e5, 2.0e5, 2.5e5, 2.8e5, 3.0e5, 3.1e5};

double tip_load(double w) {
    if (w <= 0.0) return 0.0;
    for (int j = 1; j < 10; ++j) {
        if (w <= TIPW[j]) return TIPQ[j - 1] + (TIPQ[j] - TIPQ[j - 1]) * (w - TIPW[j - 1]) / (TIPW[j] - TIPW[j - 1]);
    }
    return TIPQ[8] + (TIPQ[9] - TIPQ[8]) * (w - TIPW[8]) / (TIPW[9] - TIPW[8]);
}

// Unit side transfer t (constant) and the closed-form head movement and head
// load of tip movement w >= 0: the load at distance x below the head is
// Qt + t U (L - x) with the perimeter U = 3.1416 D; the shortening is the
// integral of load / EA over the two halves.
struct Closed {
    double t;
    double U() const { return double(3.1416f) * D; }
    double head_load(double w) const { return tip_load(w) + t * U() * PL; }
    double head(double w) const {
        const double qt = tip_load(w);
        const double h = PL / 2.0;
        // lower half: load from qt to qt + t U h; upper half: on to qt + t U L
        const double lower = (qt * h + t * U() * h * h / 2.0) / EA2;
        const double upper = ((qt + t * U() * h) * h + t * U() * h * h / 2.0) / EA1;
        return w + lower + upper;
    }
    // Tip movement whose head movement is |d|.
    double tip_of(double d) const {
        double lo = 0.0, hi = 10.0;
        for (int it = 0; it < 200; ++it) {
            const double mid = 0.5 * (lo + hi);
            (head(mid) < std::abs(d) ? lo : hi) = mid;
        }
        return 0.5 * (lo + hi);
    }
};

struct Curves {
    TzPoints TZT, TZZ;
    TzReals TZDEP;
    TzInts TZNPT;
    AxPoints QWW, QWQ, EADEP, EAVAL;
    std::array<double, 20> head_load{};  // the closed form's head loads by table column 1..19
};

// Pile entry 2, property 1, one layer 0 to 1000 (5 side curves), two
// sections; its load-settlement table from the closed form at the tip
// movements of the generated curves.
Curves set_up(const Closed& cf) {
    test::head_curve_defaults();
    test::set_axial_profile({test::AxLayer{1, 0.0, 1000.0}});
    PLEN(1) = PL;
    NINCR(1) = NI;
    NSECT(1) = 2;
    SDIAT(1, 1) = D;
    SECBOT(1, 1) = PL / 2.0;
    SECBOT(1, 2) = PL;
    IPROP(2) = 1;
    GTOP(2) = GT;
    GFREE(2) = 0.0;
    Curves c;
    const double dep[5] = {GT, GT, GT + 0.1, 500.0, 999.9};
    for (int m = 1; m <= 5; ++m) {
        c.TZDEP(m) = dep[m - 1];
        c.TZNPT(m) = 10;
        for (int k = 1; k <= 10; ++k) {
            c.TZZ(k, m) = k == 1 ? 0.0 : 1.0e-9 * (k - 1) * (k - 1);  // full transfer at once
            c.TZT(k, m) = k == 1 ? 0.0 : cf.t;
        }
    }
    for (int j = 1; j <= 10; ++j) {
        c.QWW(j) = TIPW[j - 1];
        c.QWQ(j) = TIPQ[j - 1];
    }
    c.EADEP(1) = 0.0;
    c.EADEP(2) = c.EADEP(3) = PL / 2.0;
    c.EADEP(4) = PL;
    c.EAVAL(1) = c.EAVAL(2) = EA1;
    c.EAVAL(3) = c.EAVAL(4) = EA2;
    const double w[9] = {0.0001, 0.001, 0.005, 0.01, 0.05, 0.1, 0.5, 1.0, 2.0};
    NLSPT = 19;
    for (int m = 1; m <= 9; ++m) {
        LSTOPM(1, 10 + m) = cf.head(w[m - 1]);
        c.head_load[10 + m] = cf.head_load(w[m - 1]);
        LSTIPM(1, 10 + m) = w[m - 1];
        LSTOPM(1, 10 - m) = -LSTOPM(1, 10 + m);
        c.head_load[10 - m] = -c.head_load[10 + m];
        LSTIPM(1, 10 - m) = -w[m - 1];
    }
    return c;
}

void march(const Curves& c, double d, PileSlots& W, PileSlots& Q) {
    int ierr = 0;
    W.fill(0.0);
    Q.fill(0.0);
    AXSOLV(2, 1, d, ierr, W, Q, c.TZT, c.TZZ, c.TZNPT, c.TZDEP, c.QWW, c.QWQ, c.EADEP, c.EAVAL);
    EXPECT_EQ(ierr, 0);
}

class AxsolvClosedForm : public ::testing::TestWithParam<double> {};  // side transfer t

TEST_P(AxsolvClosedForm, HeadAndTipAgreeWithTheScalarEquation) {
    const Closed cf{GetParam()};
    const Curves c = set_up(cf);
    // Head movements beyond the shortening under side transfer alone.
    for (double x : {0.004, 0.03, 0.3, 1.1, -0.02, -0.6}) {
        const double d = x + std::copysign(cf.head(0.0), x);
        SCOPED_TRACE(d);
        PileSlots W, Q;
        march(c, d, W, Q);
        EXPECT_EQ(KSTAT, KSTAT_NONE);
        const double wt = cf.tip_of(d);
        const double sign = d < 0.0 ? -1.0 : 1.0;
        const int tip = NI + 4;
        EXPECT_NEAR(W(tip), sign * wt, 1e-3 * wt);
        EXPECT_NEAR(W(4), d, 1e-3 * std::abs(d));
        EXPECT_NEAR(Q(4), sign * cf.head_load(wt), 1e-3 * cf.head_load(wt));
        EXPECT_NEAR(Q(tip), sign * tip_load(wt), 1e-3 * tip_load(wt) + 1e-9);
        // The load grows by t U Dl per increment from the tip up.
        for (int j = 1; j <= NI + 1; ++j) {
            const double depth = (j - 1) * (PL / NI);
            EXPECT_NEAR(Q(j + 3), sign * (tip_load(wt) + cf.t * cf.U() * (PL - depth)),
                        1e-3 * cf.head_load(wt));
        }
        for (int s = 1; s <= 3; ++s) EXPECT_EQ(W(s), 0.0);
        for (int s = NI + 5; s <= MXNODE; ++s) EXPECT_EQ(Q(s), 0.0);
    }
}

INSTANTIATE_TEST_SUITE_P(SideTransfer, AxsolvClosedForm, ::testing::Values(0.0, 2.5));

TEST(Axsolv, StoredHeadMovementsGiveTheirTipMovementAndHeadLoad) {
    const Closed cf{0.0};
    const Curves c = set_up(cf);
    for (int k = 1; k <= 19; ++k) {
        if (k == 10) continue;
        SCOPED_TRACE(k);
        PileSlots W, Q;
        march(c, LSTOPM(1, k), W, Q);
        EXPECT_NEAR(W(NI + 4), LSTIPM(1, k), 1e-3 * std::abs(LSTIPM(1, k)));
        const double load = c.head_load[static_cast<std::size_t>(k)];
        EXPECT_NEAR(Q(4), load, 1e-3 * std::abs(load));
    }
}

TEST(Axsolv, BeyondTheCurveMarchesFromTheEndTipMovementWithoutCorrection) {
    const Closed cf{0.0};
    const Curves c = set_up(cf);
    PileSlots W, Q;
    march(c, 1.5 * LSTOPM(1, 19), W, Q);
    EXPECT_EQ(W(NI + 4), LSTIPM(1, 19));
    EXPECT_NEAR(W(4), LSTOPM(1, 19), 1e-9 * LSTOPM(1, 19));
    march(c, 1.5 * LSTOPM(1, 1), W, Q);
    EXPECT_EQ(W(NI + 4), LSTIPM(1, 1));
    EXPECT_LT(Q(4), 0.0);
}

// A battered pile of two sections without side transfer: between two nodes
// the pile shortens by Q Dl / EA of the section the increment lies in, the
// section table being measured along the pile, whether the depths are
// projected on the vertical (KBATDEP 1) or not.
TEST(Axsolv, StiffnessOfABatteredPileChangesWhereItsSectionChanges) {
    for (int kbatdep : {0, 1}) {
        SCOPED_TRACE(kbatdep);
        const Closed cf{0.0};
        const Curves c = set_up(cf);
        KBATDEP = kbatdep;
        GBATR(2) = std::acos(-1.0) / 6.0;  // 30 degrees
        PileSlots W, Q;
        march(c, LSTOPM(1, 15), W, Q);
        const double q = Q(NI + 4), dl = PL / NI;
        ASSERT_GT(q, 0.0);
        for (int j = 1; j <= NI; ++j) {
            SCOPED_TRACE(j);
            const double ea = j <= NI / 2 ? EA1 : EA2;  // node j to j+1 above or below PL/2
            EXPECT_NEAR(W(j + 3) - W(j + 4), q * dl / ea, 1e-9 * q * dl / ea);
            EXPECT_EQ(Q(j + 3), q);
        }
    }
}

// An increment whose movement never settles: at the pass bound the march
// has failed, KSTAT 4 with its warning on the results file and the runtime
// log, and the march's last values stand.  An earlier 1 stays.
TEST(Axsolv, MarchHeldAtItsPassBoundFailsWithTheWarning) {
    for (int before : {0, 1}) {
        SCOPED_TRACE(before);
        test::fresh_run();
        test::TempDir dir;
        ASSERT_TRUE(io::open_unit(io::F_RESLT, dir.file("res.txt")));
        ASSERT_TRUE(io::open_unit(io::F_RUNTM, dir.file("run.txt")));
        test::head_curve_defaults();
        test::py_defaults();
        test::march_property();
        const test::MarchCurves bad = test::march_curves(1.0e-3);
        KSTAT = before;
        PileSlots W, Q;
        int ierr = 0;
        AXSOLV(9, 2, 1.0, ierr, W, Q, bad.TZT, bad.TZZ, bad.TZNPT, bad.TZDEP, bad.QWW, bad.QWQ,
               bad.EADEP, bad.EAVAL);
        io::close_unit(io::F_RESLT);
        io::close_unit(io::F_RUNTM);
        EXPECT_EQ(ierr, 0);
        EXPECT_EQ(KSTAT, before == 1 ? 1 : 4);
        EXPECT_EQ(W(4 + 4), 0.1);  // the tip
        EXPECT_TRUE(std::isfinite(W(4)));
        const std::string msg =
            "\n\n     ** WARNING **  NO CONVERGENCE OF THE T-Z ANALYSIS          PILE GROUP    9\n";
        EXPECT_EQ(test::read_file(dir.file("res.txt")), msg);
        EXPECT_EQ(test::read_file(dir.file("run.txt")), msg);
        // The same march with a stiff pile settles: no status, no warning.
        const test::MarchCurves good = test::march_curves(1.0e12);
        ASSERT_TRUE(io::open_unit(io::F_RESLT, dir.file("res2.txt")));
        KSTAT = KSTAT_NONE;
        AXSOLV(9, 2, 1.0, ierr, W, Q, good.TZT, good.TZZ, good.TZNPT, good.TZDEP, good.QWW,
               good.QWQ, good.EADEP, good.EAVAL);
        io::close_unit(io::F_RESLT);
        EXPECT_EQ(KSTAT, KSTAT_NONE);
        EXPECT_EQ(test::read_file(dir.file("res2.txt")), "");
    }
    test::head_curve_defaults();
}

}  // namespace
}  // namespace kesta
namespace kesta {
namespace {

// A driven pile in a clay and a sand layer whose load-settlement curve the
// generator builds; the pile's own t-z march, on the curves it builds along
// the pile, goes back through every stored point.
struct GeneratedCase {
    const char* name;
    double gtop, gfree;
};

class AxsolvGenerated : public ::testing::TestWithParam<GeneratedCase> {};

TEST_P(AxsolvGenerated, StoredHeadMovementsOfTheGeneratedCurveGiveItsTipMovementAndHeadLoad) {
    const GeneratedCase& gc = GetParam();
    test::head_curve_defaults();
    test::set_axial_profile(
        {test::AxLayer{1, 0.0, 300.0, 0.04, 3.0, 0.0, 0.01, 2.0, 0.0, 3.0},
         test::AxLayer{4, 300.0, 1500.0, 0.06, 0.0, 0.6, 0.0, 0.0, 400.0}});
    UNITLBL(1, 0);
    test::axial_property(1, 900.0, 45, 24.0, 452.0, 4.0e6);
    IPROP(1) = 1;
    GTOP(1) = gc.gtop;
    GFREE(1) = gc.gfree;
    GBATR(1) = 0.0;
    int ierr = 0, n = 0;
    // The head and tip loads of the table by column 1..19: uplift (columns
    // 9 down to 1), the origin, compression (11 to 19), the tip loads as the
    // curve report prints them.
    std::array<double, 20> load{}, tip{};
    for (int direction : {1, 2}) {
        std::array<double, NGENPT> HL{}, HM{};
        const std::vector<double> q = test::lscurv_tip_loads(1, direction, ierr, n, HL, HM);
        ASSERT_EQ(q.size(), NGENPT);
        for (std::size_t m = 0; m < NGENPT; ++m) {
            const std::size_t col = direction == 2 ? 11 + m : 9 - m;
            load[col] = direction == 2 ? HL[m] : -HL[m];
            tip[col] = q[m];
        }
    }
    ASSERT_EQ(ierr, 0);
    NLSPT = 19;
    NLSGPT(1) = 19;
    for (int k = 1; k <= 19; ++k) {
        LSGDSP(1, k) = LSTOPM(1, k);
        LSGLOD(1, k) = load[static_cast<std::size_t>(k)];
    }
    ILSCUR(1) = -1;
    KAXVAR = 1;
    for (int k = 1; k <= 19; ++k) {
        if (k == 10) continue;
        SCOPED_TRACE(k);
        PileSlots W, Q;
        double F = 0.0;
        PAXIAL(1, F, LSTOPM(1, k), W, Q, ierr);
        EXPECT_EQ(ierr, 0);
        EXPECT_EQ(KSTAT, KSTAT_NONE);
        EXPECT_NEAR(W(NINCR(1) + 4), LSTIPM(1, k), 1e-3 * std::abs(LSTIPM(1, k)));
        const std::size_t col = static_cast<std::size_t>(k);
        EXPECT_NEAR(F, load[col], 1e-3 * std::abs(load[col]));
        EXPECT_NEAR(Q(NINCR(1) + 4), tip[col], 1e-3 * std::abs(tip[col]) + 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Heads, AxsolvGenerated,
                         ::testing::Values(GeneratedCase{"AtTheOrigin", 0.0, 0.0},
                                           GeneratedCase{"BelowTheOriginAboveTheGround", 60.0, 36.0}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace kesta
