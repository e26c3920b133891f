// Result writers against reference output produced independently (the
// Fortran program beside the fixtures), the column selection and the
// running extremes over piles.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "foundation/envewr.h"
#include "io/files.h"
#include "model/control.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/results.h"
#include "model/run_state.h"
#include "model/working.h"
#include "tests/input/unitfixture.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

// The path starts at KESTA_SOURCE_DIR, so the reference files are found whatever directory the
// tests run from.
std::string fixture(const std::string& name) {
    return test::read_file(std::string(KESTA_SOURCE_DIR) + "/tests/foundation/fixtures/" + name);
}

// The two-pile 3-D point of the reference program.
class EnvewrFixture : public ::testing::Test {
protected:
    // The writers take their input from program-wide tables, so the whole state is filled here
    // before each test. Tests that need another print level, thread count or pile count change it
    // afterwards in their own bodies.
    void SetUp() override {
        test::units(1, 1, 3);
        NPILES = 2;
        for (int g = 1; g <= 2; ++g) {
            IPROP(g) = 1;
            ILSCUR(g) = 0;
            // The signs alternate and the sizes spread over five powers of ten, so a swapped
            // column or a wrong number format shows in the text. For g = 1, k = 1 the value is -1
            // * 2.5 * 0.1 = -0.25.
            for (int k = 1; k <= 26; ++k)
                PHDCUR(g, k) = std::pow(-1.0, k) * (k * 1.5 + g) * std::pow(10.0, k % 5 - 2);
            // The value depends on pile, node and quantity together, so an index mix-up changes
            // the output. For g = n = q = 1 it is 1 * 2.75 * 1 = 2.75.
            for (int n = 1; n <= MXNODE; ++n)
                for (int q = 1; q <= 25; ++q)
                    PALCUR(g, n, q) = std::pow(-1.0, q + n) * (q * 1.25 + n * 0.5 + g) *
                                      std::pow(10.0, q % 4 - 1);
        }
        NINCR(1) = 4;
        HINC(1) = 12.0;
        KAXVAR = 1;
        ICOMB = 0;
        ILOAD = 1;
        // These are the quantities asked for by load case 1, the one named by ILOAD. With ICOMB at
        // 0 this is a plain case, for which the column rules tested below clear quantity 24 again.
        for (int q : {1, 2, 9, 12, 15, 19, 24}) LCQSEL(1, q) = 1;
        KENPCUR = 1;
        NENDCUR = 3;
        // The envelope scratch file is given by name and not opened here, unlike the five units
        // below.
        FENVSC.set(dir.file("run.esc"));
        // The first element spells out std::pair because the element type of the list is deduced
        // from it; the bare braces after it cannot supply a type. A failed open is fatal, so the
        // test body does not run.
        for (auto [unit, name] : {std::pair{io::F_RESLT, "run.out"}, {io::F_GRAPH, "run.gph"},
                                  {io::F_SUMRY, "run.sum"}, {io::F_SUMSC, "run.sms"},
                                  {io::F_STATUS, "run.sta"}})
            ASSERT_TRUE(io::open_unit(unit, dir.file(name)));
    }
    // Closing comes first so that buffered text reaches the disk before the file is read. It
    // closes all units, not just the one behind the name, so a test that wants to write again must
    // reopen them.
    std::string out(const char* name) {
        io::close_all_units();
        return test::read_file(dir.file(name));
    }
    test::TempDir dir;
};

TEST_F(EnvewrFixture, CurrentResultsAtPrintLevelOneMatchTheReference) {
    {
        int ierr = 0;
        ENVEWR(0, 0, ierr);
        EXPECT_EQ(ierr, 0);
    }
    io::close_all_units();
    EXPECT_EQ(test::read_file(dir.file("run.out")), fixture("envewr3d/results.txt"));
    EXPECT_EQ(test::read_file(dir.file("run.gph")), fixture("envewr3d/graphics.txt"));
    EXPECT_EQ(test::read_file(dir.file("run.sum")), fixture("envewr3d/summary.txt"));
    EXPECT_EQ(test::read_file(dir.file("run.sms")), fixture("envewr3d/sumscratch.txt"));
}

