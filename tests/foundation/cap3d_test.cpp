// The three-dimensional cap solution: a linear group against the inverse of a
// stiffness built pile by pile, equilibrium on nonlinear soil (with and
// without passive resistance), passive resistance loaded along Z by both
// methods, the cap tolerance against the logged measures of the translations
// and of the rotations, the load stepping (ten steps of 0.1 to the full load)
// and its outcome codes, the point of definition, the stop request and the
// progress lines; the convergence decision (balance, runaway, values that
// are not finite) and the out-of-balance with the reactions of a given
// displacement taken off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <iomanip>
#include <limits>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/cap3d.h"
#include "foundation/cappas.h"
#include "foundation/cappas1.h"
#include "foundation/capstep.h"
#include "foundation/fvec.h"
#include "input/endcodes.h"
#include "input/units.h"
#include "io/files.h"
#include "model/capsol.h"
#include "model/control.h"
#include "model/input.h"
#include "model/piles.h"
#include "model/results.h"
#include "model/run_state.h"
#include "pile/piltran.h"
#include "tests/foundation/cap3dfixture.h"
#include "tests/foundation/capcontrols.h"
#include "tests/foundation/capfixture.h"
#include "tests/pile/axfixture.h"
#include "tests/pile/pilefixture.h"
#include "tests/support/reports.h"
#include "tests/support/tempdir.h"
#include "tests/support/text.h"

