// Rigid caps near no deflection, in whole runs.  Nine piles in soft clay
// over sand (vertical, and with the outer rows battered) and two rows under
// a wall without load stay at exactly zero, at most three iterations a
// step, at the default controls and with 20 and 50 steps at tolerances of
// 1e-9; so do points of definition without load, every component free or
// every one held at 0.  Loads of 1e-6, 1e-5, 1e-3 and 1 of a normal load,
// on the nine piles (vertical and battered) and on the rows in soft clay
// over sand, at the default controls, at a tight TOLCAP and at tight
// TOLCAP and TOLDEF, complete without a second stepping within a
// bound of iterations a step, the cap displacement growing with the load,
// and the pile-head reactions the graphics file prints, carried to the
// origin, balance the printed load within TOLEQ.  A battered group at
// tight controls near no deflection and four piles near their axial
// capacity complete, balanced.  The sweep (disabled here, the fine tests
// fine.Sweep.*, bench/capsweep.sh): fourteen control sets, 25 load levels
// and ten inputs, every printed point balanced.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <tuple>
#include <sstream>
#include <string>
#include <vector>

#include "foundation/caprules.h"
#include "model/input.h"
#include "tests/foundation/caprun.h"
#include "tests/support/fresh_state.h"
#include "tests/support/reports.h"
#include "tests/support/text.h"

