// The stop poll of a pile loop of many short lateral solutions: each thread
// of the loop keeps one poll for the whole loop, so a request is seen
// within the poll interval although no single solution runs long enough
// to read the clock (each ends within the passes after which a poll of its
// own would first read it); the thread that sees the request stores the
// stop code and every other thread's solutions end at their next pass.
// Without a request the loop runs every solution to its end, and after the
// loop a solution outside it uses a poll of its own again.
#include <gtest/gtest.h>

#include <omp.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <span>
#include <vector>

#include "foundation/pilesum.h"
#include "input/endcodes.h"
#include "input/progress.h"
#include "model/control.h"
#include "model/run_state.h"
#include "pile/llpplane.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

constexpr int PILES = 1000;

// Work of `seconds` by the clock, so that an instrumented or loaded build
// takes as long as a plain one.
void work(double seconds) {
    const double until = omp_get_wtime() + seconds;
    while (omp_get_wtime() < until) {
    }
}

// One solution that never closes: MAXITP (the poll's pass count) solves of
// `solve_seconds` each, one pass of the stop poll fewer than a poll of its
// own needs to read the clock.
LlpEnd short_solution(int& IERR, double solve_seconds, int& solves) {
    return llp_iterate(
        IERR,
        [&] {
            ++solves;
            work(solve_seconds);
        },
        [] { return LlpClosure::Open; }, [] { return true; });
}

struct LoopRun {
    int ierr = 0;
    int open = 0;     // solutions that ran to MAXITP
    int stopped = 0;  // solutions the status word ended
    int begun = 0;    // of those, the ones that had begun (solved at least once)
    int team = 0;     // threads the runtime granted the loop
    double seconds = 0.0;
};

// A pile loop of `piles` short solutions on the threads asked for.
LoopRun run_loop(int threads, int piles, double solve_seconds) {
    omp_set_num_threads(threads);
    LoopRun r;
    std::vector<int> team(static_cast<std::size_t>(piles) + 1, 0);
    std::array<double, 3> total{};
    const auto t0 = std::chrono::steady_clock::now();
    pile_loop_sum(total, piles, [&](int i, std::span<double, 3> part) {
        team[static_cast<std::size_t>(i)] = omp_get_num_threads();
        int solves = 0;
        const LlpEnd end = short_solution(r.ierr, solve_seconds, solves);
        part[end == LlpEnd::Open ? 0 : 1] += 1.0;
        if (end != LlpEnd::Open && solves > 0) part[2] += 1.0;
    });
    r.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
    r.open = static_cast<int>(total[0]);
    r.stopped = static_cast<int>(total[1]);
    r.begun = static_cast<int>(total[2]);
    r.team = *std::max_element(team.begin(), team.end());
    return r;
}

class LoopStop : public ::testing::Test {
protected:
    void SetUp() override {
        MAXITP = LoopStopPoll::PASSES;
        FSTOP.set(dir.file("run.stp"));
    }
    test::TempDir dir;
};

// A request in the file from the start of a loop of 1,000 solutions of
// 64 solves of 0.8 ms (51 ms each: 51 s on one thread, 12.8 s on four):
// the loop ends with the stop code after about a quarter of a second, the
// others ended by the status word, nearly all before they began.  By the
// count of passes, not the clock (a loaded machine makes each pass longer
// and the poll no later by their count): each thread's clock is first read
// at its 64th pass and then every 64 passes of 51 ms or more, so its fifth
// reading after the first polls the file, by its 384th pass, within its
// seventh solution of 63 passes; at most six solutions a thread run to
// their end.  A poll that started afresh with each solution would never
// read the clock, and the loop would run every solution to its end.
TEST_F(LoopStop, ARequestEndsALoopOfShortSolutionsParallel) {
    test::write_file(dir.file("run.stp"), "1\n");
    constexpr double SOLVE = 8e-4, BOUND = 5.0;
    for (const int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        const LoopRun r = run_loop(threads, PILES, SOLVE);
        ASSERT_GE(r.team, 1);
        ASSERT_LE(r.team, threads);
        const double own = PILES * MAXITP * SOLVE / r.team;
        ASSERT_GT(own, 2.0 * BOUND) << "granted " << r.team << " threads";
        EXPECT_EQ(r.ierr, IERR_STOPPED);
        EXPECT_EQ(r.open + r.stopped, PILES);
        EXPECT_LT(r.open, PILES / 10) << "granted " << r.team << " threads";
        // Once the stop code stands no solution begins: only those under
        // way then (one a thread) are ended at their next pass.
        EXPECT_LE(r.begun, r.team);
        EXPECT_LE(r.open, 6 * r.team) << "granted " << r.team << " threads";
        EXPECT_GE(r.seconds, LoopStopPoll::LOOP_POLL_SECONDS);
        std::printf("[ time     ] %d thread(s): stopped after %.2f s, %d solutions run to their end\n", r.team,
                    r.seconds, r.open);
    }
}

