// The progress lines of the rigid-cap solutions (CAPPROGRESS): which form of
// a solution's table a line takes (plain, level search, point), the items
// each line carries, a missing form, and the combination's wording.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "foundation/capprogress.h"
#include "model/control.h"
#include "tests/foundation/capfixture.h"

namespace kesta {
namespace {

// Forms that show which one was taken and every item they carry.
const CapProgress FORMS = {
    {"('PLAIN LOAD CASE ',4I3,' S',I3,' T',F7.3,' I',I3)",
     "('LEVEL LOAD CASE ',6I3,' S',I3,' T',F7.3,' I',I3)",
     "('POINT LOAD CASE ',6I3,' S',I3,' T',F7.3,' I',I3)"},
    {"('PLAIN LOAD CASE ',4I3,' S',I3,' T',F7.3)", nullptr,
     "('POINT LOAD CASE ',6I3,' S',I3,' T',F7.3)"},
    {"('PLAIN LOAD CASE ',4I3,' S',I3)", nullptr, nullptr},
};

struct LineCase {
    const char* name;
    CapLine line;
    int kind, npoints, ipoint, ktgt;
    const char* text;  // the progress file after the line ("" none written)
};

// Case 2 of 3, combinations 5, on 4 of 8 threads; a point's analysis 7.
class CapProgressLines : public test::CapTest, public ::testing::WithParamInterface<LineCase> {
protected:
    void SetUp() override {
        test::CapTest::SetUp();
        ILOAD = 2;
        NLCASE = 3;
        NLCOMB = 5;
        NTHMAX = 4;
        NPROC = 8;
        ILOOP = 7;
    }
};

TEST_P(CapProgressLines, TakeTheirFormAndItems) {
    const LineCase& lc = GetParam();
    NPOINTS = lc.npoints;
    IPOINT = lc.ipoint;
    KTGT = lc.ktgt;
    CapSteps s;
    s.kind = lc.kind;
    s.step = 6;
    s.tcur = 0.625;
    s.tlast = 0.5;
    s.iter = 9;
    std::remove(dir.file("run.prg").c_str());
    CAPPROGRESS(s, lc.line, FORMS);
    EXPECT_EQ(test::read_file(dir.file("run.prg")), lc.text);
}

INSTANTIATE_TEST_SUITE_P(
    Forms, CapProgressLines,
    ::testing::Values(
        LineCase{"IterationOfASinglePoint", CapLine::Iteration, KIND_CASE, 1, 1, KTGT_NONE,
                 "PLAIN LOAD CASE   2  3  4  8 S  6 T  0.625 I  9\n"},
        LineCase{"IterationOfTheLastPoint", CapLine::Iteration, KIND_CASE, 4, 4, KTGT_LEVEL,
                 "PLAIN LOAD CASE   2  3  4  8 S  6 T  0.625 I  9\n"},
        LineCase{"IterationOfALevelSearch", CapLine::Iteration, KIND_CASE, 4, 2, KTGT_LEVEL,
                 "LEVEL LOAD CASE   2  3  4  8  2  7 S  6 T  0.625 I  9\n"},
        LineCase{"IterationOfAFlexibilityPoint", CapLine::Iteration, KIND_CASE, 4, 2, KTGT_NONE,
                 "POINT LOAD CASE   2  3  4  8  2  7 S  6 T  0.625 I  9\n"},
        LineCase{"IterationOfACombination", CapLine::Iteration, KIND_COMB, 1, 1, KTGT_NONE,
                 "PLAIN LOAD COMB   2  5  4  8 S  6 T  0.625 I  9\n"},
        LineCase{"StepShowsTheLastConvergedFactor", CapLine::Step, KIND_CASE, 1, 1, KTGT_NONE,
                 "PLAIN LOAD CASE   2  3  4  8 S  6 T  0.500\n"},
        LineCase{"StepOfALevelSearchWithoutItsFormTakesThePointForm", CapLine::Step, KIND_CASE,
                 4, 2, KTGT_LEVEL, "POINT LOAD CASE   2  3  4  8  2  7 S  6 T  0.500\n"},
        LineCase{"DoneShowsTheStepAlone", CapLine::Done, KIND_COMB, 1, 1, KTGT_NONE,
                 "PLAIN LOAD COMB   2  5  4  8 S  6\n"},
        LineCase{"DoneWithoutAFormIsNotWritten", CapLine::Done, KIND_CASE, 4, 2, KTGT_NONE, ""}),
    [](const ::testing::TestParamInfo<LineCase>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace kesta
