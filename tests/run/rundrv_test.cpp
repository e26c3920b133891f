// Whole runs through the exported entry: the run request and a refused
// request, a stop request at the start, a clean second run in the same
// process, the faults of "Names.dat" and of the long-lived files, and the
// library's exported symbols.
#include <gtest/gtest.h>
#include <malloc.h>
#include <omp.h>
#include <signal.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <chrono>
#include <cstring>
#include <cctype>
#include <filesystem>
#include <map>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "input/endcodes.h"
#include "io/files.h"
#include "model/input.h"
#include "model/run_state.h"
#include "run/ikesta.h"
#include "tests/run/run_fixture.h"
#include "tests/support/alloc_hook.h"
#include "tests/support/fresh_state.h"
#include "tests/support/sanitized.h"
#include "tests/support/size_limit.h"
#include "tests/support/tempdir.h"

extern char** environ;

namespace kesta {
namespace {

using test::read_file;
using test::write_file;

const std::string STOP_TEXT = "      *** ANALYSIS STOPPED BY USER ***\n";
const std::string HEADING =
    "\n\n\n\n                 *****     SUMMARY FOR LOAD CASES AND COMBINATIONS      *****\n";

// The processor line of a run: one thread used of the runtime's maximum.
std::string processor_line() {
    char buf[64];
    const int n = omp_get_max_threads();
    std::snprintf(buf, sizeof buf, "     Number Processors :  1/%s\n",
                  n > 99 ? "**" : (n < 10 ? " " + std::to_string(n) : std::to_string(n)).c_str());
    return buf;
}

// The end of run in the runtime log, as a pattern: the record of blanks,
// the end message (a pattern), the time line of a run shorter than a second
// and the processor line.
std::string end_of_run(const std::string& message) {
    return "     \n" + message + "     Execution Time    :[ 0-9]{5} ms\n" + processor_line();
}

std::string escaped(const std::string& s) {
    return std::regex_replace(s, std::regex(R"([\*\.\(\)\[\]\+\?\^\$\|\\])"), R"(\$&)");
}

// The log ends with the end of run (whatever the run wrote before it).
::testing::AssertionResult log_ends_with(const std::string& log, const std::string& message) {
    if (std::regex_search(log, std::regex("(^|\n)" + end_of_run(message) + "$")))
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "runtime log:\n" << log;
}

class RunDriver : public ::testing::Test {
protected:
    test::TempDir dir;
};

TEST_F(RunDriver, StopRequestAtStartSkipsTheRunAndReportsTheStop) {
    test::prepare_run();
    write_file("run.stp", "1\n");
    write_file("run.out", "old results\n");
    NPROC = -7;
    EXPECT_EQ(IKESTA(KESTA_RUN_REQUEST), IERR_STOPPED);
    EXPECT_EQ(NPROC, omp_get_max_threads());
    EXPECT_EQ(NTHMAX, 1);
    EXPECT_EQ(NTHMX2, 1);
    // Nothing of the input was read: the log holds the end of run alone.
    EXPECT_TRUE(std::regex_match(read_file("run.log"), std::regex(end_of_run(escaped(STOP_TEXT)))))
        << read_file("run.log");
    EXPECT_EQ(read_file("run.out"), "      \n" + STOP_TEXT);
    EXPECT_EQ(read_file("run.sum"), "      \n" + STOP_TEXT + HEADING);
    EXPECT_EQ(read_file("run.prg"), " - ANALYSIS STARTED\n\n");
    EXPECT_EQ(read_file("run.stp"), "1\n");  // the request stays in force
}

TEST_F(RunDriver, StopFileWithoutARequestLetsTheRunComplete) {
    test::prepare_run();
    write_file("run.stp", "2\n");
    write_file("run.plt", "old plot\n");
    EXPECT_EQ(IKESTA(KESTA_RUN_REQUEST), IERR_COMPLETED);
    EXPECT_TRUE(log_ends_with(read_file("run.log"), "     ANALYSIS COMPLETED\n"));
    EXPECT_EQ(read_file("run.out").find("STOPPED"), std::string::npos);
    const std::string summary = read_file("run.sum");
    EXPECT_EQ(summary.find("STOPPED"), std::string::npos);
    ASSERT_GE(summary.size(), HEADING.size());
    EXPECT_EQ(summary.substr(summary.size() - HEADING.size()), HEADING);
    EXPECT_EQ(read_file("run.stp"), "2\n");
    EXPECT_EQ(read_file("run.plt"), "old plot\n");  // never written: old content kept
}

TEST_F(RunDriver, KpyopComesBackFromTheAnalysisCopy) {
    // The option as the input gives it (-1 reads no further section) or as
    // it stands before the run (1: the option that reads the curves to print).
    std::string input = test::MINIMAL_INPUT;
    const std::string control = "2 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";
    for (const auto& [given, after] : std::vector<std::pair<int, int>>{{0, 0}, {1, 0}, {-1, -1}}) {
        std::string option = control;
        if (given == -1) option.replace(20, 1, "-1");
        test::prepare_run();
        write_file("run.dat", std::regex_replace(input, std::regex(control), option));
        KPYOP = given;
        KFLAG = 5;
        EXPECT_EQ(IKESTA(KESTA_RUN_REQUEST), IERR_COMPLETED);
        EXPECT_EQ(KPYOP, after) << "given " << given;
        EXPECT_EQ(KFLAG, KFLAG_ITERATE);
    }
}

TEST_F(RunDriver, RefusedRequestTouchesNothing) {
    test::prepare_run();
    write_file("run.stp", "1\n");
    write_file("run.log", "old log\n");
    write_file("run.prg", "old progress\n");
    const std::vector<std::string> before = test::files_in(dir.path());
    std::map<std::string, std::string> content;
    for (const std::string& f : before) content[f] = read_file(f);
    NPROC = -3;
    for (int request : {0, -1, KESTA_RUN_REQUEST + 1, KESTA_RUN_REQUEST - 1}) {
        EXPECT_EQ(IKESTA(request), IERR_REFUSED);
    }
    EXPECT_EQ(NPROC, -3);
    EXPECT_EQ(test::files_in(dir.path()), before);
    for (const std::string& f : before) EXPECT_EQ(read_file(f), content[f]) << f;
    for (int unit = 1; unit <= io::MAX_FILE_NO; ++unit) EXPECT_FALSE(io::is_open(unit)) << unit;
}

// Every file of a run directory, with the times and the date masked.
std::map<std::string, std::string> run_files(const std::filesystem::path& dir) {
    std::map<std::string, std::string> out;
    const std::regex time_line("(Execution Time    :|Date:|processing :)[^\n]*");
    for (const std::string& f : test::files_in(dir))
        out[f] = std::regex_replace(read_file((dir / f).string()), time_line, "TIME");
    return out;
}

TEST_F(RunDriver, RunsInOneProcessStartClean) {
    namespace fs = std::filesystem;
    for (const char* sub : {"a", "b", "c"}) fs::create_directory(sub);
    auto run_in = [](const char* sub, const char* stop) {
        fs::current_path(sub);
        test::prepare_run();
        if (stop) write_file("run.stp", stop);
        const int code = IKESTA(KESTA_RUN_REQUEST);
        fs::current_path("..");
        return code;
    };
    EXPECT_EQ(run_in("a", nullptr), IERR_COMPLETED);
    EXPECT_EQ(run_in("b", "1"), IERR_STOPPED);
    EXPECT_EQ(run_in("c", nullptr), IERR_COMPLETED);
    EXPECT_EQ(run_files(dir.path() / "c"), run_files(dir.path() / "a"));
    for (int unit = 1; unit <= io::MAX_FILE_NO; ++unit) EXPECT_FALSE(io::is_open(unit)) << unit;
}

TEST_F(RunDriver, MissingNamesFileEndsWithItsCode) {
    write_file("run.dat", test::MINIMAL_INPUT);
    EXPECT_EQ(IKESTA(KESTA_RUN_REQUEST), IERR_NAMES);
    EXPECT_EQ(test::files_in(dir.path()), std::vector<std::string>{"run.dat"});
}

TEST_F(RunDriver, ShortNamesFileEndsWithItsCodeAndOpensNothing) {
    // Leftover names of an earlier run must not be used either.
    test::prepare_run("old");
    ASSERT_EQ(IKESTA(KESTA_RUN_REQUEST), IERR_COMPLETED);
    std::vector<std::string> records = test::names_records("new");
    write_file("new.dat", test::MINIMAL_INPUT);
    for (std::size_t n : {std::size_t{0}, std::size_t{4}, std::size_t{26}}) {
        test::write_names(std::vector<std::string>(records.begin(), records.begin() + n));
        const std::vector<std::string> before = test::files_in(dir.path());
        EXPECT_EQ(IKESTA(KESTA_RUN_REQUEST), IERR_NAMES) << n << " records";
        EXPECT_EQ(test::files_in(dir.path()), before) << n << " records";
        EXPECT_TRUE(FSUMSC.blank());
    }
}

TEST_F(RunDriver, FileInAMissingDirectoryEndsWithTheOpenCode) {
    std::vector<std::string> records = test::names_records();
    records[6] = "missing/run.out";  // the results file
    test::write_names(records);
    write_file("run.dat", test::MINIMAL_INPUT);
    write_file("run.ech", "old echo\n");
    EXPECT_EQ(IKESTA(KESTA_RUN_REQUEST), IERR_OPEN);
    EXPECT_NE(read_file("run.log").find("     CANNOT OPEN THE FILE OF RECORD 7 OF NAMES.DAT: "
                                        "'missing/run.out'\n     \n"),
              std::string::npos);
    EXPECT_TRUE(log_ends_with(read_file("run.log"),
                              escaped("     * ERROR IN ANALYSIS *\n"
                                      "     A FILE NAMED IN NAMES.DAT CANNOT BE OPENED\n")));
    EXPECT_EQ(read_file("run.ech"), "old echo\n");  // opened, never written
    EXPECT_FALSE(std::filesystem::exists("run.prg"));  // the analysis never started
    EXPECT_FALSE(std::filesystem::exists("missing"));
    for (int unit = 1; unit <= io::MAX_FILE_NO; ++unit) EXPECT_FALSE(io::is_open(unit)) << unit;
}

TEST_F(RunDriver, MissingInputFileIsNotCreated) {
    test::write_names(test::names_records());
    EXPECT_EQ(IKESTA(KESTA_RUN_REQUEST), IERR_OPEN);
    EXPECT_FALSE(std::filesystem::exists("run.dat"));
    EXPECT_EQ(read_file("run.log").rfind("     CANNOT OPEN THE FILE OF RECORD 5 OF NAMES.DAT: 'run.dat'\n     \n", 0),
              0u);
    EXPECT_TRUE(log_ends_with(read_file("run.log"),
                              escaped("     * ERROR IN ANALYSIS *\n"
                                      "     A FILE NAMED IN NAMES.DAT CANNOT BE OPENED\n")));
}

// A full disk under the results file (buffered), the status file or the
// runtime log: the run ends with the write code, never with 0, and the
// runtime log, when it can be written, names the file.
// A file-size limit of the process (its signal ignored, as the front end
// does): the files that reach it lose their output, the runtime log names
// each, and the run ends with the write code.
TEST_F(RunDriver, FileBeyondTheFileSizeLimitEndsWithTheWriteCode) {
    test::write_names(test::names_records());
    write_file("run.dat", read_file(std::string(KESTA_SOURCE_DIR) + "/examples/group3d.dat"));
    int code = 0;
    {
        const test::FileSizeLimit limit(test::SMALL_LIMIT);  // the axial curve report and the t-z tables are larger
        ASSERT_TRUE(limit.ok());
        code = IKESTA(KESTA_RUN_REQUEST);
    }
    EXPECT_EQ(code, IERR_WRITE);
    const std::string log = read_file("run.log");
    const std::string here = std::filesystem::current_path().string();
    for (const char* file : {"20 OF RECORD 14 OF NAMES.DAT: '/run.axc'", "27 OF RECORD 23 OF NAMES.DAT: '/run.tzd'"}) {
        std::string line = file;
        line.insert(line.find('/'), here);
        EXPECT_NE(log.find("\n     CANNOT WRITE FILE " + line + "\n"), std::string::npos) << log;
    }
    EXPECT_TRUE(log_ends_with(log, escaped("     * ERROR IN ANALYSIS *\n"
                                           "     A FILE OF THE RUN COULD NOT BE WRITTEN\n")));
    EXPECT_LE(std::filesystem::file_size("run.axc"), test::SMALL_LIMIT);
    for (int unit = 1; unit <= io::MAX_FILE_NO; ++unit) EXPECT_FALSE(io::is_open(unit)) << unit;
    // The next run starts without the faults of this one.
    test::prepare_run();
    EXPECT_EQ(IKESTA(KESTA_RUN_REQUEST), IERR_COMPLETED);
}

TEST_F(RunDriver, InputOfOneEndlessLineEndsWithTheReadCode) {
    test::write_names(test::names_records());
    ASSERT_TRUE(test::write_sparse("run.dat", test::TWO_GB));
    EXPECT_EQ(IKESTA(KESTA_RUN_REQUEST), IERR_READ);
    const std::string log = read_file("run.log");
    EXPECT_NE(log.find(", LINE 1: LONGER THAN 1048576 CHARACTERS, TEXT LINE EXPECTED\n"), std::string::npos)
        << log;
    EXPECT_TRUE(log_ends_with(log, escaped("     * ERROR IN ANALYSIS *\n"
                                           "     READ ERROR IN THE INPUT DATA FILE\n")));
}

// A stop-request file and a summary scratch of one endless line each (left
// by someone else; this run writes no case into the scratch): no stop
// request, the copy of the scratch ends at once, the run completes.
TEST_F(RunDriver, StopFileAndSummaryScratchOfOneEndlessLineLetTheRunComplete) {
    test::prepare_run();
    ASSERT_TRUE(test::write_sparse("run.stp", test::TWO_GB));
    ASSERT_TRUE(test::write_sparse("run.sms", test::TWO_GB));
    EXPECT_EQ(IKESTA(KESTA_RUN_REQUEST), IERR_COMPLETED);
    const std::string summary = read_file("run.sum");
    ASSERT_GE(summary.size(), HEADING.size());
    EXPECT_EQ(summary.substr(summary.size() - HEADING.size()), HEADING);
    EXPECT_TRUE(log_ends_with(read_file("run.log"), escaped("     ANALYSIS COMPLETED\n")));
}

TEST_F(RunDriver, NamesRecordBeyondTheLineLimitEndsWithTheNamesCode) {
    std::vector<std::string> records = test::names_records();
    records[2] = std::string(io::LINE_LIMIT + 1, 'd');
    test::write_names(records);
    write_file("run.dat", test::MINIMAL_INPUT);
    EXPECT_EQ(IKESTA(KESTA_RUN_REQUEST), IERR_NAMES);
    EXPECT_FALSE(std::filesystem::exists("run.log"));
}

// Memory that runs out inside the run: the entry returns the memory code
// instead of letting std::bad_alloc end the process.  The run is made by a
// fresh copy of this test program (a heap of its own, without the free
// space of earlier tests), whose address space is held at what it uses
// when the run starts; large blocks are taken from the system, so the
// megabyte title line cannot be read.
TEST_F(RunDriver, MemoryExhaustedEndsWithItsCodeNotAnAbort) {
    if (test::SANITIZED) GTEST_SKIP() << "a sanitizer's allocator ends the process instead of failing an allocation";
    constexpr const char* CHILD = "KESTA_TEST_MEMORY_RUN_DIR";
    if (const char* run_dir = std::getenv(CHILD)) {
        if (chdir(run_dir) != 0) _exit(100);
        mallopt(M_MMAP_THRESHOLD, 64 * 1024);
        malloc_trim(0);
        long pages = 0;
        if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(f, "%ld", &pages) != 1) pages = 0;
            std::fclose(f);
        }
        if (pages <= 0) _exit(101);
        const rlim_t bytes = static_cast<rlim_t>(pages) * static_cast<rlim_t>(sysconf(_SC_PAGESIZE));
        const rlimit limit{bytes, bytes};
        if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(102);
        const int code = IKESTA(KESTA_RUN_REQUEST);
        for (int unit = 1; unit <= io::MAX_FILE_NO; ++unit)
            if (io::is_open(unit)) _exit(103);
        _exit(code);
    }
    test::prepare_run();
    std::string input = test::MINIMAL_INPUT;
    input.insert(0, std::string(900000, 'T'));  // a title line of most of a megabyte
    write_file("run.dat", input);

