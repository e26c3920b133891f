// A stop request while the envelopes of the load cases are written, after
// the last case (a generated group of 2,500 piles, two load cases, the
// envelopes printed along the piles: some 0.3 s an envelope on many
// threads, a second on one): the envelope writing polls the request as the
// pile loops do, and the run ends with the stop code within the bound of
// the other stop tests (5 seconds from the request, a sanitizer's slowdown
// added), the maximum envelope not begun.  The request is written once the
// status file holds the minimum envelope's heading, as the front end
// writes it on Ctrl-C.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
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

// The generated group with its one load case twice and the envelopes of the
// cases asked for (every quantity along the piles, print level 1).
std::string two_cases(const std::string& group) {
    const std::vector<std::string> l = test::lines_of(group);
    std::string s;
    std::size_t k = 0;
    for (; k < l.size() && l[k] != "LOAD CASES"; ++k) s += l[k] + "\n";
    s += "LOAD CASES\n2 1 1 1 0\n";
    s += "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n";
    std::string cases;
    for (k += 2; k < l.size() && l[k] != "LOAD COMBINATIONS"; ++k) cases += l[k] + "\n";
    s += cases + cases;
    for (; k < l.size(); ++k) s += l[k] + "\n";
    return s;
}

TEST(EnvelopeStop, ARequestWhileTheCaseEnvelopesAreWrittenEndsTheRunWithinTheBound) {
    constexpr double BOUND = 5.0;  // seconds from the request to the end of the run
    if (std::system("command -v python3 > /dev/null 2>&1") != 0) GTEST_SKIP() << "no python3 on this machine";
    test::TempDir dir;
    const std::string cmd = "python3 " + std::string(KESTA_SOURCE_DIR) + "/scripts/gen_group.py 2500 > group.dat";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    test::write_file("run.dat", two_cases(read_file("group.dat")));
    test::write_names(test::names_records());
    const std::string status = "run" + test::run_ext(io::F_STATUS);

    const test::StoppedRun r = test::run_stopped_when_holding(status, "LOAD CASE ENV : 1\n");
    ASSERT_TRUE(r.asked) << "the run ended before its envelopes: " << read_file("run.log");
    EXPECT_EQ(r.code, IERR_STOPPED) << read_file("run.log");
    EXPECT_LT(r.seconds, BOUND * test::SANITIZED_SLOWDOWN);
    const std::string sta = read_file(status);
    EXPECT_EQ(sta.find("LOAD CASE ENV : 2"), std::string::npos) << sta;
    EXPECT_NE(read_file("run.log").find("*** ANALYSIS STOPPED BY USER ***"), std::string::npos);
    std::printf("[ time     ] from the request to the end of the run %.2f s\n", r.seconds);
}

}  // namespace
}  // namespace kesta
