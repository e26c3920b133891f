// The generated plate model: file list, mesh, load and pile points, the
// deck and the keyword model file.
#include <gtest/gtest.h>

#include <array>
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "flexcap/flexcap.h"
#include "flexcap/plate.h"
#include "input/endcodes.h"
#include "io/files.h"
#include "model/control.h"
#include "model/input.h"
#include "model/piles.h"
#include "model/run_state.h"
#include "model/working.h"
#include "tests/flexcap/plate_fixture.h"
#include "tests/support/size_limit.h"
#include "tests/support/text.h"

namespace kesta {
namespace {

std::vector<double> numbers(std::string line) {
    if (!line.empty() && line[0] == '*') line[0] = ' ';
    std::istringstream in(line);
    std::vector<double> v;
    for (double x; in >> x;) v.push_back(x);
    return v;
}

// The records of the keyword file between a keyword and its END_ keyword.
std::vector<std::vector<double>> block(const std::vector<std::string>& kw, const std::string& name) {
    std::vector<std::vector<double>> rows;
    bool in = false;
    for (const std::string& l : kw) {
        if (l == " " + name) in = true;
        else if (l == " END_" + name) break;
        else if (in && l[0] == '*') rows.push_back(numbers(l));
    }
    return rows;
}

// The run's values the generator reads, set for one test and cleared after.
class SlabDeckTest : public ::testing::Test {
protected:
    void SetUp() override {
        FRESLT.set("run.out");
        io::open_unit(io::F_RUNTM, "run.log");
        // The width as read; the preparation has widened CAPWID to the
        // plan diagonal, which the plate must not take.
        CAPLEN = 10.0, CAPWIDIN = 8.0, CAPTHK = 2.0;
        CAPWID = std::sqrt(CAPWIDIN * CAPWIDIN + CAPLEN * CAPLEN);
        FCXREF = 0.5, FCYREF = -0.25;
        FCNX = 2, FCNY = 1;
        FCEMOD = 3.6e6, FCPOIS = 0.2;
        FINC = 0.1, FINCMIN = 0.00004, MAXITF = 50, TOLCAP = 1.234567e-3;
        NPILES = 3;
        const double x[] = {0.0, 0.5, 0.25}, y[] = {-2.5, 2.5, 1.0}, z[] = {1.5, -1.5, -2.0};
        const double a[] = {0.0, 0.2, 0.1}, b[] = {0.0, 0.4, 1.5707963267948966}, g[] = {0.0, 0.3, 0.7};
        const int c[] = {1, 2, 1};
        for (int i = 1; i <= 3; ++i) {
            PILEX(i) = x[i - 1], PILEY(i) = y[i - 1], PILEZ(i) = z[i - 1];
            PALPHA(i) = a[i - 1], PBETA(i) = b[i - 1], PANG4(i) = g[i - 1], ICONN(i) = c[i - 1];
        }
    }
    test::TempDir dir;
};

struct LayoutCase {
    int nx, ny;
    const char* fixture;
};
class SlabDeckLayout : public SlabDeckTest, public ::testing::WithParamInterface<LayoutCase> {};

TEST_P(SlabDeckLayout, DeckAndKeywordFileMatchTheirLayouts) {
    FCNX = GetParam().nx, FCNY = GetParam().ny;
    int ierr = 0;
    SLABDECK({100.0, 20.0, -30.0, 1.0, 5.0, -6.0}, ierr);
    ASSERT_EQ(ierr, 0);
    const std::string fx = std::string(KESTA_SOURCE_DIR) + "/tests/flexcap/fixtures/" + GetParam().fixture;
    EXPECT_EQ(test::read_file("run.fcd"), test::read_file(fx + "_deck.txt"));
    EXPECT_EQ(test::read_file("run.fck"), test::read_file(fx + "_kw.txt"));
    std::string list;
    for (const char* ext : {".fck", ".fcd", ".fcr", ".fcs", ".fcl"}) {
        std::string rec = std::string("run") + ext;
        rec.resize(75, ' ');
        list += rec + "\n";
    }
    EXPECT_EQ(test::read_file(io::SLAB_LIST), list);
    EXPECT_FALSE(io::is_open(40));
    EXPECT_FALSE(io::is_open(41));
}

INSTANTIATE_TEST_SUITE_P(Meshes, SlabDeckLayout,
                         ::testing::Values(LayoutCase{2, 1, "slabdeck"}, LayoutCase{1, 1, "slabdeck11"}));

// The stop poll of a large generation (200 x 200 elements: 40,000
// element and 120,801 node records in each file): one poll after every
// 65,536 records.  A poll that never finds a request is called twice
// and the files are complete; one that finds it at its second call ends
// the generation after 131,072 records with the stop code, both files
// closed as they stand (the keyword file without its end) and no plate
// model logged as written.
int generation_polls = 0;
bool no_request() { return ++generation_polls, false; }
bool request_at_second_poll() { return ++generation_polls >= 2; }

TEST_F(SlabDeckTest, ALargeGenerationPollsTheStopRequestAtABoundedCountOfRecords) {
    FCNX = FCNY = 200;
    constexpr std::size_t head = 3;  // title, counts and time-stepping record of the deck
    generation_polls = 0;
    int ierr = 0;
    SLABDECK({100.0, 0.0, 0.0, 0.0, 0.0, 0.0}, ierr, request_at_second_poll);
    EXPECT_EQ(ierr, IERR_STOPPED);
    EXPECT_EQ(generation_polls, 2);
    EXPECT_FALSE(io::is_open(40));
    EXPECT_FALSE(io::is_open(41));
    EXPECT_EQ(test::lines_of(test::read_file("run.fcd")).size(), head + 2 * 65536);
    const std::string kw = test::read_file("run.fck");
    EXPECT_NE(kw.find(" NODE_DATA\n"), std::string::npos);
    EXPECT_EQ(kw.find(" END_NODE_DATA\n"), std::string::npos);
    EXPECT_EQ(kw.find(" END_DATA\n"), std::string::npos);
    io::flush_unit(io::F_RUNTM);
    EXPECT_EQ(test::read_file("run.log").find("PLATE MODEL WRITTEN"), std::string::npos);

    generation_polls = 0;
    ierr = 0;
    SLABDECK({100.0, 0.0, 0.0, 0.0, 0.0, 0.0}, ierr, no_request);
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(generation_polls, (40000 + 120801) / 65536);
    EXPECT_EQ(test::lines_of(test::read_file("run.fcd")).size(), head + 40000 + 120801 + 1 + 1 + 3);  // material, load, piles
    EXPECT_NE(test::read_file("run.fck").find(" END_DATA\n"), std::string::npos);
}

// A write of the generation that the system refuses (a file-size limit
// of the process, its signal ignored, as a full disk) ends the generation
// with the write code at the record that met it: with a limit of 32 KB the
// 200 x 200 mesh (8.5 MB a file) ends long before its first stop poll, both
// files closed, within the limit, named among the run's write faults, and
// no plate model logged as written.  A fault in the records after the
// element and node records (the limit just beyond the last node record of
// both files) ends it so at the close.
bool wrote_fault(const char* name) {
    for (const io::WriteFault& w : io::write_faults())
        if (std::filesystem::path(w.path).filename() == name && !w.unopened) return true;
    return false;
}

TEST_F(SlabDeckTest, ARefusedWriteEndsTheGenerationWithTheWriteCode) {
    FCNX = FCNY = 200;
    generation_polls = 0;
    int ierr = 0;
    {
        test::FileSizeLimit limit(test::SMALL_LIMIT);
        if (!limit.ok()) GTEST_SKIP() << "no file-size limit on this machine";
        SLABDECK({100.0, 0.0, 0.0, 0.0, 0.0, 0.0}, ierr, no_request);
    }
    EXPECT_EQ(ierr, IERR_WRITE);
    EXPECT_EQ(generation_polls, 0);
    EXPECT_FALSE(io::is_open(40));
    EXPECT_FALSE(io::is_open(41));
    EXPECT_LE(std::filesystem::file_size("run.fcd"), test::SMALL_LIMIT);
    EXPECT_LE(std::filesystem::file_size("run.fck"), test::SMALL_LIMIT);
    EXPECT_TRUE(wrote_fault("run.fcd") || wrote_fault("run.fck"));
    io::flush_unit(io::F_RUNTM);
    EXPECT_EQ(test::read_file("run.log").find("PLATE MODEL WRITTEN"), std::string::npos);
}

TEST_F(SlabDeckTest, ARefusedWriteAfterTheLastNodeEndsTheGenerationAtTheClose) {
    FCNX = FCNY = 1;
    FINCMIN = 0.01;  // no warning of the smallest increment
    int ierr = 0;
    SLABDECK({100.0, 0.0, 0.0, 0.0, 0.0, 0.0}, ierr);
    ASSERT_EQ(ierr, 0);
    // The bytes of each file up to its last node record (node 8).
    const auto through_nodes = [](const std::string& text, const std::string& last) {
        const std::size_t at = text.find(last);
        return at == std::string::npos ? std::string::npos : text.find('\n', at + 1) + 1;
    };
    const std::string deck = test::read_file("run.fcd"), kw = test::read_file("run.fck");
    const std::size_t d = through_nodes(deck, "\n       8       8"), k = through_nodes(kw, "\n*       8");
    ASSERT_NE(d, std::string::npos);
    ASSERT_NE(k, std::string::npos);
    const std::size_t bound = std::max(d, k);
    ASSERT_LT(bound, std::max(deck.size(), kw.size()));
    // Only the two plate files are written under the limit: the runtime log
    // is closed (the generation writes to it only at its first run).
    io::close_unit(io::F_RUNTM);
    io::clear_write_faults();
    {
        test::FileSizeLimit limit(bound);
        if (!limit.ok()) GTEST_SKIP() << "no file-size limit on this machine";
        SLABDECK({100.0, 0.0, 0.0, 0.0, 0.0, 0.0}, ierr);
    }
    EXPECT_EQ(ierr, IERR_WRITE);
    ASSERT_FALSE(io::write_faults().empty());
    for (const io::WriteFault& w : io::write_faults()) EXPECT_TRUE(w.unit == 40 || w.unit == 41) << w.path;
    EXPECT_FALSE(io::is_open(40));
    EXPECT_FALSE(io::is_open(41));
}

// A mesh beyond the reader's bound, from a caller that did not read it, is
// refused before any plate file is written.
TEST_F(SlabDeckTest, AMeshBeyondTheBoundIsRefusedBeforeAnyFile) {
    const struct {
        int nx, ny;
    } meshes[] = {{0, 1}, {1, -1}, {2147483647, 6}, {6, 2147483647}, {100000, 100000}, {1826, 1825}};
    for (const auto& m : meshes) {
        FCNX = m.nx, FCNY = m.ny;
        int ierr = 0;
        SLABDECK({100.0, 0.0, 0.0, 0.0, 0.0, 0.0}, ierr);
        EXPECT_EQ(ierr, IERR_PLATE) << m.nx << " x " << m.ny;
        for (const char* f : {"run.fcd", "run.fck", io::SLAB_LIST}) EXPECT_FALSE(std::filesystem::exists(f)) << f;
    }
    io::flush_unit(io::F_RUNTM);
    EXPECT_NE(test::read_file("run.log").find(
                  " *** PLATE MESH OF 1826 BY 1825 ELEMENTS REFUSED: AT LEAST 1 EACH, AT MOST 9999999 NODES\n"),
              std::string::npos)
        << test::read_file("run.log");
}

struct MeshCase {
    int nx, ny;
    int npoin;
    std::vector<std::array<int, 8>> elements;
};

class SlabDeckMesh : public SlabDeckTest, public ::testing::WithParamInterface<MeshCase> {};

// The generated deck passes the plate input, its elements have positive
// area in the plate axes, and every node sits on its row and column.
TEST_P(SlabDeckMesh, DeckIsAcceptedWithItsNodesAndElements) {
    const MeshCase& mc = GetParam();
    FCNX = mc.nx, FCNY = mc.ny;
    FINCMIN = 0.01;
    int ierr = 0;
    SLABDECK({100.0, 0.0, 0.0, 0.0, 0.0, 0.0}, ierr);
    ASSERT_EQ(ierr, 0);
    test::PlateFiles files;
    test::clear_model();
    io::open_unit(F_PLDECK, dir.file("run.fcd"));
    ASSERT_TRUE(test::read_deck_head());
    EXPECT_EQ(NPOIN, mc.npoin);
    EXPECT_EQ(NELEM, mc.nx * mc.ny);
    EXPECT_EQ(NCLOD, 1);
    EXPECT_EQ(NCTSTI, 3);
    EXPECT_EQ(KPILE, 1);
    SLABIN(ierr);
    ASSERT_EQ(ierr, 0) << files.printed();
    // The keyword file lists the nodes from corner c; the deck starts the
    // same counter-clockwise cycle at corner t (position 4 of the list).
    const auto kw = block(test::lines_of(test::read_file(dir.file("run.fck"))), "ELEMENT_DATA");
    ASSERT_EQ(kw.size(), mc.elements.size());
    const int from[8] = {3, 0, 1, 2, 7, 4, 5, 6};
    for (std::size_t e = 0; e < mc.elements.size(); ++e) {
        const auto& list = mc.elements[e];
        EXPECT_EQ(kw[e][0], double(e + 1));
        EXPECT_EQ(kw[e][1], 1.0);
        for (std::size_t p = 0; p < 8; ++p) {
            EXPECT_EQ(kw[e][p + 2], list[p]);
            EXPECT_EQ(ELNODE(int(e) + 1, int(p) + 1), list[std::size_t(from[p])]);
        }
    }

    // Node n of corner row r (0-based) at column k: x = x0 + k dx,
    // y = y0 + 2 r dy; mid-side rows at y0 + (2 r + 1) dy, columns 2 k.
    const double x0 = FCXREF - CAPLEN / 2, y0 = CAPWIDIN / 2 - FCYREF;
    const double dx = CAPLEN / mc.nx / 2, dy = -CAPWIDIN / mc.ny / 2;
    int n = 0;
    for (int row = 0; row <= 2 * mc.ny; ++row) {
        const bool corner = row % 2 == 0;
        for (int k = 0; k <= (corner ? 2 * mc.nx : mc.nx); ++k) {
            ++n;
            EXPECT_NEAR(XYNODE(n, 2), x0 + (corner ? k : 2 * k) * dx, 1e-4) << n;  // plate y: global Y
            EXPECT_NEAR(XYNODE(n, 1), y0 + row * dy, 1e-4) << n;                   // plate x: global Z
        }
    }
    EXPECT_EQ(n, mc.npoin);
    for (int e = 1; e <= NELEM; ++e) {
        for (int p = 1; p <= 8; ++p)
            for (int d = 1; d <= 2; ++d) ELXY(d, p) = XYNODE(ELNODE(e, p), d);
        SHAPEF(0.0, 0.0, 8);
        double djacb = 0.0;
        JACOB2(e, djacb, 0, ierr);
        EXPECT_EQ(ierr, 0);
        EXPECT_NEAR(djacb, CAPLEN * CAPWIDIN / (4.0 * NELEM), 1e-9) << e;
    }
    for (int k = 1; k <= 3; ++k) EXPECT_GT(KELPTP(k), 0) << k;
    EXPECT_GT(KELPTL(1), 0);
}

INSTANTIATE_TEST_SUITE_P(Meshes, SlabDeckMesh,
                         ::testing::Values(MeshCase{1, 1, 8, {{1, 3, 8, 6, 2, 5, 7, 4}}},
                                           MeshCase{2, 1, 13, {{1, 3, 11, 9, 2, 7, 10, 6},
                                                               {3, 5, 13, 11, 4, 8, 12, 7}}},
                                           MeshCase{2, 2, 21, {{1, 3, 11, 9, 2, 7, 10, 6},
                                                               {3, 5, 13, 11, 4, 8, 12, 7},
                                                               {9, 11, 19, 17, 10, 15, 18, 14},
                                                               {11, 13, 21, 19, 12, 16, 20, 15}}}));

// The moment about the vertical axis as eight couple points, or none.
struct CoupleCase {
    double p4;
    int nclod;
};
class SlabDeckCouple : public SlabDeckTest, public ::testing::WithParamInterface<CoupleCase> {};

TEST_P(SlabDeckCouple, MomentBecomesEightPointsWithoutResultant) {
    const double P4 = GetParam().p4;
    FCNX = FCNY = 1;
    int ierr = 0;
    SLABDECK({0.0, 0.0, 0.0, P4, 0.0, 0.0}, ierr);
    ASSERT_EQ(ierr, 0);
    const std::vector<std::string> deck = test::lines_of(test::read_file("run.fcd"));
    EXPECT_EQ(numbers(deck[1])[10], GetParam().nclod);
    const auto kw = block(test::lines_of(test::read_file("run.fck")), "CONCENTRATED_LOAD_DATA");
    ASSERT_EQ(int(kw.size()), GetParam().nclod);
    // Deck load records follow the material record: 3 head records,
    // 1 element, 8 nodes, 1 material.
    const std::size_t first = 3 + 1 + 8 + 1;
    double fy = 0, fz = 0, mx = 0, mzp = 0;
    for (std::size_t k = 1; k < kw.size(); ++k) {
        const auto& r = kw[k];  // X, Y, Z, FX, FY, FZ, MX, MY, MZ
        fy += r[4], fz += r[5];
        mx += r[1] * r[5] - r[2] * r[4];
        const auto d = numbers(deck[first + k]);  // x_p, y_p, UX, UY, UZ, ...
        EXPECT_EQ(d[0], r[2]);
        EXPECT_EQ(d[1], r[1]);
        EXPECT_EQ(d[2], r[5]);
        EXPECT_EQ(d[3], r[4]);
        mzp += d[0] * d[3] - d[1] * d[2];
    }
    EXPECT_NEAR(fy, 0.0, 1e-12);
    EXPECT_NEAR(fz, 0.0, 1e-12);
    if (GetParam().nclod == 9) {
        // P4 / (8 R) at each point, R the least cap dimension (here 2):
        // the eight points carry the moment about the vertical.
        EXPECT_NEAR(mx, P4, 1e-4 * std::abs(P4));
        EXPECT_NEAR(mzp, -P4, 1e-4 * std::abs(P4));  // plate z points against X
        const auto& p5 = kw[5];
        EXPECT_NEAR(p5[1], std::sqrt(2.0), 1e-4);
        EXPECT_NEAR(p5[2], std::sqrt(2.0), 1e-4);
        EXPECT_NEAR(p5[4], -(P4 / 16.0) / std::sqrt(2.0), 1e-5 * std::abs(P4));
        EXPECT_NEAR(p5[5], (P4 / 16.0) / std::sqrt(2.0), 1e-5 * std::abs(P4));
    }
}

INSTANTIATE_TEST_SUITE_P(Moments, SlabDeckCouple,
                         ::testing::Values(CoupleCase{0.0, 1}, CoupleCase{1e-11, 1}, CoupleCase{-1e-11, 1},
                                           CoupleCase{1.0, 9}, CoupleCase{-250.0, 9}));

// The smallest increment as the deck's four decimals keep it: one that
// would print as 0.0000 is written as 0.0001, with a warning in the log.
struct IncrementCase {
    double fincmin;
    const char* written;
    bool warned;
};
class SlabDeckIncrement : public SlabDeckTest, public ::testing::WithParamInterface<IncrementCase> {};

TEST_P(SlabDeckIncrement, SmallestIncrementIsUsable) {
    FCNX = FCNY = 1;
    FINCMIN = GetParam().fincmin;
    int ierr = 0;
    SLABDECK({100.0, 0.0, 0.0, 0.0, 0.0, 0.0}, ierr);
    ASSERT_EQ(ierr, 0);
    const std::string record = std::string("    0.1000    0.0000    1.0000") + GetParam().written + "        50  0.12346E-02";
    EXPECT_EQ(test::lines_of(test::read_file("run.fcd"))[2], record);
    const auto kw = test::lines_of(test::read_file("run.fck"));
    EXPECT_NE(std::find(kw.begin(), kw.end(), record), kw.end());
    io::close_unit(io::F_RUNTM);
    const bool warned = test::read_file("run.log").find("SMALLEST LOAD INCREMENT") != std::string::npos;
    EXPECT_EQ(warned, GetParam().warned);
}

INSTANTIATE_TEST_SUITE_P(Increments, SlabDeckIncrement,
                         ::testing::Values(IncrementCase{0.00001, "    0.0001", true},
                                           IncrementCase{0.0000499, "    0.0001", true},
                                           IncrementCase{0.0, "    0.0001", true},
                                           IncrementCase{0.00005, "    0.0001", false},
                                           IncrementCase{0.01, "    0.0100", false}));

struct NameCase {
    std::string results;
    std::string input;
    std::string deck;   // expected deck name; empty: refused
    std::string refusal = {};  // the runtime log's line of a refusal
};
class SlabNames : public SlabDeckTest, public ::testing::WithParamInterface<NameCase> {};

TEST_P(SlabNames, NamesFollowTheResultsFile) {
    FRESLT.set(GetParam().results);
    FINPUT.set(GetParam().input);
    Text<256> deck, kw;
    int ierr = 0;
    SLABNAMES(deck, kw, ierr);
    if (GetParam().deck.empty()) {
        EXPECT_EQ(ierr, IERR_PLATE);
        EXPECT_FALSE(std::filesystem::exists(io::SLAB_LIST));
        io::close_unit(io::F_RUNTM);
        EXPECT_NE(test::read_file("run.log").find(GetParam().refusal), std::string::npos)
            << test::read_file("run.log");
        return;
    }
    ASSERT_EQ(ierr, 0);
    EXPECT_EQ(deck.trimmed(), GetParam().deck);
    const std::string stem = GetParam().deck.substr(0, GetParam().deck.size() - 4);
    EXPECT_EQ(kw.trimmed(), stem + ".fck");
    const std::vector<std::string> list = test::lines_of(test::read_file(io::SLAB_LIST));
    ASSERT_EQ(list.size(), 5u);
    EXPECT_EQ(list[4], (stem + ".fcl") + std::string(75 - stem.size() - 4, ' '));
}

const std::string long70(70, 'a');

INSTANTIATE_TEST_SUITE_P(
    Names, SlabNames,
    ::testing::Values(NameCase{"run.out", "run.dat", "run.fcd"}, NameCase{"out/case.v2", "case.dat", "out/case.fcd"},
                      NameCase{"dir.d/run", "x.dat", "dir.d/run.fcd"},
                      NameCase{long70 + "1.out", "x.dat", long70 + "1.fcd"},      // 75 characters
                      NameCase{long70 + "12.out", "x.dat", "",                    // 76 characters
                               "\n *** PLATE FILE NAME LONGER THAN 75 CHARACTERS: " + long70 + "12.fck\n"},
                      NameCase{"run.out", "run.fcd", "",                          // the input's own name
                               "\n *** PLATE FILE 'run.fcd' (THE PLATE DECK) IS ALSO THE FILE OF RECORD 5 OF "
                               "NAMES.DAT 'run.fcd'\n"}));

}  // namespace
}  // namespace kesta
