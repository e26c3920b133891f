// The summary of a status file: outcomes counted by their result line, the
// entries that did not complete, target-deflection searches, skipped cases,
// and runs that ended with an end code.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "frontend/progress.h"
#include "frontend/status.h"

namespace kesta::front {
namespace {

// Feeds status texts to summarize_status and compares the result, flattened to text, with the
// expected outcomes and unfinished entries. The same summaries then go through format_summary for
// the printed report, and the last test covers the progress line apart from any summary. A status
// text gives an entry only its number, so the names come from LOG: LOAD CASE 1 becomes DEAD LOAD,
// with the trailing blanks of its log line dropped.
const std::string LOG =
    "     LOAD CASE :     1\n"
    "     CASE NAME : DEAD LOAD                                                 \n"
    "     LOAD CASE :     2\n"
    "     CASE NAME : WIND\n"
    "     LOAD COMB. :     1\n"
    "     COMB. NAME : 1.2 DEAD + WIND\n";

// Gives one line per entry as what|name|line|analyses, in list order, so a change of order fails
// too. The last number counts the analyses behind the entry: failures at two points of LOAD CASE 1
// give a single entry ending in |2.
std::string unfinished_of(const StatusSummary& s) {
    std::string out;
    for (const Unfinished& u : s.unfinished)
        out += u.what + "|" + u.name + "|" + u.line + "|" + std::to_string(u.analyses) + "\n";
    return out;
}

// The count comes before the result line, which starts with its own code: "1 9 ANALYSIS NOT
// PERFORMED" is one line of code 9.
std::string outcomes_of(const StatusSummary& s) {
    std::string out;
    for (const Outcome& o : s.outcomes) out += std::to_string(o.count) + " " + o.text + "\n";
    return out;
}

struct StatusCase {
    const char* what;
    std::string status;
    // Decides how an entry without a result line is taken: with false it is listed as NO RESULT
    // LINE, with true it is neither counted nor listed.
    bool clean;
    // Both use the format of the helpers above. An empty unfinished text also means that
    // all_completed() must be true.
    std::string outcomes, unfinished;
};

class StatusSummaryTable : public ::testing::TestWithParam<StatusCase> {};

TEST_P(StatusSummaryTable, CountsAndNamesTheEntries) {
    const StatusCase& c = GetParam();
    const StatusSummary s = summarize_status(c.status, lines_of(LOG), c.clean);
    EXPECT_EQ(outcomes_of(s), c.outcomes) << c.what;
    EXPECT_EQ(unfinished_of(s), c.unfinished) << c.what;
    EXPECT_EQ(s.all_completed(), c.unfinished.empty()) << c.what;
}

// The title starts like a result line of code 1 but must not be counted. If it were, it would add
// an outcome to each case below, even to the one that expects none.
const std::string HEAD = "COMPUTATION RESULTS\n"
                         "1 ANALYSIS COMPLETED, A TITLE THAT LOOKS LIKE A RESULT LINE\n"
                         "LOAD CASES RESULTS \n";

// Outcomes are expected by rising code, not in file order: 1 comes before 10 although the search
// writes 10 first. Partial loads of 78.12 % and 21.88 % share one outcome, while each unfinished
// entry keeps its own line. Codes 5 and 9 are counted but leave nothing unfinished. Code 10
// matters only where a search point ends on it: 10, 10, 1 completes, while two points that each
// stop at 10 make one entry with 2 analyses. When an entry fails with different codes, the first
// line is kept, as with 3 before 7.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatusSummaryTable,
    ::testing::Values(
        StatusCase{"completed, skipped and envelopes",
                   HEAD + "LOAD CASE :     1\n      ANALYSIS DUE TO TOTAL LOAD\n    1 ANALYSIS COMPLETED\n"
                          "LOAD CASE :     2\n       ANALYSIS TO NOT RUN   \n     9 ANALYSIS NOT PERFORMED\n"
                          "LOAD CASE ENV : 1\n      MINIMUM ENVELOPE\n    1 CALCULATED AND PRINTED\n",
                   true, "1 1 ANALYSIS COMPLETED\n1 1 CALCULATED AND PRINTED\n1 9 ANALYSIS NOT PERFORMED\n", ""},
        StatusCase{"failures by entry, with the names of the log",
                   HEAD + "LOAD CASE :     1\n      ANALYSIS DUE TO TOTAL LOAD\n    2 SOLUTION AT    78.12 % OF THE TOTAL LOAD\n"
                          "LOAD CASE :     2\n      ANALYSIS DUE TO TOTAL LOAD\n    6 NO CONVERGENCE ON PILES   \n"
                          "LOAD COMBINATIONS RESULTS \nLOAD COMB. :     1\n      ANALYSIS DUE TO TOTAL LOAD\n"
                          "    2 SOLUTION AT    21.88 % OF THE TOTAL LOAD\n",
                   true, "2 2 SOLUTION AT PART OF THE TOTAL LOAD\n1 6 NO CONVERGENCE ON PILES\n",
                   "LOAD CASE 1|DEAD LOAD|2 SOLUTION AT    78.12 % OF THE TOTAL LOAD|1\n"
                   "LOAD CASE 2|WIND|6 NO CONVERGENCE ON PILES|1\n"
                   "LOAD COMB. 1|1.2 DEAD + WIND|2 SOLUTION AT    21.88 % OF THE TOTAL LOAD|1\n"},
        StatusCase{"flexibility points: a skipped degree of freedom, one failed level of three",
                   HEAD + "LOAD CASE :     1\n      DOF :     1 POINT :     1\n    1 ANALYSIS COMPLETED\n"
                          "      DOF :     1 POINT :     2\n    3 NO CONVERGENCE ON PILE CAP\n"
                          "      DOF :     1 POINT :     3\n    7 SINGULAR STIFFNESS MATRIX \n"
                          "      DOF :     2 POINT :     1\n    5 ANALYSIS SKIPPPED APPLIED FORCE AT CAP IS ZERO\n"
                          "      ANALYSIS DUE TO TOTAL LOAD\n    1 ANALYSIS COMPLETED\n",
                   true,
                   "2 1 ANALYSIS COMPLETED\n1 3 NO CONVERGENCE ON PILE CAP\n"
                   "1 5 ANALYSIS SKIPPPED APPLIED FORCE AT CAP IS ZERO\n1 7 SINGULAR STIFFNESS MATRIX\n",
                   "LOAD CASE 1|DEAD LOAD|3 NO CONVERGENCE ON PILE CAP|2\n"},
        StatusCase{"a search that reached its target after two analyses outside the tolerance",
                   HEAD + "LOAD CASE :     2\n"
                          "      STIFFNESS ESTIMATION, POINT :    1/   2 FACTOR :      0.50000\n"
                          "      STIFFNESS ESTIMATION, ITER :     0 FACTOR :      0.00000\n    10 ANALYSIS COMPLETED\n"
                          "      STIFFNESS ESTIMATION, ITER :     1 FACTOR :      1.00000\n    10 ANALYSIS COMPLETED\n"
                          "      STIFFNESS ESTIMATION, ITER :     2 FACTOR :      0.62000\n    1 ANALYSIS COMPLETED\n"
                          "      ANALYSIS DUE TO TOTAL LOAD\n    1 ANALYSIS COMPLETED\n",
                   true, "2 1 ANALYSIS COMPLETED\n2 10 ANALYSIS COMPLETED\n", ""},
        StatusCase{"a search whose last analysis is outside the tolerance",
                   HEAD + "LOAD CASE :     2\n"
                          "      STIFFNESS ESTIMATION, POINT :    1/   2 FACTOR :      0.50000\n"
                          "      STIFFNESS ESTIMATION, ITER :     0 FACTOR :      0.00000\n    10 ANALYSIS COMPLETED\n"
                          "      STIFFNESS ESTIMATION, POINT :    2/   2 FACTOR :      1.00000\n"
                          "      STIFFNESS ESTIMATION, ITER :     0 FACTOR :      0.00000\n    10 ANALYSIS COMPLETED\n",
                   true, "2 10 ANALYSIS COMPLETED\n", "LOAD CASE 2|WIND|10 ANALYSIS COMPLETED|2\n"},
        StatusCase{"an unknown result code did not complete",
                   HEAD + "LOAD CASE :     1\n      ANALYSIS DUE TO TOTAL LOAD\n    12 A CODE OF A LATER VERSION\n",
                   true, "1 12 A CODE OF A LATER VERSION\n", "LOAD CASE 1|DEAD LOAD|12 A CODE OF A LATER VERSION|1\n"},
        StatusCase{"a run stopped during its second case",
                   HEAD + "LOAD CASE :     1\n      ANALYSIS DUE TO TOTAL LOAD\n    1 ANALYSIS COMPLETED\n"
                          "LOAD CASE :     2\n      ANALYSIS DUE TO TOTAL LOAD\n",
                   false, "1 1 ANALYSIS COMPLETED\n", "LOAD CASE 2|WIND|NO RESULT LINE|1\n"},
        StatusCase{"a case of the plate model has no result line",
                   HEAD + "LOAD CASE :     1\n      ANALYSIS DUE TO TOTAL LOAD\n", true, "", ""}));

TEST(StatusSummaryText, ListsOutcomesEntriesAndFiles) {
    const std::string status = HEAD +
                               "LOAD CASE :     1\n      ANALYSIS DUE TO TOTAL LOAD\n    1 ANALYSIS COMPLETED\n"
                               "LOAD CASE :     2\n      ANALYSIS DUE TO TOTAL LOAD\n    6 NO CONVERGENCE ON PILES   \n";
    // The count stands before the "x" and the code after it, so "1 x  6" is one analysis with code
    // 6. Only the entry that failed is listed by name.
    EXPECT_EQ(format_summary(summarize_status(status, lines_of(LOG), true), "/r/a.sta", "/r/a.out", true),
              " Status of the analyses (/r/a.sta):\n"
              "     1 x  1 ANALYSIS COMPLETED\n"
              "     1 x  6 NO CONVERGENCE ON PILES\n"
              " Not completed:\n"
              "     LOAD CASE 2 (WIND): 6 NO CONVERGENCE ON PILES\n"
              " Results: /r/a.out\n");
    // With no entries at all nothing is unfinished, so the closing sentence still appears below
    // the note that there are no result lines.
    EXPECT_EQ(format_summary(summarize_status(HEAD, Lines{}, true), "/r/a.sta", "/r/a.out", true),
              " Status of the analyses (/r/a.sta):\n"
              "     no analysis has a result line\n"
              " Every analysis completed.\n"
              " Results: /r/a.out\n");
    // A run that ended with an end code did not complete, whatever its
    // result lines say.
    const std::string done = HEAD + "LOAD CASE :     1\n      ANALYSIS DUE TO TOTAL LOAD\n    1 ANALYSIS COMPLETED\n";
    // The single case has its result line, so no list of unfinished entries is expected; the false
    // flag alone has to hold back "Every analysis completed."
    EXPECT_EQ(format_summary(summarize_status(done, lines_of(LOG), false), "/r/a.sta", "/r/a.out", false),
              " Status of the analyses (/r/a.sta):\n"
              "     1 x  1 ANALYSIS COMPLETED\n"
              " Results: /r/a.out\n");
}

TEST(ProgressLine, OneLineOnATerminalALinePerMessageOtherwise) {
    // The line break inside the message turns into a blank, which with the blank before STEP makes
    // two. The line breaks at the end are dropped.
    const std::string message = progress_text("- ANALYSIS FOR LOAD CASE   1/  3 ( 4/ 8 proc.)\n"
                                              " STEP:    1 TCUR:    0.2500 ITERATION:    1\n\n");
    EXPECT_EQ(message, "- ANALYSIS FOR LOAD CASE   1/  3 ( 4/ 8 proc.)  STEP:    1 TCUR:    0.2500 ITERATION:    1");
    // Away from a terminal the width is not applied: this message is longer than 80 columns and
    // still comes out whole.
    EXPECT_EQ(progress_update(message, false, 80), message + "\n");
    // The carriage return goes back to the start of the line and the escape sequence erases what
    // is right of the new text, so a short message leaves no tail of a longer one.
    EXPECT_EQ(progress_update("- ANALYSIS STARTED", true, 80), "\r- ANALYSIS STARTED\x1b[K");
    // Cut short of the last column, so that the line never wraps.
    EXPECT_EQ(progress_update(message, true, 21), "\r- ANALYSIS FOR LOAD \x1b[K");
    // Control characters become blanks and the ends are trimmed. An escape passed through
    // unchanged would let a message clear the user's screen.
    EXPECT_EQ(progress_text("\tA\x1b[2J\n  \n"), "A [2J");
}

}  // namespace
}  // namespace kesta::front
