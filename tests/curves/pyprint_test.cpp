// Printed p-y curves: classification of the requests, the report on the echo
// file and the count records on the plot output file.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "curves/pycurve.h"
#include "curves/pyprint.h"
#include "io/files.h"
#include "model/curvefile.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/working.h"
#include "tests/curves/casename.h"
#include "tests/curves/pyfixture.h"
#include "tests/support/labels.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

const std::string kFixtures = std::string(KESTA_SOURCE_DIR) + "/tests/curves/fixtures/";

struct Request {
    int G;
    double d;
    std::vector<double> y;  // user deflections (none: the default points)
};

void set_requests(const std::vector<Request>& r) {
    NPYCUR = static_cast<int>(r.size());
    for (int q = 1; q <= NPYCUR; ++q) {
        const Request& c = r[static_cast<std::size_t>(q - 1)];
        PYGROUP(q) = c.G;
        PYDEPTH(q, 0) = c.d;
        NPYUSR(q) = static_cast<int>(c.y.size());
        for (int k = 1; k <= NPYUSR(q); ++k) PYDEPTH(q, k) = c.y[static_cast<std::size_t>(k - 1)];
    }
}

// Soil and piles of the tests: clay from `top` down, pile entries of
// property 1 (600 long, 50 increments, diameter 24).
void set_up(const std::vector<test::SoilLayer>& layers) {
    test::py_defaults();
    test::english_labels();
    test::set_profile(layers);
    NLAYERS = NLAYER;
    test::set_property(1, 600.0, 50, 24.0);
    KPYOP = 1;
}

void place_pile(int G, double gtop, double gfree) {
    IPROP(G) = 1;
    GTOP(G) = gtop;
    PILEX(G) = gtop;
    GFREE(G) = gfree;
    for (int i = 1; i <= 51; ++i) ZNODE(G, i) = ZNODEP(G, i) = gtop + 12.0 * (i - 1);
}

struct Output {
    std::string echo, plot;
};

Output run_pyprint(int& kerr) {
    test::TempDir dir;
    EXPECT_TRUE(io::open_unit(io::F_ECHO, dir.file("echo.txt")));
    EXPECT_TRUE(io::open_unit(io::F_PLOT, dir.file("plot.txt")));
    PYPRINT(kerr);
    io::close_unit(io::F_ECHO);
    io::close_unit(io::F_PLOT);
    return {test::read_file(dir.file("echo.txt")), test::read_file(dir.file("plot.txt"))};
}

// What the generator itself prints for request q (curve mode, print), set
// up at the request's depth on its own.
Output generator_output(int q) {
    test::TempDir dir;
    EXPECT_TRUE(io::open_unit(io::F_ECHO, dir.file("echo.txt")));
    EXPECT_TRUE(io::open_unit(io::F_PLOT, dir.file("plot.txt")));
    const int G = PYGROUP(q);
    single_depth_nodes(G, PYDEPTH(q, 0));
    KPYGEN = 1;
    KPYSTORE = 0;
    IPYCUR = q;
    NPYPTS = NPYUSR(q);
    std::vector<double> Y(107), ES(107), SMY(107), SMZ(107), FSM(107), P(107);
    int kerr = 0;
    PYCURVE(IPROP(G), kerr, G, G, Y, ES, SMY, SMZ, FSM, P);
    io::close_unit(io::F_ECHO);
    io::close_unit(io::F_PLOT);
    return {test::read_file(dir.file("echo.txt")), test::read_file(dir.file("plot.txt"))};
}

// The fixture with each "@@GEN" line replaced by the next generated text.
std::string splice(std::string fixture, const std::vector<std::string>& generated) {
    for (const std::string& g : generated) {
        const auto at = fixture.find("@@GEN\n");
        if (at == std::string::npos) return fixture + "<missing marker>";
        fixture.replace(at, 6, g);
    }
    return fixture;
}

struct ClassCase {
    const char* name;
    int kcappr;
    double capthk;
    std::vector<Request> requests;
    std::vector<int> want;
};

class PyPrintClass : public ::testing::TestWithParam<ClassCase> {};

