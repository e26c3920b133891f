// Whole runs through the exported entry with files that could hold a run or
// lose its output: "Names.dat" as a named pipe or with a name longer than a
// name may be, a device or a named pipe as the summary scratch, and a named
// pipe put in the place of a file during the run.  Every run returns within
// a bound far above what it needs; one that does not is held by an open
// that waits, and the test's pipe guard lets it go once the bound has
// passed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <functional>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "input/endcodes.h"
#include "io/files.h"
#include "run/ikesta.h"
#include "tests/run/run_fixture.h"
#include "tests/support/fifos.h"
#include "tests/support/report_copy.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::write_file;
using clock_type = std::chrono::steady_clock;

struct Bounded {
    int code = -1;
    bool held = false;   // the run did not return within the bound
    double seconds = 0;  // from the start (or from `during`'s return) to the return
    bool made = true;    // the pipe the run was to meet could be made
};

// The grace of the pipes' guard for a run bounded by `bound` after a
// `during` that waits up to `during`: the guard lets a held run go only
// once the bound has passed, so the run is seen held.
std::chrono::seconds guard_grace(std::chrono::seconds bound, std::chrono::seconds during = {}) {
    return during + bound + std::chrono::seconds(5);
}

// Runs IKESTA on a thread of its own; `during`, when given, runs meanwhile
// (given a test of whether the run has returned) and returns false when the
// run could not be seen where it needs it.  A run held by one of its pipes
// is let go by the caller's FifoGuard (its grace from guard_grace).
Bounded run_bounded(std::chrono::seconds bound,
                    const std::function<bool(const std::function<bool()>& ended)>& during = {},
                    bool* seen = nullptr) {
    Bounded b;
    std::future<int> run = std::async(std::launch::async, [] { return IKESTA(KESTA_RUN_REQUEST); });
    if (during) {
        const bool ok = during([&run] { return run.wait_for(std::chrono::seconds(0)) == std::future_status::ready; });
        if (seen) *seen = ok;
    }
    const auto from = clock_type::now();
    b.held = run.wait_for(bound) != std::future_status::ready;
    b.code = run.get();
    b.seconds = std::chrono::duration<double>(clock_type::now() - from).count();
    return b;
}

// A run bounded by `bound` that meets the named pipe `path`, made for it
// under a guard that lets a held run go.
Bounded run_with_pipe(const std::string& path, std::chrono::seconds bound) {
    test::FifoGuard pipes(guard_grace(bound));
    if (!pipes.make(path)) {
        Bounded none;
        none.made = false;
        return none;
    }
    return run_bounded(bound);
}

class Unblocked : public ::testing::Test {
protected:
    test::TempDir dir;
};

TEST_F(Unblocked, NamesFileThatIsANamedPipeEndsWithTheNamesCode) {
    write_file("run.dat", test::MINIMAL_INPUT);
    const Bounded b = run_with_pipe("Names.dat", std::chrono::seconds(30));
    ASSERT_TRUE(b.made);
    EXPECT_FALSE(b.held);
    EXPECT_EQ(b.code, IERR_NAMES);
    EXPECT_EQ(test::files_in(dir.path()), std::vector<std::string>{"run.dat"});  // regular files
    EXPECT_EQ(fs::status("Names.dat").type(), fs::file_type::fifo);
}

// A name longer than 256 characters (blanks after it aside) is refused with
// its record, named in the runtime log when the log's own record can be
// used; nothing else is opened or made, also not a file of the cut name.
TEST_F(Unblocked, NamesRecordLongerThanANameEndsWithTheNamesCode) {
    const std::string cut = "run" + std::string(253, 'x');
    for (const int record : {7, 27, 10, 5}) {
        SCOPED_TRACE(record);
        std::error_code ec;
        fs::remove("run.log", ec);
        std::vector<std::string> records = test::names_records();
        records[static_cast<std::size_t>(record - 1)] = cut + std::string(44, 'x') + "  ";
        test::write_names(records);
        write_file("run.dat", test::MINIMAL_INPUT);
        EXPECT_EQ(IKESTA(KESTA_RUN_REQUEST), IERR_NAMES);
        std::vector<std::string> want = {"Names.dat", "run.dat"};
        if (record != 10) want.push_back("run.log");
        EXPECT_EQ(test::files_in(dir.path()), want);
        if (record != 10) {
            EXPECT_EQ(read_file("run.log").rfind("     CANNOT USE RECORD " + std::to_string(record) +
                                                     " OF NAMES.DAT: ITS NAME IS LONGER THAN 256 CHARACTERS\n"
                                                     "     \n     * ERROR IN ANALYSIS *\n"
                                                     "     NAMES.DAT IS MISSING OR INCOMPLETE\n",
                                                 0),
                      0u)
                << read_file("run.log");
        }
        for (int unit = 1; unit <= io::MAX_FILE_NO; ++unit) EXPECT_FALSE(io::is_open(unit)) << unit;
    }
}