namespace kesta {
namespace {

using test::Cap3dTest;
using test::group_force;
using test::pile_group;
using test::solve6;

const Vec6 LOAD{3.0e5, 2.0e4, -1.5e4, 4.0e5, 6.0e5, -3.0e5};

// Loads that keep the linear group linear: the axial force of a pile changes
// its lateral stiffness, so axial and lateral loads are applied apart.
class Cap3dLinear : public Cap3dTest, public ::testing::WithParamInterface<Vec6> {};

TEST_P(Cap3dLinear, TheInverseStiffnessTimesTheLoadInTwoIterations) {
    const Vec6 load = GetParam();
    pile_group(9, true);
    // The stiffness of the linear group from unit displacements of the piles.
    Mat6 K{};
    for (int j = 0; j < 6; ++j) {
        Vec6 e{};
        const double d = j < 3 ? 1e-3 : 1e-5;
        e[static_cast<std::size_t>(j)] = d;
        const Vec6 f = group_force(e);
        for (int i = 0; i < 6; ++i) K[static_cast<std::size_t>(i + 6 * j)] = f[static_cast<std::size_t>(i)] / d;
    }
    Vec6 minusP{};
    for (std::size_t k = 0; k < 6; ++k) minusP[k] = -load[k];
    const Vec6 want = test::solve_dense<6>(K, minusP);
    ASSERT_EQ(run(load), 0);
    double scale = 0.0;
    for (double x : want) scale = std::max(scale, std::fabs(x));
    for (std::size_t k = 0; k < 6; ++k)
        EXPECT_NEAR(disprec[k], want[k], 1e-6 * std::fabs(want[k]) + 1e-6 * scale) << k;
    EXPECT_NE(out("run.log").find("NUMBER OF GLOBAL ITERATIONS =    2"), std::string::npos) << out("run.log");
    EXPECT_NE(out("run.sta").find("    1 ANALYSIS COMPLETED\n"), std::string::npos);
    EXPECT_EQ(KFLAG, KFLAG_ITERATE);
}

INSTANTIATE_TEST_SUITE_P(Loads, Cap3dLinear,
                         ::testing::Values(Vec6{3.0e5, 0.0, 0.0, 0.0, 0.0, 0.0},
                                           Vec6{-1.0e5, 0.0, 0.0, 0.0, 0.0, 0.0}));

class Cap3dEquilibrium : public Cap3dTest, public ::testing::WithParamInterface<int> {};

// The pile-head reactions carried to the origin, plus the passive cap force,
// balance the applied load.
TEST_P(Cap3dEquilibrium, ReactionsBalanceTheLoadOnNonlinearSoil) {
    KCAPPR = GetParam();
    // The cap-level reaction comes from the input curves: the passive case
    // stands on them (nonlinear through the passive force and the axial
    // forces of the piles).
    pile_group(9, KCAPPR == 0 ? false : true);
    if (KCAPPR > 0) {
        CAPTHK = 20.0;
        for (int i = 1; i <= NPILES; ++i) {
            GFREE(i) = -42.0;  // the ground 30 above the heads
            int ierr = 0;
            NODE(i, ierr);
        }
    }
    ASSERT_EQ(run(LOAD), 0);
    Vec6 F = group_force(disprec);
    if (KCAPPR > 0) {
        Vec6 Fc{};
        int ierr = 0;
        CAPPAS(Fc, disprec, PileAsk{}, ierr);
        EXPECT_NE(Fc[1], 0.0);
        for (std::size_t k = 0; k < 6; ++k) F[k] += Fc[k];
        EXPECT_NE(out("run.out").find("* PASSIVE RESISTANCE IN PILE CAP *"), std::string::npos);
    }
    for (std::size_t k = 0; k < 6; ++k)
        EXPECT_NEAR(F[k] + LOAD[k], 0.0, 1e-5 * std::fabs(LOAD[k])) << k;
}

INSTANTIATE_TEST_SUITE_P(Passive, Cap3dEquilibrium, ::testing::Values(0, 1));

// A result for part of the load under an embedded cap (six iterations a
// step are too few beyond the first quarter of the load): the passive
// resistance that the graphics, the results and the summary file print is
// that of the state they print, so the pile forces at the printed
// displacement and the printed passive force (against the cap's movement
// along Y and Z, its moments from the printed position) balance the share
// of the load reached.
TEST_F(Cap3dTest, APartialResultPrintsThePassiveResistanceOfItsState) {
    KCAPPR = 1;
    pile_group(9, true);
    CAPTHK = 20.0;
    for (int i = 1; i <= NPILES; ++i) {
        GFREE(i) = -42.0;
        int ierr = 0;
        NODE(i, ierr);
    }
    FINC = 0.25;
    FINCMIN = 0.1;
    MAXITF = 6;
    TOLCAP = 1e-5;
    ASSERT_EQ(run(LOAD), 0);
    ASSERT_NE(out("run.sta").find("    2 SOLUTION AT    25.00 % OF THE TOTAL LOAD"), std::string::npos)
        << out("run.sta");
    const Vec6 F = group_force(disprec);
    // The graphics file at full precision in internal units; the results
    // and the summary file in kip and ft to five decimals, their row after
    // a blank line and the heading.
    for (const char* file : {"run.gph", "run.out", "run.sum"}) {
        SCOPED_TRACE(file);
        const bool printed = std::string(file) != "run.gph";
        const std::vector<std::string> lines = test::lines_of(out(file));
        std::size_t at = 0;
        std::vector<double> pas = test::values_after(lines, "* PASSIVE RESISTANCE IN PILE CAP *", at);
        if (printed) {
            ASSERT_LT(at + 1, lines.size());
            std::istringstream row(lines[at + 1]);
            pas.clear();
            for (double x; row >> x;) pas.push_back(x);
        }
        ASSERT_EQ(pas.size(), printed ? 4u : 3u);
        EXPECT_GT(pas[0], 0.0);
        const double force = printed ? 1000.0 : 1.0, length = printed ? 12.0 : 1.0;
        Vec6 Fc{};
        Fc[1] = (disprec[1] >= 0.0 ? -1.0 : 1.0) * force * pas[0];
        Fc[2] = (disprec[2] >= 0.0 ? -1.0 : 1.0) * force * pas[1];
        Fc[5] = length * pas[2] * Fc[1];
        Fc[4] = -length * pas[2] * Fc[2];
        for (std::size_t k = 0; k < 6; ++k)
            EXPECT_NEAR(F[k] + Fc[k] + 0.25 * LOAD[k], 0.0, 1e-4 * std::fabs(LOAD[k])) << k;
    }
}

// ---- passive resistance along Z ---------------------------------------------------

// Nine vertical piles of one property on a square, symmetric in Y and Z,
// under a cap embedded from 8 above the heads, the ground 30 above the
// heads; the passive resistance by the method of KCAPPM.
void embedded_square_group(int method) {
    pile_group(9, true);
    test::set_profile({test::SoilLayer{1, -30.0, 3000.0, 0.0, 0.04, 5.0, 0.02, 0.5}});
    for (int i = 1; i <= NPILES; ++i) {
        test::set_pile3d(i, 1, 12.0, 1);
        PALPHA(i) = PTHETA(i) = 0.0;
        GFREE(i) = -42.0;
        int ierr = 0;
        NODE(i, ierr);
    }
    KCAPPR = method == 1 ? 2 : 1;
    KCAPPM = method;
    CAPTHK = CAPTK2 = 20.0;
    CAPWID = 60.0;
    CAPINC = 4;
    const int c = NPILES + 1;
    PILEX(c) = GTOP(c) = 12.0 - CAPTHK;
    GFREE(c) = -30.0 - GTOP(c);
    PNUM(c) = 1.0;
    PALPHA(c) = PTHETA(c) = 0.0;
    PBETA(c) = std::acos(-1.0) / 2.0;
}

Vec6 passive_force(const Vec6& u) {
    Vec6 Fc{};
    int ierr = 0;
    if (KCAPPM == 1) CAPPAS1(Fc, u, ierr);
    else CAPPAS(Fc, u, PileAsk{}, ierr);
    EXPECT_EQ(ierr, 0);
    return Fc;
}

class Cap3dPassiveZ : public Cap3dTest, public ::testing::WithParamInterface<int> {};

// A cap loaded along Z alone: the passive force acts along Z, the pile-head
// reactions and the passive force balance the load, and the solution is the
// mirror of the same load along Y (displacement Z for Y, rotation about Y
// for minus the rotation about Z).
TEST_P(Cap3dPassiveZ, LoadAlongZBalancesAndMirrorsTheLoadAlongY) {
    embedded_square_group(GetParam());
    const double V = 1.0e5, H = 3.0e4;
    const Vec6 Pz{V, 0.0, H, 0.0, 0.0, 0.0}, Py{V, H, 0.0, 0.0, 0.0, 0.0};
    ASSERT_EQ(run(Pz), 0);
    ASSERT_NE(out("run.sta").find("    1 ANALYSIS COMPLETED"), std::string::npos) << out("run.sta");
    const Vec6 uz = disprec;
    const Vec6 Fz = passive_force(uz);
    EXPECT_LT(Fz[2], -0.01 * H);  // against the load
    EXPECT_NEAR(Fz[1], 0.0, 1e-9 * std::fabs(Fz[2]));
    Vec6 F = group_force(uz);
    for (std::size_t k = 0; k < 6; ++k)
        EXPECT_NEAR(F[k] + Fz[k] + Pz[k], 0.0, 1e-5 * std::max(V, H)) << k;

    ASSERT_EQ(run(Py), 0);
    const Vec6 uy = disprec;
    const Vec6 Fy = passive_force(uy);
    const double scale = std::fabs(uy[1]);
    EXPECT_NEAR(uz[0], uy[0], 1e-6 * scale);
    EXPECT_NEAR(uz[2], uy[1], 1e-6 * scale);
    EXPECT_NEAR(uz[1], 0.0, 1e-6 * scale);
    EXPECT_NEAR(uz[4], -uy[5], 1e-6 * std::fabs(uy[5]) + 1e-12);
    EXPECT_NEAR(Fz[2], Fy[1], 1e-6 * std::fabs(Fy[1]));
    EXPECT_NEAR(Fz[4], -Fy[5], 1e-6 * std::fabs(Fy[5]) + 1e-9);
}

INSTANTIATE_TEST_SUITE_P(Methods, Cap3dPassiveZ, ::testing::Values(0, 1));

// ---- the cap tolerance ----------------------------------------------------------------

// One iteration's measures as the runtime log shows them.
struct Logged {
    int k = 0;
    double errD = 0, incD = 0, totD = 0, errR = 0, incR = 0, totR = 0;
};

// The iterations of every step of the runtime log.
std::vector<std::vector<Logged>> logged_steps(const std::string& log) {
    std::vector<std::vector<Logged>> steps;
    std::istringstream in(log);
    const std::regex it(R"(^     ITERATION +(\d+)$)");
    const std::regex dsp(R"(- ErrDsp +(\S+), IncDsp +(\S+), TotDsp +(\S+))");
    const std::regex rot(R"(- ErrRot +(\S+), IncRot +(\S+), TotRot +(\S+))");
    std::smatch m;
    for (std::string l; std::getline(in, l);) {
        if (l.rfind("     STEP ", 0) == 0) steps.emplace_back();
        else if (std::regex_search(l, m, it) && !steps.empty()) steps.back().push_back(Logged{std::stoi(m[1])});
        else if (std::regex_search(l, m, dsp) && !steps.empty() && !steps.back().empty()) {
            Logged& g = steps.back().back();
            g.errD = std::stod(m[1]), g.incD = std::stod(m[2]), g.totD = std::stod(m[3]);
        } else if (std::regex_search(l, m, rot) && !steps.empty() && !steps.back().empty()) {
            Logged& g = steps.back().back();
            g.errR = std::stod(m[1]), g.incR = std::stod(m[2]), g.totR = std::stod(m[3]);
        }
    }
    return steps;
}

// The convergence rule of one measure of the cap iteration (the translations
// or the rotations) on the logged values.
bool measure_converged(const Logged& g, double err, double inc, double tot, double tol) {
    const double tiny = TINY12, late = TINY8;
    return tol >= err || inc <= tiny || tot <= tiny || (g.k > LATE_ITER && (inc <= late || tot <= late));
}

// The convergence rule of the cap iteration on the logged measures.
bool converged(const Logged& g, double tol) {
    return g.k >= 2 && measure_converged(g, g.errD, g.incD, g.totD, tol) &&
           measure_converged(g, g.errR, g.incR, g.totR, tol);
}

// Each step of the nonlinear group ends at the first iteration whose
// relative measures are within TOLCAP, and the tolerance decides how many
// iterations that takes.
TEST_F(Cap3dTest, EachStepEndsAtTheFirstIterationWithinTheCapTolerance) {
    std::vector<int> counts;
    for (double tol : {3e-2, 1e-3, 1e-5, 1e-7}) {
        SCOPED_TRACE(tol);
        pile_group(9, false);
        TOLCAP = tol;
        MAXITF = 50;
        // This tolerance's analysis alone on the log and the status file.
        ASSERT_TRUE(io::open_unit(io::F_RUNTM, dir.file("run.log")));
        ASSERT_TRUE(io::open_unit(io::F_STATUS, dir.file("run.sta")));
        ASSERT_EQ(run(LOAD), 0);
        const std::string log = out("run.log");
        ASSERT_NE(out("run.sta").find("    1 ANALYSIS COMPLETED"), std::string::npos);
        const auto steps = logged_steps(log);
        ASSERT_FALSE(steps.empty());
        for (const auto& step : steps) {
            ASSERT_FALSE(step.empty());
            std::size_t first = step.size();
            for (std::size_t i = 0; i < step.size() && first == step.size(); ++i) {
                // No logged measure lies so close to the tolerance that its
                // five printed digits could not tell.
                for (double e : {step[i].errD, step[i].errR})
                    ASSERT_GT(std::fabs(e - tol), 1e-4 * tol) << step[i].k;
                if (converged(step[i], tol)) first = i;
            }
            ASSERT_LT(first, step.size());
            EXPECT_EQ(step.size(), first + 1) << "the step went on after iteration " << step[first].k;
        }
        counts.push_back(steps.back().back().k);
        EXPECT_NE(log.find("NUMBER OF GLOBAL ITERATIONS = " + std::string(counts.back() < 10 ? "   " : "  ") +
                           std::to_string(counts.back())),
                  std::string::npos);
    }
    EXPECT_LT(counts.front(), counts.back());
    EXPECT_GT(counts.back(), 2);
}

// A moment about Y on the nonlinear group: the translations settle before
// the rotations, and an iteration whose displacement error is within TOLCAP
// while its rotation error is not does not end its step.
TEST_F(Cap3dTest, AStepGoesOnWhileTheRotationsHaveNotConverged) {
    pile_group(9, false);
    TOLCAP = 0.05;
    MAXITF = 50;
    ASSERT_EQ(run(Vec6{3.0e5, 0.0, 0.0, 0.0, 4.0e6, 0.0}), 0);
    ASSERT_NE(out("run.sta").find("    1 ANALYSIS COMPLETED"), std::string::npos);
    int seen = 0;
    for (const auto& step : logged_steps(out("run.log"))) {
        for (std::size_t i = 0; i < step.size(); ++i) {
            const Logged& g = step[i];
            if (g.k < 2 || !measure_converged(g, g.errD, g.incD, g.totD, TOLCAP) ||
                measure_converged(g, g.errR, g.incR, g.totR, TOLCAP))
                continue;
            ++seen;
            EXPECT_LT(i + 1, step.size()) << "the step ended at iteration " << g.k << ", ErrDsp " << g.errD
                                          << " within TOLCAP but ErrRot " << g.errR;
        }
    }
    EXPECT_GT(seen, 0) << "no iteration had its displacements converged and its rotations not";
}

// Load stepping and outcome codes.
struct StepCase {
    const char* name;
    double finc, fincmin;
    int maxitf;
    bool mixed;  // the load of every direction (else vertical only)
    double tolcap;
    const char* status;
    const char* log;  // a text the runtime log holds
};

class Cap3dStepping : public Cap3dTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(Cap3dStepping, StepsAndStatusLine) {
    const StepCase& c = GetParam();
    pile_group(9, true);
    FINC = c.finc;
    FINCMIN = c.fincmin;
    MAXITF = c.maxitf;
    TOLCAP = c.tolcap;
    ASSERT_EQ(run(c.mixed ? LOAD : Vec6{3.0e5, 0, 0, 0, 0, 0}), 0);
    const std::string sta = out("run.sta");
    EXPECT_NE(sta.find(c.status), std::string::npos) << sta;
    const std::string log = out("run.log");
    EXPECT_NE(log.find(c.log), std::string::npos) << log;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Cap3dStepping,
    ::testing::Values(
        StepCase{"NoStepAboveOne", 1.5, 0.1, 50, false, 1e-6, "    2 SOLUTION AT     0.00 % OF THE TOTAL LOAD", "     GLOBAL ITERATIONS"},
        StepCase{"ThreeStepsLastCutToOne", 0.4, 0.1, 50, false, 1e-6, "    1 ANALYSIS COMPLETED",
                 "     STEP     3, TCUR     1.0000, DTCUR     0.4000"},
        StepCase{"MaxitfBelowTwoStillTestsIterationTwo", 1.0, 0.1, 1, false, 1e-6, "    1 ANALYSIS COMPLETED",
                 "NUMBER OF GLOBAL ITERATIONS =    2"},
        StepCase{"NoConvergenceInOneIteration", 1.0, 0.3, 0, true, 1e-300, "    3 NO CONVERGENCE ON PILE CAP",
                 "PILE CAP DISPL DOES NOT CONVERGE AFTER,    0  ITERATIONS"}),
    [](const auto& c) { return std::string(c.param.name); });

// Ten increments of 0.1 sum to 1 less a rounding (0.9999999999999999),
// which is the full load within EPSDEF: the tenth step is the last, and the
// load the point records is that of its factor.
TEST_F(Cap3dTest, TenStepsOfFincPointOneEndAtFullLoad) {
    pile_group(4, true);
    FINC = 0.1;
    const double V = 3.0e5;
    ASSERT_EQ(run(Vec6{V, 0, 0, 0, 0, 0}), 0);
    const std::string log = out("run.log");
    double tsum = 0.0;
    for (int step = 1; step <= 10; ++step) {
        tsum += FINC;
        char line[64];
        std::snprintf(line, sizeof line, "     STEP %5d, TCUR %10.4f, DTCUR     0.1000\n", step, tsum);
        EXPECT_NE(log.find(line), std::string::npos) << line;
    }
    EXPECT_EQ(log.find("     STEP    11"), std::string::npos) << "a step beyond the tenth";
    EXPECT_GE(tsum, 1.0 - EPSDEF);
    EXPECT_EQ(loadrec[0], V * tsum)
        << std::setprecision(17) << "recorded " << loadrec[0] << ", want " << V * tsum;
    EXPECT_EQ(out("run.sta"), "    1 ANALYSIS COMPLETED\n");
}

// A forced failure at full load is retried at half the increment (MAXITF
// 0: the one tested iteration, whose trial state does not pass the tiny
// floor either).
TEST_F(Cap3dTest, AFailedStepIsHalvedAndRetried) {
    pile_group(4, true);
    FINC = 1.0;
    FINCMIN = 0.2;
    MAXITF = 0;
    TOLCAP = 1e-300;  // nothing converges by the relative measure
    ASSERT_EQ(run(LOAD), 0);
    const std::string log = out("run.log");
    EXPECT_NE(log.find("     STEP     1, TCUR     1.0000, DTCUR     1.0000"), std::string::npos);
    EXPECT_NE(log.find("     STEP     1, TCUR     0.5000, DTCUR     0.5000"), std::string::npos);
    EXPECT_NE(log.find("     STEP     1, TCUR     0.2500, DTCUR     0.2500"), std::string::npos);
    EXPECT_EQ(log.find("TCUR     0.1250"), std::string::npos);
    EXPECT_NE(out("run.sta").find("    3 NO CONVERGENCE ON PILE CAP"), std::string::npos);
}

TEST_F(Cap3dTest, AStopRequestEndsWithFourAndNoStatusLine) {
    pile_group(4, true);
    test::write_file(dir.file("run.stp"), "1\n");
    EXPECT_EQ(run(LOAD), 4);
    EXPECT_EQ(out("run.sta"), "");
    EXPECT_EQ(KFLAG, KFLAG_ITERATE);
    // The progress file holds the first iteration's message (text as gfortran
    // prints the layout).
    EXPECT_EQ(test::read_file(dir.file("run.prg")),
              "- ANALYSIS FOR LOAD CASE   1/  3 ( 2/ 8 proc.)\n"
              " STEP:    1 TCUR:    1.0000 ITERATION:    1\n\n");
}

TEST_F(Cap3dTest, ProgressLinesOfACombinationPoint) {
    pile_group(4, true);
    NPOINTS = 3;
    IPOINT = 2;
    ILOOP = 1;
    Vec6 p = LOAD, L{}, B{};
    int ierr = 0;
    CAP3D(1, test::current_controls(), ierr, loadrec, disprec, p, L, B, Vec3{}, Flags6{});
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(test::read_file(dir.file("run.prg")),
              "- ANALYSIS FOR LOAD COMB   1/  0 ( 2/ 8 proc.)\n"
              " DOF:  2/  1 STEP:    1 COMPLETED\n\n");
}

TEST_F(Cap3dTest, TheFlexibleCapRefusesAFlexibilityPoint) {
    pile_group(2, true);
    KFLEXC = 1;
    KSTEST = KSTEST_FLEXIBILITY;  // a flexibility point is not provided for on the flexible cap
    EXPECT_EQ(run(LOAD), IERR_NOTAVAIL);
    KSTEST = KSTEST_LOAD;
    KFLEXC = 0;
    EXPECT_EQ(out("run.sta"), "");
    const std::string log = out("run.log");
    EXPECT_NE(log.find("     A FLEXIBILITY ESTIMATION WITH THE FLEXIBLE PILE CAP IS NOT PROVIDED FOR"),
              std::string::npos);
}

// The flexible cap takes the whole point through the plate analysis the
// caller hands in, with the point's loads; a call that hands none ends with
// IERR_NOTAVAIL and steps nothing.
Vec6 plate_loads{};
int plate_calls = 0;
void plate_stub(const Vec6& P, int& IERR) {
    plate_loads = P;
    ++plate_calls;
    IERR = 2;
}

TEST_F(Cap3dTest, TheFlexibleCapGoesToThePlateAnalysisHandedIn) {
    pile_group(2, true);
    plate_loads = {};
    plate_calls = 0;
    KFLEXC = 1;
    KFLAG = KFLAG_RESULTS;
    EXPECT_EQ(run(LOAD, plate_stub), 2);
    EXPECT_EQ(plate_calls, 1);
    EXPECT_EQ(plate_loads, LOAD);
    EXPECT_EQ(KFLAG, KFLAG_ITERATE);
    KFLAG = KFLAG_RESULTS;
    EXPECT_EQ(run(LOAD, nullptr), IERR_NOTAVAIL);
    EXPECT_EQ(plate_calls, 1);
    EXPECT_EQ(KFLAG, KFLAG_ITERATE);
    KFLEXC = 0;
    EXPECT_EQ(out("run.sta"), "");
    EXPECT_EQ(out("run.log").find("GLOBAL ITERATIONS"), std::string::npos);
}

// All six freedoms given as loads at a point: the same displacement as the
// loads moved to the origin.
TEST_F(Cap3dTest, APointWithAllLoadsGivenEqualsTheLoadsMovedToTheOrigin) {
    pile_group(4, false);
    const Vec3 xyz{-10.0, 20.0, 15.0};
    const Vec6 L{2.0e5, 1.0e4, -2.0e4, 1.0e5, 2.0e5, -1.0e5};
    const double X = xyz[0], Y = xyz[1], Z = xyz[2];
    // Moment of the forces at the point about the origin, r x F.
    const Vec6 P0{L[0], L[1], L[2], L[3] + Y * L[2] - Z * L[1], L[4] + Z * L[0] - X * L[2],
                  L[5] + X * L[1] - Y * L[0]};
    ASSERT_EQ(run(P0), 0);
    const Vec6 want = disprec;
    KPTDEF(1) = 1;
    Vec6 p = P0, B{};
    const Flags6 fl{1, 1, 1, 1, 1, 1};
    ASSERT_EQ(run_point(p, L, B, xyz, fl), 0);
    for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(disprec[k], want[k], 1e-6 * std::fabs(want[k]) + 1e-12) << k;
}

// All displacements given as zero: the cap stays at rest and the reactions
// at the point are minus the applied loads.
TEST_F(Cap3dTest, APointWithAllDisplacementsZeroHoldsTheCapAtRest) {
    pile_group(4, false);
    KPTDEF(1) = 1;
    Vec6 p = LOAD, B{};
    const Vec6 L{};
    const Flags6 fl{0, 0, 0, 0, 0, 0};
    ASSERT_EQ(run_point(p, L, B, Vec3{5.0, 3.0, -4.0}, fl), 0);
    for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(disprec[k], 0.0, 1e-12) << k;
    // The load the piles balance at the origin: -F(0) = 0, since the piles
    // carry nothing at rest; the point table is printed.
    EXPECT_NE(out("run.out").find("* POINT OF DEFINITION DISPLACEMENT/LOADS *"), std::string::npos);
}

TEST(Cap3dNorms, NormsAndMaxima) {
    const Vec6 v{3.0, -4.0, 12.0, -1.0, 2.0, -2.0};
    double t = 0, r = 0;
    VNORM6(v, t, r);
    EXPECT_DOUBLE_EQ(t, 13.0);
    EXPECT_DOUBLE_EQ(r, 3.0);
    VMAX6(v, t, r);
    EXPECT_DOUBLE_EQ(t, 12.0);
    EXPECT_DOUBLE_EQ(r, 2.0);
}

}  // namespace
}  // namespace kesta

