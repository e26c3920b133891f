// The working tables the echo prepares: per-pile angles, the cap entry,
// moment-curvature set numbers, the section table, the settled values, the
// values table C leaves behind, and a smaller run
// after a bigger one in the same process.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "io/files.h"
#include "model/control.h"
#include "model/input.h"
#include "model/piles.h"
#include "model/run_state.h"
#include "model/working.h"
#include "prep/echo.h"
#include "run/steps.h"
#include "tests/prep/echo_fixture.h"

namespace kesta {
namespace {

// The tests compare with EXPECT_EQ, so this has to be the double nearest to pi/2; a shorter
// constant would fail them.
constexpr double HALF_PI = 1.5707963267948966;

// Fills the raw 3-D input with one pile per entry of heads, the head depth in column 8 and beta,
// in degrees, in column 12. The tables are globals shared by the tests, so each row is zeroed
// before its values are set; a test that wants more columns sets them after this call. NPILES
// stays as it was until ECHOD runs.
void three_d_piles(const std::vector<double>& heads, double beta) {
    io::close_all_units();
    KANTYP = 3;
    NPIL3D = static_cast<int>(heads.size());
    for (int g = 1; g <= NPIL3D; ++g) {
        GRP3DI.row(g).fill(0);
        GRP3DIN.row(g).fill(0.0);
        GRP3DI(g, 3) = 1;
        GRP3DIN(g, 8) = heads[g - 1];
        GRP3DIN(g, 12) = beta;
    }
}

TEST(TableD, VerticalPileOfBeta90IsExactlyHalfPiWithNoBatter) {
    // Beta must convert to exactly pi/2 and the batter to exactly zero. A tolerance would hide a
    // conversion that is off in the last bit.
    three_d_piles({10.0}, 90.0);
    GRP3DIN(1, 11) = 30.0;
    GRP3DIN(1, 13) = 45.0;
    ECHOD();
    EXPECT_EQ(NPILES, 1);
    EXPECT_EQ(PBETA(1), HALF_PI);
    EXPECT_EQ(GBATR(1), 0.0);
    // The expected value multiplies by pi before it divides by 180. Another order can round
    // differently in the last bit, which an exact comparison would report.
    EXPECT_EQ(PALPHA(1), 3.141592653589793 * 30.0 / 180.0);
    EXPECT_EQ(PTHETA(1), 3.141592653589793 * 45.0 / 180.0);
    EXPECT_EQ(PNUM(1), 1.0);
    EXPECT_EQ(GTOP(1), 10.0);
    EXPECT_EQ(PI, 3.141592653589793);
}

// Depths count downwards, so the smallest head is the highest. capbot is that head less the
// thickness, and gfree is soil_top less capbot, which turns negative when the soil surface lies
// above the bottom of the cap.
struct CapCase {
    const char* name;
    int kantyp;
    std::vector<double> heads;
    double thickness, soil_top, capbot, gfree;
};

class CapEntry : public ::testing::TestWithParam<CapCase> {};

TEST_P(CapEntry, SitsTheThicknessAboveTheHighestHead) {
    const CapCase& c = GetParam();
    three_d_piles(c.heads, 90.0);
    // three_d_piles has just set KANTYP to 3, so the analysis type of the case must be set after
    // it. The same heads then go into the 2-D rows too, where the head is column 6, and one test
    // body serves both layouts.
    KANTYP = c.kantyp;
    NPIL2D = NPIL3D;
    for (int g = 1; g <= NPIL2D; ++g) {
        GRP2DI.row(g).fill(0);
        GRP2DIN.row(g).fill(0.0);
        GRP2DIN(g, 6) = c.heads[g - 1];
    }
    CAPTHK = c.thickness;
    XTOPI(1) = c.soil_top;
    ECHOD();
    // The cap takes the entry after the last pile, which is entry 1 when there are no piles. Code
    // that sizes or clears the pile tables has to allow for it.
    const int e = NPILES + 1;
    EXPECT_EQ(CAPBOT, c.capbot);
    EXPECT_EQ(PILEX(e), c.capbot);
    EXPECT_EQ(GTOP(e), c.capbot);
    EXPECT_EQ(CAPTK2, c.thickness);
    EXPECT_EQ(GFREE(e), c.gfree);
    EXPECT_EQ(PNUM(e), 1.0);
    EXPECT_EQ(PILEY(e), 0.0);
    EXPECT_EQ(PALPHA(e), 0.0);
    EXPECT_EQ(IPROP(e), 0);
    EXPECT_EQ(PBETA(e), c.kantyp == 3 ? HALF_PI : 0.0);
}

// With heads 36, 18 and 24 and a thickness of 48, the bottom is 18 - 48 = -30; soil at 0 gives 0 +
// 30 = 30 and soil at -60 gives -60 + 30 = -30. Without piles the head counts as 0, hence -48 and
// 6 + 48 = 54. The 2-D values stay as differences because 0.8 - 1.2 in doubles is not the double
// written as -0.4.
INSTANTIATE_TEST_SUITE_P(
    Layouts, CapEntry,
    ::testing::Values(CapCase{"ThreeDSoilBelowTheCap", 3, {36.0, 18.0, 24.0}, 48.0, 0.0, -30.0, 30.0},
                      CapCase{"ThreeDSoilAboveTheCap", 3, {36.0, 18.0, 24.0}, 48.0, -60.0, -30.0, -30.0},
                      CapCase{"TwoDRows", 2, {1.0, 0.8}, 1.2, 0.0, 0.8 - 1.2, 1.2 - 0.8},
                      CapCase{"NoPiles", 3, {}, 48.0, 6.0, -48.0, 54.0}),
    [](const auto& c) { return std::string(c.param.name); });

// Each input column gets its own value, so a swapped column shows up in the table it feeds.
TEST(TableD, TwoDRowKeepsItsSlopeInRadiansAndItsRowTables) {
    io::close_all_units();
    KANTYP = 2;
    NPIL2D = 1;
    GRP2DI.row(1).fill(0);
    GRP2DIN.row(1).fill(0.0);
    GRP2DI(1, 2) = 4;
    GRP2DI(1, 7) = 3;
    GRP2DIN(1, 2) = 1.5;
    GRP2DIN(1, 6) = 2.0;
    GRP2DIN(1, 7) = -1.25;
    GRP2DIN(1, 8) = 45.0;
    ECHOD();
    EXPECT_EQ(GBATR(1), 0.7853981633974483);
    EXPECT_EQ(PALPHA(1), GBATR(1));
    // The double nearest to pi/4 lies just below it, so its tangent is one step short of 1. This
    // fixes the slope as an angle in radians, not as a ratio.
    EXPECT_EQ(std::tan(GBATR(1)), 0.9999999999999999);
    EXPECT_EQ(PNUM(1), 4.0);
    EXPECT_EQ(ILSGEN(1), 3);
    EXPECT_EQ(ROWSP(1), 1.5);
    EXPECT_EQ(GTOP(1), 2.0);
    EXPECT_EQ(PILEYC(1), -1.25);
    EXPECT_EQ(PBETA(1), 0.0);
}

// Cross sections: 1 nonlinear type 2, 2 elastic, 3 user EI with its own
// sets 5 and 6, 4 nonlinear type 8; one property uses all four.
void four_sections(int kantyp) {
    // Units left open by an earlier echo are closed first, as in three_d_piles.
    io::close_all_units();
    KANTYP = kantyp;
    // Three sets count as user-defined, so generated sets are numbered from 4.
    NUMPST = 3;
    NSECTI = 4;
    for (int n = 1; n <= 4; ++n) {
        SECVAL.row(n).fill(0.0);
        for (int k = 0; k <= 32; ++k) SECNLI(n, k) = 0;
        // The top and bottom moduli differ from section to section, so values taken from the wrong
        // section or the wrong end are noticed.
        SECVAL(n, 17) = 100.0 * n;
        SECVAL(n, 35) = 10.0 * n;
        SECVAL(n, 1) = SECVAL(n, 19) = 1.0;
        SECTAP(n) = 0;
    }
    SECNLF(1) = 1;
    SECNLI(1, 0) = 2;
    SECNLF(2) = 0;
    SECNLF(3) = 1;
    SECNLI(3, 0) = 10;
    SECNLI(3, 27) = 5;
    SECNLI(3, 28) = 6;
    SECNLF(4) = 1;
    SECNLI(4, 0) = 8;
    NPROPI = 1;
    PRNSEC(1) = 4;
    PRNINC(1) = 40;
    PRLEN(1) = 400.0;
    PRTYPE(1) = 1;
    // Slot s of the property uses cross section s over the depths 100(s - 1) to 100s, so the four
    // slots cover the length of 400 without gaps.
    for (int s = 1; s <= 4; ++s) {
        PRSNUM(1, s) = s;
        PRSTOP(1, s) = 100.0 * (s - 1);
        PRSBOT(1, s) = 100.0 * s;
    }
}

// Expected set numbers of the two nonlinear sections with generated curves, 1 and 4: a is the
// number in column 27 and b the one in column 28.
struct SetNumbers {
    int kantyp;
    int s1a, s1b, s4a, s4b;
};

class GeneratedSets : public ::testing::TestWithParam<SetNumbers> {};

TEST_P(GeneratedSets, FollowTheUserSetsInCrossSectionOrder) {
    const SetNumbers& c = GetParam();
    four_sections(c.kantyp);
    ECHOE();
    EXPECT_EQ(SECNLI(1, 27), c.s1a);
    EXPECT_EQ(SECNLI(1, 28), c.s1b);
    EXPECT_EQ(SECNLI(4, 27), c.s4a);
    EXPECT_EQ(SECNLI(4, 28), c.s4b);
    EXPECT_EQ(SECNLI(3, 27), 5);  // user-defined EI keeps its own sets
    EXPECT_EQ(SECNLI(3, 28), 6);
    // By section slot: the elastic section 2 has no set and gets 0, while section 3 passes on its
    // own 5 and 6.
    const int want1[] = {c.s1a, 0, 5, c.s4a}, want2[] = {c.s1b, 0, 6, c.s4b};
    for (int s = 1; s <= 4; ++s) {
        EXPECT_EQ(MPSET1(1, s), want1[s - 1]) << s;
        EXPECT_EQ(MPSET2(1, s), want2[s - 1]) << s;
        EXPECT_EQ(SEMODT(1, s), 100.0 * s);
        EXPECT_EQ(SEMODB(1, s), 10.0 * s);
        EXPECT_EQ(ISECNO(1, s), s);
        EXPECT_EQ(SECTOP(1, s), 100.0 * (s - 1));
        EXPECT_EQ(SECBOT(1, s), 100.0 * s);
    }
    EXPECT_EQ(NSECT(1), 4);
    EXPECT_EQ(NINCR(1), 40);
    EXPECT_EQ(PLEN(1), 400.0);
}

// Numbering starts after the three user sets. In 3-D each generated section takes two sets, so
// section 1 gets 4 and 5 and section 4 gets 6 and 7; sections 2 and 3 use up no numbers. In 2-D
// each takes one, 4 and then 5, and the second number is 0.
INSTANTIATE_TEST_SUITE_P(Analyses, GeneratedSets,
                         ::testing::Values(SetNumbers{3, 4, 5, 6, 7}, SetNumbers{2, 4, 0, 5, 0}));

TEST(SectionTable, ZeroInertiasTakeTheCircleOfTheDiameterAndTaperedBottomsTheirOwnColumns) {
    four_sections(3);
    // Section 2: D = 0.5 at the top, no inertias; tapered to D = 0.4 with a
    // given bottom inertia about the first axis.
    SECVAL(2, 1) = 0.5;
    SECVAL(2, 10) = 0.2;
    SECVAL(2, 14) = 7.0;
    SECVAL(2, 15) = 8.0;
    SECVAL(2, 16) = 9.0;
    SECVAL(2, 19) = 0.4;
    SECVAL(2, 28) = 0.12;
    SECVAL(2, 29) = 0.002;
    SECVAL(2, 32) = 6.0;
    SECVAL(2, 33) = 5.0;
    SECVAL(2, 34) = 4.0;
    SECTAP(2) = 1;
    // ECHOE comes first because it loads the property's sections and moduli, which the section
    // table then combines with the inertias.
    ECHOE();
    ECHOSP();
    // The circle's inertia is 0.0491 D^4 with a single-precision constant: 0.5^4 x 0.0491f =
    // 0.00306875003. The top stiffness uses the top modulus of section 2, which is 200.
    EXPECT_EQ(SI1T(1, 2), 0.003068750025704503);
    EXPECT_EQ(SI2T(1, 2), 0.003068750025704503);
    EXPECT_EQ(SEI1T(1, 2), 0.003068750025704503 * 200.0);
    EXPECT_EQ(SEI2T(1, 2), 0.003068750025704503 * 200.0);
    EXPECT_EQ(SDIAT(1, 2), 0.5);
    EXPECT_EQ(SAREAT(1, 2), 0.2);
    EXPECT_EQ(SGJT(1, 2), 7.0);
    EXPECT_EQ(SMNT(1, 2), 8.0);
    EXPECT_EQ(SVNT(1, 2), 9.0);
    EXPECT_EQ(ISECK(1, 2), 1);
    const double d2 = 0.4 * 0.4;
    EXPECT_EQ(SDIAB(1, 2), 0.4);
    EXPECT_EQ(SI1B(1, 2), 0.002);
    // The bottom inertia about the second axis was left at zero, so it falls back to the circle of
    // the bottom diameter 0.4, although the first axis has a given value. The grouping of the
    // product matters for the exact comparison.
    EXPECT_EQ(SI2B(1, 2), d2 * (d2 * double(0.0491f)));
    EXPECT_EQ(SEI1B(1, 2), 0.002 * 20.0);
    EXPECT_EQ(SAREAB(1, 2), 0.12);
    EXPECT_EQ(SGJB(1, 2), 6.0);
    EXPECT_EQ(SMNB(1, 2), 5.0);
    EXPECT_EQ(SVNB(1, 2), 4.0);
}

TEST(EchoSet, SettledValuesOfThePileLoops) {
    four_sections(3);
    // ECHOSET works from the length, increments and section count that ECHOE leaves behind.
    ECHOE();
    NLAYER = 2;
    XBOT(2) = 777.0;
    ECHOSET();
    EXPECT_EQ(HINC(1), 400.0 / 40);
    // The slot after the last section gets a top of about 480, beyond the pile length of 400.
    EXPECT_EQ(SECTOP(1, 5), double(1.2f) * 400.0);
    // In the same way the entry after the last layer starts at the bottom of layer 2.
    EXPECT_EQ(XTOP(3), 777.0);
    EXPECT_EQ(PI, 3.141592653589793);
    // The layer count is global; resetting it keeps these two made-up layers from later tests.
    NLAYER = 0;
}

TEST(TableC, LeavesTheDefaultLevelsAndTheLastControlBlock) {
    test::TempDir dir;
    int ierr = -1;
    test::echo_of(test::PREP_FIXTURES + "allopt3d.dat", ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(NSTLEV(1), 10);
    // The first default level is 0.1 in single precision, widened to double; the others are log10
    // of 2 to 10, ending at 1.
    EXPECT_EQ(STLEV(1, 1), 0.10000000149011612);
    for (int k = 2; k <= 10; ++k) EXPECT_EQ(STLEV(1, k), std::log10(static_cast<double>(k))) << k;
    EXPECT_EQ(NSTLEV(2), 3);  // given levels are kept
    // The last case: twelve values with the stiffness option on.
    EXPECT_EQ(KSTIF, 1);
    EXPECT_EQ(NLEV, 12);
    // The last combination, with the print level of the last envelope block.
    EXPECT_EQ(TOLCAP, 1.0e-5);
    EXPECT_EQ(KALTOL, 1);
    EXPECT_EQ(TOLDSP2, 0.01);
    EXPECT_EQ(TOLROT2, 0.001);
    EXPECT_EQ(KSTATC, 0);
    EXPECT_EQ(CYCLES, 10.0);
    EXPECT_EQ(KAXVAR, 1);
    EXPECT_EQ(KEIPRV, 1);
    EXPECT_EQ(KPRINT, 2);
    EXPECT_EQ(NPREVY, 2);
    EXPECT_EQ(NTHMAX, 1);
    // 3-D cap of 12 by 8 ft without an equivalent diameter: the diagonal.
    EXPECT_EQ(CAPWID, std::sqrt(96.0 * 96.0 + 144.0 * 144.0));

    test::echo_of(test::EXAMPLES + "group3d.dat", ierr);
    // Here the width is 11.28 x 12 = 135.36 and not a diagonal.
    EXPECT_EQ(CAPWID, 11.28 * 12.0);
    test::echo_of(test::EXAMPLES + "row2d.dat", ierr);
    EXPECT_EQ(CAPWID, 1.5);
}

// Every working-table value the analysis reads for the pile entries and the
// properties of the current run.
std::vector<double> working_tables() {
    std::vector<double> v;
    // The loop runs one past NPILES to take in the cap entry.
    for (int g = 1; g <= NPILES + 1; ++g) {
        for (const auto* t : {&ICONN, &ICONNZ, &IPROP, &IPYSET, &ILSCUR, &ITRCUR, &PMTAB, &ILSGEN, &ITRGEN})
            v.push_back((*t)(g));
        for (const auto* t : {&PNUM, &PSPRING, &PSPRY, &ROWSP, &PFAXL, &PILEX, &PILEY, &PILEZ, &PILEYC, &PALPHA,
                              &PBETA, &PTHETA, &PANG4, &GBATR, &GTOP, &GFREE, &PMULTP, &PMULTY, &PMULTPY,
                              &PMULTYY, &PMULTPZ, &PMULTYZ})
            v.push_back((*t)(g));
    }
    for (int p = 1; p <= NPROPI; ++p) {
        for (const auto* t : {&NSECT, &NINCR, &KPTYPE}) v.push_back((*t)(p));
        v.push_back(PLEN(p));
        v.push_back(HINC(p));
        // Unused section slots are recorded too, so values left over from a bigger run make the
        // snapshots differ.
        for (int s = 1; s <= MXSEC; ++s) {
            for (const auto* t : {&SECBOT, &SDIAT, &SDIAB, &SAREAT, &SAREAB, &SI1T, &SI1B, &SI2T, &SI2B, &SGJT,
                                  &SGJB, &SMNT, &SMNB, &SVNT, &SVNB, &SEMODT, &SEMODB, &SEI1B, &SEI2B})
                v.push_back((*t)(p, s));
            for (const auto* t : {&SECTOP, &SEI1T, &SEI2T}) v.push_back((*t)(p, s));
            for (const auto* t : {&MPSET1, &MPSET2, &ISECNO, &ISECK}) v.push_back((*t)(p, s));
        }
        // These three tables have one slot more than the others, which is also why they are looped
        // over separately.
        for (const auto* t : {&SECTOP, &SEI1T, &SEI2T}) v.push_back((*t)(p, MXSEC + 1));
    }
    v.push_back(CAPBOT);
    v.push_back(CAPTK2);
    v.push_back(CAPWID);
    return v;
}

TEST(EchoRerun, SmallerRunAfterABiggerOneGivesTheFilesAndTablesOfTheSmallerAlone) {
    test::TempDir dir;
    int ierr = -1;
    const std::string first = test::echo_of(test::EXAMPLES + "row2d.dat", ierr);
    ASSERT_EQ(ierr, 0);
    // The snapshot must be taken before the bigger run, which overwrites the same global tables.
    const auto alone = working_tables();
    test::echo_of(test::PREP_FIXTURES + "allopt3d.dat", ierr);
    ASSERT_EQ(ierr, 0);
    const std::string again = test::echo_of(test::EXAMPLES + "row2d.dat", ierr);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(again, first);
    // Agreement with the first echo alone would miss an error common to both runs, so the text is
    // also held against the stored reference.
    EXPECT_EQ(again, test::read_file(test::PREP_FIXTURES + "row2d.ech"));
    EXPECT_EQ(working_tables(), alone);
}

}  // namespace
}  // namespace kesta