// The summary scratch naming a device or a named pipe: refused at the
// start with its record, and the end of run copies nothing from it.
TEST_F(Unblocked, SummaryScratchThatIsNoRegularFileIsRefusedAndNeverCopied) {
    std::vector<std::string> names = {"run.sms"};
    if (fs::exists("/dev/urandom")) names.push_back("/dev/urandom");
    for (const std::string& name : names) {
        SCOPED_TRACE(name);
        std::vector<std::string> records = test::names_records();
        records[25] = name;
        test::write_names(records);
        write_file("run.dat", test::MINIMAL_INPUT);
        std::error_code ec;
        fs::remove("run.sms", ec);
        const Bounded b = run_with_pipe("run.sms", std::chrono::seconds(30));
        ASSERT_TRUE(b.made);
        EXPECT_FALSE(b.held);
        EXPECT_EQ(b.code, IERR_OPEN);
        EXPECT_LT(b.seconds, 10.0);
        // Named once: refused at the start, never opened again.
        const std::string log = read_file("run.log");
        EXPECT_NE(log.find("     CANNOT OPEN THE FILE OF RECORD 26 OF NAMES.DAT: '" + name +
                           "' IS NOT A REGULAR FILE\n"),
                  std::string::npos);
        EXPECT_EQ(log.find("RECORD 26 OF NAMES.DAT"), log.rfind("RECORD 26 OF NAMES.DAT")) << log;
        EXPECT_EQ(read_file("run.sum"),
                  "\n\n\n\n                 *****     SUMMARY FOR LOAD CASES AND COMBINATIONS      *****\n");
        for (const std::string& f : test::files_in(dir.path()))
            if (f != "run.sms") {
                EXPECT_LT(fs::file_size(f), 64u * 1024u) << f;
            }
    }
}

// A stop-request file refused at the start (it is also the results file,
// which holds a 1) is not polled by the end of run's copy of the summary
// scratch either: the whole scratch is copied.
TEST_F(Unblocked, RefusedStopFileIsNeverPolledAgain) {
    std::vector<std::string> records = test::names_records();
    records[17] = "run.out";
    test::write_names(records);
    write_file("run.dat", test::MINIMAL_INPUT);
    write_file("run.out", "1\n");
    std::string scratch;
    for (int k = 0; k < 5000; ++k) scratch += "S\n";
    write_file("run.sms", scratch);
    EXPECT_EQ(IKESTA(KESTA_RUN_REQUEST), IERR_OPEN);
    const std::string summary = read_file("run.sum");
    EXPECT_EQ(summary, "\n\n\n\n                 *****     SUMMARY FOR LOAD CASES AND COMBINATIONS      *****\n" +
                           scratch);
    EXPECT_EQ(read_file("run.out"), "1\n");
}

// A named pipe put in the place of a file while the run goes on (here while
// the echo copies a long moment-curvature report, before the analysis opens
// any of these files; the report is then cut, so the copy ends at its next
// read and the analysis follows at once): the run ends within the bound,
// with the code of a file that could not be opened or written and the
// runtime log's line for it; a progress message only is lost (it never
// fails a run).  The summary scratch is written by the analysis and read
// back at the end: a pipe that comes before its first record refuses the
// write, one that comes later refuses the read-back; either ends the run
// the same way.
TEST_F(Unblocked, NamedPipeSwappedInDuringTheRunEndsItWithinSeconds) {
    const std::string here = fs::current_path().string();
    const struct {
        const char* file;
        int ends;
        bool made_later;                 // the run makes the file when it first uses it
        std::vector<std::string> lines;  // one of them is in the runtime log
    } rows[] = {
        {"run.prg", IERR_COMPLETED, false, {}},
        {"run.esc", IERR_WRITE, true, {"     CANNOT OPEN THE FILE OF RECORD 17 OF NAMES.DAT: 'run.esc'\n"}},
        {"run.wrn", IERR_WRITE, true, {"     CANNOT OPEN THE FILE OF RECORD 21 OF NAMES.DAT: 'run.wrn'\n"}},
        {"run.eqk", IERR_WRITE, true, {"     CANNOT OPEN THE FILE OF RECORD 19 OF NAMES.DAT: 'run.eqk'\n"}},
        {"run.sms",
         IERR_WRITE,
         false,
         {"     CANNOT WRITE FILE 30 OF RECORD 26 OF NAMES.DAT: '" + here + "/run.sms'\n",
          "     CANNOT OPEN THE FILE OF RECORD 26 OF NAMES.DAT: 'run.sms'\n"}},
    };
    const std::string report = test::long_report();
    for (const auto& row : rows) {
        SCOPED_TRACE(row.file);
        for (const fs::directory_entry& e : fs::directory_iterator(dir.path())) fs::remove(e.path());
        test::write_names(test::names_records());
        write_file("run.dat", read_file(std::string(KESTA_SOURCE_DIR) + "/examples/group3d.dat"));
        write_file("run.mph", report);
        bool seen = false;
        bool made = false;  // the run had made the file already: it writes through its handle
        const std::chrono::seconds bound(60);
        test::FifoGuard pipes(guard_grace(bound, test::REPORT_COPY_BOUND));
        const Bounded b = run_bounded(
            bound,
            [&row, &pipes, &made](const std::function<bool()>& ended) {
                if (!test::wait_for_report_copy("run.ech", ended)) return false;
                made = row.made_later && fs::exists(row.file);
                if (made || !pipes.swap_in(row.file)) return false;
                std::error_code ec;
                fs::resize_file("run.mph", 0, ec);
                return !ec;
            },
            &seen);
        const std::string log = read_file("run.log");
        const std::string end_of_log = log.substr(log.size() > 2000 ? log.size() - 2000 : 0);
        EXPECT_TRUE(seen) << (made ? "the run made the file before its copy of the report was seen"
                                   : "the run was not seen copying the report, or the pipe was not put in place")
                          << "\n" << end_of_log;
        EXPECT_FALSE(b.held);
        EXPECT_EQ(b.code, row.ends) << end_of_log;
        // The pipe came while the copy went on: the echo holds a part of it.
        EXPECT_LT(fs::file_size("run.ech"), 3 * test::LONG_REPORT_LINES);
        if (!row.lines.empty()) {
            const bool named = std::any_of(row.lines.begin(), row.lines.end(), [&log](const std::string& line) {
                return log.find(line) != std::string::npos;
            });
            EXPECT_TRUE(named) << end_of_log;
        }
        EXPECT_EQ(fs::status(row.file).type(), fs::file_type::fifo);
    }
}

}  // namespace
}  // namespace kesta
