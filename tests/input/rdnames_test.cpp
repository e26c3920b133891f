// Reading "Names.dat", the first progress message and the stop-request poll.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "input/endcodes.h"
#include "input/progress.h"
#include "io/files.h"
#include "model/run_state.h"
#include "run/steps.h"
#include "tests/run/run_fixture.h"
#include "tests/support/fifos.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

using test::read_file;
using test::write_file;

// Each test gets a fresh fixture object, so dir is made before the test body and goes after it.
// The tests name their files relatively ("run.prg", "run.stp") and count on dir for the folder
// these names fall in.
class RdNames : public ::testing::Test {
protected:
    test::TempDir dir;
};

TEST_F(RdNames, ReadsTheListOpensTheFilesAndStartsTheProgress) {
    test::prepare_run();
    // The old text is longer than the first message. The exact comparison below therefore fails if
    // the message is written over the start of the file and the old tail stays.
    write_file("run.prg", "OLD PROGRESS LINE ONE\nOLD PROGRESS LINE TWO\nTHREE\n");
    int IERR = 0;
    RDNAMES(IERR);
    EXPECT_EQ(IERR, 0);
    // view() gives the whole field, 10 characters and 2 blanks here, while trimmed() drops the
    // trailing blanks.
    EXPECT_EQ(VERSTR.view(), "KESTA TEST  ");
    EXPECT_EQ(FINPUT.trimmed(), "run.dat");
    EXPECT_EQ(FSTOP.trimmed(), "run.stp");
    EXPECT_EQ(FMPHI.trimmed(), "run.mph");
    // This list and the next one together cover each unit from 10 to 33 once, so a unit that is
    // newly opened or no longer opened by RDNAMES shows up in one of them.
    for (int unit : {15, 32, 16, 18, 17, 10, 19, 14, 20, 33, 26, 27, 29, 30})
        EXPECT_TRUE(io::is_open(unit)) << unit;
    for (int unit : {11, 12, 13, 21, 22, 23, 24, 25, 28, 31}) EXPECT_FALSE(io::is_open(unit)) << unit;
    EXPECT_EQ(read_file("run.prg"), " - ANALYSIS STARTED\n\n");
    EXPECT_EQ(read_file("run.stp"), "");  // created by the poll
}

