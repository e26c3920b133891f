// The input data file reader: the two example inputs read into the tables,
// the runtime log of the sections, a second run in the same process, the
// reading rules at the section level, and the faults that end a run
// (malformed values, an early end of the file, counts beyond their tables,
// references to entries that do not exist, values the analysis cannot go
// on with).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <map>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "input/endcodes.h"
#include "io/files.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/run_state.h"
#include "model/working.h"
#include "run/steps.h"
#include "tests/support/tempdir.h"
#include "tests/support/text.h"

namespace kesta {
namespace {

using test::read_file;
using test::TempDir;
using test::write_file;

// The trailing slash matters twice: the example names are appended directly to this prefix, and
// LogOfTheMinimalExample expects the same string, slash included, as the path in the first line of
// the results file.
const std::string kExamples = std::string(KESTA_SOURCE_DIR) + "/examples/";

// Opens the files of a run in the current directory, reads `input` with
// RDINPUT and closes everything again.  Returns the status word.
int read_input(const std::string& input) {
    // Several tests call this function more than once in one process, so units that an earlier run
    // may have left open are closed before the names are set and the same unit numbers are opened
    // again.
    io::close_all_units();
    VERSTR.set("TEST");
    FINPUT.set(input);
    FECHO.set("run.ech");
    FRESLT.set("run.out");
    FSUMRY.set("run.sum");
    FPLOT.set("run.plt");
    FRUNTM.set("run.log");
    FCURVE.set("run.crv");
    // These checks are EXPECT rather than ASSERT because an ASSERT returns from the function
    // without a value, which does not compile in one that returns int. A unit that fails to open
    // is therefore reported, but the read still goes ahead.
    EXPECT_TRUE(io::open_unit(io::F_INPUT, input));
    EXPECT_TRUE(io::open_unit(io::F_RUNTM, "run.log"));
    EXPECT_TRUE(io::open_unit(io::F_GRAPH, "run.gph", io::Records::Text, true));
    EXPECT_TRUE(io::open_unit(io::F_RESLT, "run.out", io::Records::Text, true));
    EXPECT_TRUE(io::open_unit(io::F_SUMRY, "run.sum"));
    EXPECT_TRUE(io::open_unit(io::F_ECHO, "run.ech"));
    // The status starts at a value other than 0, so a reader that returned without setting it
    // could not pass for a successful run.
    int ierr = -1;
    RDINPUT(ierr);
    // The units are closed before the status goes back, because the callers read run.log and
    // run.out from disk straight afterwards and need the complete text.
    io::close_all_units();
    return ierr;
}

int read_text(const std::string& text) {
    // The text goes to a file and through the same path as the examples, so line numbers in the
    // messages can be compared with a count of lines in the string that the test built. The name
    // is fixed, and a second call in one test replaces the first input.
    write_file("input.dat", text);
    return read_input("input.dat");
}

// The runtime log lines that start with "READING".
std::vector<std::string> reading_lines(const std::string& log) {
    // Searching backwards from position 0 can match only at the start of the line, so this is a
    // test for a prefix. The five leading blanks are part of it. Header lines and the error
    // message, which starts with "     INPUT ERROR", are left out, and the order of the log is
    // kept.
    std::vector<std::string> out;
    for (const std::string& l : test::lines_of(log))
        if (l.rfind("     READING ", 0) == 0) out.push_back(l);
    return out;
}

std::string reading(std::string title) {
    // Resizing does both jobs of a title field of 80 characters: a short title is padded and a
    // long one is cut. "LOAD CASES" has 10 characters and gets 70 blanks. The line "* TITLE AND
    // VERSION" is logged without padding, which is why the expected lists spell it out instead of
    // calling this function.
    title.resize(80, ' ');
    return "     READING " + title;
}

// ---- the three-dimensional example: every optional section --------------------

class RdInputExample : public ::testing::Test {
protected:
    // The fixture is built anew for each test and lives until the test body ends, so the directory
    // outlasts the reads of run.log and run.out that follow a run.
    TempDir dir;
};

TEST_F(RdInputExample, ThreeDimensionalEverySection) {
    // A status other than 0 ends the test here, since comparing tables that were filled only in
    // part would bury the cause under a long list of mismatches.
    ASSERT_EQ(read_input(kExamples + "group3d.dat"), 0);

    // Run constants and presets.
    EXPECT_EQ(PI, double(3.14159f));
    EXPECT_EQ(DLTOL, 1.0e-5);
    EXPECT_EQ(EPSDEP, 1.0e-6);
    EXPECT_EQ(EPSDEF, 1.0e-14);
    // These factors start from 1 and not from 0. SmallerSecondRunStartsFromZeros depends on this
    // too: it sets one of them to 0.5 and expects 1.0 after the next read.
    EXPECT_EQ(PMULTP(1), 1.0);
    EXPECT_EQ(PMULTYZ(MXPIL1), 1.0);
    EXPECT_EQ(KSTIF, 1);

    // S1, S2.
    EXPECT_EQ(TITLE.trimmed(),
              "FOUR-PILE GROUP UNDER A BRIDGE PIER, THREE-DIMENSIONAL ANALYSIS, ENGLISH UNITS");
    EXPECT_EQ(TITLE2.trimmed(), "EXAMPLE WITH EVERY OPTIONAL SECTION OF THE INPUT DATA FILE");
    // The array lists 20 variables while the control record has 21 items, as control_with shows,
    // so the index here cannot be taken as the item number minus 1 all the way through. The two
    // lists below only have to agree with each other.
    const int control[] = {IUNITS, KANTYP, KCAPPR, KFLEXC, KPYIN,  KLSUSR,   KTRUSR,
                           KGRPF,  NMPSET, KAXFAC, KPYOP,  KAVGDIA, KBATDEP, KGENLS,
                           KWMAX,  KKIPS,  KPMULT, KSMOV,  KPLOT,   KPLOTBIN};
    const int want_control[] = {1, 3, 2, 0, 1, 1, 1, 3, 1, 1, 1, 0, 1, 1, 0, 1, 1, 1, 1, 0};
    // The number printed on a mismatch is the index into the two arrays above, counted from 0, and
    // not the item number that the reader uses in its own messages.
    for (int i = 0; i < 20; ++i) EXPECT_EQ(control[i], want_control[i]) << "control item " << i;
    EXPECT_EQ(GRPDIR(1), 0.7071);
    EXPECT_EQ(GRPDIR(2), 0.7071);
    // Labels are compared through view(), blanks included, because their padding is part of the
    // expected value. Titles and names are compared through trimmed(), where the blanks that fill
    // up the field do not count.
    EXPECT_EQ(ULCAP3.view(), "KIP");
    EXPECT_EQ(COLLBL(9, 3).view(), "  KIP-IN  ");
    EXPECT_EQ(COLLBL(3, 2).view(), "   z-DIR  ");

    // S3: the unused nested block, then the passive-resistance record.
    EXPECT_EQ(CAPLEN, 10.0);
    EXPECT_EQ(CAPTHK, 3.0);
    EXPECT_EQ(CAPDEQ, 11.28);
    EXPECT_EQ(KCAPPM, 1);
    EXPECT_EQ(KCAPMOD, 0);
    EXPECT_EQ(CAPINC, 10);
    EXPECT_EQ(FCNX, 0);

    // S4.
    EXPECT_EQ(NLCASE, 3);
    EXPECT_EQ(KENPLC, 2);
    EXPECT_EQ(NENDLC, 5);
    EXPECT_EQ(IENCLC(20), 1);
    EXPECT_EQ(IENCLC(21), 0);
    EXPECT_EQ(LCNTHUSR(2), 4);
    EXPECT_EQ(LCKSTATC(2), 0);
    EXPECT_EQ(LCCYCLES(2), 100);
    EXPECT_EQ(LCMAXITF(2), 150);
    EXPECT_EQ(LCMAXITP(2), 120);
    EXPECT_EQ(LCTOLCAP(2), 2.0e-5);
    EXPECT_EQ(LCFINCMIN(2), 0.005);
    EXPECT_EQ(LCNAME(2).trimmed(), "WIND LOAD, CYCLIC, WITH A DISTRIBUTED LOAD ON ALL PILES");
    EXPECT_EQ(LCTYPE(2), 4);
    EXPECT_EQ(KDLAXH(2), 1);
    EXPECT_EQ(LCKPRINT(2), 2);
    EXPECT_EQ(LCNPREVY(2), 10);
    EXPECT_EQ(LCKALTOL(2), 1);
    EXPECT_EQ(LCTOLDSP2(2), 0.001);
    EXPECT_EQ(LCTOLROT2(2), 0.0001);
    EXPECT_EQ(LCKAXVAR(2), 1);
    EXPECT_EQ(LCKEIPRV(2), 1);
    EXPECT_EQ(LCQSEL(2, 4), 0);
    EXPECT_EQ(LCQSEL(2, 7), 1);
    EXPECT_EQ(LCQSEL(3, 19), 1);
    EXPECT_EQ(NCLOAD(1), 1);
    // The indices are load case, load within the case, and position in the record of that load. In
    // the small input further down, the record "100.0 10.0 0 0 0 0 0 0 0" of the first load in
    // case 1 puts 10.0 into CLOADS(1, 1, 2).
    EXPECT_EQ(CLOADS(1, 1, 1), 800000.0);
    EXPECT_EQ(CLOADS(1, 1, 4), 20000.0);
    EXPECT_EQ(NCLOAD(2), 2);
    EXPECT_EQ(CLOADS(2, 1, 8), 2.0);
    EXPECT_EQ(CLOADS(2, 2, 9), -2.0);
    EXPECT_EQ(NDLROW(2), 1);
    EXPECT_EQ(DLROW(2, 1, 1), 1);
    EXPECT_EQ(DLROW(2, 1, 3), 4);
    EXPECT_EQ(DLROW(2, 1, 5), 1);
    EXPECT_EQ(DLFAC(2, 1, 1), 1.0);
    EXPECT_EQ(DLROW(2, 1, 6), 0);
    // The count of levels and the levels themselves sit in separate tables. With a count of 2 the
    // levels are entries 1 and 2; ExtraValuesOfAStiffnessLevelAreSkipped checks that entry 3 stays
    // zero in such a case.
    EXPECT_EQ(NSTLEV(2), 2);
    EXPECT_EQ(STLEV(2, 1), 0.5);
    EXPECT_EQ(STLEV(2, 2), 1.0);
    EXPECT_EQ(KPTDEF(3), 1);
    EXPECT_EQ(LCTYPE(3), 2);
    EXPECT_EQ(LCSCALE(3), 0.8);
    EXPECT_EQ(NCLOAD(3), 0);
    EXPECT_EQ(KPTDOF(3, 6), 1);
    EXPECT_EQ(PTDATA(3, 2), 600000.0);
    EXPECT_EQ(PTDATA(3, 8), 25000.0);
    EXPECT_EQ(PTDATA(3, 13), -4.0);

    // S5: the count of B4 (3) replaced by B8 (2); a name with quotes and commas.
    EXPECT_EQ(NLCOMB, 2);
    EXPECT_EQ(KENVCB, 1);
    EXPECT_EQ(CBNAME(1).trimmed(), "1.2 DEAD + 1.6 'WIND', \"ULTIMATE\"");
    EXPECT_EQ(CBRFBEND(1), 0.9);
    EXPECT_EQ(CBRFSHEAR(1), 0.75);
    EXPECT_EQ(NCCASE(1), 2);
    EXPECT_EQ(CCASE(1, 2), 2);
    EXPECT_EQ(CFACT(1, 2), 1.6);
    // This combination has two load cases, so the third place must still hold zero. A value here
    // would mean that the reader went on past the count.
    EXPECT_EQ(CCASE(1, 3), 0);
    EXPECT_EQ(CBNPREVY(2), 1);
    EXPECT_EQ(CBSKIP(2), 1);
    EXPECT_EQ(NCCASE(2), 1);
    EXPECT_EQ(CCASE(2, 1), 3);

    // S6, S7, S8.
    EXPECT_EQ(NDLSET, 1);
    EXPECT_EQ(NDLSPT(1), 3);
    EXPECT_EQ(DLSDEP(1, 2), 10.0);
    EXPECT_EQ(DLSVAL(1, 2), 50.0);
    // The analysis type decides which pile tables are filled. This run has type 3 and leaves the
    // count of the two-dimensional rows at 0; the minimal example has type 2 and checks the
    // reverse.
    EXPECT_EQ(NPIL3D, 4);
    EXPECT_EQ(NPIL2D, 0);
    EXPECT_EQ(GRP3DI(3, 3), 2);
    EXPECT_EQ(GRP3DI(4, 1), 1);
    EXPECT_EQ(GRP3DI(4, 10), 2);
    EXPECT_EQ(GRP3DIN(4, 1), 1.0e8);
    EXPECT_EQ(GRP3DIN(4, 7), 1.2);
    EXPECT_EQ(GRP3DIN(3, 12), 82.5);
    EXPECT_EQ(GRP3DIN(1, 10), -3.0);
    EXPECT_EQ(NPROPI, 2);
    EXPECT_EQ(PRNSEC(2), 2);
    EXPECT_EQ(PRNINC(2), 50);
    EXPECT_EQ(PRLEN(2), 50.0);
    EXPECT_EQ(PRTYPE(2), 2);
    // The second property has two cross sections. The one checked here as its first is number 3,
    // and the depths of the second run from 10 to 50, so its bottom agrees with the pile length of
    // 50 checked above.
    EXPECT_EQ(PRSNUM(2, 1), 3);
    EXPECT_EQ(PRSTOP(2, 2), 10.0);
    EXPECT_EQ(PRSBOT(2, 2), 50.0);

    // S9: an elastic section (bottom = top), a nonlinear one, a tapered one.
    EXPECT_EQ(NSECTI, 3);
    EXPECT_EQ(SECNAM(1).trimmed(), "PIPE 24 X 0.5 IN");
    EXPECT_EQ(SECETY(1), 1);
    // Entries 1 to 18 of SECVAL describe the top of a section and 19 to 36 the bottom, so the same
    // quantity lies 18 places further on. The top takes a record of 8 values and then 10 values of
    // the next one: the second value of that next record lands at 8 + 2 = 10, and its copy for the
    // bottom at 28.
    for (int k = 1; k <= 18; ++k) EXPECT_EQ(SECVAL(1, k + 18), SECVAL(1, k)) << k;
    EXPECT_EQ(SECVAL(1, 10), 36.91);
    EXPECT_EQ(SECVAL(1, 37), 0.5);
    EXPECT_EQ(SECANM(1).trimmed(), "NONE");
    EXPECT_EQ(SECNLF(2), 1);
    EXPECT_EQ(SECNAM(2).trimmed(), "SHAFT 36 IN, 6 #9 BARS");
    // The single record of a nonlinear section is spread over the bottom half: its first value
    // goes to 19, its second to 28, its fifth to 32 and its eighth to 35. Entry 13 in the top half
    // is expected to stay zero, so code that needs a property of such a section has to look from
    // 19 upwards.
    EXPECT_EQ(SECVAL(2, 19), 36.0);
    EXPECT_EQ(SECVAL(2, 28), 1017.9);
    EXPECT_EQ(SECVAL(2, 35), 3.6e6);
    EXPECT_EQ(SECVAL(2, 13), 0.0);
    // The integers and the reals of the nonlinear records go to two tables, each numbered on
    // through the records in turn. SECNLI starts at 0 and SECNLV at 1. The type record has 10
    // reals, so the second real of the next record becomes SECNLV entry 12.
    EXPECT_EQ(SECNLI(2, 0), 2);
    EXPECT_EQ(SECNLV(2, 3), 36.0);
    EXPECT_EQ(SECNLV(2, 12), 4000.0);
    EXPECT_EQ(SECNLI(2, 9), 6);
    EXPECT_EQ(SECNLV(2, 18), 1.128);
    EXPECT_EQ(SECNLV(2, 21), 60000.0);
    EXPECT_EQ(SECLP1(2, 2, 2), 12.124);
    // The section has six bars, so row 6 is the last one filled and row 7 must still be zero. This
    // catches a loop that runs one bar too far.
    EXPECT_EQ(SECLP1(2, 6, 1), 7.0);
    EXPECT_EQ(SECLP1(2, 7, 1), 0.0);
    EXPECT_EQ(SECNNM(2).trimmed(), "NONE");
    EXPECT_EQ(SECTAP(3), 1);
    // The tapered section has its own values at both ends: 42 at the top in entry 1 and 36 at the
    // bottom in entry 19. With a copy of the top, as for section 1, both would be 42.
    EXPECT_EQ(SECVAL(3, 1), 42.0);
    EXPECT_EQ(SECVAL(3, 19), 36.0);
    EXPECT_EQ(SECVAL(3, 32), 2.47e11);

    // S10.
    EXPECT_EQ(NLAYERS, 3);
    EXPECT_EQ(LSOILI(2), 4);
    EXPECT_EQ(XTOPI(3), 35.0);
    EXPECT_EQ(XBOTI(3), 70.0);
    EXPECT_EQ(NLPRPI(3), 9);
    // The second index selects the property record of the layer, 1 for the first and 2 for the
    // second, and the third index is the position within that record. A layer can have at most 2
    // records of 10 values; the fault cases SoilRecords and SoilValues check both limits.
    EXPECT_EQ(SOILIN(3, 2, 2), 3000.0);
    EXPECT_EQ(SOILIN(2, 1, 9), 40000.0);
    EXPECT_EQ(SOILIN(1, 1, 10), 0.0);

    // S11, S12, S13 (both parts).
    EXPECT_EQ(NPYCUR, 2);
    EXPECT_EQ(PYGROUP(2), 3);
    // Index 0 holds the depth of the curve and the deflections start at 1, so one row carries
    // both. Code that loops over the deflections must not start at 0.
    EXPECT_EQ(PYDEPTH(2, 0), 20.0);
    // A count of 0 is accepted here: the curve has a pile and a depth but no deflections of its
    // own.
    EXPECT_EQ(NPYUSR(1), 0);
    EXPECT_EQ(PYDEPTH(2, 4), 1.0);
    EXPECT_EQ(NPYSET, 1);
    // One table holds two kinds of counts: entry 0 is the number of curves in the set, and entry k
    // the number of points of curve k. The limits differ accordingly, 20 for the curves and 50 for
    // the points, although the messages use the name NPYINC for both.
    EXPECT_EQ(NPYINC(1, 0), 3);
    // As in PYDEPTH, index 0 of the load table is the depth of the curve. The points start at 1
    // and share their index with PYINY, so the third point of curve 2 is 900 at a deflection of
    // 0.5.
    EXPECT_EQ(PYINP(1, 2, 0), 10.0);
    EXPECT_EQ(PYINP(1, 2, 3), 900.0);
    EXPECT_EQ(PYINY(1, 2, 3), 0.5);
    EXPECT_EQ(PYINP(1, 3, 0), 60.0);
    EXPECT_EQ(NLSGI, 2);
    EXPECT_EQ(LSGPI(2), 3);
    EXPECT_EQ(NTRGI, 2);
    EXPECT_EQ(TRGPI(2), 3);

    // S14 to S17.
    EXPECT_EQ(NLSUCV, 1);
    EXPECT_EQ(NLSUIN(1), 5);
    EXPECT_EQ(LSURAW(1, 1), -200000.0);
    EXPECT_EQ(LSULRW(1, 5), 1.0);
    EXPECT_EQ(NTRUCV, 1);
    EXPECT_EQ(NTRUIN(1), 5);
    EXPECT_EQ(TRURAW(1, 1), -2.0e6);
    EXPECT_EQ(TRUTRW(1, 1), -0.02);
    EXPECT_EQ(TRURAW(1, 5), 2.0e6);
    EXPECT_EQ(TRUTRW(1, 5), 0.02);
    EXPECT_EQ(NUMPST, 1);
    EXPECT_EQ(NUMPCV(1), 1);
    EXPECT_EQ(NUMPNP(1, 1), 4);  // "0 4": the first is overwritten by the second
    EXPECT_EQ(UMPM(1, 1, 4), 1.2e7);
    EXPECT_EQ(UMPC(1, 1, 4), 1.0e-4);
    // One entry per cross section: the elastic section 1 has no curves.
    EXPECT_EQ(NSMPH, 2);
    EXPECT_EQ(NSMPC1(1), 0);
    EXPECT_EQ(NSMPC2(1), 0);
    EXPECT_EQ(NSMPC1(2), 2);
    EXPECT_EQ(SMPAX1(2, 2), 500000.0);
    // Index 0 holds one moment for the curve as a whole, ahead of its points. The points start at
    // 1, so with a count of 3 the last curvature of this curve is entry 3.
    EXPECT_EQ(SMPM1(2, 2, 0), 1.8e7);
    EXPECT_EQ(NSMPP1(2, 2), 3);
    EXPECT_EQ(SMPC1(2, 2, 3), 1.2e-4);
    EXPECT_EQ(NSMPC2(2), 1);
    EXPECT_EQ(SMPM2(2, 1, 0), 1.5e7);
    EXPECT_EQ(SMPC2(2, 1, 3), 1.5e-4);

    // S18 to S20.
    EXPECT_EQ(NPMSET, 1);
    EXPECT_EQ(PMNPT(1), 3);
    EXPECT_EQ(PMDEP(1, 2), 10.0);
    EXPECT_EQ(PMP(1, 2), 0.9);
    EXPECT_EQ(NSMOV, 3);
    EXPECT_EQ(SMOVY(1), 0.5);
    EXPECT_EQ(SMOVZ(2), 0.1);
    EXPECT_EQ(NPLINC, 10);
    EXPECT_EQ(KPLDPY, 1);
    EXPECT_EQ(NPLDPY, 5);  // the second list does not change it
    EXPECT_EQ(PYPLTY(5), 1.0);
    EXPECT_EQ(NPLLST2, 2);
}

// The smallest complete input: the optional sections that it leaves out must show up as zero
// counts and untouched presets. For example, both direction components keep the 1.0 they start
// from, while the other example replaces them with 0.7071.
TEST_F(RdInputExample, TwoDimensionalMinimal) {
    ASSERT_EQ(read_input(kExamples + "row2d.dat"), 0);
    EXPECT_EQ(IUNITS, 2);
    EXPECT_EQ(KANTYP, 2);
    EXPECT_EQ(GRPDIR(1), 1.0);
    EXPECT_EQ(GRPDIR(2), 1.0);
    EXPECT_EQ(KCAPPM, 0);
    EXPECT_EQ(ULLEN2.view(), " M");
    EXPECT_EQ(COLLBL(9, 3).view(), "   KN- M  ");
    EXPECT_TRUE(COLLBL(3, 1).blank());
    EXPECT_EQ(NLCASE, 1);
    EXPECT_EQ(CLOADS(1, 1, 1), 1500.0);
    EXPECT_EQ(CLOADS(1, 1, 2), 150.0);
    EXPECT_EQ(NLCOMB, 0);
    EXPECT_EQ(NPIL2D, 2);
    EXPECT_EQ(NPIL3D, 0);
    EXPECT_EQ(GRP2DI(2, 2), 2);
    EXPECT_EQ(GRP2DI(2, 7), 1);
    EXPECT_EQ(GRP2DIN(2, 2), 1.5);
    EXPECT_EQ(GRP2DIN(2, 3), 0.8);
    EXPECT_EQ(GRP2DIN(1, 7), -1.0);
    EXPECT_EQ(GRP2DIN(2, 8), 10.0);
    EXPECT_EQ(NSECTI, 1);
    EXPECT_EQ(SECNAM(1).trimmed(), "PIPE 610 X 12.7");
    // This is the second value of the second property record, seen at the bottom of the section: 8
    // values of the first record, plus 2, plus the shift of 18 gives 28. The file gives the
    // section once, so the bottom half holds a copy of the top.
    EXPECT_EQ(SECVAL(1, 28), 23831.0);
    EXPECT_EQ(NLAYERS, 2);
    EXPECT_EQ(SOILIN(2, 2, 9), 1350.0);
    // S13 without its second part; S17 present (a cross section exists) with no entry.
    EXPECT_EQ(NLSGI, 1);
    EXPECT_EQ(LSGPI(1), 1);
    EXPECT_EQ(NTRGI, 0);
    EXPECT_EQ(NSMPH, 0);
    EXPECT_EQ(NSMPC2(1), 0);
}

// ---- the runtime log ------------------------------------------------------------

TEST_F(RdInputExample, LogShowsThePresentSectionsInOrder) {
    ASSERT_EQ(read_input(kExamples + "group3d.dat"), 0);
    const std::string log = read_file("run.log");
    const std::vector<std::string> lines = test::lines_of(log);
    // The next check indexes the second line, so a log that is too short has to end the test here
    // instead of reading beyond the vector.
    ASSERT_GE(lines.size(), 3u);
    // The word TEST is the version string set in read_input. The blanks at the end of the line are
    // part of the comparison.
    EXPECT_EQ(lines[1], "            KESTA for Windows, Version TEST        ");

    const std::string title =
        "FOUR-PILE GROUP UNDER A BRIDGE PIER, THREE-DIMENSIONAL ANALYSIS, ENGLISH UNITS";
    // The title is logged padded to 80 characters. This one has 78, so two blanks follow it before
    // the line ends. The subtraction is unsigned, so a title longer than 80 characters in the
    // example would wrap it round to a huge count; such a title would have to be cut first, as
    // reading() does.
    EXPECT_NE(log.find("\n\n            " + title + std::string(80 - title.size(), ' ') +
                       "\n\n\n     READING * TITLE AND VERSION\n"),
              std::string::npos);

    // Every section title of the file, cut to 80 characters; the title with
    // quotes and commas is 96 characters long.
    const std::vector<std::string> titles = {
        "CONTROL: UNITS, ANALYSIS TYPE, CAP, OPTIONS, CURVE FILES, KIPS, PLOT OUTPUT",
        "PILE CAP: LENGTH, WIDTH, THICKNESS, EQUIVALENT DIAMETER (FT), PASSIVE RESISTANCE",
        "LOAD CASES: COUNT, ENVELOPE OPTIONS, THEN THE RECORDS OF EACH CASE",
        "LOAD COMBINATIONS: COUNT, ENVELOPE OPTIONS, THEN THE RECORDS OF EACH ONE",
        "SETS OF DISTRIBUTED LOAD: POINTS OF EACH SET, DEPTH (FT) AND LOAD (LBS/IN)",
        "PILE ARRANGEMENT: CONNECTIONS, CURVES, SPRINGS, MULTIPLIERS, HEAD, ANGLES, GRND",
        "PILE PROPERTIES: \"NUMBER, SECTIONS\", 'INCREMENTS', LENGTH (FT), TYPE - THEN THE",
        "CROSS SECTIONS: ELASTIC PIPE, NONLINEAR CONCRETE SHAFT, TAPERED GENERAL SECTION",
        "SOIL LAYERS: NUMBER, CRITERION, TOP AND BOTTOM (FT), PROPERTIES AT TOP, BOTTOM",
        "P-Y CURVES TO PRINT: PILE, DEPTH (FT), NUMBER OF DEFLECTIONS, DEFLECTIONS (IN)",
        "INPUT P-Y CURVES: SETS, CURVES, DEPTH (FT), POINTS P (LBS/IN) AND Y (IN)",
        "GENERATED LOAD-SETTLEMENT CURVES: COUNT AND THE PILE OF EACH CURVE",
        "GENERATED TORQUE-ROTATION CURVES: COUNT AND THE PILE OF EACH CURVE",
        "USER AXIAL LOAD-SETTLEMENT CURVES: LOAD (LBS) AND SETTLEMENT (IN)",
        "USER TORQUE-ROTATION CURVES: TORQUE (LBS-IN) AND ROTATION (RAD)",
        "USER MOMENT-CURVATURE SETS: AXIAL LOAD (LBS), MOMENT (LBS-IN), CURVATURE (1/IN)",
        "SECTION MOMENT-CURVATURE DATA BY CROSS SECTION, BOTH BENDING AXES (1 IS ELASTIC)",
        "REDUCTION FACTORS ALONG DEPTH: SETS, DEPTH (FT), P-FACTOR AND Y-FACTOR",
        "SOIL MOVEMENT: DEPTH (FT), MOVEMENT ALONG Y AND Z (IN)",
        "CURVE DATA FILE: INCREMENTS, DEFLECTIONS OF THE P-Y CURVES, SECOND LIST",
    };
    // The first entry is written out because it has no padding; the other titles go through
    // reading(), which also cuts those of more than 80 characters.
    std::vector<std::string> want = {"     READING * TITLE AND VERSION"};
    for (const std::string& t : titles) want.push_back(reading(t));
    // Comparing the whole vectors finds a missing, an extra and a misplaced section title in one
    // step.
    EXPECT_EQ(reading_lines(log), want);
}

TEST_F(RdInputExample, LogOfTheMinimalExample) {
    ASSERT_EQ(read_input(kExamples + "row2d.dat"), 0);
    // A section that the control record does not ask for leaves no line in the log, so the list is
    // shorter than that of the other example. There is also one title instead of two for the
    // curve-set lists, because the torque-rotation part is not read in a two-dimensional run.
    const std::vector<std::string> want = {
        "     READING * TITLE AND VERSION",
        reading("CONTROL: UNITS, ANALYSIS TYPE, CAP AND OPTIONS"),
        reading("PILE CAP: LENGTH, WIDTH, THICKNESS (M)"),
        reading("LOAD CASES"),
        reading("LOAD COMBINATIONS"),
        reading("SETS OF DISTRIBUTED LOAD"),
        reading("PILE ROWS: CONNECTION, PILES, PROPERTY, SPACING (M), MULTIPLIERS, HEAD, SLOPE"),
        reading("PILE PROPERTIES"),
        reading("CROSS SECTIONS (MM)"),
        reading("SOIL LAYERS (M, KN/M**3, KPA)"),
        reading("GENERATED LOAD-SETTLEMENT CURVES"),
        reading("SECTION MOMENT-CURVATURE DATA"),
    };
    EXPECT_EQ(reading_lines(read_file("run.log")), want);
    // The headers come first in the results file.
    EXPECT_EQ(read_file("run.out").rfind("     Path to file locations      : " + kExamples +
                                             "\n     Name of input data file     : row2d.dat\n",
                                         0),
              0u);
}

// ---- a second run in the same process -------------------------------------------

TEST_F(RdInputExample, SmallerSecondRunStartsFromZeros) {
    // The order of the two examples is the point of the test. The larger input fills rows that the
    // smaller one never writes, so a value that survives in them can only have come from the first
    // run.
    ASSERT_EQ(read_input(kExamples + "group3d.dat"), 0);
    // Leftovers of the later steps must not survive either.
    PI = 3.0;
    NPYSETS = 1;
    NPILES = 4;
    PMULTP(3) = 0.5;
    ASSERT_EQ(read_input(kExamples + "row2d.dat"), 0);

    // The constant has single precision and is widened to double. Comparing with the double
    // literal 3.14159 would fail, because the two differ after about the seventh digit. The value
    // 3.0 stored above shows that the constant is set again on each read.
    EXPECT_EQ(PI, double(3.14159f));
    // This entry goes back to its preset of 1.0 and not to zero like the tables below. The two
    // kinds of reset have to be kept apart, since a factor of zero would cancel whatever it
    // multiplies.
    EXPECT_EQ(PMULTP(3), 1.0);
    EXPECT_EQ(NPYSETS, 0);
    EXPECT_EQ(NPILES, 0);
    EXPECT_EQ(GRPDIR(1), 1.0);
    EXPECT_EQ(KCAPPM, 0);
    EXPECT_EQ(CAPINC, 0);
    EXPECT_EQ(CAPDEQ, 0.0);
    EXPECT_EQ(KPYOP, 0);
    EXPECT_EQ(ULCAP3.view(), " KN");
    EXPECT_EQ(IENCLC(1), 0);
    EXPECT_TRUE(TITLE2.trimmed() == "MINIMAL TWO-DIMENSIONAL EXAMPLE");

    // Load cases: row 1 read again, rows 2 and 3 cleared.
    EXPECT_EQ(NCLOAD(1), 1);
    // Row 1 is used by both inputs. The first run stored 20000 in this place and the second has
    // zero there, so a reader that skipped zeros or merged the two records would be found out.
    EXPECT_EQ(CLOADS(1, 1, 4), 0.0);
    EXPECT_TRUE(LCNAME(2).blank());
    EXPECT_EQ(LCNTHUSR(2), 0);
    EXPECT_EQ(NCLOAD(2), 0);
    EXPECT_EQ(CLOADS(2, 2, 9), 0.0);
    EXPECT_EQ(DLROW(2, 1, 3), 0);
    EXPECT_EQ(STLEV(2, 2), 0.0);
    EXPECT_EQ(KPTDEF(3), 0);
    EXPECT_EQ(PTDATA(3, 2), 0.0);
    EXPECT_EQ(LCQSEL(3, 25), 0);

    // Combinations, distributed loads, piles, properties.
    EXPECT_EQ(NLCOMB, 0);
    EXPECT_TRUE(CBNAME(1).blank());
    EXPECT_EQ(NCCASE(1), 0);
    EXPECT_EQ(CFACT(1, 2), 0.0);
    EXPECT_EQ(CBRFBEND(1), 0.0);
    EXPECT_EQ(NDLSET, 0);
    EXPECT_EQ(NDLSPT(1), 0);
    EXPECT_EQ(DLSVAL(1, 2), 0.0);
    EXPECT_EQ(NPIL3D, 0);
    EXPECT_EQ(GRP3DI(4, 10), 0);
    EXPECT_EQ(GRP3DIN(4, 1), 0.0);
    EXPECT_EQ(GRP2DIN(3, 1), 0.0);
    EXPECT_EQ(NPROPI, 1);
    EXPECT_EQ(PRNSEC(2), 0);
    EXPECT_EQ(PRSBOT(2, 2), 0.0);

    // Sections and soil.
    EXPECT_EQ(NSECTI, 1);
    EXPECT_TRUE(SECNAM(2).blank());
    EXPECT_EQ(SECNLF(2), 0);
    EXPECT_EQ(SECNLI(2, 9), 0);
    EXPECT_EQ(SECNLV(2, 12), 0.0);
    EXPECT_EQ(SECLP1(2, 2, 2), 0.0);
    EXPECT_EQ(SECVAL(3, 32), 0.0);
    EXPECT_EQ(SECTAP(3), 0);
    EXPECT_EQ(NLAYERS, 2);
    EXPECT_EQ(XBOTI(3), 0.0);
    EXPECT_EQ(SOILIN(3, 2, 2), 0.0);

    // Absent sections.
    EXPECT_EQ(NPYCUR, 0);
    EXPECT_EQ(PYGROUP(2), 0);
    EXPECT_EQ(PYDEPTH(2, 4), 0.0);
    EXPECT_EQ(NPYSET, 0);
    EXPECT_EQ(NPYINC(1, 2), 0);
    EXPECT_EQ(PYINP(1, 2, 3), 0.0);
    EXPECT_EQ(LSGPI(2), 0);
    EXPECT_EQ(NTRGI, 0);
    EXPECT_EQ(TRGPI(2), 0);
    EXPECT_EQ(NLSUCV, 0);
    EXPECT_EQ(LSURAW(1, 1), 0.0);
    EXPECT_EQ(NTRUIN(1), 0);
    EXPECT_EQ(TRUTRW(1, 5), 0.0);
    EXPECT_EQ(NUMPST, 0);
    EXPECT_EQ(NUMPNP(1, 1), 0);
    EXPECT_EQ(UMPM(1, 1, 4), 0.0);
    EXPECT_EQ(NSMPC1(1), 0);
    EXPECT_EQ(SMPM1(1, 2, 0), 0.0);
    EXPECT_EQ(SMPC2(1, 1, 3), 0.0);
    EXPECT_EQ(NPMSET, 0);
    EXPECT_EQ(PMDEP(1, 2), 0.0);
    EXPECT_EQ(NSMOV, 0);
    EXPECT_EQ(SMOVY(1), 0.0);
    EXPECT_EQ(SMOVZ(2), 0.0);
    EXPECT_EQ(NPLINC, 0);
    EXPECT_EQ(NPLDPY, 0);
    EXPECT_EQ(PYPLTY(5), 0.0);
    EXPECT_EQ(NPLLST2, 0);
}

// ---- reading rules at the section level -----------------------------------------

// An input data file built from its sections; a test replaces the ones it needs.
struct Input {
    // Each key holds the text of one section, title line included, and an optional section that is
    // switched off is an empty string. The defaults form a valid run: SI units, two-dimensional
    // analysis, one load case with one load, and counts of 0 elsewhere. A test that switches on a
    // control item must also supply the section that the item brings in, or the reader takes the
    // next title for its data.
    std::map<std::string, std::string> part = {
        {"title", "SMALL RUN\nSECOND TITLE\n"},
        {"ctrl", "CONTROL\n2 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"},
        {"cap", "PILE CAP\n1.0 1.0 1.0 0.0 0.0 0\n"},
        {"cases",
         "LOAD CASES\n1 0 0 1 0\n"
         "0 0 0 1 0 100 100\n1.0E-5 1.0E-5 1.0 0.01\nCASE ONE\n0 0 0 0 0 0 0 0\n"
         "1 1 1.0 0 0.0 0.0 0 0 0\n0\n"
         "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n"
         "1\n100.0 10.0 0 0 0 0 0 0 0\n0\n0\n"},
        {"combs", "LOAD COMBINATIONS\n0 0 0 1 0\n"},
        {"dls", "DISTRIBUTED LOADS\n0\n"},
        {"piles", "PILE ROWS\n0\n"},
        {"props", "PILE PROPERTIES\n0\n"},
        {"sects", "CROSS SECTIONS\n0\n"},
        {"soil", "SOIL LAYERS\n0\n"},
        {"pyprt", ""},
        {"pyin", ""},
        {"lists", "CURVE SETS\n0\n"},
        {"lsusr", ""},
        {"trusr", ""},
        {"mpset", ""},
        {"secmp", ""},
        {"pmult", ""},
        {"smov", ""},
        {"plopt", ""},
    };
    std::string text() const {
        // The order is spelled out because a map iterates in alphabetical order of its keys, which
        // is not the order of the sections in an input file. A key missing from this list is
        // silently ignored, so a misspelt key in a test leaves the input unchanged. A new section
        // has to be added both here and in the map.
        std::string t;
        for (const char* k : {"title", "ctrl", "cap", "cases", "combs", "dls", "piles", "props",
                              "sects", "soil", "pyprt", "pyin", "lists", "lsusr", "trusr",
                              "mpset", "secmp", "pmult", "smov", "plopt"})
            t += part.at(k);
        return t;
    }
};

std::string control_with(int item, int value) {
    // The starting values are those of the default control record. Items are counted from 1, as in
    // the messages of the reader, and have to lie within 1 to 21 because the index is not checked.
    std::vector<int> c = {2, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    c[item - 1] = value;
    std::string s = "CONTROL\n";
    for (int v : c) s += std::to_string(v) + " ";
    // The record ends in a blank before its newline. Records that depend on a control item can be
    // appended to the result, but a fault case that names the control record as its line writes
    // the record out by hand, since the lines are compared character by character.
    return s + "\n";
}

class RdInputRules : public ::testing::Test {
protected:
    TempDir dir;
};

TEST_F(RdInputRules, SoilRecordTakesItsCountOfValuesFromOneLine) {
    Input in;
    in.part["soil"] =
        "SOIL LAYERS\n1\n1 1\n0.0 30.0\n2 3\n"
        "110.0 500.0 0.0 7.0 7.0\n"
        "120.0 600.0 0.0\n";
    ASSERT_EQ(read_text(in.text()), 0);
    EXPECT_EQ(SOILIN(1, 1, 3), 0.0);
    EXPECT_EQ(SOILIN(1, 1, 4), 0.0);
    EXPECT_EQ(SOILIN(1, 2, 1), 120.0);
    EXPECT_EQ(SOILIN(1, 2, 2), 600.0);
    EXPECT_EQ(NLSGI, 0);
}

// Two records of no values still take up two lines, which are blank here. If the reader did not
// consume them, a blank line would be taken for the title of the next section, and the last title
// in the log would not be "CURVE SETS".
TEST_F(RdInputRules, SoilRecordOfNoValuesIsStillItsOwnLine) {
    Input in;
    in.part["soil"] = "SOIL LAYERS\n1\n1 1\n0.0 30.0\n2 0\n\n\n";
    ASSERT_EQ(read_text(in.text()), 0);
    EXPECT_EQ(NLPRPI(1), 0);
    EXPECT_EQ(reading_lines(read_file("run.log")).back(), reading("CURVE SETS"));
}

// Two levels are announced and each one is read from a line of its own. The first line offers
// three values and gives only 0.5; the second level is therefore 1.5 and not 0.7, and the third
// place stays zero.
TEST_F(RdInputRules, ExtraValuesOfAStiffnessLevelAreSkipped) {
    Input in;
    in.part["cases"] =
        "LOAD CASES\n1 0 0 1 0\n"
        "0 0 0 1 0 100 100\n1.0E-5 1.0E-5 1.0 0.01\nCASE ONE\n0 0 0 0 0 0 0 0\n"
        "1 1 1.0 0 0.0 0.0 0 0 0\n0\n"
        "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n"
        "0\n0\n2\n0.5 0.7 0.9\n1.5\n";
    ASSERT_EQ(read_text(in.text()), 0);
    EXPECT_EQ(NSTLEV(1), 2);
    EXPECT_EQ(STLEV(1, 1), 0.5);
    EXPECT_EQ(STLEV(1, 2), 1.5);
    EXPECT_EQ(STLEV(1, 3), 0.0);
}

// Value 3 in item 8 of the control record brings in the record with the two direction components.
// Nothing stands between its two commas, and such a null value leaves the variable as it was, so
// the second component keeps the 1.0 that was set before the read.
TEST_F(RdInputRules, NullDirectionComponentKeepsItsPreset) {
    Input in;
    in.part["ctrl"] = control_with(8, 3) + "0.25,,\n";
    ASSERT_EQ(read_text(in.text()), 0);
    EXPECT_EQ(GRPDIR(1), 0.25);
    EXPECT_EQ(GRPDIR(2), 1.0);
}

TEST_F(RdInputRules, FlexibleCapRecordAndUnusedBlock) {
    Input in;
    in.part["ctrl"] = control_with(4, 2);
    in.part["cap"] = "PILE CAP\n12.0 8.0 2.5 0.0 0.0 1\n2\n1\n9.9\n0\n-1.5 2.5 6 4 3.6E6 0.2\n";
    ASSERT_EQ(read_text(in.text()), 0);
    EXPECT_EQ(KCAPPM, 0);
    EXPECT_EQ(FCXREF, -1.5);
    EXPECT_EQ(FCYREF, 2.5);
    EXPECT_EQ(FCNX, 6);
    EXPECT_EQ(FCNY, 4);
    EXPECT_EQ(FCEMOD, 3.6e6);
    EXPECT_EQ(FCPOIS, 0.2);
}

// An analysis type other than 2 or 3 has no pile arrangement and no
// analysis: it is refused at its item of the control record, before any
// section after it is read.
TEST_F(RdInputRules, OtherAnalysisTypeIsRefusedAtItsItem) {
    Input in;
    in.part["ctrl"] = control_with(2, 4);
    in.part["piles"] = "PILE ARRANGEMENT\n";
    ASSERT_EQ(read_text(in.text()), IERR_READ);
    EXPECT_EQ(test::lines_of(read_file("run.log")).back(),
              "     INPUT ERROR IN SECTION S2 (CONTROL RECORD), LINE 4, ITEM 2: KANTYP (THE ANALYSIS TYPE) = 4: "
              "IT MUST BE 2 OR 3");
    EXPECT_EQ(NPIL2D, 0);
    EXPECT_EQ(NPIL3D, 0);
    EXPECT_EQ(NPROPI, 0);
}

TEST_F(RdInputRules, NonlinearSectionWithoutBars) {
    Input in;
    in.part["sects"] =
        "CROSS SECTIONS\n1\n0 0 0 1\nSHAFT\n"
        "30.0 706.9 39761.0 39761.0 1.0E11 9.0E6 150000.0 3.6E6\n"
        "2 0.0 0.0 30.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n"
        "0.0 4000.0 29.0E6 60000.0 0.0 0.0 0 0 0 0\n"
        "NONE\n"
        "0 0 0 0 0 0.79 1.0 3.0 29.0E6 60000.0 0\n"
        "0 0 0 0 0 0 0.0 0.0 0.0 0.0\n"
        "0 0 0 0 0 0.0 0.0 0.0 0.0 0.0\n"
        "0 0 0 0.0 0.0\n"
        "0 0 7 8 0 0 0 0 0.0 0.0 0.0\n";
    in.part["secmp"] = "SECTION CURVES\n0\n";
    ASSERT_EQ(read_text(in.text()), 0);
    EXPECT_EQ(SECNLI(1, 9), 0);
    EXPECT_EQ(SECNLI(1, 21), 0);
    EXPECT_EQ(SECNLI(1, 22), 0);
    // The index follows from counting the integers through the records. The type is entry 0, and
    // the next records add 4, 6, 6, 5 and 3 integers, which makes 24. The last record continues at
    // 25, so its third and fourth items, 7 and 8, are entries 27 and 28. With no bars, no bar
    // coordinates may be read in between, or this count would shift.
    EXPECT_EQ(SECNLI(1, 27), 7);
    EXPECT_EQ(SECNLI(1, 28), 8);
    EXPECT_EQ(SECVAL(1, 32), 1.0e11);
}

// ---- faults that end the run -----------------------------------------------------

struct FaultCase {
    // The label becomes the last part of the test name, so it has to be unique and made of letters
    // and digits, as the test library requires for parameter names.
    const char* label;
    // Pairs of a key of Input::part and the text that replaces that section; sections not named
    // keep their defaults. An empty text removes a section, which EndOfFileInsideARead uses to
    // make the file stop in the middle of a load record.
    std::vector<std::pair<std::string, std::string>> parts;
    // The expected status: IERR_LIMIT for a count beyond its table, IERR_REFERENCE for a number
    // that names an entry which does not exist, and IERR_READ for text that cannot be read, an
    // early end of the file, or a value that is refused.
    int code;
    // The whole line has to match, blanks included, and the first match in the file counts. A
    // short line such as "1" or "0" also occurs in the load case section, so the cases that need
    // one indent it: "  1" and "  0" are values like any other to the reader but are unique as
    // text.
    const char* at;       // the line the message names
    const char* message;  // what follows "LINE n" in the message
};

// The test library finds this function by its name and argument type and uses it to show the
// parameter. Without it the parameter would be printed as a dump of the bytes of the structure.
void PrintTo(const FaultCase& c, std::ostream* os) { *os << c.label; }

class RdInputFaults : public ::testing::TestWithParam<FaultCase> {
protected:
    TempDir dir;
};

// The first seven records of a load case, up to the 25 pile flags. The counts of concentrated
// loads, distributed rows and stiffness levels come next, each followed by its records, and a test
// appends them as it needs: "0\n102\n" gives no loads and then a count of rows beyond the table.
const std::string kCaseHead =
    "0 0 0 1 0 100 100\n1.0E-5 1.0E-5 1.0 0.01\nCASE ONE\n0 0 0 0 0 0 0 0\n"
    "1 1 1.0 0 0.0 0.0 0 0 0\n0\n1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n";
// The same for a combination: seven records, after which come the number of its load cases and one
// line with case and factor for each. The fourth record holds the two resistance factors, which
// must be above 0, so they are 1.0 here.
const std::string kCombHead =
    "0 0 0 1 0 100 100\n1.0E-5 1.0E-5 1.0 0.01\nCOMBINATION ONE\n1.0 1.0 1\n"
    "1 1 0 0.0 0.0 0 0 0\n0\n1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n";
// One elastic section without its count. The last item of the record that begins with 1.1E7 is 0,
// meaning that the section is not tapered; with a 1 there, two records for the bottom would
// follow, as in the case TaperedBottomArea.
const std::string kElastic =
    "1 0 1 0\nPIPE\n24.0 23.0 0 0 0 0 0 0\n1.1E7 36.9 2549.4 2549.4 0 5.7E10 9.9E6 4.0E5 2.9E7 0 0\n"
    "0 0 0.5 0 0\nNONE\n";

// One pile row, one property of one section, one elastic cross section: a
// valid set of references that a case replaces one part of.
const std::string kPileRow = "2 1 1 0 0 0 0\n0.0 3.0 1.0 1.0 1.0\n0.0 0.0 0.0 0.0\n";
// One property with a single section. The record "10 50.0 1" gives 10 increments, a length of 50
// and the type, and the last one runs from 0 to 50 in cross section 1. That number has to exist in
// the cross section table, so this text belongs together with kOneSection.
const std::string kProperty = "PILE PROPERTIES\n1\n1 1\n10 50.0 1\n0.0 50.0 1\n";
// Built from kElastic, which has to stay above it: constants in one source file are initialised in
// the order of their definition, and the other way round this would append a string that is not
// yet constructed.
const std::string kOneSection = "CROSS SECTIONS\n1\n" + kElastic;
// A nonlinear section of user-defined bending stiffness whose first-axis set
// is `set` (the third integer of its last record).
std::string user_ei_section(int set) {
    // The type 10 at the start of the second data record makes this a section with user-defined
    // stiffness. The case that uses it repeats the last record literally as the line to look for,
    // so a change in the number or the spacing of the items here has to be made there as well.
    return "CROSS SECTIONS\n1\n0 0 0 1\nUSER EI\n30.0 706.9 39761.0 39761.0 1.0E11 9.0E6 0 3.6E6\n"
           "10 0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0 0\nNONE\n0 0 0 0 0 0 0 0 0 0 0\n"
           "0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0\n0 0 " +
           std::to_string(set) + " 0 0 0 0 0 0.0 0.0 0.0\n";
}
std::vector<std::pair<std::string, std::string>> with_pile(
    const std::string& row, std::vector<std::pair<std::string, std::string>> more = {}) {
    // The four sections only work together: the row names property 1, the property names cross
    // section 1, and a file with a cross section also needs the section of moment-curvature data,
    // here with a count of 0.
    std::vector<std::pair<std::string, std::string>> parts = {
        {"piles", "PILE ROWS\n1\n" + row},
        {"props", kProperty},
        {"sects", kOneSection},
        {"secmp", "SECTION CURVES\n0\n"}};
    for (auto& p : more) {
        // A section from the caller takes the place of the base text with the same key, and one
        // with a new key is appended. The result therefore names each section once, and what the
        // caller gives wins over the base.
        bool replaced = false;
        for (auto& q : parts)
            if (q.first == p.first) q.second = p.second, replaced = true;
        if (!replaced) parts.push_back(p);
    }
    return parts;
}

TEST_P(RdInputFaults, EndsTheRunWithAMessage) {
    const FaultCase& c = GetParam();
    Input in;
    // The assignment replaces whole sections, title line included, so the text of a case always
    // starts with a title. The line number is worked out below from the finished text and moves
    // along when the defaults change.
    for (const auto& [k, v] : c.parts) in.part[k] = v;
    const std::string text = in.text();
    EXPECT_EQ(read_text(text), c.code);

    // The line the message names.
    int line = 0;
    const std::vector<std::string> lines = test::lines_of(text);
    for (std::size_t i = 0; i < lines.size(); ++i)
        if (lines[i] == c.at) {
            line = static_cast<int>(i) + 1;
            break;
        }
    ASSERT_GT(line, 0) << c.at;
    const std::string want = std::string("LINE ") + std::to_string(line) + c.message;

    // The message is the last line of the log: the reader stopped at once.
    const std::vector<std::string> log = test::lines_of(read_file("run.log"));
    ASSERT_FALSE(log.empty());
    const std::string& last = log.back();
    // The number of the section is left open here, so the cases need not state it. The tests that
    // compare the whole message, such as OtherAnalysisTypeIsRefusedAtItsItem, check the number and
    // the name of the section.
    EXPECT_EQ(last.rfind("     INPUT ERROR IN SECTION S", 0), 0u) << last;
    EXPECT_NE(last.find(want), std::string::npos) << last << "\nwanted: " << want;
}

// Most limit cases use a count just above the limit, so a bound that is off by one shows up. In
// CaseIncrementAtTheLastBit the increment is 2 to the power -53: added to 1.0 it is rounded away,
// so load steps close to the full load would stop advancing, and the message asks for a value
// above it. CurveFileWithOneDeflection and GeneratedCurvePile rely on indented lines. A new case
// needs its own label and a line whose first occurrence is the intended one.
INSTANTIATE_TEST_SUITE_P(
    RdInput, RdInputFaults,
    ::testing::Values(
        FaultCase{"MalformedInteger",
                  {{"cases", "LOAD CASES\n2.5 0 0 1 0\n"}},
                  IERR_READ,
                  "2.5 0 0 1 0",
                  ", ITEM 1: INTEGER EXPECTED, FOUND '2.5'"},
        FaultCase{"MalformedReal",
                  {{"cap", "PILE CAP\n1.0 1.0 X1 0.0 0.0 0\n"}},
                  IERR_READ,
                  "1.0 1.0 X1 0.0 0.0 0",
                  ", ITEM 3: REAL NUMBER EXPECTED, FOUND 'X1'"},
        FaultCase{"MalformedLongValue",
                  {{"cap", "PILE CAP\n1.0 1.0 X123456789012345678901234567890123456789012345 0 0 0\n"}},
                  IERR_READ,
                  "1.0 1.0 X123456789012345678901234567890123456789012345 0 0 0",
                  ", ITEM 3: REAL NUMBER EXPECTED, FOUND 'X123456789012345678901234567890123456789'..."},
        FaultCase{"MalformedControl",
                  {{"ctrl", "CONTROL\n2 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 YES 0 0 0 0\n"}},
                  IERR_READ,
                  "2 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 YES 0 0 0 0",
                  ", ITEM 17: INTEGER EXPECTED, FOUND 'YES'"},
        // Conversions, labels and default soil parameters exist for units 1 and 2.
        FaultCase{"UnitSystemZero",
                  {{"ctrl", "CONTROL\n0 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"}},
                  IERR_READ,
                  "0 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
                  ", ITEM 1: IUNITS = 0: THE UNIT SYSTEM MUST BE 1 (ENGLISH) OR 2 (SI)"},
        FaultCase{"UnitSystemThree",
                  {{"ctrl", "CONTROL\n3 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"}},
                  IERR_READ,
                  "3 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0",
                  ", ITEM 1: IUNITS = 3: THE UNIT SYSTEM MUST BE 1 (ENGLISH) OR 2 (SI)"},
        FaultCase{"EndOfFileInsideARead",
                  {{"cases", "LOAD CASES\n1 0 0 1 0\n" + kCaseHead + "1\n100.0 10.0\n"},
                   {"combs", ""}, {"dls", ""}, {"piles", ""}, {"props", ""}, {"sects", ""},
                   {"soil", ""}, {"lists", ""}},
                  IERR_READ,
                  "100.0 10.0",
                  ": END OF FILE, REAL NUMBER EXPECTED (ITEM 3 OF THE READ)"},
        FaultCase{"LoadCases",
                  {{"cases", "LOAD CASES\n101 0 0 1 0\n"}},
                  IERR_LIMIT,
                  "101 0 0 1 0",
                  ", ITEM 1: NLCASE = 101 EXCEEDS ITS TABLE LIMIT OF 100"},
        FaultCase{"ConcentratedLoads",
                  {{"cases", "LOAD CASES\n1 0 0 1 0\n" + kCaseHead + "101\n"}},
                  IERR_LIMIT,
                  "101",
                  ", ITEM 1: NCLOAD = 101 EXCEEDS ITS TABLE LIMIT OF 100"},
        FaultCase{"DistributedRows",
                  {{"cases", "LOAD CASES\n1 0 0 1 0\n" + kCaseHead + "0\n102\n"}},
                  IERR_LIMIT,
                  "102",
                  ", ITEM 1: NDLROW = 102 EXCEEDS ITS TABLE LIMIT OF 100"},
        FaultCase{"StiffnessLevels",
                  {{"cases", "LOAD CASES\n1 0 0 1 0\n" + kCaseHead + "0\n0\n26\n"}},
                  IERR_LIMIT,
                  "26",
                  ", ITEM 1: NSTLEV = 26 EXCEEDS ITS TABLE LIMIT OF 25"},
        FaultCase{"Combinations",
                  {{"combs", "LOAD COMBINATIONS\n101 0 0 1 0\n"}},
                  IERR_LIMIT,
                  "101 0 0 1 0",
                  ", ITEM 1: NLCOMB = 101 EXCEEDS ITS TABLE LIMIT OF 100"},
        FaultCase{"CasesOfACombination",
                  {{"combs", "LOAD COMBINATIONS\n1 0 0 1 0\n" + kCombHead + "101\n"}},
                  IERR_LIMIT,
                  "101",
                  ", ITEM 1: NCCASE = 101 EXCEEDS ITS TABLE LIMIT OF 100"},
        // The capacity ratios of a combination divide by its resistance factors.
        FaultCase{"CombinationBendingResistanceZero",
                  {{"combs", "LOAD COMBINATIONS\n1 0 0 1 0\n0 0 0 1 0 100 100\n"
                             "1.0E-5 1.0E-5 1.0 0.01\nCOMBINATION ONE\n0.0 1.0 1\n"}},
                  IERR_READ,
                  "0.0 1.0 1",
                  ", ITEM 1: CBRFBEND = 0: THE BENDING RESISTANCE FACTOR MUST BE ABOVE 0"},
        FaultCase{"CombinationShearResistanceNegative",
                  {{"combs", "LOAD COMBINATIONS\n1 0 0 1 0\n0 0 0 1 0 100 100\n"
                             "1.0E-5 1.0E-5 1.0 0.01\nCOMBINATION ONE\n0.9 -0.75 1\n"}},
                  IERR_READ,
                  "0.9 -0.75 1",
                  ", ITEM 2: CBRFSHEAR = -0.75: THE SHEAR RESISTANCE FACTOR MUST BE ABOVE 0"},
        FaultCase{"DistributedLoadSets",
                  {{"dls", "DISTRIBUTED LOADS\n2501\n"}},
                  IERR_LIMIT,
                  "2501",
                  ", ITEM 1: NDLSET = 2501 EXCEEDS ITS TABLE LIMIT OF 2500"},
        FaultCase{"DistributedLoadPoints",
                  {{"dls", "DISTRIBUTED LOADS\n1\n102\n"}},
                  IERR_LIMIT,
                  "102",
                  ", ITEM 1: NDLSPT = 102 EXCEEDS ITS TABLE LIMIT OF 101"},
        FaultCase{"PileRows",
                  {{"piles", "PILE ROWS\n2501\n"}},
                  IERR_LIMIT,
                  "2501",
                  ", ITEM 1: NPIL2D = 2501 EXCEEDS ITS TABLE LIMIT OF 2500"},
        FaultCase{"Piles",
                  {{"ctrl", control_with(2, 3)}, {"piles", "PILES\n2501\n"}},
                  IERR_LIMIT,
                  "2501",
                  ", ITEM 1: NPIL3D = 2501 EXCEEDS ITS TABLE LIMIT OF 2500"},
        FaultCase{"PileProperties",
                  {{"props", "PILE PROPERTIES\n51\n"}},
                  IERR_LIMIT,
                  "51",
                  ", ITEM 1: NPROPI = 51 EXCEEDS ITS TABLE LIMIT OF 50"},
        FaultCase{"PropertySections",
                  {{"props", "PILE PROPERTIES\n1\n1 21\n"}},
                  IERR_LIMIT,
                  "1 21",
                  ", ITEM 2: PRNSEC = 21 EXCEEDS ITS TABLE LIMIT OF 20"},
        FaultCase{"CrossSections",
                  {{"sects", "CROSS SECTIONS\n101\n"}},
                  IERR_LIMIT,
                  "101",
                  ", ITEM 1: NSECTI = 101 EXCEEDS ITS TABLE LIMIT OF 100"},
        FaultCase{"Bars",
                  {{"sects",
                    "CROSS SECTIONS\n1\n0 0 0 1\nSHAFT\n1 1 1 1 1 1 1 1\n2 0 0 0 0 0 0 0 0 0 0\n"
                    "0 0 0 0 0 0 0 0 0 0\nNONE\n0 0 0 0 101 0 0 0 0 0 0\n"}},
                  IERR_LIMIT,
                  "0 0 0 0 101 0 0 0 0 0 0",
                  ", ITEM 5: NUMBER OF BARS = 101 EXCEEDS ITS TABLE LIMIT OF 100"},
        FaultCase{"SoilLayers",
                  {{"soil", "SOIL LAYERS\n21\n"}},
                  IERR_LIMIT,
                  "21",
                  ", ITEM 1: NLAYERS = 21 EXCEEDS ITS TABLE LIMIT OF 20"},
        FaultCase{"SoilRecords",
                  {{"soil", "SOIL LAYERS\n1\n1 1\n0.0 10.0\n3 9\n"}},
                  IERR_LIMIT,
                  "3 9",
                  ", ITEM 1: NLPNTI = 3 EXCEEDS ITS TABLE LIMIT OF 2"},
        FaultCase{"SoilValues",
                  {{"soil", "SOIL LAYERS\n1\n1 1\n0.0 10.0\n2 11\n"}},
                  IERR_LIMIT,
                  "2 11",
                  ", ITEM 2: NLPRPI = 11 EXCEEDS ITS TABLE LIMIT OF 10"},
        FaultCase{"PrintedCurves",
                  {{"ctrl", control_with(11, 1)}, {"pyprt", "P-Y CURVES TO PRINT\n51\n"}},
                  IERR_LIMIT,
                  "51",
                  ", ITEM 1: NPYCUR = 51 EXCEEDS ITS TABLE LIMIT OF 50"},
        FaultCase{"PrintedDeflections",
                  {{"ctrl", control_with(11, 1)}, {"pyprt", "P-Y CURVES TO PRINT\n1\n1 5.0\n26\n"}},
                  IERR_LIMIT,
                  "26",
                  ", ITEM 1: NPYUSR = 26 EXCEEDS ITS TABLE LIMIT OF 25"},
        FaultCase{"InputCurvesOfASet",
                  {{"ctrl", control_with(5, 1)}, {"pyin", "INPUT P-Y CURVES\n1\n1 21\n"}},
                  IERR_LIMIT,
                  "1 21",
                  ", ITEM 2: NPYINC = 21 EXCEEDS ITS TABLE LIMIT OF 20"},
        FaultCase{"InputCurvePoints",
                  {{"ctrl", control_with(5, 1)}, {"pyin", "INPUT P-Y CURVES\n1\n1 1\n0.0\n51\n"}},
                  IERR_LIMIT,
                  "51",
                  ", ITEM 1: NPYINC = 51 EXCEEDS ITS TABLE LIMIT OF 50"},
        FaultCase{"GeneratedCurves",
                  {{"lists", "CURVE SETS\n51\n"}},
                  IERR_LIMIT,
                  "51",
                  ", ITEM 1: NLSGI = 51 EXCEEDS ITS TABLE LIMIT OF 50"},
        FaultCase{"GeneratedTorqueCurves",
                  {{"ctrl", control_with(2, 3)}, {"piles", "PILES\n0\n"},
                   {"lists", "CURVE SETS\n0\nTORQUE CURVE SETS\n51\n"}},
                  IERR_LIMIT,
                  "51",
                  ", ITEM 1: NTRGI = 51 EXCEEDS ITS TABLE LIMIT OF 50"},
        FaultCase{"UserAxialPoints",
                  {{"ctrl", control_with(6, 1)}, {"lsusr", "USER AXIAL CURVES\n1\n1 51\n"}},
                  IERR_LIMIT,
                  "1 51",
                  ", ITEM 2: NLSUIN = 51 EXCEEDS ITS TABLE LIMIT OF 50"},
        FaultCase{"UserTorqueCurves",
                  {{"ctrl", control_with(7, 1)}, {"trusr", "USER TORQUE CURVES\n51\n"}},
                  IERR_LIMIT,
                  "51",
                  ", ITEM 1: NTRUCV = 51 EXCEEDS ITS TABLE LIMIT OF 50"},
        FaultCase{"MomentCurvatureSets",
                  {{"ctrl", control_with(9, 1)}, {"mpset", "M-PHI SETS\n151\n"}},
                  IERR_LIMIT,
                  "151",
                  ", ITEM 1: NUMPST = 151 EXCEEDS ITS TABLE LIMIT OF 150"},
        FaultCase{"MomentCurvaturePoints",
                  {{"ctrl", control_with(9, 1)}, {"mpset", "M-PHI SETS\n1\n1 1\n0.0\n5 201\n"}},
                  IERR_LIMIT,
                  "5 201",
                  ", ITEM 2: NUMPNP = 201 EXCEEDS ITS TABLE LIMIT OF 200"},
        FaultCase{"SectionCurveEntries",
                  {{"sects", "CROSS SECTIONS\n1\n" + kElastic}, {"secmp", "SECTION M-PHI\n101\n"}},
                  IERR_LIMIT,
                  "101",
                  ", ITEM 1: NSMPH = 101 EXCEEDS ITS TABLE LIMIT OF 100"},
        FaultCase{"SectionCurvesSecondAxis",
                  {{"ctrl", control_with(2, 3)}, {"piles", "PILES\n0\n"},
                   {"lists", "CURVE SETS\n0\nTORQUE CURVE SETS\n0\n"},
                   {"sects", "CROSS SECTIONS\n1\n" + kElastic},
                   {"secmp", "SECTION M-PHI\n1\n1 0\n1 26\n"}},
                  IERR_LIMIT,
                  "1 26",
                  ", ITEM 2: NSMPC2 = 26 EXCEEDS ITS TABLE LIMIT OF 25"},
        FaultCase{"ReductionFactorPoints",
                  {{"ctrl", control_with(18, 1)}, {"pmult", "P-MULTIPLIERS\n1\n1 51\n"}},
                  IERR_LIMIT,
                  "1 51",
                  ", ITEM 2: PMNPT = 51 EXCEEDS ITS TABLE LIMIT OF 50"},
        FaultCase{"SoilMovementPoints",
                  {{"ctrl", control_with(19, 1)}, {"smov", "SOIL MOVEMENT\n26\n"}},
                  IERR_LIMIT,
                  "26",
                  ", ITEM 1: NSMOV = 26 EXCEEDS ITS TABLE LIMIT OF 25"},
        FaultCase{"CurveFileDeflections",
                  {{"ctrl", control_with(20, 1)}, {"plopt", "CURVE FILE\n10 1 0\n26\n"}},
                  IERR_LIMIT,
                  "26",
                  ", ITEM 1: NPLDPY = 26 EXCEEDS ITS TABLE LIMIT OF 25"},
        // Counts that size a table and values the reader cannot accept.
        FaultCase{"PropertyIncrements",
                  with_pile(kPileRow, {{"props", "PILE PROPERTIES\n1\n1 1\n101 50.0 1\n"}}),
                  IERR_LIMIT,
                  "101 50.0 1",
                  ", ITEM 1: PRNINC = 101 EXCEEDS ITS TABLE LIMIT OF 100"},
        FaultCase{"PropertyWithoutIncrements",
                  with_pile(kPileRow, {{"props", "PILE PROPERTIES\n1\n1 1\n0 50.0 1\n"}}),
                  IERR_READ,
                  "0 50.0 1",
                  ", ITEM 1: PRNINC = 0 MUST BE AT LEAST 1"},
        FaultCase{"CapIncrements",
                  {{"ctrl", control_with(3, 2)},
                   {"cap", "PILE CAP\n1.0 1.0 1.0 0.0 0.0 0\n1 0 101 0.0 0.0 0.0\n"}},
                  IERR_LIMIT,
                  "1 0 101 0.0 0.0 0.0",
                  ", ITEM 3: CAPINC = 101 EXCEEDS ITS TABLE LIMIT OF 100"},
        FaultCase{"SpringCapWithoutIncrements",
                  {{"ctrl", control_with(3, 2)},
                   {"cap", "PILE CAP\n1.0 1.0 1.0 0.0 0.0 0\n1 0 0 0.0 0.0 0.0\n"}},
                  IERR_READ,
                  "1 0 0 0.0 0.0 0.0",
                  ", ITEM 3: CAPINC = 0 MUST BE AT LEAST 1"},
        FaultCase{"CurveFileWithoutIncrements",
                  {{"ctrl", control_with(20, 1)}, {"plopt", "CURVE FILE\n0 0 0\n"}},
                  IERR_READ,
                  "0 0 0",
                  ", ITEM 1: NPLINC = 0 MUST BE AT LEAST 1"},
        FaultCase{"CurveFileWithOneDeflection",
                  {{"ctrl", control_with(20, 1)}, {"plopt", "CURVE FILE\n10 1 0\n  1\n0.5\n"}},
                  IERR_READ,
                  "  1",
                  ", ITEM 1: NPLDPY = 1: A LIST OF DEFLECTIONS NEEDS AT LEAST 2 VALUES"},
        // Load increments that never reach the full load, per case and per
        // combination.
        FaultCase{"CaseIncrementAtTheLastBit",
                  {{"cases", "LOAD CASES\n1 0 0 1 0\n0 0 0 1 0 100 100\n"
                             "1.0E-6 1.0E-6 1.1102230246251565E-16 0.5\n"}},
                  IERR_READ,
                  "1.0E-6 1.0E-6 1.1102230246251565E-16 0.5",
                  ", ITEM 3: FINC = 1.11022E-16: THE LOAD INCREMENT MUST EXCEED 1.11022E-16 FOR "
                  "THE LOAD STEPS TO REACH THE FULL LOAD"},
        FaultCase{"CombinationSmallestIncrement",
                  {{"combs", "LOAD COMBINATIONS\n1 0 0 1 0\n0 0 0 1 0 100 100\n"
                             "1.0E-6 1.0E-6 0.5 0.0\n"}},
                  IERR_READ,
                  "1.0E-6 1.0E-6 0.5 0.0",
                  ", ITEM 4: FINCMIN = 0: THE SMALLEST LOAD INCREMENT MUST EXCEED 1.11022E-16 FOR "
                  "THE LOAD STEPS TO REACH THE FULL LOAD"},
        // Section values the analysis divides by.
        FaultCase{"PropertyLength",
                  with_pile(kPileRow, {{"props", "PILE PROPERTIES\n1\n1 1\n10 -1.0E-3 1\n"}}),
                  IERR_READ,
                  "10 -1.0E-3 1",
                  ", ITEM 2: PRLEN = -0.001: THE PILE LENGTH MUST BE ABOVE 0"},
        FaultCase{"TaperedBottomArea",
                  with_pile(kPileRow,
                            {{"sects", "CROSS SECTIONS\n1\n1 0 1 0\nPIPE\n24.0 23.0 0 0 0 0 0 0\n"
                                       "1.1E7 36.9 2549.4 2549.4 0 5.7E10 9.9E6 4.0E5 2.9E7 0 1\n"
                                       "24.0 23.0 0 0 0 0 0 0\n"
                                       "1.1E7 0.0 2549.4 2549.4 0 5.7E10 9.9E6 4.0E5 2.9E7 0\n"
                                       "0 0 0.5 0 0\nNONE\n"}}),
                  IERR_READ,
                  "1.1E7 0.0 2549.4 2549.4 0 5.7E10 9.9E6 4.0E5 2.9E7 0",
                  ", ITEM 2: AREA AT THE BOTTOM = 0 OF CROSS SECTION 1, USED BY SECTION 1 OF PILE "
                  "PROPERTY 1, MUST BE ABOVE 0"},
        FaultCase{"NonlinearSectionModulus",
                  with_pile(kPileRow,
                            {{"sects",
                              "CROSS SECTIONS\n1\n0 0 0 1\nUSER EI\n"
                              "30.0 706.9 39761.0 39761.0 1.0E11 9.0E6 0 -1.0\n"
                              "10 0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0 0\nNONE\n"
                              "0 0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0 0 0 0 0 0\n"
                              "0 0 0 0 0 0 0 0 0 0\n0 0 0 0 0\n0 0 0 0 0 0 0 0 0.0 0.0 0.0\n"}}),
                  IERR_READ,
                  "30.0 706.9 39761.0 39761.0 1.0E11 9.0E6 0 -1.0",
                  ", ITEM 8: YOUNG'S MODULUS = -1 OF CROSS SECTION 1, USED BY SECTION 1 OF PILE "
                  "PROPERTY 1, MUST BE ABOVE 0"},
        // Moment-curvature curves whose stiffness would divide by zero.
        FaultCase{"MomentCurvatureOfOnePoint",
                  {{"ctrl", control_with(9, 1)}, {"mpset", "M-PHI SETS\n1\n1 1\n0.0\n5 1\n"}},
                  IERR_READ,
                  "5 1",
                  ", ITEM 2: 1 POINT: A MOMENT-CURVATURE CURVE NEEDS AT LEAST 2 POINTS"},
        FaultCase{"MomentCurvatureSecondCurvature",
                  {{"ctrl", control_with(9, 1)},
                   {"mpset", "M-PHI SETS\n1\n1 1\n0.0\n5 3\n0.0 0.0\n5.0E6 0.0\n"}},
                  IERR_READ,
                  "5.0E6 0.0",
                  ", ITEM 2: CURVATURE = 0: THE SECOND CURVATURE OF A CURVE MUST BE ABOVE 0"},
        FaultCase{"SectionMomentCurvatureFirstCurvature",
                  {{"ctrl", control_with(9, 1)}, {"mpset", "M-PHI SETS\n0\n"},
                   {"sects", "CROSS SECTIONS\n1\n" + kElastic},
                   {"secmp", "SECTION M-PHI\n1\n1 1\n0.0\n1.0E7\n0 2\n0.0 -1.0E-6\n"}},
                  IERR_READ,
                  "0.0 -1.0E-6",
                  ", ITEM 2: CURVATURE = -1E-06: THE FIRST CURVATURE OF A CURVE MUST NOT BE BELOW 0"},
        // A diameter left zero takes the last section's, but not where the
        // inertia is left to its default from the diameter.
        FaultCase{"DiameterOfADefaultInertia",
                  with_pile(kPileRow,
                            {{"props", "PILE PROPERTIES\n1\n1 3\n10 50.0 1\n0.0 10.0 1\n"
                                       "10.0 20.0 2\n20.0 50.0 1\n"},
                             {"sects", "CROSS SECTIONS\n2\n" + kElastic +
                                           "1 0 1 0\nNO DIAMETER\n0.0 23.0 0 0 0 0 0 0\n"
                                           "1.1E7 36.9 0.0 2549.4 0 5.7E10 9.9E6 4.0E5 2.9E7 0 0\n"
                                           "0 0 0.5 0 0\nNONE\n"}}),
                  IERR_READ,
                  "0.0 23.0 0 0 0 0 0 0",
                  ", ITEM 1: DIAMETER = 0 OF CROSS SECTION 2, USED BY SECTION 2 OF PILE PROPERTY 1, "
                  "MUST BE ABOVE 0"},
        // Values that name an entry of another table.
        FaultCase{"PileProperty",
                  with_pile("2 1 2 0 0 0 0\n0.0 3.0 1.0 1.0 1.0\n0.0 0.0 0.0 0.0\n"),
                  IERR_REFERENCE,
                  "2 1 2 0 0 0 0",
                  ", ITEM 3: PILE PROPERTY = 2 NAMES AN ENTRY THAT DOES NOT EXIST; IT MUST LIE IN "
                  "1 TO 1"},
        FaultCase{"PileWithoutProperties",
                  with_pile(kPileRow, {{"props", "PILE PROPERTIES\n0\n"}}),
                  IERR_REFERENCE,
                  "2 1 1 0 0 0 0",
                  ", ITEM 3: PILE PROPERTY = 1 NAMES AN ENTRY THAT DOES NOT EXIST; THERE IS NO "
                  "ENTRY TO NAME"},
        FaultCase{"PileInputCurveSet",
                  with_pile("2 1 1 -1 0 0 0\n0.0 3.0 1.0 1.0 1.0\n0.0 0.0 0.0 0.0\n"),
                  IERR_REFERENCE,
                  "2 1 1 -1 0 0 0",
                  ", ITEM 4: P-Y CURVE SET = -1 NAMES AN ENTRY THAT DOES NOT EXIST; ITS MAGNITUDE "
                  "MUST LIE IN 0 TO 0"},
        FaultCase{"PileWithoutCurveSetInAUserCurveLayer",
                  with_pile(kPileRow,
                            {{"ctrl", control_with(5, 1)},
                             {"soil", "SOIL LAYERS\n1\n1 5\n0.0 60.0\n0 0\n"},
                             {"pyin", "INPUT P-Y CURVES\n1\n1 0\n"}}),
                  IERR_REFERENCE,
                  "2 1 1 0 0 0 0",
                  ", ITEM 4: P-Y CURVE SET = 0 NAMES AN ENTRY THAT DOES NOT EXIST; ITS MAGNITUDE "
                  "MUST LIE IN 1 TO 1"},
        FaultCase{"PileUserAxialCurve",
                  with_pile("2 1 1 0 1 0 0\n0.0 3.0 1.0 1.0 1.0\n0.0 0.0 0.0 0.0\n"),
                  IERR_REFERENCE,
                  "2 1 1 0 1 0 0",
                  ", ITEM 5: LOAD-SETTLEMENT CURVE = 1 NAMES AN ENTRY THAT DOES NOT EXIST; IT "
                  "MUST LIE IN 0 TO 0"},
        FaultCase{"PileReductionFactorSet",
                  with_pile("2 1 1 0 0 2 0\n0.0 3.0 1.0 1.0 1.0\n0.0 0.0 0.0 0.0\n",
                            {{"ctrl", control_with(18, 1)},
                             {"pmult", "P-MULTIPLIERS\n1\n7 1\n0.0 1.0 1.0\n"}}),
                  IERR_REFERENCE,
                  "2 1 1 0 0 2 0",
                  ", ITEM 6: REDUCTION-FACTOR SET = 2 NAMES AN ENTRY THAT DOES NOT EXIST; IT MUST "
                  "BE AT MOST 1"},
        FaultCase{"PileTorqueCurve",
                  {{"ctrl", control_with(2, 3)},
                   {"piles", "PILES\n1\n2 2 1 0 0 -1 0 0 0 0\n0 0 1 1 1 1 1\n0 0 0 0 90 0 0\n"},
                   {"props", kProperty},
                   {"sects", kOneSection},
                   {"lists", "CURVE SETS\n0\nTORQUE CURVE SETS\n0\n"},
                   {"secmp", "SECTION CURVES\n0\n"}},
                  IERR_REFERENCE,
                  "2 2 1 0 0 -1 0 0 0 0",
                  ", ITEM 6: TORQUE-ROTATION CURVE = -1 NAMES AN ENTRY THAT DOES NOT EXIST; IT "
                  "MUST LIE IN 0 TO 0"},
        FaultCase{"PropertyCrossSection",
                  with_pile(kPileRow, {{"props", "PILE PROPERTIES\n1\n1 2\n10 50.0 1\n"
                                                 "0.0 20.0 1\n20.0 50.0 3\n"}}),
                  IERR_REFERENCE,
                  "20.0 50.0 3",
                  ", ITEM 3: CROSS SECTION = 3 NAMES AN ENTRY THAT DOES NOT EXIST; IT MUST LIE IN "
                  "1 TO 1"},
        FaultCase{"UserBendingStiffnessSet",
                  with_pile(kPileRow, {{"sects", user_ei_section(2)}}),
                  IERR_REFERENCE,
                  "0 0 2 0 0 0 0 0 0.0 0.0 0.0",
                  ", ITEM 3: MOMENT-CURVATURE SET = 2 NAMES AN ENTRY THAT DOES NOT EXIST; IT MUST "
                  "LIE IN 0 TO 0"},
        FaultCase{"PrintedCurvePile",
                  with_pile(kPileRow, {{"ctrl", control_with(11, 1)},
                                       {"pyprt", "P-Y CURVES TO PRINT\n1\n2 5.0\n0\n"}}),
                  IERR_REFERENCE,
                  "2 5.0",
                  ", ITEM 1: PILE ENTRY = 2 NAMES AN ENTRY THAT DOES NOT EXIST; IT MUST LIE IN 1 "
                  "TO 1"},
        FaultCase{"GeneratedCurvePile",
                  with_pile(kPileRow, {{"lists", "CURVE SETS\n2\n1\n  0\n"}}),
                  IERR_REFERENCE,
                  "  0",
                  ", ITEM 1: PILE ENTRY = 0 NAMES AN ENTRY THAT DOES NOT EXIST; IT MUST LIE IN 1 "
                  "TO 1"},
        FaultCase{"CombinationCase",
                  {{"combs", "LOAD COMBINATIONS\n1 0 0 1 0\n" + kCombHead + "2\n1 1.0\n2 1.5\n"}},
                  IERR_REFERENCE,
                  "2 1.5",
                  ", ITEM 1: LOAD CASE = 2 NAMES AN ENTRY THAT DOES NOT EXIST; IT MUST LIE IN 1 TO "
                  "1"},
        FaultCase{"DistributedRowSet",
                  with_pile(kPileRow, {{"cases", "LOAD CASES\n1 0 0 1 0\n" + kCaseHead +
                                                     "0\n1\n1 1 1 1 0 1 1.0 0 0.0\n0\n"}}),
                  IERR_REFERENCE,
                  "1 1 1 1 0 1 1.0 0 0.0",
                  ", ITEM 6: SET_Y = 1 NAMES AN ENTRY THAT DOES NOT EXIST; IT MUST BE AT MOST 0"},
        FaultCase{"DistributedRowPiles",
                  with_pile(kPileRow, {{"cases", "LOAD CASES\n1 0 0 1 0\n" + kCaseHead +
                                                     "0\n1\n1 1 1 4 0 0 1.0 0 0.0\n0\n"}}),
                  IERR_REFERENCE,
                  "1 1 1 4 0 0 1.0 0 0.0",
                  ", ITEM 4: END_PILE = 4 NAMES AN ENTRY THAT DOES NOT EXIST; IT MUST BE AT MOST "
                  "1"}),
    [](const ::testing::TestParamInfo<FaultCase>& c) { return std::string(c.param.label); });

// The valid references the fault cases start from are accepted.
TEST(RdInputReferences, ReferencesWithinTheirTablesAreAccepted) {
    TempDir dir;
    Input in;
    // The section list names pile entry 1, the only one that exists, so the smallest table serves
    // as the valid counterpart of GeneratedCurvePile.
    for (const auto& [k, v] : with_pile(kPileRow, {{"lists", "CURVE SETS\n1\n1\n"}})) in.part[k] = v;
    // After the head come no concentrated loads, one distributed row and no stiffness levels. The
    // row differs from those of DistributedRowSet and DistributedRowPiles in a single item each:
    // set 0 instead of 1 in item 6, and last pile 1 instead of 4 in item 4.
    in.part["cases"] = "LOAD CASES\n1 0 0 1 0\n" + kCaseHead + "0\n1\n1 1 1 1 0 0 1.0 0 0.0\n0\n";
    in.part["combs"] = "LOAD COMBINATIONS\n1 0 0 1 0\n" + kCombHead + "1\n1 1.0\n";
    // The log is printed with a failure because its last line names the section, the line and the
    // item that were refused.
    EXPECT_EQ(read_text(in.text()), 0) << read_file("run.log");
}

// The moment-curvature sets of the nonlinear sections follow the user's and
// must fit the same table.
TEST(RdInputReferences, GeneratedMomentCurvatureSetsMustFitTheirTable) {
    TempDir dir;
    // The table holds 150 sets and the one nonlinear section needs a set of its own after those of
    // the user. With 149 it becomes number 150 and just fits; with 150 it would be number 151 and
    // has to be refused.
    for (const int user_sets : {149, 150}) {
        Input in;
        in.part["ctrl"] = control_with(9, 1);
        std::string sets = "M-PHI SETS\n" + std::to_string(user_sets) + "\n";
        // Each set consists of its number and a count of 0 curves. It takes up a place in the
        // table without any further records, which keeps the input short.
        for (int m = 1; m <= user_sets; ++m) sets += std::to_string(m) + " 0\n";
        in.part["mpset"] = sets;
        in.part["sects"] =
            "CROSS SECTIONS\n1\n0 0 0 1\nSHAFT\n"
            "30.0 706.9 39761.0 39761.0 1.0E11 9.0E6 150000.0 3.6E6\n"
            "2 0.0 0.0 30.0 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n"
            "0.0 4000.0 29.0E6 60000.0 0.0 0.0 0 0 0 0\nNONE\n"
            "0 0 0 0 0 0.79 1.0 3.0 29.0E6 60000.0 0\n0 0 0 0 0 0 0.0 0.0 0.0 0.0\n"
            "0 0 0 0 0 0.0 0.0 0.0 0.0 0.0\n0 0 0 0.0 0.0\n0 0 0 0 0 0 0 0 0.0 0.0 0.0\n";
        // The entry for the section has no curves in it, yet the section still takes a set in the
        // table, so the limit applies to it all the same.
        in.part["secmp"] = "SECTION CURVES\n1\n1 0\n";
        const std::string text = in.text();
        const int code = read_text(text);
        if (user_sets == 149) {
            EXPECT_EQ(code, 0) << read_file("run.log");
        } else {
            // Named at the section's last record (N12), whose item 3 the set would take.
            const std::size_t n12 = text.find("0 0 0 0 0 0 0 0 0.0 0.0 0.0\n");
            ASSERT_NE(n12, std::string::npos);
            // The line number is one more than the number of newlines before the record. The
            // offset is cast because iterator arithmetic uses signed differences, while find
            // returns an unsigned position.
            const auto line = 1 + std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(n12), '\n');
            EXPECT_EQ(code, IERR_LIMIT);
            EXPECT_EQ(test::lines_of(read_file("run.log")).back(),
                      "     INPUT ERROR IN SECTION S9 (CROSS SECTIONS), LINE " + std::to_string(line) +
                          ", ITEM 3: THE MOMENT-CURVATURE SET OF AXIS 1 OF CROSS SECTION 1 (FROM ITS ENTRY IN "
                          "S17) WOULD BE SET 151, BEYOND THEIR TABLE LIMIT OF 150");
        }
    }
}

// An early end of the file before a section title names the last line.
TEST(RdInputFaultsEnd, EndOfFileBeforeASectionTitle) {
    TempDir dir;
    Input in;
    in.part["lists"] = "";
    const std::string text = in.text();
    EXPECT_EQ(read_text(text), IERR_READ);
    const std::vector<std::string> log = test::lines_of(read_file("run.log"));
    EXPECT_EQ(log.back(), "     INPUT ERROR IN SECTION S13 (CURVE-SET LISTS), AFTER LINE " +
                              std::to_string(test::lines_of(text).size()) +
                              ": END OF FILE, SECTION TITLE LINE EXPECTED");
}

// A refused count is not kept, and nothing after it is read or written.
TEST(RdInputFaultsEnd, RefusedCountIsNotKept) {
    TempDir dir;
    Input in;
    // The table holds 100 loads, so the count of 150 is refused, and the file ends its load case
    // section there. The combinations below announce 3 so that a reader which carried on would
    // leave a trace in NLCOMB.
    in.part["cases"] = "LOAD CASES\n1 0 0 1 0\n" + kCaseHead + "150\n";
    in.part["combs"] = "LOAD COMBINATIONS\n3 0 0 1 0\n";
    EXPECT_EQ(read_text(in.text()), IERR_LIMIT);
    // The count of load cases was read and accepted before the refusal, so it keeps its value of
    // 1. Only the refused count stays at 0, which keeps a later loop over NCLOAD within its table.
    EXPECT_EQ(NLCASE, 1);
    EXPECT_EQ(NCLOAD(1), 0);
    EXPECT_EQ(NLCOMB, 0);
    EXPECT_EQ(reading_lines(read_file("run.log")).back(), reading("LOAD CASES"));

    // The next run reads normally.
    EXPECT_EQ(read_text(Input().text()), 0);
    // The default input has one load in its case. Finding it here shows that the refusal left
    // neither an open unit nor a status behind that would disturb the next run.
    EXPECT_EQ(NCLOAD(1), 1);
    EXPECT_EQ(CLOADS(1, 1, 2), 10.0);
}

// A diameter left zero in a middle section takes the last section's, so it
// is kept as long as the section gives its inertia: one at or above 1e-10
// (single precision) in internal units, 1e-10 m**4 = 100 mm**4 in this SI
// run.  Below that the inertia defaults to that of the diameter.
TEST(RdInputValues, ADiameterLeftZeroNeedsItsInertiaGiven) {
    TempDir dir;
    // Builds an input whose pile has three sections, the middle one using cross section 2 with a
    // diameter of 0. The sections above and below it use cross section 1 with a diameter of 24, so
    // there is a last diameter to take over. Only the inertia varies, and it is passed as text so
    // that it reaches the file exactly as written.
    const auto input = [](const char* inertia) {
        Input in;
        for (const auto& [k, v] :
             with_pile(kPileRow, {{"props", "PILE PROPERTIES\n1\n1 3\n10 50.0 1\n0.0 10.0 1\n"
                                            "10.0 20.0 2\n20.0 50.0 1\n"},
                                  {"sects", "CROSS SECTIONS\n2\n" + kElastic +
                                                "1 0 1 0\nNO DIAMETER\n0.0 23.0 0 0 0 0 0 0\n"
                                                "1.1E7 36.9 " + inertia +
                                                " 2549.4 0 5.7E10 9.9E6 4.0E5 2.9E7 0 0\n"
                                                "0 0 0.5 0 0\nNONE\n"}}))
            in.part[k] = v;
        return in.text();
    };
    // In internal units 100.5 mm**4 is 1.005e-10 m**4, just above the limit, so the given inertia
    // counts and the zero diameter may be filled in. The next value, 99.5, is 9.95e-11: the
    // inertia would then have to come from a diameter of 0, and the run is refused at the
    // diameter.
    EXPECT_EQ(read_text(input("100.5")), 0);
    EXPECT_EQ(read_text(input("99.5")), IERR_READ);
    EXPECT_NE(read_file("run.log").find("ITEM 1: DIAMETER = 0 OF CROSS SECTION 2"), std::string::npos);
}

}  // namespace
}  // namespace kesta