TEST_P(PyPrintClass, StatusOfEveryRequest) {
    const ClassCase& c = GetParam();
    set_up({test::SoilLayer{1, -60.0, 720.0, 0.0, 0.03, 3.0, 0.01, 0.5}});
    KCAPPR = c.kcappr;
    CAPTHK = c.capthk;
    CAPWID = 48.0;
    place_pile(1, 0.0, 24.0);   // ground line 24 below the origin
    place_pile(2, 36.0, -36.0); // head 36 below the origin, ground at the origin
    set_requests(c.requests);
    int kerr = 0;
    const Output out = run_pyprint(kerr);
    EXPECT_EQ(kerr, 0);
    for (int q = 1; q <= NPYCUR; ++q)
        EXPECT_EQ(PYSTAT(q), c.want[static_cast<std::size_t>(q - 1)]) << c.name << " request " << q;
    EXPECT_EQ(KPYGEN, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PyPrintClass,
    ::testing::Values(
        // No cap: above the head (6 wins over 3), at the head, on and just
        // below the ground line (within 1e-6), inside, at and below the tip.
        ClassCase{"no cap", 0, 0.0,
                  {{1, -10.0, {}}, {1, 0.0, {}}, {1, 24.0, {}}, {1, 24.0 + 5e-7, {}},
                   {1, 100.0, {}}, {1, 600.0, {}}, {1, 601.0, {}}, {2, 30.0, {}}},
                  {6, 6, 3, 3, 0, 0, 4, 6}},
        // Cap of thickness 36: above its top (5 wins over 3), on the ground
        // line at its top, cap-level curves of both piles in input order (the
        // first gets 1, every further one 2), a pile below the ground line
        // under the cap and deeper requests.
        ClassCase{"cap", 1, 36.0,
                  {{2, -1.0, {}}, {2, 0.0, {}}, {2, 100.0, {}}, {2, 10.0, {}}, {2, 20.0, {}},
                   {1, -40.0, {}}, {1, 20.0, {}}, {2, 36.0, {}}},
                  {5, 5, 0, 1, 2, 5, 3, 2}},
        // A cap-level request refused for its depth does not take the one
        // cap-level place.
        ClassCase{"cap place kept", 2, 36.0,
                  {{1, -36.0, {}}, {2, 12.0, {}}, {2, 36.0, {}}},
                  {5, 1, 2}}),
    test::CaseName());

// Three clay layers with a soil top below the ground line, a layer of
// user-defined curves and a soil bottom above the tip: every refusal and two
// generated curves (one at a layer boundary, named by the lower layer).
TEST(PyPrint, ReportAndCountRecordsMatchTheFixtures) {
    set_up({test::SoilLayer{1, 60.0, 240.0, 0.0, 0.03, 3.0, 0.01, 0.5},
            test::SoilLayer{13, 240.0, 400.0, 0.0, 0.035, 4.0, 0.01, 0.25},
            test::SoilLayer{5, 400.0, 500.0, 0.0, 0.035, 4.0, 0.01, 0.25}});
    place_pile(1, 0.0, 24.0);
    set_requests({{1, 12.0, {}},
                  {1, -12.0, {}},
                  {1, 612.0, {}},
                  {1, 48.0, {}},
                  {1, 540.0, {}},
                  {1, 420.0, {}},
                  {1, 240.0, {0.1, 0.5}},
                  {1, 120.0, {}}});
    int kerr = 0;
    const Output out = run_pyprint(kerr);
    EXPECT_EQ(kerr, 0);
    const Output g7 = generator_output(7), g8 = generator_output(8);
    ASSERT_NE(g7.echo.find("DEPTH BELOW GS"), std::string::npos);
    EXPECT_EQ(out.echo,
              splice(test::read_file(kFixtures + "pyprint_echo.txt"), {g7.echo, g8.echo}));
    EXPECT_EQ(out.plot,
              splice(test::read_file(kFixtures + "pyprint_plot.txt"), {g7.plot, g8.plot}));
    // After each generated count record: the depth record and its points.
    const std::string count7 = "    7    1    2\n";
    const auto at = out.plot.find(count7);
    ASSERT_NE(at, std::string::npos);
    int lines = 0;
    for (auto p = at + count7.size(); p < out.plot.size() && out.plot.compare(p, 5, "    8") != 0;
         p = out.plot.find('\n', p) + 1)
        ++lines;
    EXPECT_EQ(lines, 1 + 2);
}

// With a cap: the one cap-level curve is generated, a second one and a
// request above the cap top are refused.
TEST(PyPrint, CapLevelReportMatchesTheFixture) {
    set_up({test::SoilLayer{1, 0.0, 720.0, 0.0, 0.03, 3.0, 0.01, 0.5}});
    KCAPPR = 1;
    CAPTHK = 36.0;
    CAPWID = 48.0;
    place_pile(1, 36.0, -36.0);
    set_requests({{1, 12.0, {}}, {1, 24.0, {}}, {1, -6.0, {}}});
    int kerr = 0;
    const Output out = run_pyprint(kerr);
    EXPECT_EQ(kerr, 0);
    const Output g1 = generator_output(1);
    EXPECT_EQ(out.echo, splice(test::read_file(kFixtures + "pyprint_cap_echo.txt"), {g1.echo}));
    EXPECT_EQ(out.plot, "     * GENERATED P-Y CURVES *\n         3\n    1    1   17\n" + g1.plot +
                            "    2    1    0\n    3    1    0\n");
}

TEST(PyPrint, NoRequestWritesTheHeadingsOnly) {
    set_up({test::SoilLayer{1, 0.0, 720.0, 0.0, 0.03, 3.0, 0.01, 0.5}});
    NPYCUR = 0;
    int kerr = 0;
    const Output out = run_pyprint(kerr);
    EXPECT_EQ(out.echo, "\n\n     * GENERATED P-Y CURVES *\n\n     NUMBER OF CURVES  :    0\n");
    EXPECT_EQ(out.plot, "     * GENERATED P-Y CURVES *\n         0\n");
}

}  // namespace
}  // namespace kesta
