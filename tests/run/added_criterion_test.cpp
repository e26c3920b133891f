// A criterion added through the table of criteria alone: a copy of an
// existing row under a new code, bound to the copied row's generator
// (tests/support/added_criterion.h), given to a layer of the English
// three-dimensional example.  The reader (its unit conversion and its check
// of the user curves' p-y sets), the echo, the generated axial, torsional
// and p-y curves and the pile solutions then treat the new code as the one
// it copies: every file of the run has the bytes of the run of the copied
// code.  The copies of the clays take the variant of the curve (J, the
// initial line) and the curve kind of the curve data file from their row,
// not from their code.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "input/endcodes.h"
#include "run/ikesta.h"
#include "tests/run/row2d_edits.h"
#include "tests/run/run_fixture.h"
#include "tests/support/added_criterion.h"
#include "tests/support/reports.h"
#include "tests/support/tempdir.h"
#include "tests/support/text.h"

namespace kesta {
namespace {

const std::string GROUP3D = std::string(KESTA_SOURCE_DIR) + "/examples/group3d.dat";

// Lines of the example's soil layers: the number and code of layers 1 to 3
// (soft clay, sand, stiff clay), the top and bottom records of layer 1.
constexpr int L_LAYER1 = 142, L_LAYER1_TOP = 145, L_LAYER1_BOT = 146, L_LAYER2 = 147, L_LAYER3 = 152;

// The layer whose number and code are on line `line`.
int layer_on(int line) { return line == L_LAYER1 ? 1 : line == L_LAYER2 ? 2 : 3; }

struct Copy {
    const char* name;
    int of, code;
    int line;                       // the layer's number and code
    std::vector<test::Edit> edits;  // the values the copied criterion reads
    const char* label;              // the echo's description of the layer (or "")
    int end = IERR_COMPLETED;       // the end code of both runs
};

void PrintTo(const Copy& c, std::ostream* os) { *os << c.name; }

std::string with(const std::vector<test::Edit>& edits) {
    std::vector<std::string> lines = test::lines_of(test::read_file(GROUP3D));
    for (const test::Edit& e : edits) lines.at(static_cast<std::size_t>(e.line - 1)) = e.text;
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

class AddedCriterion : public test::InputValues, public ::testing::WithParamInterface<Copy> {
protected:
    // The files of a run of the example with layer `line` given `code`.
    std::vector<std::pair<std::string, std::string>> files_of(int code) {
        const Copy& c = GetParam();
        std::vector<test::Edit> edits = c.edits;
        edits.push_back({c.line, std::to_string(layer_on(c.line)) + " " + std::to_string(code)});
        EXPECT_EQ(run(with(edits)), c.end) << test::read_file("run.log");
        std::vector<std::pair<std::string, std::string>> files;
        for (const std::string& name : test::files_in(dir.path()))
            if (name != "run.dat") files.emplace_back(name, test::normalised_report(test::read_file(name)));
        return files;
    }
};

TEST_P(AddedCriterion, RunsAsTheCriterionItCopies) {
    const Copy& c = GetParam();
    const auto copied = files_of(c.of);
    const test::AddedCriteria added({{c.code, c.of}});
    const auto added_run = files_of(c.code);
    ASSERT_EQ(added_run.size(), copied.size());
    for (std::size_t k = 0; k < copied.size(); ++k) {
        SCOPED_TRACE(copied[k].first);
        EXPECT_EQ(added_run[k].first, copied[k].first);
        EXPECT_TRUE(added_run[k].second == copied[k].second) << "the file differs";
    }
    const std::string echo = test::read_file("run.ech");
    if (c.end == IERR_COMPLETED) {
        EXPECT_NE(echo.find(c.label), std::string::npos);
    }
    EXPECT_EQ(echo.find("TABLE OF CRITERIA"), std::string::npos);
}

// Weak rock: its strength given per square inch, kept by the English run's
// conversion; its Er, krm and RQD.
const std::vector<test::Edit> ROCK = {
    {L_LAYER1_TOP, "48.0 400.0 0.0 0.0 50000.0 0.0005 50.0 300.0 0.0"},
    {L_LAYER1_BOT, "48.0 700.0 0.0 0.0 80000.0 0.0005 60.0 500.0 0.0"}};

// User curves: every pile takes its p-y curves from set 1 (the reader
// refuses a pile without a set when a layer has user curves).
const std::vector<test::Edit> USER = {{86, "2 2 1 1 0 0 1 0 1 1"},
                                      {89, "2 2 1 1 0 0 1 0 1 1"},
                                      {92, "2 2 2 1 0 0 1 0 2 2"}};
const std::vector<test::Edit> USER_BUT_PILE_1 = {USER.begin() + 1, USER.end()};

INSTANTIATE_TEST_SUITE_P(
    Copies, AddedCriterion,
    ::testing::Values(Copy{"WeakRock", 9, 90, L_LAYER1, ROCK, "THE LAYER IS A WEAK ROCK"},
                      Copy{"SoftClay", 1, 91, L_LAYER1, {}, "THE SOIL IS A SOFT CLAY\n"},
                      Copy{"ModifiedSoftClayWithK", 14, 97, L_LAYER1, {},
                           "THE SOIL IS A MOD. SOFT CLAY WITH INITIAL K VALUE"},
                      Copy{"StiffClay", 3, 92, L_LAYER3, {}, "THE SOIL IS A STIFF CLAY WITHOUT FREE WATER\n"},
                      Copy{"StiffClayWithK", 10, 96, L_LAYER3, {},
                           "THE SOIL IS A STIFF CLAY WITHOUT FREE WATER, USING INITIAL K VALUE"},
                      Copy{"SoftClayWithJ", 13, 93, L_LAYER1, {}, "THE SOIL IS A SOFT CLAY WITH USER DEFINED J"},
                      Copy{"Sand", 4, 94, L_LAYER2, {}, "THE SOIL IS A SAND"},
                      Copy{"UserCurves", 5, 95, L_LAYER2, USER, "THE SOIL-RESISTANCE CURVES SPECIFIED BY THE USER"},
                      Copy{"UserCurvesAndAPileWithoutASet", 5, 95, L_LAYER2, USER_BUT_PILE_1, "", IERR_REFERENCE}),
    [](const ::testing::TestParamInfo<Copy>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace kesta