// The graphics and summary files are held against the same fixtures as at print level 1, which
// ties the print level to the results file alone.
TEST_F(EnvewrFixture, PrintLevelZeroWritesNoPileBlockButEverythingElse) {
    KENPCUR = 0;
    {
        int ierr = 0;
        ENVEWR(0, 0, ierr);
        EXPECT_EQ(ierr, 0);
    }
    io::close_all_units();
    EXPECT_EQ(test::read_file(dir.file("run.out")), "");
    EXPECT_EQ(test::read_file(dir.file("run.gph")), fixture("envewr3d/graphics.txt"));
    EXPECT_EQ(test::read_file(dir.file("run.sum")), fixture("envewr3d/summary.txt"));
}

TEST_F(EnvewrFixture, OneAndTwoThreadsWriteTheSameFiles) {
    NTHUSR = 1;
    {
        int ierr = 0;
        ENVEWR(0, 0, ierr);
        EXPECT_EQ(ierr, 0);
    }
    // Whichever call runs first closes the units and the others then just read, so the order in
    // which the operands are evaluated does not matter.
    const std::string one = out("run.out") + out("run.gph") + out("run.sum");
    for (auto [unit, name] : {std::pair{io::F_RESLT, "run.out"}, {io::F_GRAPH, "run.gph"},
                              {io::F_SUMRY, "run.sum"}, {io::F_SUMSC, "run.sms"}}) {
        // The first run's file is removed before its unit is opened again, so the second run's
        // text cannot be mixed with what the first one left.
        std::remove(dir.file(name).c_str());
        ASSERT_TRUE(io::open_unit(unit, dir.file(name)));
    }
    NTHUSR = 2;
    {
        int ierr = 0;
        ENVEWR(0, 0, ierr);
        EXPECT_EQ(ierr, 0);
    }
    EXPECT_EQ(out("run.out") + out("run.gph") + out("run.sum"), one);
    // The thread setting is program-wide and SetUp does not touch it, so it is put back here for
    // the tests that follow.
    NTHUSR = 0;
}

// The arguments 1, 1 give the minimum envelope of the load cases, where 0, 0 gave the current
// results. Even at print level 0 the envelope writes its heading and the pile cap table, while
// current results leave the file empty.
TEST_F(EnvewrFixture, EnvelopeHeadingsAndStatusLines) {
    KENPLC = 0;
    CAPENVMN.fill(0.0);
    {
        int ierr = 0;
        ENVEWR(1, 1, ierr);
        EXPECT_EQ(ierr, 0);
    }
    const std::string sta = out("run.sta");
    EXPECT_EQ(sta, "LOAD CASE ENV : 1\n      MINIMUM ENVELOPE\n    1 CALCULATED AND PRINTED\n");
    const std::string res = test::read_file(dir.file("run.out"));
    const std::string head =
        "\n\n\n     LOAD CASE ENV : 1\n     CASE NAME     : MINIMUM ENVELOPE\n\n\n\n"
        "     * TABLE L *   COMPUTATION ON PILE CAP\n";
    // Just the start of the file is compared, so the cap figures after the heading are not checked
    // here.
    EXPECT_EQ(res.substr(0, head.size()), head);
}

// One row of the rule table. The name becomes part of the test name, so it must be unique and made
// of characters that googletest accepts there.
struct ColCase {
    const char* name;
    int kantyp, axflag, kaxvar, icomb;
    std::vector<int> dropped;  // quantities cleared from an all-ones set
};

class ColumnSelection : public ::testing::TestWithParam<ColCase> {};

