// Whole runs of the two-dimensional example with values that have no meaning
// or that the analysis cannot carry: negative counts, inertias and pile
// counts, a y-multiplier of 0 on input p-y curves, lengths, diameters,
// areas, inertias, y-multipliers and y-factors far below any physical
// value, load increments whose full load takes too many steps (FINCMIN
// exactly at a halving of FINC among them), iteration limits of a case or
// a combination below 1 or beyond their bound and bytes that a message cannot show as
// they are.  Each is
// refused at reading with end code 42 and a runtime-log line naming the
// section, the line and the item (the table of cases); the same values at
// their floor, and a first pile section whose diameters are left zero, run
// to the end without a NaN or an infinity in any file.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "input/rdinput.h"
#include "tests/run/row2d_edits.h"
#include "tests/support/sanitized.h"

namespace kesta {
namespace {

using namespace test;
using namespace std::string_literals;

std::string at(const std::string& section, int line, int item, const std::string& what) {
    return "INPUT ERROR IN SECTION " + section + ", LINE " + std::to_string(line) +
           (item > 0 ? ", ITEM " + std::to_string(item) : std::string()) + ": " + what;
}

const std::string S4 = "S4 (LOAD CASES)", S7 = "S7 (PILE ARRANGEMENT)", S8 = "S8 (PILE PROPERTIES)",
                  S9 = "S9 (CROSS SECTIONS)", S18 = "S18 (REDUCTION FACTORS ALONG DEPTH)";
const std::string FLOOR = REALTEXT(RDPOSMIN);
const std::string S5 = "S5 (LOAD COMBINATIONS)";

// One combination of load case 1 (S5 from line 21, B1 on line 22) whose
// iteration limits are maxitf and maxitp.
std::vector<Edit> combination(const std::string& maxitf, const std::string& maxitp) {
    return {{21, "1 0 0 1 0\n0 0 0 1 0 " + maxitf + " " + maxitp +
                     "\n1.0E-5 1.0E-5 1.0 0.01\nTHE CASE ALONE\n1.0 1.0 1\n1 1 0 0.0 0.0 0 0 0\n0\n"
                     "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n1\n1 1.0"}};
}

std::string section_value(int line, int item, const std::string& what) {
    return at(S9, line, item,
              what + " OF CROSS SECTION 1, USED BY SECTION 1 OF PILE PROPERTY 1, MUST NOT BE BELOW " +
                  FLOOR);
}
std::string length(const std::string& v) {
    return at(S8, L_PROP, 2,
              "PRLEN = " + REALTEXT(std::stod(v)) + ": THE PILE LENGTH MUST NOT BE BELOW " + FLOOR);
}
std::vector<Edit> pile_length(const std::string& v) {
    return {{L_PROP, "50 " + v + " 1"}, {36, "0.0 " + v + " 1"}};
}
std::string dimensions(const std::string& d) { return d + " 0.0 0.0 0.0 0.0 0.0 0.0 0.0"; }

const std::string kBound = " STEPS TO REACH THE FULL LOAD, MORE THAN 100000";
const std::string kMagnitude =
    " MUST NOT BE BELOW " + FLOOR + " IN MAGNITUDE: THE SECANT MODULUS DIVIDES BY IT";

// FINC and FINCMIN (items 3 and 4 of the step record), as exact decimals.
std::vector<Edit> stepping(double finc, double fincmin) {
    char text[96];
    std::snprintf(text, sizeof text, "1.0E-5 1.0E-5 %.17G %.17G", finc, fincmin);
    return {{L_STEPS, text}};
}
std::string finc(const std::string& v, const std::string& steps) {
    return at(S4, L_STEPS, 3, "FINC = " + REALTEXT(std::stod(v)) + ": THE LOAD INCREMENT TAKES " +
                                  steps + kBound);
}

// Input p-y curves switched on (KPYIN, item 5 of the control record) and
// the first row naming curve set 1; S12 itself is not reached.
const std::string kCtrlPyIn = "2 2 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0";
std::vector<Edit> y_multiplier_on_input_curves(const std::string& ym) {
    return {{4, kCtrlPyIn}, {26, "2 2 1 1 0 0 1"}, {27, "0.0 1.5 1.0 " + ym + " 1.0"}};
}
// The same with reduction factors along depth (KPMULT, item 18), S12 with
// no curve set and S18 with one set of two depths, the second y-factor yf.
std::vector<Edit> y_factor(const std::string& yf) {
    return {{4, "2 2 0 0 1 0 0 0 0 0 0 0 0 0 0 0 0 1 0 0 0"},
            {56, "9.5 150.0 0.0 135000.0 0.0 0.004 0.0 75.0 1350.0\nINPUT P-Y CURVES\n0"},
            {61, "0\nREDUCTION FACTORS\n1\n1 2\n0.0 1.0 1.0\n10.0 1.0 " + yf}};
}

// Kept alive for the table's pointers.
const std::vector<std::string> kMessages = {
    // 0-2: counts below 0, at the count.
    at(S4, 8, 1, "NLCASE = -1: A COUNT MUST NOT BE BELOW 0"),
    at(S4, 16, 1, "NCLOAD = -1: A COUNT MUST NOT BE BELOW 0"),
    at(S7, 25, 1, "NPIL2D = -2: A COUNT MUST NOT BE BELOW 0"),
    // 3-6: values the analysis divides by or that have no meaning.
    at(S7, 29, 2, "PILE COUNT = -2 OF ROW 2 MUST NOT BE BELOW 0"),
    at(S9, L_XS_E2, 3,
       "MOMENT OF INERTIA = " + REALTEXT(-2.0e9) +
           " OF CROSS SECTION 1, USED BY SECTION 1 OF PILE PROPERTY 1, MUST NOT BE BELOW 0"),
    at(S7, 27, 4,
       "Y-MULTIPLIER = 0 OF A PILE ON INPUT P-Y CURVES: THEIR SECANT MODULUS DIVIDES BY IT"),
    at(S18, 68, 3, "Y-FACTOR = 0 BESIDE INPUT P-Y CURVES: THEIR SECANT MODULUS DIVIDES BY IT"),
    // 7: a NUL inside a number, shown escaped.
    at(S4, L_LOAD, 1, "REAL NUMBER EXPECTED, FOUND '1500\\x00.0'"),
    // 8-16: lengths, diameters and areas far below their floor.
    length("1E-40"), length("1E-80"), length("1E-300"),
    section_value(L_XS_E1, 1, "DIAMETER = " + REALTEXT(1e-40)),
    section_value(L_XS_E1, 1, "DIAMETER = " + REALTEXT(1e-80)),
    section_value(L_XS_E1, 1, "DIAMETER = " + REALTEXT(1e-300)),
    section_value(L_XS_E2, 2, "AREA = " + REALTEXT(1e-40)),
    section_value(L_XS_E2, 2, "AREA = " + REALTEXT(1e-80)),
    section_value(L_XS_E2, 2, "AREA = " + REALTEXT(1e-300)),
    // 17-20: load increments whose full load takes too many steps (1 over
    // the increment, at the smallest halving of FINC not below FINCMIN:
    // 0.5 halved 38 times, 2**-39, is the last not below 1E-12).
    finc("1E-12", "1000000000000"), finc("1.2E-16", "8333333333333333"),
    finc("9E-6", "111112"),
    at(S4, L_STEPS, 4,
       "FINCMIN = " + REALTEXT(1e-12) + ": THE SMALLEST LOAD INCREMENT IT ALLOWS, " +
           REALTEXT(std::ldexp(1.0, -39)) + ", TAKES 549755813888" + kBound),
    // 21: a modulus below its floor.
    section_value(L_XS_E2, 9, "YOUNG'S MODULUS = " + REALTEXT(1e-80)),
    // 22-25: y-multipliers, a y-factor and an inertia below their floor.
    at(S7, 27, 4, "Y-MULTIPLIER = 1E-300" + kMagnitude),
    at(S7, L_ROW2, 4, "Y-MULTIPLIER = -1E-200" + kMagnitude),
    at(S18, 68, 3, "Y-FACTOR = 1E-300" + kMagnitude),
    section_value(L_XS_E2, 3, "MOMENT OF INERTIA = " + REALTEXT(9.99999e-7)),
    // 26-27: FINCMIN exactly at a halving of FINC whose full load takes
    // more than 100000 steps (a power of 2, and three quarters of one).
    at(S4, L_STEPS, 4,
       "FINCMIN = " + REALTEXT(std::ldexp(1.0, -17)) + ": THE SMALLEST LOAD INCREMENT IT ALLOWS, " +
           REALTEXT(std::ldexp(1.0, -17)) + ", TAKES 131072" + kBound),
    at(S4, L_STEPS, 4,
       "FINCMIN = " + REALTEXT(0.75 * std::ldexp(1.0, -17)) +
           ": THE SMALLEST LOAD INCREMENT IT ALLOWS, " + REALTEXT(0.75 * std::ldexp(1.0, -17)) +
           ", TAKES 174763" + kBound),
    // 28-31: iteration limits beyond their bound, of a case and of a
    // combination (items 6 and 7 of their first read).
    at(S4, 9, 6, "MAXITF = 10001: THE ITERATIONS ALLOWED A LOAD STEP OF THE PILE CAP MUST NOT EXCEED 10000"),
    at(S4, 9, 7,
       "MAXITP = 2000000000: THE ITERATIONS ALLOWED A LATERAL PILE SOLUTION MUST NOT EXCEED 10000"),
    at(S5, 22, 6,
       "MAXITF = 2147483647: THE ITERATIONS ALLOWED A LOAD STEP OF THE PILE CAP MUST NOT EXCEED 10000"),
    at(S5, 22, 7, "MAXITP = 10001: THE ITERATIONS ALLOWED A LATERAL PILE SOLUTION MUST NOT EXCEED 10000"),
    // 32-37: iteration limits below 1, which would allow no iteration.
    at(S4, 9, 6, "MAXITF = 0: THE ITERATIONS ALLOWED A LOAD STEP OF THE PILE CAP MUST NOT BE BELOW 1"),
    at(S4, 9, 7, "MAXITP = 0: THE ITERATIONS ALLOWED A LATERAL PILE SOLUTION MUST NOT BE BELOW 1"),
    at(S4, 9, 6, "MAXITF = -1: THE ITERATIONS ALLOWED A LOAD STEP OF THE PILE CAP MUST NOT BE BELOW 1"),
    at(S4, 9, 7, "MAXITP = -1: THE ITERATIONS ALLOWED A LATERAL PILE SOLUTION MUST NOT BE BELOW 1"),
    at(S5, 22, 6,
       "MAXITF = -2147483648: THE ITERATIONS ALLOWED A LOAD STEP OF THE PILE CAP MUST NOT BE BELOW 1"),
    at(S5, 22, 7, "MAXITP = 0: THE ITERATIONS ALLOWED A LATERAL PILE SOLUTION MUST NOT BE BELOW 1"),
};
const char* m(std::size_t k) { return kMessages.at(k).c_str(); }

INSTANTIATE_TEST_SUITE_P(
    Row2dRefusals, InputValuesRefused,
    ::testing::Values(
        Refused{"LoadCaseCountNegative", {{8, "-1 0 0 1 0"}}, m(0)},
        Refused{"ConcentratedLoadCountNegative", {{16, "-1"}}, m(1)},
        Refused{"RowCountNegative", {{25, "-2"}}, m(2)},
        Refused{"PileCountOfARowNegative", {{29, "2 -2 1 0 0 0 1"}}, m(3)},
        Refused{"InertiaNegative", {{L_XS_E2, e2_with(3, "-2.0E9")}}, m(4)},
        Refused{"YMultiplierZeroOnInputCurves", y_multiplier_on_input_curves("0.0"), m(5)},
        Refused{"YFactorAlongDepthZeroBesideInputCurves", y_factor("0.0"), m(6)},
        Refused{"NulInsideANumber",
                {{L_LOAD, "1500\0.0 150.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0"s}}, m(7)},
        Refused{"PileLength1E40", pile_length("1E-40"), m(8)},
        Refused{"PileLength1E80", pile_length("1E-80"), m(9)},
        Refused{"PileLength1E300", pile_length("1E-300"), m(10)},
        Refused{"Diameter1E40", {{L_XS_E1, dimensions("1E-40")}}, m(11)},
        Refused{"Diameter1E80", {{L_XS_E1, dimensions("1E-80")}}, m(12)},
        Refused{"Diameter1E300", {{L_XS_E1, dimensions("1E-300")}}, m(13)},
        Refused{"Area1E40", {{L_XS_E2, e2_with(2, "1E-40")}}, m(14)},
        Refused{"Area1E80", {{L_XS_E2, e2_with(2, "1E-80")}}, m(15)},
        Refused{"Area1E300", {{L_XS_E2, e2_with(2, "1E-300")}}, m(16)},
        Refused{"Finc1E12", {{L_STEPS, "1.0E-5 1.0E-5 1.0E-12 0.01"}}, m(17)},
        Refused{"FincAndFincMin1E16", {{L_STEPS, "1.0E-5 1.0E-5 1.2E-16 1.2E-16"}}, m(18)},
        Refused{"FincJustBeyondTheStepBound", {{L_STEPS, "1.0E-5 1.0E-5 9.0E-6 1.0E-6"}}, m(19)},
        Refused{"FincMinBeyondTheStepBound", {{L_STEPS, "1.0E-5 1.0E-5 0.5 1.0E-12"}}, m(20)},
        Refused{"Modulus1E80", {{L_XS_E2, e2_with(9, "1E-80")}}, m(21)},
        Refused{"YMultiplier1E300OnInputCurves", y_multiplier_on_input_curves("1E-300"), m(22)},
        Refused{"YMultiplierMinus1E200", {{L_ROW2, "0.0 1.5 0.8 -1E-200 1.0"}}, m(23)},
        Refused{"YFactorAlongDepth1E300", y_factor("1E-300"), m(24)},
        Refused{"InertiaJustBelowTheFloor", {{L_XS_E2, e2_with(3, "9.99999E-7")}}, m(25)},
        Refused{"FincMinAtAHalvingBeyondTheStepBound", stepping(1.0, std::ldexp(1.0, -17)), m(26)},
        Refused{"FincMinAtAHalvingOfThreeQuartersBeyondTheStepBound",
                stepping(0.75, 0.75 * std::ldexp(1.0, -17)), m(27)},
        Refused{"MaxitfBeyondTheBound", {{9, "0 0 0 1 0 10001 100"}}, m(28)},
        Refused{"MaxitpBeyondTheBound", {{9, "0 0 0 1 0 100 2000000000"}}, m(29)},
        Refused{"MaxitfOfACombinationAtTheLargestInteger", combination("2147483647", "100"), m(30)},
        Refused{"MaxitpOfACombinationBeyondTheBound", combination("100", "10001"), m(31)},
        Refused{"MaxitfZero", {{9, "0 0 0 1 0 0 100"}}, m(32)},
        Refused{"MaxitpZero", {{9, "0 0 0 1 0 100 0"}}, m(33)},
        Refused{"MaxitfMinusOne", {{9, "0 0 0 1 0 -1 100"}}, m(34)},
        Refused{"MaxitpMinusOne", {{9, "0 0 0 1 0 100 -1"}}, m(35)},
        Refused{"MaxitfOfACombinationAtTheSmallestInteger", combination("-2147483648", "100"), m(36)},
        Refused{"MaxitpOfACombinationZero", combination("100", "0"), m(37)}),
    [](const auto& c) { return std::string(c.param.name); });

// ---- accepted -------------------------------------------------------------------

// Two sections, 0-5 m of a cross section whose diameters are left zero (its
// inertias given) and 5-15 m of the pipe: every diameter of the first
// section, the pile head's too, is the last section's.
std::vector<Edit> first_section_without_diameter() {
    return {{34, "1 2"},
            {36, "0.0 5.0 2\n5.0 15.0 1"},
            {38, "2"},
            {44, "NONE\n1 0 1 0\n'NO DIAMETER'\n0.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n" +
                     e2_with(1, "7.7E7") + "\n0 0 12.7 0 0\nNONE"}};
}

INSTANTIATE_TEST_SUITE_P(
    Row2dAtTheFloor, InputValuesAccepted,
    ::testing::Values(
        Accepted{"PileLengthAtTheFloor", pile_length("1.0E-6")},
        Accepted{"DiameterAtTheFloor", {{L_XS_E1, dimensions("1.0E-6")}}},
        Accepted{"AreaAtTheFloor", {{L_XS_E2, e2_with(2, "1.0E-6")}}},
        Accepted{"ModulusAtTheFloor", {{L_XS_E2, e2_with(9, "1.0E-6")}}},
        Accepted{"InertiaAtTheFloor", {{L_XS_E2, e2_with(3, "1.0E-6")}}},
        Accepted{"YMultiplierAtTheFloor", {{L_ROW2, "0.0 1.5 0.8 1.0E-6 1.0"}}},
        Accepted{"YMultiplierAtMinusTheFloor", {{L_ROW2, "0.0 1.5 0.8 -1.0E-6 1.0"}}},
        // FINCMIN 2**-16: 65536 steps at the smallest increment.
        Accepted{"FincMinWithinTheStepBound", {{L_STEPS, "1.0E-5 1.0E-5 1.0 1.52587890625E-5"}}},
        // Just above a halving whose full load takes too many steps: the
        // halving before it, 65536 and 87382 steps.
        Accepted{"FincMinJustAboveAHalvingBeyondTheStepBound",
                 stepping(1.0, std::nextafter(std::ldexp(1.0, -17), 1.0))},
        Accepted{"FincMinJustAboveAHalvingOfThreeQuartersBeyondTheStepBound",
                 stepping(0.75, std::nextafter(0.75 * std::ldexp(1.0, -17), 1.0))},
        Accepted{"FirstSectionWithoutDiameter", first_section_without_diameter()},
        Accepted{"IterationLimitsAtTheBound", {{9, "0 0 0 1 0 10000 10000"}}},
        Accepted{"IterationLimitsOfACombinationAtTheBound", combination("10000", "10000")},
        Accepted{"IterationLimitsOfOne", {{9, "0 0 0 1 0 1 1"}}},
        Accepted{"IterationLimitsOfACombinationOfOne", combination("1", "1")}),
    [](const auto& c) { return std::string(c.param.name); });

// The iteration limits at their bound: a lateral pile solution of 100
// increments that never closes (TOLDEF 0) runs its 10,000 iterations, each
// such solution within the second the README states, and the case ends
// without convergence on the piles.  The elapsed-time bound has a margin of
// a second per solution and ten seconds in all, and grows by a sanitizer's
// slowdown in a sanitized build.
TEST_F(InputValues, IterationLimitsAtTheBoundEndWithinTheirTime) {
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(run(edited({{9, "0 0 0 1 0 10000 10000"}, {L_STEPS, "1.0E-5 0.0 1.0 0.01"}, {L_PROP, "100 15.0 1"}})),
              IERR_COMPLETED);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const std::string log = read_file("run.log");
    std::size_t solutions = 0;
    for (std::size_t at = log.find("NO CLOSURE OF A LLP AFTER 10000  ITERATIONS"); at != std::string::npos;
         at = log.find("NO CLOSURE OF A LLP AFTER 10000  ITERATIONS", at + 1))
        ++solutions;
    EXPECT_GE(solutions, 2u);
    EXPECT_NE(read_file("run.sta").find("6 NO CONVERGENCE ON PILES"), std::string::npos);
    EXPECT_LT(took, (2.0 * double(solutions) + 10.0) * test::SANITIZED_SLOWDOWN) << solutions << " solutions";
    std::printf("[ time     ] %zu lateral solutions at the bound in %.2f s\n", solutions, took);
}

// The first section's cross section differs from the pipe in its diameters
// only, and every one of them takes the pipe's: the results are the
// example's, digit for digit.
TEST_F(InputValues, FirstSectionWithoutDiameterGivesTheResultsOfThePipe) {
    ASSERT_EQ(run(edited({})), IERR_COMPLETED);
    const std::string pipe = results_of(read_file("run.out"));
    ASSERT_EQ(run(edited(first_section_without_diameter())), IERR_COMPLETED) << read_file("run.log");
    const std::string two_sections = results_of(read_file("run.out"));
    ASSERT_FALSE(pipe.empty());
    EXPECT_EQ(two_sections, pipe);
}

}  // namespace
}  // namespace kesta
