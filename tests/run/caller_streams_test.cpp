// The engine writes nothing on its caller's standard streams: a generation
// and an analysis run of the flexible-cap example through IKESTA with the
// process's standard output and error on a file of their own (the plate
// analysis's stepping goes to its plate log only), and the analysis run
// through the front end shows no line of the stepping.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "input/endcodes.h"
#include "model/control.h"
#include "run/ikesta.h"
#include "tests/run/run_fixture.h"
#include "tests/support/frontend_run.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

using test::read_file;

std::string example(const char* path) { return read_file(std::string(KESTA_SOURCE_DIR) + path); }

// The run of `input` through IKESTA and what it wrote on the standard
// streams.
int run_quiet(const std::string& input, std::string& streams) {
    test::write_file("run.dat", input);
    test::write_names(test::names_records());
    std::fflush(stdout);
    std::fflush(stderr);
    const int file = open("streams.txt", O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const int out = dup(STDOUT_FILENO), err = dup(STDERR_FILENO);
    dup2(file, STDOUT_FILENO);
    dup2(file, STDERR_FILENO);
    const int code = IKESTA(KESTA_RUN_REQUEST);
    KTGT = 0;
    std::fflush(stdout);
    std::fflush(stderr);
    dup2(out, STDOUT_FILENO);
    dup2(err, STDERR_FILENO);
    close(out);
    close(err);
    close(file);
    streams = read_file("streams.txt");
    return code;
}

TEST(CallerStreams, ThePlateAnalysisWritesNothingOnThem) {
    test::TempDir dir;
    std::string streams;
    ASSERT_EQ(run_quiet(example("/examples/generate/flexcap3x3.dat"), streams), IERR_COMPLETED);
    EXPECT_EQ(streams, "");
    ASSERT_EQ(run_quiet(example("/examples/flexcap3x3.dat"), streams), IERR_COMPLETED) << read_file("run.log");
    EXPECT_EQ(streams, "");
    const std::string log = read_file("run.fcl");
    EXPECT_NE(log.find("STEP     1   TCUR   ="), std::string::npos) << "the stepping is in the plate log";
    EXPECT_NE(log.find("ITER =    1 ERR1 ="), std::string::npos);

    const std::string source = std::string(KESTA_SOURCE_DIR) + "/examples/";
    ASSERT_EQ(test::run_frontend({source + "generate/flexcap3x3.dat"}).status, 0);
    const test::Outcome r = test::run_frontend({source + "flexcap3x3.dat"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(r.output.find("ITER ="), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("TCUR"), std::string::npos) << r.output;
}

}  // namespace
}  // namespace kesta
