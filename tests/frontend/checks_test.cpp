// What the front end reads besides the status file: the searches that
// ended at their iteration limit outside their tolerance (runtime log and
// echo) and the capacity warnings of each case (results file).
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "frontend/checks.h"
#include "frontend/status.h"

namespace kesta::front {
namespace {

// Builds short logs, echoes, status texts and results files as strings and checks what the front
// end draws from them. A search at its limit is pieced together from several places: case, name
// and point from the log lines above it, the tolerance from the echo. Such searches are then
// merged into the summary of the status file, where their last analysis reads as completed.
// Capacity warnings take a separate path, from a results stream through counts for each case to
// the printed text.
const std::string LOG_HEAD = "     LOAD CASE :     1\n"
                             "     CASE NAME : DEAD LOAD\n"
                             "     LOAD CASE :     2\n"
                             "     CASE NAME : WIND ALONG Y                                      \n"
                             "     STIFFNESS ESTIMATION, POINT :    1/   2 FACTOR :      0.50000\n";
// Placed after LOG_HEAD, this makes point 2 the latest point named, and a limit line that follows
// is reported for point 2 instead of point 1.
const std::string POINT_2 = "     STIFFNESS ESTIMATION, POINT :    2/   2 FACTOR :      1.00000\n";
// The arguments are number fields as printed, leading blanks included; the reader is expected to
// strip them. The line itself names neither case nor point, so its place in the log decides both.
std::string at_limit(const std::string& computed, const std::string& error) {
    return "\n     STIFFNESS ESTIMATION,  MAX. ITER. REACHED,  COMPUTED DEF.:" + computed +
           " TARGET DEF.:      0.0005 ERROR(%):" + error + "\n";
}
// The tolerance is printed under load case 2, the case that LOG_HEAD leaves open, so a search of
// that case is judged against 5 %.
const std::string ECHO = "     LOAD CASE    :     1\n"
                         "     LOAD CASE    :     2\n"
                         "       TOLERANCE (%)  =       5.0000 \n"
                         "     LOAD COMB.   :     1\n";

// Flattens the searches to one line each, with seven fields between bars, so that a whole result
// compares as one string. No search gives an empty string, and an unknown tolerance leaves nothing
// after the last bar.
std::string searches_of(const std::string& log, const std::string& echo) {
    std::string out;
    for (const SearchAtLimit& s : searches_at_limit(lines_of(log), echo))
        out += std::to_string(s.load_case) + "|" + s.name + "|" + std::to_string(s.point) + "|" +
               s.computed + "|" + s.target + "|" + s.error + "|" + s.tolerance + "\n";
    return out;
}

struct SearchCase {
    const char* what;
    std::string log, echo, found;
};

class SearchesAtLimit : public ::testing::TestWithParam<SearchCase> {};

TEST_P(SearchesAtLimit, AreThoseOutsideTheirTolerance) {
    const SearchCase& c = GetParam();
    EXPECT_EQ(searches_of(c.log, c.echo), c.found) << c.what;
}

// The comparison is strict: with a tolerance of 5.0000, errors of 4.9990 and 5.0000 are left out
// and 11.0237 is listed. Asterisks stand where a number did not fit its field; they cannot be
// compared, yet count as outside. Without a tolerance in the echo the search is listed too, with
// that field empty, rather than dropped.
INSTANTIATE_TEST_SUITE_P(
    Logs, SearchesAtLimit,
    ::testing::Values(
        SearchCase{"outside its tolerance", LOG_HEAD + at_limit("      0.0004", "     11.0237"), ECHO,
                   "2|WIND ALONG Y|1|0.0004|0.0005|11.0237|5.0000\n"},
        SearchCase{"within its tolerance at the last analysis",
                   LOG_HEAD + at_limit("      0.0005", "      4.9990"), ECHO, ""},
        SearchCase{"at its tolerance exactly", LOG_HEAD + at_limit("      0.0005", "      5.0000"),
                   ECHO, ""},
        SearchCase{"the second point of two", LOG_HEAD + POINT_2 + at_limit("      0.0009", "     80.0000"),
                   ECHO, "2|WIND ALONG Y|2|0.0009|0.0005|80.0000|5.0000\n"},
        SearchCase{"an error beyond its field is outside",
                   LOG_HEAD + at_limit("******", "***********"), ECHO,
                   "2|WIND ALONG Y|1|******|0.0005|***********|5.0000\n"},
        SearchCase{"no tolerance in the echo", LOG_HEAD + at_limit("      0.0004", "     11.0237"), "",
                   "2|WIND ALONG Y|1|0.0004|0.0005|11.0237|\n"},
        SearchCase{"no search", LOG_HEAD, ECHO, ""}));

// The status file of a search whose last allowed analysis "completed".
const std::string STATUS = "COMPUTATION RESULTS\nA TITLE\nLOAD CASES RESULTS \n"
                           "LOAD CASE :     1\n      ANALYSIS DUE TO TOTAL LOAD\n    6 NO CONVERGENCE ON PILES   \n"
                           "LOAD CASE :     2\n"
                           "      STIFFNESS ESTIMATION, POINT :    1/   1 FACTOR :      1.00000\n"
                           "      STIFFNESS ESTIMATION, ITER :     0 FACTOR :      0.00000\n    10 ANALYSIS COMPLETED\n"
                           "      STIFFNESS ESTIMATION, ITER :     1 FACTOR :      0.06583\n    1 ANALYSIS COMPLETED\n"
                           "      ANALYSIS DUE TO TOTAL LOAD\n    1 ANALYSIS COMPLETED\n"
                           "LOAD COMBINATIONS RESULTS \nLOAD COMB. :     1\n      ANALYSIS DUE TO TOTAL LOAD\n"
                           "    2 SOLUTION AT    50.00 % OF THE TOTAL LOAD\n";

// STATUS alone leaves two entries unfinished, load case 1 and load combination 1, since each
// analysis of load case 2 ends as completed. The search adds load case 2 as a third.
TEST(SearchesAtLimit, AreListedAmongTheCasesThatDidNotComplete) {
    const std::string log = LOG_HEAD + at_limit("      0.0004", "     11.0237");
    StatusSummary s = summarize_status(STATUS, lines_of(log), true);
    const std::size_t counted = s.outcomes.size();
    add_searches(s, searches_at_limit(lines_of(log), ECHO));
    EXPECT_EQ(s.outcomes.size(), counted);  // the status lines are counted as they are
    ASSERT_EQ(s.unfinished.size(), 3u);
    // The added case takes its place in run order, between load case 1 and the combination, not at
    // the end of the list.
    EXPECT_EQ(s.unfinished[0].what, "LOAD CASE 1");
    EXPECT_EQ(s.unfinished[1].what, "LOAD CASE 2");
    EXPECT_EQ(s.unfinished[1].name, "WIND ALONG Y");
    EXPECT_EQ(s.unfinished[1].line, "SEARCH AT ITS ITERATION LIMIT, POINT 1: COMPUTED DEF. 0.0004, "
                                    "TARGET DEF. 0.0005, ERROR 11.0237 % > TOLERANCE 5.0000 %");
    EXPECT_EQ(s.unfinished[2].what, "LOAD COMB. 1");
    EXPECT_FALSE(s.all_completed());

    // A case already listed counts one analysis more.
    StatusSummary again = summarize_status(STATUS, lines_of(log), true);
    std::vector<SearchAtLimit> first = searches_at_limit(lines_of(log), ECHO);
    // Moving the search to load case 1, which is already listed for its own failure, tests the
    // merge: the list stays at two entries, the count of analyses goes to 2, and the line of the
    // first failure is kept.
    first[0].load_case = 1;
    add_searches(again, first);
    ASSERT_EQ(again.unfinished.size(), 2u);
    EXPECT_EQ(again.unfinished[0].analyses, 2);
    EXPECT_EQ(again.unfinished[0].line, "6 NO CONVERGENCE ON PILES");
}

// Load case 1 mixes lines that count with lines that do not. The general bearing notice and the
// zero determinant add nothing, while both PULLOUT and PULL OUT count as pull-out. Indented lines
// that continue a warning are not counted again.
TEST(CapacityWarnings, AreCountedByCaseAndKind) {
    const std::string results =
        "     LOAD CASE :     1\n     CASE NAME : DEAD LOAD\n"
        "     ** WARNING **  SOME PILES MAY FAIL IN BEARING!\n"
        "                    AXIAL DISPLACEMENT ESTIMATED IS LARGER THAN\n"
        "     ** WARNING **  APPARENT FAILURE IN BEARING    ,  PILE GROUP    1      \n"
        "                    AX. DISP.=  0.9205E+07 >   0.5330E-01     AX. FORCE=  0.0000E+00\n"
        "     ** WARNING **  REACHED MAXIMUM LOAD IN BEARING    PILE GROUP    2\n"
        "     ** WARNING **  MAXIMUM LOAD REACHED IN PULLOUT    PILE GROUP    3\n"
        "     ** WARNING **  APPARENT FAILURE IN PULL OUT       PILE GROUP    4\n"
        "     ** WARNING **  MAXIMUM MOMENT REACHED IN TORSION  PILE GROUP    5\n"
        "     ** WARNING **  NO CLOSURE OF A LLP AFTER   100  ITERATIONS          PILE GROUP    6\n"
        "     ** WARNING **  DETERMINANT OF STIFFNESS MATRIX IS ZERO\n"
        "     LOAD CASE :     2\n     CASE NAME : WIND\n"
        "     ** WARNING **  PILE CAP DISPL DOES NOT CONVERGE AFTER,  100  ITERATIONS\n"
        "     LOAD COMB. :     1\n     COMB. NAME : 1.2 DEAD + WIND\n"
        "     ** WARNING **  APPARENT FAILURE IN TORSION        PILE GROUP    1\n"
        "     LOAD CASE ENV : 1\n";
    std::istringstream file(results);
    const std::vector<CaseWarnings> w = capacity_warnings(file);
    // Load case 2 has only a cap convergence warning, which is none of the four kinds, so it gets
    // no entry and the combination comes second.
    ASSERT_EQ(w.size(), 2u);
    EXPECT_EQ(w[0].what, "LOAD CASE 1");
    EXPECT_EQ(w[0].name, "DEAD LOAD");
    // One apparent failure (group 1) and one maximum load reached (group 2) make 2.
    EXPECT_EQ(w[0].bearing, 2);
    EXPECT_EQ(w[0].pullout, 2);
    EXPECT_EQ(w[0].torsion, 1);
    EXPECT_EQ(w[0].closure, 1);
    EXPECT_EQ(w[1].what, "LOAD COMB. 1");
    EXPECT_EQ(w[1].torsion, 1);
    // Kinds with a count of zero are left out of the text, so the combination shows torsion alone.
    EXPECT_EQ(format_warnings(w),
              " Capacity warnings in the results file:\n"
              "     LOAD CASE 1 (DEAD LOAD): 2 in bearing, 2 in pull-out, 1 in torsion, 1 without "
              "closure of the lateral pile solution\n"
              "     LOAD COMB. 1 (1.2 DEAD + WIND): 1 in torsion\n");
    // A case heading without warnings must give no text at all, not even the title line.
    std::istringstream bare("     LOAD CASE :     1\n");
    EXPECT_EQ(format_warnings(capacity_warnings(bare)), "");
}

}  // namespace
}  // namespace kesta::front
