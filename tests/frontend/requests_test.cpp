// The stop requests the front end has yet to say: in the order they came,
// from the ring of the last outcomes, and of the requests beyond it the
// written ones and the others by their counts.
#include <gtest/gtest.h>

#include <csignal>
#include <string>
#include <vector>

#include "frontend/requests.h"
#include "input/endcodes.h"

namespace kesta::front {
namespace {

struct Case {
    const char* name;
    int told_all, told_written, all, written;
    std::vector<std::sig_atomic_t> ring;
    std::vector<bool> said;
};

TEST(FrontendRequests, EachNewRequestIsSaidInTheOrderItCame) {
    const Case cases[] = {
        {"none yet", 0, 0, 0, 0, {0, 0, 0, 0}, {}},
        {"nothing new", 2, 1, 2, 1, {-1, 1, 0, 0}, {}},
        {"one written", 0, 0, 1, 1, {1, 0, 0, 0}, {true}},
        {"not written, then written", 0, 0, 2, 1, {-1, 1, 0, 0}, {false, true}},
        {"written, then not", 0, 0, 2, 1, {1, -1, 0, 0}, {true, false}},
        {"after the ones said", 1, 0, 3, 1, {-1, 1, -1, 0}, {true, false}},
        // The ring wraps: requests 4 and 5 stand at 0 and 1.
        {"across the wrap", 3, 1, 6, 2, {1, -1, -1, -1}, {false, true, false}},
        // Six new requests in a ring of four: requests 2 and 3 (one of
        // them written) are no longer in it; the ring holds 4 to 7.
        {"beyond the ring", 2, 0, 8, 3, {1, -1, 1, -1}, {true, false, true, false, true, false}},
        {"beyond the ring, none of them written", 0, 0, 6, 0, {-1, -1, -1, -1},
         {false, false, false, false, false, false}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(new_requests(c.told_all, c.told_written, c.all, c.written, c.ring), c.said);
    }
}

// The line of each request: while the run goes on a written one is said as
// requested only; once the run has ended, a written one not said yet ended
// the run (stop code) or came too late (any other code, never "stops" before
// a completed run); the ones said while the run went on are said too late
// once after a run that did not end with the stop code.
TEST(FrontendRequests, ARequestThatMeetsTheEndOfTheRunIsSaidByItsEndCode) {
    const std::string asked = "kesta: stop requested\n";
    const std::string next = "kesta: stop requested; the analysis stopped at its next check\n";
    const std::string late = "kesta: stop requested too late: the analysis had passed its last check\n";
    const int stopped = IERR_STOPPED, completed = IERR_COMPLETED, unwritten = IERR_WRITE;
    EXPECT_EQ(request_line(true, nullptr, "run.stp"), asked);
    EXPECT_EQ(request_line(true, &stopped, "run.stp"), next);
    EXPECT_EQ(late_line(0, completed), "");
    EXPECT_EQ(late_line(3, stopped), "");
    EXPECT_EQ(late_line(1, completed), late);
    EXPECT_EQ(late_line(2, unwritten), late);
    EXPECT_EQ(request_line(true, &completed, "run.stp"), late);
    EXPECT_EQ(request_line(true, &unwritten, "run.stp"), late);
    for (const int* ended : {static_cast<const int*>(nullptr), &stopped, &completed})
        EXPECT_EQ(request_line(false, ended, "/d/run.stp"), "kesta: cannot write the stop request /d/run.stp\n");
}

}  // namespace
}  // namespace kesta::front
