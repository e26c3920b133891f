// The stand-in front end as a program: the run directory it prepares, the
// thread cap and the waiting policy it gives the run, the progress line, the
// end message, the summary of the status file, its warning counts and the
// exit status, and its refusal of unusable command lines.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <link.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <thread>

#include <filesystem>
#include <string>
#include <vector>

#include "frontend/runenv.h"
#include "input/endcodes.h"
#include "io/region.h"
#include "tests/run/run_fixture.h"
#include "tests/support/fifos.h"
#include "tests/support/frontend_run.h"
#include "tests/support/no_row.h"
#include "tests/support/report_copy.h"
#include "tests/support/sanitized.h"
#include "tests/support/size_limit.h"
#include "tests/support/tempdir.h"
#include "tests/support/text.h"

namespace kesta {
namespace {

namespace fs = std::filesystem;
using test::finish_frontend;
using test::Limit;
using test::Outcome;
using test::read_file;
using test::run_frontend;
using test::start_frontend;
using test::Started;
using test::write_file;

// The test's environment with `extra` (NAME=value) added or put in place.
struct Environment {
    std::vector<std::string> vars;
    std::vector<char*> ptrs;
    explicit Environment(const std::vector<std::string>& extra) {
        for (char** e = environ; *e; ++e) {
            const std::string var = *e;
            const bool replaced = std::any_of(extra.begin(), extra.end(), [&](const std::string& x) {
                return var.compare(0, x.find('=') + 1, x, 0, x.find('=') + 1) == 0;
            });
            if (!replaced) vars.push_back(var);
        }
        vars.insert(vars.end(), extra.begin(), extra.end());
        for (std::string& v : vars) ptrs.push_back(v.data());
        ptrs.push_back(nullptr);
    }
    char** get() { return ptrs.data(); }
};

class Frontend : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory("in");
        fs::create_directory("out");
        write_file("in/small.dat", test::MINIMAL_INPUT);
    }
    test::TempDir dir;
};

