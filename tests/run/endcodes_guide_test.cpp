// The guide to the end codes, docs/endcodes.md: its table of what to check
// first has a row for every end code of input/endcodes.h, and its causes of
// a soil profile that ends above the piles' tips hold: 23 with generated
// curves (the runtime log giving the depth), 3 with the user's.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "input/endcodes.h"
#include "tests/support/guide.h"
#include "tests/support/tempdir.h"
#include "tests/support/text.h"

namespace kesta {
namespace {

using test::read_file;

// The codes of the first cells of the section's table: "3, 13", "22 to 27".
std::set<int> codes_of_rows(const std::string& section) {
    std::set<int> codes;
    for (const std::string& line : test::lines_of(section)) {
        if (line.rfind("| ", 0) != 0) continue;
        const std::string cell = line.substr(2, line.find(" |", 2) - 2);
        std::istringstream in(cell);
        std::vector<int> v;
        std::string w;
        bool range = false;
        while (in >> w) {
            if (w == "to") {
                range = true;
                continue;
            }
            const int n = std::atoi(w.c_str());
            if (range && !v.empty())
                for (int k = v.back() + 1; k <= n; ++k) v.push_back(k);
            else
                v.push_back(n);
            range = false;
        }
        if (!v.empty() && cell.find_first_not_of("0123456789, to") == std::string::npos) codes.insert(v.begin(), v.end());
    }
    return codes;
}

TEST(EndCodesGuide, SaysWhatToCheckFirstForEveryEndCode) {
    const std::string section = test::guide_section(test::guide_page("endcodes.md"), "What to check first");
    ASSERT_FALSE(section.empty());
    const std::set<int> rows = codes_of_rows(section);
    for (int code : {IERR_COMPLETED, IERR_REFUSED, IERR_BELOW, IERR_STOPPED, IERR_BELOW2D, IERR_ROCKC, IERR_XGAMMA,
                     IERR_XCOHES, IERR_XPHI, IERR_XSIDE, IERR_XTIP, IERR_XPHIB, IERR_SILTPHI, IERR_SILTSLP,
                     IERR_SANDPHI, IERR_SANDSLP, IERR_LSE50, IERR_LSCOHES, IERR_TRE50, IERR_TRCOHES, IERR_AXCONV,
                     IERR_NAMES, IERR_OPEN, IERR_READ, IERR_LIMIT, IERR_REFERENCE, IERR_NOTAVAIL, IERR_PLATE,
                     IERR_WRITE, IERR_MEMORY, IERR_INTERNAL})
        EXPECT_EQ(rows.count(code), 1u) << "docs/endcodes.md: no row for end code " << code;
}

// The walk-through's example with its soil layer ending at 30 ft, above the
// tips at 40 ft.
std::string short_profile() { return test::with_line("examples/group2x2.dat", 54, "0.0 30.0"); }

TEST(EndCodesGuide, AProfileThatEndsAboveTheTipsEndsWith23AndTheLogGivesTheDepth) {
    const std::string section = test::flat(test::guide_section(test::guide_page("endcodes.md"), "What to check first"));
    ASSERT_NE(section.find("| 22 to 27 | **a soil profile that ends above a pile's tip** (the most common cause)"),
              std::string::npos);
    ASSERT_NE(section.find("IS BEYOND THE EXTENT OF THE INPUT STRENGTH CURVE"), std::string::npos);
    test::TempDir dir;
    EXPECT_EQ(test::run_input(short_profile()), IERR_XCOHES);
    const std::string log = read_file("run.log");
    EXPECT_NE(log.find("THE VALUE OF X ="), std::string::npos) << log;
    EXPECT_NE(log.find("IS BEYOND THE EXTENT OF"), std::string::npos) << log;
    EXPECT_NE(log.find("CURRENT DEPTH IS BEYOND THE EXTENT"), std::string::npos) << log;
}

// The same profile under piles on user axial and torsional curves: the
// pile's nodes find it, end code 3.
TEST(EndCodesGuide, APileOnUserCurvesBelowTheProfileEndsWith3) {
    std::vector<std::string> lines = test::lines_of(short_profile());
    ASSERT_GE(lines.size(), 63u);
    lines[3] = "1 3 0 0 0 1 1 0 0 0 0 0 0 0 0 0 1 0 0 0 0";  // user load-settlement and torque curves
    for (std::string& l : lines)
        if (l == "2 2 1 0 0 0 0 0 1 1") l = "2 2 1 0 1 1 0 0 0 0";
    ASSERT_EQ(lines[57].rfind("GENERATED LOAD-SETTLEMENT", 0), 0u) << lines[57];
    const std::vector<std::string> lists = {
        "GENERATED LOAD-SETTLEMENT CURVES: NONE", "0", "GENERATED TORQUE-ROTATION CURVES: NONE", "0",
        "USER LOAD-SETTLEMENT CURVES", "1", "1 3", "-100000.0 -1.0", "0.0 0.0", "100000.0 1.0",
        "USER TORQUE-ROTATION CURVES", "1", "1 3", "-1.0E6 -0.1", "0.0 0.0", "1.0E6 0.1"};
    lines.erase(lines.begin() + 57, lines.begin() + 63);
    lines.insert(lines.begin() + 57, lists.begin(), lists.end());
    std::string input;
    for (const std::string& l : lines) input += l + "\n";
    test::TempDir dir;
    EXPECT_EQ(test::run_input(input), IERR_BELOW) << read_file("run.log");
    EXPECT_NE(read_file("run.log").find("EXTENDS BELOW THE"), std::string::npos);
}

}  // namespace
}  // namespace kesta
