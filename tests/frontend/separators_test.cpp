// The front end's warning of a number written with a thousands separator:
// which lines hold one (a digit, a comma, exactly three digits, then a
// point, a blank or the end of the line; text, quoted values and what
// follows a slash are not looked at), the values it names, and a whole run
// that says it and still runs the file as written.
#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "frontend/separators.h"
#include "input/endcodes.h"
#include "run/ikesta.h"
#include "tests/run/run_fixture.h"
#include "tests/support/frontend_run.h"
#include "tests/support/reports.h"
#include "tests/support/tempdir.h"
#include "tests/support/text.h"

namespace kesta {
namespace {

namespace fs = std::filesystem;
using front::SeparatedNumber;

struct LineCase {
    const char* line;
    std::vector<std::vector<std::string>> values;  // per number found: the values it becomes
};

std::vector<std::vector<std::string>> values_in(const char* line) {
    std::vector<SeparatedNumber> found;
    front::separated_in_line(line, 7, found);
    std::vector<std::vector<std::string>> v;
    for (const SeparatedNumber& n : found) {
        EXPECT_EQ(n.line, 7);
        v.push_back(n.values);
    }
    return v;
}

TEST(Separators, FindsTheNumbersOfALine) {
    const std::vector<LineCase> cases = {
        {"400,000.0 40000.0 0.0", {{"400", "000.0"}}},
        {"3,000.0", {{"3", "000.0"}}},
        {"1 2 12,345", {{"12", "345"}}},             // at the end of the line
        {"1 2 12,345\r", {{"12", "345"}}},           // before a carriage return
        {"12,345\t1.0", {{"12", "345"}}},            // before a tab
        {"-3,000.0E2 1", {{"-3", "000.0E2"}}},
        {"0.0 3,000.0 1,500.0", {{"3", "000.0"}, {"1", "500.0"}}},
        {"1,000,000.0", {{"1", "000", "000.0"}}},   // every group named
        {"2*3,000.0", {{"2*3", "000.0"}}},
        {"1.5,250.0 0", {{"1.5", "250.0"}}},         // the pattern as it stands
        {"1,0000", {}},                              // four digits
        {"1,00 0", {}},                              // two digits
        {"1.0,2.0", {}},                             // a comma between values
        {"3,000,5", {}},                             // no point, blank or end after the digits
        {"1,000/", {}},
        {"1 2 / 3,000.0", {}},                       // after the slash the line is not read
        {"LOAD 3,000.0 KIPS", {}},                   // a text line
        {"  Case of 1,000 kips", {}},
        {"'PIPE 1,000.0 IN' 3", {}},                 // a quoted value
        {"\"A,B\" 3,000.0", {{"3", "000.0"}}},
        {"", {}},
    };
    for (const LineCase& c : cases) EXPECT_EQ(values_in(c.line), c.values) << "line: " << c.line;
}

TEST(Separators, NamesTheLineOfEachNumberAndCountsThoseNotListed) {
    std::istringstream in("TITLE 1,000.0\n1 2\n3,000.0 4\n\n5 6,000\n7,000.0 8,000.0");
    const front::SeparatedScan all = front::separated_numbers(in, 10);
    ASSERT_EQ(all.numbers.size(), 4u);
    EXPECT_EQ(all.more, 0);
    const std::vector<long> lines = {all.numbers[0].line, all.numbers[1].line, all.numbers[2].line,
                                     all.numbers[3].line};
    EXPECT_EQ(lines, (std::vector<long>{3, 5, 6, 6}));
    EXPECT_EQ(all.numbers[1].written, "6,000");

    std::istringstream again("3,000.0\n4,000.0\n5,000.0\n");
    const front::SeparatedScan two = front::separated_numbers(again, 2);
    EXPECT_EQ(two.numbers.size(), 2u);
    EXPECT_EQ(two.more, 1);
    const std::string text = front::format_separator_warnings(two, "in/run.dat");
    EXPECT_EQ(test::lines_of(text).size(), 3u) << text;
    EXPECT_NE(text.find("kesta: line 2 of in/run.dat holds 4,000.0, a number written with a thousands separator: "
                        "it is read as the 2 values 4 and 000.0"),
              std::string::npos)
        << text;
    EXPECT_NE(text.find("kesta: 1 more number of in/run.dat written with a thousands separator, not listed"),
              std::string::npos)
        << text;
    EXPECT_EQ(front::format_separator_warnings(front::SeparatedScan{}, "in/run.dat"), "");
}

// The results file from its first results on, the run directory as ROOT.
std::string results_of(const fs::path& dir) {
    const std::string text = test::normalised_report(test::read_file((dir / "run.out").string()), dir.string());
    const std::size_t at = text.find("COMPUTATION RESULTS");
    return at == std::string::npos ? std::string() : text.substr(at);
}

// The walk-through's example with its vertical load written "400,000.0": the
// front end names line 17 and the two values, and the run is the one of the
// file as written (the engine run on its own gives the same results): it
// completes with a vertical load of 400 lb.  Without the separator nothing
// is said.
TEST(Separators, TheFrontEndWarnsAndTheRunGoesOnAsWritten) {
    test::TempDir dir;
    const std::string example = test::read_file(std::string(KESTA_SOURCE_DIR) + "/examples/group2x2.dat");
    const std::vector<std::string> lines = test::lines_of(example);
    ASSERT_GE(lines.size(), 17u);
    ASSERT_EQ(lines[16].rfind("400000.0 40000.0", 0), 0u) << lines[16];
    // The example with its vertical load written as `number`: the file's
    // text; run by the front end from in/NAME, which must say `warning` and
    // complete.
    const auto with_load = [&lines](const std::string& number) {
        std::string text;
        for (std::size_t k = 0; k < lines.size(); ++k)
            text += (k == 16 ? number + lines[k].substr(8) : lines[k]) + "\n";
        return text;
    };
    const auto warned_run = [](const std::string& name, const std::string& text, const std::string& warning) {
        test::write_file("in/" + name, text);
        const test::Outcome r = test::run_frontend({"in/" + name, "--dir", "out"});
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_NE(r.output.find(warning), std::string::npos) << r.output;
        EXPECT_EQ(r.output.find("line 17 of"), r.output.rfind("line 17 of")) << r.output;
        EXPECT_NE(r.output.find("Every analysis completed."), std::string::npos) << r.output;
    };

    fs::create_directory("in");
    fs::create_directory("out");
    const std::string separated = with_load("400,000.0");
    warned_run("run.dat", separated,
               "kesta: line 17 of in/run.dat holds 400,000.0, a number written with a thousands "
               "separator: it is read as the 2 values 400 and 000.0");
    const std::string out = results_of(fs::absolute("out"));
    EXPECT_NE(out.find(" 0.40000 "), std::string::npos) << "the vertical load of 400 lb in kips";

    fs::create_directory("direct");
    fs::current_path("direct");
    test::write_names(test::names_records("run"));
    test::write_file("run.dat", separated);
    ASSERT_EQ(IKESTA(KESTA_RUN_REQUEST), IERR_COMPLETED);
    fs::current_path(dir.path());
    EXPECT_EQ(out, results_of(fs::absolute("direct")));

    // "3,000.0" for the vertical load: 3 lb, the horizontal load 0.
    warned_run("three.dat", with_load("3,000.0"),
               "kesta: line 17 of in/three.dat holds 3,000.0, a number written with a thousands "
               "separator: it is read as the 2 values 3 and 000.0");

    test::write_file("in/plain.dat", example);
    const test::Outcome plain = test::run_frontend({"in/plain.dat", "--dir", "out"});
    EXPECT_EQ(plain.status, 0) << plain.output;
    EXPECT_EQ(plain.output.find("thousands separator"), std::string::npos) << plain.output;
}

}  // namespace
}  // namespace kesta
