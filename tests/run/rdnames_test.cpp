// Reading "Names.dat", the first progress message and the stop-request poll.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "io/files.h"
#include "model/run_state.h"
#include "run/endcodes.h"
#include "run/progress.h"
#include "run/steps.h"
#include "tests/run/run_fixture.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

using test::read_file;
using test::write_file;

// Runs RDNAMES, POLLSTOP, WRPROG and WRPROGF on small files in a scratch directory and checks the
// model's globals, the open units and the bytes left on disk. The run state is global to the
// process, so it is cleared before and after each test. Two tests go through RDNAMES, which takes
// the file names from the list, opens units and leaves the first progress message and an empty
// stop file. The others set FSTOP or FPROGR directly and call the poll or the progress writers
// without a list.
class RdNames : public ::testing::Test {
protected:
    void SetUp() override { test::clear_run_state(); }
    void TearDown() override { test::clear_run_state(); }
    // Built before SetUp and destroyed after TearDown, so the state is cleared while the directory
    // still exists.
    test::TempDir dir;
};

TEST_F(RdNames, ReadsTheListOpensTheFilesAndStartsTheProgress) {
    test::prepare_run();
    // Longer than the new message, so old text would show if the file were overwritten in place
    // and not emptied.
    write_file("run.prg", "OLD PROGRESS LINE ONE\nOLD PROGRESS LINE TWO\nTHREE\n");
    // Zeroed so that the 2 and the 1 expected below can only come from RDNAMES.
    METHOD = KBATTR = 0;
    int IERR = 0;
    RDNAMES(IERR);
    EXPECT_EQ(IERR, 0);
    EXPECT_EQ(METHOD, 2);
    EXPECT_EQ(KBATTR, 1);
    EXPECT_EQ(VERSTR.view(), "KESTA TEST  ");
    EXPECT_EQ(FINPUT.trimmed(), "run.dat");
    EXPECT_EQ(FSTOP.trimmed(), "run.stp");
    EXPECT_EQ(FMPHI.trimmed(), "run.mph");
    for (int unit : {15, 32, 16, 18, 17, 10, 19, 14, 20, 33, 26, 27, 29, 30})
        EXPECT_TRUE(io::is_open(unit)) << unit;
    for (int unit : {11, 12, 13, 21, 22, 23, 24, 25, 28, 31}) EXPECT_FALSE(io::is_open(unit)) << unit;
    EXPECT_EQ(read_file("run.prg"), " - ANALYSIS STARTED\n\n");
    EXPECT_EQ(read_file("run.stp"), "");  // created by the poll
}

TEST_F(RdNames, NamesKeepEmbeddedBlanksAndLoseTrailingOnes) {
    std::vector<std::string> records = test::names_records();
    records[0] = "VERSION TEXT LONGER THAN TWELVE";
    records[5] = "my echo.ech   ";
    records[6] = "run.out\t";  // a tab is no blank
    records[12] = "sub/" + std::string(296, 'p');  // cut to 256 characters
    test::write_names(records, "\r\n");    // a list written with CR LF line ends
    write_file("run.dat", test::MINIMAL_INPUT);
    std::filesystem::create_directory("sub");
    // The record has 4 + 296 = 300 characters; the cut at 256 leaves "sub/" and 252 of the
    // letters.
    const std::string progress = "sub/" + std::string(252, 'p');
    int IERR = 0;
    RDNAMES(IERR);
    EXPECT_EQ(IERR, 0);
    EXPECT_EQ(VERSTR.view(), "VERSION TEXT");
    EXPECT_EQ(FECHO.trimmed(), "my echo.ech");
    EXPECT_EQ(FRESLT.trimmed(), "run.out\t");
    EXPECT_EQ(FPROGR.trimmed(), progress);
    // An unedited record: its name must come out without the CR of the line end.
    EXPECT_EQ(FSUMSC.trimmed(), "run.sms");
    io::close_all_units();
    EXPECT_TRUE(std::filesystem::exists("my echo.ech"));
    EXPECT_FALSE(std::filesystem::exists("my echo.ech   "));
    EXPECT_EQ(read_file(progress), " - ANALYSIS STARTED\n\n");
}

TEST_F(RdNames, StopRequestOnlyWhenTheFirstValueIsOne) {
    FSTOP.set("stop request");
    const struct {
        // Blank lines before the value are skipped, but a leading comma or slash leaves the first
        // value empty, so ",1" gives 0 although a 1 follows.
        const char* content;
        bool stop;
        int kstop;
    } cases[] = {
        {"1\n", true, 1},     {"1", true, 1},       {"  1 , 7\n", true, 1}, {"\n\n 1\n", true, 1},
        {"2\n", false, 2},    {"0\n", false, 0},    {"-1\n", false, -1},    {"abc\n", false, 0},
        {"1.5\n", false, 0},  {"", false, 0},       {"\n", false, 0},       {",1\n", false, 0},
        {"/\n", false, 0},
    };
    for (const auto& c : cases) {
        write_file("stop request", c.content);
        // No case expects 99, so a poll that left KSTOP untouched would fail, also where 0 is
        // expected.
        KSTOP = 99;
        EXPECT_EQ(POLLSTOP(), c.stop) << '"' << c.content << '"';
        EXPECT_EQ(KSTOP, c.kstop) << '"' << c.content << '"';
        EXPECT_FALSE(io::is_open(io::F_STOP));
        EXPECT_EQ(read_file("stop request"), c.content);  // never written
    }
}

TEST_F(RdNames, MissingStopFileIsCreatedEmpty) {
    FSTOP.set("run.stp");
    EXPECT_FALSE(POLLSTOP());
    EXPECT_EQ(KSTOP, 0);
    ASSERT_TRUE(std::filesystem::exists("run.stp"));
    EXPECT_EQ(read_file("run.stp"), "");
    FSTOP.clear();  // no name: no request, nothing created
    EXPECT_FALSE(POLLSTOP());
}

TEST_F(RdNames, ProgressFileHoldsOnlyTheLatestMessage) {
    FPROGR.set("run.prg");
    WRPROGF("('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,' STARTED',/,/)", 2, 10);
    // I3 pads 2 to "  2" and 10 to " 10"; the two slashes add two line ends to the record's own,
    // three in all.
    EXPECT_EQ(read_file("run.prg"), "- ANALYSIS FOR LOAD CASE   2/ 10 STARTED\n\n\n");
    WRPROG({"ONE"});
    EXPECT_EQ(read_file("run.prg"), "ONE\n");
    EXPECT_FALSE(io::is_open(io::F_PROGR));
    FPROGR.set("missing/run.prg");  // cannot be opened: skipped
    WRPROG({"TWO"});
    EXPECT_FALSE(std::filesystem::exists("missing"));
    EXPECT_EQ(read_file("run.prg"), "ONE\n");
}

}  // namespace
}  // namespace kesta
