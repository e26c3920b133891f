// The input echo, tables A to E, byte for byte against fixtures: the two
// example inputs and an input that turns on every option of those tables.
// The records were settled against gfortran (settle.f90 in the fixture
// folder prints the layouts of a sample of them with the same values; its
// output, settle.out, must appear in the fixtures line for line).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "tests/prep/echo_fixture.h"
#include "tests/support/text.h"

namespace kesta {
namespace {

struct EchoCase {
    const char* name;
    std::string input;
    const char* fixture;
};

class EchoFixture : public ::testing::TestWithParam<EchoCase> {};

TEST_P(EchoFixture, EchoMatchesTheFixtureByteForByte) {
    const EchoCase& c = GetParam();
    test::TempDir dir;
    int ierr = -1;
    const std::string got = test::echo_of(c.input, ierr);
    ASSERT_EQ(ierr, 0);
    const std::string want = test::read_file(test::PREP_FIXTURES + c.fixture);
    ASSERT_FALSE(want.empty());
    if (got != want) {
        std::istringstream g(got), w(want);
        std::string gl, wl;
        for (int line = 1;; ++line) {
            const bool gm = static_cast<bool>(std::getline(g, gl));
            const bool wm = static_cast<bool>(std::getline(w, wl));
            if (!gm && !wm) break;
            ASSERT_EQ(gl, wl) << c.fixture << " line " << line;
        }
    }
    EXPECT_EQ(got, want);
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, EchoFixture,
    ::testing::Values(EchoCase{"Group3d", test::EXAMPLES + "group3d.dat", "group3d.ech"},
                      EchoCase{"Row2d", test::EXAMPLES + "row2d.dat", "row2d.ech"},
                      EchoCase{"AllOptions3d", test::PREP_FIXTURES + "allopt3d.dat", "allopt3d.ech"},
                      EchoCase{"AllOptions2d", test::PREP_FIXTURES + "allopt2d.dat", "allopt2d.ech"}),
    [](const auto& c) { return std::string(c.param.name); });

// The run opens the echo file buffered: when the echo ends (and the
// analysis begins) the whole echo is on the disk, the file still open.
TEST(EchoFixture, TheWholeEchoIsOnTheDiskWhenTheEchoEnds) {
    test::TempDir dir;
    ASSERT_EQ(test::read_input(test::EXAMPLES + "group3d.dat"), 0);
    ASSERT_TRUE(io::open_unit(io::F_ECHO, "run.ech", io::Records::Text, true));
    int ierr = 0;
    ECHOINP(ierr);
    ASSERT_EQ(ierr, 0);
    const std::string on_disk = test::read_file("run.ech");
    io::close_all_units();
    EXPECT_EQ(on_disk, test::read_file(test::PREP_FIXTURES + "group3d.ech"));
}

TEST(EchoFixture, EveryRecordGfortranPrintedIsInTheFixtures) {
    std::vector<std::string> all;
    for (const char* f : {"group3d.ech", "row2d.ech", "allopt3d.ech", "allopt2d.ech", "marks.ech"}) {
        auto l = test::lines_of(test::read_file(test::PREP_FIXTURES + f));
        all.insert(all.end(), l.begin(), l.end());
    }
    const auto settled = test::lines_of(test::read_file(test::PREP_FIXTURES + "settle.out"));
    ASSERT_GE(settled.size(), 40u);
    for (const std::string& s : settled) {
        if (s.find_first_not_of(' ') == std::string::npos) continue;
        bool found = false;
        for (const std::string& a : all) found = found || a == s;
        EXPECT_TRUE(found) << "[" << s << "]";
    }
}

}  // namespace
}  // namespace kesta
