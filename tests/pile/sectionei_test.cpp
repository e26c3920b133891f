// The flexural rigidities of the lateral solvers at the node depths: from
// the section table (linear along a section), and within an analysis point
// from the pile entry's block after the first solution, which a new point
// fills again.
#include <gtest/gtest.h>

#include "curves/pycurve.h"
#include "model/pycache.h"
#include "model/working.h"
#include "pile/llpplane.h"

namespace kesta {
namespace {

constexpr int N = 10;     // increments
constexpr int T = N + 4;  // tip slot

// One property set of one section, 0 to 20 below the head, the rigidity
// running linearly from top to bottom; nodes every 2 from the head.
void one_section(double top1, double bot1, double top2, double bot2) {
    IPROP(1) = 1;
    NSECT(1) = 1;
    SECTOP(1, 1) = 0.0;
    SECBOT(1, 1) = 20.0;
    SECTOP(1, 2) = 24.0;
    SEI1T(1, 1) = top1;
    SEI1B(1, 1) = bot1;
    SEI2T(1, 1) = top2;
    SEI2B(1, 1) = bot2;
    SEI1T(1, 2) = top1;
    SEI2T(1, 2) = top2;
    GTOP(1) = 0.0;
    for (int j = 1; j <= N + 1; ++j) ZNODEP(1, j) = 2.0 * (j - 1);
}

// The rigidity of slot k, straight from the linear section: slot k is node
// k-3, the slot below the tip takes the tip's.
double linear(int k, double top, double bot) {
    const int node = k <= T ? k - 3 : T - 3;
    const double z = 2.0 * (node - 1);
    return top + (bot - top) * z / 20.0;
}

void expect_slots(const PileSlots& ei, double top, double bot, const char* what) {
    for (int k = 4; k <= T + 1; ++k) EXPECT_DOUBLE_EQ(ei(k), linear(k, top, bot)) << what << ", slot " << k;
}

TEST(SectionRigidity, OutsideAPointEveryCallReadsTheSectionTable) {
    one_section(100.0, 300.0, 50.0, 70.0);
    PileSlots ei1, ei2;
    llp_section_ei(1, 1, T, ei1, &ei2);
    expect_slots(ei1, 100.0, 300.0, "first plane");
    expect_slots(ei2, 50.0, 70.0, "second plane");
    SEI1B(1, 1) = 500.0;
    llp_section_ei(1, 1, T, ei1, nullptr);
    expect_slots(ei1, 100.0, 500.0, "after a change");
}

TEST(SectionRigidity, WithinAPointTheBlockHoldsTheFirstSolutionsValues) {
    one_section(100.0, 300.0, 50.0, 70.0);
    PileSlots ei1, ei2;
    {
        const PyPoint point;
        llp_section_ei(1, 1, T, ei1, nullptr);
        expect_slots(ei1, 100.0, 300.0, "first solution");
        // The block was filled for one plane: asking for two reads the table.
        llp_section_ei(1, 1, T, ei1, &ei2);
        expect_slots(ei2, 50.0, 70.0, "second plane");
        // Read back: a change of the table within the point is not seen.
        SEI1B(1, 1) = 500.0;
        SEI2B(1, 1) = 90.0;
        ei1 = ei2 = PileSlots{};
        llp_section_ei(1, 1, T, ei1, &ei2);
        expect_slots(ei1, 100.0, 300.0, "read back");
        expect_slots(ei2, 50.0, 70.0, "read back, second plane");
    }
    // The next point fills the block again.
    const PyPoint next;
    llp_section_ei(1, 1, T, ei1, &ei2);
    expect_slots(ei1, 100.0, 500.0, "next point");
    expect_slots(ei2, 50.0, 90.0, "next point, second plane");
}

}  // namespace
}  // namespace kesta
