// The stop requests the front end has yet to say: in the order they came,
// from the ring of the last outcomes, and of the requests beyond it the
// written ones and the others by their counts.
#include <gtest/gtest.h>

#include <csignal>
#include <vector>

#include "frontend/requests.h"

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

}  // namespace
}  // namespace kesta::front