TEST_P(ColumnSelection, DropsTheColumnsThatDoNotApply) {
    const ColCase& c = GetParam();
    ColFlags f;
    f.fill(1);
    ENVCOL_RULES(c.axflag, c.kaxvar, c.kantyp, c.icomb, f);
    // Quantities count from 1 and the flag array from 0, hence f[q - 1]. All 25 are checked, so a
    // column dropped by mistake fails just as one wrongly kept does.
    for (int q = 1; q <= 25; ++q) {
        const bool drop = std::find(c.dropped.begin(), c.dropped.end(), q) != c.dropped.end();
        EXPECT_EQ(f[q - 1], drop ? 0 : 1) << q;
    }
}

// The rules add up. The last row is the union of the six axial columns (1, 5, 6, 7, 8, 18), the
// twelve dropped in 2-D and the two dropped without a combination (24, 25). Columns 7 and 8 are in
// both of the first two sets, so 6 + 12 - 2 + 2 = 18 are cleared.
INSTANTIATE_TEST_SUITE_P(
    Rules, ColumnSelection,
    ::testing::Values(
        ColCase{"Combination3D", 3, 0, 1, 1, {}},
        ColCase{"Case3D", 3, 0, 1, 0, {24, 25}},
        ColCase{"InputAxialCurve", 3, 1, 1, 1, {1, 5, 6, 7, 8, 18}},
        ColCase{"NoAxialVariation", 3, -1, 0, 1, {1, 5, 6, 7, 8, 18}},
        ColCase{"Combination2D", 2, 0, 1, 2, {3, 4, 7, 8, 10, 11, 13, 14, 16, 17, 21, 23}},
        ColCase{"Case2DNoAxial", 2, 0, 0, 0,
                {1, 3, 4, 5, 6, 7, 8, 10, 11, 13, 14, 16, 17, 18, 21, 23, 24, 25}}),
    [](const auto& c) { return std::string(c.param.name); });

// Each of the four sources marks a different quantity (2, 9, 12, 15), so the flag that comes back
// set tells which source was read. None of the four is dropped by the rules for 3-D with axial
// variation.
TEST(ColumnSelection, CopiesTheFlagsOfTheCaseOrCombinationOrEnvelope) {
    LCQSEL(3, 2) = 1;
    CBQSEL(4, 9) = 1;
    IENCLC(12) = 1;
    IENCCB(15) = 1;
    ColFlags f;
    ILOAD = 3;
    ICOMB = 0;
    ENVCOL(0, 0, 1, 3, f);
    EXPECT_EQ(f[1], 1);
    EXPECT_EQ(f[8], 0);
    ENVCOL(1, 0, 1, 3, f);
    EXPECT_EQ(f[11], 1);
    // The same array is passed again, so this also shows that flags from the previous call are
    // overwritten and not merged.
    EXPECT_EQ(f[1], 0);
    // A non-zero ICOMB moves the choice from the load case flags to the combination flags, for
    // single results and envelopes alike.
    ILOAD = ICOMB = 4;
    ENVCOL(0, 0, 1, 3, f);
    EXPECT_EQ(f[8], 1);
    ENVCOL(1, 0, 1, 3, f);
    EXPECT_EQ(f[14], 1);
    LCQSEL(3, 2) = CBQSEL(4, 9) = IENCLC(12) = IENCCB(15) = 0;
    ILOAD = ICOMB = 0;
}

// Pile 1 has to come first because it seeds the extremes. The arrays start at zero, and the
// expected minimum of 0.5 in the first column could not come out if that zero took part. In the
// second column, 5, 7, 7, -1, the maximum 7 stays with pile 2 because pile 3 merely equals it.
TEST(RunningExtremes, TiesKeepTheLowerPileNumber) {
    std::array<double, 3> mn{}, mx{};
    std::array<int, 3> pmn{}, pmx{};
    const double rows[4][3] = {{1.0, 5.0, -2.0}, {1.0, 7.0, -2.0}, {0.5, 7.0, 3.0}, {0.5, -1.0, 3.0}};
    for (int p = 1; p <= 4; ++p) MINMAXL(p, 3, rows[p - 1], mn, mx, pmn, pmx);
    EXPECT_EQ(mn, (std::array<double, 3>{0.5, -1.0, -2.0}));
    EXPECT_EQ(pmn, (std::array<int, 3>{3, 4, 1}));
    EXPECT_EQ(mx, (std::array<double, 3>{1.0, 7.0, 3.0}));
    EXPECT_EQ(pmx, (std::array<int, 3>{1, 2, 3}));
}

}  // namespace
}  // namespace kesta

