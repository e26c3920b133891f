// The springs of 2,000 pile entries in a profile that holds every soil
// criterion, evaluated in a parallel loop (one entry per thread), equal bit
// for bit to a one-thread loop, static and cyclic.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "io/files.h"
#include "model/pile_work.h"
#include "model/pytables.h"
#include "pile/node.h"
#include "tests/curves/pyfixture.h"
#include "tests/curves/pyparallel.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

constexpr int NPILE = 2000;
constexpr int NPROPS = 10;
constexpr int NINC = 60;
constexpr int NLAY = 15;
constexpr double THICK = 48.0;

void set_up() {
    test::py_defaults();
    // Codes 0 (soft clay by default) and 1..14, one layer each, 48 in thick.
    std::vector<test::SoilLayer> layers;
    for (int L = 1; L <= NLAY; ++L) {
        test::SoilLayer s{L - 1, (L - 1) * THICK, L * THICK, L % 2 == 0 ? 150.0 : 0.0,
                          0.05 + 0.002 * L, 6.0 + L, 0.007, 0.4};
        s.phi = (28.0 + L * 0.5) * std::numbers::pi / 180.0;
        layers.push_back(s);
    }
    layers.back().bottom = 2000.0;
    test::set_profile(layers);
    for (int r = 1; r <= 2 * NLAY; ++r) SOILPRF(r, 2) = 3.0e4;  // rock modulus
    for (int p = 1; p <= NPROPS; ++p) test::set_property(p, 480.0 + 24.0 * p, NINC, 16.0 + 2.0 * p);
    // User curves: set 1, three curves; the deepest lies inside the code-5
    // layer (240 to 288 in), so the nodes below it get the message.
    NPYTAB.fill(0);
    NPYTAB(1) = 3;
    const double depth[3] = {0.0, 150.0, 260.0};
    for (int j = 1; j <= 3; ++j) {
        PYZTAB(1, j) = depth[j - 1];
        NPYP(1, j) = 4;
        for (int k = 1; k <= 4; ++k) {
            PYTABY(1, j, k) = 0.2 * (k - 1) * k;
            PYTABP(1, j, k) = 100.0 * j * std::sqrt(double(k - 1));
        }
    }
    test::py_entries(NPILE, NPROPS);
    for (int G = 1; G <= NPILE; ++G) IPYSET(G) = G % 2 == 0 ? 1 : -1;
    NSMOV = 1;
    KCAPPR = 1;
    CAPWID = 90.0;
    CAPTHK = 24.0;
    CYCLES = 0.0;  // fewer than one cycle: the stiff clays take one
}

test::PySprings run(int threads) {
    return test::py_springs(threads, NPILE, NINC, NLAY, test::NodeMotion{0.03, 11, -0.04, 0.0007});
}

TEST(PyCriteriaParallel, EveryCriterionSameFromOneAndEightThreads) {
    test::TempDir dir;
    ASSERT_TRUE(io::open_unit(io::F_ECHO, dir.file("echo.txt")));
    for (int kstatc : {1, 0}) {
        set_up();
        KSTATC = kstatc;
        SCOPED_TRACE(kstatc == 1 ? "static" : "cyclic");
        const test::PySprings one = run(1);
        for (int s : one.status) ASSERT_EQ(s, 0);
        for (double v : one.es) ASSERT_TRUE(std::isfinite(v));
        for (double v : one.p) ASSERT_TRUE(std::isfinite(v));
        const test::PySprings eight = run(8);
        test::expect_same_springs(one, eight);
        EXPECT_EQ(CYCLES, 0.0) << "no criterion writes the number of cycles";
        // Every layer held nodes of some pile entries.
        for (int L = 1; L <= NLAY; ++L) {
            int held = 0;
            for (int G = 1; G <= NPILE; ++G) held += LNODE1(G, L) != 0;
            EXPECT_GT(held, 0) << L;
        }
    }
    io::close_unit(io::F_ECHO);
    // The user-curve messages of all threads arrive as whole blocks.
    const std::string echo = test::read_file(dir.file("echo.txt"));
    const std::string block = "\n\n     P-Y CURVES DO NOT EXTEND THE LENGTH OF THE PILE\n";
    ASSERT_FALSE(echo.empty());
    ASSERT_EQ(echo.size() % block.size(), 0u);
    for (std::size_t at = 0; at < echo.size(); at += block.size())
        ASSERT_EQ(echo.compare(at, block.size(), block), 0) << at;
}

}  // namespace
}  // namespace kesta
