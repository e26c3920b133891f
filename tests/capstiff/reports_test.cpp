// The stiffness-estimation reports byte for byte against the reference
// output of fixtures/reports.f90: the load-displacement and flexibility
// tables of a flexibility point, the level-method headings, the flexibility
// and stiffness matrices read back from the flexibility scratch file, and
// the report lines of a level point; and the headings and placeholder
// records of a skipped flexibility degree of freedom.
#include <gtest/gtest.h>

#include <string>

#include "capstiff/capstiff.h"
#include "io/files.h"
#include "model/control.h"
#include "model/input.h"
#include "model/run_state.h"
#include "tests/input/unitfixture.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

using test::units;

// Expected texts are read from the source tree through KESTA_SOURCE_DIR, so the result does not
// depend on the working directory.
std::string fixture(const std::string& name) {
    return test::read_file(std::string(KESTA_SOURCE_DIR) + "/tests/capstiff/fixtures/" + name);
}

// Gives each test its own directory with the five report units open on files there. A test
// prepares the scratch file its routine needs, calls the routine, and compares the files through
// out() or expect_files().
class Reports : public ::testing::Test {
protected:
    void SetUp() override {
        for (auto [unit, name] : {std::pair{io::F_RESLT, "run.out"}, {io::F_GRAPH, "run.gph"},
                                  {io::F_SUMRY, "run.sum"}, {io::F_RUNTM, "run.log"},
                                  {io::F_STATUS, "run.sta"}})
            ASSERT_TRUE(io::open_unit(unit, dir.file(name)));
        // Only the scratch file names are set here. Each test decides whether the file exists and
        // whether its unit is already open, since the routines are tried in both states.
        FSTFSC.set(dir.file("run.ssc"));
        FFLXSC.set(dir.file("run.fsc"));
    }
    std::string out(const char* name) {
        // The units are still open when a test reads its reports, so buffered text must be flushed
        // first or the comparison would see a short file.
        for (int u : {io::F_RESLT, io::F_GRAPH, io::F_SUMRY, io::F_RUNTM, io::F_STATUS}) io::flush_unit(u);
        return test::read_file(dir.file(name));
    }
    // The log is compared only on request, and the status file is not compared here; a test that
    // cares about it reads it through out().
    void expect_files(const std::string& set, bool log = false) {
        EXPECT_EQ(out("run.out"), fixture(set + "/results.txt"));
        EXPECT_EQ(out("run.gph"), fixture(set + "/graphics.txt"));
        EXPECT_EQ(out("run.sum"), fixture(set + "/summary.txt"));
        if (log) {
            EXPECT_EQ(out("run.log"), fixture(set + "/log.txt"));
        }
    }
    test::TempDir dir;
};

TEST_F(Reports, LoadDisplacementTablesOfThreeLevelsWithAFailedLevel3d) {
    units(1, 1);
    test::write_file(dir.file("run.ssc"), fixture("ldtabl3d/scratch.txt"));
    ASSERT_TRUE(io::open_unit(io::F_STFSC, FSTFSC.trimmed()));  // left open by the point
    // The flag goes in as 1 to match the unit opened above; the routine must close the unit and
    // hand the flag back as 0.
    int open = 1;
    LDTABL(2, 2, 3, 3, 6, open);
    EXPECT_EQ(open, 0);
    EXPECT_FALSE(io::is_open(io::F_STFSC));
    expect_files("ldtabl3d");
}

TEST_F(Reports, LoadDisplacementTablesOfOneLevelOfTheMoment2d) {
    units(2, 0);
    test::write_file(dir.file("run.ssc"), fixture("ldtabl2d/scratch.txt"));
    // Here the scratch file exists on disk but its unit is not open, so LDTABL has to open it
    // itself and still leave the flag at 0.
    int open = 0;
    LDTABL(2, 3, 1, 2, 3, open);
    EXPECT_EQ(open, 0);
    expect_files("ldtabl2d");
}

TEST_F(Reports, NothingOutsideAFlexibilityPoint) {
    units(1, 1);
    int open = 1;
    // With a first argument of 0 the call must return at once: the flag keeps its 1 and the three
    // report files stay empty.
    LDTABL(0, 2, 3, 3, 6, open);
    EXPECT_EQ(open, 1);
    EXPECT_EQ(out("run.out") + out("run.gph") + out("run.sum"), "");
}

TEST_F(Reports, LevelMethodHeadings) {
    units(1, 1);
    STFHDR(1, 3);
    expect_files("stfhdr3d", true);
}

TEST_F(Reports, LevelMethodHeadings2d) {
    units(2, 0);
    STFHDR(0, 2);
    expect_files("stfhdr2d", true);
}

TEST_F(Reports, FlexibilityMatricesOfTwoLevelsWithAComponentNotEstimated3d) {
    units(1, 1);
    test::write_file(dir.file("run.fsc"), fixture("flxstf3d/scratch.txt"));
    ASSERT_TRUE(io::open_unit(io::F_FLXSC, FFLXSC.trimmed()));
    // One parameter for each of the two levels in the scratch file.
    STIFPAR(1) = 0.5;
    STIFPAR(2) = 1.0;
    FLXSTF(1, 0, 2, 6, 6);
    EXPECT_FALSE(io::is_open(io::F_FLXSC));
    expect_files("flxstf3d", true);
}

