// Whole runs against kept reports: small forms of the examples (the
// three-dimensional clay-and-sand group, the two-dimensional row), a
// generated two-dimensional group of four rows and the flexible-cap example
// (the generation of its plate deck, then its analysis on that deck) write,
// on 1 and on 8 threads, every report byte for byte as kept in
// tests/run/fixtures/reports/, except for the lines of the clock and of the
// processor counts and with the run directory written as ROOT.  Each run is
// a front-end process of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "tests/run/run_fixture.h"
#include "tests/support/frontend_run.h"
#include "tests/support/reports.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::write_file;

// One front-end run: the input data file (from the source tree) copied into
// the subdirectory `dir` of the run directory ("" for the run directory
// itself), and a file of an earlier run copied next to it.
struct Step {
    std::string dir;
    std::string input;
    std::string carry_from = {}, carry = {};
};

struct Case {
    std::string name;
    std::vector<Step> steps;
};

const std::vector<Case> CASES = {
    {"claysand3d", {{"", "tests/run/fixtures/claysand3d_small.dat"}}},
    {"row2d", {{"", "examples/row2d.dat"}}},
    {"group2d", {{"", "tests/run/fixtures/group2d4.dat"}}},
    {"flexcap3x3",
     {{"gen", "examples/generate/flexcap3x3.dat"},
      {"", "examples/flexcap3x3.dat", "gen/flexcap3x3.fcd", "flexcap3x3.fcd"}}},
};

// Every file under dir (relative names), except those in `skip`.
std::vector<std::string> files_under(const fs::path& dir, const std::vector<std::string>& skip) {
    std::vector<std::string> names;
    for (const auto& e : fs::recursive_directory_iterator(dir)) {
        if (!e.is_regular_file()) continue;
        const std::string name = fs::relative(e.path(), dir).string();
        const std::string file = e.path().filename().string();
        bool kept = file != io::NAMES_LIST && !io::plate_scratch(file);
        for (const std::string& s : skip) kept = kept && name != s;
        if (kept) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
}

void expect_kept_reports(const Case& c, int threads) {
    SCOPED_TRACE(c.name + " on " + std::to_string(threads) + " threads");
    test::TempDir dir;
    const std::string root = dir.path().string();
    std::vector<std::string> inputs;
    for (const Step& s : c.steps) {
        const fs::path at = s.dir.empty() ? fs::path(".") : fs::path(s.dir);
        fs::create_directories(at);
        const std::string input = (at / fs::path(s.input).filename()).lexically_normal().string();
        write_file(input, read_file(std::string(KESTA_SOURCE_DIR) + "/" + s.input));
        inputs.push_back(input);
        if (!s.carry.empty()) {
            const std::string carried = (at / s.carry).lexically_normal().string();
            write_file(carried, read_file(s.carry_from));
            inputs.push_back(carried);
        }
        ASSERT_EQ(test::run_frontend({input, "--dir", at.string(), "--threads", std::to_string(threads)}).status, 0);
    }
    const fs::path kept = fs::path(KESTA_SOURCE_DIR) / "tests/run/fixtures/reports" / c.name;
    const std::vector<std::string> written = files_under(dir.path(), inputs);
    EXPECT_EQ(written, files_under(kept, {}));
    for (const std::string& name : written) {
        if (!fs::exists(kept / name)) continue;
        EXPECT_TRUE(test::normalised_report(read_file(name), root) ==
                    test::normalised_report(read_file((kept / name).string())))
            << name << " differs from " << (kept / name).string();
    }
}

TEST(KeptReports, EveryReportAsKeptOnOneAndOnEightThreads) {
    for (const Case& c : CASES)
        for (int threads : {1, 8}) expect_kept_reports(c, threads);
}

}  // namespace
}  // namespace kesta