namespace kesta {
namespace {

// One two-dimensional pile in SI units, maximum case envelope at print
// level 1, against the second reference program.
TEST(Envewr2d, MaximumCaseEnvelopeMatchesTheReference) {
    test::TempDir dir;
    test::units(2, 0, 2);
    NPILES = 1;
    IPROP(1) = 1;
    ILSCUR(1) = 0;
    NINCR(1) = 5;
    HINC(1) = 0.5;
    for (int k = 1; k <= 26; ++k)
        PHDMAX(1, k) = std::pow(-1.0, k + 1) * (k * 2.5 + 1.0) * std::pow(10.0, k % 4 - 2);
    // The sign is negative when quantity and node are both odd. For n = q = 1 the value is -(0.75
    // + 1.5) * 10^0 = -2.25.
    for (int n = 1; n <= MXNODE; ++n)
        for (int q = 1; q <= 25; ++q)
            PALMAX(1, n, q) =
                std::pow(-1.0, q * n) * (q * 0.75 + n * 1.5) * std::pow(10.0, (q + n) % 5 - 2);
    for (int k = 1; k <= 12; ++k) CAPENVMX(k) = std::pow(-1.0, k) * (k + 0.125) * std::pow(10.0, k % 3 - 1);
    KAXVAR = 0;
    ICOMB = 0;
    // All quantities are requested, so the columns that are left out are the work of the column
    // rules for a 2-D case without axial variation.
    IENCLC.fill(1);
    KENPLC = 1;
    NENDLC = 10;
    FENVSC.set(dir.file("run.esc"));
    // Each name serves twice, for the file written in the temporary directory and for the fixture
    // it is compared with.
    const std::pair<int, const char*> files[] = {{io::F_RESLT, "results.txt"},
                                                 {io::F_GRAPH, "graphics.txt"},
                                                 {io::F_SUMRY, "summary.txt"},
                                                 {io::F_SUMSC, "sumscratch.txt"},
                                                 {io::F_STATUS, "status.txt"}};
    for (auto [unit, name] : files) ASSERT_TRUE(io::open_unit(unit, dir.file(name)));
    {
        int ierr = 0;
        ENVEWR2D(1, 2, ierr);
        EXPECT_EQ(ierr, 0);
    }
    io::close_all_units();
    for (auto [unit, name] : files)
        EXPECT_EQ(test::read_file(dir.file(name)), fixture(std::string("envewr2d/") + name)) << name;

    // This test has no fixture class to refill the tables, and they outlive it, so what it set is
    // cleared by hand for later tests in the same process.
    NPILES = 0;
    IPROP(1) = 0;
    NINCR(1) = 0;
    HINC(1) = 0.0;
    PHDMAX.row(1).fill(0.0);
    PALMAX.clear_entries(1, 1);
    CAPENVMX.fill(0.0);
    IENCLC.fill(0);
    KENPLC = NENDLC = 0;
    IUNITS = KANTYP = 0;
}

}  // namespace
}  // namespace kesta