    std::string self = std::filesystem::read_symlink("/proc/self/exe").string();
    std::string filter = "--gtest_filter=RunDriver.MemoryExhaustedEndsWithItsCodeNotAnAbort";
    std::string brief = "--gtest_brief=1";
    char* argv[] = {self.data(), filter.data(), brief.data(), nullptr};
    std::vector<std::string> env_s = {std::string(CHILD) + "=" + dir.path().string()};
    // Not the shard of a sharded run: the child must run this one test.
    for (char** e = environ; *e; ++e)
        if (std::strncmp(*e, "GTEST_", 6) != 0) env_s.emplace_back(*e);
    std::vector<char*> env;
    for (std::string& e : env_s) env.push_back(e.data());
    env.push_back(nullptr);
    pid_t pid = 0;
    ASSERT_EQ(posix_spawn(&pid, self.c_str(), nullptr, nullptr, argv, env.data()), 0);
    int status = 0;
    ASSERT_EQ(waitpid(pid, &status, 0), pid);
    ASSERT_TRUE(WIFEXITED(status)) << "the run did not end normally: status " << status;
    EXPECT_EQ(WEXITSTATUS(status), IERR_MEMORY);
}

// The seconds of the last time line of a runtime log (-1: none).
double logged_seconds(const std::string& log) {
    const std::regex line(R"(Execution Time    :(?: *(\d+) hr)?(?: *(\d+) min)?(?: *(\d+) sec)? *(\d+) ms)");
    double seconds = -1.0;
    for (auto it = std::sregex_iterator(log.begin(), log.end(), line); it != std::sregex_iterator(); ++it) {
        const std::smatch& m = *it;
        auto part = [&](int k) { return m[k].matched ? std::stod(m[k].str()) : 0.0; };
        seconds = 3600.0 * part(1) + 60.0 * part(2) + part(3) + part(4) / 1000.0;
    }
    return seconds;
}

