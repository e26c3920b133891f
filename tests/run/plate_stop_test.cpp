// A stop request during the generation of a large plate model (the
// generation example at 600 x 600 elements, two files of some 80 MB each):
// the run ends with the stop code within the bound of the other stop tests
// (5 seconds from the request, a sanitizer's slowdown added), the keyword
// model file left without its end.  The request is written once the deck
// holds its first megabyte, as the front end writes it on Ctrl-C.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "input/endcodes.h"
#include "tests/run/run_fixture.h"
#include "tests/run/stop_during_run.h"
#include "tests/support/sanitized.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

using test::read_file;

TEST(PlateGenerationStop, ARequestDuringALargeGenerationEndsTheRunWithinTheBound) {
    constexpr double BOUND = 5.0;  // seconds from the request to the end of the run
    test::TempDir dir;
    test::write_names(test::names_records());
    std::string input = read_file(std::string(KESTA_SOURCE_DIR) + "/examples/generate/flexcap3x3.dat");
    const std::string mesh = "0.0 0.0 6 6 3.6E6 0.2";
    ASSERT_NE(input.find(mesh), std::string::npos);
    input.replace(input.find(mesh), mesh.size(), "0.0 0.0 600 600 3.6E6 0.2");
    test::write_file("run.dat", input);

    const test::StoppedRun r = test::run_stopped_when("run.fcd", 1u << 20);
    ASSERT_TRUE(r.asked) << "the run ended before its deck held a megabyte: " << read_file("run.log");
    EXPECT_EQ(r.code, IERR_STOPPED) << read_file("run.log");
    EXPECT_LT(r.seconds, BOUND * test::SANITIZED_SLOWDOWN);
    EXPECT_EQ(read_file("run.fck").find(" END_DATA\n"), std::string::npos);
    std::printf("[ time     ] from the request to the end of the run %.2f s\n", r.seconds);
}

}  // namespace
}  // namespace kesta
