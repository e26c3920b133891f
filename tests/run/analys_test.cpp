// Whole analyses through the exported entry on a small three-dimensional
// group (two vertical pipe piles in sand): the status-file lines of the
// cases, a skipped case, the combinations and the envelopes; statics of the
// converged result; stop requests at the loop's polls; repeatability and the
// thread count.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "input/endcodes.h"
#include "io/files.h"
#include "model/input.h"
#include "run/ikesta.h"
#include "run/steps.h"
#include "tests/run/run_fixture.h"
#include "tests/support/reports.h"
#include "tests/support/pipe_group.h"
#include "tests/support/tempdir.h"
#include "tests/support/text.h"

namespace kesta {
namespace {

using test::read_file;
using test::write_file;

struct Group {
    int ncase = 2;
    int skip2 = 0;      // case 2 skipped
    int ncomb = 1;
    int skipc = 0;      // the combination skipped
    int envelopes = 1;  // case and combination envelopes
    int threads = 1;
    double lateral = 20000.0;
    const char* finc = "0.25";  // load step of the cases
    const char* finc2 = nullptr;  // of case 2, when not finc
    int kaltol = 0;               // KALTOL of case 1
    const char* comb_finc = "0.25";  // load step of the combinations
};

std::string case_record(const Group& g, const char* name, const char* load, int skip,
                        const char* finc, int kaltol) {
    std::ostringstream s;
    s << "0 0 " << g.threads << " 1 0 100 100\n"
      << "1.0E-8 1.0E-5 " << finc << " 0.001\n"
      << name << "\n"
      << "0 0 0 0 0 0 0 0\n"
      << "1 1 1.0 " << kaltol << " 0.0 0.0 0 " << skip << " 0\n"
      << "0\n"
      << "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n"
      << "1\n"
      << load << "\n"
      << "0\n"
      << "0\n";
    return s.str();
}

// Two vertical 24-in pipe piles 6 ft apart in one sand layer, heads 3 ft
// below the origin.
std::string group_input(const Group& g) {
    const std::string flags = "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n";
    std::ostringstream s;
    s << "TWO VERTICAL PIPE PILES IN SAND\n"
         "ANALYSIS LOOP TEST\n"
         "CONTROL\n"
         "1 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
         "PILE CAP\n"
         "10.0 10.0 3.0 11.28 0.0 0\n"
         "LOAD CASES\n"
      << g.ncase << " " << g.envelopes << " 0 1 0\n";
    if (g.envelopes) s << flags;
    char load[128];
    std::snprintf(load, sizeof load, "200000.0 %.1f 10000.0 0.0 0.0 0.0 0.0 0.0 0.0", g.lateral);
    if (g.ncase >= 1) s << case_record(g, "AXIAL AND LATERAL", load, 0, g.finc, g.kaltol);
    if (g.ncase >= 2)
        s << case_record(g, "LATERAL THE OTHER WAY",
                         "100000.0 -30000.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0", g.skip2,
                         g.finc2 ? g.finc2 : g.finc, 0);
    s << "LOAD COMBINATIONS\n" << g.ncomb << " " << g.envelopes << " 0 1 0\n";
    if (g.envelopes) s << flags;
    for (int k = 1; k <= g.ncomb; ++k)
        s << "0 0 " << g.threads << " 1 0 100 100\n"
          << "1.0E-8 1.0E-5 " << g.comb_finc << " 0.01\n"
          << "FACTORED CASE 1\n"
          << (g.ncase >= 1 ? "1.0 1.0 1\n" : "1.0 1.0 0\n")
          << "1 1 0 0.0 0.0 0 " << g.skipc << " 0\n"
          << "0\n"
          << flags << (g.ncase >= 1 ? "1\n1 1.5\n" : "0\n");
    s << "SETS OF DISTRIBUTED LOAD\n0\n"
         "PILE ARRANGEMENT\n2\n"
         "2 2 1 0 0 0 1 0 1 1\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n3.0 -3.0 0.0 0.0 90.0 0.0 0.0\n"
         "2 2 1 0 0 0 1 0 1 1\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n3.0 3.0 0.0 0.0 90.0 0.0 0.0\n"
      << test::PIPE_GROUP_SECTIONS;
    return s.str();
}

// The status-file lines from "COMPUTATION RESULTS" on, without the title.
std::vector<std::string> analysis_status(const std::string& file) {
    const auto all = test::lines_of(read_file(file));
    std::vector<std::string> v;
    bool on = false;
    for (std::size_t k = 0; k < all.size(); ++k) {
        if (all[k] == "COMPUTATION RESULTS") {
            on = true;
            ++k;  // the title
            continue;
        }
        if (on) v.push_back(all[k]);
    }
    return v;
}

class AnalysisLoop : public ::testing::Test {
protected:

    int run(const Group& g, const char* stop = nullptr) {
        write_file("run.dat", group_input(g));
        test::write_names(test::names_records());
        if (stop) write_file("run.stp", stop);
        return IKESTA(KESTA_RUN_REQUEST);
    }
    // A run during which a second thread writes the stop request as soon as
    // `file` holds `text`.
    int run_stopped_when(const Group& g, const char* file, const char* text) {
        std::atomic<bool> done{false};
        std::thread watcher([&] {
            while (!done.load()) {
                if (read_file(file).find(text) != std::string::npos) {
                    write_file("run.stp", "1\n");
                    return;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
        const int code = run(g);
        done = true;
        watcher.join();
        return code;
    }
    test::TempDir dir;
};

const std::vector<std::string> ENVELOPES_OF_CASES = {
    "LOAD CASE ENV : 1", "      MINIMUM ENVELOPE", "    1 CALCULATED AND PRINTED",
    "LOAD CASE ENV : 2", "      MAXIMUM ENVELOPE", "    1 CALCULATED AND PRINTED"};
const std::vector<std::string> ENVELOPES_OF_COMBINATIONS = {
    "LOAD COMB. ENV : 1", "      MINIMUM ENVELOPE", "    1 CALCULATED AND PRINTED",
    "LOAD COMB. ENV : 2", "      MAXIMUM ENVELOPE", "    1 CALCULATED AND PRINTED"};

std::vector<std::string> joined(std::initializer_list<std::vector<std::string>> parts) {
    std::vector<std::string> v;
    for (const auto& p : parts) v.insert(v.end(), p.begin(), p.end());
    return v;
}

TEST_F(AnalysisLoop, StatusFileFollowsCasesSkipsCombinationsAndEnvelopes) {
    Group g;
    g.skip2 = 1;
    ASSERT_EQ(run(g), IERR_COMPLETED) << read_file("run.log");
    const std::vector<std::string> want = joined({
        {"LOAD CASES RESULTS ", "LOAD CASE :     1", "      ANALYSIS DUE TO TOTAL LOAD",
         "    1 ANALYSIS COMPLETED", "LOAD CASE :     2", "       ANALYSIS TO NOT RUN   ",
         "     9 ANALYSIS NOT PERFORMED"},
        ENVELOPES_OF_CASES,
        {"LOAD COMBINATIONS RESULTS ", "LOAD COMB. :     1", "      ANALYSIS DUE TO TOTAL LOAD",
         "    1 ANALYSIS COMPLETED"},
        ENVELOPES_OF_COMBINATIONS,
    });
    const auto got = analysis_status("run.sta");
    ASSERT_GE(got.size(), want.size());
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + static_cast<long>(want.size())), want);

    // The skipped case has its identification and note but no time report.
    const std::string log = read_file("run.log");
    EXPECT_NE(log.find("     NOTE: LOAD CASE WILL NOT BE ANALYZED\n"), std::string::npos);
    EXPECT_EQ(log.find("ANALYSIS FOR LOAD CASE   2/  2 FINISHED"), std::string::npos);
    EXPECT_NE(log.find("     ANALYSIS FOR LOAD CASE   1/  2 FINISHED\n"), std::string::npos);
    EXPECT_NE(log.find("     ANALYSIS FOR LOAD COMB.   1/  1 FINISHED\n"), std::string::npos);
    EXPECT_NE(read_file("run.prg").find("- ANALYSIS FOR LOAD COMB.   1/  1 FINISHED"), std::string::npos);
    for (int unit = 1; unit <= io::MAX_FILE_NO; ++unit) EXPECT_FALSE(io::is_open(unit)) << unit;
}

// The runtime log of each case and combination of a run: its load factors
// (the TCUR of its step lines) and whether it logs the largest increments.
struct PointLog {
    std::vector<std::string> tcur;
    bool largest = false;
};
std::vector<PointLog> point_logs(const std::string& log) {
    std::vector<PointLog> v;
    for (const std::string& l : test::lines_of(log)) {
        if (l.starts_with("     LOAD CASE : ") || l.starts_with("     LOAD COMB. : ")) v.emplace_back();
        if (v.empty()) continue;
        if (l.starts_with("     STEP ") && l.find(", TCUR ") != std::string::npos)
            v.back().tcur.push_back(l.substr(l.find(", TCUR ") + 7, 10));
        if (l.find("- MaxDsp ") != std::string::npos) v.back().largest = true;
    }
    return v;
}

// Every case and combination is solved at the controls of its own block,
// however the blocks before it differ: its own load steps (FINC), and the
// largest increments on the log under its own KALTOL.
TEST_F(AnalysisLoop, EachCaseAndCombinationStepsAtItsOwnControls) {
    Group g;
    g.finc = "0.5";
    g.finc2 = "1.0";
    g.kaltol = 1;
    g.comb_finc = "0.25";
    ASSERT_EQ(run(g), IERR_COMPLETED) << read_file("run.log");
    const std::vector<PointLog> got = point_logs(read_file("run.log"));
    ASSERT_EQ(got.size(), 3u) << read_file("run.log");
    const std::vector<std::vector<std::string>> tcur = {
        {"    0.5000", "    1.0000"},
        {"    1.0000"},
        {"    0.2500", "    0.5000", "    0.7500", "    1.0000"}};
    for (std::size_t k = 0; k < 3; ++k) EXPECT_EQ(got[k].tcur, tcur[k]) << k;
    EXPECT_TRUE(got[0].largest);
    EXPECT_FALSE(got[1].largest);
    EXPECT_FALSE(got[2].largest);
}

TEST_F(AnalysisLoop, NoCasesStillWritesTheirEnvelopes) {
    Group g;
    g.ncase = 0;
    g.ncomb = 0;
    ASSERT_EQ(run(g), IERR_COMPLETED) << read_file("run.log");
    const std::vector<std::string> want = joined({ENVELOPES_OF_CASES, ENVELOPES_OF_COMBINATIONS});
    const auto got = analysis_status("run.sta");
    ASSERT_GE(got.size(), want.size());
    EXPECT_EQ(std::vector<std::string>(got.begin(), got.begin() + static_cast<long>(want.size())), want);
    EXPECT_EQ(read_file("run.out").find("LOAD CASES RESULTS"), std::string::npos);
}

// The pile-head reactions of the graphics file carried to the origin sum to
// the equivalent load printed there: sum F = P, sum (M + r x F) = M0, with
// the head coordinates of the input (ft, moments in lb-in).
TEST_F(AnalysisLoop, HeadReactionsCarriedToTheOriginBalanceTheLoad) {
    Group g;
    g.ncase = 1;
    g.ncomb = 0;
    g.envelopes = 0;
    ASSERT_EQ(run(g), IERR_COMPLETED) << read_file("run.log");
    const auto lines = test::lines_of(read_file("run.gph"));
    std::size_t at = 0;
    const auto P = test::values_after(lines, "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *", at);
    ASSERT_EQ(P.size(), 6u);
    EXPECT_EQ(P[0], 200000.0);
    const std::array<std::array<double, 3>, 2> r = {{{36.0, -36.0, 0.0}, {36.0, 36.0, 0.0}}};
    std::array<double, 6> sum{}, scale{};
    for (const auto& x : r) {
        const auto v = test::values_after(lines, "* PILE TOP DISP. AND REACT. GLOBAL", at);
        ASSERT_GE(v.size(), 12u);
        const double* F = v.data() + 6;
        const double m[3] = {x[1] * F[2] - x[2] * F[1], x[2] * F[0] - x[0] * F[2],
                             x[0] * F[1] - x[1] * F[0]};
        for (int j = 0; j < 3; ++j) {
            sum[j] += F[j];
            scale[j] += std::fabs(F[j]);
            sum[j + 3] += F[j + 3] + m[j];
            scale[j + 3] += std::fabs(F[j + 3]) + std::fabs(m[j]);
        }
        // The vertical piles share the lateral load.
        EXPECT_GT(F[0], 0.0);
    }
    for (int j = 0; j < 6; ++j) EXPECT_LE(std::fabs(sum[j] - P[j]), 1e-6 * scale[j] + 1e-6) << j;
}

// Two rows of two piles each (one battered) in sand over clay, SI units: a
// vertical load, a horizontal load and a moment at the origin.
const char* const ROWS_2D =
    "TWO ROWS OF STEEL PIPE PILES UNDER A RETAINING WALL, SI UNITS\n"
    "MINIMAL TWO-DIMENSIONAL EXAMPLE\n"
    "CONTROL: UNITS, ANALYSIS TYPE, CAP AND OPTIONS\n"
    "2 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
    "PILE CAP: LENGTH, WIDTH, THICKNESS (M)\n"
    "3.0 1.5 1.0 0.0 0.0 0\n"
    "LOAD CASES\n"
    "1 0 0 1 0\n"
    "0 0 0 1 0 100 100\n"
    "1.0E-5 1.0E-5 1.0 0.01\n"
    "WALL LOAD, STATIC\n"
    "0 0 0 0 0 0 0 0\n"
    "1 1 1.0 0 0.0 0.0 0 0 0\n"
    "0\n"
    "1 1 0 0 1 1 0 0 1 0 0 1 0 0 1 0 0 1 1 1 0 1 0 1 1\n"
    "1\n"
    "1500.0 150.0 100.0 0.0 0.0 0.0 0.0 0.0 0.0\n"
    "0\n"
    "0\n"
    "LOAD COMBINATIONS\n"
    "0 0 0 1 0\n"
    "SETS OF DISTRIBUTED LOAD\n"
    "0\n"
    "PILE ROWS: CONNECTION, PILES, PROPERTY, SPACING (M), MULTIPLIERS, HEAD, SLOPE\n"
    "2\n"
    "2 2 1 0 0 0 1\n"
    "0.0 1.5 1.0 1.0 1.0\n"
    "1.0 -1.0 0.0 0.0\n"
    "2 2 1 0 0 0 1\n"
    "0.0 1.5 0.8 1.0 1.0\n"
    "1.0 1.0 10.0 0.0\n"
    "PILE PROPERTIES\n"
    "1\n"
    "1 1\n"
    "50 15.0 1\n"
    "0.0 15.0 1\n"
    "CROSS SECTIONS (MM)\n"
    "1\n"
    "1 0 1 0\n"
    "'PIPE 610 X 12.7'\n"
    "610.0 584.6 0.0 0.0 0.0 0.0 0.0 0.0\n"
    "7.7E7 23831.0 1.0632E9 1.0632E9 0.0 1.637E5 1133.0 1787.0 2.0E8 0.0 0\n"
    "0 0 12.7 0 0\n"
    "NONE\n"
    "SOIL LAYERS (M, KN/M**3, KPA)\n"
    "2\n"
    "1 4\n"
    "0.0 6.0\n"
    "2 9\n"
    "9.0 0.0 33.0 16300.0 0.0 0.0 0.0 40.0 0.0\n"
    "9.5 0.0 35.0 16300.0 0.0 0.0 0.0 60.0 3000.0\n"
    "2 2\n"
    "6.0 25.0\n"
    "2 9\n"
    "9.0 100.0 0.0 135000.0 0.0 0.005 0.0 50.0 900.0\n"
    "9.5 150.0 0.0 135000.0 0.0 0.004 0.0 75.0 1350.0\n"
    "GENERATED LOAD-SETTLEMENT CURVES\n"
    "1\n"
    "1\n"
    "SECTION MOMENT-CURVATURE DATA\n"
    "0\n";

// The same statics in two dimensions: each row's head reactions (per pile,
// two piles a row) carried to the origin sum to the load and the moment.
TEST_F(AnalysisLoop, TwoDimensionalRowReactionsBalanceTheLoad) {
    write_file("run.dat", ROWS_2D);
    test::write_names(test::names_records());
    ASSERT_EQ(IKESTA(KESTA_RUN_REQUEST), IERR_COMPLETED) << read_file("run.log");
    const auto lines = test::lines_of(read_file("run.gph"));
    std::size_t at = 0;
    const auto P = test::values_after(lines, "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *", at);
    ASSERT_EQ(P.size(), 3u);
    EXPECT_EQ(P[2], 100.0);
    const std::array<std::array<double, 2>, 2> heads = {{{1.0, -1.0}, {1.0, 1.0}}};  // X, Y (m)
    std::array<double, 3> sum{}, scale{};
    for (const auto& x : heads) {
        const auto v = test::values_after(lines, "* PILE TOP DISP. AND REACT. GLOBAL", at);
        ASSERT_GE(v.size(), 6u);
        const double* F = v.data() + 3;
        const double arm = x[0] * F[1] - x[1] * F[0];
        for (int j = 0; j < 2; ++j) {
            sum[j] += 2.0 * F[j];
            scale[j] += 2.0 * std::fabs(F[j]);
        }
        sum[2] += 2.0 * (F[2] + arm);
        scale[2] += 2.0 * (std::fabs(F[2]) + std::fabs(arm));
    }
    for (int j = 0; j < 3; ++j) EXPECT_LE(std::fabs(sum[j] - P[j]), 1e-6 * scale[j] + 1e-9) << j;
}

// The steps of a run before the analysis, then a stop request, then the
// analysis loop; returns its status word.
int analyse_after_stop_request(const Group& g) {
    write_file("run.dat", group_input(g));
    test::write_names(test::names_records());
    int ierr = 0;
    RDNAMES(ierr);
    RDINPUT(ierr);
    UNITCNV(ierr);
    ECHOINP(ierr);
    if (ierr != 0) return -ierr;
    write_file("run.stp", "1\n");
    int kpyop = 0;
    ANALYS(kpyop, ierr);
    return ierr;
}

TEST_F(AnalysisLoop, StopBeforeTheFirstCaseEndsTheLoop) {
    Group g;
    int ierr = analyse_after_stop_request(g);
    EXPECT_EQ(ierr, IERR_STOPPED);
    EXPECT_FALSE(io::is_open(io::F_STFMX));
    EXPECT_FALSE(io::is_open(io::F_STFSC));
    ENDRUN(ierr);
    const auto status = analysis_status("run.sta");
    EXPECT_TRUE(status.empty() || status.front() != "LOAD CASES RESULTS ");
    EXPECT_NE(read_file("run.prg").find("- ANALYSIS FOR LOAD CASE   1/  2 STARTED"), std::string::npos);
}

TEST_F(AnalysisLoop, StopBeforeTheFirstCombinationEndsTheLoop) {
    Group g;
    g.ncase = 0;
    int ierr = analyse_after_stop_request(g);
    EXPECT_EQ(ierr, IERR_STOPPED);
    ENDRUN(ierr);
    const auto status = analysis_status("run.sta");
    // The envelope writing after the (no) load cases polls the request: the
    // minimum envelope stops before its pile-top tables, without its status
    // line; neither the maximum envelope nor a combination follows.
    ASSERT_GE(status.size(), 2u) << read_file("run.sta");
    EXPECT_EQ(std::vector<std::string>(status.begin(), status.begin() + 2),
              std::vector<std::string>(ENVELOPES_OF_CASES.begin(), ENVELOPES_OF_CASES.begin() + 2));
    EXPECT_EQ(read_file("run.sta").find("CALCULATED AND PRINTED"), std::string::npos);
    EXPECT_EQ(read_file("run.sta").find("LOAD CASE ENV : 2"), std::string::npos);
    EXPECT_EQ(read_file("run.sta").find("LOAD COMBINATIONS RESULTS"), std::string::npos);
}

// A stop request written while the cap solution steps through the first
// case: the run ends with 4, the case has no result line, nothing stays open.
TEST_F(AnalysisLoop, StopInsideTheCapSolutionEndsTheRun) {
    Group g;
    g.finc = "0.001";
    const int code = run_stopped_when(g, "run.prg", " STEP:");
    ASSERT_EQ(code, IERR_STOPPED);
    const auto status = analysis_status("run.sta");
    const std::vector<std::string> want = {"LOAD CASES RESULTS ", "LOAD CASE :     1",
                                           "      ANALYSIS DUE TO TOTAL LOAD"};
    ASSERT_GE(status.size(), want.size());
    EXPECT_EQ(std::vector<std::string>(status.begin(), status.begin() + 3), want);
    EXPECT_EQ(read_file("run.sta").find("ANALYSIS COMPLETED"), std::string::npos);
    EXPECT_NE(read_file("run.log").find("     *** ANALYSIS STOPPED BY USER ***\n"), std::string::npos);
    for (int unit = 1; unit <= io::MAX_FILE_NO; ++unit) EXPECT_FALSE(io::is_open(unit)) << unit;
}

// A stop request written once the first case has its result line: the
// run ends with 4 between the cases (at the poll after case 1, before case
// 2, or inside case 2's first steps), and case 2 has no result line.
TEST_F(AnalysisLoop, StopAfterACaseEndsTheRunBeforeTheNext) {
    Group g;
    g.finc = "0.001";
    const int code = run_stopped_when(g, "run.sta", "    1 ANALYSIS COMPLETED");
    ASSERT_EQ(code, IERR_STOPPED);
    const std::string sta = read_file("run.sta");
    const std::size_t case2 = sta.find("LOAD CASE :     2");
    EXPECT_NE(sta.find("    1 ANALYSIS COMPLETED"), std::string::npos);
    if (case2 != std::string::npos) {
        EXPECT_EQ(sta.find("ANALYSIS COMPLETED", case2), std::string::npos);
    }
    EXPECT_EQ(sta.find("LOAD CASE ENV"), std::string::npos);
    for (int unit = 1; unit <= io::MAX_FILE_NO; ++unit) EXPECT_FALSE(io::is_open(unit)) << unit;
}

// The text with every clock reading (a line from its time label on)
// replaced by "TIME".
std::string without_times(const std::string& text) {
    const char* labels[] = {"Execution Time    :", "Date:", "Serial processing :",
                            "Paral. processing :", "Print. processing :"};
    std::string out;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) {
        for (const char* label : labels) {
            const std::size_t at = l.find(label);
            if (at != std::string::npos) {
                l = l.substr(0, at) + "TIME";
                break;
            }
        }
        out += l + "\n";
    }
    return out;
}

// Every line of the run's report files, with the file name in front.
std::vector<std::string> run_outputs() {
    std::vector<std::string> v;
    for (int unit : {io::F_RESLT, io::F_SUMRY, io::F_GRAPH, io::F_STATUS, io::F_ECHO, io::F_PLOT, io::F_RUNTM}) {
        const std::string ext = test::run_ext(unit);
        for (const std::string& l : test::lines_of(without_times(read_file("run" + ext))))
            v.push_back(ext + ": " + l);
    }
    return v;
}

// The first line in which two runs differ, or "" when they agree.
std::string first_difference(const std::vector<std::string>& a, const std::vector<std::string>& b) {
    for (std::size_t k = 0; k < std::min(a.size(), b.size()); ++k)
        if (a[k] != b[k]) return a[k] + "\n" + b[k];
    return a.size() == b.size() ? "" : "lengths differ";
}

TEST_F(AnalysisLoop, SecondRunInTheProcessWritesTheSameFiles) {
    Group g;
    ASSERT_EQ(run(g), IERR_COMPLETED);
    const auto first = run_outputs();
    ASSERT_EQ(run(g), IERR_COMPLETED);
    EXPECT_EQ(first_difference(run_outputs(), first), "");
}

// The cap displacement at the origin of case 1, from the graphics file.
std::vector<double> cap_displacement() {
    const auto lines = test::lines_of(read_file("run.gph"));
    std::size_t at = 0;
    return test::values_after(lines, "* DISPLACEMENT OF PILE CAP AT ORIGIN *", at);
}

TEST_F(AnalysisLoop, ParallelThreadCountLeavesTheCapDisplacement) {
    Group g;
    g.ncomb = 0;
    g.threads = 1;
    ASSERT_EQ(run(g), IERR_COMPLETED);
    const auto one = cap_displacement();
    const auto files_one = run_outputs();
    ASSERT_EQ(run(g), IERR_COMPLETED);
    EXPECT_EQ(first_difference(run_outputs(), files_one), "");  // a fixed count repeats byte for byte
    g.threads = 2;
    ASSERT_EQ(run(g), IERR_COMPLETED);
    const auto two = cap_displacement();
    ASSERT_EQ(one.size(), 6u);
    ASSERT_EQ(two.size(), 6u);
    for (std::size_t k = 0; k < 6; ++k) EXPECT_NEAR(two[k], one[k], 1e-10 * std::fabs(one[k]) + 1e-15) << k;
}

}  // namespace
}  // namespace kesta