// Memory refused inside the parallel pile loops of a whole run (the force
// vector and stiffness loops, the records loops of the pile results, the
// clearing of the envelopes): a generated group of 32 piles
// (scripts/gen_group.py 32 --increments 20 --print 2), enough for a team,
// on 1 or on 4 threads, refused at the first, a middle and the last
// allocation that its loops make.  The run ends with the memory code and
// the whole end message, its time line the run's own; it leaves no file
// open and the thread count as it found it; the next run in the process,
// in a new directory, writes the files of a fresh run.
class BrokenRun : public ::testing::TestWithParam<int> {
protected:
    test::TempDir dir;
};

TEST_P(BrokenRun, MemoryRefusedInAPileLoopEndsWithItsCodeAndLeavesNothingBehind) {
    if (!test::refusals()) GTEST_SKIP() << "a sanitizer's allocator cannot refuse an allocation here";
    namespace fs = std::filesystem;
    const int threads = GetParam();
    std::string input = read_file(std::string(KESTA_SOURCE_DIR) + "/tests/run/fixtures/group32.dat");
    const std::string control = "0 0 0 1 0 100 100\n";
    const std::size_t at = input.find(control);
    ASSERT_NE(at, std::string::npos);
    input.replace(at, control.size(), "0 0 " + std::to_string(threads) + " 1 0 100 100\n");
    int serial = 0;
    auto run_in = [&](long refuse_from, long& in_loops, double& wall) {
        const fs::path sub = dir.path() / std::to_string(serial++);
        fs::create_directory(sub);
        fs::current_path(sub);
        test::prepare_run();
        write_file("run.dat", input);
        test::refuse_in_regions(refuse_from);
        const auto start = std::chrono::steady_clock::now();
        const int code = IKESTA(KESTA_RUN_REQUEST);
        wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        in_loops = test::stop_refusing();
        fs::current_path(dir.path());
        return std::make_pair(code, sub);
    };
    long allocations = 0;
    double wall = 0.0;
    // The refused runs start from the state of a fresh run, as this one does,
    // so that they make the same allocations; the runs after them do not.
    test::fresh_run();
    const auto [code, fresh_dir] = run_in(0, allocations, wall);
    ASSERT_EQ(code, IERR_COMPLETED);
    const auto fresh = run_files(fresh_dir);
    ASSERT_NE(read_file((fresh_dir / "run.log").string()).find(
                  "Number Processors :  " + std::to_string(threads) + "/"),
              std::string::npos);
    // A run makes fewer allocations once a first one has grown what the
    // process keeps: the refused runs count from a second one.
    test::fresh_run();
    const auto warm = run_in(0, allocations, wall);
    ASSERT_EQ(warm.first, IERR_COMPLETED);
    ASSERT_GT(allocations, 2) << "the loops of the run allocate nothing";
    const int caller_threads = omp_get_max_threads();
    for (long from : {1L, allocations / 2, allocations}) {
        long made = 0;
        test::fresh_run();
        const auto [broken, broken_dir] = run_in(from, made, wall);
        EXPECT_EQ(broken, IERR_MEMORY) << "refused from allocation " << from << " of " << allocations;
        EXPECT_GE(made, from);
        const std::string log = read_file((broken_dir / "run.log").string());
        EXPECT_TRUE(std::regex_search(log, std::regex(R"(\n     \n     \* ERROR IN ANALYSIS \*\n     MEMORY EXHAUSTED\n)"
                                                      R"(     Execution Time    :[^\n]*\n     Number Processors :[ 0-9/]*\n$)")))
            << log.substr(log.size() > 600 ? log.size() - 600 : 0);
        const double seconds = logged_seconds(log);
        EXPECT_GE(seconds, 0.0);
        EXPECT_LE(seconds, wall + 0.01) << "the broken run's time line";
        for (int unit = 1; unit <= io::MAX_FILE_NO; ++unit) EXPECT_FALSE(io::is_open(unit)) << unit;
        EXPECT_EQ(omp_get_max_threads(), caller_threads);

        long again = 0;
        const auto [next, next_dir] = run_in(0, again, wall);
        EXPECT_EQ(next, IERR_COMPLETED);
        EXPECT_TRUE(run_files(next_dir) == fresh) << "the run after the one refused from allocation " << from;
    }
}