namespace kesta {
namespace {

// Many piles at print level 2 on the pile-loop team of 1, 3 and 8 threads:
// every file, the envelope scratch file among them, is what one thread
// writes.
class EnvewrParallel : public EnvewrFixture {};

TEST_F(EnvewrParallel, ManyPilesWriteTheSameFilesOnAnyThreadCount) {
    constexpr int n = 150;
    NPILES = n;
    for (int g = 1; g <= n; ++g) {
        // Odd piles get property 2 and even piles property 1, so long and short piles alternate
        // through the loop.
        IPROP(g) = 1 + g % 2;
        ILSCUR(g) = g % 3 == 0 ? 1 : 0;
        for (int k = 1; k <= 26; ++k) PHDCUR(g, k) = std::sin(g * 0.37 + k) * (k % 5 + 1);
        for (int node = 1; node <= MXNODE; ++node)
            for (int q = 1; q <= 25; ++q)
                PALCUR(g, node, q) = std::cos(g * 0.11 + node * 0.07 + q) * (q % 6 + 1);
    }
    // Two properties of different lengths, so that piles differ in cost.
    NINCR(2) = 30;
    HINC(2) = 6.0;
    KENPCUR = 2;
    const char* names[] = {"run.out", "run.gph", "run.sum", "run.sms", "run.esc"};
    std::string one;
    for (int t : {1, 3, 8}) {
        NTHUSR = t;
        {
            int ierr = 0;
            ENVEWR(0, 0, ierr);
            EXPECT_EQ(ierr, 0);
        }
        std::string files;
        // The form feed marks where each file ends, so text that moved from one file to the next
        // would still make the strings differ.
        for (const char* name : names) files += out(name) + '\f';
        // The single-thread run must come first, since it supplies the text for the other two.
        // Finding pile 150 in it proves that the pile blocks were printed and that the comparison
        // is not between empty files.
        if (t == 1) {
            one = files;
            ASSERT_NE(one.find("* PILE GROUP *   150"), std::string::npos);
        } else {
            EXPECT_TRUE(files == one) << t << " threads";
        }
        for (auto [unit, name] : {std::pair{io::F_RESLT, "run.out"}, {io::F_GRAPH, "run.gph"},
                                  {io::F_SUMRY, "run.sum"}, {io::F_SUMSC, "run.sms"}}) {
            std::remove(dir.file(name).c_str());
            ASSERT_TRUE(io::open_unit(unit, dir.file(name)));
        }
    }
    NTHUSR = 0;
}

// Many piles through the envelope scratch file: every pile's row comes back
// and the extremes name the piles where they occur.
TEST_F(EnvewrFixture, ManyPilesRoundTripThroughTheScratchFile) {
    NPILES = 300;
    for (int g = 1; g <= 300; ++g) {
        IPROP(g) = 1;
        PHDCUR.row(g).fill(0.0);
        // Apart from the two planted values, the piles run from 0.001 to 0.3, so -5 at pile 123
        // and 9 at pile 250 are the sole extremes. Pile 300 gives the 0.3000 looked for in the
        // last row.
        PHDCUR(g, 1) = (g == 123) ? -5.0 : (g == 250 ? 9.0 : 0.001 * g);
    }
    KENPCUR = 0;
    {
        int ierr = 0;
        ENVEWR(0, 0, ierr);
        EXPECT_EQ(ierr, 0);
    }
    const std::string sum = out("run.sum");
    EXPECT_NE(sum.find("\n        300            0.3000 "), std::string::npos);
    const std::size_t mn = sum.find("       MINIMUM        -5.0000");
    ASSERT_NE(mn, std::string::npos);
    // The pile number stands on the line below its extreme, so the search moves to the next line
    // break and compares the 25 characters after it.
    EXPECT_EQ(sum.substr(sum.find('\n', mn) + 1, 25), "       Pile N.        123");
    const std::size_t mx = sum.find("       MAXIMUM         9.0000");
    ASSERT_NE(mx, std::string::npos);
    EXPECT_EQ(sum.substr(sum.find('\n', mx) + 1, 25), "       Pile N.        250");
    // Piles 1 and 2 are left alone because SetUp fills their rows again and sets NPILES back to 2.
    for (int g = 3; g <= 300; ++g) {
        IPROP(g) = 0;
        PHDCUR.row(g).fill(0.0);
    }
}

// Along the pile the tables start at index 4, so one increment means two nodes, 4 and 5. EQSTFWR
// takes no arguments; the tables and the open F_EQSTF unit are its input and output.
TEST(Eqstfwr, RecordsOfEveryPileAndNode) {
    test::TempDir dir;
    NPILES = 1;
    IPROP(1) = 1;
    NINCR(1) = 1;
    EQSTOP(1, 1) = 1234.5;
    EQSTOP(1, 2) = -0.25;
    EQSTOP(1, 3) = 0.0;
    // The fourth pile-top entry does not join the first three on their line; it is printed alone
    // under the second heading.
    EQSTOP(1, 4) = 6.0;
    EQSPOS(1, 4) = 0.0;
    EQSPOS(1, 5) = 6.0;
    EQSLAT(1, 4) = 100.0;
    // This value is large enough to switch the column to exponent form, while 100.0 above it stays
    // in fixed form.
    EQSLAT(1, 5) = 2.5e9;
    EQSLAZ(1, 4) = 0.5;
    EQSLAZ(1, 5) = 0.0;
    ASSERT_TRUE(io::open_unit(io::F_EQSTF, dir.file("run.eqk")));
    EQSTFWR();
    io::close_all_units();
    EXPECT_EQ(test::read_file(dir.file("run.eqk")),
              "* PILE GROUP *     1\n"
              "       * PILE TOP EQUIVALENT STIFFNESSES\n"
              "       1234.50000      -0.25000000       0.00000000 \n"
              "       * EQUIVALENT STIFFNESSES ALONG PILE\n"
              "            6.00000000 \n"
              "            0.00000000       100.000000       0.50000000 \n"
              "            6.00000000   2.50000000E+09       0.00000000 \n");
    NPILES = 0;
    IPROP(1) = 0;
    NINCR(1) = 0;
    EQSTOP.row(1).fill(0.0);
    EQSPOS.row(1).fill(0.0);
    EQSLAT.row(1).fill(0.0);
    EQSLAZ.row(1).fill(0.0);
}

// Many piles' equivalent stiffnesses on the pile-loop team of 1, 3 and 8
// threads: the file one thread writes, every pile in order.
TEST(EqstfwrParallel, ManyPilesWriteTheSameFileOnAnyThreadCount) {
    test::TempDir dir;
    constexpr int n = 120;
    NPILES = n;
    NINCR(1) = 4;
    NINCR(2) = 9;
    for (int g = 1; g <= n; ++g) {
        IPROP(g) = 1 + g % 2;
        for (int k = 1; k <= 4; ++k) EQSTOP(g, k) = std::sin(g * 0.3 + k) * 1.0e4;
        // Nodes 4 to 13 are the ten that the 9 increments of property 2 need; piles with property
        // 1 need just 4 to 8.
        for (int node = 4; node <= 13; ++node) {
            EQSPOS(g, node) = 6.0 * (node - 4);
            EQSLAT(g, node) = std::cos(g * 0.2 + node) * 1.0e6;
            EQSLAZ(g, node) = std::sin(g * 0.1 + node) * 1.0e5;
        }
    }
    std::string one;
    for (int t : {1, 3, 8}) {
        NTHUSR = t;
        // Each thread count writes its own file, so nothing has to be removed between the runs.
        const std::string name = dir.file("run" + std::to_string(t) + ".eqk");
        ASSERT_TRUE(io::open_unit(io::F_EQSTF, name));
        EQSTFWR();
        io::close_unit(io::F_EQSTF);
        const std::string file = test::read_file(name);
        if (t == 1) {
            one = file;
            const std::size_t last = one.find("* PILE GROUP *   120\n");
            ASSERT_NE(last, std::string::npos);
            // Pile 119 must stand before pile 120, so the reference text itself is shown to be in
            // pile order before the other runs are held against it.
            EXPECT_LT(one.find("* PILE GROUP *   119\n"), last);
        } else {
            EXPECT_TRUE(file == one) << t << " threads";
        }
    }
}

}  // namespace
}  // namespace kesta