namespace kesta {
namespace {

std::vector<std::string> words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> w;
    for (std::string x; in >> x;) w.push_back(x);
    return w;
}

bool integer_word(const std::string& w) {
    return !w.empty() && w.find_first_not_of("-0123456789") == std::string::npos;
}

std::string joined(const std::vector<std::string>& lines) {
    std::string t;
    for (const std::string& l : lines) t += l + "\n";
    return t;
}

// The controls of every case and combination replaced: the record of the
// tolerances (TOLCAP, TOLDEF) and increments (FINC, FINCMIN) follows the
// first record of a case, seven integers whose sixth is MAXITF and seventh
// MAXITP.  An empty tolcap, toldef, finc or fincmin, or maxitf or maxitp 0,
// keeps the input's own.
std::string with_controls(const std::string& text, const std::string& tolcap,
                          const std::string& toldef, const std::string& finc, int maxitf,
                          const std::string& fincmin = "", int maxitp = 0) {
    std::vector<std::string> lines = test::lines_of(text);
    int edited = 0;
    for (std::size_t i = 0; i + 1 < lines.size(); ++i) {
        std::vector<std::string> w = words(lines[i]), next = words(lines[i + 1]);
        if (w.size() != 7 || !std::all_of(w.begin(), w.end(), integer_word) || next.size() != 4 ||
            integer_word(next[0]))
            continue;
        if (maxitf > 0) w[5] = std::to_string(maxitf);
        if (maxitp > 0) w[6] = std::to_string(maxitp);
        if (!tolcap.empty()) next[0] = tolcap;
        if (!toldef.empty()) next[1] = toldef;
        if (!finc.empty()) next[2] = finc;
        if (!fincmin.empty()) next[3] = fincmin;
        lines[i] = w[0] + " " + w[1] + " " + w[2] + " " + w[3] + " " + w[4] + " " + w[5] + " " + w[6];
        lines[i + 1] = next[0] + " " + next[1] + " " + next[2] + " " + next[3];
        ++edited;
    }
    EXPECT_GT(edited, 0);
    return joined(lines);
}

// The alternative tolerances of every case and combination switched on
// (KALTOL 1) at the largest increments toldsp2 and tolrot2: the print
// record that follows the name of a case (after its record of eight
// integers) or of a combination (after its resistance factors and count),
// whose switch follows the print option and the node step, in a case also
// the scale factor.
std::string with_alternative_tolerances(const std::string& text, const std::string& toldsp2,
                                        const std::string& tolrot2) {
    std::vector<std::string> lines = test::lines_of(text);
    int edited = 0;
    for (std::size_t i = 0; i + 4 < lines.size(); ++i) {
        const std::vector<std::string> w = words(lines[i]), next = words(lines[i + 1]);
        if (w.size() != 7 || !std::all_of(w.begin(), w.end(), integer_word) || next.size() != 4 ||
            integer_word(next[0]))
            continue;
        const bool combination = words(lines[i + 3]).size() == 3;
        std::vector<std::string> print = words(lines[i + 4]);
        const std::size_t at = combination ? 2 : 3;
        if (print.size() != (combination ? 8u : 9u)) continue;
        print[at] = "1";
        print[at + 1] = toldsp2;
        print[at + 2] = tolrot2;
        std::string l;
        for (const std::string& x : print) l += (l.empty() ? "" : " ") + x;
        lines[i + 4] = l;
        ++edited;
    }
    EXPECT_GT(edited, 0);
    return joined(lines);
}

// Every concentrated load of the cases times s: the nine values after the
// count of loads that follows the 25 print flags of a case; the first six
// are the load, the last three its position, which stays.
std::string with_loads_times(const std::string& text, double s) {
    std::vector<std::string> lines = test::lines_of(text);
    int edited = 0;
    for (std::size_t i = 0; i + 2 < lines.size(); ++i) {
        if (words(lines[i]).size() != 25 || words(lines[i + 1]).size() != 1) continue;
        const int n = std::stoi(words(lines[i + 1])[0]);
        for (int k = 0; k < n && i + 2 + static_cast<std::size_t>(k) < lines.size(); ++k) {
            std::string& l = lines[i + 2 + static_cast<std::size_t>(k)];
            std::vector<std::string> w = words(l);
            if (w.size() != 9) break;
            std::ostringstream o;
            o.precision(17);
            for (std::size_t j = 0; j < 9; ++j) o << (j ? " " : "") << (j < 6 ? std::stod(w[j]) * s : std::stod(w[j]));
            l = o.str();
            ++edited;
        }
    }
    EXPECT_GT(edited, 0);
    return joined(lines);
}

// The largest iteration count of any load step on the runtime log.
int most_iterations_a_step(const std::string& log) {
    int most = 0, now = 0;
    for (const std::string& l : test::lines_of(log)) {
        const std::vector<std::string> w = words(l);
        if (w.size() >= 2 && w[0] == "STEP") now = 0;
        if (w.size() == 2 && w[0] == "ITERATION") now = std::stoi(w[1]);
        most = std::max(most, now);
    }
    return most;
}

std::size_t count_of(const std::string& text, const std::string& what) {
    std::size_t n = 0;
    for (std::size_t at = 0; (at = text.find(what, at)) != std::string::npos; at += what.size()) ++n;
    return n;
}

// The load steps of a runtime log retried at a smaller increment: a step
// line whose step number is not above that of the step line before it in
// the same analysis point.
std::size_t halved_steps(const std::string& log) {
    std::size_t n = 0;
    int last = 0;
    for (const std::string& l : test::lines_of(log)) {
        const std::vector<std::string> w = words(l);
        if (l.find("GLOBAL ITERATIONS") != std::string::npos) last = 0;
        if (w.size() >= 2 && w[0] == "STEP" && integer_word(w[1].substr(0, w[1].find(',')))) {
            const int step = std::stoi(w[1]);
            if (step <= last) ++n;
            last = step;
        }
    }
    return n;
}

// The switches of the iteration on the runtime log: the lateral pile
// solutions raised, the tangent turned to the secant springs.
constexpr const char* RAISED = "- PILE SOLUTIONS CLOSE WITHIN";
constexpr const char* SECANT = "- TANGENT ON THE SECANT SPRINGS";
constexpr const char* PLAIN = "- PLAIN NEWTON STEPS";

// ---- without load ------------------------------------------------------------------

struct NoLoadCase {
    const char* name;
    const char* input;  // of tests/foundation/fixtures/runs
    std::size_t points;
};

class CapAtRest : public ::testing::TestWithParam<NoLoadCase> {};

// Every analysis completes at exactly zero: each printed cap displacement
// and each pile head's displacements and reactions (global and pile axes)
// of the graphics file, and the results file prints no other number in
// the pile-head tables; at most three iterations a step.
TEST_P(CapAtRest, StaysAtExactlyZeroAtAnySteppingAndTolerance) {
    const NoLoadCase& c = GetParam();
    struct Controls {
        const char* tol;
        const char* finc;
        int maxitf;
    };
    for (const Controls k : {Controls{"", "", 0}, Controls{"1.0E-9", "0.05", 2000}, Controls{"1.0E-9", "0.02", 2000}}) {
        SCOPED_TRACE(std::string(c.input) + " tol " + k.tol + " finc " + k.finc);
        test::fresh_run();
        const test::RunFiles run = test::run_text(c.input, with_controls(test::fixture_run(c.input), k.tol, k.tol, k.finc, k.maxitf));
        ASSERT_EQ(run.code, 0);
        EXPECT_EQ(count_of(run.status, "    1 ANALYSIS COMPLETED"), c.points) << run.status;
        EXPECT_EQ(halved_steps(run.log), 0u);
        EXPECT_EQ(run.log.find(SECANT), std::string::npos);
        EXPECT_LE(most_iterations_a_step(run.log), 3);
        const auto lines = test::lines_of(run.graphics);
        std::size_t at = 0, heads = 0;
        for (std::size_t p = 0; p < c.points; ++p) {
            const auto u = test::values_after(lines, "* DISPLACEMENT OF PILE CAP AT ORIGIN *", at);
            ASSERT_FALSE(u.empty()) << "point " << p + 1;
            for (double x : u) EXPECT_EQ(x, 0.0) << "point " << p + 1;
        }
        for (const char* label : {"* PILE TOP DISP. AND REACT. GLOBAL", "* PILE TOP DISP. AND REACT. LOCAL"}) {
            for (std::size_t from = 0;;) {
                const auto v = test::values_after(lines, label, from);
                if (v.empty()) break;
                ++heads;
                // Displacements and reactions; the stress after them stays
                // that of the section at no load.
                const std::size_t n = v.size() >= 12 ? 12 : 6;
                for (std::size_t j = 0; j < n; ++j) EXPECT_EQ(v[j], 0.0) << label << " value " << j + 1;
            }
        }
        EXPECT_GE(heads, 2 * c.points * static_cast<std::size_t>(NPILES));
    }
}

INSTANTIATE_TEST_SUITE_P(
    Groups, CapAtRest,
    ::testing::Values(NoLoadCase{"VerticalPiles", "group9_si_noload.dat", 3},
                      NoLoadCase{"BatteredPiles", "group9_si_battered_noload.dat", 3},
                      NoLoadCase{"Rows", "row2d_noload.dat", 3}),
    [](const auto& c) { return std::string(c.param.name); });

// A point of definition 4 m above the cap with every component free and
// no load, and one with every component held at 0: table M of the results
// file prints zeros for every pile head of both.
TEST(CapAtRestAtAPoint, PrintsZerosInTableM) {
    test::fresh_run();
    const test::RunFiles run = test::run_input("group9_si_points_noload.dat", "");
    ASSERT_EQ(run.code, 0);
    EXPECT_EQ(count_of(run.status, "    1 ANALYSIS COMPLETED"), 2u) << run.status;
    const auto lines = test::lines_of(run.results);
    std::size_t records = 0;
    for (const char* label : {"DISP. X, M", "FOR. X, KN", "DISP. x, M", "AXIAL, KN"}) {
        for (std::size_t from = 0;;) {
            const auto v = test::values_after(lines, label, from);
            if (v.empty()) break;
            ++records;
            ASSERT_EQ(v.size(), 6u) << label;
            for (double x : v) EXPECT_EQ(x, 0.0) << label;
        }
    }
    EXPECT_EQ(records, 4u * 2u * static_cast<std::size_t>(NPILES));
}

// ---- small loads ---------------------------------------------------------------------

// The balance of every printed point of a graphics file that is not an
// envelope: the pile-head reactions carried to the origin against the
// printed load, the larger share of forces and moments of the out-of-balance
// over the larger of that load and the magnitudes of the reactions; and the
// first point's cap displacement.
struct Printed {
    std::vector<double> worst;  // a point each
    std::vector<double> first;  // cap displacement of the first point
    bool complete = true;
};

// arm: a length by which the force scale also scales the moments (0: the
// moments against their own scale alone).
Printed balance_of_printed(const std::string& graphics, std::size_t n, double arm = 0.0) {
    Printed out;
    const auto lines = test::lines_of(graphics);
    bool envelope = false;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        if (lines[at].find(" ENV : ") != std::string::npos) envelope = true;
        if (lines[at].find("* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *") == std::string::npos) continue;
        const auto P = test::values_after(lines, "* EQUIVALENT CONCENTRATED LOAD AT ORIGIN *", at);
        const auto u = test::values_after(lines, "* DISPLACEMENT OF PILE CAP AT ORIGIN *", at);
        if (P.size() != n || u.size() != n) {
            out.complete = false;
            return out;
        }
        if (envelope) {
            envelope = false;
            continue;
        }
        if (out.first.empty()) out.first = u;
        const test::Statics st = test::head_statics(lines, at, n);
        if (!st.complete) {
            out.complete = false;
            return out;
        }
        const std::size_t nt = n == 6 ? 3 : 2;
        double r[2] = {}, p[2] = {}, m[2] = {};
        for (std::size_t j = 0; j < n; ++j) {
            const std::size_t part = j < nt ? 0 : 1;
            r[part] += (st.sum[j] - P[j]) * (st.sum[j] - P[j]);
            p[part] += P[j] * P[j];
            m[part] += st.scale[j] * st.scale[j];
        }
        double worst = 0.0;
        const double force_scale = std::sqrt(std::max(p[0], m[0]));
        for (std::size_t part = 0; part < 2; ++part) {
            const double scale = std::max(std::sqrt(std::max(p[part], m[part])), part == 1 ? arm * force_scale : 0.0);
            worst = std::fmax(worst, scale > 0.0 ? std::sqrt(r[part]) / scale : std::sqrt(r[part]));
        }
        out.worst.push_back(worst);
        --at;
    }
    return out;
}