TEST_F(Frontend, RunsTheInputInTheRunDirectory) {
    write_file("out/small.stp", "1\n");  // a stale request of an earlier run
    write_file("out/small.out", "old results\n");
    write_file("out/small.eqk", "old stiffness\n");  // not written by this run
    write_file("out/small.mph", "MOMENT-CURVATURE REPORT\n");  // only read
    const Outcome r = run_frontend({"in/small.dat", "--dir", "out"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("ANALYSIS STARTED"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("     ANALYSIS COMPLETED\n"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("Execution Time"), std::string::npos) << r.output;

    const std::vector<std::string> names = test::lines_of(read_file("out/Names.dat"));
    ASSERT_EQ(names.size(), 27u);
    EXPECT_EQ(names[0], "KESTA 1.0");
    EXPECT_EQ(names[4], fs::canonical("in/small.dat").string());
    for (std::size_t k = 1; k < test::RUN_EXT.size(); ++k)
        EXPECT_EQ(names[k + 4], "small" + test::RUN_EXT[k]) << "record " << k + 5;
    EXPECT_EQ(read_file("out/small.prg"), " - ANALYSIS STARTED\n\n");
    EXPECT_EQ(read_file("out/small.stp"), "");  // stale request removed, poll created it empty
    EXPECT_EQ(read_file("in/small.dat"), test::MINIMAL_INPUT);
    EXPECT_FALSE(fs::exists("out/small.eqk"));  // no file of the earlier run survives
    EXPECT_EQ(read_file("out/small.out").find("old results"), std::string::npos);
    EXPECT_EQ(read_file("out/small.mph"), "MOMENT-CURVATURE REPORT\n");
    EXPECT_FALSE(fs::exists("in/Names.dat"));
    EXPECT_FALSE(fs::exists("Names.dat"));
}

TEST_F(Frontend, RunsTheExampleInputs) {
    const struct {
        const char* example;
        int status;  // -1: 0 when every analysis completed, else 80
        const char* end;
    } cases[] = {
        {"group3d", -1, "     ANALYSIS COMPLETED\n"},
        {"row2d", 0, "     ANALYSIS COMPLETED\n"},
        {"claysand3d", 0, "     ANALYSIS COMPLETED\n"},
    };
    for (const auto& c : cases) {
        const std::string input = std::string(KESTA_SOURCE_DIR) + "/examples/" + c.example + ".dat";
        const Outcome r = run_frontend({input, "--dir", "out"});
        const bool completed = r.output.find(" Every analysis completed.\n") != std::string::npos;
        EXPECT_NE(completed, r.output.find(" Not completed:\n") != std::string::npos) << r.output;
        EXPECT_EQ(r.status, c.status >= 0 ? c.status : completed ? 0 : 80) << c.example << "\n" << r.output;
        const std::string log = read_file("out/" + std::string(c.example) + ".log");
        EXPECT_NE(log.find("     READING * TITLE AND VERSION\n"), std::string::npos) << c.example;
        EXPECT_NE(log.find(c.end), std::string::npos) << c.example;
        // Every analysis completes: no failure, no part of the load.
        const std::string sta = read_file("out/" + std::string(c.example) + ".sta");
        for (const char* failed : {"\n    2 SOLUTION AT", "\n    3 NO CONVERGENCE", "\n    6 NO CONVERGENCE",
                                   "\n    7 SINGULAR"}) {
            EXPECT_EQ(sta.find(failed), std::string::npos) << c.example << "\n" << sta;
        }
    }
    EXPECT_NE(read_file("out/row2d.sta").find("\n    1 ANALYSIS COMPLETED\n"), std::string::npos);
}

TEST_F(Frontend, DefaultRunDirectoryIsTheCurrentOne) {
    const Outcome r = run_frontend({(dir.path() / "in/small.dat").string()});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_TRUE(fs::exists("Names.dat"));
    EXPECT_TRUE(fs::exists("small.log"));
}

TEST_F(Frontend, ThreadCountReachesTheRun) {
    const Outcome r = run_frontend({"in/small.dat", "--dir", "out", "--threads", "3"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(read_file("out/small.log").find("     Number Processors :  1/ 3\n"), std::string::npos)
        << read_file("out/small.log");
}

TEST_F(Frontend, UnusableCommandLinesAreRefused) {
    write_file("out/small.out", "the input itself\n");
    const struct {
        std::vector<std::string> args;
        int status;
    } cases[] = {
        {{}, 64},
        {{"in/small.dat", "in/small.dat"}, 64},
        {{"in/small.dat", "--dir"}, 64},
        {{"in/small.dat", "--threads", "0"}, 64},
        {{"in/small.dat", "--threads", "2x"}, 64},
        {{"in/small.dat", "--threads", "-1"}, 64},
        {{"in/small.dat", "--verbose"}, 64},
        {{"in/missing.dat", "--dir", "out"}, 66},
        {{"in", "--dir", "out"}, 66},
        {{"in/small.dat", "--dir", "nowhere"}, 66},
        {{"out/small.out", "--dir", "out"}, 64},  // the results would overwrite the input
    };
    for (const auto& c : cases) {
        const Outcome r = run_frontend(c.args);
        std::string cmd;
        for (const std::string& a : c.args) cmd += " " + a;
        EXPECT_EQ(r.status, c.status) << cmd << "\n" << r.output;
        EXPECT_FALSE(fs::exists("out/Names.dat")) << cmd;
        EXPECT_FALSE(fs::exists("Names.dat")) << cmd;
    }
    EXPECT_EQ(read_file("out/small.out"), "the input itself\n");
}

TEST_F(Frontend, EndCodeOfTheRunIsTheExitStatus) {
    // A run directory where the input's results file cannot be created: a
    // directory stands in its place.
    fs::create_directory("out/small.out");
    const Outcome r = run_frontend({"in/small.dat", "--dir", "out"});
    EXPECT_EQ(r.status, 41) << r.output;
    EXPECT_NE(r.output.find("A FILE NAMED IN NAMES.DAT CANNOT BE OPENED"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("     CANNOT OPEN THE FILE OF RECORD 7 OF NAMES.DAT: 'small.out'\n"),
              std::string::npos)
        << r.output;
}

// When the runtime log itself cannot be opened, the front end names the
// file that cannot.
TEST_F(Frontend, FileThatCannotBeOpenedIsNamedWithoutTheRuntimeLog) {
    fs::create_directory("out/small.log");
    const Outcome r = run_frontend({"in/small.dat", "--dir", "out"});
    EXPECT_EQ(r.status, 41) << r.output;
    EXPECT_NE(r.output.find("     CANNOT OPEN THE FILE OF RECORD 10 OF NAMES.DAT: 'small.log'\n"
                            "     * ERROR IN ANALYSIS *\n"
                            "     A FILE NAMED IN NAMES.DAT CANNOT BE OPENED\n"),
              std::string::npos)
        << r.output;
}

TEST_F(Frontend, ReadErrorShowsTheLogLineOfTheFault) {
    std::string input = test::MINIMAL_INPUT;
    input.replace(input.find("PILE CAP\n0 0 0 0 0 0\n"), 21, "PILE CAP\n0 0 X 0 0 0\n");
    write_file("in/bad.dat", input);
    const Outcome r = run_frontend({"in/bad.dat", "--dir", "out"});
    EXPECT_EQ(r.status, 42) << r.output;
    EXPECT_NE(r.output.find("     INPUT ERROR IN SECTION S3 (PILE CAP), LINE 6, ITEM 3: REAL NUMBER "
                            "EXPECTED, FOUND 'X'\n"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("    READ ERROR IN THE INPUT DATA FILE\n"), std::string::npos) << r.output;
}

// A refused input (a value that cannot be read, a count beyond its table, a
// reference to an entry that does not exist): after the end message the
// console says that no analysis ran, before the line naming the end code.
TEST_F(Frontend, RefusedInputSaysThatNoAnalysisRan) {
    const std::string row2d = read_file(std::string(KESTA_SOURCE_DIR) + "/examples/row2d.dat");
    const struct {
        std::string input, from, to;
        int code;
    } cases[] = {
        {test::MINIMAL_INPUT, "PILE CAP\n0 0 0 0 0 0\n", "PILE CAP\n0 0 X 0 0 0\n", 42},
        {test::MINIMAL_INPUT, "PILE ARRANGEMENT\n0\n", "PILE ARRANGEMENT\n2501\n", 43},
        {row2d, "2\n2 2 1 0 0 0 1\n", "2\n2 2 7 0 0 0 1\n", 44},
    };
    for (const auto& c : cases) {
        std::string input = c.input;
        ASSERT_NE(input.find(c.from), std::string::npos) << c.code;
        input.replace(input.find(c.from), c.from.size(), c.to);
        write_file("in/refused.dat", input);
        const Outcome r = run_frontend({"in/refused.dat", "--dir", "out"});
        EXPECT_EQ(r.status, c.code) << r.output;
        const std::string said = "\n No analysis ran: the input data file was refused.\n"
                                 " The run ended with end code " + std::to_string(c.code) + ": ";
        const std::size_t at = r.output.find(said);
        EXPECT_NE(at, std::string::npos) << r.output;
        EXPECT_LT(r.output.find("     * ERROR IN ANALYSIS *\n"), at) << r.output;
        EXPECT_EQ(r.output.find("Status of the analyses"), std::string::npos) << r.output;
    }
}

TEST_F(Frontend, PathsOfTheWrongKindAreNamedForWhatTheyAre) {
    const struct {
        std::vector<std::string> args;
        const char* message;
    } cases[] = {
        {{"in", "--dir", "out"}, "the input data file in is a directory"},
        {{"/dev/null", "--dir", "out"}, "the input data file /dev/null is not a regular file"},
        {{"in/missing.dat", "--dir", "out"}, "the input data file in/missing.dat does not exist"},
        {{"in/small.dat", "--dir", "in/small.dat"}, "the run directory in/small.dat is not a directory"},
        {{"in/small.dat", "--dir", "nowhere"},
         "the run directory nowhere does not exist; create it first (mkdir -p nowhere) or leave out --dir to "
         "write into the current directory"},
    };
    for (const auto& c : cases) {
        const Outcome r = run_frontend(c.args);
        EXPECT_EQ(r.status, 66) << c.message << "\n" << r.output;
        EXPECT_EQ(r.output, "kesta: " + std::string(c.message) + "\n");
    }
}

// Holds the run of `st` (group3d in out/) at a known point: once it is seen
// copying the long moment-curvature report into its echo, its process is
// stopped (SIGSTOP) there.  Empty when it is held; else what happened
// instead (the front end ended first, the copy was not seen within the
// bound, the process could not be stopped), the front end then killed and
// collected.
std::string hold_copying_report(const Started& st) {
    int status = 0;
    bool ended = false;
    const auto gone = [&] { return ended = waitpid(st.pid, &status, WNOHANG) == st.pid; };
    std::string missed;
    if (!test::wait_for_report_copy("out/group3d.ech", gone)) {
        missed = ended ? "the front end ended before its copy of the report was seen"
                       : "the copy of the report was not seen within the bound";
    } else if (kill(st.pid, SIGSTOP) != 0 || waitpid(st.pid, &status, WUNTRACED) != st.pid) {
        missed = "the front end could not be stopped";
    } else if (!WIFSTOPPED(status)) {
        ended = true;
        missed = "the front end ended before it was stopped";
    } else {
        return {};
    }
    if (!ended) kill(st.pid, SIGKILL);
    const Outcome r = finish_frontend(st);
    return missed + "\n" + r.output;
}

// The echo writes each line of the long report as "M " and holds 64 KiB
// unwritten at most.
constexpr std::size_t LONG_REPORT_ECHO = 3 * test::LONG_REPORT_LINES;

// Where a held run stands in its copy: a held run is let go with more than
// half of the copy to go (a generous bound of how quickly the test stops
// it once it is seen copying), so a stop request that comes when it goes
// on is seen by one of the copy's many polls.
bool held_early_in_the_copy(std::string& why) {
    const std::size_t written = fs::file_size("out/group3d.ech");
    why = "held at " + std::to_string(written) + " bytes of the echo";
    return written + 64 * 1024 < LONG_REPORT_ECHO / 2;
}

// Starts group3d in out/ on the long report and holds it early in its copy
// (hold_copying_report).  The hold is a race the test can lose on a loaded
// machine, where the copy may pass half its length before the stop reaches
// it: such a start is killed and made again, up to HOLD_ATTEMPTS times.
// `missed` is empty when the returned run is held early; else what
// happened at the last attempt.
constexpr int HOLD_ATTEMPTS = 5;
Started start_held_early(const std::string& report, std::string& missed) {
    for (int attempt = 1;; ++attempt) {
        std::error_code ec;
        fs::remove("out/group3d.ech", ec);  // the echo of the run before holds the copy
        write_file("out/group3d.mph", report);
        Started st = start_frontend({std::string(KESTA_SOURCE_DIR) + "/examples/group3d.dat", "--dir", "out"});
        if (st.pid <= 0) {
            missed = "the front end could not be started";
            return st;
        }
        missed = hold_copying_report(st);
        if (!missed.empty()) return st;
        if (held_early_in_the_copy(missed)) {
            missed.clear();
            return st;
        }
        kill(st.pid, SIGKILL);
        kill(st.pid, SIGCONT);
        finish_frontend(st);
        if (attempt == HOLD_ATTEMPTS) return st;
    }
}

// Reads the output of `st` into `got` until it holds `text` or `bound` has
// passed (or the output ended); whether it holds it.
bool read_until(const Started& st, std::string& got, const std::string& text, std::chrono::seconds bound) {
    using clock = std::chrono::steady_clock;
    const auto until = clock::now() + bound;
    char buf[4096];
    while (got.find(text) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - clock::now()).count();
        pollfd p{st.out, POLLIN, 0};
        if (left <= 0 || poll(&p, 1, static_cast<int>(left)) <= 0) return false;
        const ssize_t n = read(st.out, buf, sizeof buf);
        if (n <= 0) return false;
        got.append(buf, static_cast<std::size_t>(n));
    }
    return true;
}

TEST_F(Frontend, InterruptAsksTheRunToStop) {
    // A moment-curvature report of as many lines as a copy takes: the run
    // polls the stop request while it copies the report into the echo, and
    // is held there while the interrupt is sent.
    std::string missed;
    Started st = start_held_early(test::long_report(), missed);
    ASSERT_EQ(missed, "");
    kill(st.pid, SIGINT);
    kill(st.pid, SIGCONT);
    using clock = std::chrono::steady_clock;
    auto wait_for = [](auto done) {
        const auto end = clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return true;
    };
    // The request is written by the signal handler.
    EXPECT_TRUE(wait_for([] { return read_file("out/group3d.stp") == "1\n"; }));
    const std::string output = test::read_all(st.out);
    int status = 0;
    waitpid(st.pid, &status, 0);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 4) << output;
    EXPECT_NE(output.find("      *** ANALYSIS STOPPED BY USER ***\n"), std::string::npos) << output;
    EXPECT_NE(output.find(" The run ended with end code 4: *** ANALYSIS STOPPED BY USER ***\n"), std::string::npos)
        << output;
    const std::string results = read_file("out/group3d.out");
    EXPECT_NE(results.find("      \n      *** ANALYSIS STOPPED BY USER ***\n"), std::string::npos);
    const std::string echo = read_file("out/group3d.ech");
    EXPECT_LT(echo.size(), LONG_REPORT_ECHO) << "stopped during the copy";
    EXPECT_EQ(echo.find("* TABLE K *"), std::string::npos);
}

// A moment-curvature report that never ends, a named pipe fed by a writer
// or a device: refused at once, with its record, before the run opens it.
TEST_F(Frontend, EndlessMomentCurvatureReportIsRefusedWithItsRecord) {
    const std::string input = std::string(KESTA_SOURCE_DIR) + "/examples/group3d.dat";
    for (const bool pipe_fed : {true, false}) {
        std::error_code ec;
        fs::remove("out/group3d.mph", ec);
        std::atomic<bool> done{false};
        std::thread writer;
        if (pipe_fed) {
            ASSERT_EQ(mkfifo("out/group3d.mph", 0600), 0);
            writer = std::thread([&done] {
                const int w = open("out/group3d.mph", O_RDWR | O_NONBLOCK);
                if (w < 0) return;
                while (!done)
                    if (write(w, "MPH\n", 4) < 0) std::this_thread::sleep_for(std::chrono::milliseconds(1));
                close(w);
            });
        } else {
            fs::create_symlink("/dev/zero", "out/group3d.mph");
        }
        const Outcome r = run_frontend({input, "--dir", "out"});
        done = true;
        if (writer.joinable()) writer.join();
        EXPECT_EQ(r.status, 41) << r.output;
        EXPECT_NE(r.output.find("     CANNOT OPEN THE FILE OF RECORD 27 OF NAMES.DAT: 'group3d.mph' IS NOT "
                                "A REGULAR FILE\n"),
                  std::string::npos)
            << r.output;
        EXPECT_NE(r.output.find(" The run ended with end code 41: A FILE NAMED IN NAMES.DAT CANNOT BE OPENED\n"),
                  std::string::npos)
            << r.output;
        EXPECT_EQ(read_file("out/group3d.ech"), "");
    }
}

// A directory in the place of each file that the analysis opens for each
// use (the flexibility and stiffness scratch files of a flexibility
// estimation, the envelope scratch, the equivalent-stiffness file, the
// stiffness-matrix log, the pile-warning scratch): the run ends with the
// write code, the runtime log names the record and the file, and the front
// end shows that line and exits with the code.
TEST_F(Frontend, PerUseFileThatCannotBeOpenedEndsTheRunWithItsRecord) {
    // The wind case of the small example as a flexibility estimation.
    std::string deck = read_file(std::string(KESTA_SOURCE_DIR) + "/tests/run/fixtures/group3d_small.dat");
    const std::string wind = "\n4 0 0 0 0 0 1 0\n";
    ASSERT_NE(deck.find(wind), std::string::npos);
    deck.replace(deck.find(wind), wind.size(), "\n4 1 1 0 0 0 1 0\n");
    write_file("in/est.dat", deck);
    const io::RunFile rows[] = {io::run_file(io::F_FLXSC), io::run_file(io::F_STFSC), io::run_file(io::F_ENVSC),
                                io::run_file(io::F_EQSTF), io::run_file(io::F_STFMX), io::run_file(io::F_WARNS)};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.ext);
        const std::string name = std::string("est") + row.ext;
        fs::remove("out/" + name);  // left by the run before
        fs::create_directory("out/" + name);
        const Outcome r = run_frontend({"in/est.dat", "--dir", "out"});
        fs::remove("out/" + name);
        EXPECT_EQ(r.status, 47) << r.output;
        EXPECT_NE(r.output.find("     CANNOT OPEN THE FILE OF RECORD " + std::to_string(row.record) +
                                " OF NAMES.DAT: '" + name + "'\n"),
                  std::string::npos)
            << r.output;
        EXPECT_NE(r.output.find(" The run ended with end code 47: A FILE OF THE RUN COULD NOT BE WRITTEN\n"),
                  std::string::npos)
            << r.output;
    }
    // Without them the same run completes.
    EXPECT_EQ(run_frontend({"in/est.dat", "--dir", "out"}).status, 0);
}

// Ctrl-C with a named pipe in the place of the stop-request file (put there
// while the run is held copying a long report): the front end neither waits
// for a reader nor dies of SIGPIPE, says that it could not write the
// request, and the run goes on to its end (the report is cut once that is
// said, so the copy ends at its next read).  With a reader on the pipe,
// nothing is written into it either: the engine's poll reads only a regular
// file.
TEST_F(Frontend, StopRequestIntoANamedPipeIsNotDeliveredAndSaysSo) {
    const std::string report = test::long_report();
    using clock = std::chrono::steady_clock;
    for (const bool reader : {false, true}) {
        SCOPED_TRACE(reader ? "a reader on the pipe" : "no reader");
        std::error_code ec;
        std::string missed;
        Started st = start_held_early(report, missed);
        ASSERT_EQ(missed, "");
        int status = 0;
        bool ended = false;
        // The guard's grace outlasts the bound below: it never drains the
        // pipe before the test reads it.
        test::FifoGuard pipes(std::chrono::seconds(150));
        const bool swapped = pipes.swap_in("out/group3d.stp");
        const int held = reader ? open("out/group3d.stp", O_RDONLY | O_NONBLOCK) : -1;
        kill(st.pid, SIGINT);
        kill(st.pid, SIGCONT);
        EXPECT_TRUE(swapped);
        // The front end says so while the run goes on; a handler that
        // waited for a reader would hold it, and the test then kills it.
        std::string output;
        const std::string said = "kesta: cannot write the stop request ";
        EXPECT_TRUE(read_until(st, output, said, std::chrono::seconds(60))) << output;
        fs::resize_file("out/group3d.mph", 0, ec);
        const auto bound = clock::now() + std::chrono::seconds(60);
        while (!(ended = waitpid(st.pid, &status, WNOHANG) == st.pid) && clock::now() < bound)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        if (!ended) {
            kill(st.pid, SIGKILL);
            waitpid(st.pid, &status, 0);
        }
        output += test::read_all(st.out);
        EXPECT_TRUE(ended) << output;
        ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0)
                                       << "\n" << output;
        EXPECT_EQ(WEXITSTATUS(status), 0) << output;
        EXPECT_NE(output.find(said), std::string::npos) << output;
        if (held >= 0) {
            char buf[4096];
            EXPECT_EQ(read(held, buf, sizeof buf), 0);  // nothing was written into the pipe
            close(held);
        }
        fs::remove("out/group3d.stp", ec);
    }
}

// The front end ignores SIGPIPE: with its output going into a pipe that
// nobody reads any more, it still ends with the run's code instead of
// being killed at its first message.
TEST_F(Frontend, OutputIntoAClosedPipeLeavesTheExitStatus) {
    int fd[2];
    ASSERT_EQ(pipe(fd), 0);
    close(fd[0]);
    Started st = start_frontend({"in/small.dat", "--dir", "out"}, nullptr, fd[1]);
    close(fd[1]);
    ASSERT_GT(st.pid, 0);
    int status = 0;
    ASSERT_EQ(waitpid(st.pid, &status, 0), st.pid);
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
    EXPECT_EQ(WEXITSTATUS(status), 0);
    EXPECT_EQ(read_file("out/small.log").find("ERROR"), std::string::npos);
}

// A file-size limit: the front end ignores the signal of a write beyond it,
// so the engine sees the write refused and ends with 47, naming the files;
// the front end exits with 47 and never calls the run completed.
TEST_F(Frontend, FileSizeLimitEndsTheRunWithTheWriteCode) {
    const std::string input = std::string(KESTA_SOURCE_DIR) + "/examples/group3d.dat";
    const Limit limit{RLIMIT_FSIZE, test::SMALL_LIMIT};
    const Outcome r = run_frontend({input, "--dir", "out"}, nullptr, &limit);
    EXPECT_EQ(r.status, 47) << r.output;
    const std::string out = fs::canonical("out").string();
    // The files that reached the limit first (the t-z tables, the axial
    // curve report), each by its number and path.
    EXPECT_NE(r.output.find("     CANNOT WRITE FILE 20 OF RECORD 14 OF NAMES.DAT: '" + out + "/group3d.axc'\n"),
              std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("     A FILE OF THE RUN COULD NOT BE WRITTEN\n"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Every analysis completed."), std::string::npos) << r.output;
    EXPECT_NE(r.output.find(" The run ended with end code 47: A FILE OF THE RUN COULD NOT BE WRITTEN\n"),
              std::string::npos)
        << r.output;
    EXPECT_LE(fs::file_size("out/group3d.axc"), 32u * 1024u);
}

// The runtime log's line that explains a refused plate model reaches the
// console: an analysis run of the flexible cap without its plate deck.
// A plate analysis without its deck: the refusal is shown once (the
// engine's line in the runtime log, which the front end shows; the console
// gets no second copy from the engine's standard error stream).
TEST_F(Frontend, PlateModelRefusalShowsItsReason) {
    const Outcome r = run_frontend({std::string(KESTA_SOURCE_DIR) + "/tests/run/fixtures/flexana.dat", "--dir", "out"});
    EXPECT_EQ(r.status, 46) << r.output;
    EXPECT_NE(r.output.find("\n *** PLATE "), std::string::npos) << r.output;
    const std::string refusal = " *** PLATE ANALYSIS REFUSED: THE PLATE DECK ";
    const std::size_t first = r.output.find(refusal);
    ASSERT_NE(first, std::string::npos) << r.output;
    EXPECT_EQ(r.output.find(refusal, first + 1), std::string::npos) << r.output;
    // The point's case was analysed up to the refusal: the summary names it,
    // and nothing says that no analysis ran.
    EXPECT_NE(r.output.find(" Not completed:\n     LOAD CASE 1 "), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("No analysis ran"), std::string::npos) << r.output;
    EXPECT_LT(r.output.find("\n *** PLATE "), r.output.find("     PLATE MODEL OF THE FLEXIBLE CAP REFUSED\n"))
        << r.output;
    EXPECT_NE(r.output.find(" The run ended with end code 46: PLATE MODEL OF THE FLEXIBLE CAP REFUSED\n"),
              std::string::npos)
        << r.output;
}

// The OpenMP runtime ends the program when it cannot start the threads of a
// parallel region (a stack larger than the process may map), after its own
// message (the runtime this build links, the front end's too): GCC's
// exits, LLVM's aborts.  The front end says so and exits with 71.  The
// runtime writes its message in pieces, and the front end's progress line
// may come between them: each piece is looked for on its own.
std::string rows_for_a_team();
std::vector<std::string> runtime_thread_message();

TEST_F(Frontend, RuntimeThatCannotStartItsThreadsIsNamed) {
    // A sanitizer's shadow memory does not fit under an address-space limit.
#ifdef KESTA_TEST_SANITIZED
    GTEST_SKIP() << "a sanitizer's shadow memory does not fit under the address-space limit";
#endif
    // A team of two threads, whatever the test's own thread limit.
    if (front::processor_count() < 2) GTEST_SKIP() << "needs two processors";
    const std::string input = rows_for_a_team();
    ASSERT_FALSE(input.empty());
    write_file("in/rows.dat", input);
    Environment env({"OMP_STACKSIZE=4096G", "OMP_THREAD_LIMIT=2", "OMP_WAIT_POLICY=passive"});
    const Limit limit{RLIMIT_AS, rlim_t{32} << 30};
    const Outcome r = run_frontend({"in/rows.dat", "--dir", "out", "--threads", "2"}, env.get(), &limit);
    EXPECT_EQ(r.status, 71) << r.output;
    EXPECT_NE(r.output.find("kesta: the OpenMP runtime ended the program during the run"), std::string::npos)
        << r.output;
    const std::vector<std::string> runtime = runtime_thread_message();
    ASSERT_FALSE(runtime.empty()) << "no OpenMP runtime of a known name is loaded";
    for (const std::string& piece : runtime)
        EXPECT_NE(r.output.find(piece), std::string::npos) << piece << "\n" << r.output;
}

// The summary after the end message and the exit status it gives.
TEST_F(Frontend, SummaryOfTheStatusFileGivesTheExitStatus) {
    const std::string fixtures = std::string(KESTA_SOURCE_DIR) + "/tests/frontend/fixtures/";
    const struct {
        std::string input;
        int status;
        std::vector<std::string> shown, absent;
    } cases[] = {
        {std::string(KESTA_SOURCE_DIR) + "/examples/row2d.dat", 0,
         {"     ANALYSIS COMPLETED\n", "     1 x  1 ANALYSIS COMPLETED\n Every analysis completed.\n"},
         {"Not completed"}},
        // A skipped case does not count against the run; envelopes complete.
        {fixtures + "skipped2d.dat", 0,
         {"     1 x  1 ANALYSIS COMPLETED\n     2 x  1 CALCULATED AND PRINTED\n"
          "     1 x  9 ANALYSIS NOT PERFORMED\n Every analysis completed.\n"},
         {"Not completed"}},
        {fixtures + "outcomes2d.dat", 80,
         {"     1 x  6 NO CONVERGENCE ON PILES\n     1 x  9 ANALYSIS NOT PERFORMED\n",
          " Not completed:\n     LOAD CASE 2 (WALL LOAD, ONE PILE ITERATION): 6 NO CONVERGENCE ON PILES\n"
          " Results: "},
         {"LOAD CASE 1 (", "LOAD CASE 3 (", "ENV"}},
        // One pinned pile leaves the cap's rotation free.
        {fixtures + "pinned2d.dat", 80,
         {" Not completed:\n     LOAD CASE 1 (WALL LOAD, STATIC): 7 SINGULAR STIFFNESS MATRIX\n"},
         {"Every analysis completed"}},
    };
    for (const auto& c : cases) {
        const Outcome r = run_frontend({c.input, "--dir", "out"});
        const std::string base = fs::path(c.input).stem().string();
        EXPECT_EQ(r.status, c.status) << base << "\n" << r.output;
        const std::string out = fs::canonical("out").string();
        const std::string files = " Status of the analyses (" + out + "/" + base + ".sta):\n";
        const std::size_t end = r.output.find("     Number Processors :");
        const std::size_t at = r.output.find(files);
        EXPECT_TRUE(end != std::string::npos && at != std::string::npos && end < at) << r.output;
        EXPECT_NE(r.output.find(" Results: " + out + "/" + base + ".out\n"), std::string::npos) << r.output;
        for (const std::string& text : c.shown) EXPECT_NE(r.output.find(text), std::string::npos) << base << ": " << text << "\n" << r.output;
        for (const std::string& text : c.absent) EXPECT_EQ(r.output.find(text), std::string::npos) << base << ": " << text << "\n" << r.output;
    }
}

// A target-deflection search whose last allowed analysis is 11 % off its
// target: outside a tolerance of 5 %, it did not complete (exit 80) though
// the status file calls it completed; within 12 %, it did.
TEST_F(Frontend, SearchAtItsLimitOutsideItsToleranceDidNotComplete) {
    const std::string fixture = std::string(KESTA_SOURCE_DIR) + "/tests/frontend/fixtures/search3d.dat";
    const std::string listed =
        " Not completed:\n     LOAD CASE 2 (WIND ALONG Y, STIFFNESS AT A TARGET DEFLECTION): SEARCH AT "
        "ITS ITERATION LIMIT, POINT 1: COMPUTED DEF. 0.0004, TARGET DEF. 0.0005, ERROR 11.0237 % > "
        "TOLERANCE 5.0000 %\n";
    const Outcome r = run_frontend({fixture, "--dir", "out"});
    EXPECT_EQ(r.status, 80) << r.output;
    EXPECT_NE(r.output.find(listed), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("     5 x  1 ANALYSIS COMPLETED\n"), std::string::npos) << r.output;

    std::vector<std::string> lines = test::lines_of(read_file(fixture));
    ASSERT_EQ(lines.at(41), "5.0");  // the search's tolerance (%)
    lines.at(41) = "12.0";
    std::string wide;
    for (const std::string& l : lines) wide += l + "\n";
    write_file("in/wide.dat", wide);
    const Outcome w = run_frontend({"in/wide.dat", "--dir", "out"});
    EXPECT_EQ(w.status, 0) << w.output;
    EXPECT_NE(w.output.find(" Every analysis completed.\n"), std::string::npos) << w.output;
}

// Piles that fail in bearing under a combination: the count of the results
// file's warnings after the summary.
TEST_F(Frontend, CapacityWarningsAreCountedByCase) {
    const Outcome r = run_frontend(
        {std::string(KESTA_SOURCE_DIR) + "/tests/frontend/fixtures/bearing3d.dat", "--dir", "out"});
    EXPECT_NE(r.output.find(" Capacity warnings in the results file:\n"
                            "     LOAD COMB. 1 (1.2 DEAD + 1.0 WIND): 9 in bearing\n"),
              std::string::npos)
        << r.output;
    const Outcome clean = run_frontend({std::string(KESTA_SOURCE_DIR) + "/examples/claysand3d.dat",
                                        "--dir", "out"});
    EXPECT_EQ(clean.status, 0) << clean.output;
    EXPECT_EQ(clean.output.find("Capacity warnings"), std::string::npos) << clean.output;
}

// A layer whose soil code is not in the table of criteria is refused at
// reading: the console shows the refusal, and no count of soil-code
// warnings follows.
TEST_F(Frontend, SoilCodeOutsideTheTableIsRefused) {
    std::vector<std::string> lines =
        test::lines_of(read_file(std::string(KESTA_SOURCE_DIR) + "/examples/row2d.dat"));
    lines.at(51) = "2 " + std::to_string(test::NO_ROW_CODE);
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    write_file("in/norow.dat", text);
    const Outcome r = run_frontend({"in/norow.dat", "--dir", "out"});
    EXPECT_EQ(r.status, IERR_READ) << r.output;
    EXPECT_NE(r.output.find("INPUT ERROR IN SECTION S10 (SOIL LAYERS), LINE 52, ITEM 2: LSOILI (THE SOIL "
                            "CRITERION) = " + std::to_string(test::NO_ROW_CODE) + ": IT MUST LIE IN 1 TO " +
                                std::to_string(test::NO_ROW_CODE - 1)),
              std::string::npos)
        << r.output;
    EXPECT_EQ(r.output.find("Soil-code warnings"), std::string::npos) << r.output;
    const Outcome clean =
        run_frontend({std::string(KESTA_SOURCE_DIR) + "/examples/row2d.dat", "--dir", "out"});
    EXPECT_EQ(clean.status, 0) << clean.output;
    EXPECT_EQ(clean.output.find("Soil-code warnings"), std::string::npos) << clean.output;
}

TEST_F(Frontend, EngineEndCodeStaysTheExitStatus) {
    // A pile that reaches below the soil profile ends the run before the
    // analysis: its end code, and no summary of analyses that never ran.
    std::string input = read_file(std::string(KESTA_SOURCE_DIR) + "/examples/row2d.dat");
    const std::string length = "50 15.0 1\n0.0 15.0 1\n";
    ASSERT_NE(input.find(length), std::string::npos);
    input.replace(input.find(length), length.size(), "50 40.0 1\n0.0 40.0 1\n");
    write_file("in/deep.dat", input);
    const Outcome r = run_frontend({"in/deep.dat", "--dir", "out"});
    EXPECT_EQ(r.status, 23) << r.output;
    EXPECT_NE(r.output.find("     * ERROR IN ANALYSIS *\n"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Status of the analyses"), std::string::npos) << r.output;
}

// Rows of piles enough for a team (PARALLEL_MIN_PILES, 1 m apart): the
// automatic thread count of a case is at least 4 on six or more processors.
std::string rows_for_a_team() {
    std::string input = read_file(std::string(KESTA_SOURCE_DIR) + "/examples/row2d.dat");
    const std::string rows =
        "2\n2 2 1 0 0 0 1\n0.0 1.5 1.0 1.0 1.0\n1.0 -1.0 0.0 0.0\n2 2 1 0 0 0 1\n0.0 1.5 0.8 1.0 1.0\n1.0 1.0 10.0 0.0\n";
    const std::size_t at = input.find(rows);
    if (at == std::string::npos) return {};
    std::string many = std::to_string(PARALLEL_MIN_PILES) + "\n";
    for (int k = 0; k < PARALLEL_MIN_PILES; ++k) {
        char y[32];
        std::snprintf(y, sizeof y, "%.1f", k - 0.5 * (PARALLEL_MIN_PILES - 1));
        many += "2 2 1 0 0 0 1\n0.0 1.5 1.0 1.0 1.0\n1.0 " + std::string(y) + " 0.0 0.0\n";
    }
    return input.replace(at, rows.size(), many);
}

// The message of the OpenMP runtime loaded in this process when it cannot
// start a team's threads, as the pieces the runtime writes one by one
// (GCC's its name, then the text; LLVM's the whole text at once); none for
// a runtime of another name.
std::vector<std::string> runtime_thread_message() {
    std::vector<std::string> message;
    dl_iterate_phdr(
        [](dl_phdr_info* info, std::size_t, void* data) {
            const std::string name = info->dlpi_name ? info->dlpi_name : "";
            std::vector<std::string>& m = *static_cast<std::vector<std::string>*>(data);
            if (name.find("/libgomp.so") != std::string::npos)
                m = {"libgomp: ", "Thread creation failed"};
            else if (name.find("/libomp.so") != std::string::npos)
                m = {"OMP: Error #34: System unable to allocate necessary resources for OMP thread"};
            return 0;
        },
        &message);
    return message;
}

std::vector<std::string> environment_of(pid_t pid) {
    const std::string text = read_file("/proc/" + std::to_string(pid) + "/environ");
    std::vector<std::string> vars;
    for (std::size_t a = 0, z; a < text.size(); a = z + 1) {
        z = text.find('\0', a);
        if (z == std::string::npos) z = text.size();
        vars.push_back(text.substr(a, z - a));
    }
    return vars;
}

bool has(const std::vector<std::string>& vars, const std::string& var) {
    return std::find(vars.begin(), vars.end(), var) != vars.end();
}

TEST_F(Frontend, ThreadCapHoldsInEveryLoop) {
    // Three threads at most: more than the processors would be reduced.
    if (front::processor_count() < 3) GTEST_SKIP() << "needs three processors";
    const std::string input = rows_for_a_team();
    ASSERT_FALSE(input.empty());
    write_file("in/rows.dat", input);
    // The runtime shows its settings as it starts (the last time in the
    // program the front end restarted with the cap in place), and the size
    // of each team as it forms: no region of the run has more threads than
    // the cap, and the pile loops have that many.
    Environment env({"OMP_DISPLAY_ENV=TRUE", "OMP_DISPLAY_AFFINITY=TRUE", "OMP_AFFINITY_FORMAT=kesta team %L %n %N"});
    for (int n : {1, 2, 3}) {
        SCOPED_TRACE("--threads " + std::to_string(n));
        const Outcome r = run_frontend({"in/rows.dat", "--dir", "out", "--threads", std::to_string(n)}, env.get());
        EXPECT_EQ(r.status, 0) << r.output;
        int largest = 0;
        std::string limit;
        for (const std::string& line : test::lines_of(r.output)) {
            int level = 0, thread = 0, size = 0;
            if (std::sscanf(line.c_str(), "kesta team %d %d %d", &level, &thread, &size) == 3) {
                EXPECT_LE(size, n) << line;
                largest = std::max(largest, size);
            }
            if (line.find("OMP_THREAD_LIMIT") != std::string::npos) limit = line;
        }
        if (n > 1) {
            EXPECT_EQ(largest, n) << r.output;
        }
        EXPECT_NE(limit.find("'" + std::to_string(n) + "'"), std::string::npos) << limit << "\n" << r.output;
        const std::string log = read_file("out/rows.log");
        const std::string line = "     Number Processors :  " + std::to_string(n) + "/ " + std::to_string(n) + "\n";
        EXPECT_NE(log.find(line), std::string::npos) << log;
    }
}

TEST_F(Frontend, ThreadsBeyondTheProcessorsAreReduced) {
    const Outcome r = run_frontend({"in/small.dat", "--dir", "out", "--threads", "999"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_NE(r.output.find("kesta: --threads 999 is more than the "), std::string::npos) << r.output;
    const std::string log = read_file("out/small.log");
    EXPECT_EQ(log.find("**"), std::string::npos) << log;
    const int procs = front::processor_count();
    char want[64];
    std::snprintf(want, sizeof want, "     Number Processors : %2d/%2d\n", 1, procs);
    if (procs < 100) {
        EXPECT_NE(log.find(want), std::string::npos) << log;
    }
}

// The environment of the test without the variables of the runtime's
// waiting behaviour, plus `extra`.
std::vector<std::string> plain_environment(const std::vector<std::string>& extra) {
    std::vector<std::string> vars;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        bool wait = false;
        for (const char* name : {"OMP_WAIT_POLICY=", "GOMP_SPINCOUNT=", "KMP_BLOCKTIME=", "KMP_LIBRARY="})
            wait = wait || v.rfind(name, 0) == 0;
        if (!wait) vars.push_back(v);
    }
    vars.insert(vars.end(), extra.begin(), extra.end());
    return vars;
}

// The environment the run has: the process of the front end is held while
// the run copies a long moment-curvature report (the program re-executed
// itself with its variables in place before the run began) and its
// environment read then; the report is cut and the run goes on to its end.
TEST_F(Frontend, IdleThreadsWaitBlockedUnlessTheUserChose) {
    const std::string report = test::long_report();
    const struct {
        std::vector<std::string> extra;
        std::string present, absent;
    } cases[] = {
        {{}, "OMP_WAIT_POLICY=passive", ""},
        {{"GOMP_SPINCOUNT=1000"}, "GOMP_SPINCOUNT=1000", "OMP_WAIT_POLICY=passive"},
        {{"OMP_WAIT_POLICY=active"}, "OMP_WAIT_POLICY=active", "OMP_WAIT_POLICY=passive"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.present);
        std::vector<std::string> vars = plain_environment(c.extra);
        std::vector<char*> env;
        for (std::string& v : vars) env.push_back(v.data());
        env.push_back(nullptr);
        std::error_code ec;
        fs::remove("out/group3d.ech", ec);  // the echo of the run before holds the copy
        write_file("out/group3d.mph", report);
        Started st = start_frontend(
            {std::string(KESTA_SOURCE_DIR) + "/examples/group3d.dat", "--dir", "out", "--threads", "2"}, env.data());
        ASSERT_GT(st.pid, 0);
        const std::string missed = hold_copying_report(st);
        ASSERT_EQ(missed, "");
        const std::vector<std::string> run_env = environment_of(st.pid);
        fs::resize_file("out/group3d.mph", 0, ec);
        kill(st.pid, SIGCONT);
        const Outcome r = finish_frontend(st);
        EXPECT_EQ(r.status, 0) << r.output;
        ASSERT_FALSE(run_env.empty());
        EXPECT_TRUE(has(run_env, "OMP_THREAD_LIMIT=2"));
        EXPECT_TRUE(has(run_env, c.present)) << c.present;
        if (!c.absent.empty()) {
            EXPECT_FALSE(has(run_env, c.absent)) << c.absent;
        }
    }
}

TEST_F(Frontend, ProgressIsOneLineWhenNotATerminalEachMessageALine) {
    const Outcome r = run_frontend({std::string(KESTA_SOURCE_DIR) + "/examples/row2d.dat", "--dir", "out"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find('\r'), std::string::npos);
    EXPECT_EQ(r.output.find("\x1b"), std::string::npos);
    // Every message a line of its own, the last one before the end message.
    const std::size_t end = r.output.find("     ANALYSIS COMPLETED\n");
    ASSERT_NE(end, std::string::npos) << r.output;
    EXPECT_EQ(r.output.rfind("- ANALYSIS FOR LOAD CASE   1/  1 FINISHED\n", end),
              end - std::string("- ANALYSIS FOR LOAD CASE   1/  1 FINISHED\n").size())
        << r.output;
    EXPECT_EQ(r.output.find("\n STEP:"), std::string::npos) << r.output;
}

TEST_F(Frontend, ProgressOnATerminalIsOneLineRewrittenInPlace) {
    const int master = posix_openpt(O_RDWR | O_NOCTTY);
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) {
        if (master >= 0) close(master);
        GTEST_SKIP() << "no pseudo-terminal";
    }
    const int slave = open(ptsname(master), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    const Started st = start_frontend({std::string(KESTA_SOURCE_DIR) + "/examples/row2d.dat", "--dir", "out"},
                                      nullptr, slave);
    close(slave);
    ASSERT_GE(st.pid, 0);
    // Reading the master ends with an error once the last slave is closed.
    const std::string output = test::read_all(master);
    const Outcome r = finish_frontend(st);
    EXPECT_EQ(r.status, 0) << output;
    const std::size_t end = output.find("     ANALYSIS COMPLETED");
    ASSERT_NE(end, std::string::npos) << output;
    const std::string progress = output.substr(0, end);
    // Every message rewrites the one line; the line ends before the end message.
    EXPECT_EQ(progress.rfind("\r- ANALYSIS ", 0), 0u) << progress;
    EXPECT_GE(std::count(progress.begin(), progress.end(), '\x1b'), 1);
    EXPECT_EQ(std::count(progress.begin(), progress.end(), '\x1b'),
              std::count(progress.begin(), progress.end(), '\r') - 1);
    EXPECT_EQ(std::count(progress.begin(), progress.end(), '\n'), 1) << progress;
    EXPECT_EQ(progress.substr(progress.size() - 2), "\r\n");
}

}  // namespace
}  // namespace kesta
