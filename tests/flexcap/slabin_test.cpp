// The deck reader: a deck with every block read into the tables, located
// and checked; the echo's layouts; decks refused after reading (indices out
// of range, element types without shape functions, increments not above 0,
// points in no element) and at once (early end, unreadable value, counts
// beyond the tables), each ending with the plate end code while the
// process goes on.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "flexcap/plate.h"
#include "input/endcodes.h"
#include "tests/flexcap/plate_fixture.h"

namespace kesta {
namespace {

// Deck lines of a 2 x 2 mesh of eight-node elements on the skewed grid:
// 0 title, 1 counts, 2 time stepping, 3-6 elements, 7-27 nodes (the first
// two swapped), 28-29 restraints, 30 material, 31 nodal load, 32 nodal
// stiffness, 33 distributed load, 34 distributed stiffness, 35
// concentrated load, 36 concentrated stiffness, 37 edge load, 38 edge
// stiffness, 39-40 total-stiffness points.
struct Deck {
    std::vector<std::string> lines;
    std::string text() const {
        std::string t;
        for (const std::string& l : lines) t += l + "\n";
        return t;
    }
};

// Centre of element e of the reference mesh.
test::Pt centre(int e) {
    // SHAPEF leaves its values in the shared SHPVAL, and the sum below maps the natural origin
    // through them. ELNODE and XYNODE must still hold the reference mesh, so this has to run
    // before clear_model.
    SHAPEF(0.0, 0.0, 8);
    test::Pt p{0, 0};
    for (int i = 1; i <= 8; ++i) {
        p.x += SHPVAL(i) * XYNODE(ELNODE(e, i), 1);
        p.y += SHPVAL(i) * XYNODE(ELNODE(e, i), 2);
    }
    return p;
}

// Six significant digits: a coordinate below 10 comes back from the deck within 5e-6, which is why
// the tests compare coordinates to 1e-5.
std::string num(double v) {
    char b[32];
    std::snprintf(b, sizeof b, "%.6g", v);
    return b;
}

// Builds the mesh in the global model tables and prints the deck from them. The tables stay filled
// on return, so a caller clears them before reading; otherwise values the reader never stored
// would still look right.
Deck reference_deck() {
    test::clear_model();
    test::lattice_mesh8(2, 2, test::skewed_grid());
    Deck d;
    d.lines.push_back("PLATE DECK OF A TEST");
    // The counts must agree with the blocks appended below: 21 nodes, 4 elements, 8 nodes per
    // element, 2 Gauss points per direction, and in the fifteenth place the 2 total-stiffness
    // points.
    d.lines.push_back("21 4 1 8 2 2 1 1 1 1 1 1 1 1 2 1");
    // Separated by commas here and by blanks in the refused variants, so both forms pass through
    // the reader. DT stands first and DTMIN fourth.
    d.lines.push_back("0.1, 0.0, 1.0, 0.01, 20, 1.0E-3");
    for (int e = 1; e <= 4; ++e) {
        // The table index comes first, then a printed number offset by 100, so a mix-up of the two
        // shows in the checks.
        std::string l = std::to_string(e) + " " + std::to_string(100 + e) + " 1";
        for (int p = 1; p <= 8; ++p) l += " " + std::to_string(ELNODE(e, p));
        d.lines.push_back(l);
    }
    std::vector<std::string> nodes;
    for (int n = 1; n <= 21; ++n)
        nodes.push_back(std::to_string(n) + " " + std::to_string(200 + n) + " " + num(XYNODE(n, 1)) + " " +
                        num(XYNODE(n, 2)));
    // Node 2 now comes before node 1: the index in the record, not its position, has to choose the
    // table row.
    std::swap(nodes[0], nodes[1]);
    d.lines.insert(d.lines.end(), nodes.begin(), nodes.end());
    d.lines.push_back("1 1 1 1 0 0 0 0.0 0.0 0.5 0.0 0.0 0.0");
    // A node, six codes, then six values. Code 2 and value 3.0 both stand at freedom 3, giving
    // CODF(2, 3) = 2 and FIXVAL(2, 3) = 3.0 for this second record.
    d.lines.push_back("5 0 0 2 0 0 0 0.0 0.0 3.0 0.0 0.0 0.0");
    d.lines.push_back("1 2.0E7 0.3 0.25");
    d.lines.push_back("11 0 0 -5 0 0 0");
    d.lines.push_back("11 0 0 100 0 0 0");
    d.lines.push_back("2 0 0 -1 0 0 0");
    d.lines.push_back("3 0 0 10 0 0 0");
    // Taken while the mesh is still in the tables. The first concentrated load lies in element 4
    // and the first total-stiffness point in element 2, so a record number returned in place of
    // the located element would be noticed.
    const test::Pt c4 = centre(4), c1 = centre(1), c2 = centre(2);
    d.lines.push_back(num(c4.x) + " " + num(c4.y) + " 0 0 -7 0 0 0");
    d.lines.push_back(num(c1.x) + " " + num(c1.y) + " 0 0 50 0 0 0");
    // Element, side and freedom, followed by three intensities along the side.
    d.lines.push_back("1 1 3 1.0 1.0 1.0");
    d.lines.push_back("1 4 3 2.0 2.0 2.0");
    d.lines.push_back(num(c2.x) + " " + num(c2.y));
    d.lines.push_back(num(c1.x) + " " + num(c1.y));
    return d;
}

int run_deck(const Deck& d) {
    test::open_deck(d.text());
    // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
    // returns a value. The head has to be read before SLABIN takes over.
    EXPECT_TRUE(test::read_deck_head());
    int ierr = 0;
    // The deck size in bytes goes along because counts are refused when their records could not
    // fit in a deck of that size.
    SLABIN(ierr, d.text().size());
    return ierr;
}

TEST(SlabIn, ReadsLocatesAndChecksTheWholeDeck) {
    test::PlateFiles files;
    const Deck d = reference_deck();
    // Copies of the mesh the deck was printed from. They must be taken before clear_model, or the
    // comparisons below would have nothing independent to check against.
    const Sized2<int, MXSNOD> elnode = ELNODE;
    const Sized2<double, 2> xy = XYNODE;
    test::clear_model();
    ASSERT_EQ(run_deck(d), 0) << files.printed();
    // Ten nodes at the widest front times six freedoms each.
    EXPECT_EQ(MAXFRONT, 60);
    for (int e = 1; e <= 4; ++e) {
        EXPECT_EQ(ELNUM(e), 100 + e);
        EXPECT_EQ(ELPROP(e), 1);
        for (int p = 1; p <= 8; ++p) EXPECT_EQ(ELNODE(e, p), elnode(e, p));
    }
    for (int n = 1; n <= 21; ++n) {
        EXPECT_EQ(NDNUM(n), 200 + n);
        EXPECT_NEAR(XYNODE(n, 1), xy(n, 1), 1e-5);
        EXPECT_NEAR(XYNODE(n, 2), xy(n, 2), 1e-5);
    }
    // The restraint tables are indexed by record, not by node: row 2 belongs to node 5.
    EXPECT_EQ(NODF(2), 5);
    EXPECT_EQ(CODF(2, 3), 2);
    EXPECT_EQ(FIXVAL(2, 3), 3.0);
    EXPECT_EQ(MATPRP(1, 1), 2.0e7);
    EXPECT_EQ(MATPRP(1, 3), 0.25);
    EXPECT_EQ(PLNNOD(1), 11);
    EXPECT_EQ(PKNVAL(1, 3), 100.0);
    EXPECT_EQ(PLDELM(1), 2);
    EXPECT_EQ(PKDELM(1), 3);
    EXPECT_EQ(PKEINT(1, 2), 4);
    EXPECT_EQ(PLEVAL(1, 3), 1.0);
    // Points located at element centres: natural coordinates (0, 0).
    EXPECT_EQ(KELPTL(1), 4);
    EXPECT_EQ(KELPTK(1), 1);
    EXPECT_EQ(KELPTP(1), 2);
    EXPECT_EQ(KELPTP(2), 1);
    for (auto* pos : {&PLCXY, &PKCXY, &PTSXY}) {
        EXPECT_NEAR((*pos)(1, 1), 0.0, 1e-5);
        EXPECT_NEAR((*pos)(1, 2), 0.0, 1e-5);
    }
    // This is 1/sqrt(3) = 0.57735026919 rounded to single precision. The comparison is exact, so a
    // constant in full double precision would fail here.
    EXPECT_EQ(GPOS(2), 0.5773502588272095);
    const std::string out = files.printed();
    // The counts are compared first, on a short text that is easy to read on failure. NEVAB is 8
    // nodes times 6 freedoms = 48.
    const std::string head =
        "\n\n NPOIN =  21     NELEM =   4     NVFIX =   2     NCASE =   1     NTYPE =   0     NNODE =   8"
        "     NDOFN =   6\n\n NMATS =   1     NPROP =   3     NGAUS =   2     NDIME =   2     NSTRE =   8"
        "     NEVAB =  48\n";
    EXPECT_EQ(out.substr(0, head.size()), head);
    // The whole echo as gfortran writes it for this deck (with the 2X of the
    // point rows written, as nX always is here), then the widest front: ten
    // nodes while elements 2 and 3 are assembled.
    const std::string echo = test::read_file(std::string(KESTA_SOURCE_DIR) + "/tests/flexcap/fixtures/deck_echo.txt");
    ASSERT_FALSE(echo.empty());
    EXPECT_EQ(out, echo + "\n\n MAXIMUM FRONTWIDTH ENCOUNTERED =   60\n");
}

struct Refusal {
    const char* name;
    // Receives a fresh reference deck and spoils it in place.
    std::function<void(Deck&)> mutate;
    // Matched as a substring, so it may stop early, as the texts ending in "A DECK OF " do before
    // the size.
    std::string message;
};

class SlabInRefused : public ::testing::TestWithParam<Refusal> {};

TEST_P(SlabInRefused, EndsWithThePlateCodeAndTheNextDeckIsRead) {
    {
        // The inner block closes these files before the second set is opened. The good deck read
        // afterwards shows that a refusal leaves nothing behind in the global state.
        test::PlateFiles files;
        Deck d = reference_deck();
        GetParam().mutate(d);
        test::clear_model();
        EXPECT_EQ(run_deck(d), IERR_PLATE);
        // The leading newline ties the message to the start of a line.
        const std::string line = "\n *** PLATE DECK REFUSED: " + GetParam().message;
        EXPECT_NE(files.printed().find(line), std::string::npos) << files.printed();
        EXPECT_NE(files.log().find(line), std::string::npos);
    }
    test::PlateFiles files;
    const Deck d = reference_deck();
    test::clear_model();
    EXPECT_EQ(run_deck(d), 0);
    EXPECT_EQ(KELPTL(1), 4);
}

INSTANTIATE_TEST_SUITE_P(
    Decks, SlabInRefused,
    ::testing::Values(
        Refusal{"ElementIndex", [](Deck& d) { d.lines[3][0] = '5'; }, "ELEMENT RECORD 1: ELEMENT INDEX 5 OUTSIDE 1 TO 4"},
        Refusal{"NodeIndex", [](Deck& d) { d.lines[8] = "0 0 1.0 1.0"; }, "NODE RECORD 2: NODE INDEX 0 OUTSIDE 1 TO 21"},
        Refusal{"MaterialNumber", [](Deck& d) { d.lines[30] = "2 2.0E7 0.3 0.25"; },
                "MATERIAL RECORD 1: MATERIAL NUMBER 2 OUTSIDE 1 TO 1"},
        Refusal{"ZeroThickness", [](Deck& d) { d.lines[30] = "1 2.0E7 0.3 0.0"; },
                "MATERIAL RECORD 1: THICKNESS 0 IS NOT ABOVE 0"},
        Refusal{"NodalLoadNode", [](Deck& d) { d.lines[31] = "22 0 0 -5 0 0 0"; },
                "NODAL LOAD RECORD 1: NODE 22 OUTSIDE 1 TO 21"},
        Refusal{"DistributedStiffnessElement", [](Deck& d) { d.lines[34] = "0 0 0 10 0 0 0"; },
                "DISTRIBUTED STIFFNESS RECORD 1: ELEMENT 0 OUTSIDE 1 TO 4"},
        Refusal{"EdgeSide", [](Deck& d) { d.lines[37] = "1 5 3 1.0 1.0 1.0"; }, "EDGE LOAD RECORD 1: SIDE 5 OUTSIDE 1 TO 4"},
        Refusal{"EdgeFreedom", [](Deck& d) { d.lines[38] = "1 4 7 2.0 2.0 2.0"; },
                "EDGE STIFFNESS RECORD 1: FREEDOM 7 OUTSIDE 1 TO 6"},
        Refusal{"SixNodeElements", [](Deck& d) { d.lines[1] = "21 4 1 6 2 2 1 1 1 1 1 1 1 1 2 1"; },
                "COUNT RECORD: NNODE = 6, ONLY 4, 8 OR 9 NODES PER ELEMENT"},
        Refusal{"ZeroIncrement", [](Deck& d) { d.lines[2] = "0.0 0.0 1.0 0.01 20 1.0E-3"; }, "TIME-STEPPING RECORD: DT = 0"},
        Refusal{"NegativeSmallestIncrement", [](Deck& d) { d.lines[2] = "0.1 0.0 1.0 -1 20 1.0E-3"; },
                "TIME-STEPPING RECORD: DTMIN = -1"},
        Refusal{"LoadOutsideTheMesh", [](Deck& d) { d.lines[35] = "-5 -5 0 0 -7 0 0 0"; },
                "CONCENTRATED LOAD RECORD 1: THE POINT ( -5 -5 ) LIES IN NO ELEMENT"},
        Refusal{"PileOutsideTheMesh", [](Deck& d) { d.lines[40] = "9.5 1"; },
                "TOTAL STIFFNESS POINT RECORD 2: THE POINT ( 9.5 1 ) LIES IN NO ELEMENT"},
        Refusal{"DeckEndsEarly", [](Deck& d) { d.lines.pop_back(); },
                "TOTAL STIFFNESS POINT RECORD 2: THE DECK ENDS AT LINE 40"},
        Refusal{"UnreadableValue", [](Deck& d) { d.lines[30] = "1 abc 0.3 0.25"; },
                "MATERIAL RECORD 1: UNREADABLE VALUE AT LINE 31"},
        Refusal{"CountBeyondTheTables", [](Deck& d) { d.lines[1] = "21 4 1 8 2 2 1 1 1 1 3000 1 1 1 2 1"; },
                "NCLOD = 3000 RECORDS CANNOT STAND IN A DECK OF "},
        Refusal{"CountsBeyondTheDeckTogether", [](Deck& d) { d.lines[1] = "21 4 1 8 2 2 1 1 1 1 50 1 1 1 50 1"; },
                "THE COUNT RECORD ASKS FOR MORE RECORDS THAN A DECK OF "}),
    [](const ::testing::TestParamInfo<Refusal>& i) { return std::string(i.param.name); });

TEST(SlabIn, FailedControlCheckCopiesTheDeckFromTheElements) {
    test::PlateFiles files;
    Deck d = reference_deck();
    d.lines[1] = "21 4 1 8 5 2 1 1 1 1 1 1 1 1 2 1";  // NGAUS = 5
    test::clear_model();
    EXPECT_EQ(run_deck(d), IERR_PLATE);
    std::string copy;
    // The copy starts at index 3 because the title, count and time-stepping records have been
    // consumed when the check fails.
    for (std::size_t i = 3; i < d.lines.size(); ++i) copy += test::card(d.lines[i]);
    const std::string out = files.printed();
    const std::string tail = "\n\n *** DIAGNOSIS BY CHECK1, ERROR 10\n\n\n NOW FOLLOWING A LISTING OF POST-DISASTER DATA CARDS\n\n" + copy;
    // Guards the unsigned subtraction below: with a shorter output it would wrap round and substr
    // would throw.
    ASSERT_GE(out.size(), tail.size());
    EXPECT_EQ(out.substr(out.size() - tail.size()), tail);
}

}  // namespace
}  // namespace kesta