// The long-lived files of records 22, 23, 25 and 26 are opened after the
// first progress message, the others before it: a directory in the place
// of a later one leaves the message, one in the place of an earlier one
// does not (the run ends with IERR_OPEN either way).
TEST_F(RdNames, FilesOpenedAfterTheFirstMessageLeaveIt) {
    const struct {
        int record;
        bool message;
    } cases[] = {{6, false}, {7, false}, {14, false}, {27, false},
                 {22, true}, {23, true}, {25, true},  {26, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        // The records start anew in each round, so only one of them names the blocked path.
        std::vector<std::string> records = test::names_records();
        // Records count from 1 and the vector from 0: record 6 is records[5].
        records[static_cast<std::size_t>(c.record - 1)] = "blocked";
        test::write_names(records);
        write_file("run.dat", test::MINIMAL_INPUT);
        std::filesystem::create_directory("blocked");
        // A message left by an earlier round would pass for this round's, so the file has to be
        // gone before the call.
        std::filesystem::remove("run.prg");
        int IERR = 0;
        RDNAMES(IERR);
        // A failed RDNAMES can leave the units it had already opened. They are closed here so that
        // the next round starts with none.
        io::close_all_units();
        EXPECT_EQ(IERR, IERR_OPEN);
        // The "(none)" text keeps a file that was never made apart from one that was made and left
        // empty.
        EXPECT_EQ(std::filesystem::exists("run.prg") ? read_file("run.prg") : std::string("(none)"),
                  c.message ? " - ANALYSIS STARTED\n\n" : "(none)");
        std::filesystem::remove("blocked");
    }
}

TEST_F(RdNames, NamesKeepEmbeddedBlanksAndLoseTrailingOnes) {
    std::vector<std::string> records = test::names_records();
    // Only the first 12 characters fit the version field, which gives "VERSION TEXT" below.
    records[0] = "VERSION TEXT LONGER THAN TWELVE";
    records[5] = "my echo.ech   ";
    records[6] = "run.out\t";  // a tab is no blank
    // The folder part brings the path to 4 + 252 = 256 characters while the last component stays
    // within the usual limit of 255 for one file name.
    records[12] = "sub/" + std::string(252, 'p') + "    ";  // 256 characters, then blanks
    // The CR stands after the trailing blanks, so it has to go before they can be trimmed. If it
    // stayed, even the unchanged record 26 would read "run.sms" and a CR, which the FSUMSC check
    // would catch.
    test::write_names(records, "\r\n");    // a list written with CR LF line ends
    write_file("run.dat", test::MINIMAL_INPUT);
    std::filesystem::create_directory("sub");
    const std::string progress = "sub/" + std::string(252, 'p');
    int IERR = 0;
    RDNAMES(IERR);
    EXPECT_EQ(IERR, 0);
    EXPECT_EQ(VERSTR.view(), "VERSION TEXT");
    EXPECT_EQ(FECHO.trimmed(), "my echo.ech");
    EXPECT_EQ(FRESLT.trimmed(), "run.out\t");
    EXPECT_EQ(FPROGR.trimmed(), progress);
    EXPECT_EQ(FSUMSC.trimmed(), "run.sms");
    io::close_all_units();
    // The fields alone would not show which name reached the file system, so the folder is checked
    // for both spellings.
    EXPECT_TRUE(std::filesystem::exists("my echo.ech"));
    EXPECT_FALSE(std::filesystem::exists("my echo.ech   "));
    EXPECT_EQ(read_file(progress), " - ANALYSIS STARTED\n\n");
}

// A stop-request file that would hold the run: one endless line, or more
// blank lines before its value than the poll reads.
TEST_F(RdNames, StopRequestFileThatNeverEndsIsNoRequest) {
    FSTOP.set("stop request");
    // A sparse file reads as zero bytes without a line end, so this is a single line of the full
    // size that takes next to no disk space. A poll that read to the end of the line would have to
    // go through all of it.
    ASSERT_TRUE(test::write_sparse("stop request", test::TWO_GB));
    EXPECT_FALSE(POLLSTOP());
    EXPECT_EQ(KSTOP, 0);
    EXPECT_FALSE(io::is_open(io::F_STOP));
    // Here the value stands on line LINE_LIMIT + 1, after LINE_LIMIT blank lines, and is not
    // reached. In the next case it stands on line LINE_LIMIT - 1 and counts as a request.
    write_file("stop request", std::string(io::LINE_LIMIT, '\n') + "1\n");
    EXPECT_FALSE(POLLSTOP());
    write_file("stop request", std::string(io::LINE_LIMIT - 2, '\n') + "1\n");
    EXPECT_TRUE(POLLSTOP());
}

TEST_F(RdNames, StopRequestOnlyWhenTheFirstValueIsOne) {
    FSTOP.set("stop request");
    // KSTOP takes the first value as read, and just the value 1 stops the run: 2 and -1 are stored
    // but are no request. A comma ends a value, so "1 , 7" gives 1 and ",1" has an empty first
    // value. Blank lines before the value are passed over. Text, a fraction, a slash or nothing at
    // all leaves 0.
    const struct {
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
        // 99 is in none of the cases, so an expected 0 proves that the poll stored it and did not
        // just leave the old value.
        KSTOP = 99;
        EXPECT_EQ(POLLSTOP(), c.stop) << '"' << c.content << '"';
        EXPECT_EQ(KSTOP, c.kstop) << '"' << c.content << '"';
        // The unit has to be free after unreadable content too, since the next poll opens it
        // again.
        EXPECT_FALSE(io::is_open(io::F_STOP));
        EXPECT_EQ(read_file("stop request"), c.content);  // never written
    }
}

TEST_F(RdNames, MissingStopFileIsCreatedEmpty) {
    FSTOP.set("run.stp");
    EXPECT_FALSE(POLLSTOP());
    EXPECT_EQ(KSTOP, 0);
    // Existence is asserted on its own, because an empty text would not prove that the file was
    // made.
    ASSERT_TRUE(std::filesystem::exists("run.stp"));
    EXPECT_EQ(read_file("run.stp"), "");
    FSTOP.clear();  // no name: no request, nothing created
    EXPECT_FALSE(POLLSTOP());
}

TEST_F(RdNames, ProgressFileHoldsOnlyTheLatestMessage) {
    FPROGR.set("run.prg");
    // I3 right-justifies in three columns, so 2 and 10 become "  2" and " 10". The two slashes
    // each end a line and the end of the record adds a third line end, hence the three at the end
    // of the expected text.
    WRPROGF("('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,' STARTED',/,/)", 2, 10);
    EXPECT_EQ(read_file("run.prg"), "- ANALYSIS FOR LOAD CASE   2/ 10 STARTED\n\n\n");
    // The shorter message must replace the longer one completely, with nothing of the load case
    // line left behind it.
    WRPROG({"ONE"});
    EXPECT_EQ(read_file("run.prg"), "ONE\n");
    EXPECT_FALSE(io::is_open(io::F_PROGR));
    FPROGR.set("missing/run.prg");  // cannot be opened: skipped
    WRPROG({"TWO"});
    // A progress file that cannot be opened costs just the message: no folder is made for it, and
    // the file written earlier keeps its text.
    EXPECT_FALSE(std::filesystem::exists("missing"));
    EXPECT_EQ(read_file("run.prg"), "ONE\n");
}

TEST_F(RdNames, StopRequestFileThatIsNoRegularFileIsNoRequest) {
    test::FifoGuard pipes;
    ASSERT_TRUE(pipes.make("stop pipe"));
    FSTOP.set("stop pipe");
    EXPECT_FALSE(POLLSTOP());  // no writer: the open does not wait
    // Opening for both reading and writing does not wait for a partner, and it keeps a reader on
    // the pipe so that the write below cannot fail for want of one.
    const int w = open("stop pipe", O_RDWR);  // a writer that has written a request
    ASSERT_GE(w, 0);
    ASSERT_EQ(write(w, "1\n", 2), 2);
    // The pipe now holds "1", which would be a request in a regular file. The result stays false
    // because of what the file is, not because nothing was there to read.
    EXPECT_FALSE(POLLSTOP());
    EXPECT_EQ(KSTOP, 0);
    close(w);
    std::filesystem::create_symlink("/dev/zero", "stop device");
    FSTOP.set("stop device");
    EXPECT_FALSE(POLLSTOP());
    EXPECT_FALSE(io::is_open(io::F_STOP));
}

// Names.dat records that cannot name files of the run: what is not a
// regular file (the null device excepted), and one file named by two
// records.
struct NamesCase {
    const char* what;
    // Runs before Names.dat is written, so it can edit the records as well as put pipes, links or
    // files in place. The guard is passed in for making the pipes.
    std::function<void(std::vector<std::string>&, test::FifoGuard&)> prepare;
    int ierr;
    // Each entry must stand in the runtime log right up to its line end. The list is empty for a
    // case that RDNAMES accepts.
    std::vector<std::string> logged;
};

class RefusedNames : public ::testing::TestWithParam<NamesCase> {};

TEST_P(RefusedNames, EndTheRunWithTheirRecordsBeforeAnyOpen) {
    const NamesCase& c = GetParam();
    test::TempDir dir;
    std::vector<std::string> records = test::names_records();
    write_file("run.dat", test::MINIMAL_INPUT);
    // Declared after dir, so it is destroyed before dir is.
    test::FifoGuard pipes;
    // The order matters: prepare changes the records in memory, and write_names then puts them on
    // disk for RDNAMES to read.
    c.prepare(records, pipes);
    test::write_names(records);
    int IERR = 0;
    RDNAMES(IERR);
    io::close_all_units();
    EXPECT_EQ(IERR, c.ierr) << c.what;
    const std::string log = read_file("run.log");
    for (const std::string& line : c.logged) EXPECT_NE(log.find(line + "\n"), std::string::npos) << c.what << "\n" << log;
    if (c.ierr == 0) {
        EXPECT_EQ(log, "") << c.what;
    } else {
        // The first and the last occurrence are the same just when the text occurs once; the loop
        // above has already shown that it is there. One refused record must not bring further
        // lines for others.
        EXPECT_EQ(log.find("CANNOT OPEN"), log.rfind("CANNOT OPEN")) << c.what << ": one line\n" << log;
        // In the case that puts a pipe at this name, reading it would wait for a writer that never
        // comes.
        if (!std::filesystem::is_fifo("run.prg")) {
            EXPECT_EQ(read_file("run.prg"), "") << c.what;  // nothing started
        }
    }
}

// The common start of the refusal lines; each case adds the record number and the reason. It
// stands above the table so that it is initialised before the table's texts are built from it.
const std::string REFUSED = "     CANNOT OPEN THE FILE OF RECORD ";

// Record n is r[n - 1], so r[7] is record 8. When two records share a file, the line refuses the
// later record and names the earlier one: 8, 9, 18 and 26 are each reported against 7. The cases
// are named by their index because test names may not hold the blanks and hyphens of the
// descriptions.
INSTANTIATE_TEST_SUITE_P(
    Table, RefusedNames,
    ::testing::Values(
        NamesCase{"a named pipe as results file",
                  [](auto&, test::FifoGuard& p) { p.make("run.out"); }, IERR_OPEN,
                  {REFUSED + "7 OF NAMES.DAT: 'run.out' IS NOT A REGULAR FILE"}},
        NamesCase{"a named pipe as input data file",
                  [](auto& r, test::FifoGuard& p) { p.make("pipe.dat"); r[4] = "pipe.dat"; }, IERR_OPEN,
                  {REFUSED + "5 OF NAMES.DAT: 'pipe.dat' IS NOT A REGULAR FILE"}},
        NamesCase{"a named pipe as moment-curvature report",
                  [](auto&, test::FifoGuard& p) { p.make("run.mph"); }, IERR_OPEN,
                  {REFUSED + "27 OF NAMES.DAT: 'run.mph' IS NOT A REGULAR FILE"}},
        // The front end reads the progress file at its name: no pipe there
        // (tests/input/signal_records_test.cpp has every kind).
        NamesCase{"a named pipe as progress file",
                  [](auto&, test::FifoGuard& p) { p.make("run.prg"); }, IERR_OPEN,
                  {REFUSED + "13 OF NAMES.DAT: 'run.prg' IS NOT A REGULAR FILE"}},
        NamesCase{"an endless device as summary scratch",
                  [](auto&, test::FifoGuard&) { std::filesystem::create_symlink("/dev/zero", "run.sms"); },
                  IERR_OPEN, {REFUSED + "26 OF NAMES.DAT: 'run.sms' IS NOT A REGULAR FILE"}},
        NamesCase{"a device other than the null device as status file",
                  [](auto& r, test::FifoGuard&) { r[10] = "/dev/full"; }, IERR_OPEN,
                  {REFUSED + "11 OF NAMES.DAT: '/dev/full' IS NOT A REGULAR FILE"}},
        NamesCase{"results and summary on one path",
                  [](auto& r, test::FifoGuard&) { r[7] = "run.out"; }, IERR_OPEN,
                  {REFUSED + "8 OF NAMES.DAT: 'run.out' IS ALSO THE FILE OF RECORD 7"}},
        NamesCase{"a new file by two spellings",
                  [](auto& r, test::FifoGuard&) {
                      // The folder must exist for the path through it to resolve. run.out does not
                      // exist yet, so the match has to come from the paths and not from comparing
                      // two files.
                      std::filesystem::create_directory("sub");
                      r[7] = "./sub/../run.out";
                  },
                  IERR_OPEN, {REFUSED + "8 OF NAMES.DAT: './sub/../run.out' IS ALSO THE FILE OF RECORD 7"}},
        NamesCase{"an existing file by a hard link",
                  [](auto& r, test::FifoGuard&) {
                      // A hard link needs an existing file. The two names have nothing in common
                      // as text, so just the identity of the file can show that they are one.
                      write_file("run.out", "OLD\n");
                      std::filesystem::create_hard_link("run.out", "linked.sms");
                      r[25] = "linked.sms";
                  },
                  IERR_OPEN, {REFUSED + "26 OF NAMES.DAT: 'linked.sms' IS ALSO THE FILE OF RECORD 7"}},
        NamesCase{"a link to a file still to be made",
                  [](auto& r, test::FifoGuard&) {
                      // The link points to nothing when the records are checked, but opening it
                      // for writing would create run.out, the file of record 7.
                      std::filesystem::create_symlink("run.out", "link.plt");
                      r[8] = "link.plt";
                  },
                  IERR_OPEN, {REFUSED + "9 OF NAMES.DAT: 'link.plt' IS ALSO THE FILE OF RECORD 7"}},
        NamesCase{"the stop-request file as the results file",
                  [](auto& r, test::FifoGuard&) { r[17] = "run.out"; }, IERR_OPEN,
                  {REFUSED + "18 OF NAMES.DAT: 'run.out' IS ALSO THE FILE OF RECORD 7"}},
        NamesCase{"the null device for several records, the stop-request and progress records among them",
                  [](auto& r, test::FifoGuard&) { r[8] = r[12] = r[17] = r[21] = r[26] = "/dev/null"; }, 0,
                  {}},
        NamesCase{"a named pipe as stop-request file",
                  [](auto&, test::FifoGuard& p) { p.make("run.stp"); }, IERR_OPEN,
                  {REFUSED + "18 OF NAMES.DAT: 'run.stp' IS NOT A REGULAR FILE"}}),
    [](const ::testing::TestParamInfo<NamesCase>& p) { return "Case" + std::to_string(p.index); });

// Runs `step` in a child process that has no right to write a read-only
// file (root's override dropped) and returns the status word it leaves.
int without_write_override(const std::function<int()>& step) {
    // The rights are given up in a child because a process that drops root this way cannot take it
    // back, and later tests may need it.
    const pid_t pid = fork();
    if (pid == 0) {
        // The group goes first, since setgid would be refused once the user is no longer root. The
        // code 99 reports that the drop itself failed.
        if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) _exit(99);
        // _exit skips the exit handlers and stdio buffers inherited from the test process. Just
        // the low 8 bits of the result reach the parent, so a step must return a value from 0 to
        // 255.
        _exit(step());
    }
    int status = 0;
    // A failed fork is tested first, because waitpid with -1 would wait for any child. A child
    // killed by a signal gives -1 as well, which no exit status can equal.
    if (pid < 0 || waitpid(pid, &status, 0) != pid || !WIFEXITED(status)) return -1;
    return WEXITSTATUS(status);
}

