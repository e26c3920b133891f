// Two rules of the rigid cap that only whole runs show.  The alternative
// tolerances of KALTOL = 1: a load step's translations have converged when
// their relative increment is within TOLCAP or their largest increment
// within TOLDSP2, its rotations when theirs is within TOLCAP or their
// largest increment within TOLROT2, each tolerance on its own component.
// And a level point whose load increment FINC is above 1 (no load stepping:
// the cap stays at its start) takes its final pass, which the equivalent
// stiffnesses come from, with the whole soil movement applied.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "tests/foundation/caprun.h"
#include "tests/support/fresh_state.h"

namespace kesta {
namespace {

// The text with its one occurrence of `from` replaced by `to`.
std::string replaced(std::string text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    EXPECT_NE(at, std::string::npos) << from;
    EXPECT_EQ(text.find(from, at + 1), std::string::npos) << from;
    if (at != std::string::npos) text.replace(at, from.size(), to);
    return text;
}

// ---- KALTOL = 1 ----------------------------------------------------------------------

// The measures of one iteration as the runtime log prints them.
struct Measures {
    double errD = 0.0, incD = 0.0, totD = 0.0, errR = 0.0, incR = 0.0, totR = 0.0;
    double maxD = 0.0, maxR = 0.0;
};

// The numbers of a log line of measures ("- ErrDsp x, IncDsp y, ...").
std::vector<double> numbers(const std::string& line) {
    std::string flat = line;
    for (char& ch : flat)
        if (ch == ',') ch = ' ';
    std::istringstream in(flat);
    std::vector<double> v;
    for (std::string word; in >> word;) {
        char* end = nullptr;
        const double x = std::strtod(word.c_str(), &end);
        if (end != word.c_str() && *end == '\0') v.push_back(x);
    }
    return v;
}

// The iterations of every load step of the runtime log, in order.
std::vector<std::vector<Measures>> steps_of(const std::string& log) {
    std::vector<std::vector<Measures>> steps;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);) {
        if (line.rfind("     STEP ", 0) == 0) {
            steps.emplace_back();
        } else if (line.rfind("     ITERATION ", 0) == 0 && !steps.empty()) {
            steps.back().emplace_back();
        } else if (!steps.empty() && !steps.back().empty()) {
            Measures& m = steps.back().back();
            const std::vector<double> v = numbers(line);
            if (line.find("- ErrDsp") != std::string::npos && v.size() == 3) {
                m.errD = v[0], m.incD = v[1], m.totD = v[2];
            } else if (line.find("- ErrRot") != std::string::npos && v.size() == 3) {
                m.errR = v[0], m.incR = v[1], m.totR = v[2];
            } else if (line.find("- MaxDsp") != std::string::npos && v.size() == 2) {
                m.maxD = v[0], m.maxR = v[1];
            }
        }
    }
    return steps;
}

// The cap tolerance TOLCAP of the runs.
constexpr double RUN_TOLCAP = 1.0e-7;
// An increment or a step displacement of at most this counts as nothing.
constexpr double NOTHING = 1.0e-12;
// The log prints five digits: a measure at a tolerance may print just above it.
constexpr double PRINTED = 1.0 + 1.0e-4;

// The increments of one component have converged by the rule of KALTOL = 1.
bool converged(double err, double inc, double tot, double largest, double tol2) {
    return err <= RUN_TOLCAP * PRINTED || inc <= NOTHING * PRINTED || tot <= NOTHING * PRINTED ||
           largest <= tol2 * PRINTED;
}

struct TolCase {
    const char* name;
    const char* toldsp2;  // in
    const char* tolrot2;  // rad
    double dsp, rot;      // the same as numbers
};

// The four-pile group of the walk-through with TOLCAP 1e-7 and the
// alternative tolerances of a case: its accepted iterations and the number
// of iterations of its four load steps.
struct TolRun {
    std::vector<Measures> accepted;
    int iterations = 0;
};

