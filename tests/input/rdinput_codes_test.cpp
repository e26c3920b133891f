// Whole runs of the examples with a code item one past each end of its list
// of values, and with 1E-320 and 1E-310 (subnormal reals) in every real item
// that a factor, a depth or a target divides by: each is refused at reading
// with end code 42 and a runtime-log line naming the section, the line and
// the item, in well under a second (a generous bound) and without a file
// of more than 1 MB.  A load type outside its list keeps its meaning, the
// name "Special, Sp", and a print level above 2 prints along the piles as
// 2 does (the only ones refused are below 0, where the results would leave
// out what the echo announces); the codes at their ends, and a section of
// extent 0, run.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "input/rdinput.h"
#include "model/criteria.h"
#include "tests/run/row2d_edits.h"
#include "tests/support/sanitized.h"

namespace kesta {
namespace {

using namespace test;

const std::string kGroup2x2 = std::string(KESTA_SOURCE_DIR) + "/examples/group2x2.dat";

// A file of the examples (row2d.dat when `file` is null) with some lines replaced.
std::string edited_file(const char* file, const std::vector<Edit>& edits) {
    if (!file) return edited(edits);
    std::vector<std::string> lines = lines_of(read_file(file));
    for (const Edit& e : edits) lines.at(static_cast<std::size_t>(e.line - 1)) = e.text;
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

struct Bad {
    const char* name;
    const char* file;  // null: examples/row2d.dat
    std::vector<Edit> edits;
    std::string message;  // the runtime-log line, after "     "
};

void PrintTo(const Bad& c, std::ostream* os) { *os << c.name; }

std::string at(const std::string& section, int line, int item, const std::string& what) {
    return "INPUT ERROR IN SECTION " + section + ", LINE " + std::to_string(line) + ", ITEM " +
           std::to_string(item) + ": " + what;
}

const std::string S2 = "S2 (CONTROL RECORD)", S3 = "S3 (PILE CAP)", S4 = "S4 (LOAD CASES)",
                  S5 = "S5 (LOAD COMBINATIONS)", S7 = "S7 (PILE ARRANGEMENT)", S8 = "S8 (PILE PROPERTIES)",
                  S9 = "S9 (CROSS SECTIONS)", S10 = "S10 (SOIL LAYERS)";

// The control record of row2d.dat with item k (1-based) replaced.
std::string control(int k, const std::string& v) {
    std::vector<std::string> items(21, "0");
    items[0] = "2";
    items[1] = "2";
    items.at(static_cast<std::size_t>(k - 1)) = v;
    std::string s;
    for (const std::string& x : items) s += (s.empty() ? "" : " ") + x;
    return s;
}
const std::string kFlags25 = "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1";

// One combination of load case 1 with envelopes (S5 from line 21, its
// flags on line 22, B1 on line 23, B4 on line 26, B5 on line 27) with its
// envelope level, loading, resistance factors and print option.
std::vector<Edit> combination(const std::string& level, const std::string& kstatc, const std::string& rf,
                              const std::string& kprint) {
    return {{21, "1 1 " + level + " 1 0\n" + kFlags25 + "\n0 0 0 " + kstatc +
                     " 0 100 100\n1.0E-5 1.0E-5 1.0 0.01\nTHE CASE ALONE\n" + rf + " 1\n" + kprint +
                     " 1 0 0.0 0.0 0 0 0\n0\n" + kFlags25 + "\n1\n1 1.0"}};
}

// A target search of the level method on one level (lines 20 to 32 of the
// case): the level, basis 1, the target DOF 2, the six targets, the
// tolerance, the analyses and two flags.
std::vector<Edit> search(const std::string& level, const std::string& target) {
    return {{L_KIND, "0 11 0 0 0 0 0 0"},
            {L_NSTLEV, "13\n" + level + "\n1\n2\n0.0\n" + target + "\n0.0\n0.0\n0.0\n0.0\n1.0\n5\n0\n0"}};
}

std::string rule(const std::string& name, int v, const std::string& list) {
    return name + " = " + std::to_string(v) + ": IT MUST " + list;
}

int largest_soil_code() {
    int largest = 0;
    for (const soil::Criterion& c : soil::CRITERIA) largest = std::max(largest, c.code);
    return largest;
}

const std::string FLOOR = REALTEXT(RDPOSMIN);

std::vector<Bad> code_cases() {
    std::vector<Bad> t;
    const auto two_ends = [&](const char* name, const char* file, int lo, int hi,
                              const std::function<std::vector<Edit>(const std::string&)>& edit,
                              const std::function<std::string(int)>& message) {
        for (const int v : {lo - 1, hi + 1})
            t.push_back({name, file, edit(std::to_string(v)), message(v)});
    };
    const auto ctrl = [&](const char* name, int item, int lo, int hi, const std::string& what,
                          const std::string& list) {
        two_ends(name, nullptr, lo, hi, [item](const std::string& v) { return std::vector<Edit>{{4, control(item, v)}}; },
                 [=](int v) { return at(S2, 4, item, rule(what, v, list)); });
    };
    ctrl("AnalysisType", 2, 2, 3, "KANTYP (THE ANALYSIS TYPE)", "BE 2 OR 3");
    t.push_back({"FlexibleCapBelow0", nullptr, {{4, control(4, "-1")}},
                 at(S2, 4, 4, "KFLEXC (THE FLEXIBLE CAP) = -1: IT MUST NOT BE BELOW 0 (0 A RIGID CAP, 2 THE PLATE "
                              "MODEL WRITTEN, 1 OR ANY OTHER VALUE ABOVE 0 THE PLATE DECK ANALYSED)")});
    ctrl("GroupFactors", 8, 0, 3, "KGRPF (THE GROUP REDUCTION FACTORS)", "LIE IN 0 TO 3");
    ctrl("PyPrintOption", 11, -1, 1, "KPYOP (THE P-Y CURVE PRINT OPTION)", "LIE IN -1 TO 1");
    two_ends("PassiveResistanceMethod", nullptr, 0, 1,
             [](const std::string& v) {
                 return std::vector<Edit>{{4, control(3, "2")}, {6, "3.0 1.5 1.0 0.0 0.0 0\n" + v + " 0 10 0.0 0.0 0.0"}};
             },
             [](int v) { return at(S3, 7, 1, rule("KCAPPM (THE PASSIVE-RESISTANCE METHOD)", v, "BE 0 OR 1")); });
    // A print level above 2 prints along the piles as 2 does (accepted below).
    const std::string level = ": A PRINT LEVEL MUST NOT BE BELOW 0 (0 THE PILE CAP, 1 ALSO THE PILE HEADS, 2 OR MORE ALSO ALONG THE PILES)";
    t.push_back({"CaseEnvelopeLevelBelow0", nullptr, {{8, "1 1 -1 1 0\n" + kFlags25}},
                 at(S4, 8, 3, "KENPLC (THE ENVELOPE PRINT LEVEL) = -1" + level)});
    two_ends("CaseLoading", nullptr, 0, 1,
             [](const std::string& v) { return std::vector<Edit>{{9, "0 0 0 " + v + " 0 100 100"}}; },
             [](int v) { return at(S4, 9, 4, rule("KSTATC (THE LOADING)", v, "BE 0 OR 1")); });
    t.push_back({"CasePrintOptionBelow0", nullptr, {{13, "-1 1 1.0 0 0.0 0.0 0 0 0"}},
                 at(S4, 13, 1, "KPRINT (THE PRINT OPTION) = -1" + level)});
    two_ends("DistributedLoadAxis", nullptr, 0, 1,
             [](const std::string& v) { return std::vector<Edit>{{18, "1\n1 " + v + " 1 2 1 0 1.0 0 0.0"}}; },
             [](int v) { return at(S4, 19, 2, rule("AXIS (OF A DISTRIBUTED-LOAD ROW)", v, "BE 0 OR 1")); });
    t.push_back({"CombinationEnvelopeLevelBelow0", nullptr, combination("-1", "1", "1.0 1.0", "1"),
                 at(S5, 21, 3, "KENPCB (THE ENVELOPE PRINT LEVEL) = -1" + level)});
    two_ends("CombinationLoading", nullptr, 0, 1,
             [](const std::string& v) { return combination("0", v, "1.0 1.0", "1"); },
             [](int v) { return at(S5, 23, 4, rule("KSTATC (THE LOADING)", v, "BE 0 OR 1")); });
    t.push_back({"CombinationPrintOptionBelow0", nullptr, combination("0", "1", "1.0 1.0", "-1"),
                 at(S5, 27, 1, "KPRINT (THE PRINT OPTION) = -1" + level)});
    two_ends("HeadConnectionOfARow", nullptr, 1, 3,
             [](const std::string& v) { return std::vector<Edit>{{26, v + " 2 1 0 0 0 1"}}; },
             [](int v) { return at(S7, 26, 1, rule("HEAD CONNECTION", v, "LIE IN 1 TO 3")); });
    two_ends("HeadConnectionAboutY", kGroup2x2.c_str(), 1, 3,
             [](const std::string& v) { return std::vector<Edit>{{26, v + " 2 1 0 0 0 0 0 1 1"}}; },
             [](int v) { return at(S7, 26, 1, rule("HEAD CONNECTION", v, "LIE IN 1 TO 3")); });
    two_ends("HeadConnectionAboutZ", kGroup2x2.c_str(), 1, 3,
             [](const std::string& v) { return std::vector<Edit>{{29, "2 " + v + " 1 0 0 0 0 0 1 1"}}; },
             [](int v) { return at(S7, 29, 2, rule("HEAD CONNECTION", v, "LIE IN 1 TO 3")); });
    two_ends("PileType", nullptr, 1, 2,
             [](const std::string& v) { return std::vector<Edit>{{L_PROP, "50 15.0 " + v}}; },
             [](int v) { return at(S8, L_PROP, 3, rule("PRTYPE (THE PILE TYPE)", v, "BE 1 OR 2")); });
    two_ends("SectionType", nullptr, 0, 5,
             [](const std::string& v) { return std::vector<Edit>{{39, "1 0 " + v + " 0"}}; },
             [](int v) { return at(S9, 39, 3, rule("SECETY (THE SECTION TYPE)", v, "LIE IN 0 TO 5")); });
    for (const int v : {-1, 4, 10, 13})
        t.push_back({"AiscFamily", nullptr, {{39, "1 0 5 0"}, {43, std::to_string(v) + " 0 12.7 0 0"}},
                     at(S9, 43, 1, rule("SECAIS (THE AISC FAMILY)", v, "BE 0 TO 3, 11 OR 12"))});
    two_ends("NonlinearSectionType", nullptr, 1, 10,
             [](const std::string& v) {
                 return std::vector<Edit>{{39, "1 0 0 1"},
                                          {41, "610.0 23831.0 1.0632E9 1.0632E9 1.637E5 1133.0 1787.0 2.0E8"},
                                          {42, v + " 0 0 610.0 0 0 0 0 0 0 0"}};
             },
             [](int v) { return at(S9, 42, 1, rule("THE NONLINEAR SECTION TYPE", v, "LIE IN 1 TO 10")); });
    const int largest = largest_soil_code();
    two_ends("SoilCriterion", nullptr, 1, largest,
             [](const std::string& v) { return std::vector<Edit>{{52, "2 " + v}}; },
             [largest](int v) {
                 return at(S10, 52, 2, rule("LSOILI (THE SOIL CRITERION)", v, "LIE IN 1 TO " + std::to_string(largest)));
             });
    return t;
}

// The reals a factor, a depth or a target divides by, at 1E-320 and 1E-310.
std::vector<Bad> real_cases() {
    std::vector<Bad> t;
    for (const char* v : {"1E-320", "1E-310"}) {
        const std::string x = REALTEXT(std::strtod(v, nullptr));
        const std::string below = " MUST NOT BE BELOW " + FLOOR;
        t.push_back({"BendingResistanceFactor", nullptr, combination("0", "1", std::string(v) + " 1.0", "1"),
                     at(S5, 26, 1, "CBRFBEND = " + x + ": THE BENDING RESISTANCE FACTOR" + below)});
        t.push_back({"ShearResistanceFactor", nullptr, combination("0", "1", std::string("1.0 ") + v, "1"),
                     at(S5, 26, 2, "CBRFSHEAR = " + x + ": THE SHEAR RESISTANCE FACTOR" + below)});
        t.push_back({"SectionBottomDepth", nullptr, {{36, std::string("0.0 ") + v + " 1"}},
                     at(S8, 36, 2, "THE BOTTOM DEPTH = " + x + " OF SECTION 1 OF PILE PROPERTY 1 LIES " + x +
                                       " BELOW ITS TOP, 0: THE EXTENT MUST BE 0 OR NOT BELOW " + FLOOR)});
        t.push_back({"LayerBottomDepth", nullptr, {{48, std::string("0.0 ") + v}},
                     at(S10, 48, 2, "THE BOTTOM DEPTH = " + x + " OF LAYER 1 LIES " + x +
                                        " BELOW ITS TOP, 0: THE EXTENT MUST BE 0 OR NOT BELOW " + FLOOR)});
        t.push_back({"SearchTarget", nullptr, search("1.0", v),
                     at(S4, 24, 1, "THE TARGET DISPLACEMENT OF A SEARCH = " + x + below +
                                       " IN MAGNITUDE: ITS ERROR IS RELATIVE TO IT")});
        t.push_back({"SearchLevel", nullptr, search(v, "0.01"),
                     at(S4, 20, 1, "LEVEL 1 OF A SEARCH = " + x + below +
                                       " IN MAGNITUDE: ITS TARGET IS THE LEVEL TIMES THE TARGET DISPLACEMENT")});
        t.push_back({"CapPlateModulus", nullptr,
                     {{4, control(4, "2")}, {6, std::string("3.0 1.5 1.0 0.0 0.0 0\n0.0 0.0 2 2 ") + v + " 0.2"}},
                     at(S3, 7, 5, "FCEMOD = " + x + ": THE MODULUS OF THE CAP PLATE" + below)});
        t.push_back({"PileLength", nullptr, {{L_PROP, std::string("50 ") + v + " 1"}},
                     at(S8, L_PROP, 2, "PRLEN = " + x + ": THE PILE LENGTH" + below)});
        t.push_back({"Area", nullptr, {{L_XS_E2, e2_with(2, v)}},
                     at(S9, L_XS_E2, 2, "AREA = " + x + " OF CROSS SECTION 1, USED BY SECTION 1 OF PILE PROPERTY 1," + below)});
        t.push_back({"Modulus", nullptr, {{L_XS_E2, e2_with(9, v)}},
                     at(S9, L_XS_E2, 9,
                        "YOUNG'S MODULUS = " + x + " OF CROSS SECTION 1, USED BY SECTION 1 OF PILE PROPERTY 1," + below)});
        t.push_back({"YMultiplier", nullptr, {{L_ROW2, std::string("0.0 1.5 0.8 ") + v + " 1.0"}},
                     at(S7, L_ROW2, 4, "Y-MULTIPLIER = " + x + below +
                                           " IN MAGNITUDE: THE SECANT MODULUS DIVIDES BY IT")});
    }
    return t;
}

class CodesAndReals : public InputValues, public ::testing::WithParamInterface<Bad> {};

TEST_P(CodesAndReals, RefusedAtReadingWithTheSectionLineAndItem) {
    const Bad& c = GetParam();
    const auto t0 = std::chrono::steady_clock::now();
    EXPECT_EQ(run(edited_file(c.file, c.edits)), IERR_READ);
    const double took = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    const std::string log = read_file("run.log");
    EXPECT_NE(log.find("\n     " + c.message + "\n"), std::string::npos) << c.message << "\n" << log;
    // Refused while reading: no analysis began.
    EXPECT_EQ(log.find("GLOBAL ITERATIONS"), std::string::npos);
    EXPECT_EQ(read_file("run.sta").find("ANALYSIS COMPLETED"), std::string::npos);
    for (const auto& f : std::filesystem::directory_iterator(dir.path()))
        if (f.is_regular_file()) {
            EXPECT_LT(f.file_size(), 1u << 20) << f.path();
        }
    // A generous bound: the refusal comes at reading, in milliseconds.
    EXPECT_LT(took, 5.0 * SANITIZED_SLOWDOWN);
}

INSTANTIATE_TEST_SUITE_P(Codes, CodesAndReals, ::testing::ValuesIn(code_cases()),
                         [](const auto& c) {
                             return std::string(c.param.name) + "_" + std::to_string(c.index);
                         });
INSTANTIATE_TEST_SUITE_P(Reals, CodesAndReals, ::testing::ValuesIn(real_cases()),
                         [](const auto& c) {
                             return std::string(c.param.name) + "_" + std::to_string(c.index);
                         });

// ---- refused by the analysis, named by the input ---------------------------------

// The generated load-displacement curve of the example's pile entry 1 (S13,
// line 59) reaches the pile's tip: a soil profile that ends above it (the
// second layer's bottom at 10 m, the tip at 16 m) ends the run with 23, and
// a layer of no values at the tip (the second layer's records hold none)
// with 33; each names the pile entry and the item of the list.
TEST_F(InputValues, GeneratedCurveRefusedForItsSoilNamesThePileEntry) {
    const struct {
        std::vector<Edit> edits;
        int code;
        const char* why;
    } rows[] = {
        {{{53, "6.0 10.0"}}, IERR_XCOHES, "THE SOIL PROFILE DOES NOT REACH THE DEPTH IT NEEDS"},
        {{{54, "2 0"}}, IERR_LSCOHES, "THE SOIL AT THE PILE'S TIP HAS NO COHESION"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.code);
        EXPECT_EQ(run(edited(row.edits)), row.code);
        const std::string log = read_file("run.log");
        EXPECT_NE(log.find("\n     PILE ENTRY 1 OF SECTION S13 (CURVE-SET LISTS), LINE 59, ITEM 1: ITS GENERATED "
                           "LOAD-DISPLACEMENT CURVE 1 CANNOT BE BUILT: " + std::string(row.why) + "\n"),
                  std::string::npos)
            << log;
    }
}

// ---- accepted -----------------------------------------------------------------

// A load type outside 0 to 11 is named "Special, Sp" (it sets nothing of
// the analysis); each code at both ends of its list, and extents of 0 (a
// section and a layer whose bottom is their top), run to the end without a
// NaN or an infinity in any file.
INSTANTIATE_TEST_SUITE_P(
    CodesAtTheirEnds, InputValuesAccepted,
    ::testing::Values(
        Accepted{"LoadTypeBelowItsList", {{L_KIND, "-1 0 0 0 0 0 0 0"}}},
        Accepted{"LoadTypeBeyondItsList", {{L_KIND, "12 0 0 0 0 0 0 0"}}},
        Accepted{"CaseLoadingCyclic", {{9, "0 0 0 0 5 100 100"}}},
        Accepted{"PrintOptionTwo", {{13, "2 1 1.0 0 0.0 0.0 0 0 0"}}},
        Accepted{"PrintOptionThree", {{13, "3 1 1.0 0 0.0 0.0 0 0 0"}}},
        Accepted{"EnvelopeLevelThree", {{8, "1 1 3 1 0\n" + kFlags25}}},
        Accepted{"PrintOptionZero", {{13, "0 1 1.0 0 0.0 0.0 0 0 0"}}},
        Accepted{"HeadConnectionsAtTheirEnds", {{26, "1 2 1 0 0 0 1"}, {29, "3 2 1 0 0 0 1"}}},
        Accepted{"DrilledShaft", {{L_PROP, "50 15.0 2"}}},
        Accepted{"GeneralSection", {{39, "1 0 0 0"}}},
        Accepted{"SoilCriterionOne", {{52, "2 1"}}},
        Accepted{"SoilCriterionFourteen", {{52, "2 14"}}},
        Accepted{"EnvelopeLevelTwo", {{8, "1 1 2 1 0\n" + kFlags25}}},
        Accepted{"ResistanceFactorsAtTheFloor", combination("0", "1", "1.0E-6 1.0E-6", "1")},
        Accepted{"SearchTargetAtTheFloor", search("1.0", "1.0E-6")},
        Accepted{"SectionOfExtentZero", {{34, "1 2"}, {36, "0.0 0.0 1\n0.0 15.0 1"}}}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace kesta
