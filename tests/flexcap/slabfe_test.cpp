// The plate analysis: the load stepping with its halving, the plate
// physics against closed forms (a simply supported square plate under a
// uniform load, a cantilever strip under an end shear), and the results of
// a step (stress rows, extremes, nodal averages, the step-results file).
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "flexcap/plate.h"
#include "input/endcodes.h"
#include "io/files.h"
#include "tests/flexcap/slab_deck.h"
#include "tests/support/text.h"

namespace kesta {
namespace {

struct StepLine {
    int step;
    double tcur, dt;
};

// The step lines "STEP n   TCUR   = t  DT = d" of a plate log.
std::vector<StepLine> step_lines(const std::string& log) {
    std::vector<StepLine> out;
    for (const std::string& l : test::lines_of(log)) {
        if (l.rfind("STEP ", 0) != 0 || l.size() < 48) continue;
        out.push_back({std::stoi(l.substr(5, 5)), std::stod(l.substr(21, 10)), std::stod(l.substr(38, 10))});
    }
    return out;
}

std::vector<double> numbers(const std::string& line) {
    std::istringstream in(line);
    std::vector<double> v;
    for (double x; in >> x;) v.push_back(x);
    return v;
}

int count_of(const std::string& text, const std::string& what) {
    int n = 0;
    for (std::size_t p = text.find(what); p != std::string::npos; p = text.find(what, p + 1)) ++n;
    return n;
}

class SlabFeTest : public ::testing::Test {
protected:
    int run(test::SlabDeck& deck) {
        deck.write();
        int ierr = 0;
        SLABFE(ierr, end);
        return ierr;
    }
    std::string file(const char* name) { return test::read_file(dir.file(name)); }
    // Displacement freedom k (1..6) of the node at lattice point (a, b).
    static double disp(const test::SlabDeck& d, int a, int b, int k) { return ASDIS((d.node(a, b) - 1) * 6 + k); }
    PlateEnd end;
    test::TempDir dir;
};

// In-plane and drilling freedoms held at every node; `edge` tells whether
// UZ is held too, `clamp` whether everything is.
test::SlabDeck bending_only(std::function<bool(int, int)> edge, std::function<bool(int, int)> clamp) {
    test::SlabDeck d;
    d.restraint = [edge, clamp](int a, int b, std::array<int, 6>& code, std::array<double, 6>&) {
        code = {1, 1, 0, 0, 0, 1};
        if (edge && edge(a, b)) code[2] = 1;
        if (clamp && clamp(a, b)) code = {1, 1, 1, 1, 1, 1};
        return true;
    };
    return d;
}

// ---- load stepping ----------------------------------------------------------

struct StepCase {
    double dt, tini, tend, dtmin;
    int maxiter;
    double moved;                   // a prescribed non-zero UZ: every attempt fails
    std::vector<StepLine> lines;    // step lines of the log
    int converged;
};

class SlabFeStepping : public SlabFeTest, public ::testing::WithParamInterface<StepCase> {};

TEST_P(SlabFeStepping, StepsFollowTheIncrementRule) {
    const StepCase& c = GetParam();
    test::SlabDeck d = bending_only(nullptr, [](int a, int) { return a == 0; });
    d.lx = 4.0, d.ly = 1.0, d.E = 1.0e6, d.h = 0.2;
    d.dt = c.dt, d.tini = c.tini, d.tend = c.tend, d.dtmin = c.dtmin, d.maxiter = c.maxiter;
    d.cload.push_back({4.0, 0.5, 0.0, 0.0, 1.0, 0.0, 0.0, 0.0});
    if (c.moved != 0.0) {
        const double moved = c.moved;
        d.restraint = [moved](int a, int b, std::array<int, 6>& code, std::array<double, 6>& val) {
            code = {1, 1, 0, 0, 0, 1};
            if (a == 0) code = {1, 1, 1, 1, 1, 1};
            if (a == 0 && b == 0) val[2] = moved;
            return true;
        };
    }
    ASSERT_EQ(run(d), 0);
    const std::vector<StepLine> got = step_lines(file("plate.log"));
    ASSERT_EQ(got.size(), c.lines.size());
    for (std::size_t k = 0; k < got.size(); ++k) {
        EXPECT_EQ(got[k].step, c.lines[k].step) << k;
        EXPECT_DOUBLE_EQ(got[k].tcur, c.lines[k].tcur) << k;
        EXPECT_DOUBLE_EQ(got[k].dt, c.lines[k].dt) << k;
    }
    const std::string stp = file("plate.stp");
    EXPECT_EQ(count_of(stp, "STEP   "), c.converged);
    EXPECT_EQ(count_of(file("plate.out"), "   STEP ="), c.converged);
    EXPECT_EQ(stp.substr(stp.size() - 14), "END_STEP_DATA\n");
    const bool refused = file("plate.log").find("error, REQUIRED INCREMENT LESS THAN MINIMUM SPECIFIED") !=
                         std::string::npos;
    EXPECT_EQ(refused, c.moved != 0.0);
    if (c.converged == 0) {
        EXPECT_EQ(stp, "END_STEP_DATA\n");
    }
}

std::vector<StepLine> even_steps(int n, double dt) {
    std::vector<StepLine> v;
    double t = dt;
    for (int k = 1; k <= n; ++k, t += dt) v.push_back({k, std::round(std::min(t, 1.0) * 1e4) / 1e4, dt});
    return v;
}

INSTANTIATE_TEST_SUITE_P(
    Increments, SlabFeStepping,
    ::testing::Values(
        // Ten sums of 0.1 stay just below 1: an eleventh step at 1.
        StepCase{0.1, 0.0, 1.0, 0.01, 10, 0.0, even_steps(11, 0.1), 11},
        // 0.3, 0.6, 0.9, then 1.2 is cut back to 1.
        StepCase{0.3, 0.0, 1.0, 0.01, 10, 0.0, {{1, 0.3, 0.3}, {2, 0.6, 0.3}, {3, 0.9, 0.3}, {4, 1.0, 0.3}}, 4},
        // TINI + DT beyond TEND: no step at all.
        StepCase{0.6, 0.5, 1.0, 0.01, 10, 0.0, {}, 0},
        // Every attempt fails: halved until below DTMIN.
        StepCase{0.5, 0.0, 1.0, 0.1, 2, 0.01, {{1, 0.5, 0.5}, {1, 0.25, 0.25}, {1, 0.125, 0.125}}, 0}));

// ---- plate physics -------------------------------------------------------------

// Centre deflection of a simply supported square plate of side a under the
// uniform load q: the thin-plate series, plus the shear deflection of a
// Mindlin plate with hard supports, M / (k G h), M being the centre value
// of the moment sum that solves the membrane problem lap M = -q.
double plate_centre(double q, double a, double D, double kGh) {
    const double pi = std::acos(-1.0);
    double w = 0.0, m = 0.0;
    for (int i = 1; i < 400; i += 2)
        for (int j = 1; j < 400; j += 2) {
            const double sign = ((i + j - 2) / 2) % 2 == 0 ? 1.0 : -1.0;  // sin(i pi/2) sin(j pi/2)
            const double k2 = (i * i + j * j) / (a * a);
            w += sign / (i * j * k2 * k2);
            m += sign / (i * j * k2);
        }
    return 16.0 * q / (std::pow(pi, 6) * D) * w + 16.0 * q / (std::pow(pi, 4)) * m / kGh;
}

class SlabFeSquare : public SlabFeTest, public ::testing::WithParamInterface<double> {};

TEST_P(SlabFeSquare, SimplySupportedSquarePlateConvergesToTheClosedForm) {
    const double a = 10.0, h = GetParam(), E = 3.0e7, nu = 0.3, q = 2.0;
    const double D = E * h * h * h / (12.0 * (1.0 - nu * nu));
    const double want = plate_centre(q, a, D, E * h / (double(2.4f) * (1.0 + nu)));
    double last = 1.0;
    for (int n : {2, 4, 8, 16}) {
        // Hard simple supports: no deflection and no rotation along the edge.
        test::SlabDeck d;
        d.restraint = [n](int i, int j, std::array<int, 6>& code, std::array<double, 6>&) {
            code = {1, 1, 0, 0, 0, 1};
            if (i == 0 || i == 2 * n) code[2] = code[4] = 1;
            if (j == 0 || j == 2 * n) code[2] = code[3] = 1;
            return true;
        };
        d.nx = d.ny = n, d.lx = d.ly = a, d.E = E, d.nu = nu, d.h = h;
        for (int e = 1; e <= n * n; ++e) d.dload.push_back({double(e), 0.0, 0.0, q, 0.0, 0.0, 0.0});
        ASSERT_EQ(run(d), 0) << n;
        const double err = std::fabs(disp(d, n, n, 3) / want - 1.0);
        // No slope at the centre.
        EXPECT_NEAR(disp(d, n, n, 4), 0.0, 1e-9 * want);
        EXPECT_NEAR(disp(d, n, n, 5), 0.0, 1e-9 * want);
        EXPECT_LT(err, last) << n;
        last = err;
    }
    EXPECT_LT(last, 1e-4);
}

// A thin plate (h / a = 0.01) and a thick one (0.05).
INSTANTIATE_TEST_SUITE_P(Thickness, SlabFeSquare, ::testing::Values(0.1, 0.5));

TEST_F(SlabFeTest, CantileverStripConvergesToTheBeamSolution) {
    const double L = 10.0, b = 1.0, h = 0.1, E = 1.0e7, P = 3.0;
    const double I = b * h * h * h / 12.0, kGA = E / (double(2.4f) * 1.0) * h * b;
    const double w = P * L * L * L / (3.0 * E * I) + P * L / kGA;  // bending and shear
    const double theta = P * L * L / (2.0 * E * I);
    double last = 1.0;
    for (int n : {1, 2, 4, 8}) {
        test::SlabDeck d = bending_only(nullptr, [](int i, int) { return i == 0; });
        d.nx = n, d.ny = 1, d.lx = L, d.ly = b, d.E = E, d.nu = 0.0, d.h = h;
        // The end shear as a uniform intensity along the free side.
        d.eload.push_back({double(n), 2.0, 3.0, P / b, P / b, P / b});
        ASSERT_EQ(run(d), 0) << n;
        for (int j = 0; j <= 2; ++j) {
            const double err = std::fabs(disp(d, 2 * n, j, 3) / w - 1.0);
            EXPECT_LT(err, 1e-3) << n << " " << j;
            EXPECT_NEAR(disp(d, 2 * n, j, 4), theta, 1e-3 * theta) << n << " " << j;
            if (j == 1) {
                EXPECT_LE(err, last + 1e-12) << n;
                last = err;
            }
        }
    }
}

// ---- results of a step -----------------------------------------------------------

// One element, two steps: four stress rows per step numbered 1 to 4, the
// extremes of those rows with the printed element number, the nodal
// averages by inverse squared distance, and the step-results header once.
TEST_F(SlabFeTest, OneElementStressesExtremesAndAverages) {
    test::SlabDeck d = bending_only(nullptr, [](int i, int) { return i == 0; });
    d.lx = 3.0, d.ly = 2.0, d.E = 2.0e6, d.nu = 0.25, d.h = 0.3, d.dt = 0.5;
    d.elnum = {7};
    d.cload.push_back({3.0, 1.0, 0.0, 0.0, 5.0, 0.0, 0.0, 0.0});
    d.cload.push_back({3.0, 2.0, 0.0, 0.0, 2.0, 0.0, 0.0, 0.0});
    ASSERT_EQ(run(d), 0);
    const std::vector<std::string> out = test::lines_of(file("plate.out"));
    // The last step's stress block.
    std::size_t k = 0;
    for (std::size_t i = 0; i < out.size(); ++i)
        if (out[i] == "     ELEMENT NO.=    7") k = i;
    ASSERT_GT(k, 0u);
    std::vector<std::vector<double>> rows;
    for (int g = 1; g <= 4; ++g) {
        rows.push_back(numbers(out[k + static_cast<std::size_t>(g)]));
        ASSERT_EQ(rows.back().size(), 11u);
        EXPECT_EQ(rows.back()[0], g);
    }
    // Extremes: value, element 7, Gauss point of the first largest (smallest).
    std::size_t m = k + 5;
    while (m < out.size() && out[m].find("MAXIMUM STRESSES") == std::string::npos) ++m;
    const auto check = [&](std::size_t at, bool largest) {
        const std::vector<double> val = numbers(out[at].substr(25));
        const std::vector<double> el = numbers(out[at + 1].substr(25));
        const std::vector<double> ip = numbers(out[at + 2].substr(25));
        ASSERT_EQ(val.size(), 8u);
        for (std::size_t c = 0; c < 8; ++c) {
            std::size_t best = 0;
            for (std::size_t g = 1; g < 4; ++g)
                if (largest ? rows[g][c + 3] > rows[best][c + 3] : rows[g][c + 3] < rows[best][c + 3]) best = g;
            EXPECT_NEAR(val[c], rows[best][c + 3], 1e-5 * (std::fabs(val[c]) + 1e-30)) << c;
            EXPECT_EQ(el[c], 7.0);
            // Values that print alike may differ in their last bits: only a
            // strictly distinct extreme fixes the Gauss point.
            int distinct = 0;
            for (std::size_t g = 0; g < 4; ++g) distinct += rows[g][c + 3] == rows[best][c + 3];
            if (distinct == 1) {
                EXPECT_EQ(ip[c], double(best + 1)) << c;
            }
        }
    };
    std::size_t mn = m;
    while (mn < out.size() && out[mn].find("MINIMUM STRESSES") == std::string::npos) ++mn;
    ASSERT_LT(mn + 5, out.size());
    check(m + 3, true);
    check(mn + 3, false);

    // Nodal averages of the last step from the printed rows.
    const std::vector<std::string> stp = test::lines_of(file("plate.stp"));
    ASSERT_GE(stp.size(), 3u);
    EXPECT_EQ(stp[0], "STEP_DATA");
    EXPECT_EQ(stp[1], "14");
    EXPECT_EQ(stp[2], "UX UY UZ ROTX ROTY ROTZ SXX SYY SXY MOM_X MOM_Y MOM_XY SH_XZ SH_YZ");
    EXPECT_EQ(count_of(file("plate.stp"), "STEP_DATA"), 2);  // the header and END_STEP_DATA
    std::size_t s2 = 0;
    for (std::size_t i = 0; i < stp.size(); ++i)
        if (stp[i] == "STEP       2") s2 = i;
    ASSERT_GT(s2, 0u);
    for (int b = 0; b <= 2; ++b) {
        for (int a = 0; a <= 2; ++a) {
            if (a == 1 && b == 1) continue;
            const int n = d.node(a, b);
            const std::vector<double> r = numbers(stp[s2 + static_cast<std::size_t>(n)]);
            ASSERT_EQ(r.size(), 15u);
            EXPECT_EQ(r[0], n);
            for (std::size_t c = 0; c < 8; ++c) {
                double sw = 0.0, sv = 0.0, mag = 0.0;
                for (const auto& row : rows) {
                    const double dx = d.x(a) - row[1], dy = d.y(b) - row[2];
                    const double w = 1.0 / (dx * dx + dy * dy);
                    sw += w;
                    sv += w * row[c + 3];
                    mag = std::max(mag, std::fabs(row[c + 3]));
                }
                EXPECT_NEAR(r[7 + c], sv / sw, 2e-3 * mag + 1e-30) << n << " " << c;
            }
            EXPECT_NEAR(r[3], disp(d, a, b, 3), 1e-3 * std::fabs(disp(d, 2, 2, 3)));
        }
    }
}

// The displacement and reaction tables against their gfortran print
// (fixtures/slabdsp.f90).
TEST_F(SlabFeTest, DisplacementAndReactionTablesMatchTheirLayout) {
    io::open_unit(F_PLPRT, "tables.out");
    NPOIN = 2;
    NDOFN = 6;
    SlabNodal D, R;
    D.size_to(12);
    R.size_to(12);
    for (int n = 1; n <= 2; ++n)
        for (int k = 1; k <= 6; ++k) {
            D((n - 1) * 6 + k) = std::pow(-1.0, k) * 1.2345678e-3 * k * n;
            R((n - 1) * 6 + k) = std::pow(-1.0, k + n) * 9.87654321e4 / (k * n);
        }
    D(9) = 0.0;
    SLABDSP(3, 0.75, D, R);
    io::close_unit(F_PLPRT);
    EXPECT_EQ(file("tables.out"),
              test::read_file(std::string(KESTA_SOURCE_DIR) + "/tests/flexcap/fixtures/slabdsp.txt"));
}

// A deck without its file or a deck head that ends early: the plate model
// is refused.
TEST_F(SlabFeTest, MissingDeckOrShortHeadIsRefused) {
    test::SlabDeck d;
    d.write();
    std::remove("deck.dat");
    int ierr = 0;
    SLABFE(ierr, end);
    EXPECT_EQ(ierr, IERR_PLATE);
    test::write_file("deck.dat", "TITLE\n8 1 1 8 2\n");
    ierr = 0;
    SLABFE(ierr, end);
    EXPECT_EQ(ierr, IERR_PLATE);
    EXPECT_NE(file("plate.log").find("PLATE ANALYSIS REFUSED"), std::string::npos);
    for (int u : {2, 3, 4, 5, 6, 7, 8}) EXPECT_FALSE(io::is_open(u)) << u;
}

// A deck line beyond the line limit (a deck of two gigabytes without a line
// end, a count record of a megabyte): refused at that line, without reading
// on.
TEST_F(SlabFeTest, DeckLineBeyondTheLimitIsRefusedAtItsLine) {
    test::SlabDeck d;
    d.write();
    const struct {
        std::string head;  // empty: the deck is one endless line
        const char* message;
    } cases[] = {
        {"", "LINE TOO LONG IN ITS HEAD AT LINE 1"},
        {"TITLE\n" + std::string(io::LINE_LIMIT + 1, '1') + "\n", "COUNT RECORD: LINE TOO LONG AT LINE 2"},
    };
    for (const auto& c : cases) {
        if (c.head.empty()) {
            ASSERT_TRUE(test::write_sparse("deck.dat", test::TWO_GB));
        } else {
            test::write_file("deck.dat", c.head);
        }
        int ierr = 0;
        SLABFE(ierr, end);
        EXPECT_EQ(ierr, IERR_PLATE) << c.message;
        EXPECT_NE(file("plate.log").find(std::string("PLATE ANALYSIS REFUSED: ") + c.message + "\n"),
                  std::string::npos)
            << file("plate.log");
        for (int u : {2, 3, 4, 5, 6, 7, 8}) EXPECT_FALSE(io::is_open(u)) << u;
    }
}

}  // namespace
}  // namespace kesta
