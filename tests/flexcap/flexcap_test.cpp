// The flexible cap as the three-dimensional cap solution hands a point to
// it: generation of the plate model, the plate analysis of a stiff plate on
// a linear group of four piles against the rigid-cap solution of the same
// group, and the refusal of a flexibility point.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <vector>
#include <string>

#include "flexcap/flexcap.h"
#include "flexcap/plate.h"
#include "foundation/cap3d.h"
#include "foundation/fvec.h"
#include "input/endcodes.h"
#include "input/units.h"
#include "io/files.h"
#include "io/format.h"
#include "model/control.h"
#include "model/input.h"
#include "model/run_state.h"
#include "model/working.h"
#include "pile/matinv.h"
#include "pile/piltran.h"
#include "tests/foundation/capcontrols.h"
#include "tests/flexcap/pile_grid.h"
#include "tests/support/reports.h"
#include "tests/support/tempdir.h"
#include "tests/support/text.h"

namespace kesta {
namespace {

Vec6 head_displacement(int i, const Vec6& u) {
    Mat6 ET, E, RT, R;
    PILTRAN(i, ET, E, RT, R);
    return mul6(E, u);
}

// The rigid cap: Newton iteration on P + F(u) = 0 with the group's force
// vector and tangent.
Vec6 rigid_cap(const Vec6& P) {
    Vec6 u{};
    for (int it = 0; it < 30; ++it) {
        Vec6 F{};
        Mat6 K{};
        int ierr = 0, flag = 0;
        FVEC(F, u, ierr, PileAsk{});
        STIFF(K, u, ierr, PileAsk{});
        MATINV(K, 6, 6, flag);
        Vec6 R{};
        for (std::size_t k = 0; k < 6; ++k) R[k] = -(P[k] + F[k]);
        const Vec6 du = mul6(K, R);
        for (std::size_t k = 0; k < 6; ++k) u[k] += du[k];
    }
    return u;
}

class FlexCapTest : public ::testing::Test {
protected:
    void SetUp() override {
        FRESLT.set("run.out");
        FENVSC.set(dir.file("run.esc"));
        ILOAD = 1;
        for (auto [unit, name] : {std::pair{io::F_RESLT, "run.out"}, {io::F_SUMRY, "run.sum"},
                                  {io::F_PLOT, "run.plt"}, {io::F_RUNTM, "run.log"}, {io::F_STATUS, "run.sta"}})
            ASSERT_TRUE(io::open_unit(unit, dir.file(name)));
        test::pile_grid(2, 144.0);
        NTHUSR = 2;
        CAPLEN = CAPWID = CAPWIDIN = 120.0;
        CAPTHK = 24.0;
        FCXREF = FCYREF = 0.0;
        FCNX = FCNY = 4;
        FCEMOD = 1.0e9;
        FCPOIS = 0.2;
        FINC = 1.0, FINCMIN = 0.1, MAXITF = 30, TOLCAP = 1e-4;
        IUNITS = 1;
        KSTIF = 0;
        KSTEST = KSTEST_LOAD;
    }
    // One point of load case 1 through the cap solution.
    int cap3d(const Vec6& P) {
        Vec6 p = P, L{}, B{}, lr{}, dr{};
        int ierr = 0;
        KFLAG = KFLAG_ITERATE;
        CAP3D(0, test::current_controls(), ierr, lr, dr, p, L, B, Vec3{}, Flags6{}, FLEXCAP);
        EXPECT_EQ(KFLAG, KFLAG_ITERATE);
        return ierr;
    }
    std::string file(const char* name) {
        for (int u : {io::F_RESLT, io::F_SUMRY, io::F_PLOT, io::F_RUNTM, io::F_STATUS}) io::flush_unit(u);
        return test::read_file(dir.file(name));
    }
    test::TempDir dir;
};

// The plate's pile-head displacement at total-stiffness point k: the plate
// values there, as (-UZ, UY, UX, -ROTZ, -ROTX, ROTY).
Vec6 plate_head(int k) {
    const int e = KELPTP(k);
    SHAPEF(PTSXY(k, 1), PTSXY(k, 2), NNODE);
    Vec6 u{};
    for (int p = 1; p <= NNODE; ++p)
        for (int i = 1; i <= 6; ++i) u[std::size_t(i - 1)] += SHPVAL(p) * ASDIS((ELNODE(e, p) - 1) * 6 + i);
    return {-u[2], u[1], u[0], -u[5], -u[3], u[4]};
}

const Vec6 LOAD{2.0e5, 1.5e4, -1.0e4, 0.0, 3.0e5, -2.0e5};

TEST_F(FlexCapTest, AStiffPlateOnFourPilesApproachesTheRigidCap) {
    const Vec6 rigid = rigid_cap(LOAD);
    double tmax = 0.0, rmax = 0.0;
    for (std::size_t k = 0; k < 3; ++k) tmax = std::max(tmax, std::fabs(rigid[k]));
    for (std::size_t k = 3; k < 6; ++k) rmax = std::max(rmax, std::fabs(rigid[k]));
    ASSERT_GT(rmax, 0.0);

    double last = 1.0;
    for (double E : {1.0e6, 1.0e8, 1.0e10}) {
        FCEMOD = E;
        KFLEXC = 2;
        ASSERT_EQ(cap3d(LOAD), 0);
        KFLEXC = 1;
        ASSERT_EQ(cap3d(LOAD), 0);
        // The analysis released its tables: the plate analysis once more on
        // the same deck holds them for the checks.
        EXPECT_EQ(ASDIS.rows(), 0);
        int ierr = 0;
        PlateEnd end;
        SLABFE(ierr, end);
        ASSERT_EQ(ierr, 0);
        ASSERT_EQ(NCTSTI, 4);
        double err = 0.0;
        Vec6 sum = LOAD;
        for (int k = 1; k <= 4; ++k) {
            const Vec6 y = plate_head(k), want = head_displacement(k, rigid);
            for (std::size_t c = 0; c < 6; ++c) err = std::max(err, std::fabs(y[c] - want[c]) / (c < 3 ? tmax : rmax));
            // The pile reactions at the plate's final displacement, moved to
            // the origin, balance the applied load.
            Mat6 ET, Em, RT, R;
            PILTRAN(k, ET, Em, RT, R);
            Vec6 F{};
            int pierr = 0;
            PILEFRC(k, F, y, pierr, PileAsk{});
            const Vec6 f0 = mul6(ET, F);
            for (std::size_t c = 0; c < 6; ++c) sum[c] += f0[c];
        }
        for (std::size_t c = 0; c < 3; ++c) EXPECT_NEAR(sum[c], 0.0, 1e-4 * std::fabs(LOAD[0])) << E << " " << c;
        for (std::size_t c = 3; c < 6; ++c) EXPECT_NEAR(sum[c], 0.0, 1e-4 * std::fabs(LOAD[4])) << E << " " << c;
        EXPECT_LT(err, last) << E;
        last = err;
    }
    EXPECT_LT(last, 1e-3);
    // The plate's own files, and the status line of every point.
    EXPECT_EQ(file("run.sta"), "    1 ANALYSIS COMPLETED\n    1 ANALYSIS COMPLETED\n    1 ANALYSIS COMPLETED\n");
    EXPECT_NE(test::read_file(dir.file("run.fcs")).find("STEP       1"), std::string::npos);
    EXPECT_EQ(file("run.log").find("GLOBAL ITERATIONS"), std::string::npos);
}

TEST_F(FlexCapTest, GenerationWritesTheModelAndAnalysisItsHeadings) {
    KFLEXC = 2;
    ASSERT_EQ(cap3d(LOAD), 0);
    EXPECT_TRUE(std::filesystem::exists("run.fcd"));
    EXPECT_TRUE(std::filesystem::exists("run.fck"));
    EXPECT_FALSE(std::filesystem::exists("run.fcr"));
    EXPECT_EQ(file("run.out"), "");
    EXPECT_EQ(file("run.plt"), "");

    KFLEXC = 1;
    KSTIF = 3;
    ASSERT_EQ(cap3d(LOAD), 0);
    EXPECT_EQ(file("run.plt"), " 3\n 4 1 1\n");
    const std::string head =
        "\n\n\n                 *****     COMPUTATION RESULTS     *****\n\n"
        "\n\n\n     * TABLE I *   COMPUTATION ON INDIVIDUAL PILE\n";
    EXPECT_EQ(file("run.out").substr(0, head.size()), head);
    EXPECT_EQ(file("run.sum").substr(0, head.size()), head);
    EXPECT_TRUE(std::filesystem::exists("run.fcr"));
    EXPECT_EQ(file("run.sta"), "    1 ANALYSIS COMPLETED\n");
}

// The deck keeps four decimals of the smallest increment: a FINCMIN below
// 0.00005 is generated as 0.0001, so the deck is usable; a deck whose DTMIN
// is 0 all the same (edited by hand) is refused, since with it a step that
// never converges would be halved without end; a deck with more pile
// points than pile entries is refused too.
TEST_F(FlexCapTest, UnusableDecksAreRefused) {
    FINCMIN = 0.00004;
    KFLEXC = 2;
    ASSERT_EQ(cap3d(LOAD), 0);
    KFLEXC = 1;
    EXPECT_EQ(cap3d(LOAD), 0);
    std::string deck = test::read_file("run.fcd");
    const std::size_t at = deck.find("    0.0001        30");
    ASSERT_NE(at, std::string::npos);
    deck.replace(at, 10, "    0.0000");
    test::write_file("run.fcd", deck);
    EXPECT_EQ(cap3d(LOAD), IERR_PLATE);
    EXPECT_NE(test::read_file(dir.file("run.fcl")).find("TIME-STEPPING RECORD: DTMIN ="), std::string::npos);
    FINCMIN = 0.1;
    KFLEXC = 2;
    ASSERT_EQ(cap3d(LOAD), 0);
    NPILES = 3;
    KFLEXC = 1;
    EXPECT_EQ(cap3d(LOAD), IERR_PLATE);
    EXPECT_NE(file("run.log").find("NCTSTI = 4 PILE POINTS FOR 3 PILE ENTRIES"), std::string::npos);
}

// A smallest increment too wide for the deck's field is written as the
// field's stars (it does not print as 0, so it is not replaced).
TEST_F(FlexCapTest, SmallestIncrementTooWideForItsFieldIsWrittenAsStars) {
    FINCMIN = 2.0e6;
    KFLEXC = 2;
    ASSERT_EQ(cap3d(LOAD), 0);
    EXPECT_NE(test::read_file("run.fcd").find("**********        30"), std::string::npos);
    EXPECT_EQ(file("run.log").find("PRINTS AS 0"), std::string::npos);
}

// The trace, when file 9 is open: per attempt the step line; per iteration
// the pile lines of every pile point, the iteration word, the three nodal
// blocks and the iteration line; at the end the final pile pass.
TEST_F(FlexCapTest, TraceFollowsTheIterations) {
    FCNX = FCNY = 1;
    KFLEXC = 2;
    ASSERT_EQ(cap3d(LOAD), 0);
    ASSERT_TRUE(io::open_unit(F_PLTRC, dir.file("trace.txt")));
    KFLEXC = 1;
    ASSERT_EQ(cap3d(LOAD), 0);
    io::close_unit(F_PLTRC);
    std::vector<std::string> t;
    {
        std::istringstream in(test::read_file(dir.file("trace.txt")));
        for (std::string l; std::getline(in, l);) t.push_back(l);
    }
    const auto label = [](const std::string& l) { return l.substr(0, 5); };
    std::size_t k = 0;
    int iterations = 0, attempts = 0;
    while (k < t.size() && t[k].empty()) {
        ++k;
        EXPECT_EQ(t[k++].substr(0, 5), "STEP ");
        ++attempts;
        while (k < t.size() && label(t[k]) == "DDD  ") {
            for (int pile = 1; pile <= 4; ++pile) {
                EXPECT_EQ(label(t[k++]), "DDD  ");
                EXPECT_EQ(label(t[k++]), "DD2  ");
                for (int i = 0; i < 6; ++i) EXPECT_EQ(label(t[k++]), "SS2  ");
                for (int i = 0; i < 6; ++i) EXPECT_EQ(label(t[k++]), "SS   ");
            }
            EXPECT_EQ(t[k++].substr(0, 8), " ITER = ");
            for (const char* block : {" DSDIS", " TSDIS", " ASDIS + TSDIS"}) {
                EXPECT_EQ(t[k++], block);
                for (int n = 1; n <= 8; ++n) EXPECT_EQ(std::stoi(t[k++].substr(0, 5)), n);
            }
            EXPECT_EQ(t[k++].substr(0, 6), "ITER =");
            EXPECT_EQ(t[k++].substr(0, 17), "            ERR2 ");
            ++iterations;
        }
    }
    EXPECT_GE(attempts, 1);
    EXPECT_GE(iterations, 2 * attempts);
    EXPECT_EQ(t[k++].substr(0, 8), " ITER = ");
    for (int pile = 1; pile <= 4; ++pile) {
        EXPECT_EQ(std::stoi(t[k++]), pile);
        EXPECT_EQ(label(t[k++]), "DDD  ");
        EXPECT_EQ(label(t[k++]), "DD2  ");
    }
    EXPECT_EQ(k, t.size());
}

// A pile that does not close fails the plate iteration: every attempt
// fails, the increment halves below its minimum, and the point ends as the
// rigid cap's does, with its warning and status line and no pile tables.
TEST_F(FlexCapTest, APileThatFailsFailsThePlateIteration) {
    KFLEXC = 2;
    ASSERT_EQ(cap3d(LOAD), 0);
    KFLEXC = 1;
    KPRINT = 1;
    const int maxitp = MAXITP;
    MAXITP = 1;
    const int code = cap3d(LOAD);
    MAXITP = maxitp;
    KPRINT = 0;
    EXPECT_EQ(code, 0);
    EXPECT_EQ(file("run.sta"), "    6 NO CONVERGENCE ON PILES   \n");
    const std::string log = file("run.log");
    EXPECT_NE(log.find("NO CLOSURE OF A LLP"), std::string::npos);
    EXPECT_NE(log.find("PILE CAP DISPL DOES NOT CONVERGE AFTER,   30  ITERATIONS"), std::string::npos);
    EXPECT_NE(log.find("PLATE ANALYSIS OF THE PILE CAP:     0 LOAD STEPS CONVERGED,     0.00 % OF THE TOTAL LOAD"),
              std::string::npos);
    EXPECT_EQ(file("run.out").find("TABLE M"), std::string::npos);
    // The attempts halve the increment 1 down to the minimum 0.1, each ended
    // by its first iteration.
    const std::string plate = test::read_file(dir.file("run.fcl"));
    EXPECT_NE(plate.find("REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED"), std::string::npos);
    EXPECT_NE(plate.find("ITER =    1 A PILE SOLUTION DID NOT CONVERGE"), std::string::npos);
    EXPECT_EQ(plate.find("ITER =    2"), std::string::npos);
}

TEST_F(FlexCapTest, AFlexibilityPointIsNotProvidedFor) {
    for (int mode : {1, 2}) {
        KFLEXC = mode;
        KSTEST = KSTEST_FLEXIBILITY;
        EXPECT_EQ(cap3d(LOAD), IERR_NOTAVAIL);
    }
    EXPECT_FALSE(std::filesystem::exists("run.fcd"));
    EXPECT_FALSE(std::filesystem::exists(io::SLAB_LIST));
    EXPECT_NE(file("run.log").find("     A FLEXIBILITY ESTIMATION WITH THE FLEXIBLE PILE CAP IS NOT PROVIDED FOR"),
              std::string::npos);
}

// The generated deck with line `line` (0-based) given as `text`.
void edit_deck(std::size_t line, const std::string& text) {
    std::istringstream in(test::read_file("run.fcd"));
    std::string out, l;
    for (std::size_t k = 0; std::getline(in, l); ++k) out += (k == line ? text : l) + "\n";
    test::write_file("run.fcd", out);
}

struct DeckRefusal {
    const char* name;
    std::size_t line;    // 0 title, 1 counts, 2 time stepping; 4 x 4 mesh: material at 3 + 16 + 65 = 84
    const char* text;
    const char* message;
};

class FlexCapDeckRefused : public FlexCapTest, public ::testing::WithParamInterface<DeckRefusal> {};

// A deck whose stepping would not end or whose iterations a step exceed
// their bound, whose values are beyond the bound of
// the reals, whose counts overflow, or whose material the plate cannot use
// is refused with the plate code before any step, and no file prints a
// value that is not finite.
TEST_P(FlexCapDeckRefused, BeforeAnyStep) {
    KFLEXC = 2;
    ASSERT_EQ(cap3d(LOAD), 0);
    edit_deck(GetParam().line, GetParam().text);
    KFLEXC = 1;
    EXPECT_EQ(cap3d(LOAD), IERR_PLATE);
    const std::string log = test::read_file(dir.file("run.fcl"));
    EXPECT_NE(log.find(GetParam().message), std::string::npos) << log;
    EXPECT_EQ(log.find("STEP "), std::string::npos);
    EXPECT_NE(test::read_file(dir.file("run.fcr")).find(GetParam().message), std::string::npos);
    for (int u : {io::F_RESLT, io::F_SUMRY, io::F_PLOT, io::F_RUNTM, io::F_STATUS}) io::flush_unit(u);
    EXPECT_EQ(test::files_with_non_finite(dir.path()), std::vector<std::string>{});
    EXPECT_EQ(test::files_with_non_finite("."), std::vector<std::string>{});
    EXPECT_EQ(ASDIS.rows(), 0);
    EXPECT_EQ(SLABBYTES(), 0u);
}

INSTANTIATE_TEST_SUITE_P(
    Decks, FlexCapDeckRefused,
    ::testing::Values(
        DeckRefusal{"TimeStepTiny", 2, "1E-300 0.0 1.0 0.1 30 1E-4",
                    "TIME-STEPPING RECORD: DT = 1E-300 FROM TINI = 0 TO TEND = 1 NEEDS MORE THAN 1000 LOAD STEPS"},
        DeckRefusal{"IterationsBeyondTheBound", 2, "0.5 0.0 1.0 0.1 10001 1E-4",
                    "TIME-STEPPING RECORD: FIELD 5, MAXITER = 10001 EXCEEDS 10000 ITERATIONS, AT LINE 3"},
        DeckRefusal{"IterationsZero", 2, "0.5 0.0 1.0 0.1 0 1E-4",
                    "TIME-STEPPING RECORD: FIELD 5, MAXITER = 0 IS BELOW 1, AT LINE 3"},
        DeckRefusal{"IterationsMinusOne", 2, "0.5 0.0 1.0 0.1 -1 1E-4",
                    "TIME-STEPPING RECORD: FIELD 5, MAXITER = -1 IS BELOW 1, AT LINE 3"},
        DeckRefusal{"IterationsAtTheSmallestInteger", 2, "0.5 0.0 1.0 0.1 -2147483648 1E-4",
                    "TIME-STEPPING RECORD: FIELD 5, MAXITER = -2147483648 IS BELOW 1, AT LINE 3"},
        DeckRefusal{"EndTimeHuge", 2, "1.0 0.0 1E+30 0.1 30 1E-4",
                    "DT = 1 FROM TINI = 0 TO TEND = 1E+30 NEEDS MORE THAN 1000 LOAD STEPS"},
        DeckRefusal{"EndTimeBeyondTheBound", 2, "1.0 0.0 1.0000001E+30 0.1 30 1E-4",
                    "TIME-STEPPING RECORD: FIELD 3, VALUE 1.0000001E+30 IS BEYOND 1E+30 IN MAGNITUDE, AT LINE 3"},
        DeckRefusal{"LoadHuge", 85, "0.0 0.0 0.0 0.0 1E+300 0.0 0.0 0.0",
                    "CONCENTRATED LOAD RECORD 1: FIELD 5, VALUE 1E+300 IS BEYOND 1E+30 IN MAGNITUDE, AT LINE 86"},
        DeckRefusal{"ElementCountOverflows", 1, "65 2000000000 1 8 2 0 0 0 0 0 1 0 0 0 4 1",
                    "NELEM = 2000000000 RECORDS CANNOT STAND IN A DECK OF"},
        DeckRefusal{"PoissonRatioOne", 84, "1 1.0E9 1.0 24.0",
                    "MATERIAL RECORD 1: POISSON RATIO 1 IS NOT BELOW 1 IN MAGNITUDE"},
        DeckRefusal{"PoissonRatioMinusOne", 84, "1 1.0E9 -1.0 24.0", "POISSON RATIO -1 IS NOT BELOW 1 IN MAGNITUDE"},
        DeckRefusal{"ModulusNegative", 84, "1 -1.0E9 0.2 24.0",
                    "MATERIAL RECORD 1: YOUNG MODULUS -1000000000 IS NOT ABOVE 0"},
        // Values the plate divides by, below the floor of the input data file.
        DeckRefusal{"ThicknessTiny", 84, "1 1.0E9 0.2 1E-300", "MATERIAL RECORD 1: THICKNESS 1E-300 IS BELOW 1E-06"},
        DeckRefusal{"ModulusTiny", 84, "1 1E-300 0.2 24.0", "MATERIAL RECORD 1: YOUNG MODULUS 1E-300 IS BELOW 1E-06"},
        // Every record count below 0, read before anything is sized (the
        // count record of the 4 x 4 mesh: 65 nodes, 16 elements, 1 load
        // point, 4 pile points).
        DeckRefusal{"NegativeNNLOD", 1, "65 16 1 8 2 0 -1 0 0 0 1 0 0 0 4 1",
                    "COUNT RECORD: FIELD 7, NNLOD = -1 IS BELOW 0, AT LINE 2"},
        DeckRefusal{"NegativeNNSTI", 1, "65 16 1 8 2 0 0 -1 0 0 1 0 0 0 4 1",
                    "COUNT RECORD: FIELD 8, NNSTI = -1 IS BELOW 0, AT LINE 2"},
        DeckRefusal{"NegativeNDLOD", 1, "65 16 1 8 2 0 0 0 -1 0 1 0 0 0 4 1",
                    "COUNT RECORD: FIELD 9, NDLOD = -1 IS BELOW 0, AT LINE 2"},
        DeckRefusal{"NegativeNDSTI", 1, "65 16 1 8 2 0 0 0 0 -1 1 0 0 0 4 1",
                    "COUNT RECORD: FIELD 10, NDSTI = -1 IS BELOW 0, AT LINE 2"},
        DeckRefusal{"NegativeNCLOD", 1, "65 16 1 8 2 0 0 0 0 0 -1 0 0 0 4 1",
                    "COUNT RECORD: FIELD 11, NCLOD = -1 IS BELOW 0, AT LINE 2"},
        DeckRefusal{"NegativeNCSTI", 1, "65 16 1 8 2 0 0 0 0 0 1 -1 0 0 4 1",
                    "COUNT RECORD: FIELD 12, NCSTI = -1 IS BELOW 0, AT LINE 2"},
        DeckRefusal{"NegativeNELOD", 1, "65 16 1 8 2 0 0 0 0 0 1 0 -2000000000 0 4 1",
                    "COUNT RECORD: FIELD 13, NELOD = -2000000000 IS BELOW 0, AT LINE 2"},
        DeckRefusal{"NegativeNESTI", 1, "65 16 1 8 2 0 0 0 0 0 1 0 0 -1 4 1",
                    "COUNT RECORD: FIELD 14, NESTI = -1 IS BELOW 0, AT LINE 2"},
        DeckRefusal{"NegativeNCTSTI", 1, "65 16 1 8 2 0 0 0 0 0 1 0 0 0 -4 1",
                    "COUNT RECORD: FIELD 15, NCTSTI = -4 IS BELOW 0, AT LINE 2"},
        DeckRefusal{"NegativeNVFIX", 1, "65 16 1 8 2 -1 0 0 0 0 1 0 0 0 4 1", "DIAGNOSIS BY CHECK1, ERROR  3"},
        // Whole numbers at the ends of an int in the fields the analysis
        // computes with or indexes by, each refused before it is used: the
        // nodes per element (the width of an element record, times six the
        // variables of an element) at their field.
        DeckRefusal{"NodesPerElementAtTheLargestInteger", 1, "65 16 1 2147483647 2 0 0 0 0 0 1 0 0 0 4 1",
                    "COUNT RECORD: FIELD 4, NNODE = 2147483647 EXCEEDS THE 9 NODES AN ELEMENT HOLDS, AT LINE 2"},
        DeckRefusal{"NodesPerElementTen", 1, "65 16 1 10 2 0 0 0 0 0 1 0 0 0 4 1",
                    "COUNT RECORD: FIELD 4, NNODE = 10 EXCEEDS THE 9 NODES AN ELEMENT HOLDS, AT LINE 2"},
        DeckRefusal{"NodesPerElementAtTheSmallestInteger", 1, "65 16 1 -2147483648 2 0 0 0 0 0 1 0 0 0 4 1",
                    "COUNT RECORD: FIELD 4, NNODE = -2147483648 IS BELOW 0, AT LINE 2"},
        DeckRefusal{"NodesAtTheLargestInteger", 1, "2147483647 16 1 8 2 0 0 0 0 0 1 0 0 0 4 1",
                    "DIAGNOSIS BY CHECK1, ERROR  2"},
        DeckRefusal{"NodesAtTheSmallestInteger", 1, "-2147483648 16 1 8 2 0 0 0 0 0 1 0 0 0 4 1",
                    "DIAGNOSIS BY CHECK1, ERROR  1"},
        DeckRefusal{"ElementsAtTheLargestInteger", 1, "65 2147483647 1 8 2 0 0 0 0 0 1 0 0 0 4 1",
                    "NELEM = 2147483647 RECORDS CANNOT STAND IN A DECK OF"},
        DeckRefusal{"GaussPointsAtTheLargestInteger", 1, "65 16 1 8 2147483647 0 0 0 0 0 1 0 0 0 4 1",
                    "DIAGNOSIS BY CHECK1, ERROR 10"},
        DeckRefusal{"ElementIndexAtTheSmallestInteger", 3, "-2147483648 1 1 15 1 3 17 10 2 11 16",
                    "ELEMENT RECORD 1: ELEMENT INDEX -2147483648 OUTSIDE 1 TO 16"},
        DeckRefusal{"NodeIndexAtTheSmallestInteger", 19, "-2147483648 1 60.0 -60.0",
                    "NODE RECORD 1: NODE INDEX -2147483648 OUTSIDE 1 TO 65"},
        DeckRefusal{"MaterialNumberAtTheSmallestInteger", 84, "-2147483648 1.0E9 0.2 24.0",
                    "MATERIAL RECORD 1: MATERIAL NUMBER -2147483648 OUTSIDE 1 TO 1"},
        // Counts that do not match the records that follow.
        DeckRefusal{"FewerPilePointsThanPiles", 1, "65 16 1 8 2 0 0 0 0 0 1 0 0 0 3 1",
                    "COUNT RECORD: FIELD 15, NCTSTI = 3 PILE POINTS FOR 4 PILE ENTRIES, AT LINE 2"},
        DeckRefusal{"NoPilePoint", 1, "65 16 1 8 2 0 0 0 0 0 1 0 0 0 0 1",
                    "COUNT RECORD: FIELD 15, NCTSTI = 0 PILE POINTS FOR 4 PILE ENTRIES, AT LINE 2"},
        DeckRefusal{"LoadCountTooSmall", 1, "65 16 1 8 2 0 0 0 0 0 0 0 0 0 4 1",
                    "COUNT RECORD: THE DECK HOLDS MORE RECORDS THAN ITS COUNTS ASK FOR, FROM LINE 90"},
        DeckRefusal{"LoadCountTooLarge", 1, "65 16 1 8 2 0 0 0 0 0 2 0 0 0 4 1",
                    "TOTAL STIFFNESS POINT RECORD 4: THE DECK ENDS AT LINE 90"},
        // Nothing holds the plate: no pile coupling, no restraint, no spring.
        DeckRefusal{"NoSupport", 1, "65 16 1 8 2 0 0 0 0 0 1 0 0 0 4 0",
                    "COUNT RECORD: KPILE = 0, NCTSTI = 4: THE PLATE HAS NO SUPPORT (NO PILE POINT, NO RESTRAINED "
                    "FREEDOM, NO SPRING)"}),
    [](const ::testing::TestParamInfo<DeckRefusal>& i) { return std::string(i.param.name); });

// An element's node number or property number at the ends of an int
// (element 6 of the 4 x 4 mesh, inside the plate, on line 8): CHECK2
// diagnoses it, as any number outside the mesh or the materials, and
// negates nothing; the deck is refused with the plate code.
TEST_F(FlexCapTest, ElementNumbersAtTheEndsOfAnIntAreDiagnosed) {
    const struct {
        std::size_t field;  // 0-based: index, printed number, property, nodes
        const char* value;
        int error;
    } cases[] = {{3, "-2147483648", 16}, {3, "2147483647", 16}, {10, "-2147483648", 16},
                 {2, "-2147483648", 14}, {2, "2147483647", 14}};
    for (const auto& c : cases) {
        KFLEXC = 2;
        ASSERT_EQ(cap3d(LOAD), 0);
        std::istringstream line(test::lines_of(test::read_file("run.fcd")).at(8));
        std::vector<std::string> fields;
        for (std::string f; line >> f;) fields.push_back(f);
        ASSERT_EQ(fields.size(), 11u);
        ASSERT_EQ(fields[0], "6");
        fields.at(c.field) = c.value;
        std::string text;
        for (const std::string& f : fields) text += f + " ";
        edit_deck(8, text);
        KFLEXC = 1;
        EXPECT_EQ(cap3d(LOAD), IERR_PLATE) << c.value;
        char diagnosis[80];
        std::snprintf(diagnosis, sizeof diagnosis,
                      "\n *** DIAGNOSIS BY CHECK2, ERROR%3d       ASSOCIATED NUMBER    1\n", c.error);
        const std::string printed = test::read_file(dir.file("run.fcr"));
        EXPECT_NE(printed.find(diagnosis), std::string::npos) << c.field << " " << c.value << "\n" << printed;
        EXPECT_EQ(ASDIS.rows(), 0);
    }
}

// A stop request while the plate steps ends the analysis with the stop code
// at the next iteration, without a status line for the point; the plate
// tables are released.
TEST_F(FlexCapTest, AStopRequestEndsThePlateStepping) {
    KFLEXC = 2;
    ASSERT_EQ(cap3d(LOAD), 0);
    test::write_file(dir.file("run.stp"), "1\n");
    FSTOP.set(dir.file("run.stp"));
    KFLEXC = 1;
    EXPECT_EQ(cap3d(LOAD), IERR_STOPPED);
    FSTOP.set("");
    const std::string log = test::read_file(dir.file("run.fcl"));
    EXPECT_NE(log.find("STEP     1"), std::string::npos);
    EXPECT_EQ(log.find("ITER ="), std::string::npos);
    EXPECT_EQ(file("run.sta"), "");
    EXPECT_EQ(ASDIS.rows(), 0);
}

// The deck's loads against the point's: a point with other loads than the
// deck's is warned about under its heading and in the runtime log, with both
// totals at the origin; the point the deck was generated for is not.
TEST_F(FlexCapTest, APointWithOtherLoadsThanTheDeckIsWarnedAbout) {
    KFLEXC = 2;
    ASSERT_EQ(cap3d(LOAD), 0);
    KFLEXC = 1;
    ASSERT_EQ(cap3d(LOAD), 0);
    EXPECT_EQ(file("run.out").find("HOLDS OTHER LOADS"), std::string::npos);
    Vec6 other = LOAD;
    other[0] *= 0.5;
    ASSERT_EQ(cap3d(other), 0);
    const std::string out = file("run.out"), log = file("run.log");
    EXPECT_NE(out.find("** WARNING **  THE PLATE DECK run.fcd HOLDS OTHER LOADS THAN THIS POINT:"), std::string::npos)
        << out;
    // Forces X, Y, Z, moments about X, Y, Z at the origin, as printed
    // forces are (E12.4 of KIPDIV).
    const auto row = [](const char* label, const Vec6& v) {
        std::string r = label;
        for (double x : v) r += fmt::edit_e(KIPDIV(x), 12, 4);
        return r;
    };
    const std::string deck = row("DECK  LOADS", LOAD), point = row("POINT LOADS", other);
    for (const std::string& text : {out, log}) {
        EXPECT_NE(text.find(deck), std::string::npos) << deck << "\n" << text;
        EXPECT_NE(text.find(point), std::string::npos) << point;
    }
}

struct LoadCheck {
    const char* name;
    Vec6 generated, analysed;  // the loads the deck is generated for, the point's own
    bool warned;
};

class FlexCapLoadCheck : public FlexCapTest, public ::testing::WithParamInterface<LoadCheck> {};

// The deck's loads against the point's, component by component, against
// the deck's five printed digits: the loads the deck was generated for
// never warn (forces only, a torque only, which the deck holds as eight
// couple forces, moments only); a lateral load 4 % off, a torque the deck
// lacks and a moment of the other sign always do.
TEST_P(FlexCapLoadCheck, WarnsExactlyWhenTheDigitsCannotExplainTheDifference) {
    FCNX = FCNY = 2;
    KFLEXC = 2;
    ASSERT_EQ(cap3d(GetParam().generated), 0);
    KFLEXC = 1;
    ASSERT_EQ(cap3d(GetParam().analysed), 0);
    const bool warned = file("run.out").find("HOLDS OTHER LOADS THAN THIS POINT") != std::string::npos;
    EXPECT_EQ(warned, GetParam().warned) << file("run.out");
    EXPECT_EQ(file("run.log").find("HOLDS OTHER LOADS THAN THIS POINT") != std::string::npos, GetParam().warned);
}

INSTANTIATE_TEST_SUITE_P(
    Loads, FlexCapLoadCheck,
    ::testing::Values(
        LoadCheck{"ForcesOnly", {6.0e5, 2.0e4, -1.5e4, 0.0, 0.0, 0.0}, {6.0e5, 2.0e4, -1.5e4, 0.0, 0.0, 0.0}, false},
        LoadCheck{"OddDigits", {612345.678, 2.0e4 / 3.0, 0.0, 0.0, 0.0, 0.0}, {612345.678, 2.0e4 / 3.0, 0.0, 0.0, 0.0, 0.0},
                  false},
        LoadCheck{"TorqueOnly", {0.0, 0.0, 0.0, 1.0e6, 0.0, 0.0}, {0.0, 0.0, 0.0, 1.0e6, 0.0, 0.0}, false},
        LoadCheck{"MomentsOnly", {0.0, 0.0, 0.0, 7.0e5, 3.0e5, -2.0e5}, {0.0, 0.0, 0.0, 7.0e5, 3.0e5, -2.0e5}, false},
        LoadCheck{"AllSix", LOAD, LOAD, false},
        // Tiny components that the deck's digits hold as exactly 0.
        LoadCheck{"TinyLateralForce", {6.0e5, 1.0e-9, 0.0, 0.0, 0.0, 0.0}, {6.0e5, 1.0e-9, 0.0, 0.0, 0.0, 0.0}, false},
        LoadCheck{"TinyForceBesideAMoment", {0.0, 0.0, -1.0e-7, 0.0, 3.0e5, 0.0}, {0.0, 0.0, -1.0e-7, 0.0, 3.0e5, 0.0},
                  false},
        LoadCheck{"TinyMomentBesideAMoment", {6.0e5, 0.0, 0.0, 0.0, 3.0e5, 1.0e-9}, {6.0e5, 0.0, 0.0, 0.0, 3.0e5, 1.0e-9},
                  false},
        LoadCheck{"TinyTorqueBesideAForce", {6.0e5, 0.0, 0.0, 5.0e-11, 0.0, 0.0}, {6.0e5, 0.0, 0.0, 5.0e-11, 0.0, 0.0},
                  false},
        LoadCheck{"TinyTorqueBesideAMoment", {6.0e5, 0.0, 0.0, -5.0e-11, 3.0e5, 0.0}, {6.0e5, 0.0, 0.0, -5.0e-11, 3.0e5, 0.0},
                  false},
        // A deck generated without the tiny component holds it as 0.
        LoadCheck{"TinyLateralForceTheDeckLacks", {6.0e5, 0.0, 0.0, 0.0, 0.0, 0.0}, {6.0e5, 1.0e-9, 0.0, 0.0, 0.0, 0.0},
                  false},
        LoadCheck{"TinyMomentTheDeckLacks", {6.0e5, 0.0, 0.0, 0.0, 3.0e5, 0.0}, {6.0e5, 0.0, 0.0, 0.0, 3.0e5, 2.0e-6},
                  false},
        LoadCheck{"TinyTorqueTheDeckLacks", {6.0e5, 0.0, 0.0, 0.0, 0.0, 0.0}, {6.0e5, 0.0, 0.0, 5.0e-11, 0.0, 0.0},
                  false},
        LoadCheck{"TinyMomentBesideAForce", {6.0e5, 0.0, 0.0, 0.0, 1.0e-6, 0.0}, {6.0e5, 0.0, 0.0, 0.0, 1.0e-6, 0.0},
                  false},
        LoadCheck{"LateralFourPercentOff", {9.0e5, 2.0e4, 0.0, 0.0, 0.0, 0.0}, {9.0e5, 2.08e4, 0.0, 0.0, 0.0, 0.0}, true},
        LoadCheck{"TorqueTheDeckLacks", {9.0e5, 0.0, 0.0, 0.0, 0.0, 0.0}, {9.0e5, 0.0, 850.0, 3.0e5, 0.0, 0.0}, true},
        LoadCheck{"TorqueOnlyTheDeckLacks", {9.0e5, 0.0, 0.0, 0.0, 0.0, 0.0}, {9.0e5, 0.0, 0.0, 3.0e5, 0.0, 0.0}, true},
        LoadCheck{"MomentOfTheOtherSign", {6.0e5, 0.0, 0.0, 0.0, 3.0e5, 0.0}, {6.0e5, 0.0, 0.0, 0.0, -3.0e5, 0.0}, true}),
    [](const ::testing::TestParamInfo<LoadCheck>& i) { return std::string(i.param.name); });

// A stop request seen by the poll inside the frontal solve of a 48 x 48
// plate: the first poll of the iteration finds none, the next one, after a
// bounded share of the first solve's work, finds it.  The analysis ends
// with the stop code before the first iteration line, and the plate files
// are complete and closed (the step results end with their closing record).
int polls = 0;
bool stop_at_second_poll() { return ++polls >= 2; }

TEST_F(FlexCapTest, AStopInsideTheSolveEndsA48By48Analysis) {
    FCNX = FCNY = 48;
    KFLEXC = 2;
    ASSERT_EQ(cap3d(LOAD), 0);
    polls = 0;
    int ierr = 0;
    PlateEnd end;
    SLABFE(ierr, end, stop_at_second_poll);
    SLABFREE();
    EXPECT_EQ(ierr, IERR_STOPPED);
    EXPECT_EQ(polls, 2);
    for (int u : {2, 3, 4, 5, 6, 7, 8}) EXPECT_FALSE(io::is_open(u)) << u;
    const std::string log = test::read_file(dir.file("run.fcl"));
    EXPECT_NE(log.find("STEP     1"), std::string::npos);
    EXPECT_EQ(log.find("ITER ="), std::string::npos);
    EXPECT_EQ(test::read_file(dir.file("run.fcs")), "END_STEP_DATA\n");
    EXPECT_NE(test::read_file(dir.file("run.fcr")).find("MAXIMUM FRONTWIDTH ENCOUNTERED"), std::string::npos);
}

// The iteration limit of the plate deck at its bounds, 1 and 10,000: the
// deck is analysed and its echo prints the limit; beyond them (-10,000 and
// 100,000, which I5 cannot print) it is refused before the echo.
TEST_F(FlexCapTest, IterationLimitFromOneToTheBoundIsAnalysed) {
    KFLEXC = 2;
    ASSERT_EQ(cap3d(LOAD), 0);
    const std::string generated = test::read_file("run.fcd");
    const struct {
        const char* maxiter;
        int ierr;
        const char* echo;
    } cases[] = {{"1", 0, " MAXITER =    1\n"},
                 {"10000", 0, " MAXITER =10000\n"},
                 {"-10000", IERR_PLATE, nullptr},
                 {"100000", IERR_PLATE, nullptr}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.maxiter);
        test::write_file("run.fcd", generated);
        edit_deck(2, std::string("0.5 0.0 1.0 0.1 ") + c.maxiter + " 1E-4");
        KFLEXC = 1;
        EXPECT_EQ(cap3d(LOAD), c.ierr);
        const std::string printed = test::read_file(dir.file("run.fcr"));
        if (c.echo) {
            EXPECT_NE(printed.find(c.echo), std::string::npos) << printed;
        } else {
            EXPECT_EQ(printed.find(" DTMIN ="), std::string::npos) << printed;
            EXPECT_NE(printed.find(std::string("FIELD 5, MAXITER = ") + c.maxiter), std::string::npos) << printed;
        }
        EXPECT_EQ(printed.find("*****"), std::string::npos) << printed;
    }
}

}  // namespace
}  // namespace kesta
