// The width of a name in "Names.dat" at its bound, through whole runs: a
// results file named by 256 characters (blanks after them aside) takes the
// results under that name; one character more and the run ends with the
// names code before any file of the run is written, so no results go into
// the file of the first 256 characters, which the user never named.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "input/endcodes.h"
#include "run/ikesta.h"
#include "tests/run/run_fixture.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::write_file;

// A results file in the folder "sub" (a file name of one path component is
// limited to 255 bytes): "sub/" and `length` - 4 characters, then `blanks`.
struct Width {
    const char* name;
    std::size_t length;
    std::size_t blanks;
    bool accepted;
};

void PrintTo(const Width& w, std::ostream* os) { *os << w.name; }

std::string results_name(const Width& w) { return "sub/" + std::string(w.length - 4, 'r'); }

class NamesWidth : public ::testing::TestWithParam<Width> {
protected:
    test::TempDir dir;
};

TEST_P(NamesWidth, AResultsFileNameAtTheBound) {
    const Width& w = GetParam();
    fs::create_directory("sub");
    std::vector<std::string> records = test::names_records();
    records[6] = results_name(w) + std::string(w.blanks, ' ');
    test::write_names(records);
    write_file("run.dat", test::MINIMAL_INPUT);
    const std::string cut = results_name(Width{"", 256, 0, true});

    const int code = IKESTA(KESTA_RUN_REQUEST);
    std::vector<std::string> in_sub = test::files_in("sub");
    if (w.accepted) {
        EXPECT_EQ(code, IERR_COMPLETED) << read_file("run.log");
        EXPECT_EQ(in_sub, std::vector<std::string>{fs::path(cut).filename().string()});
        EXPECT_NE(read_file(cut).find("COMPUTATION RESULTS"), std::string::npos) << read_file(cut);
        EXPECT_EQ(read_file("run.log").find("CANNOT USE RECORD"), std::string::npos) << read_file("run.log");
        return;
    }
    EXPECT_EQ(code, IERR_NAMES);
    EXPECT_EQ(in_sub, std::vector<std::string>{}) << "the results went into a file of the cut name";
    EXPECT_EQ(test::files_in(dir.path()), (std::vector<std::string>{"Names.dat", "run.dat", "run.log"}));
    EXPECT_EQ(read_file("run.log").rfind("     CANNOT USE RECORD 7 OF NAMES.DAT: ITS NAME IS LONGER THAN 256 "
                                         "CHARACTERS\n",
                                         0),
              0u)
        << read_file("run.log");
}

INSTANTIATE_TEST_SUITE_P(Lengths, NamesWidth,
                         ::testing::Values(Width{"Exactly256", 256, 0, true}, Width{"Exactly256ThenBlanks", 256, 40, true},
                                           Width{"Exactly257", 257, 0, false},
                                           Width{"Exactly257ThenBlanks", 257, 3, false}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace kesta
