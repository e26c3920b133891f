// Whole runs of the two-dimensional example with one value of its input
// data file changed: load increments that would never reach the full load
// and section values the analysis divides by are refused at reading (end
// code 42, the runtime log naming the section, the line and the item, no
// analysis started); values the analysis gives a meaning to at zero or
// below run to the end with no "NaN" or "Inf" in any file of the run.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/run/row2d_edits.h"

namespace kesta {
namespace {

using namespace test;

TEST_P(InputValuesRefused, EndsAtReadingWithTheSectionLineAndItem) {
    const Refused& c = GetParam();
    EXPECT_EQ(run(edited(c.edits)), IERR_READ);
    const std::vector<std::string> log = lines_of(read_file("run.log"));
    bool found = false;
    for (const std::string& l : log) found = found || l == std::string("     ") + c.message;
    EXPECT_TRUE(found) << read_file("run.log");
    // Refused while reading: no analysis began, no result was written.
    EXPECT_EQ(read_file("run.log").find("GLOBAL ITERATIONS"), std::string::npos);
    EXPECT_EQ(read_file("run.sta").find("ANALYSIS COMPLETED"), std::string::npos);
    EXPECT_EQ(read_file("run.sta").find("SOLUTION AT"), std::string::npos);
}

const char* const kStepRule = " MUST EXCEED 1.11022E-16 FOR THE LOAD STEPS TO REACH THE FULL LOAD";

std::string step_message(int item, const std::string& what) {
    return "INPUT ERROR IN SECTION S4 (LOAD CASES), LINE 10, ITEM " + std::to_string(item) + ": " +
           what + kStepRule;
}

const std::string kFincZero = step_message(3, "FINC = 0: THE LOAD INCREMENT");
const std::string kFincNeg = step_message(3, "FINC = -0.25: THE LOAD INCREMENT");
const std::string kFincMinZero = step_message(4, "FINCMIN = 0: THE SMALLEST LOAD INCREMENT");
const std::string kFincMinTiny = step_message(4, "FINCMIN = 1E-17: THE SMALLEST LOAD INCREMENT");

std::string section_message(int line, int item, const std::string& what) {
    return "INPUT ERROR IN SECTION S9 (CROSS SECTIONS), LINE " + std::to_string(line) + ", ITEM " +
           std::to_string(item) + ": " + what +
           " OF CROSS SECTION 1, USED BY SECTION 1 OF PILE PROPERTY 1, MUST BE ABOVE 0";
}

const std::string kLen0 =
    "INPUT ERROR IN SECTION S8 (PILE PROPERTIES), LINE 35, ITEM 2: PRLEN = 0: THE PILE LENGTH "
    "MUST BE ABOVE 0";
const std::string kLenNeg =
    "INPUT ERROR IN SECTION S8 (PILE PROPERTIES), LINE 35, ITEM 2: PRLEN = -15: THE PILE LENGTH "
    "MUST BE ABOVE 0";
const std::string kDia0 = section_message(41, 1, "DIAMETER = 0");
const std::string kDiaNeg = section_message(41, 1, "DIAMETER = -610");
const std::string kArea0 = section_message(42, 2, "AREA = 0");
const std::string kAreaNeg = section_message(42, 2, "AREA = -23831");
const std::string kMod0 = section_message(42, 9, "YOUNG'S MODULUS = 0");
const std::string kModNeg = section_message(42, 9, "YOUNG'S MODULUS = -2E+08");

std::string beyond_message(const std::string& section, int line, int item, const std::string& v) {
    return "INPUT ERROR IN SECTION " + section + ", LINE " + std::to_string(line) + ", ITEM " +
           std::to_string(item) + ": VALUE " + v +
           " IS BEYOND 1E+30 IN MAGNITUDE, MORE THAN THE ANALYSIS CAN CARRY";
}
// A target search of the level method on one level: the level, mode 1, the
// target DOF, the six targets, tolerance, analyses, two flags; one a line,
// from line 20.
std::vector<Edit> search(const std::string& level, const std::string& dof, const std::string& target) {
    return {{L_KIND, "0 11 0 0 0 0 0 0"},
            {L_NSTLEV, "13\n" + level + "\n1\n" + dof + "\n0.0\n" + target + "\n0.0\n0.0\n0.0\n0.0\n1.0\n5\n0\n0"}};
}
const std::string kSearchTarget0 =
    "INPUT ERROR IN SECTION S4 (LOAD CASES), LINE 24, ITEM 1: THE TARGET DISPLACEMENT OF A SEARCH = 0 "
    "MUST NOT BE BELOW 1E-06 IN MAGNITUDE: ITS ERROR IS RELATIVE TO IT";
const std::string kSearchDof =
    "INPUT ERROR IN SECTION S4 (LOAD CASES), LINE 22, ITEM 1: THE TARGET DOF OF THE STIFFNESS LEVELS = 20: "
    "ITS INTEGER PART MUST LIE IN 1 TO 6";
const std::string kSearchLevel0 =
    "INPUT ERROR IN SECTION S4 (LOAD CASES), LINE 20, ITEM 1: LEVEL 1 OF A SEARCH = 0 MUST NOT BE BELOW "
    "1E-06 IN MAGNITUDE: ITS TARGET IS THE LEVEL TIMES THE TARGET DISPLACEMENT";

const std::string kFactorHuge = beyond_message("S7 (PILE ARRANGEMENT)", L_ROW2, 5, "1E+300");
const std::string kLoadHuge = beyond_message("S4 (LOAD CASES)", L_LOAD, 2, "-1.5E+31");
const std::string kModulusHuge = beyond_message("S9 (CROSS SECTIONS)", L_XS_E2, 9, "2E+200");
const std::string kLoadJustBeyond = beyond_message("S4 (LOAD CASES)", L_LOAD, 2, "1.0000001E+30");

INSTANTIATE_TEST_SUITE_P(
    Row2d, InputValuesRefused,
    ::testing::Values(
        Refused{"FincZero", {{L_STEPS, "1.0E-5 1.0E-5 0.0 0.01"}}, kFincZero.c_str()},
        Refused{"FincNegative", {{L_STEPS, "1.0E-5 1.0E-5 -0.25 0.01"}}, kFincNeg.c_str()},
        Refused{"FincMinZero", {{L_STEPS, "1.0E-5 1.0E-5 1.0 0.0"}}, kFincMinZero.c_str()},
        Refused{"FincMinBelowTheLastBit", {{L_STEPS, "1.0E-5 1.0E-5 0.5 1.0E-17"}},
                kFincMinTiny.c_str()},
        // A slash ends the read: FINC and FINCMIN stay 0.
        Refused{"SlashLeavesFincZero", {{L_STEPS, "1.0E-5 1.0E-5 /"}}, kFincZero.c_str()},
        Refused{"PileLengthZero", {{L_PROP, "50 0.0 1"}}, kLen0.c_str()},
        Refused{"PileLengthNegative", {{L_PROP, "50 -15.0 1"}}, kLenNeg.c_str()},
        Refused{"DiameterZero", {{L_XS_E1, "0.0 584.6 0.0 0.0 0.0 0.0 0.0 0.0"}}, kDia0.c_str()},
        Refused{"DiameterNegative", {{L_XS_E1, "-610.0 584.6 0.0 0.0 0.0 0.0 0.0 0.0"}},
                kDiaNeg.c_str()},
        Refused{"AreaZero", {{L_XS_E2, e2_with(2, "0.0")}}, kArea0.c_str()},
        Refused{"AreaNegative", {{L_XS_E2, e2_with(2, "-23831.0")}}, kAreaNeg.c_str()},
        Refused{"ModulusZero", {{L_XS_E2, e2_with(9, "0.0")}}, kMod0.c_str()},
        Refused{"ModulusNegative", {{L_XS_E2, e2_with(9, "-2.0E8")}}, kModNeg.c_str()},
        // Magnitudes whose products overflow: NaN in the results otherwise.
        Refused{"AxialLoadFactorHuge", {{L_ROW2, "0.0 1.5 0.8 1.0 1E+300"}}, kFactorHuge.c_str()},
        Refused{"LoadHuge", {{L_LOAD, "1500.0 -1.5E31 0.0 0.0 0.0 0.0 0.0 0.0 0.0"}},
                kLoadHuge.c_str()},
        // Just beyond the bound: its digits show why it was refused.
        Refused{"LoadJustBeyond", {{L_LOAD, "1500.0 1.0000001E+30 0.0 0.0 0.0 0.0 0.0 0.0 0.0"}},
                kLoadJustBeyond.c_str()},
        Refused{"ModulusHuge", {{L_XS_E2, e2_with(9, "2.0D200")}}, kModulusHuge.c_str()},
        // A search's error is relative to its target: 0/0 otherwise.
        Refused{"SearchTargetZero", search("1.0", "2", "0.0"), kSearchTarget0.c_str()},
        Refused{"SearchDofNamesNoTarget", search("1.0", "20", "0.01"), kSearchDof.c_str()},
        Refused{"SearchLevelZero", search("0.0", "2", "0.01"), kSearchLevel0.c_str()},
        // A negative strain would be taken the root of at the axial tip.
        Refused{"E50Negative", {{55, "9.0 100.0 0.0 135000.0 0.0 -0.005 0.0 50.0 900.0"}},
                "INPUT ERROR IN SECTION S10 (SOIL LAYERS), LINE 55, ITEM 6: E50 OR KRM = -0.005 OF "
                "LAYER 2 MUST NOT BE BELOW 0"}),
    [](const auto& c) { return std::string(c.param.name); });

// ---- accepted -----------------------------------------------------------------

TEST_P(InputValuesAccepted, RunsWithoutNanOrInfinityInAnyFile) {
    const Accepted& c = GetParam();
    EXPECT_EQ(run(edited(c.edits)), IERR_COMPLETED) << read_file("run.log");
    EXPECT_EQ(files_with_nan(), std::vector<std::string>{});
}

// Three sections 0-5, 5-10 and 10-15 m, the middle one of a cross section
// whose diameter is left zero (it takes the last section's) and whose
// inertias are given.
std::vector<Edit> middle_section_without_diameter() {
    const std::string e2 = e2_with(1, "7.7E7");
    return {{34, "1 3"},
            {36, "0.0 5.0 1\n5.0 10.0 2\n10.0 15.0 1"},
            {38, "2"},
            {44, "NONE\n1 0 1 0\n'NO DIAMETER'\n0.0 584.6 0.0 0.0 0.0 0.0 0.0 0.0\n" + e2 +
                     "\n0 0 12.7 0 0\nNONE"}};
}

INSTANTIATE_TEST_SUITE_P(
    Row2d, InputValuesAccepted,
    ::testing::Values(
        // An inertia below 1e-10 takes the default of the diameter (a
        // negative one is refused, rdinput_refusals_test.cpp).
        Accepted{"InertiaZero", {{L_XS_E2, e2_with(3, "0.0")}}},
        // No capacity: no demand ratio; no torsional rigidity, no shear modulus.
        Accepted{"MomentCapacityZero", {{L_XS_E2, e2_with(7, "0.0")}}},
        Accepted{"ShearCapacityZero", {{L_XS_E2, e2_with(8, "0.0")}}},
        Accepted{"TorsionalRigidityZero", {{L_XS_E2, e2_with(6, "0.0")}}},
        Accepted{"ShearModulusZero", {{L_XS_E2, e2_with(1, "0.0")}}},
        Accepted{"InternalDiameterZero", {{L_XS_E1, "610.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0"}}},
        Accepted{"ZeroLoad", {{L_LOAD, "0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0"}}},
        // A load increment above 1 makes no step: the results at no load.
        Accepted{"FincAboveOneWithFincMinZero", {{L_STEPS, "1.0E-5 1.0E-5 2.0 0.0"}}},
        Accepted{"MiddleSectionWithoutDiameter", middle_section_without_diameter()},
        // The largest magnitude taken, of either sign.
        Accepted{"AxialLoadFactorAtTheLimit", {{L_ROW2, "0.0 1.5 0.8 1.0 1E+30"}}},
        Accepted{"AxialLoadFactorAtMinusTheLimit", {{L_ROW2, "0.0 1.5 0.8 1.0 -1.0E30"}}}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace kesta