INSTANTIATE_TEST_SUITE_P(Threads, BrokenRun, ::testing::Values(1, 4),
                         [](const auto& c) { return std::to_string(c.param) + "_threads"; });

TEST_F(RunDriver, MissingMomentCurvatureReportIsCreatedEmpty) {
    test::prepare_run();
    EXPECT_EQ(IKESTA(KESTA_RUN_REQUEST), IERR_COMPLETED);
    EXPECT_TRUE(std::filesystem::exists("run.mph"));
    EXPECT_EQ(read_file("run.mph"), "");
}

TEST_F(RunDriver, LibraryExportsOnlyTheEntry) {
    if (std::system("command -v nm >/dev/null 2>&1") != 0) GTEST_SKIP() << "nm is not available";
    FILE* pipe = popen("nm -D --defined-only '" KESTA_LIBRARY "' 2>/dev/null", "r");
    ASSERT_NE(pipe, nullptr);
    std::string out;
    char buf[4096];
    while (std::size_t n = std::fread(buf, 1, sizeof buf, pipe)) out.append(buf, n);
    const int status = pclose(pipe);
    ASSERT_EQ(status, 0) << out;
    ASSERT_FALSE(out.empty());
    bool entry = false;
    std::istringstream lines(out);
    for (std::string line; std::getline(lines, line);) {
        const std::string name = line.substr(line.find_last_of(' ') + 1);
        std::string lower = name;
        for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (name == "IKESTA") {
            entry = true;
            EXPECT_NE(line.find(" T "), std::string::npos) << line;
        } else {
            EXPECT_EQ(lower.find("kesta"), std::string::npos) << "exported: " << line;
        }
    }
    EXPECT_TRUE(entry);
}

}  // namespace
}  // namespace kesta