TEST_F(Reports, UncoupledStiffnessWithAComponentNotEstimated2d) {
    units(1, 1);
    test::write_file(dir.file("run.fsc"), fixture("flxstf2d/scratch.txt"));
    STIFPAR(1) = 1.25;
    // Unlike the 3D case, the unit is not opened beforehand, and the second argument is 1 to
    // select the uncoupled stiffness.
    FLXSTF(1, 1, 1, 3, 6);
    expect_files("flxstf2d", true);
}

TEST_F(Reports, NoStiffnessReportLeavesTheScratchFileAlone) {
    units(1, 1);
    test::write_file(dir.file("run.fsc"), fixture("flxstf3d/scratch.txt"));
    ASSERT_TRUE(io::open_unit(io::F_FLXSC, FFLXSC.trimmed()));
    // A first argument of 0 turns the report off, so the unit opened above must still be open
    // afterwards.
    FLXSTF(0, 0, 2, 6, 6);
    EXPECT_TRUE(io::is_open(io::F_FLXSC));
    EXPECT_EQ(out("run.out") + out("run.gph") + out("run.sum") + out("run.log"), "");
}

TEST_F(Reports, LevelPointReportLines) {
    units(1, 1);
    const Vec6 load{1.5e5, -2.25e4, 0.0, 3.5e6, -1.25e7, 4.0e5};
    const Vec6 disp{0.0123, 0.4567, -1.0e-3, 2.5e-4, -3.75e-5, 1.0e-6};
    const int L = 3;
    // STFREP finds its parameters by offset from L, here entries 4 and 5. The three calls append
    // to the same files, so the fixture holds their lines in this order.
    STIFPAR(L + 1) = 1.0;
    STIFPAR(L + 2) = 2.0;
    STFREP(L, 3, 2, 0.75, 0.4567, 0.45, load, disp);
    STIFPAR(L + 1) = 2.0;  // any value but 0 writes the target line
    STIFPAR(L + 2) = 3.0;
    STFREP(L, 2, 3, 1.5, 1.1875e-3, 1.2e-3, load, disp);
    STIFPAR(L + 1) = 0.0;
    STFREP(L, 3, 4, 2.0, 0.0, 0.0, load, disp);
    expect_files("stfrep");
}

// A degree of freedom without force: headings, no-force note, code-5 status
// pairs, unit columns on the flexibility scratch file and graphics rows;
// the flexibility method then prints the diagonal of that DOF as 1.0.
TEST_F(Reports, SkippedDegreeOfFreedom) {
    units(1, 1);
    ASSERT_TRUE(io::open_unit(io::F_FLXSC, FFLXSC.trimmed()));
    // The third force is 9.0e-13 rather than exactly zero, which checks that a negligible force is
    // skipped too, while the first, 1.0e4, is kept.
    const Vec6 P{1.0e4, 0.0, 9.0e-13, 0.0, 0.0, 0.0};
    // Starting at -1 shows that DOFHDR really sets the flag, even when the answer is 0.
    int skip = -1;
    DOFHDR(2, 1, 3, 2, 6, P, skip);
    EXPECT_EQ(skip, 0);
    DOFHDR(2, 3, 3, 2, 6, P, skip);
    EXPECT_EQ(skip, 1);
    // out() does not flush this scratch unit, so it is closed before its file is read below.
    io::close_unit(io::F_FLXSC);
    EXPECT_EQ(out("run.out"),
              "\n"
              "     DOF   : 1 (FORCE X)\n"
              "\n"
              "     DOF   : 3 (FORCE Z)\n"
              "\n"
              "             DOF NOT CONSIDERED SINCE APPLIED FORCE AT CAP IS ZERO\n");
    EXPECT_EQ(out("run.sum"), out("run.out"));
    // One pair of records per point, here two, and only for the skipped degree of freedom 3;
    // degree of freedom 1 leaves no status record.
    EXPECT_EQ(out("run.sta"),
              "      DOF :     3 POINT :     1\n"
              "    5 ANALYSIS SKIPPPED APPLIED FORCE AT CAP IS ZERO\n"
              "      DOF :     3 POINT :     2\n"
              "    5 ANALYSIS SKIPPPED APPLIED FORCE AT CAP IS ZERO\n");
    EXPECT_EQ(out("run.gph"),
              "     CAP FLEX., 1, FORCE X\n"
              "     CAP FLEX., 3, FORCE Z\n"
              "        -1            0.00000000 \n"
              "        -2            0.00000000 \n");
    // Settled with gfortran (the trailing 3X written out).
    EXPECT_EQ(out("run.fsc"),
              "         1       0.0000000            0.0000000            1.0000000            0.0000000            0.0000000            0.0000000       \n"
              "         2       0.0000000            0.0000000            1.0000000            0.0000000            0.0000000            0.0000000       \n");
}

TEST_F(Reports, MomentLabelOfTheThirdDegreeOfFreedom2d) {
    units(2, 0);
    const Vec6 P{0.0, 1.0, 5.0, 0.0, 0.0, 0.0};
    int skip = -1;
    // In 2D the third degree of freedom is the moment about Z, whereas the same number is labelled
    // FORCE Z in the 3D test above. Its load of 5.0 is not negligible, so nothing follows the
    // heading.
    DOFHDR(2, 3, 2, 1, 3, P, skip);
    EXPECT_EQ(skip, 0);
    EXPECT_EQ(out("run.gph"), "     CAP FLEX., 3, MOMENT Z\n");
}

}  // namespace
}  // namespace kesta
