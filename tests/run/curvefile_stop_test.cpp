// A stop request while the curve data file is written (300 pile rows of
// the two-dimensional example, each writing its curves at 1,000 increments,
// some 2 MB a pile): the writing ends after the pile it is on, and the run
// with the stop code, within the bound of the other stop tests (5 seconds
// from the request, a sanitizer's slowdown added), the file holding fewer
// piles than the group.  The request is written once the file holds its
// first megabyte, as the front end writes it on Ctrl-C.  A pile whose curves
// stored an end code of their own keeps it: the request ends the writing,
// not with its code.
#include <gtest/gtest.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "input/endcodes.h"
#include "tests/run/run_fixture.h"
#include "tests/run/stop_during_run.h"
#include "tests/support/sanitized.h"
#include "tests/support/tempdir.h"
#include "tests/support/text.h"

namespace kesta {
namespace {

using test::read_file;

constexpr int ROWS = 300;

// The example with the curve data file asked for (KPLOT, item 20 of the
// control record) at 1,000 increments and its second row of piles
// (lines 29 to 31) repeated to ROWS rows, and the lines of `soil` (by
// their number in the example) replaced.
std::string many_rows(const std::map<std::size_t, std::string>& soil = {}) {
    const std::vector<std::string> l =
        test::lines_of(read_file(std::string(KESTA_SOURCE_DIR) + "/examples/row2d.dat"));
    std::string s;
    for (std::size_t k = 1; k <= l.size(); ++k) {
        const std::string& line = l[k - 1];
        if (soil.count(k) != 0)
            s += soil.at(k) + "\n";
        else if (k == 4)
            s += "2 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0\n";
        else if (k == 25)
            s += std::to_string(ROWS) + "\n";
        else if (k == 26)
            for (int r = 1; r <= ROWS; ++r) s += l[28] + "\n" + l[29] + "\n" + l[30] + "\n";
        else if (k > 26 && k <= 31)
            continue;
        else
            s += line + "\n";
    }
    return s + "CURVE DATA FILE\n1000 0 0\n";
}

// The pile blocks of the curve data file: one geometry header "G 1000 0"
// per pile written.
int piles_written(const std::string& file) {
    int n = 0;
    for (const std::string& l : test::lines_of(file))
        if (l.size() == 30 && l.substr(10) == "      1000         0") ++n;
    return n;
}

TEST(CurveFileStop, ARequestWhileTheCurveFileIsWrittenEndsTheRunWithinTheBound) {
    constexpr double BOUND = 5.0;  // seconds from the request to the end of the run
    test::TempDir dir;
    test::write_names(test::names_records());
    test::write_file("run.dat", many_rows());
    const std::string curves = "run" + test::run_ext(io::F_CURVE);

    const test::StoppedRun r = test::run_stopped_when(curves, 1u << 20);
    ASSERT_TRUE(r.asked) << "the run ended before its curve data file held a megabyte: " << read_file("run.log");
    EXPECT_EQ(r.code, IERR_STOPPED) << read_file("run.log");
    EXPECT_LT(r.seconds, BOUND * test::SANITIZED_SLOWDOWN);
    const int written = piles_written(read_file(curves));
    EXPECT_GE(written, 1);
    EXPECT_LT(written, ROWS);
    std::printf("[ time     ] from the request to the end of the run %.2f s, %d of %d piles written\n", r.seconds,
                written, ROWS);
}

// A soft clay whose cohesion falls to zero at its bottom, 16 m, where the
// piles' tips lie (their heads 1 m down, 15 m long), over a sand, no tip
// resistance given: the analysis takes the sand below the tip, the curve
// data file the tip curve of the clay above it, whose capacity 9c is zero,
// so every pile's axial block ends with end code 33.
const std::map<std::size_t, std::string> ZERO_CLAY_TIP = {
    {47, "1 1"},
    {48, "0.0 16.0"},
    {50, "9.0 50.0 0.0 0.0 0.0 0.01 0.5 40.0 0.0"},
    {51, "9.5 0.0 0.0 0.0 0.0 0.01 0.5 60.0 0.0"},
    {52, "2 4"},
    {53, "16.0 25.0"},
    {55, "9.0 0.0 33.0 16300.0 0.0 0.0 0.0 50.0 0.0"},
};

TEST(CurveFileStop, APileThatStoredItsOwnEndCodeKeepsIt) {
    test::TempDir dir;
    test::write_names(test::names_records());
    test::write_file("run.dat", many_rows(ZERO_CLAY_TIP));
    const std::string curves = "run" + test::run_ext(io::F_CURVE);

    const test::StoppedRun r = test::run_stopped_when(curves, 1u << 20);
    ASSERT_TRUE(r.asked) << "the run ended before its curve data file held a megabyte: " << read_file("run.log");
    EXPECT_EQ(r.code, IERR_LSCOHES) << read_file("run.log");
    EXPECT_NE(read_file("run.log").find("THE VALUE OF COHESION AT TIP OF PILE IS EQUAL TO ZERO, LS CURVE"),
              std::string::npos);
    // The request ended the writing.
    const int written = piles_written(read_file(curves));
    EXPECT_GE(written, 1);
    EXPECT_LT(written, ROWS);
}

}  // namespace
}  // namespace kesta