TEST_F(RdNames, OutputFileThatCannotBeWrittenEndsTheRun) {
    const struct {
        int unit;
        int code;  // files that are only read may be read-only
        // A row without its own mode gets a file that all may read and none may write; 0200 leaves
        // the owner the right to write and nobody the right to read.
        mode_t mode = 0444;
    } cases[] = {{io::F_RESLT, IERR_OPEN}, {io::F_RUNTM, IERR_OPEN}, {io::F_SUMSC, IERR_OPEN},
                 {io::F_ECHO, IERR_OPEN},  {io::F_MPHI, 0},          {io::F_INPUT, 0},
                 {io::F_INPUT, IERR_OPEN, 0200}};  // an input data file that cannot be read
    // The child may run as another user, who still has to enter this folder and create the
    // remaining files of the run in it.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    for (const auto& c : cases) {
        test::prepare_run();
        const std::string ext = test::run_ext(c.unit);
        const std::string name = "run" + ext;
        // The input data file keeps the content it got from prepare_run, since the row that
        // expects 0 needs a readable input.
        if (c.unit != io::F_INPUT) write_file(name, "KEPT\n");
        chmod(name.c_str(), c.mode);
        const int code = without_write_override([] {
            int IERR = 0;
            RDNAMES(IERR);
            // The units are closed by hand because _exit will not flush anything they may still
            // hold.
            io::close_all_units();
            return IERR;
        });
        EXPECT_EQ(code, c.code) << ext;
        if (c.unit != io::F_INPUT) {
            // A refused output file must not have been emptied on the way, and a file that is only
            // read must come through unchanged.
            EXPECT_EQ(read_file(name), "KEPT\n") << ext;
        }
        // The mode is put back and the file removed so that the next round does not meet a
        // read-only file.
        chmod(name.c_str(), 0644);
        std::filesystem::remove(name);
    }
}

