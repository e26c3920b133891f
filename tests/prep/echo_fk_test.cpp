// The soil profile, the estimated values of the soil table, the refusal of
// a soil code outside the table of criteria, the generated curves and the
// references the echo resolves.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <string>

#include "curves/axcurves.h"
#include "curves/pycurve.h"
#include "input/endcodes.h"
#include "io/files.h"
#include "model/axial.h"
#include "model/criteria.h"
#include "model/gencurves.h"
#include "model/input.h"
#include "model/piles.h"
#include "model/run_state.h"
#include "model/working.h"
#include "prep/echo.h"
#include "prep/loads.h"
#include "input/sidecopy.h"
#include "tests/support/no_row.h"
#include "tests/prep/echo_fixture.h"
#include "tests/input/sidecopy_cases.h"
#include "tests/run/row2d_edits.h"

namespace kesta {
namespace {

// Runs the echo on the tables as they stand, with the echo file and the
// runtime log open; returns the status word.
int echo_again() {
    io::close_all_units();
    io::open_unit(io::F_ECHO, "again.ech");
    io::open_unit(io::F_RUNTM, "again.log");
    int ierr = 0;
    ECHOINP(ierr);
    io::close_all_units();
    return ierr;
}

// Soil table F alone for one layer of `code` whose property q at point p
// is 10p + q (e50 and k at the points as given).
std::string one_layer(int code, double e50top, double e50bot, double ktop, double kbot) {
    NLAYERS = 1;
    LSOILI(1) = code;
    XTOPI(1) = 0.0;
    XBOTI(1) = 10.0;
    for (int p = 1; p <= 2; ++p)
        for (int q = 1; q <= 10; ++q) SOILIN(1, p, q) = 10.0 * p + q;
    SOILIN(1, 1, 6) = e50top;
    SOILIN(1, 2, 6) = e50bot;
    SOILIN(1, 1, 4) = ktop;
    SOILIN(1, 2, 4) = kbot;
    io::close_all_units();
    io::open_unit(io::F_ECHO, "f.ech");
    int ierr = 0;
    ECHOF(ierr);
    io::close_all_units();
    EXPECT_EQ(ierr, 0);
    return test::read_file("f.ech");
}

// Columns a soil code keeps: c, e50, J, k, Er, phi.
struct ProfileCase {
    int code;
    std::array<bool, 6> kept;
};

class SoilProfile : public ::testing::TestWithParam<ProfileCase> {};

TEST_P(SoilProfile, CopiesOrZeroesTheColumnsOfTheCode) {
    const ProfileCase& c = GetParam();
    test::TempDir dir;
    int ierr = -1;
    test::echo_of(test::EXAMPLES + "row2d.dat", ierr);  // every pile has its curve now
    ASSERT_EQ(ierr, 0);
    one_layer(c.code, 16.0, 26.0, 14.0, 24.0);
    EXPECT_EQ(NLAYER, 1);
    EXPECT_EQ(NPRF, 2);
    EXPECT_EQ(NPRFG, 2);
    EXPECT_EQ(PI, 3.141592653589793);
    for (int p = 1; p <= 2; ++p) {
        const double b = 10.0 * p;
        EXPECT_EQ(SOILPRF(p, 4), p == 1 ? 0.0 : 10.0);
        EXPECT_EQ(SOILPRF(p, 8), p == 1 ? 0.0 : 10.0);
        EXPECT_EQ(SOILPRF(p, 3), b + 1);
        EXPECT_EQ(SOILPRF(p, 9), b + 9);
        EXPECT_EQ(SOILPRF(p, 11), b + 8);
        auto want = [&](int i, double v) { return c.kept[i] ? v : 0.0; };
        EXPECT_EQ(SOILPRF(p, 5), want(0, b + 2)) << c.code;
        EXPECT_EQ(SOILPRF(p, 7), c.code == 6 ? 0.0005000000237487257 : want(1, b + 6)) << c.code;
        EXPECT_EQ(SOILPRF(p, 10), want(2, b + 7)) << c.code;
        EXPECT_EQ(SOILPRF(p, 1), want(3, b + 4)) << c.code;
        EXPECT_EQ(SOILPRF(p, 2), want(4, b + 5)) << c.code;
        EXPECT_NEAR(SOILPRF(p, 6), want(5, (b + 3) * M_PI / 180.0), 1e-15) << c.code;
    }
}

constexpr bool Y = true, N = false;
INSTANTIATE_TEST_SUITE_P(
    Codes, SoilProfile,
    ::testing::Values(ProfileCase{1, {Y, Y, N, N, N, N}}, ProfileCase{2, {Y, Y, N, Y, N, N}},
                      ProfileCase{3, {Y, Y, N, N, N, N}}, ProfileCase{4, {N, N, N, Y, N, Y}},
                      ProfileCase{5, {N, N, N, N, N, N}}, ProfileCase{6, {Y, N, N, N, N, N}},
                      ProfileCase{7, {Y, Y, N, Y, N, Y}}, ProfileCase{8, {N, N, N, Y, N, Y}},
                      ProfileCase{9, {Y, Y, Y, N, Y, N}}, ProfileCase{10, {Y, Y, N, Y, N, N}},
                      ProfileCase{11, {N, N, N, N, N, N}}, ProfileCase{12, {Y, Y, Y, Y, Y, Y}},
                      ProfileCase{13, {Y, Y, Y, N, N, N}}, ProfileCase{14, {Y, Y, Y, Y, N, N}},
                      ProfileCase{test::NO_ROW_CODE, {Y, Y, Y, Y, Y, Y}}),
    [](const auto& c) { return "Code" + std::to_string(c.param.code); });

TEST(SoilTable, SandGivenCohesionAndE50ShowsNeither) {
    test::TempDir dir;
    int ierr = -1;
    test::echo_of(test::EXAMPLES + "row2d.dat", ierr);
    ASSERT_EQ(ierr, 0);
    const std::string f = one_layer(4, 16.0, 26.0, 14.0, 24.0);
    EXPECT_NE(f.find("THE SOIL IS A SAND"), std::string::npos);
    EXPECT_EQ(f.find("UNDRAINED COHESION"), std::string::npos);
    EXPECT_EQ(f.find("STRAIN AT 50%"), std::string::npos);
    EXPECT_NE(f.find("FRICTION ANGLE"), std::string::npos);
}

// Mark patterns of the subgrade modulus and e50 lines and the notes they
// bring, against records settled with gfortran (settle.f90).
struct MarkCase {
    const char* name;
    int code;
    double e50top, e50bot, ktop, kbot;
    std::vector<std::string> records;  // in order, each a whole line of the table
    std::vector<std::string> absent;
};

class MarkPattern : public ::testing::TestWithParam<MarkCase> {};

TEST_P(MarkPattern, PrintsTheMarksAndTheirNotes) {
    const MarkCase& c = GetParam();
    test::TempDir dir;
    int ierr = -1;
    test::echo_of(test::EXAMPLES + "row2d.dat", ierr);
    ASSERT_EQ(ierr, 0);
    const std::string f = one_layer(c.code, c.e50top, c.e50bot, c.ktop, c.kbot);
    std::size_t at = 0;
    for (const std::string& r : c.records) {
        const std::size_t k = f.find("\n" + r + "\n", at);
        ASSERT_NE(k, std::string::npos) << c.name << ": [" << r << "]\n" << f;
        at = k + 1;
    }
    for (const std::string& r : c.absent) EXPECT_EQ(f.find(r), std::string::npos) << c.name << r;
}

const std::string NOTES = "       Notes :  Program estimated values for listed parameters";
const std::string NOTE_E = "                (E) STRAIN AT 50% STRESS";
const std::string NOTE_K = "                (K) P-Y SUBGRADE MODULUS for Static Loading";
const std::string NOTE_C = "                (C) P-Y SUBGRADE MODULUS for Cyclic Loading";

INSTANTIATE_TEST_SUITE_P(
    Patterns, MarkPattern,
    ::testing::Values(
        MarkCase{"NoMarks", 2, 16.0, 26.0, 14.0, 24.0, {}, {NOTES, "(K)", "(E)"}},
        MarkCase{"StiffClayKAtBottom",
                 2,
                 16.0,
                 26.0,
                 14.0,
                 0.0,
                 {"         P-Y SUBGRADE MODULUS          ( KN/ M**3)        14.0000           "
                  "67861.8 (K) ",
                  std::string(51 + 18, ' ') + "       27144.7 (C) ", NOTES, NOTE_K, NOTE_C},
                 {NOTE_E}},
        MarkCase{"SoftClayE50AtTop", 1, 0.0, 26.0, 14.0, 24.0, {NOTES, NOTE_E}, {NOTE_K, NOTE_C}},
        MarkCase{"SandKAtTop", 4, 0.0, 0.0, 0.0, 24.0, {NOTES, NOTE_K}, {NOTE_C, NOTE_E}}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(SoilTable, StiffClayWithoutKAtTheBottomMatchesTheFixture) {
    test::TempDir dir;
    int ierr = -1;
    test::echo_of(test::EXAMPLES + "row2d.dat", ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(one_layer(2, 16.0, 26.0, 14.0, 0.0), test::read_file(test::PREP_FIXTURES + "marks.ech"));
}

TEST(SoilTable, LayerBelowTheProfileEndsTheEchoInTableF) {
    test::TempDir dir;
    ASSERT_EQ(test::read_input(test::EXAMPLES + "row2d.dat"), 0);
    XTOPI(2) = 30.0;  // below the bottom of the profile (25 m)
    const int ierr = echo_again();
    EXPECT_GE(ierr, 22);
    EXPECT_LE(ierr, 27);
    const std::string e = test::read_file("again.ech");
    EXPECT_NE(e.find("* TABLE F *"), std::string::npos);
    EXPECT_EQ(e.find("ULTIMATE UNIT TIP RESISTANCE  ( KN/ M**2)        900"), std::string::npos);
    EXPECT_EQ(e.find("* TABLE H *"), std::string::npos);
}

TEST(GeneratedCurves, StoredMirroredAboutTheOrigin) {
    test::TempDir dir;
    int ierr = -1;
    const std::string e = test::echo_of(test::EXAMPLES + "group3d.dat", ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(NLSPT, 19);
    ASSERT_EQ(NLSENT, 2);
    ASSERT_EQ(NTRENT, 2);
    // Piles 1 to 3 take generated curves, pile 4 its user curves.
    for (int g = 1; g <= 3; ++g) {
        EXPECT_EQ(ILSCUR(g), -ILSGEN(g)) << g;
        EXPECT_EQ(ITRCUR(g), -ITRGEN(g)) << g;
        EXPECT_GT(ILSGEN(g), 0) << g;
    }
    EXPECT_EQ(ILSCUR(4), 1);
    EXPECT_EQ(ITRCUR(4), 1);
    for (int h = 1; h <= 2; ++h) {
        ASSERT_EQ(NLSGPT(h), 19);
        ASSERT_EQ(NTRPT(h), 19);
        std::array<double, NGENPT> l1{}, d1{}, l2{}, d2{}, t1{}, r1{}, t2{}, r2{};
        int n = 0, err = 0;
        io::open_unit(io::F_AXCRV, "scratch.axc");
        LSCURV(IPROP(LSGPIL(h)), 1, h, LSGPIL(h), err, n, l1, d1);
        LSCURV(IPROP(LSGPIL(h)), 2, h, LSGPIL(h), err, n, l2, d2);
        TRCURV(IPROP(TRGPIL(h)), 1, h, TRGPIL(h), err, n, t1, r1);
        TRCURV(IPROP(TRGPIL(h)), 2, h, TRGPIL(h), err, n, t2, r2);
        io::close_all_units();
        ASSERT_EQ(err, 0);
        ASSERT_EQ(n, 9);
        EXPECT_EQ(LSGLOD(h, 10), 0.0);
        EXPECT_EQ(LSGDSP(h, 10), 0.0);
        EXPECT_EQ(TRTORQ(h, 10), 0.0);
        EXPECT_EQ(TRROT(h, 10), 0.0);
        for (int k = 1; k <= 9; ++k) {
            EXPECT_EQ(LSGLOD(h, k), -l1[9 - k]) << h << " " << k;
            EXPECT_EQ(LSGDSP(h, k), -d1[9 - k]) << h << " " << k;
            EXPECT_EQ(LSGLOD(h, 10 + k), l2[k - 1]) << h << " " << k;
            EXPECT_EQ(LSGDSP(h, 10 + k), d2[k - 1]) << h << " " << k;
            EXPECT_EQ(TRTORQ(h, k), -t1[9 - k]) << h << " " << k;
            EXPECT_EQ(TRROT(h, 10 + k), r2[k - 1]) << h << " " << k;
        }
    }
    EXPECT_NE(e.find("* TABLE I *"), std::string::npos);
}

TEST(GeneratedCurves, TwoDimensionalRunWritesNoTorsionTable) {
    test::TempDir dir;
    int ierr = -1;
    const std::string e = test::echo_of(test::EXAMPLES + "row2d.dat", ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(e.find("* TABLE I *"), std::string::npos);
    EXPECT_NE(e.find("AXIAL LOAD-DISPLACEMENT CURVES GENERATED INTERNALLY"), std::string::npos);
}

TEST(GeneratedCurves, NumberBeyondTheGeneratedCurvesIsRefused) {
    test::TempDir dir;
    ASSERT_EQ(test::read_input(test::EXAMPLES + "row2d.dat"), 0);
    GRP2DI(2, 7) = 2;  // one curve is generated
    EXPECT_EQ(echo_again(), IERR_REFERENCE);
    const std::string log = test::read_file("again.log");
    EXPECT_NE(log.find("PILE 2"), std::string::npos) << log;
    EXPECT_EQ(test::read_file("again.ech").find("GENERATED INTERNALLY"), std::string::npos);
}

TEST(GeneratedCurves, MissingGeneratedNumberIsRefused) {
    test::TempDir dir;
    ASSERT_EQ(test::read_input(test::EXAMPLES + "row2d.dat"), 0);
    GRP2DI(1, 7) = 0;
    EXPECT_EQ(echo_again(), IERR_REFERENCE);
    EXPECT_NE(test::read_file("again.log").find("PILE 1"), std::string::npos);
}

// Moment-curvature sets: group3d's nonlinear cross section 2 (used by
// property 2, piles 3 and 4) takes the sets 2 and 3 from entry 2 of the
// section moment-curvature data.
struct EmptySetCase {
    const char* name;
    void (*change)();
    int ierr;
    const char* logged;  // part of the runtime-log line, when refused
};

class MomentCurvatureSets : public ::testing::TestWithParam<EmptySetCase> {};

TEST_P(MomentCurvatureSets, EmptySetOfAUsedSectionIsRefused) {
    const EmptySetCase& c = GetParam();
    test::TempDir dir;
    ASSERT_EQ(test::read_input(test::EXAMPLES + "group3d.dat"), 0);
    c.change();
    EXPECT_EQ(echo_again(), c.ierr);
    const std::string log = test::read_file("again.log");
    const std::string e = test::read_file("again.ech");
    if (c.ierr == 0) {
        EXPECT_NE(e.find("* TABLE K *"), std::string::npos);
        return;
    }
    EXPECT_NE(log.find(c.logged), std::string::npos) << log;
    EXPECT_NE(e.find("* TABLE J *"), std::string::npos);
    EXPECT_EQ(e.find("INTERNALLY GENERATED MOMENT CURVATURE"), std::string::npos);
    EXPECT_EQ(e.find("* TABLE K *"), std::string::npos);
}

// The moment-curvature report is copied into the echo within the bound of
// a side source: a report beyond it (a file that another program keeps
// writing) leaves the echo cut at the bound and ends the run with the write
// code; a stop request is honoured during the copy.
TEST(MomentCurvatureReport, CopyEndsAtTheBoundOfASideSource) {
    test::TempDir dir;
    ASSERT_EQ(test::read_input(test::EXAMPLES + "group3d.dat"), 0);
    for (const test::SideCopyCase& row : test::SIDE_COPY_CASES) {
        test::write_file("report.mph", test::repeated_lines(row.lines, "M"));
        test::write_file("stop", row.stop ? "1\n" : "");
        FMPHI.set("report.mph");
        FSTOP.set("stop");
        io::close_all_units();
        std::filesystem::remove("again.ech");
        std::filesystem::remove("again.log");
        io::open_unit(io::F_ECHO, "again.ech");
        io::open_unit(io::F_RUNTM, "again.log");
        io::open_unit(io::F_MPHI, "report.mph");
        int ierr = 0;
        ECHOINP(ierr);
        io::close_all_units();
        EXPECT_EQ(ierr, row.ends) << row.lines;
        const std::string e = test::read_file("again.ech");
        std::size_t copied = 0;
        for (std::size_t at = e.find("\nM \n"); at != std::string::npos; at = e.find("\nM \n", at + 3)) ++copied;
        EXPECT_EQ(copied, row.copied) << row.lines;
        EXPECT_EQ(e.find("* TABLE K *") != std::string::npos, row.ends == 0) << row.lines;
        const std::string log = test::read_file("again.log");
        EXPECT_EQ(log.find("     CANNOT WRITE FILE 32 WHOLE: ITS COPY OF FILE 33 'report.mph' ENDED AT THE "
                           "BOUND OF 1000000 LINES OR 256 MIB\n") != std::string::npos,
                  row.ends == IERR_WRITE)
            << log;
    }
    FSTOP.clear();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, MomentCurvatureSets,
    ::testing::Values(
        EmptySetCase{"BothAxesFilled", [] {}, 0, ""},
        // Entry 1 alone: it belongs to the elastic section 1.
        EmptySetCase{"NoEntryForTheSection", [] { NSMPH = 1; }, IERR_REFERENCE,
                     "CROSS SECTION 2 (PILE PROPERTY 2, SECTION 2): MOMENT-CURVATURE SET 2 OF "
                     "AXIS 1 HAS NO CURVES"},
        EmptySetCase{"SecondAxisWithoutCurves", [] { NSMPC2(2) = 0; }, IERR_REFERENCE,
                     "MOMENT-CURVATURE SET 3 OF AXIS 2 HAS NO CURVES"},
        // Without user sets the solvers keep the elastic stiffness.
        EmptySetCase{"SolversUseNoSets", [] { NMPSET = 0; NSMPH = 1; }, 0, ""},
        EmptySetCase{"SectionOfNoPile",
                     [] {
                         NSMPH = 1;
                         GRP3DI(3, 3) = GRP3DI(4, 3) = 1;
                     },
                     0, ""},
        // A user-defined stiffness naming a user set without curves.
        EmptySetCase{"UserSetWithoutCurves",
                     [] {
                         SECNLI(2, 0) = 10;
                         SECNLI(2, 27) = 1;
                         NUMPCV(1) = 0;
                     },
                     IERR_REFERENCE, "MOMENT-CURVATURE SET 1 OF AXIS 1 HAS NO CURVES"}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace kesta

namespace kesta {
namespace {

// Table K alone, after the echo of `input`, with the given options.
std::string table_k(int kgrpf, int kavgdia) {
    KGRPF = kgrpf;
    KAVGDIA = kavgdia;
    io::close_all_units();
    io::open_unit(io::F_ECHO, "k.ech");
    int ierr = 0;
    ECHOK(ierr);
    io::close_all_units();
    EXPECT_EQ(ierr, 0);
    return test::read_file("k.ech");
}

const std::string K_HEAD = "\n\n\n     * TABLE K *   REDUCTION FACTORS        \n";
const std::string AVG = "\n       AVERAGE DIAMETER IS USED TO GET RATIO S/B\n";
const std::string ROWS_HEAD = "       " + std::string(33, ' ') +
                              "\n            GROUP NO     P-FACTOR     Y-FACTOR        \n\n";

TEST(TableK, ThreeDimensionalOptions) {
    test::TempDir dir;
    int ierr = -1;
    test::echo_of(test::EXAMPLES + "group3d.dat", ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(table_k(0, 0), "");
    EXPECT_EQ(table_k(4, 0), "");

    // Resultant of load case 1: its lateral forces give the direction.
    CapVec R;
    EQLOADB(1, R);
    const std::string k1 = table_k(1, 1);
    EXPECT_EQ(k1.rfind(K_HEAD + AVG, 0), 0u) << k1;
    EXPECT_EQ(k1.find("PILE DIAMETER"), std::string::npos);
    const std::string ysign = R(2) < 0.0 ? "(-)" : "(+)";
    EXPECT_NE(k1.find("\n       ESTIMATED ASSUMING MOVEMENT IN THE DIRECTION OF Y-FORCE " + ysign +
                      "\n" + ROWS_HEAD),
              std::string::npos)
        << k1;
    double cy = std::abs(R(2)), cz = std::abs(R(3));
    if (cy == 0.0 && cz == 0.0) cy = std::abs(R(6)), cz = std::abs(R(5));
    if (cy == 0.0 && cz == 0.0) cy = cz = 1.0;
    const double len = std::hypot(cy, cz);
    for (int k = 1; k <= NPILES; ++k) {
        EXPECT_NEAR(PMULTP(k), std::hypot(PMULTPY(k) * cy / len, PMULTPZ(k) * cz / len), 1e-12);
        EXPECT_NEAR(PMULTY(k), 1.0, 1e-12);
    }

    // Defined direction: no average-diameter line, the diameter line only
    // when the mean diameter is not used.
    GRPDIR(1) = -1.0;
    GRPDIR(2) = 0.0;
    const std::string k3 = table_k(3, 1);
    EXPECT_EQ(k3.rfind(K_HEAD + "\n       REDUCTION FACTORS", 0), 0u) << k3;
    EXPECT_NE(k3.find("ESTIMATED BASED ON DEFINED MOVEMENT IN THE Y-DIRECTION OF (-)\n"),
              std::string::npos);
    EXPECT_NE(k3.find("ESTIMATED BASED ON DEFINED MOVEMENT IN THE Z-DIRECTION OF (+)\n"),
              std::string::npos);
    for (int k = 1; k <= NPILES; ++k) EXPECT_NEAR(PMULTP(k), PMULTPY(k), 1e-12);  // cy 1, cz 0
    EXPECT_NE(table_k(3, 0).find("\n       PILE DIAMETER =     24.000  IN\n"), std::string::npos);

    // User multipliers: printed as given, nothing combined.
    for (int k = 1; k <= NPILES; ++k) PMULTPY(k) = 0.5, PMULTYY(k) = 1.25, PMULTPZ(k) = 0.25, PMULTP(k) = 0.75;
    const std::string k2 = table_k(2, 0);
    EXPECT_EQ(k2.find("ESTIMATED"), std::string::npos);
    EXPECT_NE(k2.find("PILE GROUPS ALONG Y-DIRECTION\n"), std::string::npos);
    EXPECT_NE(k2.find("PILE GROUPS ALONG Z-DIRECTION\n"), std::string::npos);
    EXPECT_NE(k2.find("                1           0.5000       1.2500 \n"), std::string::npos) << k2;
    EXPECT_NE(k2.find("                1           0.2500"), std::string::npos) << k2;
    EXPECT_EQ(PMULTP(1), 0.75);
}

TEST(TableK, TwoDimensionalPrintsOneTable) {
    test::TempDir dir;
    int ierr = -1;
    test::echo_of(test::EXAMPLES + "row2d.dat", ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(table_k(0, 0), "");
    const std::string k1 = table_k(1, 0);
    EXPECT_EQ(k1.rfind(K_HEAD + "\n       PILE DIAMETER =    610.000  MM\n\n"
                                "       REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS\n" +
                           ROWS_HEAD,
                       0),
              0u)
        << k1;
    // Two rows of two piles 1.5 m apart (2.46 diameters) across the plane,
    // the rows 2 m apart (3.28 diameters) in line: each pile has a
    // neighbour beside it and one ahead or behind, and one skewed.
    for (int k = 1; k <= 2; ++k) {
        EXPECT_GT(PMULTP(k), 0.0);
        EXPECT_LT(PMULTP(k), 1.0);
        EXPECT_EQ(PMULTY(k), 1.0);
    }
    // The load case pushes along +Y: the row at +1 m leads.
    EXPECT_GT(PMULTP(2), PMULTP(1));
    const std::string k2 = table_k(2, 0);  // printed as given, no diameter line
    EXPECT_EQ(k2.find("PILE DIAMETER"), std::string::npos);
    EXPECT_NE(k2.find("REDUCTION FACTORS FOR CLOSELY-SPACED PILE GROUPS\n"), std::string::npos);
}

// ---- a soil code outside the table of criteria -----------------------------------

class SoilCodeOutsideTheTable : public test::InputValues {};

// The stiff clay of the example's second layer given a code outside the
// table: it has no rules of its own (the generator table still answers
// with soft clay's p-y curves, but no axial rule of soft clay), so the
// reader refuses it at its item and no echo is written for it.
TEST_F(SoilCodeOutsideTheTable, IsRefusedAtItsItem) {
    for (const int code : {test::NO_ROW_CODE, 0, -3}) {
        SCOPED_TRACE(code);
        EXPECT_EQ(py_generator(code), &PYSCLAY);
        ASSERT_EQ(run(test::edited({{52, "2 " + std::to_string(code)}})), IERR_READ);
        const std::string log = test::read_file("run.log");
        EXPECT_NE(log.find("     INPUT ERROR IN SECTION S10 (SOIL LAYERS), LINE 52, ITEM 2: LSOILI (THE SOIL "
                           "CRITERION) = " + std::to_string(code) + ": IT MUST LIE IN 1 TO " +
                           std::to_string(test::NO_ROW_CODE - 1) + "\n"),
                  std::string::npos)
            << log;
        EXPECT_EQ(log.find("TABLE OF CRITERIA"), std::string::npos);
        EXPECT_EQ(test::read_file("run.ech").find("TABLE OF CRITERIA"), std::string::npos);
    }
}

}  // namespace
}  // namespace kesta
