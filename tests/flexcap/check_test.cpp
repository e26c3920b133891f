// Diagnosis of the plate deck: every error of CHECK1 and CHECK2 with its
// lines, the copy of the rest of the deck, the front width that sets
// MAXFRONT and the element node numbers left as read.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <map>

#include "flexcap/plate.h"
#include "input/endcodes.h"
#include "tests/flexcap/plate_fixture.h"

namespace kesta {
namespace {

// A valid model: the 2 x 2 mesh of eight-node elements away from (0, 0).
void valid_model() {
    test::clear_model();
    test::CornerGrid g = test::distorted_grid(0.0);
    // The shift keeps mesh nodes off the origin: error 19 is expected for an unused node with
    // coordinates other than (0, 0), so a mesh node dropped from its element must count under both
    // 18 and 19.
    for (auto& col : g.c)
        for (auto& p : col) p = {p.x + 0.5, p.y + 0.5};
    // Two by two eight-node elements give 5 x 5 lattice points less 4 element centres, so 21 nodes
    // and 4 elements. The limits probed by the cases below follow from these two counts.
    test::lattice_mesh8(2, 2, g);
    test::one_material(1.0, 0.2, 0.1);
    NGAUS = 2;
    test::PlateFiles::fixed_values();
}

// One fault, or several, put into the valid model. The errors are the numbers expected to be set;
// those not listed must be 0.
struct Check1Case {
    const char* name;
    std::function<void()> mutate;
    std::vector<int> errors;
};

class Check1 : public ::testing::TestWithParam<Check1Case> {};

TEST_P(Check1, DiagnosesItsErrorsAndCopiesTheRestOfTheDeck) {
    test::PlateFiles files;
    valid_model();
    // The mutation has to follow valid_model, which clears the model and would wipe it out.
    GetParam().mutate();
    // Stale values in the table show that CHECK1 resets it: all 24 entries must come back as 0 or
    // 1, those of CHECK2 included.
    KERRCK.fill(5);
    test::open_deck("1 1 1 8 1 2 3 4 5 6 7 8\n\nREST, OF THE DECK\n");
    std::string one;
    // The listing starts where the deck stands, so the expected copy begins with the blank card
    // and leaves out the count card.
    io::read_line(F_PLDECK, one);  // position after the first card
    io::open_stderr(F_PLERR);
    ::testing::internal::CaptureStderr();
    int ierr = 0;
    CHECK1(ierr);
    // The unit is closed before the capture is read, so that nothing it wrote can still be waiting
    // in a buffer.
    io::close_unit(F_PLERR);
    const std::string err = ::testing::internal::GetCapturedStderr();
    std::string diag;
    for (int k = 1; k <= 24; ++k) {
        const bool set = std::find(GetParam().errors.begin(), GetParam().errors.end(), k) != GetParam().errors.end();
        EXPECT_EQ(KERRCK(k), set ? 1 : 0) << k;
        // The expected text is built in rising error number, whatever order the mutation worked
        // in. The number fills three columns: two blanks before 1, one before 10.
        if (set) diag += "\n\n *** DIAGNOSIS BY CHECK1, ERROR" + std::string(k < 10 ? "  " : " ") + std::to_string(k) + "\n";
    }
    EXPECT_EQ(files.log(), diag);
    EXPECT_EQ(err, diag);
    if (GetParam().errors.empty()) {
        EXPECT_EQ(ierr, 0);
        EXPECT_EQ(files.printed(), "");
    } else {
        EXPECT_EQ(ierr, IERR_PLATE);
        // The print file gets the diagnosis and then the unread cards, while the log and stderr
        // get the diagnosis alone.
        EXPECT_EQ(files.printed(), diag + "\n\n NOW FOLLOWING A LISTING OF POST-DISASTER DATA CARDS\n\n" +
                                       test::card("") + test::card("REST, OF THE DECK"));
    }
}

// Several cases sit just past a limit of the 21-node, 4-element mesh: 33 nodes against 4 x 8 = 32
// element places, 22 restraints against 21 nodes, 5 materials against 4 elements.
INSTANTIATE_TEST_SUITE_P(
    Errors, Check1,
    ::testing::Values(Check1Case{"Valid", [] {}, {}},
                      Check1Case{"NoNodes", [] { NPOIN = 0; }, {1}},
                      Check1Case{"MoreNodesThanElementsHold", [] { NPOIN = 33; }, {2}},
                      Check1Case{"NegativeRestraintCount", [] { NVFIX = -1; }, {3}},
                      Check1Case{"MoreRestraintsThanNodes", [] { NVFIX = 22; }, {3}},
                      Check1Case{"NoLoadCase", [] { NCASE = 0; }, {4}},
                      Check1Case{"ProblemType", [] { NTYPE = 3; }, {5}},
                      Check1Case{"TenNodesPerElement", [] { NNODE = 10; }, {6}},
                      Check1Case{"SevenFreedoms", [] { NDOFN = 7; }, {7}},
                      Check1Case{"MoreMaterialsThanElements", [] { NMATS = 5; }, {8}},
                      Check1Case{"SixProperties", [] { NPROP = 6; }, {9}},
                      Check1Case{"FourGaussPoints", [] { NGAUS = 4; }, {10}},
                      Check1Case{"NoCoordinates", [] { NDIME = 0; }, {11}},
                      Check1Case{"NineStresses", [] { NSTRE = 9; }, {12}},
                      Check1Case{"TwoAtOnceInOrder", [] { NGAUS = 0; NPOIN = 0; }, {1, 10}}),
    [](const ::testing::TestParamInfo<Check1Case>& i) { return std::string(i.param.name); });

struct Check2Case {
    const char* name;
    std::function<void()> mutate;
    // Error number to expected count; a number from 13 to 24 that is absent stands for a count of
    // 0.
    std::map<int, int> counts;
};

class Check2 : public ::testing::TestWithParam<Check2Case> {};

TEST_P(Check2, CountsItsErrorsAndReportsThem) {
    test::PlateFiles files;
    valid_model();
    GetParam().mutate();
    test::open_deck("");
    // The copy is taken after the mutation and before the call, so it holds the faulty numbers
    // that must survive CHECK2.
    const Sized2<int, MXSNOD> nodes = ELNODE;
    // CHECK2 counts on from what the table holds, so it has to start at zero here.
    KERRCK.fill(0);
    int ierr = 0;
    CHECK2(ierr);
    std::string diag;
    for (int k = 13; k <= 24; ++k) {
        const auto it = GetParam().counts.find(k);
        const int n = it == GetParam().counts.end() ? 0 : it->second;
        EXPECT_EQ(KERRCK(k), n) << k;
        if (n == 0) continue;
        char line[80];
        std::snprintf(line, sizeof line, "\n\n *** DIAGNOSIS BY CHECK2, ERROR%3d       ASSOCIATED NUMBER%5d\n", k, n);
        diag += line;
    }
    const std::string out = files.printed();
    EXPECT_EQ(ierr, GetParam().counts.empty() ? 0 : IERR_PLATE);
    const std::size_t at = out.find("\n\n *** DIAGNOSIS");
    // Other lines may come before the first diagnosis, such as the one naming an unused node, so
    // the comparison starts there and runs for the expected length.
    EXPECT_EQ(at == std::string::npos ? std::string() : out.substr(at, diag.size()), diag);
    EXPECT_EQ(out.find("NOW FOLLOWING A LISTING OF POST-DISASTER DATA CARDS") != std::string::npos,
              !GetParam().counts.empty());
    // The node numbers are left as read, a negative one too.
    for (int e = 1; e <= NELEM; ++e)
        for (int p = 1; p <= NNODE; ++p) EXPECT_EQ(ELNODE(e, p), nodes(e, p));
}

// Sets restraint record j and raises NVFIX to cover it. Calls must fill j from 1 without gaps, or
// a record never set would be counted in.
void restraint(int j, int node, std::array<int, 6> codes) {
    NVFIX = std::max(NVFIX, j);
    NODF(j) = node;
    for (int k = 1; k <= 6; ++k) CODF(j, k) = codes[static_cast<std::size_t>(k - 1)];
}

// A wrong number in place of a mid-side node brings three errors: the number itself, the node left
// without an element (18), and its position off the origin (19). The restraint cases show that a
// code of 2 counts as a restraint and a lone -1 does not.
INSTANTIATE_TEST_SUITE_P(
    Errors, Check2,
    ::testing::Values(
        Check2Case{"Valid", [] { restraint(1, 3, {1, 0, 0, 0, 0, 0}); }, {}},
        Check2Case{"TwoNodesAtOnePosition", [] { XYNODE(3, 1) = XYNODE(1, 1); XYNODE(3, 2) = XYNODE(1, 2); }, {{13, 1}}},
        Check2Case{"ThreeNodesAtOnePosition",
                   [] {
                       // Coincidence is counted by pairs: nodes 1-2, 1-3 and 2-3 make 3.
                       for (int n : {2, 3}) {
                           XYNODE(n, 1) = XYNODE(1, 1);
                           XYNODE(n, 2) = XYNODE(1, 2);
                       }
                   },
                   {{13, 3}}},
        Check2Case{"PropertyZero", [] { ELPROP(2) = 0; }, {{14, 1}}},
        Check2Case{"PropertyBeyondTheMaterials", [] { ELPROP(4) = 2; }, {{14, 1}}},
        // Node 2 (a boundary mid-side node) belongs to element 1 only.
        Check2Case{"NodeNumberZero", [] { ELNODE(1, 5) = 0; }, {{15, 1}, {18, 1}, {19, 1}}},
        Check2Case{"NodeNumberBeyondTheMesh", [] { ELNODE(1, 5) = 99; }, {{16, 1}, {18, 1}, {19, 1}}},
        Check2Case{"NodeNumberNegative", [] { ELNODE(1, 5) = -3; }, {{16, 1}, {18, 1}, {19, 1}}},
        Check2Case{"NodeNumberTheSmallestInteger", [] { ELNODE(1, 5) = INT_MIN; }, {{16, 1}, {18, 1}, {19, 1}}},
        Check2Case{"NodeNumberTheLargestInteger", [] { ELNODE(1, 5) = INT_MAX; }, {{16, 1}, {18, 1}, {19, 1}}},
        Check2Case{"NodeTwiceInAnElement", [] { ELNODE(1, 5) = ELNODE(1, 1); }, {{17, 1}, {18, 1}, {19, 1}}},
        Check2Case{"UnusedNodeAtTheOrigin", [] { NPOIN = 22; }, {{18, 1}}},
        Check2Case{"UnusedNodeElsewhere", [] { NPOIN = 22; XYNODE(22, 1) = 5.0; }, {{18, 1}, {19, 1}}},
        Check2Case{"RestrainedUnusedNode", [] { NPOIN = 22; restraint(1, 22, {1, 1, 1, 1, 1, 1}); }, {{18, 1}, {20, 1}}},
        Check2Case{"RestraintOnNodeZero", [] { restraint(1, 0, {1, 0, 0, 0, 0, 0}); }, {{22, 1}}},
        Check2Case{"RestraintBeyondTheMesh", [] { restraint(1, 30, {0, 2, 0, 0, 0, 0}); }, {{22, 1}}},
        Check2Case{"RestraintWithoutCodes", [] { restraint(1, 4, {0, 0, 0, 0, 0, -1}); }, {{23, 1}}},
        Check2Case{"ThreeRestraintsOnOneNode",
                   [] {
                       // Repeated restraints are counted by pairs as well, so records 1-2, 1-3 and
                       // 2-3 give 3.
                       for (int j = 1; j <= 3; ++j) restraint(j, 7, {1, 0, 0, 0, 0, 0});
                   },
                   {{24, 3}}}),
    [](const ::testing::TestParamInfo<Check2Case>& i) { return std::string(i.param.name); });

// A grid of nx x 2 four-node elements, nodes row by row: while the second
// element row is assembled, the front holds nx + 3 nodes of six freedoms.
struct FrontCase {
    // The first element of the second row meets the nx + 1 nodes of the middle row and adds two.
    // For nx = 3 that is 6 nodes, or 36 variables.
    int nx, widest, maxfront;
};

class Check2Front : public ::testing::TestWithParam<FrontCase> {};

TEST_P(Check2Front, WidestFrontSetsMaxfront) {
    test::PlateFiles files;
    test::four_node_grid(GetParam().nx, 2);
    int ierr = 0;
    CHECK2(ierr);
    EXPECT_EQ(ierr, 0);
    char line[64];
    std::snprintf(line, sizeof line, "\n\n MAXIMUM FRONTWIDTH ENCOUNTERED =%5d\n", GetParam().widest);
    // The whole print file is compared, so a diagnosis or a line about an unused node would fail
    // the test too.
    EXPECT_EQ(files.printed(), line);
    EXPECT_EQ(MAXFRONT, GetParam().maxfront);
}

// MAXFRONT stays at 60 up to a widest front of 60 and is one more than the front beyond that: 60
// gives 60, 66 gives 67.
INSTANTIATE_TEST_SUITE_P(Widths, Check2Front,
                         ::testing::Values(FrontCase{3, 36, 60}, FrontCase{7, 60, 60}, FrontCase{8, 66, 67},
                                           FrontCase{12, 90, 91}));

// A count of CHECK2 stops at the largest int (a deck of more than 65,536
// coincident nodes has more pairs than that): one already there stays.
TEST(Check2Count, StopsAtTheLargestInt) {
    test::PlateFiles files;
    valid_model();
    XYNODE(3, 1) = XYNODE(1, 1);
    XYNODE(3, 2) = XYNODE(1, 2);
    test::open_deck("");
    KERRCK.fill(0);
    // The one coincident pair made above would carry this count past the largest int. By pairs
    // alone, 65,536 nodes give 2,147,450,880, which still fits, and 65,537 give 2,147,516,416,
    // which does not.
    KERRCK(13) = INT_MAX;
    int ierr = 0;
    CHECK2(ierr);
    EXPECT_EQ(KERRCK(13), INT_MAX);
    EXPECT_EQ(ierr, IERR_PLATE);
}

TEST(Check2Node, NeverAppearingNodeIsNamed) {
    test::PlateFiles files;
    valid_model();
    // One node more than the mesh uses, so node 22 belongs to no element.
    NPOIN = 22;
    test::open_deck("");
    int ierr = 0;
    CHECK2(ierr);
    // Just the first 37 characters are compared, the length of the expected text, because the
    // diagnosis of error 18 follows.
    EXPECT_EQ(files.printed().substr(0, 37), "\n CHECK WHY NODE  22 NEVER APPEARS\n\n\n");
}

}  // namespace
}  // namespace kesta
