// Whole runs on 1, 2, 3 and 8 threads: the example inputs (some changed a
// little) and a generated 250-pile group (scripts/gen_group.py, fewer pile increments) with the
// thread count of every case and combination set in the input write the
// same files, byte for byte, except for the lines of the clock and of the
// thread counts.  Each run is a fresh front-end process whose threads wait
// passively (unless the environment says otherwise), so idle threads do
// not spin against the other tests.  The generated group needs python3;
// without it that test skips.
#include <gtest/gtest.h>

#include <omp.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <regex>
#include <string>
#include <vector>

#include "io/region.h"
#include "tests/run/run_fixture.h"
#include "tests/support/frontend_run.h"
#include "tests/support/reports.h"
#include "tests/support/tempdir.h"
#include "tests/support/text.h"

namespace kesta {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::write_file;

// The input with the requested thread count of every case and combination
// set to t: a record of seven whole numbers (the third is the count)
// followed by the record of four tolerances.  n: the records changed.
std::string with_threads(const std::string& input, int t, int& n) {
    std::vector<std::string> lines = test::lines_of(input);
    const std::regex control(R"(^\s*(-?\d+)\s+(-?\d+)\s+-?\d+((\s+-?\d+){4})\s*$)");
    const std::regex tolerances(R"(^\s*(\S*[.Ee]\S*\s+){3}\S*[.Ee]\S*\s*$)");
    n = 0;
    std::string out;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        std::smatch m;
        if (k + 1 < lines.size() && std::regex_match(lines[k], m, control) &&
            std::regex_match(lines[k + 1], tolerances)) {
            out += m[1].str() + " " + m[2].str() + " " + std::to_string(t) + m[3].str() + "\n";
            ++n;
        } else {
            out += lines[k] + "\n";
        }
    }
    return out;
}

// The files of a run of `input`, without the lines that may vary.
std::map<std::string, std::string> run_files(const std::string& input) {
    fs::create_directories("in");
    fs::create_directories("out");
    write_file("in/run.dat", input);
    EXPECT_EQ(test::run_frontend({"in/run.dat", "--dir", "out"}).status, 0) << read_file("out/run.log");
    std::map<std::string, std::string> files;
    for (const std::string& name : test::files_in("out")) {
        if (name == "Names.dat") continue;
        files[name] = test::normalised_report(read_file("out/" + name), fs::current_path().string());
        fs::remove("out/" + name);
    }
    return files;
}

void expect_same_files_on_any_thread_count(const std::string& input, int controls) {
    std::map<std::string, std::string> one;
    for (int t : {1, 2, 3, 8}) {
        int n = 0;
        const std::string text = with_threads(input, t, n);
        ASSERT_EQ(n, controls);
        const auto files = run_files(text);
        if (t == 1) {
            one = files;
            ASSERT_GT(one.size(), 5u);
            continue;
        }
        ASSERT_EQ(files.size(), one.size()) << t << " threads";
        for (const auto& [name, want] : one) {
            const auto it = files.find(name);
            ASSERT_NE(it, files.end()) << name;
            EXPECT_TRUE(it->second == want) << name << " differs on " << t << " threads";
        }
    }
}

struct Example {
    const char* name;
    const char* file;
    int controls;  // cases and combinations
    // A record of the input replaced by another (none when empty).
    const char* record = "";
    const char* replacement = "";
};

class ExampleOnAnyThreadCount : public ::testing::TestWithParam<Example> {
protected:
    test::TempDir dir;
};

TEST_P(ExampleOnAnyThreadCount, WritesTheSameFiles) {
    const Example& e = GetParam();
    std::string input = read_file(std::string(KESTA_SOURCE_DIR) + "/" + e.file);
    ASSERT_FALSE(input.empty());
    if (*e.record) {
        const std::string record = std::string(e.record) + "\n";
        const std::size_t at = input.find(record);
        ASSERT_NE(at, std::string::npos) << e.record;
        input.replace(at, record.size(), std::string(e.replacement) + "\n");
    }
    expect_same_files_on_any_thread_count(input, e.controls);
}

// claysand3d and group3d: case and combination envelopes of three
// dimensions; group3d also prints p-y curves and writes the curve data file
// (as text, and with binary records); row2d_envelopes: case and combination
// envelopes of two dimensions.
INSTANTIATE_TEST_SUITE_P(
    Examples, ExampleOnAnyThreadCount,
    ::testing::Values(Example{"claysand3d", "examples/claysand3d.dat", 3},
                      Example{"group3d", "examples/group3d.dat", 5},
                      Example{"group3d_binary_curves", "examples/group3d.dat", 5,
                              "1 3 2 0 1 1 1 3 1 1 1 0 0 1 1 0 1 1 1 1 0",
                              "1 3 2 0 1 1 1 3 1 1 1 0 0 1 1 0 1 1 1 1 1"},
                      Example{"row2d", "examples/row2d.dat", 1},
                      Example{"row2d_envelopes",
                              "tests/foundation/fixtures/runs/row2d_envelopes.dat", 3}),
    [](const auto& c) { return std::string(c.param.name); });

TEST(GeneratedGroupOnAnyThreadCount, WritesTheSameFiles) {
    if (std::system("command -v python3 > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not available";
    test::TempDir dir;
    const std::string cmd = "python3 " + std::string(KESTA_SOURCE_DIR) +
                            "/scripts/gen_group.py 250 --increments 20 --print 2 > group.dat";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    const std::string input = read_file("group.dat");
    fs::remove("group.dat");
    expect_same_files_on_any_thread_count(input, 1);
}

// Groups just below and at the size from which the pile loops go parallel
// (PARALLEL_MIN_PILES): the same files on 1, 2, 3 and 8 threads; asked for
// 8 threads, the group below it runs every loop on one thread and the group
// at it on a team.
TEST(GeneratedGroupOnAnyThreadCount, AroundTheParallelThresholdWritesTheSameFiles) {
    if (std::system("command -v python3 > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not available";
    for (int n : {PARALLEL_MIN_PILES - 1, PARALLEL_MIN_PILES}) {
        test::TempDir dir;
        const std::string cmd = "python3 " + std::string(KESTA_SOURCE_DIR) + "/scripts/gen_group.py " +
                                std::to_string(n) + " --increments 20 > group.dat";
        ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
        const std::string input = read_file("group.dat");
        fs::remove("group.dat");
        expect_same_files_on_any_thread_count(input, 1);

        int controls = 0;
        write_file("run.dat", with_threads(input, 8, controls));
        ASSERT_EQ(test::run_frontend({"run.dat"}).status, 0);
        // The team the runtime grants: a thread limit of the test's own
        // environment holds in the run too.
        const int team = n < PARALLEL_MIN_PILES ? 1 : std::min({8, n, omp_get_num_procs(), omp_get_thread_limit()});
        char want[32];
        std::snprintf(want, sizeof want, "Number Processors :%3d/", team);
        const std::string log = read_file("run.log");
        std::size_t lines = 0;
        for (const std::string& line : test::lines_of(log)) {
            if (line.find("Number Processors :") == std::string::npos) continue;
            ++lines;
            EXPECT_NE(line.find(want), std::string::npos) << n << " piles: " << line;
        }
        EXPECT_GE(lines, 2u) << log;
    }
}

}  // namespace
}  // namespace kesta
