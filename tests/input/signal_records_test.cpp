// The stop-request and progress records (18 and 13 of "Names.dat"), at whose
// names the front end writes the request and reads the messages: anything
// but a regular file, the null device or a new name there (a directory, a
// named pipe, a device, a symbolic link to a file or to nothing) ends the
// run with 41 before any open, the runtime log naming the record; no link
// is followed, so a file outside the run folder keeps its bytes and nothing
// is created there.  During the run the poll follows no link either.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "input/endcodes.h"
#include "input/progress.h"
#include "model/run_state.h"
#include "run/ikesta.h"
#include "tests/run/run_fixture.h"
#include "tests/support/fifos.h"
#include "tests/support/file_bytes.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::write_file;

// What stands at the record's name, in the run folder "run" beside the
// folder "outside" (which holds the file "target", "1\n").
enum class Kind { DIRECTORY, PIPE, DEVICE, DANGLING, LINK_TO_FILE, LINK_TO_NULL };

struct SignalCase {
    int record;  // 13 or 18
    Kind kind;
    const char* why;  // the end of the runtime log's line
};

void PrintTo(const SignalCase& c, std::ostream* os) { *os << "record " << c.record << " kind " << int(c.kind); }

class SignalRecord : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalRecord, IsRefusedBeforeAnyOpenAndNoLinkIsFollowed) {
    const SignalCase& c = GetParam();
    test::TempDir root;
    test::FifoGuard fifos;
    fs::create_directory("outside");
    write_file("outside/target", "1\n");
    fs::create_directory("run");
    fs::current_path("run");
    test::prepare_run();
    std::vector<std::string> records = test::names_records();
    std::string& name = records[static_cast<std::size_t>(c.record - 1)];
    switch (c.kind) {
        case Kind::DIRECTORY: fs::create_directory(name); break;
        case Kind::PIPE: ASSERT_TRUE(fifos.make(name)); break;
        case Kind::DEVICE: name = "/dev/zero"; break;
        case Kind::DANGLING: fs::create_symlink("../outside/missing", name); break;
        case Kind::LINK_TO_FILE: fs::create_symlink("../outside/target", name); break;
        case Kind::LINK_TO_NULL: fs::create_symlink("/dev/null", name); break;
    }
    test::write_names(records);
    const auto outside = test::folder_bytes(root.path() / "outside");
    EXPECT_EQ(IKESTA(KESTA_RUN_REQUEST), IERR_OPEN) << read_file("run.log");
    EXPECT_EQ(test::changed_entries(outside, test::folder_bytes(root.path() / "outside")), "");
    const std::string line = "     CANNOT OPEN THE FILE OF RECORD " + std::to_string(c.record) +
                             " OF NAMES.DAT: '" + name + "'" + c.why + "\n";
    EXPECT_NE(read_file("run.log").find(line), std::string::npos) << line << read_file("run.log");
    EXPECT_EQ(read_file("run.sta"), "") << "no analysis";
}

constexpr const char* NOT_REGULAR = " IS NOT A REGULAR FILE";
constexpr const char* LINK = " IS A SYMBOLIC LINK";

INSTANTIATE_TEST_SUITE_P(
    Table, SignalRecord,
    ::testing::Values(SignalCase{18, Kind::DIRECTORY, NOT_REGULAR}, SignalCase{18, Kind::PIPE, NOT_REGULAR},
                      SignalCase{18, Kind::DEVICE, NOT_REGULAR}, SignalCase{18, Kind::DANGLING, LINK},
                      SignalCase{18, Kind::LINK_TO_FILE, LINK}, SignalCase{18, Kind::LINK_TO_NULL, LINK},
                      SignalCase{13, Kind::DIRECTORY, NOT_REGULAR}, SignalCase{13, Kind::PIPE, NOT_REGULAR},
                      SignalCase{13, Kind::DEVICE, NOT_REGULAR}, SignalCase{13, Kind::DANGLING, LINK},
                      SignalCase{13, Kind::LINK_TO_FILE, LINK}, SignalCase{13, Kind::LINK_TO_NULL, LINK}),
    [](const ::testing::TestParamInfo<SignalCase>& p) { return "Case" + std::to_string(p.index); });

// A link put at the stop-request file's name during the run: the poll does
// not follow it (no request from the link's target, nothing made at a
// dangling link's target), and a missing file is made at its own name.
TEST(StopPoll, FollowsNoLink) {
    test::TempDir root;
    fs::create_directory("outside");
    write_file("outside/request", "1\n");
    fs::create_symlink("outside/request", "linked.stp");
    fs::create_symlink("outside/new", "dangling.stp");
    const auto outside = test::folder_bytes(root.path() / "outside");
    FSTOP.set("linked.stp");
    EXPECT_FALSE(POLLSTOP());
    FSTOP.set("dangling.stp");
    EXPECT_FALSE(POLLSTOP());
    EXPECT_TRUE(fs::is_symlink("dangling.stp"));
    EXPECT_EQ(test::changed_entries(outside, test::folder_bytes(root.path() / "outside")), "");
    FSTOP.set("run.stp");
    EXPECT_FALSE(POLLSTOP());
    EXPECT_TRUE(fs::is_regular_file(fs::symlink_status("run.stp")));
    write_file("run.stp", "1\n");
    EXPECT_TRUE(POLLSTOP());
    FSTOP.clear();
    KSTOP = 0;
}

}  // namespace
}  // namespace kesta