TolRun tolerance_run(const TolCase& c) {
    std::string text = test::read_file(std::string(KESTA_SOURCE_DIR) + "/examples/group2x2.dat");
    text = replaced(text, "\n1.0E-5 1.0E-5 0.25 0.01\n", "\n1.0E-7 1.0E-9 0.25 0.01\n");
    text = replaced(text, "\n1 5 1.0 0 0.0 0.0 0 0 0\n",
                    std::string("\n1 5 1.0 1 ") + c.toldsp2 + " " + c.tolrot2 + " 0 0 0\n");
    test::fresh_run();
    const test::RunFiles r = test::run_text("tolerances.dat", text);
    EXPECT_EQ(r.code, 0) << c.name << "\n" << r.log;
    EXPECT_NE(r.status.find("    1 ANALYSIS COMPLETED"), std::string::npos) << c.name << "\n" << r.status;
    const std::vector<std::vector<Measures>> steps = steps_of(r.log);
    // Four steps of 0.25: none failed and was retried.
    EXPECT_EQ(steps.size(), 4u) << c.name << "\n" << r.log;
    TolRun run;
    for (const std::vector<Measures>& s : steps) {
        // Iteration 1 of a step is never accepted.
        EXPECT_GE(s.size(), 2u) << c.name;
        if (s.empty()) continue;
        run.accepted.push_back(s.back());
        run.iterations += static_cast<int>(s.size());
    }
    return run;
}

// A tolerance that decides: 1 in, 1 rad pass every largest increment of
// the group, 1e-9 and 1e-12 none before TOLCAP does.
const TolCase LOOSE{"Loose", "1.0", "1.0", 1.0, 1.0};
const TolCase TIGHT_ROTATIONS{"TightRotations", "1.0", "1.0E-9", 1.0, 1.0e-9};
const TolCase TIGHT_TRANSLATIONS{"TightTranslations", "1.0E-12", "1.0", 1.0e-12, 1.0};

// Every accepted iteration has converged by the rule, TOLDSP2 judging the
// translations and TOLROT2 the rotations; a tight tolerance of either
// component costs iterations over the loose pair, and with the loose pair
// each tolerance accepts a step its component's TOLCAP test would not.
TEST(CapAlternativeTolerances, EachJudgesItsOwnComponent) {
    std::array<TolRun, 3> runs;
    const std::array<TolCase, 3> cases{LOOSE, TIGHT_ROTATIONS, TIGHT_TRANSLATIONS};
    for (std::size_t k = 0; k < cases.size(); ++k) {
        const TolCase& c = cases[k];
        runs[k] = tolerance_run(c);
        for (std::size_t s = 0; s < runs[k].accepted.size(); ++s) {
            const Measures& m = runs[k].accepted[s];
            EXPECT_TRUE(converged(m.errD, m.incD, m.totD, m.maxD, c.dsp))
                << c.name << " step " << s + 1 << ": ErrDsp " << m.errD << ", MaxDsp " << m.maxD;
            EXPECT_TRUE(converged(m.errR, m.incR, m.totR, m.maxR, c.rot))
                << c.name << " step " << s + 1 << ": ErrRot " << m.errR << ", MaxRot " << m.maxR;
        }
    }
    EXPECT_LT(runs[0].iterations, runs[1].iterations);
    EXPECT_LT(runs[0].iterations, runs[2].iterations);
    bool byDsp2 = false, byRot2 = false;
    for (const Measures& m : runs[0].accepted) {
        byDsp2 = byDsp2 || m.errD > RUN_TOLCAP;
        byRot2 = byRot2 || m.errR > RUN_TOLCAP;
    }
    EXPECT_TRUE(byDsp2);
    EXPECT_TRUE(byRot2);
}

// ---- FINC above 1 at a level point ---------------------------------------------------