// The controls of a row of the level table: TOLCAP and TOLDEF, empty for
// the input's own; every row keeps the input's increments, the tight ones
// with MAXITF 100.
struct LevelControls {
    const char* tolcap;
    const char* toldef;
};
constexpr LevelControls DEFAULT_CONTROLS{"", ""};
constexpr LevelControls TIGHT_CAP{"1.0E-9", ""};
constexpr LevelControls TIGHT_CAP_AND_PILES{"1.0E-9", "1.0E-9"};

struct LevelCase {
    const char* name;
    const char* input;  // from the source tree
    std::size_t n;      // values of a cap vector
    std::vector<LevelControls> controls;
};

class CapSmallLoads : public ::testing::TestWithParam<LevelCase> {};

// Each level at each controls of the case: every point completes without
// the safeguarded stepping, at most 15 iterations a step; its vertical cap
// displacement grows with the level; and at every point that is not an
// envelope the pile-head reactions of the graphics file carried to the
// origin balance the printed load within TOLEQ of the larger of that load
// and the magnitudes of the reactions, forces and moments apart.
TEST_P(CapSmallLoads, CompleteBalancedWithoutTheSafeguardedStepping) {
    const LevelCase& c = GetParam();
    const std::string base = test::read_file(std::string(KESTA_SOURCE_DIR) + "/" + c.input);
    for (const LevelControls k : c.controls) {
        double previous = 0.0;
        for (const double level : {1.0e-6, 1.0e-5, 1.0e-3, 1.0}) {
            SCOPED_TRACE(std::string(c.name) + " tolcap " + k.tolcap + " toldef " + k.toldef +
                         " level " + std::to_string(level));
            test::fresh_run();
            const bool own = *k.tolcap == '\0' && *k.toldef == '\0';
            const std::string text = own ? with_loads_times(base, level)
                                         : with_controls(with_loads_times(base, level), k.tolcap,
                                                         k.toldef, "", 100);
            const test::RunFiles run = test::run_text("levels.dat", text);
            ASSERT_EQ(run.code, 0);
            EXPECT_EQ(run.status.find("    2 SOLUTION AT"), std::string::npos) << run.status;
            EXPECT_EQ(run.status.find("NO CONVERGENCE"), std::string::npos) << run.status;
            EXPECT_EQ(halved_steps(run.log), 0u);
            EXPECT_LE(most_iterations_a_step(run.log), 15);

            const Printed printed = balance_of_printed(run.graphics, c.n);
            ASSERT_TRUE(printed.complete);
            ASSERT_FALSE(printed.first.empty());
            EXPECT_GT(printed.first[0], previous);
            previous = printed.first[0];
            for (std::size_t p = 0; p < printed.worst.size(); ++p)
                EXPECT_LE(printed.worst[p], TOLEQ) << "point " << p + 1;
            EXPECT_GE(printed.worst.size(), 1u);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Groups, CapSmallLoads,
    ::testing::Values(
        LevelCase{"NinePiles", "examples/claysand3d.dat", 6,
                  {DEFAULT_CONTROLS, TIGHT_CAP, TIGHT_CAP_AND_PILES}},
        // At a tight TOLDEF the vertical middle row of the battered group
        // deflects, at 1e-5 of the load, by about TOLDEF.
        LevelCase{"BatteredNinePiles", "tests/foundation/fixtures/runs/group9_si_battered.dat", 6,
                  {DEFAULT_CONTROLS, TIGHT_CAP, TIGHT_CAP_AND_PILES}},
        LevelCase{"Rows", "tests/foundation/fixtures/runs/row2d_claysand.dat", 3,
                  {DEFAULT_CONTROLS, TIGHT_CAP, TIGHT_CAP_AND_PILES}}),
    [](const auto& c) { return std::string(c.param.name); });

// ---- near no deflection at tight controls, and near the axial capacity ------------

struct HardCase {
    const char* name;
    const char* input;  // of tests/foundation/fixtures/runs
    std::size_t n;      // values of a cap vector
    std::size_t completed, partial;
};

class CapHardInputs : public ::testing::TestWithParam<HardCase> {};

// A battered group at 7.88e-5 and 1e-4 of its load at tolerances of 1e-9
// (where the cap iteration works on the error of the lateral solutions
// until they close more closely), and four piles loaded to 0.9 .. 1.05 of
// their axial capacity with small increments: every case within the
// capacity completes, the one beyond it prints a part of the load, and
// every printed point balances within TOLEQ; at most 40 iterations a step.
TEST_P(CapHardInputs, CompleteBalancedWithinTheCapacity) {
    const HardCase& c = GetParam();
    test::fresh_run();
    const test::RunFiles run = test::run_text(c.input, test::fixture_run(c.input));
    ASSERT_EQ(run.code, 0);
    EXPECT_EQ(count_of(run.status, "    1 ANALYSIS COMPLETED"), c.completed) << run.status;
    EXPECT_EQ(count_of(run.status, "    2 SOLUTION AT"), c.partial) << run.status;
    EXPECT_EQ(run.status.find("NO CONVERGENCE"), std::string::npos) << run.status;
    EXPECT_LE(most_iterations_a_step(run.log), 40);
    const Printed printed = balance_of_printed(run.graphics, c.n);
    ASSERT_TRUE(printed.complete);
    EXPECT_EQ(printed.worst.size(), c.completed + c.partial);
    for (std::size_t p = 0; p < printed.worst.size(); ++p)
        EXPECT_LE(printed.worst[p], TOLEQ) << "point " << p + 1;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, CapHardInputs,
    ::testing::Values(HardCase{"BatteredTightTolerances", "battered3x3_tight_tol.dat", 6, 1, 0},
                      HardCase{"BatteredTinyTight", "battered3x3_tiny_tight.dat", 6, 1, 0},
                      HardCase{"NearTheAxialCapacity", "exhausted_axial_steps.dat", 6, 4, 1}),
    [](const auto& c) { return std::string(c.param.name); });

// ---- Newton where Newton works -------------------------------------------------------

// The cap displacements printed at the origin, a point each (envelopes
// aside).
std::vector<std::vector<double>> printed_displacements(const std::string& graphics) {
    std::vector<std::vector<double>> all;
    const auto lines = test::lines_of(graphics);
    bool envelope = false;
    for (std::size_t at = 0; at < lines.size(); ++at) {
        if (lines[at].find(" ENV : ") != std::string::npos) envelope = true;
        if (lines[at].find("* DISPLACEMENT OF PILE CAP AT ORIGIN *") == std::string::npos) continue;
        std::size_t from = at;
        const auto u = test::values_after(lines, "* DISPLACEMENT OF PILE CAP AT ORIGIN *", from);
        if (!envelope) all.push_back(u);
        envelope = false;
    }
    return all;
}

// The rotation measures ErrRot of the runtime log, a list for each load
// step attempt.
std::vector<std::vector<double>> rotation_errors(const std::string& log) {
    std::vector<std::vector<double>> steps;
    for (const std::string& l : test::lines_of(log)) {
        const std::vector<std::string> w = words(l);
        if (w.size() >= 2 && w[0] == "STEP") steps.emplace_back();
        if (w.size() >= 3 && w[0] == "-" && w[1] == "ErrRot" && !steps.empty())
            steps.back().push_back(std::stod(w[2].substr(0, w[2].find(','))));
    }
    return steps;
}

struct NewtonCase {
    const char* name;
    const char* input;  // of tests/foundation/fixtures/runs
    std::size_t n;      // values of a cap vector
    int iterations;     // at most this many cap iterations in all (0: no bound)
    int a_step;         // at most this many in any load step attempt (0: no bound)
    bool completes;     // every point completes
    double balance;     // every printed point balances within this
    double arm = 0.0;   // balance_of_printed
    bool partial = false;  // some point prints a result for part of the load
};

class CapNewtonInputs : public ::testing::TestWithParam<NewtonCase> {};

// One pile in soft clay under a large lateral load converges as Newton
// does; four piles under a vertical load near their capacity converge
// without chasing the sign of their rotation, which is zero by symmetry,
// at the default MAXITF and at MAXITF 3; a battered group at MAXITF 3 and
// one under a tiny moment at tolerances of 1e-12 balance as their bounds
// say; results for part of the load balance as completed points do.
TEST_P(CapNewtonInputs, ConvergeAsNewtonWhereNewtonWorks) {
    const NewtonCase& c = GetParam();
    test::fresh_run();
    const test::RunFiles run = test::run_text(c.input, test::fixture_run(c.input));
    ASSERT_EQ(run.code == 0 || !c.completes, true) << run.code;
    if (c.completes) {
        EXPECT_EQ(run.status.find("NO CONVERGENCE"), std::string::npos) << run.status;
        EXPECT_EQ(run.status.find("    2 SOLUTION AT"), std::string::npos) << run.status;
    }
    if (c.partial) {
        EXPECT_NE(run.status.find("    2 SOLUTION AT"), std::string::npos) << run.status;
    }
    if (c.iterations > 0) {
        EXPECT_LE(count_of(run.log, "     ITERATION "), static_cast<std::size_t>(c.iterations));
    }
    if (c.a_step > 0) {
        EXPECT_LE(most_iterations_a_step(run.log), c.a_step);
    }
    // No two-cycle: no two iterations of a step in a row whose rotation
    // came back by its own size.
    for (const std::vector<double>& e : rotation_errors(run.log))
        for (std::size_t k = 1; k < e.size(); ++k)
            EXPECT_FALSE(std::fabs(e[k] - 2.0) < 0.05 && std::fabs(e[k - 1] - 2.0) < 0.05);
    const Printed printed = balance_of_printed(run.graphics, c.n, c.arm);
    ASSERT_TRUE(printed.complete);
    ASSERT_FALSE(printed.worst.empty());
    for (std::size_t p = 0; p < printed.worst.size(); ++p)
        EXPECT_LE(printed.worst[p], c.balance) << "point " << p + 1;
}

INSTANTIATE_TEST_SUITE_P(
    Inputs, CapNewtonInputs,
    ::testing::Values(
        // The moments of the pile, which carries none, are rounding: they
        // are judged against the force times one inch.
        NewtonCase{"OnePileInSoftClay", "single_pile_soft_clay.dat", 6, 12, 0, true, TOLEQ, 1.0},
        NewtonCase{"FourPilesSymmetric", "four_piles_symmetric_default.dat", 6, 0, 8, true, TOLEQ},
        NewtonCase{"FourPilesSymmetricMaxitf3", "four_piles_symmetric_maxitf3.dat", 6, 0, 0, true, TOLEQ},
        NewtonCase{"BatteredPartialMaxitf3", "battered3x3_partial_maxitf3.dat", 6, 0, 0, false, 1.0e-5},
        NewtonCase{"BatteredTinyMomentTol12", "battered3x3_tiny_moment_tol12.dat", 6, 0, 0, true, 1.0e-7},
        // Results for part of the load print the pile reactions of their own
        // state: at the group factors of that state, and at the accuracy of
        // the pile solutions it converged at (which later failed attempts
        // raised).
        NewtonCase{"PartialAtItsGroupFactors", "battered9_partial_group_factors.dat", 6, 0, 0, false, 1.0e-5, 0.0, true},
        NewtonCase{"PartialAtItsAccuracy", "four_piles_partial_raised.dat", 6, 0, 0, false, 1.0e-5, 0.0, true},
        // Battered rows in steps of 0.05 of their load, whose pile solutions
        // were raised: a correction within TOLDEF but beyond the error of the
        // raised responses is judged as any other, and the iteration does
        // not cycle between the tangents to MAXITF.
        NewtonCase{"RowsRaisedInSmallSteps", "rows2d_raised_finc005.dat", 3, 0, 40, true, TOLEQ},
        // A battered group at tolerances of 1e-9 in steps of 0.05 of a small
        // load: once the lateral solutions are raised, corrections within
        // TOLDEF that no share passes stall on the error of the other
        // responses and tighten the share, instead of turning the tangent
        // back and forth while the corrections grow.
        NewtonCase{"BatteredTightInSmallSteps", "battered9_tight_small_steps.dat", 6, 0, 40, true, TOLEQ},
        // The pile in soft clay at tolerances of 1e-12, below what double
        // precision lets its responses reach: the corrections at that floor
        // stall on it instead of running to the late floor of the measures.
        NewtonCase{"OnePileInSoftClayTol12", "single_pile_soft_clay_tol12.dat", 6, 20, 0, true, TOLEQ, 1.0},
        // Four piles near their axial capacity in steps of 0.05 at TOLCAP
        // 1e-9, whose pile solutions were raised: they close with the cap's
        // convergence, so that the next correction is not their error
        // (506 iterations; a share linear in the correction took 686).
        NewtonCase{"RaisedClosingWithTheCap", "exhausted_axial_tight_tol.dat", 6, 520, 0, true, TOLEQ},
        // The pile in soft clay under a tiny load at MAXITF 3: the last
        // iteration of a step's budget judges the state its trial took, so
        // a step that Newton converges in one iteration more completes.
        NewtonCase{"ATinyLoadAtMaxitf3", "single_pile_tiny_maxitf3.dat", 6, 0, 0, true, TOLEQ, 1.0},
        // A battered group at 2.4e-3 of its loads in steps of 0.02 at MAXITF
        // 20, whose response jumps between 0.35 and 0.36 of its combination:
        // the trial states hold the step in a valley without a solution
        // until it takes plain Newton steps, which cross the jump.
        NewtonCase{"PlainStepsAcrossAJump", "battered3x3_response_jump.dat", 6, 0, 0, true, TOLEQ},
        // Rows with soil movement in steps of 0.05 at MAXITF 500, whose second
        // step makes no progress for a while far from balance (corrections
        // larger than the displacement): it keeps its trial states and
        // converges (144 iterations; plain Newton steps there cycle, 695).
        NewtonCase{"FarFromBalanceNoPlainSteps", "rows2d_movement_far.dat", 3, 200, 0, true, TOLEQ}),
    [](const auto& c) { return std::string(c.param.name); });

// A tiny load on battered rows in 4 steps at the default controls and in
// 20 steps at tolerances of 1e-12 gives the same cap displacement within
// 1e-4 of its largest translation at every point.
TEST(CapNewtonPath, ATinyLoadDoesNotDependOnItsPath) {
    test::fresh_run();
    const test::RunFiles four = test::run_text("four.dat", test::fixture_run("rows2d_tiny_4_steps.dat"));
    test::fresh_run();
    const test::RunFiles twenty = test::run_text("twenty.dat", test::fixture_run("rows2d_tiny_20_steps.dat"));
    ASSERT_EQ(four.code, 0);
    ASSERT_EQ(twenty.code, 0);
    const auto a = printed_displacements(four.graphics), b = printed_displacements(twenty.graphics);
    ASSERT_EQ(a.size(), b.size());
    ASSERT_FALSE(a.empty());
    for (std::size_t p = 0; p < a.size(); ++p) {
        ASSERT_EQ(a[p].size(), 3u);
        ASSERT_EQ(b[p].size(), 3u);
        const double scale = std::fmax(std::fabs(b[p][0]), std::fabs(b[p][1]));
        ASSERT_GT(scale, 0.0);
        for (std::size_t j = 0; j < 2; ++j)
            EXPECT_LE(std::fabs(a[p][j] - b[p][j]), 1.0e-4 * scale) << "point " << p + 1 << " value " << j + 1;
    }
}

// A step accepted at the trial state of the last iteration of its budget
// carries that state's simplified correction, as a converged iteration
// carries its increment: the pile in soft clay under a tiny load at MAXITF
// 3 prints the displacement it reaches with the budget of its own input
// (800) within 1e-7 of it, far closer than the correction itself.
TEST(CapBudget, TheLastIterationCarriesTheCorrectionOfItsTrialState) {
    const std::string text = test::fixture_run("single_pile_tiny_maxitf3.dat");
    test::fresh_run();
    const test::RunFiles three = test::run_text("three.dat", text);
    test::fresh_run();
    const test::RunFiles full = test::run_text("full.dat", with_controls(text, "", "", "", 800));
    ASSERT_EQ(three.code, 0);
    ASSERT_EQ(full.code, 0);
    EXPECT_NE(three.log.find("- CONVERGED AT THE TRIAL STATE"), std::string::npos) << three.log;
    const auto a = printed_displacements(three.graphics), b = printed_displacements(full.graphics);
    ASSERT_EQ(a.size(), 1u);
    ASSERT_EQ(b.size(), 1u);
    ASSERT_EQ(a[0].size(), 6u);
    ASSERT_EQ(b[0].size(), 6u);
    const double scale = std::hypot(b[0][0], std::hypot(b[0][1], b[0][2]));
    ASSERT_GT(scale, 0.0);
    for (std::size_t j = 0; j < 3; ++j) EXPECT_LE(std::fabs(a[0][j] - b[0][j]), 1.0e-7 * scale) << j;
}

// ---- the sweep (the label fine, bench/capsweep.sh) ---------------------------------

struct SweepControls {
    const char* name;
    const char* tolcap;
    const char* toldef;
    const char* finc;
    const char* fincmin;
    int maxitf, maxitp;
    // KALTOL 1 at these largest increments when not empty.
    const char* toldsp2 = "";
    const char* tolrot2 = "";
};
const SweepControls SWEEP_CONTROLS[] = {
    {"default", "", "", "", "", 0, 0},
    {"TOLCAP 1e-9", "1.0E-9", "", "", "", 0, 0},
    {"TOLCAP, TOLDEF 1e-9", "1.0E-9", "1.0E-9", "", "", 0, 0},
    {"TOLCAP, TOLDEF 1e-9, FINC 0.05, FINCMIN 1e-5, MAXITF 2000, MAXITP 1000", "1.0E-9", "1.0E-9",
     "0.05", "1.0E-5", 2000, 1000},
    {"FINC 0.05, FINCMIN 1e-4, MAXITF 500", "", "", "0.05", "1.0E-4", 500, 0},
    {"TOLCAP 1e-9, TOLDEF 1e-6", "1.0E-9", "1.0E-6", "", "", 0, 0},
    {"FINC 0.02, MAXITF 20", "", "", "0.02", "", 20, 0},
    {"TOLCAP, TOLDEF 1e-12", "1.0E-12", "1.0E-12", "", "", 0, 0},
    {"MAXITF 3", "", "", "", "", 3, 0},
    {"FINC 1", "", "", "1.0", "", 0, 0},
    {"FINC, FINCMIN 0.25", "", "", "0.25", "0.25", 0, 0},
    {"TOLCAP 1, TOLDEF 1e-2", "1.0", "1.0E-2", "", "", 0, 0},
    {"TOLCAP 0", "0.0", "", "", "", 0, 0},
    {"KALTOL 1, TOLDSP2 1e-4, TOLROT2 1e-6", "", "", "", "", 0, 0, "1.0E-4", "1.0E-6"},
};

// An input of the sweep at 25 levels of its loads: log-spaced from 1e-7 to
// 1, or, with a range, evenly spaced from `from` to `to`.
struct SweepInput {
    const char* name;
    const char* input;  // from the source tree
    std::size_t n;
    double from = 0.0, to = 0.0;
    double arm = 0.0;  // balance_of_printed
};
const SweepInput SWEEP_INPUTS[] = {
    {"3 x 3 vertical", "examples/claysand3d.dat", 6},
    {"3 x 3 battered", "tests/foundation/fixtures/runs/group9_si_battered.dat", 6},
    {"3 x 3 battered, soil movement", "tests/foundation/fixtures/runs/group3x3_battered.dat", 6},
    {"2-D battered rows", "tests/foundation/fixtures/runs/row2d_claysand.dat", 3},
    {"2-D rows, soil movement", "tests/foundation/fixtures/runs/row2d_movement.dat", 3},
    {"four piles near the axial capacity", "tests/foundation/fixtures/runs/exhausted_axial_steps.dat", 6},
    {"3 x 3 vertical, soil movement", "tests/foundation/fixtures/runs/group3x3_vertical_movement.dat", 6},
    // Its load is 0.95 of the capacity: 0.1 to 0.99 of the capacity.
    {"four piles, symmetric, vertical load alone", "tests/foundation/fixtures/runs/four_piles_symmetric_default.dat",
     6, 0.1 / 0.95, 0.99 / 0.95},
    // The moments of the pile, which carries none, are rounding: they are
    // judged against the force times the pile's diameter (24 in), shorter
    // than the length of the head stiffnesses, sqrt(kr / kt), 43 to 46 in,
    // by which the iteration judges them.
    {"one pile in soft clay", "tests/foundation/fixtures/runs/single_pile_soft_clay.dat", 6, 0.0, 0.0, 24.0},
    {"four shafts, moment-curvature sections", "tests/foundation/fixtures/runs/four_shafts_moment_curvature.dat", 6},
};

using SweepPoint = std::tuple<std::size_t, std::size_t>;  // input, controls
class CapSweep : public ::testing::TestWithParam<SweepPoint> {};

// The iteration counts of every load step of a runtime log.
std::vector<int> iterations_a_step(const std::string& log) {
    std::vector<int> steps;
    for (const std::string& l : test::lines_of(log)) {
        const std::vector<std::string> w = words(l);
        if (w.size() >= 2 && w[0] == "STEP") steps.push_back(0);
        if (w.size() == 2 && w[0] == "ITERATION" && !steps.empty()) steps.back() = std::stoi(w[1]);
    }
    return steps;
}

// The analysis points of a status file in order: true for a completed
// point, false for a partial one (points without a result left out).
std::vector<bool> printed_kinds(const std::string& status) {
    std::vector<bool> kinds;
    for (const std::string& l : test::lines_of(status)) {
        if (l.find("    1 ANALYSIS COMPLETED") != std::string::npos) kinds.push_back(true);
        if (l.find("    2 SOLUTION AT") != std::string::npos) kinds.push_back(false);
    }
    return kinds;
}

// 25 load levels of the input at one control set: the points completed,
// partial, not converged, the load steps halved, the iterations a step
// (largest, median, total), the switches of the iteration (the tangent
// turned secant, the pile solutions raised), the wall time and the largest
// out-of-balance of a completed and of a partial point by the independent
// sum of the pile-head reactions; one table row into the directory
// KESTA_SWEEP_DIR (when set).  Every printed point balances within TOLEQ,
// no point fails to converge, at most 40 iterations a step.
TEST_P(CapSweep, DISABLED_Levels) {
    const SweepInput& in = SWEEP_INPUTS[std::get<0>(GetParam())];
    const SweepControls& k = SWEEP_CONTROLS[std::get<1>(GetParam())];
    const std::string base = test::read_file(std::string(KESTA_SOURCE_DIR) + "/" + in.input);
    std::size_t completed = 0, partial = 0, open = 0, halved = 0, secant = 0, raised = 0, plain = 0;
    std::vector<int> steps;
    double worst_completed = 0.0, worst_partial = 0.0;
    const auto start = std::chrono::steady_clock::now();
    for (int j = 0; j < 25; ++j) {
        const double level = in.to > 0.0 ? in.from + (in.to - in.from) * j / 24.0
                                          : std::pow(10.0, -7.0 + 7.0 * j / 24.0);
        SCOPED_TRACE(std::string(in.name) + ", " + k.name + ", level " + std::to_string(level));
        test::fresh_run();
        std::string text = with_controls(with_loads_times(base, level), k.tolcap, k.toldef,
                                         k.finc, k.maxitf, k.fincmin, k.maxitp);
        if (*k.toldsp2 != 0) text = with_alternative_tolerances(text, k.toldsp2, k.tolrot2);
        const test::RunFiles run = test::run_text("sweep.dat", text);
        ASSERT_EQ(run.code, 0);
        const std::size_t done = count_of(run.status, "    1 ANALYSIS COMPLETED");
        completed += done;
        partial += count_of(run.status, "    2 SOLUTION AT");
        open += count_of(run.status, "NO CONVERGENCE");
        halved += halved_steps(run.log);
        secant += count_of(run.log, SECANT);
        raised += count_of(run.log, RAISED);
        plain += count_of(run.log, PLAIN);
        std::size_t its = 0;
        for (int it : iterations_a_step(run.log)) {
            steps.push_back(it);
            its += static_cast<std::size_t>(it);
        }
        // The input, its points completed and its cap iterations into the
        // directory KESTA_SWEEP_POINTS (when set), for a comparison level by
        // level with another build.
        if (const char* dir = std::getenv("KESTA_SWEEP_POINTS")) {
            char name[64];
            std::snprintf(name, sizeof name, "/%02zu-%02zu-%02d", std::get<0>(GetParam()),
                          std::get<1>(GetParam()), j + 1);
            test::write_file(std::string(dir) + name + ".dat", text);
            test::write_file(std::string(dir) + name + ".pts",
                             std::to_string(done) + " " + std::to_string(its) + "\n");
        }
        const Printed printed = balance_of_printed(run.graphics, in.n, in.arm);
        EXPECT_TRUE(printed.complete);
        const std::vector<bool> kinds = printed_kinds(run.status);
        for (std::size_t p = 0; p < printed.worst.size(); ++p) {
            const double w = printed.worst[p];
            EXPECT_LE(w, TOLEQ);
            double& worst = p < kinds.size() && !kinds[p] ? worst_partial : worst_completed;
            worst = std::fmax(worst, w);
        }
    }
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::size_t total = 0;
    for (int it : steps) total += static_cast<std::size_t>(it);
    std::sort(steps.begin(), steps.end());
    const int largest = steps.empty() ? 0 : steps.back();
    const int median = steps.empty() ? 0 : steps[steps.size() / 2];
    // The control sets of the first rows completed every point they could.
    if (std::get<1>(GetParam()) < 6) {
        EXPECT_EQ(open, 0u);
    }
    EXPECT_LE(largest, 40);
    char row[600];
    std::snprintf(row, sizeof row,
                  "| %s | %s | %zu | %zu | %zu | %zu | %d | %d | %zu | %zu | %zu | %zu | %.1f | %.1e | %.1e |\n",
                  in.name, k.name, completed, partial, open, halved, largest, median, total, secant,
                  raised, plain, wall, worst_completed, worst_partial);
    if (const char* dir = std::getenv("KESTA_SWEEP_DIR")) {
        char file[64];
        std::snprintf(file, sizeof file, "/%02zu-%02zu.row", std::get<0>(GetParam()),
                      std::get<1>(GetParam()));
        test::write_file(std::string(dir) + file, row);
    }
    std::printf("%s", row);
}

INSTANTIATE_TEST_SUITE_P(Points, CapSweep,
                         ::testing::Combine(::testing::Range<std::size_t>(0, std::size(SWEEP_INPUTS)),
                                            ::testing::Range<std::size_t>(0, std::size(SWEEP_CONTROLS))));

}  // namespace
}  // namespace kesta