// A file without a request: the loop polls it (about 0.64 s of solutions
// on one thread) and runs every solution to its end.
TEST_F(LoopStop, WithoutARequestEverySolutionRunsToItsEnd) {
    test::write_file(dir.file("run.stp"), "0\n");
    const LoopRun r = run_loop(1, 100, 1e-4);
    EXPECT_EQ(r.ierr, 0);
    EXPECT_EQ(r.open, 100);
    EXPECT_GT(r.seconds, 2.0 * LoopStopPoll::LOOP_POLL_SECONDS);
}

// An end code that a pile stores during the third solution of a loop, as a
// failing pile does, at its first solve, its second or one in the middle:
// from then on no solve starts on that thread (its own solution ends at its
// next pass, and the solutions of its later piles do not begin), nor on a
// thread whose solution the code has ended; on one thread the loop begins
// exactly three solutions.  A loop that read the status word only now and
// then (at a solution's start or at a pass) would start a further solve.
TEST_F(LoopStop, AnEndCodeStoredDuringTheThirdSolutionStopsItsThreadParallel) {
    test::write_file(dir.file("run.stp"), "0\n");
    for (const int threads : {1, 4}) {
        for (const int at : {1, 2, 33}) {
            SCOPED_TRACE(testing::Message() << threads << " thread(s), stored at solve " << at);
            omp_set_num_threads(threads);
            int ierr = 0;
            std::atomic<int> begun{0};
            // Each thread's own: whether the code stands for it, and the
            // solves it started after that.
            std::vector<char> stands(static_cast<std::size_t>(threads), 0);
            std::vector<int> late(static_cast<std::size_t>(threads), 0);
            std::array<double, 2> total{};  // solutions run to MAXITP, solves
            pile_loop_sum(total, PILES, [&](int, std::span<double, 2> part) {
                const auto t = static_cast<std::size_t>(omp_get_thread_num());
                int solves = 0;
                bool third = false;
                const LlpEnd end = llp_iterate(
                    ierr,
                    [&] {
                        if (stands[t]) ++late[t];
                        if (++solves == 1) third = begun.fetch_add(1) + 1 == 3;
                        if (third && solves == at) {
                            StatusWord(ierr).set(IERR_XGAMMA);
                            stands[t] = 1;
                        }
                    },
                    [] { return LlpClosure::Open; }, [] { return true; });
                if (end == LlpEnd::Status) stands[t] = 1;
                part[0] += end == LlpEnd::Open ? 1.0 : 0.0;
                part[1] += solves;
            });
            EXPECT_EQ(ierr, IERR_XGAMMA);
            for (std::size_t t = 0; t < late.size(); ++t) EXPECT_EQ(late[t], 0) << "thread " << t;
            if (threads == 1) {
                EXPECT_EQ(begun.load(), 3);
                EXPECT_EQ(total[0], 2.0);
                EXPECT_EQ(total[1], 2.0 * MAXITP + at);
            }
        }
    }
}

// The loop's poll is the thread's only while the loop runs: afterwards a
// solution on any thread has its own again.
TEST_F(LoopStop, AfterTheLoopEachThreadPollsOnItsOwnParallel) {
    test::write_file(dir.file("run.stp"), "0\n");
    run_loop(4, 64, 0.0);
    LoopStopPoll own;
    EXPECT_EQ(&loop_stop_poll(own), &own);
    int elsewhere = 0;
#pragma omp parallel num_threads(4) reduction(+ : elsewhere)
    {
        LoopStopPoll mine;
        if (&loop_stop_poll(mine) != &mine) ++elsewhere;
    }
    EXPECT_EQ(elsewhere, 0);
}

}  // namespace
}  // namespace kesta
