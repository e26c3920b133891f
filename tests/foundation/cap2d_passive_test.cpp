// The two-dimensional cap solution with the passive resistance of an
// embedded cap, as whole runs of two rows of pipe piles whose heads lie
// 1.5 m below the ground under a 1 m thick cap: the rows and the cap face
// together balance the load, the resultant acts at the depth that the
// pressure's trapezoid gives, a result for part of the load prints the
// passive force of its own state in every report, and the tangent takes the
// jump of the passive force at no side displacement.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "input/endcodes.h"
#include "run/ikesta.h"
#include "tests/run/run_fixture.h"
#include "tests/support/tempdir.h"
#include "tests/support/text.h"

namespace kesta {
namespace {

using test::read_file;
using test::write_file;

constexpr double GROUND_ABOVE_HEADS = 1.5, CAP_THICKNESS = 1.0, HEAD_DEPTH = 1.0;  // m
constexpr double PILES_PER_ROW = 2.0;
const double ROW_Y[2] = {-1.0, 1.0};  // m
constexpr double VERTICAL = 1500.0, SIDE = 150.0;  // kN

void replace(std::string& text, const std::string& from, const std::string& to) {
    const std::size_t at = text.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    text.replace(at, from.size(), to);
}

// The two-row example with its heads below the ground, the passive
// resistance on or off, and a soil movement m uniform over the piles.
std::string rows_input(bool passive, double m) {
    std::string s = read_file(std::string(KESTA_SOURCE_DIR) + "/examples/row2d.dat");
    replace(s, "\n2 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n",
            std::string("\n2 2 ") + (passive ? "1" : "0") + " 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 " + (m != 0.0 ? "1" : "0") +
                " 0 0\n");
    replace(s, "\n3.0 1.5 1.0 0.0 0.0 0\n", "\n3.0 1.5 " + std::to_string(CAP_THICKNESS) + " 0.0 0.0 0\n");
    replace(s, "\n1.0 -1.0 0.0 0.0\n", "\n1.0 -1.0 0.0 -1.5\n");
    replace(s, "\n1.0 1.0 10.0 0.0\n", "\n1.0 1.0 10.0 -1.5\n");
    if (m != 0.0) {
        std::ostringstream mv;
        mv << "SOIL MOVEMENT\n2\n0.0 " << m << " 0.0\n25.0 " << m << " 0.0\n";
        s += mv.str();
    }
    return s;
}

std::vector<double> numbers(const std::string& line) {
    std::istringstream in(line);
    std::vector<double> v;
    for (double x; in >> x;) v.push_back(x);
    return v;
}

// The values on the line after the first line that holds `label`.
std::vector<double> after(const std::vector<std::string>& lines, const std::string& label, std::size_t from = 0) {
    for (std::size_t k = from; k + 1 < lines.size(); ++k)
        if (lines[k].find(label) != std::string::npos) return numbers(lines[k + 1]);
    return {};
}

// The depth of the passive resultant: the pressure grows linearly from the
// ground line to the heads, and the cap face takes its lowest part.
double resultant_depth() {
    const double g = GROUND_ABOVE_HEADS, e = std::min(g, CAP_THICKNESS);
    const double f = (g - e) / g;  // the pressure at the top of the face, per pressure at the heads
    return HEAD_DEPTH - e * (f / 2.0 + (1.0 - f) / 6.0) / (0.5 * (1.0 + f));
}

// The rows' pile-top reactions of the graphics file (vertical, horizontal,
// moment per pile at the head), carried to the origin, and a passive force
// hload at its depth: the force at the origin (vertical, horizontal,
// moment) and the scale of the moment's terms.
struct Origin {
    double F[3] = {0.0, 0.0, 0.0};
    double scale = 0.0;
};

Origin rows_and_face(const std::vector<std::string>& lines, double hload, double depth) {
    Origin o;
    o.F[1] = hload;
    o.F[2] = depth * hload;
    o.scale = std::fabs(depth * hload);
    std::size_t at = 0;
    for (int row = 0; row < 2; ++row) {
        for (; at < lines.size() && lines[at].find("PILE TOP DISP. AND REACT. GLOBAL") == std::string::npos; ++at) {
        }
        EXPECT_LT(at + 1, lines.size()) << "row " << row + 1;
        if (at + 1 >= lines.size()) return o;
        const std::vector<double> r = numbers(lines[++at]);
        EXPECT_GE(r.size(), 6u);
        if (r.size() < 6) return o;
        const double v = PILES_PER_ROW * r[3], h = PILES_PER_ROW * r[4], mom = PILES_PER_ROW * r[5];
        const double X = HEAD_DEPTH, Y = ROW_Y[row];
        o.F[0] += v;
        o.F[1] += h;
        o.F[2] += mom + X * h - Y * v;
        o.scale += std::fabs(mom) + std::fabs(X * h) + std::fabs(Y * v);
    }
    return o;
}

class Cap2dPassive : public ::testing::TestWithParam<double> {
protected:
    test::TempDir dir;
};

// The graphics file: the rows and the passive force at its depth balance
// the load at the origin.
TEST_P(Cap2dPassive, RowsAndTheCapFaceBalanceTheLoad) {
    write_file("run.dat", rows_input(true, GetParam()));
    test::write_names(test::names_records());
    ASSERT_EQ(IKESTA(KESTA_RUN_REQUEST), IERR_COMPLETED) << read_file("run.log");
    ASSERT_NE(read_file("run.sta").find("    1 ANALYSIS COMPLETED"), std::string::npos) << read_file("run.sta");
    const auto lines = test::lines_of(read_file("run.gph"));
    const std::vector<double> pas = after(lines, "* PASSIVE RESISTANCE IN PILE CAP *");
    ASSERT_EQ(pas.size(), 2u);
    const double hload = pas[0], depth = pas[1];
    EXPECT_GT(hload, 5e-3 * SIDE) << "the cap face carries a share of the side load";
    EXPECT_NEAR(depth, resultant_depth(), 1e-7);
    const Origin o = rows_and_face(lines, hload, depth);
    EXPECT_NEAR(o.F[0], VERTICAL, 1e-6 * VERTICAL);
    EXPECT_NEAR(o.F[1], SIDE, 1e-6 * SIDE);
    EXPECT_NEAR(o.F[2], 0.0, 1e-6 * o.scale);
}

INSTANTIATE_TEST_SUITE_P(Movements, Cap2dPassive, ::testing::Values(0.0, 0.01),
                         [](const auto& c) { return c.param == 0.0 ? std::string("Unmoved") : std::string("Moved"); });

// The first row of values after the first line that holds `label`, past
// blank and heading lines.
std::vector<double> first_row_after(const std::vector<std::string>& lines, const std::string& label) {
    std::size_t k = 0;
    while (k < lines.size() && lines[k].find(label) == std::string::npos) ++k;
    for (++k; k < lines.size(); ++k)
        if (const std::vector<double> v = numbers(lines[k]); !v.empty()) return v;
    return {};
}

// A result for part of the load (three iterations a step are too few for
// the whole load): the passive resistance that the results, the
// summary and the graphics file print is that of the printed state, so the
// rows' reactions and that force balance the share of the load reached.
// The passive force of the failed step's last iteration is larger and
// balances nothing.
class Cap2dPassivePartial : public ::testing::Test {
protected:
    test::TempDir dir;
};

TEST_F(Cap2dPassivePartial, APartialResultPrintsThePassiveResistanceOfItsState) {
    std::string text = rows_input(true, 0.0);
    replace(text, "\n0 0 0 1 0 100 100\n1.0E-5 1.0E-5 1.0 0.01\n", "\n0 0 0 1 0 3 100\n1.0E-5 1.0E-5 0.25 0.25\n");
    write_file("run.dat", text);
    test::write_names(test::names_records());
    ASSERT_EQ(IKESTA(KESTA_RUN_REQUEST), IERR_COMPLETED) << read_file("run.log");
    const std::string sta = read_file("run.sta");
    const std::string partial = "    2 SOLUTION AT ";
    ASSERT_NE(sta.find(partial), std::string::npos) << sta;
    const double share = 0.01 * numbers(sta.substr(sta.find(partial) + partial.size())).at(0);
    ASSERT_GT(share, 0.0);
    ASSERT_LT(share, 1.0);
    const auto gph = test::lines_of(read_file("run.gph"));
    for (const char* file : {"run.out", "run.sum", "run.gph"}) {
        SCOPED_TRACE(file);
        const std::vector<double> pas = first_row_after(test::lines_of(read_file(file)), "* PASSIVE RESISTANCE IN PILE CAP *");
        ASSERT_GE(pas.size(), 2u);
        EXPECT_GT(pas[0], 0.0);
        EXPECT_NEAR(pas[1], resultant_depth(), 1e-5);
        // Printed to five decimals in the results and the summary file.
        const Origin o = rows_and_face(gph, pas[0], pas[1]);
        EXPECT_NEAR(o.F[0], share * VERTICAL, 1e-6 * VERTICAL);
        EXPECT_NEAR(o.F[1], share * SIDE, 1e-5 * SIDE);
        EXPECT_NEAR(o.F[2], 0.0, 1e-5 * o.scale);
    }
}

// The first tangent of the run (iteration 1 at no displacement, "SS" rows
// of the debug file), with the passive resistance and without: the soil
// moving along the row makes the cap face press at no displacement, and the
// passive force flips sign across no side displacement, so the horizontal
// column gains P / h for the horizontal force and d P / h for the moment
// (d the depth of the resultant), and nothing else changes.
TEST(Cap2dPassiveTangent, TakesTheJumpOfThePassiveForceAtNoSideDisplacement) {
    double K[2][3][3] = {};
    for (int passive = 0; passive < 2; ++passive) {
        test::TempDir dir;
        write_file("run.dat", rows_input(passive == 1, 0.01));
        test::write_names(test::names_records());
        ASSERT_EQ(IKESTA(KESTA_RUN_REQUEST), IERR_COMPLETED) << read_file("run.log");
        const auto lines = test::lines_of(read_file("run.dbg"));
        int found = 0;
        for (std::size_t k = 0; k < lines.size() && found < 3; ++k) {
            if (lines[k].rfind("SS  ", 0) != 0) continue;
            const std::vector<double> v = numbers(lines[k].substr(4));
            ASSERT_EQ(v.size(), 4u) << lines[k];
            ASSERT_EQ(v[0], found + 1);
            for (int j = 0; j < 3; ++j) K[passive][found][j] = v[static_cast<std::size_t>(j + 1)];
            ++found;
        }
        ASSERT_EQ(found, 3);
    }
    const double dH = K[1][1][1] - K[0][1][1], dM = K[1][2][1] - K[0][2][1];
    EXPECT_GT(dH, 1.0e3 * std::fabs(K[0][1][1])) << "P / h for a step h of a few tenths of a micrometre";
    EXPECT_NEAR(dM / dH, resultant_depth(), 1e-6);
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 3; ++j) {
            if (j == 1 && i > 0) continue;
            EXPECT_EQ(K[1][i][j], K[0][i][j]) << i + 1 << " " << j + 1;
        }
    }
}

}  // namespace
}  // namespace kesta
