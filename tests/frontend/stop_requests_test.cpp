// Ctrl-C through the stand-in front end during a pile loop of many short
// lateral solutions: every request is said (one that cannot be written,
// then one that is), and the delivered request ends the run with end code
// 4 within a stated bound far below the loop's own time, on one thread and
// on four.
#include <gtest/gtest.h>

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <sstream>
#include <string>

#include "tests/support/frontend_run.h"
#include "tests/support/pipe_group.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

using clock_type = std::chrono::steady_clock;

// A square group of `piles` vertical pipe piles (40 increments each) whose
// lateral solutions never close (TOLDEF 0) and so run their 10,000
// iterations, a few milliseconds each: one force evaluation of the cap
// takes seconds, a tangent thirteen times as long.
std::string long_group(int piles, int threads) {
    std::ostringstream s;
    s << "PIPE PILES WHOSE LATERAL SOLUTIONS NEVER CLOSE\n"
         "STOP REQUEST TEST\n"
         "CONTROL\n"
         "1 3 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
         "PILE CAP\n"
         "400.0 400.0 3.0 451.0 0.0 0\n"
         "LOAD CASES\n"
         "1 0 0 1 0\n"
      << "0 0 " << threads << " 1 0 100 10000\n"
      << "1.0E-8 0.0 0.25 0.001\n"
         "LATERAL\n"
         "0 0 0 0 0 0 0 0\n"
         "1 1 1.0 0 0.0 0.0 0 0 0\n"
         "0\n"
         "1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1 1\n"
         "1\n"
      << 100.0 * piles << " " << 10.0 * piles << " 0.0 0.0 0.0 0.0 0.0 0.0 0.0\n"
      << "0\n0\n"
         "LOAD COMBINATIONS\n0 0 0 1 0\n"
         "SETS OF DISTRIBUTED LOAD\n0\n"
         "PILE ARRANGEMENT\n"
      << piles << "\n";
    int side = 1;
    while (side * side < piles) ++side;
    for (int k = 0; k < piles; ++k)
        s << "2 2 1 0 0 0 1 0 1 1\n0.0 0.0 1.0 1.0 1.0 1.0 1.0\n3.0 " << 6.0 * (k % side) << " "
          << 6.0 * (k / side) << " 0.0 90.0 0.0 0.0\n";
    s << test::PIPE_GROUP_SECTIONS;
    return s.str();
}

// Reads the front end's output into `seen` until it holds `text` (true)
// or the front end's output ends or `until` passes (false).
bool wait_for_output(int fd, std::string& seen, const std::string& text, clock_type::time_point until) {
    while (seen.find(text) == std::string::npos) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(until - clock_type::now());
        if (left.count() <= 0) return false;
        pollfd p{fd, POLLIN, 0};
        const int ready = poll(&p, 1, static_cast<int>(left.count()));
        if (ready < 0 && errno == EINTR) continue;
        if (ready <= 0) return false;
        char buf[4096];
        const ssize_t n = read(fd, buf, sizeof buf);
        if (n <= 0) return false;
        seen.append(buf, static_cast<std::size_t>(n));
    }
    return true;
}

// Puts a directory in the place of the stop-request file, which a poll of
// the run creates again whenever it is missing: true once it stands.
bool directory_in_place(const std::string& path, clock_type::time_point until) {
    while (clock_type::now() < until) {
        unlink(path.c_str());
        if (mkdir(path.c_str(), 0700) == 0) return true;
        if (errno != EEXIST) return false;
    }
    return false;
}

class FrontendStopRequests : public ::testing::Test {
protected:
    test::TempDir dir;
};

TEST_F(FrontendStopRequests, EachRequestIsSaidAndTheDeliveredOneEndsTheLoopWithinItsBound) {
    constexpr int PILES = 2000;
    constexpr double BOUND = 5.0;  // seconds from the delivered request to the exit
    const std::string stop = dir.file("group.stp");
    for (const int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        test::write_file(dir.file("group.dat"), long_group(PILES, threads));
        test::Started st = test::start_frontend(
            {dir.file("group.dat"), "--dir", dir.path().string(), "--threads", std::to_string(threads)});
        ASSERT_GT(st.pid, 0);
        std::string seen;
        const auto until = clock_type::now() + std::chrono::seconds(120);
        bool ok = wait_for_output(st.out, seen, "ITERATION:", until);
        EXPECT_TRUE(ok) << seen;
        // The first request cannot be written: a directory stands in the
        // stop-request file's place.
        ok = ok && directory_in_place(stop, until);
        EXPECT_TRUE(ok) << seen;
        if (ok) kill(st.pid, SIGINT);
        const std::string refused = "kesta: cannot write the stop request " + stop + "\n";
        ok = ok && wait_for_output(st.out, seen, refused, until);
        EXPECT_TRUE(ok) << seen;
        // The second one is written, and ends the run.
        ok = ok && rmdir(stop.c_str()) == 0;
        const auto asked = clock_type::now();
        if (ok) kill(st.pid, SIGINT);
        // Said as requested while the run goes on, or as answered when the
        // run ended before the front end said it.
        const std::string delivered = "kesta: stop requested";
        ok = ok && wait_for_output(st.out, seen, delivered, until);
        EXPECT_TRUE(ok) << seen;
        int status = 0;
        bool ended = false;
        while (ok && !(ended = waitpid(st.pid, &status, WNOHANG) == st.pid) && clock_type::now() < until) {
            std::string more;
            wait_for_output(st.out, more, "\n", clock_type::now() + std::chrono::milliseconds(20));
            seen += more;
        }
        const double took = std::chrono::duration<double>(clock_type::now() - asked).count();
        if (!ended) {
            kill(st.pid, SIGKILL);
            waitpid(st.pid, &status, 0);
        }
        seen += test::read_all(st.out);
        ASSERT_TRUE(ended) << seen;
        ASSERT_TRUE(WIFEXITED(status)) << seen;
        EXPECT_EQ(WEXITSTATUS(status), 4) << seen;
        EXPECT_LT(took, BOUND) << seen;
        // Each request said once, in the order they came.
        EXPECT_EQ(seen.find(refused), seen.rfind(refused)) << seen;
        EXPECT_EQ(seen.find(delivered), seen.rfind(delivered)) << seen;
        EXPECT_LT(seen.find(refused), seen.find(delivered)) << seen;
        EXPECT_NE(seen.find(" The run ended with end code 4: *** ANALYSIS STOPPED BY USER ***\n"),
                  std::string::npos)
            << seen;
        std::printf("[ time     ] %d thread(s): from the request to the exit %.2f s\n", threads, took);
        unlink(stop.c_str());
    }
}

}  // namespace
}  // namespace kesta
