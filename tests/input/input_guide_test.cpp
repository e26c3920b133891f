// The guide to the input data file, docs/input.md, against the reader: the
// names the reader gives its sections when it refuses a value in them are
// collected from runs of the example with every section, cut after each of
// its lines (each cut ends in the section being read), and the page must
// have a heading for each, and list them in the reader's order.  The page's
// check of the axes and signs, run as it says, gives the signs it states;
// and what it says of the options and defaults holds in runs of the
// walk-through's example (the print options, control item 15, E2's further
// values, the reduction-factor item without S18, the estimated soil values)
// and of the two-dimensional example (loads of the whole group).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "input/endcodes.h"
#include "run/ikesta.h"
#include "tests/run/run_fixture.h"
#include "tests/support/guide.h"
#include "tests/support/reports.h"
#include "tests/support/tempdir.h"
#include "tests/support/text.h"

namespace kesta {
namespace {

using test::read_file;

// The section named by the runtime log's refusal, or empty.
std::string refused_section(const std::string& log) {
    const std::string head = "INPUT ERROR IN SECTION ";
    const std::size_t at = log.find(head);
    if (at == std::string::npos) return {};
    const std::size_t from = at + head.size(), to = log.find("), ", from);
    return to == std::string::npos ? std::string() : log.substr(from, to + 1 - from);
}

// The reader's sections in the order it reads them.
std::vector<std::string> reader_sections() {
    const std::vector<std::string> lines =
        test::lines_of(read_file(std::string(KESTA_SOURCE_DIR) + "/examples/group3d.dat"));
    std::vector<std::string> sections;
    test::TempDir dir;
    test::write_names(test::names_records("run"));
    for (std::size_t cut = 0; cut < lines.size(); ++cut) {
        std::string text;
        for (std::size_t k = 0; k < cut; ++k) text += lines[k] + "\n";
        test::write_file("run.dat", text);
        EXPECT_EQ(IKESTA(KESTA_RUN_REQUEST), IERR_READ) << "cut after line " << cut;
        const std::string name = refused_section(read_file("run.log"));
        EXPECT_FALSE(name.empty()) << "cut after line " << cut;
        if (!name.empty() && std::find(sections.begin(), sections.end(), name) == sections.end())
            sections.push_back(name);
    }
    return sections;
}

TEST(InputGuide, HasEverySectionOfTheReaderInItsOrder) {
    const std::vector<std::string> sections = reader_sections();
    // The example holds every optional section.
    ASSERT_EQ(sections.size(), 20u);
    const std::string text = read_file(std::string(KESTA_SOURCE_DIR) + "/docs/input.md");
    ASSERT_FALSE(text.empty());
    std::size_t order = 0;
    for (const std::string& name : sections) {
        EXPECT_NE(text.find("\n## " + name + "\n"), std::string::npos)
            << "docs/input.md has no heading \"## " << name << "\"";
        const std::size_t row = text.find("\n| " + name + " |");
        EXPECT_NE(row, std::string::npos) << "docs/input.md's table of the sections lacks " << name;
        if (row == std::string::npos) continue;
        EXPECT_GT(row, order) << name << " is out of the reader's order in docs/input.md's table";
        order = row;
    }
}

// ---- the axes and signs ------------------------------------------------------

constexpr const char* WALK = "examples/group2x2.dat";
constexpr std::size_t LOAD_LINE = 17;  // the walk-through's load record

// The results of a run from its first results on, the varying lines left out.
std::string results() {
    const std::string text = test::normalised_report(read_file("run.out"));
    const std::size_t at = text.find("COMPUTATION RESULTS");
    return at == std::string::npos ? std::string() : text.substr(at);
}

// The load record that the section's check has the user type: its indented line.
std::string check_line(const std::string& section) {
    for (const std::string& line : test::lines_of(section))
        if (line.rfind("    ", 0) == 0 && line.find_first_of("0123456789") != std::string::npos)
            return line.substr(4);
    return {};
}

TEST(InputGuide, TheCheckOfTheAxesGivesTheSignsThePageStates) {
    const std::string section = test::guide_section(test::guide_page("input.md"), "Axes and signs");
    ASSERT_FALSE(section.empty()) << "docs/input.md has no section \"## Axes and signs\"";
    EXPECT_NE(section.find("(axes.svg)"), std::string::npos);
    EXPECT_TRUE(std::filesystem::is_regular_file(std::string(KESTA_SOURCE_DIR) + "/docs/axes.svg"));
    const std::string line = check_line(section), words = test::flat(section);
    ASSERT_EQ(line, "0.0 40000.0 0.0 0.0 0.0 0.0 -5.0 0.0 0.0") << section;

    test::TempDir dir;
    ASSERT_EQ(test::run_input(test::with_line(WALK, LOAD_LINE, line)), IERR_COMPLETED);
    const std::string out = read_file("run.out");
    // 40 kips along +Y at X = -5 ft: MZ = X FY = -60 in x 40 kips.
    const double fy = 40.0, x = -5.0 * 12.0, mz = x * fy;
    const std::vector<double> moments = test::numbers_after(out, "MOMENT Z,KIP-IN");
    ASSERT_EQ(moments.size(), 3u);
    EXPECT_NEAR(moments[2], mz, 1e-6 * std::abs(mz));
    EXPECT_LT(moments[2], 0.0);
    EXPECT_NE(words.find("**-2400.00**"), std::string::npos);
    EXPECT_NE(out.find("-2400.00"), std::string::npos);
    const std::vector<double> rotation = test::numbers_after(out, "ANGLE ROT. Z,RAD");
    ASSERT_EQ(rotation.size(), 3u);
    EXPECT_LT(rotation[2], 0.0) << "the page: the cap rotates about Z by a negative angle";
    EXPECT_NE(out.find("-5.43659E-04"), std::string::npos);
    EXPECT_NE(words.find("**-5.43659E-04**"), std::string::npos);

    // The head reactions of the four piles (Y = -3, 3, -3, 3 ft), moved to
    // the origin, are the load; the piles at +Y are in compression.
    const double pile_y[4] = {-36.0, 36.0, -36.0, 36.0};
    double sum_fy = 0.0, sum_mz = 0.0;
    for (int p = 1; p <= 4; ++p) {
        const std::vector<double> r = test::numbers_after(out, "MOM Z,KIP-IN", p);
        ASSERT_EQ(r.size(), 6u) << "pile " << p;
        sum_fy += r[1];
        sum_mz += r[5] - pile_y[p - 1] * r[0];
        EXPECT_EQ(r[0] > 0.0, pile_y[p - 1] > 0.0) << "pile " << p << ": compression on the +Y side";
        // Along the pile, at the head: the moment z-DIR with the opposite sign
        // of the head's moment about z, the shear y-DIR with the sign of its
        // lateral reaction.
        const std::vector<double> head = test::numbers_after(out, "**********", p);
        ASSERT_GE(head.size(), 8u) << "pile " << p;
        EXPECT_EQ(head[0], 0.0);
        EXPECT_NEAR(head[4], -r[5], 1e-3 * std::abs(r[5])) << "pile " << p;
        EXPECT_LT(head[4], 0.0);
        EXPECT_GT(head[7] * r[1], 0.0) << "pile " << p;
    }
    EXPECT_NEAR(sum_fy, fy, 1e-3);
    EXPECT_NEAR(sum_mz, mz, 0.5);
    EXPECT_NE(words.find("+388.33"), std::string::npos);
    EXPECT_NE(words.find("-388.33"), std::string::npos);
    EXPECT_NE(out.find("     388.33 "), std::string::npos);
    EXPECT_NE(out.find("    -388.33 "), std::string::npos);
    const std::string above = results();

    // The same load at the origin with its moment typed: the same results;
    // typed positive, the cap turns the other way.
    const std::string at_origin = "0.0 40000.0 -2400000.0 0.0 0.0 0.0 0.0 0.0 0.0";
    ASSERT_NE(words.find("`" + at_origin + "`"), std::string::npos);
    ASSERT_EQ(test::run_input(test::with_line(WALK, LOAD_LINE, at_origin)), IERR_COMPLETED);
    EXPECT_EQ(results(), above);
    ASSERT_EQ(test::run_input(test::with_line(WALK, LOAD_LINE, "0.0 40000.0 2400000.0 0.0 0.0 0.0 0.0 0.0 0.0")),
              IERR_COMPLETED);
    EXPECT_GT(test::numbers_after(read_file("run.out"), "ANGLE ROT. Z,RAD").at(2), 0.0);

    // Along +Z above the cap: a positive moment about Y (MY = -X FZ), and
    // the moment y-DIR at the head with the sign of the head's moment about y.
    const std::string along_z = "0.0 0.0 0.0 40000.0 0.0 0.0 -5.0 0.0 0.0";
    ASSERT_NE(words.find("`" + along_z + "`"), std::string::npos);
    ASSERT_EQ(test::run_input(test::with_line(WALK, LOAD_LINE, along_z)), IERR_COMPLETED);
    const std::string z_out = read_file("run.out");
    EXPECT_NEAR(test::numbers_after(z_out, "MOMENT Z,KIP-IN").at(1), -x * 40.0, 1e-3);
    const std::vector<double> r = test::numbers_after(z_out, "MOM Z,KIP-IN");
    const std::vector<double> head = test::numbers_after(z_out, "**********");
    ASSERT_EQ(r.size(), 6u);
    ASSERT_GE(head.size(), 9u);
    EXPECT_LT(r[4], 0.0);
    EXPECT_NEAR(head[5], r[4], 1e-3 * std::abs(r[4]));
    EXPECT_GT(head[8] * r[2], 0.0);
}

// ---- the options and defaults ------------------------------------------------

// The walk-through with its C5 record (line 13) giving print option `k`.
std::string print_option(int k) {
    return test::with_line(WALK, 13, std::to_string(k) + " 5 1.0 0 0.0 0.0 0 0 0");
}

TEST(InputGuide, ThePrintOptionsPrintWhatThePageSays) {
    const std::string page = test::flat(test::guide_page("input.md"));
    EXPECT_NE(page.find("| 0 | table L only"), std::string::npos);
    EXPECT_NE(page.find("| 2 | the same as 1 |"), std::string::npos);
    EXPECT_NE(page.find("1 and 2 give the same `.out`"), std::string::npos);
    test::TempDir dir;
    std::string out[3], sum[3], echo[3];
    for (int k = 0; k <= 2; ++k) {
        ASSERT_EQ(test::run_input(print_option(k)), IERR_COMPLETED) << k;
        out[k] = results();
        sum[k] = read_file("run.sum");
        echo[k] = read_file("run.ech");
    }
    EXPECT_EQ(out[1], out[2]);
    EXPECT_NE(out[1].find("TABLE M"), std::string::npos);
    EXPECT_NE(out[1].find("EFFECTS FOR LATERALLY LOADED PILE"), std::string::npos);
    EXPECT_EQ(out[0].find("TABLE M"), std::string::npos);
    EXPECT_NE(out[0].find("TABLE L"), std::string::npos);
    for (int k = 0; k <= 2; ++k) {
        EXPECT_NE(sum[k].find("* MAXIMUM VALUES AND LOCATIONS *"), std::string::npos) << k;
        EXPECT_NE(sum[k].find("* PILE TOP REACTIONS *"), std::string::npos) << k;
    }
    EXPECT_NE(echo[1].find("PRINT RESULTS AT PILE CAP AND PILE HEADS"), std::string::npos);
    EXPECT_NE(echo[2].find("PRINT RESULTS AT PILE CAP, PILE HEADS AND ALONG PILES"), std::string::npos);
    EXPECT_NE(echo[2].find("PRINT RESULTS EVERY     5 NODE(S)"), std::string::npos);
}

// A run's reports apart from their varying lines, the first of each
// (the run directory) left out too.
std::string reports(const std::vector<const char*>& exts) {
    std::string all;
    for (const char* ext : exts) {
        const std::string text = test::normalised_report(read_file(std::string("run") + ext));
        all += ext + text.substr(std::min(text.size(), text.find('\n') + 1));
    }
    return all;
}

TEST(InputGuide, OptionsThatChangeOnlyTheEchoOrNothing) {
    const std::string page = test::flat(test::guide_page("input.md"));
    EXPECT_NE(page.find("Item 15 changes only the echo"), std::string::npos);
    EXPECT_NE(page.find("E2's **further values** (its 5th and 10th"), std::string::npos);
    EXPECT_NE(page.find("Without S18 (control item 18 = 0) the value is neither checked nor used"), std::string::npos);
    test::TempDir dir;
    const std::vector<const char*> results_files = {".out", ".sum", ".gph", ".axc", ".tzd", ".plt"};
    ASSERT_EQ(test::run_input(test::with_lines(WALK, {})), IERR_COMPLETED);
    const std::string plain = reports(results_files), plain_echo = reports({".ech"});

    // Control item 15: two lines of the echo.
    ASSERT_EQ(test::run_input(test::with_line(WALK, 4, "1 3 0 0 0 0 0 0 0 0 0 0 0 0 1 0 1 0 0 0 0")),
              IERR_COMPLETED);
    EXPECT_EQ(reports(results_files), plain);
    const std::string echo15 = reports({".ech"});
    for (const char* line : {"GENERATE LOAD-DISP (AND T-R) CURVES BASED ON SOIL PROFILE",
                             "EXTEND INTERPOLATION FOR L-DP (AND T-R) CURVES"}) {
        EXPECT_NE(echo15.find(line), std::string::npos) << line;
        EXPECT_EQ(plain_echo.find(line), std::string::npos) << line;
        EXPECT_NE(page.find(line), std::string::npos) << line;
    }

    // E2's 5th and 10th values: nothing changes.
    ASSERT_EQ(test::run_input(test::with_line(
                  WALK, 48, "11.2E6 27.49 1053.2 1053.2 123.0 2.359E10 5.5E6 300000.0 29.0E6 456.0 0")),
              IERR_COMPLETED);
    EXPECT_EQ(reports(results_files), plain);
    EXPECT_EQ(reports({".ech"}), plain_echo);

    // A reduction-factor set named without S18: not refused, not used; the
    // echo's pile arrangement shows it.
    ASSERT_EQ(test::run_input(test::with_line(WALK, 26, "2 2 1 0 0 0 7 0 1 1")), IERR_COMPLETED);
    EXPECT_EQ(reports(results_files), plain);
    EXPECT_NE(reports({".ech"}), plain_echo);
}

TEST(InputGuide, SoilValuesGivenAsZeroAreEstimatedAndMarkedInTheEcho) {
    const std::string page = test::flat(test::guide_page("input.md"));
    const std::string notes = "Program estimated values for listed parameters if zero input values were entered";
    ASSERT_NE(page.find(notes), std::string::npos);
    test::TempDir dir;
    const std::string zero = test::with_lines(WALK, {{56, "60.0 0.0 32.0 60.0 0.0 0.0 0.0 0.0 0.0"},
                                                    {57, "62.0 0.0 36.0 60.0 0.0 0.0 0.0 0.0 0.0"}});
    ASSERT_EQ(test::run_input(zero), IERR_COMPLETED);
    const std::string echo = read_file("run.ech");
    EXPECT_NE(echo.find("Program estimated values for listed parameters"), std::string::npos);
    EXPECT_NE(echo.find("(P) ULTIMATE UNIT SIDE FRICTION for Driven Piles"), std::string::npos);
    EXPECT_NE(echo.find("(R) ULTIMATE UNIT TIP RESISTANCE for Driven Piles"), std::string::npos);
    ASSERT_EQ(test::run_input(test::with_lines(WALK, {})), IERR_COMPLETED);
    EXPECT_EQ(read_file("run.ech").find("Program estimated values"), std::string::npos);
}

// The two-dimensional example: table M gives one pile of each row, and the
// rows' piles together carry the loads of the whole group.
TEST(InputGuide, TheLoadsOfATwoDimensionalRunAreThoseOfTheWholeGroup) {
    const std::string page = test::flat(test::guide_page("input.md"));
    EXPECT_NE(page.find("**The loads of a case are those of the whole group**"), std::string::npos);
    EXPECT_NE(page.find("2 x 341.31 + 2 x 408.69 = 1500"), std::string::npos);
    test::TempDir dir;
    ASSERT_EQ(test::run_input(test::with_lines("examples/row2d.dat", {})), IERR_COMPLETED);
    const std::string out = read_file("run.out");
    const double piles[2] = {2.0, 2.0};  // the rows of the example, two piles each
    double fx = 0.0, fy = 0.0;
    for (int row = 1; row <= 2; ++row) {
        const std::vector<double> r = test::numbers_after(out, "FOR.X", row);
        ASSERT_EQ(r.size(), 7u) << "row " << row;
        fx += piles[row - 1] * r[3];
        fy += piles[row - 1] * r[4];
    }
    EXPECT_NEAR(fx, 1500.0, 0.05);
    EXPECT_NEAR(fy, 150.0, 0.01);
    EXPECT_NE(out.find("341.31"), std::string::npos);
    EXPECT_NE(out.find("408.69"), std::string::npos);
}

}  // namespace
}  // namespace kesta
