// The stand-in front end as a program: the run directory it prepares, the
// thread count it passes on, the end message and exit status, and its
// refusal of unusable command lines.
#include <gtest/gtest.h>
#include <fcntl.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <thread>

#include <filesystem>
#include <string>
#include <vector>

#include "tests/run/run_fixture.h"
#include "tests/support/tempdir.h"

extern char** environ;

namespace kesta {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::write_file;

struct Outcome {
    int status = -1;     // exit status, -1 when the program did not exit normally
    std::string output;  // standard output and standard error together
};

// A started front end: its process and the read end of its output.
struct Started {
    pid_t pid = -1;
    int out = -1;
};

// Starts the front end with `args`, without a shell.
Started start_frontend(const std::vector<std::string>& args) {
    std::vector<std::string> argv_s = {KESTA_FRONTEND};
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argv_s) argv.push_back(a.data());
    argv.push_back(nullptr);

    Started st;
    int fd[2];
    if (pipe(fd) != 0) return st;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, fd[1], 1);
    posix_spawn_file_actions_adddup2(&actions, fd[1], 2);
    posix_spawn_file_actions_addclose(&actions, fd[0]);
    posix_spawn_file_actions_addclose(&actions, fd[1]);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    close(fd[1]);
    if (rc != 0) {
        close(fd[0]);
        return st;
    }
    st.pid = pid;
    st.out = fd[0];
    return st;
}

// Collects the output of a started front end and waits for its exit.
Outcome finish_frontend(Started st) {
    Outcome out;
    if (st.pid < 0) return out;
    char buf[4096];
    for (ssize_t n; (n = read(st.out, buf, sizeof buf)) > 0;)
        out.output.append(buf, static_cast<std::size_t>(n));
    close(st.out);
    int status = 0;
    waitpid(st.pid, &status, 0);
    if (WIFEXITED(status)) out.status = WEXITSTATUS(status);
    return out;
}

Outcome run_frontend(const std::vector<std::string>& args) {
    return finish_frontend(start_frontend(args));
}

std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    for (std::size_t nl; (nl = text.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(text.substr(start, nl - start));
    return lines;
}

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

    const std::vector<std::string> names = lines_of(read_file("out/Names.dat"));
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
        int status;
        const char* end;
    } cases[] = {
        {"group3d", 0, "     ANALYSIS COMPLETED\n"},
        {"row2d", 0, "     ANALYSIS COMPLETED\n"},
        {"claysand3d", 0, "     ANALYSIS COMPLETED\n"},
    };
    for (const auto& c : cases) {
        const std::string input = std::string(KESTA_SOURCE_DIR) + "/examples/" + c.example + ".dat";
        const Outcome r = run_frontend({input, "--dir", "out"});
        EXPECT_EQ(r.status, c.status) << c.example << "\n" << r.output;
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

TEST_F(Frontend, DirectoryAsInputIsReportedAsADirectory) {
    const Outcome r = run_frontend({"in", "--dir", "out"});
    EXPECT_EQ(r.status, 66) << r.output;
    EXPECT_NE(r.output.find("the input data file in is a directory"), std::string::npos) << r.output;
}

TEST_F(Frontend, InterruptAsksTheRunToStop) {
    // The moment-curvature report is a named pipe, so the run waits while it
    // opens it, after the axial curve report and before its stop poll.
    ASSERT_EQ(mkfifo("out/small.mph", 0600), 0);
    Started st = start_frontend({"in/small.dat", "--dir", "out"});
    ASSERT_GT(st.pid, 0);
    using clock = std::chrono::steady_clock;
    auto wait_for = [](auto done) {
        const auto end = clock::now() + std::chrono::seconds(20);
        while (!done()) {
            if (clock::now() > end) return false;
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        }
        return true;
    };
    int status = 0;
    const bool held = wait_for([&] {
        return fs::exists("out/small.axc") || waitpid(st.pid, &status, WNOHANG) == st.pid;
    });
    if (!held || !fs::exists("out/small.axc") || waitpid(st.pid, &status, WNOHANG) != 0) {
        kill(st.pid, SIGKILL);
        finish_frontend(st);
        GTEST_SKIP() << "the run could not be held at the summary scratch file";
    }
    kill(st.pid, SIGINT);
    // The request is written by the signal handler, while the run is held.
    EXPECT_TRUE(wait_for([] { return read_file("out/small.stp") == "1\n"; }));
    EXPECT_FALSE(fs::exists("out/small.prg"));
    // Let every open of the pipe through (a writer that comes and goes),
    // until the front end has ended.
    const bool ended = wait_for([&] {
        const int w = open("out/small.mph", O_WRONLY | O_NONBLOCK);
        if (w >= 0) close(w);
        return waitpid(st.pid, &status, WNOHANG) == st.pid;
    });
    if (!ended) kill(st.pid, SIGKILL);
    ASSERT_TRUE(ended) << "the run did not end";
    std::string output;
    char buf[4096];
    for (ssize_t n; (n = read(st.out, buf, sizeof buf)) > 0;) output.append(buf, static_cast<std::size_t>(n));
    close(st.out);
    ASSERT_TRUE(WIFEXITED(status)) << output;
    EXPECT_EQ(WEXITSTATUS(status), 4) << output;
    EXPECT_NE(output.find("      *** ANALYSIS STOPPED BY USER ***\n"), std::string::npos) << output;
    const std::string results = read_file("out/small.out");
    EXPECT_NE(results.find("      \n      *** ANALYSIS STOPPED BY USER ***\n"), std::string::npos);
}

}  // namespace
}  // namespace kesta
