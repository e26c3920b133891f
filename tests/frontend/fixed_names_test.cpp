// The front end against an input data file that the run would replace by a
// fixed name in the run directory (its file list "Names.dat", the plate file
// list and the plate scratch files), and its word for a progress file that
// the run cannot write.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "io/files.h"
#include "tests/run/run_fixture.h"
#include "tests/support/frontend_run.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

namespace fs = std::filesystem;
using test::Outcome;
using test::read_file;
using test::run_frontend;
using test::write_file;

class FrontendFixedNames : public ::testing::Test {
protected:
    test::TempDir dir;
};

// For a rigid-cap and a flexible-cap input: refused as a usage fault before
// anything is written, the message naming the input and the fixed file, and
// the input keeps its bytes.
TEST_F(FrontendFixedNames, InputDataFileWrittenByAFixedNameIsRefused) {
    const struct {
        const char* what;
        std::string text;
    } inputs[] = {
        {"rigid cap", test::MINIMAL_INPUT},
        {"flexible cap", read_file(std::string(KESTA_SOURCE_DIR) + "/tests/run/fixtures/flexgen.dat")},
    };
    for (const auto& in : inputs) {
        for (const io::FixedFile& fixed : io::FIXED_FILES) {
            SCOPED_TRACE(std::string(in.what) + ", " + fixed.name);
            fs::remove_all("out");
            fs::create_directory("out");
            const std::string input = std::string("out/") + fixed.name;
            write_file(input, in.text);
            const Outcome r = run_frontend({input, "--dir", "out"});
            EXPECT_EQ(r.status, 64) << r.output;
            EXPECT_NE(r.output.find("kesta: the input data file " + input + " would be overwritten as " +
                                    (fs::canonical("out") / fixed.name).string() + " (" + fixed.what +
                                    " OF THE RUN)\n"),
                      std::string::npos)
                << r.output;
            EXPECT_EQ(read_file(input), in.text);
            EXPECT_EQ(test::files_in("out"), std::vector<std::string>{fixed.name});
        }
    }
}

// The same names elsewhere than in the run directory are inputs like any.
TEST_F(FrontendFixedNames, SameNamesOutsideTheRunDirectoryAreAccepted) {
    fs::create_directory("in");
    fs::create_directory("out");
    write_file("in/fort2", test::MINIMAL_INPUT);
    const Outcome r = run_frontend({"in/fort2", "--dir", "out"});
    EXPECT_EQ(r.status, 0) << r.output;
    EXPECT_EQ(read_file("in/fort2"), test::MINIMAL_INPUT);
}

// A directory at the progress file's name (which the front end leaves, as
// it leaves every directory) is refused by the engine before any open: the
// front end could never read a message there.  The front end shows the
// runtime log's line with the end message.
TEST_F(FrontendFixedNames, ProgressFileThatCannotBeWrittenIsSaid) {
    fs::create_directory("in");
    fs::create_directory("out");
    write_file("in/small.dat", test::MINIMAL_INPUT);
    fs::create_directory("out/small.prg");
    const Outcome r = run_frontend({"in/small.dat", "--dir", "out"});
    EXPECT_EQ(r.status, 41) << r.output;
    EXPECT_NE(r.output.find("     CANNOT OPEN THE FILE OF RECORD 13 OF NAMES.DAT: 'small.prg' IS NOT A REGULAR FILE\n"),
              std::string::npos)
        << r.output;
}

}  // namespace
}  // namespace kesta
