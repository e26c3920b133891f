// The iteration limits of the lateral pile solutions: the stop poll of a
// long secant iteration (a request ends it with IERR_STOPPED within about
// the poll interval, on one thread and on the threads of a parallel loop;
// an end code another pile left ends it too; a short iteration never
// polls), and the non-closure warning, whose count is printed in full.
#include <gtest/gtest.h>

#include <omp.h>

#include <atomic>
#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "input/endcodes.h"
#include "input/rdinput.h"
#include "io/files.h"
#include "model/control.h"
#include "model/run_state.h"
#include "pile/llpplane.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

// Work of about a millisecond, so that an iteration up to the bound
// would take ten seconds.
void work() {
    const double until = omp_get_wtime() + 1e-3;
    while (omp_get_wtime() < until) {
    }
}

struct Iteration {
    LlpEnd end = LlpEnd::Closed;
    int passes = 0;
};

// A secant iteration that never closes, at the bound of MAXITP.
Iteration never_closing(int& IERR) {
    Iteration it;
    it.end = llp_iterate(
        IERR, [&] { work(); }, [] { return LlpClosure::Open; },
        [&] {
            ++it.passes;
            return true;
        });
    return it;
}

double seconds_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
}

class LlpStop : public ::testing::Test {
protected:
    void SetUp() override {
        MAXITP = MXITER;
        FSTOP.set(dir.file("run.stp"));
    }
    test::TempDir dir;
};

// Passes after which a poll has read the request file for certain when
// each pass takes at least a millisecond: the clock is first read at the
// 64th pass and then every 64 passes, each 64 passes take 64 ms or more,
// so the fourth reading after the first is a quarter of a second later or
// more.  A loaded machine makes the passes longer, and the poll comes no
// later by their count.
constexpr int PASSES_TO_THE_POLL = 5 * LoopStopPoll::PASSES;

// A stop request in the file from the start: the iteration ends at its
// first poll, a quarter of a second after its 64th pass, with the stop code
// in the status word; without the poll it would run ten seconds.
TEST_F(LlpStop, ARequestEndsALongIteration) {
    test::write_file(dir.file("run.stp"), "1\n");
    int IERR = 0;
    const auto t0 = std::chrono::steady_clock::now();
    const Iteration it = never_closing(IERR);
    const double took = seconds_since(t0);
    EXPECT_EQ(it.end, LlpEnd::Status);
    EXPECT_EQ(IERR, IERR_STOPPED);
    EXPECT_LT(it.passes, PASSES_TO_THE_POLL);
    EXPECT_GE(took, LoopStopPoll::LOOP_POLL_SECONDS);
}

// An end code left in the status word by another pile ends the iteration
// at its next poll and stays as it is; a file without a request (0, or
// nothing) lets it run to its limit.
TEST_F(LlpStop, AnotherPilesEndCodeEndsItAndNoRequestLetsItRun) {
    test::write_file(dir.file("run.stp"), "0\n");
    int IERR = IERR_WRITE;
    Iteration it = never_closing(IERR);
    EXPECT_EQ(it.end, LlpEnd::Status);
    EXPECT_EQ(IERR, IERR_WRITE);

    MAXITP = 300;
    IERR = 0;
    it = never_closing(IERR);
    EXPECT_EQ(it.end, LlpEnd::Open);
    EXPECT_EQ(IERR, 0);
    EXPECT_EQ(it.passes, MAXITP - 1);
}

// An iteration that ends at its 64th poll pass has only read the clock
// there, so it never polls: a request in the file does not touch it.
TEST_F(LlpStop, AShortIterationNeverPolls) {
    test::write_file(dir.file("run.stp"), "1\n");
    // The last iteration makes no pass: MAXITP - 1 passes.
    MAXITP = LoopStopPoll::PASSES + 1;
    int IERR = 0;
    const Iteration it = never_closing(IERR);
    EXPECT_EQ(it.end, LlpEnd::Open);
    EXPECT_EQ(IERR, 0);
}

// The threads of a parallel loop (as many as the runtime grants of eight),
// each iterating one pile without end: a request that a thread outside the
// loop writes once every one of them has made its first pass ends every one
// of them within the passes to a poll after it has seen the request
// written, with the stop code once in the shared status word.
TEST_F(LlpStop, ARequestEndsTheIterationsOfEveryThreadParallel) {
    test::write_file(dir.file("run.stp"), "0\n");
    int IERR = 0;
    std::vector<int> ends(8, -1);
    std::vector<int> after(8, 0);  // each thread's passes begun once it saw the request written
    std::atomic<int> started{0};
    std::atomic<int> team{0};
    std::atomic<bool> over{false};
    std::atomic<bool> written{false};
    // The request once the whole team iterates (or when the loop is over,
    // so that the writer never waits for ever).
    std::thread writer([&] {
        while (!over && (team == 0 || started < team)) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        test::write_file(dir.file("run.stp"), "1\n");
        written = true;
    });
#pragma omp parallel num_threads(8)
    {
#pragma omp single
        team = omp_get_num_threads();
        bool first = true;
        const auto t = static_cast<std::size_t>(omp_get_thread_num());
        ends[t] = static_cast<int>(llp_iterate(
            IERR,
            [&] {
                if (first) ++started;
                first = false;
                if (written) ++after[t];
                work();
            },
            [] { return LlpClosure::Open; }, [] { return true; }));
    }
    over = true;
    writer.join();
    ASSERT_GE(team, 1);
    EXPECT_EQ(IERR, IERR_STOPPED);
    for (int k = 0; k < team; ++k) {
        EXPECT_EQ(ends[static_cast<std::size_t>(k)], static_cast<int>(LlpEnd::Status)) << k;
        EXPECT_LE(after[static_cast<std::size_t>(k)], PASSES_TO_THE_POLL) << k;
    }
}

// The non-closure warning prints MAXITP in full: in I5 up to 99999 (the
// bound of the input among them), beyond it in as many columns as it needs.
TEST(LlpNoClosure, PrintsTheIterationCountInFull) {
    test::TempDir dir;
    const struct {
        int maxitp;
        const char* count;
    } cases[] = {{100, "  100"}, {MXITER, "10000"}, {99999, "99999"}, {100000, "100000"}, {2147483647, "2147483647"}};
    for (const auto& c : cases) {
        ASSERT_TRUE(io::open_unit(io::F_RESLT, dir.file("res.txt")));
        ASSERT_TRUE(io::open_unit(io::F_RUNTM, dir.file("run.txt")));
        MAXITP = c.maxitp;
        llp_no_closure(7);
        io::close_unit(io::F_RESLT);
        io::close_unit(io::F_RUNTM);
        const std::string line = std::string("\n\n     ** WARNING **  NO CLOSURE OF A LLP AFTER ") + c.count +
                                 "  ITERATIONS          PILE GROUP    7\n";
        EXPECT_EQ(test::read_file(dir.file("res.txt")), line);
        EXPECT_EQ(test::read_file(dir.file("run.txt")), line);
    }
}

}  // namespace
}  // namespace kesta