TEST_F(RdNames, CurveDataFileThatCannotBeWrittenEndsTheRunWhenAskedFor) {
    std::filesystem::permissions(dir.path(), std::filesystem::perms::all);
    for (const int kplot : {0, 1}) {
        test::prepare_run();
        std::string input = test::MINIMAL_INPUT;
        if (kplot == 1) {
            // The text is 21 single digits with 20 blanks between them, 41 characters, and the new
            // one differs just in the 20th value. If the minimal input no longer held this text,
            // find would return npos and replace would throw.
            input.replace(input.find("2 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"), 41,
                          "2 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0");
            input += "CURVE FILE\n10 0 0\n";
        }
        write_file("run.dat", input);
        write_file("run.crv", "KEPT\n");
        chmod("run.crv", 0444);
        const int code = without_write_override([] {
            int IERR = 0;
            RDNAMES(IERR);
            // The curve data file is opened by RDINPUT, not by RDNAMES, so both have to run, and
            // the second one just after a success of the first.
            if (IERR == 0) RDINPUT(IERR);
            io::close_all_units();
            return IERR;
        });
        EXPECT_EQ(code, kplot == 1 ? IERR_OPEN : 0) << "KPLOT " << kplot;
        // Holds for both rounds: the file is neither touched when no curve is asked for nor
        // emptied when opening it fails.
        EXPECT_EQ(read_file("run.crv"), "KEPT\n");
        if (kplot == 1) {
            EXPECT_NE(read_file("run.log").find("     CANNOT OPEN THE FILE OF RECORD 24 OF NAMES.DAT: 'run.crv' "
                                                "FOR WRITING (THE CURVE DATA FILE)\n"),
                      std::string::npos)
                << read_file("run.log");
        }
        // Without this the second round could not write "KEPT" again, unless the test runs as
        // root.
        chmod("run.crv", 0644);
    }
}

// A curve data file asked for without a name: the runtime log's line names
// the record and "(NO NAME)".
TEST_F(RdNames, CurveDataFileWithoutANameIsNamedByItsRecord) {
    std::vector<std::string> records = test::names_records();
    // Index 23 is record 24, the curve data file.
    records[23] = "";
    test::write_names(records);
    std::string input = test::MINIMAL_INPUT;
    input.replace(input.find("2 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0"), 41,
                  "2 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0");
    write_file("run.dat", input + "CURVE FILE\n10 0 0\n");
    int IERR = 0;
    RDNAMES(IERR);
    // The empty name alone is no error for RDNAMES; it becomes one when RDINPUT needs the file.
    ASSERT_EQ(IERR, 0);
    RDINPUT(IERR);
    io::close_all_units();
    EXPECT_EQ(IERR, IERR_OPEN);
    EXPECT_NE(read_file("run.log").find("     CANNOT OPEN THE FILE OF RECORD 24 OF NAMES.DAT: (NO NAME) "
                                        "FOR WRITING (THE CURVE DATA FILE)\n"),
              std::string::npos)
        << read_file("run.log");
}

}  // namespace
}  // namespace kesta