// The 3 x 3 group moved by the soil alone as a level case of one level
// (factor 1, target 0.5 in along Y) at TOLDEF 1e-9 and load increment
// `finc`; mode 0 a single analysis, 1 a search of five analyses; with
// `held`, a point of definition at the origin gives every displacement as
// zero.
std::string level_input(const char* finc, int mode, bool held) {
    std::string text = test::fixture_run("group3x3_movement.dat");
    text = replaced(text, "\n1.0E-5 1.0E-5 0.25 0.01\n", std::string("\n1.0E-8 1.0E-9 ") + finc + " 0.01\n");
    text = replaced(text, "\n0 0 0 0 0 0 0 0\n1 10 1.0",
                    std::string("\n0 11 0 0 0 0 0 ") + (held ? "1" : "0") + "\n1 10 1.0");
    const std::string levels = "13\n1.0\n" + std::to_string(mode) +
                               "\n2\n0.0\n0.5\n0.0\n0.0\n0.0\n0.0\n1.0\n5\n0\n0\n";
    const std::string point = held ? "0 0 0 0 0 0\n0.0 0.0 0.0 0.0 0.0 0.0\n0.0 0.0 0.0 0.0 0.0 0.0\n"
                                     "0.0 0.0 0.0\n"
                                   : "";
    return replaced(text, "\n0\n0\nLOAD COMBINATIONS\n", "\n0\n" + levels + point + "LOAD COMBINATIONS\n");
}

// The level point of a run: the displacement at the origin and the cap
// stiffness at the origin (6 x 6, by rows) of its graphics file.
struct LevelPoint {
    std::vector<double> u;
    std::array<std::array<double, 6>, 6> K{};
    bool found = false;
};

LevelPoint level_point(const test::RunFiles& r) {
    LevelPoint p;
    std::istringstream in(r.graphics);
    std::string line;
    while (std::getline(in, line))
        if (line.find("   N:    1  FACTOR :    1.0000") != std::string::npos) break;
    while (std::getline(in, line))
        if (line.find("* DISPLACEMENT OF PILE CAP AT ORIGIN *") != std::string::npos) break;
    if (!std::getline(in, line)) return p;
    p.u = numbers(line);
    std::getline(in, line);  // the diagonal
    for (std::size_t i = 0; i < 6; ++i) {
        if (!std::getline(in, line)) return p;
        const std::vector<double> v = numbers(line);
        if (v.size() != 7 || v[0] != double(i + 1)) return p;
        for (std::size_t j = 0; j < 6; ++j) p.K[i][j] = v[j + 1];
    }
    p.found = true;
    return p;
}

struct FincCase {
    const char* name;
    int mode;
};

class CapLevelAboveOne : public ::testing::TestWithParam<FincCase> {};

// With FINC above 1 the cap stays at the origin, and the final pass of the
// level point must see the whole movement: its stiffness is that of the
// same point reached by load steps up to the full movement with the cap
// held at the origin.
TEST_P(CapLevelAboveOne, FinalPassTakesTheWholeMovement) {
    const FincCase c = GetParam();
    test::fresh_run();
    const test::RunFiles above = test::run_text("level.dat", level_input("2.0", c.mode, false));
    test::fresh_run();
    const test::RunFiles held = test::run_text("level.dat", level_input("1.0", 0, true));
    EXPECT_EQ(held.code, 0) << held.log;
    for (const test::RunFiles* r : {&above, &held})
        EXPECT_NE(r->status.find("STIFFNESS ESTIMATION, POINT :    1/   1 FACTOR :      1.00000\n"), std::string::npos)
            << r->status;
    EXPECT_NE(above.status.find("    1 ANALYSIS COMPLETED\n      ANALYSIS DUE TO TOTAL LOAD\n"), std::string::npos)
        << above.status;
    const LevelPoint a = level_point(above), h = level_point(held);
    ASSERT_TRUE(a.found) << above.graphics;
    ASSERT_TRUE(h.found) << held.graphics;
    for (const LevelPoint* p : {&a, &h}) {
        ASSERT_EQ(p->u.size(), 6u);
        for (double x : p->u) EXPECT_LE(std::fabs(x), 1e-30);
    }
    for (std::size_t i = 0; i < 6; ++i)
        for (std::size_t j = 0; j < 6; ++j) {
            const double scale = std::sqrt(std::fabs(h.K[i][i] * h.K[j][j]));
            EXPECT_NEAR(a.K[i][j], h.K[i][j], 1e-6 * scale) << i + 1 << " " << j + 1;
        }
}

INSTANTIATE_TEST_SUITE_P(Modes, CapLevelAboveOne,
                         ::testing::Values(FincCase{"SingleAnalysis", 0}, FincCase{"Search", 1}),
                         [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace kesta