namespace kesta {
namespace {

// A flexibility analysis that loses a pile after converged load steps keeps
// its column on the scratch files: the unit column of its DOF and the
// no-convergence records of the level.
TEST_F(Cap3dTest, AFlexibilityPointKeepsItsColumnWhenAPileFailsLater) {
    pile_group(9, false);
    FSTFSC.set(dir.file("run.ssc"));
    FFLXSC.set(dir.file("run.fsc"));
    ASSERT_TRUE(io::open_unit(io::F_STFSC, FSTFSC.trimmed()));
    ASSERT_TRUE(io::open_unit(io::F_FLXSC, FFLXSC.trimmed()));
    KTGT = 0;
    KSTEST = KSTEST_FLEXIBILITY;
    NPOINTS = 7;
    IPOINT = 2;
    ILOOP = 1;
    FINC = 0.5;
    TOLDEF = 1e-4;
    MAXITP = 5;  // enough for the first half of the load, not for the rest
    ASSERT_EQ(run(Vec6{0.0, 1.0e5, 0.0, 0.0, 0.0, 0.0}), 0);
    io::close_unit(io::F_STFSC);
    io::close_unit(io::F_FLXSC);
    KSTEST = KSTEST_LOAD;
    EXPECT_NE(out("run.log").find("     STEP     2,"), std::string::npos);
    EXPECT_EQ(out("run.sta"), "    6 NO CONVERGENCE ON PILES   \n");
    // Settled with gfortran (the trailing 3X written out).
    EXPECT_EQ(test::read_file(dir.file("run.fsc")),
              "         1       0.0000000            1.0000000            0.0000000            "
              "0.0000000            0.0000000            0.0000000       \n");
    const std::string ssc = test::read_file(dir.file("run.ssc"));
    EXPECT_EQ(ssc.substr(0, 10), "        -1");
    EXPECT_NE(ssc.find("\n        -1"), std::string::npos);
    FSTFSC.clear();
    FFLXSC.clear();
}

// ---- the convergence decision ---------------------------------------------------

struct VerdictCase {
    const char* name;
    CapMeasures m;
    CapBalance b;
    double range;
    CapIter want;
};

TEST_F(Cap3dTest, TheConvergenceDecisionAsksForBalanceAndFiniteValues) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    TOLCAP = 1.0e-3;
    KALTOL = 0;
    // Increments well within TOLCAP of the step's displacement.
    const CapMeasures small = CAPMEASURE(1.0e-6, 1.0e-9, 1.0, 1.0e-3, 1.0e-6, 1.0e-9);
    // A cap 2,060 in away whose increments are small beside that.
    const CapMeasures away = CAPMEASURE(1.0, 1.0e-4, 2059.9, 0.5, 1.0, 1.0e-4);
    const double F = 9.0e5, M = 1.0e7;
    const std::vector<VerdictCase> cases = {
        {"balanced", small, {1.0e-3, F, 1.0e-2, M}, 0.0, CapIter::Converged},
        {"balanced within the tolerance", small, {0.9 * TOLEQ * F, F, 0.9 * TOLEQ * M, M}, 2.0,
         CapIter::Converged},
        {"force beyond the tolerance", small, {1.1 * TOLEQ * F, F, 0.0, M}, 0.0, CapIter::Next},
        {"moment beyond the tolerance", small, {0.0, F, 1.1 * TOLEQ * M, M}, 0.0, CapIter::Next},
        {"nothing applied, nothing out of balance", small, {0.0, 0.0, 0.0, 0.0}, 0.0,
         CapIter::Converged},
        {"runaway carrying nothing", away, {F, F, 0.0, M}, 0.0, CapIter::Next},
        {"runaway beyond the curves", away, {1.0e-3, F, 0.0, M}, 2.0, CapIter::Failed},
        {"NaN increment", CAPMEASURE(nan, 1.0e-9, 1.0, 1.0e-3, nan, 1.0e-9), {0.0, F, 0.0, M}, 0.0,
         CapIter::Failed},
        {"Inf step displacement", CAPMEASURE(1.0e-6, 1.0e-9, inf, 1.0e-3, 1.0e-6, 1.0e-9),
         {0.0, F, 0.0, M}, 0.0, CapIter::Failed},
        {"Inf rotation", CAPMEASURE(1.0e-6, inf, 1.0, 1.0e-3, 1.0e-6, inf), {0.0, F, 0.0, M}, 0.0,
         CapIter::Failed},
        {"NaN out of balance", small, {nan, F, 0.0, M}, 0.0, CapIter::Failed},
        {"Inf load", small, {0.0, inf, 0.0, M}, 0.0, CapIter::Failed},
    };
    for (const VerdictCase& c : cases)
        EXPECT_EQ(CAPVERDICT(2, c.m, c.b, c.range, TINY12, TINY8, test::current_controls(), false), c.want) << c.name;
    // Nothing that is not finite reaches the runtime log.
    const std::string log = out("run.log");
    EXPECT_EQ(log.find("NaN"), std::string::npos);
    EXPECT_EQ(log.find("Inf"), std::string::npos);
}

// The reaction of a displacement given along Y at a point (X, Y, Z) off the
// origin balances the Y force and adds its moment r x F; the other DOFs keep
// their out-of-balance.
TEST(Cap3dBalance, TheReactionOfAGivenDisplacementIsTakenOffWithItsMoment) {
    const Vec3 xyz{-48.0, 12.0, 30.0};
    Mat6 C{};
    for (int k = 1; k <= 6; ++k)
        for (int j = 1; j <= 6; ++j) {
            Vec6 e{};
            e[static_cast<std::size_t>(j - 1)] = 1.0;
            C[static_cast<std::size_t>((j - 1) + 6 * (k - 1))] = PTDISP(k, e, xyz);
        }
    const Vec6 R{100.0, 5.0e4, -30.0, 2.0e3, -4.0e3, 7.0e3};
    Vec6 r = R;
    const Flags6 flags{1, 0, 1, 1, 1, 1};
    CAPREACT(r, C, flags, 3);
    const double f = R[1];  // the reaction along Y
    const double m[3] = {xyz[1] * 0.0 - xyz[2] * f, xyz[2] * 0.0 - xyz[0] * 0.0, xyz[0] * f - xyz[1] * 0.0};
    const Vec6 want{R[0], 0.0, R[2], R[3] - m[0], R[4] - m[1], R[5] - m[2]};
    for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(r[k], want[k], 1e-9 * std::fabs(f) * 50.0) << k;

    // The scales: a load without moments scales the moments by the length
    // of the tangent.
    Mat6 K{};
    for (int k = 0; k < 3; ++k) K[static_cast<std::size_t>(7 * k)] = 2.0e5;
    for (int k = 3; k < 6; ++k) K[static_cast<std::size_t>(7 * k)] = 2.0e5 * 400.0;
    const Vec6 P{3.0e5, 4.0e5, 0, 0, 0, 0}, Fp{-3.0e5, -4.0e5, 0, 0, 0, 0};
    const CapBalance b = CAPBALANCE(want, P, Fp, CapLevel{}, K, 3, 0.0);
    EXPECT_DOUBLE_EQ(b.sF, 5.0e5);
    EXPECT_DOUBLE_EQ(b.sM, 5.0e5 * 20.0);
    EXPECT_DOUBLE_EQ(b.rF, std::hypot(want[0], want[2]));
}

}  // namespace
}  // namespace kesta
