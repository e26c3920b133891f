// The three-dimensional cap solution, what it hands on: the spring method of
// the passive resistance inside the iteration, the capacity warnings read
// back from the warning scratch file, the flexibility records, the target
// block with its equivalent-stiffness pass, the iteration debug file and the
// reduction factors for closely spaced piles recomputed in every iteration.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/cap3d.h"
#include "foundation/cappas1.h"
#include "io/files.h"
#include "model/capsol.h"
#include "model/control.h"
#include "model/input.h"
#include "model/piles.h"
#include "model/working.h"
#include "pile/pilewarn.h"
#include "prep/grpf.h"
#include "tests/foundation/cap3dfixture.h"
#include "tests/support/text.h"

namespace kesta {
namespace {

using test::Cap3dTest;
using test::group_force;
using test::group_tangent;
using test::pile_group;
using test::solve6;

// Numbers of a record: fields of width w after a prefix of p characters.
std::vector<double> fields(const std::string& rec, std::size_t p, std::size_t w, std::size_t n) {
    std::vector<double> v;
    for (std::size_t k = 0; k < n; ++k) v.push_back(std::stod(rec.substr(p + k * w, w)));
    return v;
}

double scale_of(const Vec6& v) {
    double s = 0.0;
    for (double x : v) s = std::max(s, std::fabs(x));
    return s;
}

const Vec6 VERTICAL{3.0e5, 0.0, 0.0, 0.0, 0.0, 0.0};

// The displacement of the linear group under a load, from the stiffness
// built pile by pile.
Vec6 linear_displacement(const Vec6& P) {
    const Mat6 K = group_tangent(Vec6{}, 1e-3);
    Vec6 minusP{};
    for (std::size_t k = 0; k < 6; ++k) minusP[k] = -P[k];
    return solve6(K, minusP);
}

// ---- passive resistance, spring method ---------------------------------------

class Cap3dSpring : public Cap3dTest {
protected:
    // The cap (20 thick, 100 wide) from depth -8 down to the pile heads at
    // 12, the ground at 0: its lower 12 in soft clay.
    void cap(double profile_bottom = 3000.0) {
        pile_group(9, true);
        test::set_profile({test::SoilLayer{1, 0.0, profile_bottom, 0.0, 0.04, 5.0, 0.02, 0.5}});
        const int ic = NPILES + 1;
        PILEX(ic) = GTOP(ic) = -8.0;
        GFREE(ic) = 8.0;
        PBETA(ic) = std::acos(-1.0) / 2.0;
        CAPTHK = CAPTK2 = 20.0;
        CAPWID = 100.0;
        CAPINC = 4;
        KCAPPR = 2;
        KCAPPM = 1;
    }
};

// The pile-head reactions and the spring force of the cap balance the load.
TEST_F(Cap3dSpring, ReactionsAndCapSpringsBalanceTheLoad) {
    cap();
    const Vec6 load{3.0e5, 4.0e4, -3.0e4, 2.0e5, 3.0e5, -2.0e5};
    ASSERT_EQ(run(load), 0);
    EXPECT_NE(out("run.sta").find("    1 ANALYSIS COMPLETED"), std::string::npos);
    Vec6 F = group_force(disprec), Fc{};
    int ierr = 0;
    CAPPAS1(Fc, disprec, ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_LT(Fc[1] * disprec[1], 0.0);  // the soil opposes the movement
    EXPECT_GT(std::fabs(Fc[1]), 0.05 * std::fabs(load[1]));
    for (std::size_t k = 0; k < 6; ++k)
        EXPECT_NEAR(F[k] + Fc[k] + load[k], 0.0, 1e-5 * scale_of(load)) << k;
    // The table of the lateral-load method is not printed for springs.
    EXPECT_EQ(out("run.out").find("* PASSIVE RESISTANCE IN PILE CAP *"), std::string::npos);
    EXPECT_NE(out("run.out").find(" REACTIONS CAP"), std::string::npos);
}

// The cap reaching below the profile (the piles on input curves are not
// tested against it): end code 3, no status line.
TEST_F(Cap3dSpring, ACapBelowTheProfileEndsTheAnalysisWithThree) {
    cap(5.0);
    EXPECT_EQ(run(VERTICAL), 3);
    EXPECT_EQ(out("run.sta"), "");
    EXPECT_NE(out("run.out").find("EXTENDS BELOW THE"), std::string::npos);
    EXPECT_EQ(KFLAG, KFLAG_ITERATE);
}

// ---- capacity warnings ----------------------------------------------------------

// A row of piles pushed beyond the end of the load-settlement curve (its end
// load kept) while the others carry the rest: the warning, then the
// warnings of the last force evaluation copied from the scratch file.
TEST_F(Cap3dTest, CapacityWarningsAreReadBackFromTheScratchFile) {
    pile_group(9, true);
    KWMAX = 1;
    // Head settlements 1.2 (row Y = -36, beyond the end at 1), 0.9 and 0.6.
    const Vec6 target{0.9, 0.0, 0.0, 0.0, 0.0, 0.3 / 36.0};
    Vec6 load = group_force(target);
    for (double& x : load) x = -x;
    TGTSTATE = TGTSTATE_DONE;
    ASSERT_EQ(run(load), 0);
    KWMAX = 0;
    EXPECT_EQ(KSTAT, KSTAT_CAPACITY);
    EXPECT_EQ(TGTSTATE, TGTSTATE_FAILED);  // a level point is marked failed
    EXPECT_EQ(NWBEAR, 3);
    EXPECT_NEAR(disprec[0], 0.9, 1e-6);
    const std::string res = out("run.out"), log = out("run.log");
    const std::string head =
        "     ** WARNING **  SOME PILES MAY FAIL IN BEARING!\n"
        "                    AXIAL DISPLACEMENT ESTIMATED IS LARGER THAN\n"
        "                    MAXIMUM DISPLACEMENT DEFINED IN AXIAL LOAD-DISPLACEMENT CURVE\n";
    const std::size_t at = res.find(head);
    ASSERT_NE(at, std::string::npos) << res;
    EXPECT_NE(log.find("     ** WARNING **  SOME PILES REACHED MAXIMUM IN BEARING!\n"), std::string::npos);
    const std::vector<std::string> wrn = test::lines_of(test::read_file(dir.file("run.wrn")));
    ASSERT_EQ(wrn.size(), 9u);
    std::string copy;
    for (std::string l : wrn) copy += l.append(256 - l.size(), ' ') + "\n";
    EXPECT_EQ(res.substr(at + head.size(), copy.size()), copy);
    EXPECT_NE(log.find(copy), std::string::npos);
    // The results are printed all the same.
    EXPECT_NE(out("run.sta").find("    1 ANALYSIS COMPLETED"), std::string::npos);
}

// ---- flexibility records ---------------------------------------------------------

struct FlexCase {
    const char* name;
    int dof;        // IPOINT
    bool per_load;  // the records hold u / Pj
    bool failed;    // the first step fails
};

class Cap3dFlexibility : public Cap3dTest, public ::testing::WithParamInterface<FlexCase> {};

TEST_P(Cap3dFlexibility, RecordsOfTheStiffnessAndFlexibilityScratchFiles) {
    const FlexCase& c = GetParam();
    pile_group(9, true);
    KSTEST = KSTEST_FLEXIBILITY;
    KTGT = 0;
    IPOINT = c.dof;
    NPOINTS = 6;
    ILOOP = 3;
    if (c.failed) {  // as in the stepping table: no convergence within one iteration
        MAXITF = 0;
        FINCMIN = 0.6;
    }
    ASSERT_EQ(run(c.failed ? Vec6{3.0e5, 2.0e4, -1.5e4, 4.0e5, 6.0e5, -3.0e5} : VERTICAL), 0);
    KSTEST = KSTEST_LOAD;
    const std::vector<std::string> ssc = test::lines_of(out("run.ssc")), fsc = test::lines_of(out("run.fsc"));
    ASSERT_EQ(ssc.size(), 2u);
    ASSERT_EQ(fsc.size(), 1u);
    EXPECT_EQ(ssc[0].size(), 12u + 7 * 21);
    EXPECT_EQ(ssc[1].size(), 12u + 6 * 21);
    EXPECT_EQ(fsc[0].size(), 12u + 6 * 21);
    EXPECT_EQ(ssc[0].substr(0, 12), c.failed ? "        -3  " : "         3  ");
    EXPECT_EQ(fsc[0].substr(0, 12), "         3  ");
    const std::vector<double> r1 = fields(ssc[0], 12, 21, 7), r2 = fields(ssc[1], 12, 21, 6),
                              r3 = fields(fsc[0], 12, 21, 6);
    if (c.failed) {
        for (double x : r1) EXPECT_EQ(x, 0.0);
        for (double x : r2) EXPECT_EQ(x, 0.0);
        for (int k = 0; k < 6; ++k) EXPECT_EQ(r3[static_cast<std::size_t>(k)], k == c.dof - 1 ? 1.0 : 0.0);
        EXPECT_NE(out("run.sta").find("    3 NO CONVERGENCE ON PILE CAP"), std::string::npos);
        return;
    }
    const Vec6 u = linear_displacement(VERTICAL);
    const double pj = VERTICAL[static_cast<std::size_t>(c.dof - 1)];
    EXPECT_EQ(r1[0], pj);
    const double div = c.per_load ? pj : 1.0;
    const double tol = 1e-6 * scale_of(u) / std::fabs(div);
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_NEAR(r1[k + 1], u[k], 1e-6 * scale_of(u)) << k;
        EXPECT_NEAR(r2[k], u[k] / div, tol) << k;
        EXPECT_NEAR(r3[k], u[k] / div, tol) << k;
    }
    EXPECT_NE(out("run.sta").find("    1 ANALYSIS COMPLETED"), std::string::npos);
    // No results are printed at a flexibility point.
    EXPECT_EQ(out("run.out").find("* TABLE L *"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Points, Cap3dFlexibility,
    ::testing::Values(FlexCase{"PerUnitLoad", 1, true, false},
                      FlexCase{"NoLoadInTheDofGivesDisplacements", 2, false, false},
                      FlexCase{"FirstStepFailed", 2, false, true}),
    [](const auto& c) { return std::string(c.param.name); });

// Outcomes without results: a pile solution that never closes (6) and a
// singular cap stiffness (7, a cap on no pile: a zero matrix), here in the
// first step of a flexibility point.
struct FailCase {
    const char* name;
    bool singular;
    const char* status;
};

class Cap3dFailure : public Cap3dTest, public ::testing::WithParamInterface<FailCase> {};

TEST_P(Cap3dFailure, StatusCodeAndFailureRecords) {
    const FailCase& c = GetParam();
    if (c.singular) {
        pile_group(1, true);
        NPILES = 0;
    } else {
        pile_group(4, true);
        MAXITP = 1;  // no pile solution closes
    }
    KSTEST = KSTEST_FLEXIBILITY;
    KTGT = 0;
    IPOINT = 1;
    NPOINTS = 6;
    ILOOP = 2;
    FINCMIN = 0.6;
    ASSERT_EQ(run(VERTICAL), 0);
    KSTEST = KSTEST_LOAD;
    EXPECT_EQ(out("run.sta"), std::string(c.status) + "\n");
    const std::string res = out("run.out");
    EXPECT_EQ(res.find("* TABLE L *"), std::string::npos);
    EXPECT_EQ(res.find("DETERMINANT OF STIFFNESS MATRIX IS ZERO") != std::string::npos, c.singular);
    // The no-convergence warning is left out after a singular matrix only.
    EXPECT_EQ(res.find("PILE CAP DISPL DOES NOT CONVERGE") == std::string::npos, c.singular);
    const std::vector<std::string> ssc = test::lines_of(out("run.ssc")), fsc = test::lines_of(out("run.fsc"));
    ASSERT_EQ(ssc.size(), 2u);
    EXPECT_EQ(ssc[0].substr(0, 12), "        -2  ");
    ASSERT_EQ(fsc.size(), 1u);
    EXPECT_EQ(fields(fsc[0], 12, 21, 6), (std::vector<double>{1, 0, 0, 0, 0, 0}));
}

INSTANTIATE_TEST_SUITE_P(Outcomes, Cap3dFailure,
                         ::testing::Values(FailCase{"PilesDoNotClose", false, "    6 NO CONVERGENCE ON PILES   "},
                                           FailCase{"SingularMatrix", true, "    7 SINGULAR STIFFNESS MATRIX "}),
                         [](const auto& c) { return std::string(c.param.name); });

// ---- target block -------------------------------------------------------------------

struct TargetCase {
    const char* name;
    int state;      // TGTSTATE on entry
    double factor;  // TGTVAL / computed displacement
    int state_after;
    bool stiffness_pass;
    const char* log;
};

class Cap3dTarget : public Cap3dTest, public ::testing::WithParamInterface<TargetCase> {};

TEST_P(Cap3dTarget, JudgesTheStepAndWritesTheEquivalentStiffness) {
    const TargetCase& c = GetParam();
    pile_group(9, true);
    const Vec6 u = linear_displacement(VERTICAL);
    KTGT = 1;
    TGTSTATE = c.state;
    TGTDOF = 1;
    TGTVAL = c.factor * u[0];
    TGTTOL = 1.0;  // percent
    ASSERT_EQ(run(VERTICAL), 0);
    EXPECT_EQ(TGTSTATE, c.state_after);
    EXPECT_NEAR(TGTDSP, u[0], 1e-6 * std::fabs(u[0]));
    for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(loadrec[k], VERTICAL[k]);
    EXPECT_NE(out("run.log").find(c.log), std::string::npos) << out("run.log");
    const std::vector<std::string> eqk = test::lines_of(out("run.eqk"));
    const std::string sta = out("run.sta");
    EXPECT_EQ(out("run.out").find("* TABLE L *"), std::string::npos);
    if (!c.stiffness_pass) {
        EXPECT_TRUE(eqk.empty());
        EXPECT_EQ(sta, "    10 ANALYSIS COMPLETED\n");
        return;
    }
    EXPECT_EQ(sta, "    1 ANALYSIS COMPLETED\n");
    ASSERT_GE(eqk.size(), 7u + 9u);
    EXPECT_EQ(eqk[0], "     * EQV. STIFFNESS MATRIX AT ORIGIN *");
    // The tangent of the last iteration, rows of six values of width 19.
    const Mat6 K = test::group_tangent(disprec, 1e-3);
    double kmax = 0.0;
    for (double x : K) kmax = std::max(kmax, std::fabs(x));
    for (int i = 0; i < 6; ++i) {
        const std::vector<double> row = fields(eqk[static_cast<std::size_t>(i + 1)], 5, 19, 6);
        for (int j = 0; j < 6; ++j) {
            const double want = K[static_cast<std::size_t>(i + 6 * j)];
            EXPECT_NEAR(row[static_cast<std::size_t>(j)], want, 1e-4 * std::fabs(want) + 1e-7 * kmax)
                << i << "," << j;
        }
    }
    EXPECT_EQ(eqk[7], "* PILE GROUP *     1");
}

INSTANTIATE_TEST_SUITE_P(
    States, Cap3dTarget,
    ::testing::Values(
        TargetCase{"SearchGoesOn", 2, 2.0, 2, false, "     STIFFNESS ESTIMATION,  COMPUTED DEF.: "},
        TargetCase{"SearchEnds", 2, 1.0 + 1e-5, 0, true, "     STIFFNESS ESTIMATION,  COMPUTED DEF.: "},
        TargetCase{"LastAllowedAnalysis", 1, 2.0, 1, true,
                   "     STIFFNESS ESTIMATION,  MAX. ITER. REACHED,  COMPUTED DEF.: "},
        TargetCase{"SingleAnalysis", 3, 2.0, 0, true, "     GLOBAL ITERATIONS"}),
    [](const auto& c) { return std::string(c.param.name); });

// ---- iteration debug file ----------------------------------------------------------

// Direct route, two iterations: the matrix as assembled, then du, R, the
// step displacement, u, P and F of each iteration.
TEST_F(Cap3dTest, DebugRecordsOfEveryIteration) {
    pile_group(9, true);
    ASSERT_EQ(run(VERTICAL), 0);
    const std::vector<std::string> dbg = test::lines_of(out("run.dbg"));
    ASSERT_EQ(dbg.size(), 2u * 14u);
    const Mat6 K0 = group_tangent(Vec6{}, 1e-3);
    double kmax = 0.0;
    for (double x : K0) kmax = std::max(kmax, std::fabs(x));
    const Vec6 u = linear_displacement(VERTICAL);
    for (int it = 1; it <= 2; ++it) {
        const std::size_t b = static_cast<std::size_t>(14 * (it - 1));
        EXPECT_EQ(dbg[b], "");
        EXPECT_EQ(dbg[b + 1], std::string(" ").append(std::to_string(it)));
        for (int i = 1; i <= 6; ++i) {
            const std::string& rec = dbg[b + 1 + static_cast<std::size_t>(i)];
            EXPECT_EQ(rec.substr(0, 5), std::string("SS  ").append(std::to_string(i)));
            ASSERT_EQ(rec.size(), 5u + 6 * 13);
            if (it > 1) continue;
            const std::vector<double> row = fields(rec, 5, 13, 6);
            for (int j = 0; j < 6; ++j) {
                const double want = K0[static_cast<std::size_t>(i - 1 + 6 * j)];
                EXPECT_NEAR(row[static_cast<std::size_t>(j)], want, 1e-4 * std::fabs(want) + 1e-7 * kmax);
            }
        }
        const char* names[6] = {"DDV  ", "DFV  ", "UDV  ", "DV   ", "FV   ", "RV   "};
        for (std::size_t k = 0; k < 6; ++k) EXPECT_EQ(dbg[b + 8 + k].substr(0, 5), names[k]);
    }
    // After the first iteration u is the linear solution, P the load.
    const std::vector<double> dv = fields(dbg[11], 5, 13, 6), fv = fields(dbg[12], 5, 13, 6);
    for (std::size_t k = 0; k < 6; ++k) {
        EXPECT_NEAR(dv[k], u[k], 1e-4 * scale_of(u)) << k;
        EXPECT_NEAR(fv[k], VERTICAL[k], 1e-4 * VERTICAL[0]) << k;
    }
}

// Mixed route: after the six matrix rows the twelve rows of the bordered
// matrix, then the twelve-vectors.
TEST_F(Cap3dTest, DebugRecordsOfTheMixedRoute) {
    pile_group(4, true);
    KPTDEF(1) = 1;
    Vec6 p = VERTICAL, B{};
    ASSERT_EQ(run_point(p, VERTICAL, B, Vec3{1.0, 2.0, 3.0}, Flags6{1, 1, 1, 1, 1, 1}), 0);
    const std::vector<std::string> dbg = test::lines_of(out("run.dbg"));
    ASSERT_EQ(dbg.size() % 26u, 0u);
    ASSERT_GE(dbg.size(), 52u);
    const char* names[6] = {"DDUV ", "DFUV ", "UDUV ", "DUV  ", "FFUV ", "RUV  "};
    for (std::size_t b = 0; b < dbg.size(); b += 26) {
        for (int i = 1; i <= 12; ++i) {
            const std::string& rec = dbg[b + 7 + static_cast<std::size_t>(i)];
            char want[8];
            std::snprintf(want, sizeof want, "SE %2d", i);
            EXPECT_EQ(rec.substr(0, 5), want);
            EXPECT_EQ(rec.size(), 5u + 12 * 13);
        }
        for (std::size_t k = 0; k < 6; ++k) {
            EXPECT_EQ(dbg[b + 20 + k].substr(0, 5), names[k]);
            EXPECT_EQ(dbg[b + 20 + k].size(), 5u + 12 * 13);
        }
    }
    // Rows 7 to 12 of the bordered matrix of a point with every load given:
    // the identity.
    const std::vector<double> se9 = fields(dbg[16], 5, 13, 12);
    for (std::size_t j = 0; j < 12; ++j) EXPECT_EQ(se9[j], j == 8 ? 1.0 : 0.0) << j;
}

// ---- reduction factors for closely spaced piles -------------------------------------

struct GroupCase {
    const char* name;
    int kgrpf;
    double diry, dirz;  // GRPDIR (KGRPF = 3)
    const char* heading;
};

class Cap3dGroupFactors : public Cap3dTest, public ::testing::WithParamInterface<GroupCase> {};

TEST_P(Cap3dGroupFactors, FactorsCombinedByTheDirectionOfTheMovement) {
    const GroupCase& c = GetParam();
    pile_group(9, true);
    KGRPF = c.kgrpf;
    GRPDIR(1) = c.diry;
    GRPDIR(2) = c.dirz;
    // The direction tables: those of the geometry (1), of the input (2, 3).
    std::vector<double> py(10), yy(10), pz(10), yz(10);
    GRPFY(-1.0);  // the load pushes the cap to -Y and +Z
    GRPFZ(1.0);
    for (int i = 1; i <= NPILES; ++i) {
        const std::size_t s = static_cast<std::size_t>(i);
        py[s] = c.kgrpf == 1 ? PMULTP(i) : 0.9 - 0.02 * i;
        yy[s] = c.kgrpf == 1 ? PMULTY(i) : 1.0 - 0.01 * i;
        pz[s] = c.kgrpf == 1 ? PMULTPZ(i) : 0.7 + 0.01 * i;
        yz[s] = c.kgrpf == 1 ? PMULTYZ(i) : 0.95;
        PMULTPY(i) = py[s];
        PMULTYY(i) = yy[s];
        PMULTPZ(i) = pz[s];
        PMULTYZ(i) = yz[s];
    }
    const Vec6 load{0.0, -4.0e4, 3.0e4, 0.0, 0.0, 0.0};
    for (int pass = 1; pass <= 2; ++pass) {  // a second point: nothing compounds
        ASSERT_EQ(run(load), 0);
        ASSERT_LT(disprec[1], 0.0);
        ASSERT_GT(disprec[2], 0.0);
        double cy = c.kgrpf == 3 ? c.diry : std::fabs(disprec[1]);
        double cz = c.kgrpf == 3 ? c.dirz : std::fabs(disprec[2]);
        const double n = std::hypot(cy, cz);
        cy /= n;
        cz /= n;
        for (int i = 1; i <= NPILES; ++i) {
            const std::size_t s = static_cast<std::size_t>(i);
            const double tol = c.kgrpf == 3 ? 1e-15 : 1e-7;
            EXPECT_NEAR(PMULTP(i), std::hypot(cy * py[s], cz * pz[s]), tol) << i;
            EXPECT_NEAR(PMULTY(i), std::hypot(cy * yy[s], cz * yz[s]), tol) << i;
            EXPECT_EQ(PMULTPY(i), py[s]) << i;
            EXPECT_EQ(PMULTPZ(i), pz[s]) << i;
        }
    }
    const std::string res = out("run.out");
    EXPECT_NE(res.find(c.heading), std::string::npos);
    EXPECT_NE(res.find(std::string(16, ' ') + "1     "), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, Cap3dGroupFactors,
    ::testing::Values(
        GroupCase{"FromTheCapMovement", 1, 0.0, 0.0, "ESTIMATED USING MOVEMENT IN THE DIRECTION OF PILE CAP DISPLACEMENTS"},
        GroupCase{"InputTables", 2, 0.0, 0.0, "ESTIMATED USING MOVEMENT IN THE DIRECTION OF PILE CAP DISPLACEMENTS"},
        GroupCase{"PredefinedDirection", 3, 3.0, 4.0, "USING A PREDEFINED MOVEMENT"}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace kesta
