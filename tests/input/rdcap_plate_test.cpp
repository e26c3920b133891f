// Whole runs of the flexible-cap examples with the element counts of the
// plate mesh (S3 record 4, items 3 and 4, on line 7) edited.  A count below
// 1 or beyond 1,999,999, or a mesh of more than 9,999,999 nodes (more than
// the deck's eight-character fields can number), is refused at reading
// with end code 42 and the runtime-log line naming S3, the line and the
// item: the generation run writes no plate file and no file over 1 MB.  The
// refused runs run under a file-size limit of 1 MB, so that a count the
// reader let through would end the generation at the limit (with the write
// code) instead of writing on.  Meshes at the bounds are read: their
// analysis runs end with the plate code, for want of a deck, never at
// reading.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "input/endcodes.h"
#include "run/ikesta.h"
#include "tests/run/run_fixture.h"
#include "tests/support/size_limit.h"
#include "tests/support/tempdir.h"
#include "tests/support/text.h"

namespace kesta {
namespace {

using test::lines_of;
using test::read_file;
using test::write_file;

constexpr int PLATE_LINE = 7;  // S3 record 4 in both examples
const std::string kExamples = std::string(KESTA_SOURCE_DIR) + "/examples/";

// The example with the plate record's counts replaced.
std::string with_counts(const std::string& example, const std::string& nx, const std::string& ny) {
    std::vector<std::string> lines = lines_of(read_file(kExamples + example));
    lines.at(PLATE_LINE - 1) = "0.0 0.0 " + nx + " " + ny + " 3.6E6 0.2";
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}

class PlateCounts : public ::testing::Test {
protected:
    int run(const std::string& input) {
        write_file("run.dat", input);
        test::write_names(test::names_records());
        return IKESTA(KESTA_RUN_REQUEST);
    }
    // The largest file the run left in its folder.
    std::uintmax_t largest_file() const {
        std::uintmax_t most = 0;
        for (const auto& e : std::filesystem::recursive_directory_iterator(dir.path()))
            if (e.is_regular_file()) most = std::max(most, e.file_size());
        return most;
    }
    test::TempDir dir;
};

struct CountCase {
    const char* name;
    const char* nx;
    const char* ny;
    int item;
    const char* message;  // after the item
};

void PrintTo(const CountCase& c, std::ostream* os) { *os << c.name; }

class PlateCountsRefused : public PlateCounts, public ::testing::WithParamInterface<CountCase> {};

TEST_P(PlateCountsRefused, AtTheirItemBeforeAnyPlateFile) {
    const CountCase& c = GetParam();
    const std::string input = with_counts("generate/flexcap3x3.dat", c.nx, c.ny);
    int code = -1;
    {
        const test::FileSizeLimit limit(std::uintmax_t{1} << 20);
        code = run(input);
    }
    EXPECT_EQ(code, IERR_READ);
    const std::string want = "     INPUT ERROR IN SECTION S3 (PILE CAP), LINE " + std::to_string(PLATE_LINE) +
                             ", ITEM " + std::to_string(c.item) + ": " + c.message;
    const std::vector<std::string> log = lines_of(read_file("run.log"));
    EXPECT_NE(std::find(log.begin(), log.end(), want), log.end()) << want << "\n" << read_file("run.log");
    for (const char* plate : {"run.fcd", "run.fck", "kslab.dat"})
        EXPECT_FALSE(std::filesystem::exists(plate)) << plate;
    EXPECT_LE(largest_file(), std::uintmax_t{1} << 20);
}

INSTANTIATE_TEST_SUITE_P(
    S3, PlateCountsRefused,
    ::testing::Values(
        CountCase{"AlongXZero", "0", "6", 3, "FCNX = 0: IT MUST LIE IN 1 TO 1999999"},
        CountCase{"AlongXMinusOne", "-1", "6", 3, "FCNX = -1: IT MUST LIE IN 1 TO 1999999"},
        CountCase{"AlongXSmallestInteger", "-2147483648", "6", 3,
                  "FCNX = -2147483648: IT MUST LIE IN 1 TO 1999999"},
        CountCase{"AlongXLargestInteger", "2147483647", "6", 3, "FCNX = 2147483647: IT MUST LIE IN 1 TO 1999999"},
        CountCase{"AlongXOneBeyond", "2000000", "1", 3, "FCNX = 2000000: IT MUST LIE IN 1 TO 1999999"},
        CountCase{"AlongYZero", "6", "0", 4, "FCNY = 0: IT MUST LIE IN 1 TO 1999999"},
        CountCase{"AlongYMinusOne", "6", "-1", 4, "FCNY = -1: IT MUST LIE IN 1 TO 1999999"},
        CountCase{"AlongYLargestInteger", "6", "2147483647", 4, "FCNY = 2147483647: IT MUST LIE IN 1 TO 1999999"},
        CountCase{"AlongYOneBeyond", "1", "2000000", 4, "FCNY = 2000000: IT MUST LIE IN 1 TO 1999999"},
        // Each count within its range, the mesh beyond the deck: (2 nx + 1)
        // (ny + 1) + ny (nx + 1) nodes.
        CountCase{"ProductOverflows", "100000", "100000", 4,
                  "FCNX = 100000, FCNY = 100000: THE PLATE MESH HAS 30000400001 NODES, MORE THAN THE 9999999 THE "
                  "PLATE DECK CAN NUMBER"},
        CountCase{"SquareOneBeyond", "1826", "1825", 4,
                  "FCNX = 1826, FCNY = 1825: THE PLATE MESH HAS 10004653 NODES, MORE THAN THE 9999999 THE PLATE "
                  "DECK CAN NUMBER"},
        CountCase{"LongAndTwoWide", "1999999", "2", 4,
                  "FCNX = 1999999, FCNY = 2: THE PLATE MESH HAS 15999997 NODES, MORE THAN THE 9999999 THE PLATE "
                  "DECK CAN NUMBER"}),
    [](const auto& i) { return std::string(i.param.name); });

// At the bounds (1 x 1, 1,999,999 x 1 and 1 x 1,999,999: 9,999,998 nodes;
// 1825 x 1825: 9,999,176) the counts are read; the analysis run ends with
// the plate code, since no run wrote its deck.
TEST_F(PlateCounts, MeshesAtTheBoundsAreRead) {
    const struct {
        const char *nx, *ny;
    } meshes[] = {{"1", "1"}, {"1999999", "1"}, {"1", "1999999"}, {"1825", "1825"}};
    for (const auto& m : meshes) {
        EXPECT_EQ(run(with_counts("flexcap3x3.dat", m.nx, m.ny)), IERR_PLATE) << m.nx << " x " << m.ny;
        EXPECT_EQ(read_file("run.log").find("INPUT ERROR"), std::string::npos) << read_file("run.log");
        EXPECT_NE(read_file("run.log").find("THE PLATE DECK run.fcd DOES NOT EXIST"), std::string::npos)
            << read_file("run.log");
    }
}

// A mesh within the bounds whose generation meets a file-size limit (1 MB;
// the 1000 x 1000 mesh writes about 140 MB a file): the generation ends
// with the write code, the runtime log names the file that could not be
// written and says no plate model was written; no file passes the limit.
TEST_F(PlateCounts, AGenerationBeyondAFileSizeLimitEndsWithTheWriteCode) {
    const std::string input = with_counts("generate/flexcap3x3.dat", "1000", "1000");
    int code = -1;
    {
        const test::FileSizeLimit limit(std::uintmax_t{1} << 20);
        if (!limit.ok()) GTEST_SKIP() << "no file-size limit on this machine";
        code = run(input);
    }
    EXPECT_EQ(code, IERR_WRITE);
    const std::string log = read_file("run.log");
    const std::string here = std::filesystem::canonical(dir.path()).string();
    const bool named = log.find("     CANNOT WRITE FILE 40: '" + here + "/run.fcd'\n") != std::string::npos ||
                       log.find("     CANNOT WRITE FILE 41: '" + here + "/run.fck'\n") != std::string::npos;
    EXPECT_TRUE(named) << log;
    EXPECT_EQ(log.find("PLATE MODEL WRITTEN"), std::string::npos) << log;
    EXPECT_LE(largest_file(), std::uintmax_t{1} << 20);
}

}  // namespace
}  // namespace kesta
