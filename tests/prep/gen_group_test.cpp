// The input data files that scripts/gen_group.py writes for the benchmark
// runs of large groups: read, converted and echoed without an end code, with
// the square group (or the two-dimensional rows), the soil and the load case
// the script describes.  The
// script runs only where python3 is on the path; elsewhere the test skips.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <set>
#include <string>

#include "model/input.h"
#include "model/piles.h"
#include "model/working.h"
#include "tests/prep/echo_fixture.h"

namespace kesta {
namespace {

struct GroupCase {
    int n;
    const char* head;
    int connection;
    int side, rows;
};

class GeneratedGroup : public ::testing::TestWithParam<GroupCase> {};

// The distinct values of v over the piles, rounded to micrometres.
std::set<long> distinct(const decltype(PILEY)& v, int n) {
    std::set<long> s;
    for (int g = 1; g <= n; ++g) s.insert(std::lround(v(g) * 1e6));
    return s;
}

// Equal steps of `step` between the sorted values of s.
void expect_spacing(const std::set<long>& s, double step) {
    long last = *s.begin();
    for (long v : s) {
        if (v != last) {
            EXPECT_NEAR((v - last) * 1e-6, step, 1e-6);
        }
        last = v;
    }
}

TEST_P(GeneratedGroup, IsReadAndEchoedAsDescribed) {
    const GroupCase& c = GetParam();
    if (std::system("command -v python3 > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not available";
    test::TempDir dir;
    const std::string cmd = "python3 " + std::string(KESTA_SOURCE_DIR) + "/scripts/gen_group.py " +
                            std::to_string(c.n) + " --head " + c.head + " --group-factors > group.dat";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    int ierr = -1;
    const std::string e = test::echo_of(dir.file("group.dat"), ierr);
    ASSERT_EQ(ierr, 0);

    EXPECT_EQ(KANTYP, 3);
    ASSERT_EQ(NPILES, c.n);
    const double d = SDIAT(1, 1);
    EXPECT_DOUBLE_EQ(d, 0.61);
    double sy = 0.0, sz = 0.0;
    for (int g = 1; g <= c.n; ++g) {
        EXPECT_EQ(ICONN(g), c.connection) << g;
        EXPECT_EQ(ICONNZ(g), c.connection) << g;
        EXPECT_EQ(IPROP(g), 1);
        EXPECT_EQ(PBETA(g), 1.5707963267948966) << g;  // vertical
        EXPECT_EQ(PILEX(g), 0.0);
        EXPECT_LT(ILSCUR(g), 0) << g;  // generated curves
        EXPECT_LT(ITRCUR(g), 0) << g;
        sy += PILEY(g);
        sz += PILEZ(g);
    }
    const auto ys = distinct(PILEY, c.n), zs = distinct(PILEZ, c.n);
    EXPECT_EQ(static_cast<int>(ys.size()), c.side);
    EXPECT_EQ(static_cast<int>(zs.size()), c.rows);
    expect_spacing(ys, 3.0 * d);
    expect_spacing(zs, 3.0 * d);
    // The full rows are centred on the origin.
    EXPECT_LE(std::labs(*ys.begin() + *ys.rbegin()), 1);
    EXPECT_LE(std::labs(*zs.begin() + *zs.rbegin()), 1);
    if (c.n == c.side * c.rows) {
        EXPECT_NEAR(sy, 0.0, 1e-9);
        EXPECT_NEAR(sz, 0.0, 1e-9);
    }

    EXPECT_EQ(NINCR(1), 100);
    EXPECT_EQ(PLEN(1), 20.0);
    ASSERT_EQ(NLAYER, 2);
    EXPECT_EQ(LSOIL(1), 1);  // soft clay
    EXPECT_EQ(LSOIL(2), 4);  // sand
    EXPECT_GT(XTOP(3), PLEN(1));  // the profile reaches below the tips

    ASSERT_EQ(NLCASE, 1);
    EXPECT_EQ(NLCOMB, 0);
    ASSERT_EQ(NCLOAD(1), 1);
    EXPECT_EQ(CLOADS(1, 1, 1), 400.0 * c.n);
    EXPECT_EQ(CLOADS(1, 1, 2), 40.0 * c.n);
    EXPECT_EQ(CLOADS(1, 1, 3), 50.0 * c.n);
    for (int k = 4; k <= 9; ++k) EXPECT_EQ(CLOADS(1, 1, k), 0.0) << k;
    EXPECT_EQ(KGRPF, 1);
    EXPECT_NE(e.find("* TABLE K *"), std::string::npos);
}

INSTANTIATE_TEST_SUITE_P(Sizes, GeneratedGroup,
                         ::testing::Values(GroupCase{4, "fix", 2, 2, 2}, GroupCase{9, "pin", 1, 3, 3},
                                           GroupCase{5, "fix", 2, 3, 2}),
                         [](const auto& c) {
                             const std::string n = std::to_string(c.param.n);
                             return "N" + n;
                         });

TEST(GeneratedRows, TwoDimensionalRowsWithTheirIncrementsAreReadAsDescribed) {
    if (std::system("command -v python3 > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "python3 is not available";
    test::TempDir dir;
    const std::string cmd = "python3 " + std::string(KESTA_SOURCE_DIR) +
                            "/scripts/gen_group.py 7 --two-d --increments 20 --threads 3 > rows.dat";
    ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
    int ierr = -1;
    test::echo_of(dir.file("rows.dat"), ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(KANTYP, 2);
    ASSERT_EQ(NPILES, 7);
    const double d = SDIAT(1, 1);
    for (int g = 1; g <= NPILES; ++g) {
        EXPECT_EQ(PNUM(g), 3.0) << g;
        EXPECT_NEAR(ROWSP(g), 3.0 * d, 1e-12) << g;
        EXPECT_NEAR(PILEY(g), 3.0 * d * (g - 4), 1e-6) << g;  // centred on the origin
        EXPECT_EQ(ICONN(g), 2) << g;
    }
    EXPECT_EQ(NINCR(1), 20);
    EXPECT_EQ(LCNTHUSR(1), 3);
    ASSERT_EQ(NCLOAD(1), 1);
    EXPECT_EQ(CLOADS(1, 1, 1), 400.0 * 21);
    EXPECT_EQ(CLOADS(1, 1, 2), 40.0 * 21);
    EXPECT_EQ(CLOADS(1, 1, 3), 50.0 * 21);
}

}  // namespace
}  // namespace kesta
