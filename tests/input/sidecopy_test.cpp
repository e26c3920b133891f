// The bounded copy of a side source: a stop request that arrives while the
// copy runs, after its first poll, ends it at the next poll.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>

#include "input/sidecopy.h"
#include "io/files.h"
#include "model/run_state.h"
#include "tests/input/sidecopy_cases.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

struct LateStop {
    std::size_t at;      // the request is put in place while this line is copied
    std::size_t copied;  // lines copied when the copy ends
};

class SideCopyLateStop : public ::testing::TestWithParam<LateStop> {};

TEST_P(SideCopyLateStop, EndsTheCopyAtTheNextPoll) {
    test::TempDir dir;
    const std::size_t n = 6 * SIDE_POLL_LINES;
    test::write_file("source", test::repeated_lines(n, "LINE"));
    test::write_file("run.stp", "");
    FSTOP.set("run.stp");
    ASSERT_TRUE(io::open_unit(io::F_MPHI, "source"));
    std::size_t copied = 0;
    const SideCopy end = COPYSIDE(io::F_MPHI, [&](std::string& line) {
        EXPECT_EQ(line, "LINE");
        if (++copied == GetParam().at) test::write_file("run.stp", "1\n");
    });
    io::close_unit(io::F_MPHI);
    FSTOP.clear();
    EXPECT_EQ(end, SideCopy::Stopped);
    EXPECT_EQ(copied, GetParam().copied);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, SideCopyLateStop,
    ::testing::Values(LateStop{SIDE_POLL_LINES + 1, 2 * SIDE_POLL_LINES},
                      LateStop{3 * SIDE_POLL_LINES, 3 * SIDE_POLL_LINES},
                      LateStop{4 * SIDE_POLL_LINES + 17, 5 * SIDE_POLL_LINES}),
    [](const ::testing::TestParamInfo<LateStop>& p) { return "Line" + std::to_string(p.param.at); });

}  // namespace
}  // namespace kesta
