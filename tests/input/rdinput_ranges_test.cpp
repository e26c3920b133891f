// Whole runs of the two-dimensional example with an integer, or a real the
// analysis takes the integer part of, outside what its item allows: the
// options of the stiffness levels (the basis of the levels, the target DOF
// whatever the basis, the analyses of a search, the one-component flag) at
// 1E+10 and 1E+30 and beside their range, the pile step of a
// distributed-load row at the limits of an integer and beside the pile
// table, and the increments of the curve data file.  Each is refused at
// reading with end code 42 and a runtime-log line naming the section, the
// line and the item; the values at the ends of their ranges run to the end.
// A generated load-displacement curve that a pile names and that is not
// generated is refused with 44, its section, line and item named too.  The
// integer part itself (INTPART, INTWITHIN) is checked against a table.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "input/intpart.h"
#include "input/rdinput.h"
#include "tests/run/row2d_edits.h"

namespace kesta {
namespace {

using namespace test;

const std::string S4 = "S4 (LOAD CASES)", S20 = "S20 (CURVE DATA FILE OPTIONS)";

std::string at(const std::string& section, int line, int item, const std::string& what) {
    return "INPUT ERROR IN SECTION " + section + ", LINE " + std::to_string(line) + ", ITEM " +
           std::to_string(item) + ": " + what;
}

// The level method on one level with its options, one a line from line 20:
// the level, the basis (line 21), the target DOF (22), six targets, the
// tolerance, the analyses of a search (30), the axial-load flag and the
// one-component flag (32).
std::vector<Edit> levels(const std::string& basis, const std::string& dof, const std::string& analyses = "5",
                         const std::string& one = "0") {
    return {{L_KIND, "0 11 0 0 0 0 0 0"},
            {L_NSTLEV, "13\n1.0\n" + basis + "\n" + dof + "\n0.01\n0.01\n0.01\n0.01\n0.01\n0.01\n1.0\n" +
                           analyses + "\n0\n" + one}};
}
std::string option(int line, const std::string& name, double v, const std::string& range) {
    return at(S4, line, 1, name + " = " + REALTEXT(v) + ": ITS INTEGER PART MUST LIE IN " + range);
}
const std::string BASIS = "THE BASIS OF THE STIFFNESS LEVELS", DOF = "THE TARGET DOF OF THE STIFFNESS LEVELS",
                  ANALYSES = "THE ANALYSES OF A TARGET SEARCH",
                  ONE = "THE ONE-COMPONENT FLAG OF THE STIFFNESS LEVELS";
const std::string INT_RANGE = "-2147483648 TO 2147483647";

// One distributed-load row of case 1 (on line 19) over piles 1 to 2 with
// the pile step `step`, loading no set.
std::vector<Edit> pile_step(const std::string& step) { return {{18, "1\n1 1 1 2 " + step + " 0 1.0 0 0.0"}}; }
std::string step_message(const std::string& step) {
    return at(S4, 19, 5, "PILE STEP = " + step + ": IT MUST LIE IN -2500 TO 2500");
}

// The curve data file asked for (KPLOT, item 20 of the control record)
// with `increments` along each pile; S20 after the last section, its
// values on line 63.
std::vector<Edit> curve_file(const std::string& increments) {
    return {{4, "2 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 1 0"},
            {61, "0\nCURVE DATA FILE\n" + increments + " 0 0"}};
}

const std::vector<std::string> kMessages = {
    // 0-8: the target DOF, whatever the basis (1: a search, from 1 to 6;
    // otherwise from 0 to 6).
    option(22, DOF, 0.0, "1 TO 6"),
    option(22, DOF, 7.0, "1 TO 6"),
    option(22, DOF, 49.0, "0 TO 6"),
    option(22, DOF, 1e8, "0 TO 6"),
    option(22, DOF, -1.0, "0 TO 6"),
    option(22, DOF, 1e10, "1 TO 6"),
    option(22, DOF, 1e30, "0 TO 6"),
    option(22, DOF, -1e30, "1 TO 6"),
    option(22, DOF, 49.0, "0 TO 6"),
    // 9-12: the basis beyond an integer.
    option(21, BASIS, 1e10, INT_RANGE),
    option(21, BASIS, -1e10, INT_RANGE),
    option(21, BASIS, 1e30, INT_RANGE),
    option(21, BASIS, -1e30, INT_RANGE),
    // 13-16: the analyses of a search.
    option(30, ANALYSES, 1e10, "0 TO 10000"),
    option(30, ANALYSES, 1e30, "0 TO 10000"),
    option(30, ANALYSES, 10001.0, "0 TO 10000"),
    option(30, ANALYSES, -1.0, "0 TO 10000"),
    // 17-18: the one-component flag.
    option(32, ONE, 1e10, INT_RANGE),
    option(32, ONE, -1e30, INT_RANGE),
    // 19-22: the pile step.
    step_message("2147483647"),
    step_message("-2147483648"),
    step_message("2501"),
    step_message("-2501"),
    // 23-24: the increments of the curve data file (just beyond the bound:
    // were it taken, the largest integer would write the file without end).
    at(S20, 63, 1, "NPLINC = 1001: IT MUST LIE IN 1 TO 1000"),
    // 24-25: a real where the reader reads an integer.
    at(S20, 63, 1, "INTEGER EXPECTED, FOUND '1E+10'"),
    at(S4, 19, 5, "INTEGER EXPECTED, FOUND '1E+30'"),
};
const char* m(std::size_t k) { return kMessages.at(k).c_str(); }

INSTANTIATE_TEST_SUITE_P(
    Row2dRanges, InputValuesRefused,
    ::testing::Values(
        Refused{"SearchDofZero", levels("1", "0"), m(0)},
        Refused{"SearchDofSeven", levels("1.0", "7.0"), m(1)},
        Refused{"DofOf49WithoutSearch", levels("0", "49"), m(2)},
        Refused{"DofOf1E8WithoutSearch", levels("0.0", "1E8"), m(3)},
        Refused{"DofNegativeWithBasisTwo", levels("2", "-1"), m(4)},
        Refused{"SearchDof1E10", levels("1", "1E10"), m(5)},
        Refused{"Dof1E30WithoutSearch", levels("0", "1E+30"), m(6)},
        Refused{"SearchDofMinus1E30", levels("1", "-1E30"), m(7)},
        Refused{"DofOf49WithBasisBelowOne", levels("0.5", "49"), m(8)},
        Refused{"Basis1E10", levels("1E10", "2"), m(9)},
        Refused{"BasisMinus1E10", levels("-1E10", "2"), m(10)},
        Refused{"Basis1E30", levels("1E30", "2"), m(11)},
        Refused{"BasisMinus1E30", levels("-1E30", "2"), m(12)},
        Refused{"Analyses1E10", levels("1", "2", "1E10"), m(13)},
        Refused{"Analyses1E30", levels("1", "2", "1E30"), m(14)},
        Refused{"AnalysesBeyondTheBound", levels("1", "2", "10001"), m(15)},
        Refused{"AnalysesNegative", levels("1", "2", "-1"), m(16)},
        Refused{"OneComponentFlag1E10", levels("1", "2", "5", "1E10"), m(17)},
        Refused{"OneComponentFlagMinus1E30", levels("0", "2", "5", "-1E30"), m(18)},
        Refused{"PileStepAtTheLargestInteger", pile_step("2147483647"), m(19)},
        Refused{"PileStepAtTheSmallestInteger", pile_step("-2147483648"), m(20)},
        Refused{"PileStepBeyondThePileTable", pile_step("2501"), m(21)},
        Refused{"PileStepBelowMinusThePileTable", pile_step("-2501"), m(22)},
        Refused{"CurveFileIncrementsBeyondTheBound", curve_file("1001"), m(23)},
        Refused{"CurveFileIncrements1E10", curve_file("1E+10"), m(24)},
        Refused{"PileStep1E30", pile_step("1E+30"), m(25)}),
    [](const auto& c) { return std::string(c.param.name); });

INSTANTIATE_TEST_SUITE_P(
    Row2dRanges, InputValuesAccepted,
    ::testing::Values(
        Accepted{"NoTargetDofWithoutSearch", levels("0", "0")},
        // In two dimensions DOF 6 is the rotation, the third.
        Accepted{"SearchDofSix", levels("1", "6.9")},
        Accepted{"SearchWithNoFurtherAnalyses", levels("1", "2", "0", "1")},
        Accepted{"PileStepAtThePileTable", pile_step("2500")},
        Accepted{"PileStepAtMinusThePileTable", pile_step("-2500")},
        Accepted{"CurveFileIncrementsAtTheBound", curve_file("1000")}),
    [](const auto& c) { return std::string(c.param.name); });

// A pile naming generated load-displacement curve 2 (item 7 of its row, on
// line 26) where S13 lists one.
TEST_F(InputValues, AGeneratedCurveThatIsNotGeneratedIsNamedAtItsSectionLineAndItem) {
    EXPECT_EQ(run(edited({{26, "2 2 1 0 0 0 2"}})), IERR_REFERENCE);
    const std::string want =
        "     INPUT ERROR IN SECTION S7 (PILE ARRANGEMENT), LINE 26, ITEM 7: GENERATED LOAD-DISPLACEMENT CURVE "
        "OF PILE 1 = 2 NAMES AN ENTRY THAT DOES NOT EXIST; IT MUST LIE IN 1 TO 1";
    bool found = false;
    for (const std::string& l : lines_of(read_file("run.log"))) found = found || l == want;
    EXPECT_TRUE(found) << read_file("run.log");
}

// ---- the integer part ---------------------------------------------------------

TEST(IntPart, IsTheTruncationWithinAnIntAndDefinedBeyond) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    const struct {
        double v;
        int part;
    } cases[] = {{2.9, 2},          {-2.9, -2},          {0.0, 0},
                 {-0.5, 0},         {2147483647.0, INT_MAX}, {2147483647.9, INT_MAX},
                 {-2147483648.0, INT_MIN}, {-2147483648.9, INT_MIN}, {1e10, INT_MAX},
                 {-1e30, INT_MIN},  {inf, INT_MAX},      {-inf, INT_MIN},
                 {nan, 0}};
    for (const auto& c : cases) EXPECT_EQ(INTPART(c.v), c.part) << c.v;
}

TEST(IntPart, WithinTakesTheIntegerPartAndNeverANan) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        double v;
        int lo, hi;
        bool within;
    } cases[] = {{6.99, 1, 6, true},   {7.0, 1, 6, false},  {0.99, 1, 6, false}, {-0.99, 0, 6, true},
                 {-1.0, 0, 6, false},  {2147483647.5, INT_MIN, INT_MAX, true},
                 {2147483648.0, INT_MIN, INT_MAX, false}, {-2147483648.5, INT_MIN, INT_MAX, true},
                 {-2147483649.0, INT_MIN, INT_MAX, false}, {nan, INT_MIN, INT_MAX, false}};
    for (const auto& c : cases) EXPECT_EQ(INTWITHIN(c.v, c.lo, c.hi), c.within) << c.v;
}

}  // namespace
}  // namespace kesta
