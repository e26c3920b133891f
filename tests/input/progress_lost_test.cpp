// The progress file that cannot be written: a lost progress message never
// fails a run, and the runtime log names the progress file once, whether it
// could not be used from the start or was lost during the run.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "input/endcodes.h"
#include "input/progress.h"
#include "io/files.h"
#include "model/run_state.h"
#include "run/ikesta.h"
#include "run/steps.h"
#include "tests/run/run_fixture.h"
#include "tests/support/size_limit.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::write_file;

const std::string VERSION_LINES = "\n            KESTA for Windows, Version KESTA TEST  \n\n";

std::string lost_line(const std::string& named) {
    return "     CANNOT WRITE THE PROGRESS FILE OF RECORD 13 OF NAMES.DAT: " + named +
           "; THE RUN GOES ON WITHOUT PROGRESS MESSAGES\n";
}

std::size_t count(const std::string& text, const std::string& part) {
    std::size_t n = 0;
    for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
    return n;
}

// Record 13 that cannot be written from the start and names no file (a
// new name in a missing folder, no name): the run ends as it would with
// progress messages (a rigid cap with its load cases, each with its
// messages), and the runtime log names the record once, after its version
// line.  (A directory, a named pipe, a device or a link at the name is
// refused before any open: tests/input/signal_records_test.cpp.)
struct ProgressCase {
    const char* what;
    std::string name;  // record 13
    std::string named;  // as the line names it
};

class ProgressFileThatCannotBeWritten : public ::testing::TestWithParam<ProgressCase> {};

TEST_P(ProgressFileThatCannotBeWritten, IsNamedOnceAndTheRunGoesOn) {
    const ProgressCase& c = GetParam();
    test::TempDir dir;
    std::vector<std::string> records = test::names_records();
    records[12] = c.name;
    test::write_names(records);
    write_file("run.dat", read_file(std::string(KESTA_SOURCE_DIR) + "/tests/run/fixtures/group3d_small.dat"));
    EXPECT_EQ(IKESTA(KESTA_RUN_REQUEST), IERR_COMPLETED) << c.what;
    const std::string log = read_file("run.log");
    EXPECT_EQ(log.rfind(VERSION_LINES + lost_line(c.named), 0), 0u) << c.what << "\n" << log.substr(0, 600);
    EXPECT_EQ(count(log, "PROGRESS FILE"), 1u) << c.what;
    EXPECT_NE(log.find("     ANALYSIS COMPLETED\n"), std::string::npos) << c.what;
    EXPECT_NE(read_file("run.sta").find("1 ANALYSIS COMPLETED"), std::string::npos) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Table, ProgressFileThatCannotBeWritten,
                         ::testing::Values(ProgressCase{"a missing folder", "missing/run.prg", "'missing/run.prg'"},
                                           ProgressCase{"no name", "", "(NO NAME)"}),
                         [](const ::testing::TestParamInfo<ProgressCase>& p) {
                             return "Case" + std::to_string(p.index);
                         });

class ProgressLost : public ::testing::Test {
protected:
    test::TempDir dir;
};

// A stop request at the start ends the run before its log has a line: the
// lost first message is named before the end message.
TEST_F(ProgressLost, BeforeAStopAtTheStartIsNamedBeforeTheEndMessage) {
    test::prepare_run();
    std::vector<std::string> records = test::names_records();
    records[12] = "missing/run.prg";
    test::write_names(records);
    write_file("run.stp", "1\n");
    EXPECT_EQ(IKESTA(KESTA_RUN_REQUEST), IERR_STOPPED);
    EXPECT_EQ(read_file("run.log").rfind(
                  lost_line("'missing/run.prg'") + "     \n      *** ANALYSIS STOPPED BY USER ***\n", 0),
              0u)
        << read_file("run.log");
}

// A progress file lost during the run (a directory put in its place): named
// once, when the first message is lost; the later ones are lost silently.
TEST_F(ProgressLost, DuringTheRunIsNamedOnceWhenItIsLost) {
    test::prepare_run();
    int IERR = 0;
    RDNAMES(IERR);
    ASSERT_EQ(IERR, 0);
    RDINPUT(IERR);
    ASSERT_EQ(IERR, 0);
    WRPROG({"KEPT"});
    EXPECT_EQ(read_file("run.prg"), "KEPT\n");
    EXPECT_EQ(KPRGLOST, 0);
    fs::remove("run.prg");
    fs::create_directory("run.prg");
    WRPROG({"LOST"});
    WRPROGF("('- LOST TOO ',I3)", 2);
    io::flush_unit(io::F_RUNTM);
    const std::string log = read_file("run.log");
    EXPECT_EQ(log.substr(log.size() - lost_line("'run.prg'").size()), lost_line("'run.prg'")) << log;
    EXPECT_EQ(count(log, "PROGRESS FILE"), 1u) << log;
    fs::remove("run.prg");
    WRPROG({"BACK"});  // a file in its place again takes the messages
    EXPECT_EQ(read_file("run.prg"), "BACK\n");
    io::close_all_units();
    EXPECT_EQ(count(read_file("run.log"), "PROGRESS FILE"), 1u);
}

// A write of a message that the system refuses (here beyond a file-size
// limit) loses the message like a failed open.
TEST_F(ProgressLost, WhenItsWriteIsRefusedIsNamed) {
    FPROGR.set("run.prg");
    ASSERT_TRUE(io::open_output(io::F_RUNTM, "run.log"));
    io::put(io::F_RUNTM, "FIRST LINE");
    io::end_record(io::F_RUNTM);
    {
        test::FileSizeLimit limit(256);
        if (!limit.ok()) GTEST_SKIP() << "no file-size limit on this machine";
        WRPROG({std::string(300, 'P')});
    }
    io::close_unit(io::F_RUNTM);
    EXPECT_EQ(read_file("run.log"), "FIRST LINE\n" + lost_line("'run.prg'"));
    EXPECT_EQ(KPRGLOST, 2);
    EXPECT_TRUE(io::write_faults().empty()) << "a lost progress message is no fault of the run";
}

}  // namespace
}  // namespace kesta
