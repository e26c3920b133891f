// The support check of the plate deck: a plate held by any one kind of
// support alone (a restraint, springs at nodes, over elements, at points or
// along element edges, or the pile points) is read as supported; a plate
// held by none is refused.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "flexcap/plate.h"
#include "input/endcodes.h"
#include "tests/flexcap/plate_fixture.h"

namespace kesta {
namespace {

struct Support {
    const char* name;
    // Counts NVFIX, NNSTI, NDSTI, NCSTI, NESTI, NCTSTI, KPILE and the records
    // of the blocks they count.
    int nvfix, nnsti, ndsti, ncsti, nesti, nctsti, kpile;
    std::vector<std::string> restraints, nodal, distributed, concentrated, edge, points;
    bool supported;
};

// A 2 x 2 mesh of eight-node elements under one nodal load, held as the
// case says.
std::string deck_of(const Support& s) {
    test::clear_model();
    test::lattice_mesh8(2, 2, test::skewed_grid());
    std::vector<std::string> d;
    d.push_back("PLATE DECK OF A SUPPORT TEST");
    std::string counts = "21 4 1 8 2";
    for (const int n : {s.nvfix, 1, s.nnsti, 0, s.ndsti, 0, s.ncsti, 0, s.nesti, s.nctsti, s.kpile})
        counts.append(1, ' ').append(std::to_string(n));
    d.push_back(counts);
    d.push_back("0.1, 0.0, 1.0, 0.01, 20, 1.0E-3");
    for (int e = 1; e <= 4; ++e) {
        std::string l = std::to_string(e) + " " + std::to_string(e) + " 1";
        for (int p = 1; p <= 8; ++p) l.append(1, ' ').append(std::to_string(ELNODE(e, p)));
        d.push_back(l);
    }
    for (int n = 1; n <= 21; ++n) {
        char b[96];
        std::snprintf(b, sizeof b, "%d %d %.9g %.9g", n, n, XYNODE(n, 1), XYNODE(n, 2));
        d.push_back(b);
    }
    const auto add = [&d](const std::vector<std::string>& lines) { d.insert(d.end(), lines.begin(), lines.end()); };
    add(s.restraints);
    d.push_back("1 2.0E7 0.3 0.25");
    d.push_back("11 0 0 -5 0 0 0");  // the nodal load
    add(s.nodal);
    add(s.distributed);
    add(s.concentrated);
    add(s.edge);
    add(s.points);
    std::string text;
    for (const std::string& l : d) text += l + "\n";
    return text;
}

class PlateSupport : public ::testing::TestWithParam<Support> {};

TEST_P(PlateSupport, AnyOneKindHoldsThePlate) {
    const Support& s = GetParam();
    test::PlateFiles files;
    const std::string deck = deck_of(s);
    test::clear_model();
    test::open_deck(deck);
    ASSERT_TRUE(test::read_deck_head());
    int ierr = 0;
    SLABIN(ierr, deck.size());
    const bool refused = files.printed().find("THE PLATE HAS NO SUPPORT") != std::string::npos;
    EXPECT_EQ(refused, !s.supported) << files.printed();
    EXPECT_EQ(ierr, s.supported ? 0 : IERR_PLATE) << files.printed();
}

INSTANTIATE_TEST_SUITE_P(
    Decks, PlateSupport,
    ::testing::Values(
        Support{"EdgeSpringsOnly", 0, 0, 0, 0, 1, 0, 0, {}, {}, {}, {}, {"1 4 3 2.0 2.0 2.0"}, {}, true},
        Support{"EdgeSpringAtTheLastNodeOfTheSideOnly", 0, 0, 0, 0, 2, 0, 0, {}, {}, {}, {},
                {"1 1 3 0.0 0.0 0.0", "4 2 1 0.0 0.0 5.0"}, {}, true},
        Support{"RestraintOnly", 1, 0, 0, 0, 0, 0, 0, {"1 1 1 1 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0"}, {}, {}, {}, {}, {},
                true},
        Support{"NodalSpringOnly", 0, 1, 0, 0, 0, 0, 0, {}, {"11 0 0 100 0 0 0"}, {}, {}, {}, {}, true},
        Support{"DistributedSpringOnly", 0, 0, 1, 0, 0, 0, 0, {}, {}, {"3 0 0 0 0 0 10"}, {}, {}, {}, true},
        Support{"ConcentratedSpringOnly", 0, 0, 0, 1, 0, 0, 0, {}, {}, {}, {"1.0 1.0 50 0 0 0 0 0"}, {}, {}, true},
        Support{"PilePointsOnly", 0, 0, 0, 0, 0, 1, 1, {}, {}, {}, {}, {}, {"1.0 1.0"}, true},
        Support{"NothingButZeroSprings", 1, 1, 0, 0, 1, 1, 0, {"1 0 0 0 0 0 0 0.0 0.0 0.0 0.0 0.0 0.0"},
                {"11 0 0 0 0 0 0"}, {}, {}, {"1 4 3 0.0 0.0 0.0"}, {"1.0 1.0"}, false}),
    [](const ::testing::TestParamInfo<Support>& i) { return std::string(i.param.name); });

}  // namespace
}  // namespace kesta
