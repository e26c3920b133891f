// Runs one after the other in one process: for every ordered pair of a set
// of inputs, the second input run straight after the first (through IKESTA,
// with nothing reset in between but what a run resets itself) writes the
// files it writes when run alone, clock lines aside.  The inputs: small
// forms of the examples, a layered three-dimensional group, a
// two-dimensional run and a flexible cap analysed on the plate deck that its
// generation run has just written.  The order of the runs walks every
// ordered pair once, each run being the second of one pair and the first
// of the next.
#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "run/ikesta.h"
#include "run/steps.h"
#include "tests/run/run_fixture.h"
#include "tests/support/fresh_state.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

namespace fs = std::filesystem;

// An input: one run, or several runs in the same directory, each naming
// its input data file, all of them writing the files base.<ext>.
struct Input {
    std::string base;
    std::vector<std::string> data;  // fixtures of tests/run/fixtures, in run order
};

const std::vector<Input> INPUTS = {
    {"group3d", {"group3d_small.dat"}},
    {"claysand3d", {"claysand3d_small.dat"}},
    {"row2d", {"row2d_small.dat"}},
    {"layered3d", {"layered3d.dat"}},
    {"plane2d", {"plane2d.dat"}},
    {"flex", {"flexgen.dat", "flexana.dat"}},
};

std::string fixture(const std::string& name) {
    return test::read_file(std::string(KESTA_SOURCE_DIR) + "/tests/run/fixtures/" + name);
}

// A file without the lines that hold the clock: the date block and the
// execution times.
std::string without_clock(const std::string& text) {
    std::istringstream in(text);
    std::string line, out;
    while (std::getline(in, line))
        if (line.find("Time") == std::string::npos && line.find("TIME") == std::string::npos &&
            line.find("processing :") == std::string::npos)
            out += line + "\n";
    return out;
}

using Files = std::map<std::string, std::string>;

// Performs the runs of input k in a new directory under root and returns
// the files they leave there (the input data files and "Names.dat" aside).
Files run_input(const fs::path& root, int k, int serial) {
    const Input& in = INPUTS[static_cast<std::size_t>(k)];
    const fs::path dir = root / (in.base + "-" + std::to_string(serial));
    fs::create_directories(dir);
    const fs::path old = fs::current_path();
    fs::current_path(dir);
    for (const std::string& data : in.data) {
        test::write_file(data, fixture(data));
        std::vector<std::string> names = test::names_records(in.base);
        names[4] = data;
        test::write_names(names);
        EXPECT_EQ(IKESTA(KESTA_RUN_REQUEST), 0) << in.base << " (" << data << ")";
    }
    fs::current_path(old);
    Files files;
    for (const auto& e : fs::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (name == "Names.dat" || e.path().extension() == ".dat") continue;
        files[name] = without_clock(test::read_file(e.path().string()));
    }
    return files;
}

// An order of n inputs in which every ordered pair (a, b), a != b, follows
// once: an Euler circuit of the complete directed graph.
std::vector<int> every_pair_once(int n) {
    std::vector<std::vector<int>> next(static_cast<std::size_t>(n));
    for (int a = 0; a < n; ++a)
        for (int b = n - 1; b >= 0; --b)
            if (a != b) next[static_cast<std::size_t>(a)].push_back(b);
    std::vector<int> stack = {0}, order;
    while (!stack.empty()) {
        auto& out = next[static_cast<std::size_t>(stack.back())];
        if (out.empty()) {
            order.push_back(stack.back());
            stack.pop_back();
        } else {
            stack.push_back(out.back());
            out.pop_back();
        }
    }
    return {order.rbegin(), order.rend()};
}

TEST(RunPairs, TheOrderWalksEveryOrderedPairOnce) {
    for (int n : {2, 3, 6}) {
        const std::vector<int> order = every_pair_once(n);
        ASSERT_EQ(order.size(), static_cast<std::size_t>(n * (n - 1) + 1));
        std::map<std::pair<int, int>, int> seen;
        for (std::size_t i = 1; i < order.size(); ++i) ++seen[{order[i - 1], order[i]}];
        EXPECT_EQ(seen.size(), static_cast<std::size_t>(n * (n - 1)));
        for (const auto& [pair, count] : seen) {
            EXPECT_NE(pair.first, pair.second);
            EXPECT_EQ(count, 1);
        }
    }
}

TEST(RunPairs, EveryRunAfterAnotherWritesTheFilesOfItsRunAlone) {
    test::TempDir dir;
    const int n = static_cast<int>(INPUTS.size());
    std::vector<Files> alone;
    for (int k = 0; k < n; ++k) {
        test::fresh_run();
        alone.push_back(run_input(dir.path(), k, 0));
        ASSERT_GT(alone.back().size(), 10u) << INPUTS[static_cast<std::size_t>(k)].base;
    }

    test::fresh_run();
    const std::vector<int> order = every_pair_once(n);
    int previous = -1, serial = 1;
    for (int k : order) {
        const Files files = run_input(dir.path(), k, serial++);
        if (previous >= 0) {
            const std::string pair = INPUTS[static_cast<std::size_t>(k)].base + " after " +
                                     INPUTS[static_cast<std::size_t>(previous)].base;
            const Files& want = alone[static_cast<std::size_t>(k)];
            for (const auto& [name, text] : want) {
                const auto got = files.find(name);
                ASSERT_NE(got, files.end()) << pair << ": " << name << " missing";
                EXPECT_TRUE(got->second == text) << pair << ": " << name << " differs";
            }
            EXPECT_EQ(files.size(), want.size()) << pair;
        }
        previous = k;
    }
}

// After any of the runs, the clearing at the start of the next leaves every
// working table as the process had it at its start.  What it may leave:
// the input, which the reader clears itself; the file names and the clocks
// and thread counts, which the next run sets before it reads them; the p-y
// blocks, each tagged with the analysis point it was filled for (points are
// numbered on through the process, so no later point reads a block of an
// earlier one); and the pile loops' slots, which each loop writes first.
TEST(RunPairs, TheStartOfARunLeavesNoTableOfThePreviousOne) {
    std::set<std::string> left_alone;
    for (const test::ModelTable& t : test::restored_tables())
        if (t.kept || t.header == "model/input.h") left_alone.insert(t.name);
    ASSERT_TRUE(left_alone.count("PYBLK") && left_alone.count("LNPILE") && !left_alone.count("XEQ"));
    test::TempDir dir;
    for (int k = 0; k < static_cast<int>(INPUTS.size()); ++k) {
        test::fresh_run();
        run_input(dir.path(), k, 0);
        CLRRUN();
        std::string left;
        for (const std::string& t : test::changed_tables()) {
            if (!left_alone.count(t)) left += " " + t;
        }
        EXPECT_EQ(left, "") << INPUTS[static_cast<std::size_t>(k)].base << ": tables left by the run";
    }
}

}  // namespace
}  // namespace kesta
