// The closure test of a lateral solution takes every node from the head to
// the tip: a solution whose only open node is its head or its tip is not
// closed, at the closure of the controls (each node within TOLDEF of the
// previous solution) and at the accuracy the rigid cap asks for (each node
// within the closure asked for of the largest deflection, the tip's among them), in one
// plane and beside a second plane at rest.
#include <gtest/gtest.h>

#include <string>

#include "model/control.h"
#include "model/working.h"
#include "pile/llpplane.h"

namespace kesta {
namespace {

constexpr int TIP = 8;   // four increments: slots 4 (the head) .. 8 (the tip)
constexpr int HEAD = 4;

struct EndCase {
    const char* name;
    double share;   // the closure asked for (PileAsk closure)
    int moved;      // the one slot that moved since the previous solution
    double change;  // by how much, in TOLDEF
    int largest;    // the slot that deflects 1e3 TOLDEF (the others 1 TOLDEF)
    LlpClosure closed;
};

// A plane deflecting TOLDEF at every slot but `largest`, which deflects
// 1e3 TOLDEF, whose slot `moved` alone moved by `change` TOLDEF.
LlpPlane plane(const EndCase& c) {
    LlpPlane pl;
    for (int k = HEAD; k <= TIP; ++k) pl.y(k) = (k == c.largest ? 1.0e3 : 1.0) * TOLDEF;
    pl.yprev = pl.y;
    pl.yprev(c.moved) += c.change * TOLDEF;
    return pl;
}

class LlpClosureEnds : public ::testing::TestWithParam<EndCase> {};

TEST_P(LlpClosureEnds, EveryNodeFromTheHeadToTheTipCounts) {
    const EndCase& c = GetParam();
    TOLDEF = 1.0e-9;
    const LlpPlane pl = plane(c);
    const LlpPlane rest;  // no deflection, closed
    EXPECT_EQ(llp_closed(pl, TIP, c.share), c.closed);
    EXPECT_EQ(llp_closed(pl, rest, TIP, c.share), c.closed);
    EXPECT_EQ(llp_closed(rest, pl, TIP, c.share), c.closed);
}

// At the share 1e-4 of a largest deflection of 1e3 TOLDEF a node may move
// by 0.1 TOLDEF.
INSTANTIATE_TEST_SUITE_P(
    Cases, LlpClosureEnds,
    ::testing::Values(
        EndCase{"TipBeyondToldef", 0.0, TIP, 1.01, HEAD, LlpClosure::Open},
        EndCase{"HeadBeyondToldef", 0.0, HEAD, 1.01, TIP, LlpClosure::Open},
        EndCase{"TipBeyondToldefAtAnAccuracy", 1.0e-4, TIP, 1.01, HEAD, LlpClosure::Open},
        EndCase{"HeadBeyondToldefAtAnAccuracy", 1.0e-4, HEAD, 1.01, TIP, LlpClosure::Open},
        EndCase{"TipBeyondTheShare", 1.0e-4, TIP, 0.11, HEAD, LlpClosure::Plain},
        EndCase{"HeadBeyondTheShare", 1.0e-4, HEAD, 0.11, TIP, LlpClosure::Plain},
        EndCase{"TipWithinTheShare", 1.0e-4, TIP, 0.09, HEAD, LlpClosure::Asked},
        // The share is of the largest deflection, at the tip or the head.
        EndCase{"ShareOfTheTipDeflection", 1.0e-4, 6, 0.09, TIP, LlpClosure::Asked},
        EndCase{"ShareOfTheHeadDeflection", 1.0e-4, 6, 0.09, HEAD, LlpClosure::Asked},
        EndCase{"BeyondTheShareOfTheTipDeflection", 1.0e-4, 6, 0.11, TIP, LlpClosure::Plain}),
    [](const auto& c) { return std::string(c.param.name); });

}  // namespace
}  // namespace kesta
