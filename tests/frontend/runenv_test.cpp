// The runtime environment the front end gives a run: the thread cap of
// --threads, its reduction to the processor count, and the waiting policy
// that a user's own choice overrides.
#include <gtest/gtest.h>

#include <map>
#include <string>

#include "frontend/runenv.h"

namespace kesta::front {
namespace {

struct EnvCase {
    const char* what;
    int threads, procs;
    std::map<std::string, std::string> have;
    std::string set;  // "NAME=value;" for each variable to set, in order
    int cap;
    bool note;
};

class RuntimeEnvTable : public ::testing::TestWithParam<EnvCase> {};

TEST_P(RuntimeEnvTable, SetsWhatTheRunNeeds) {
    const EnvCase& c = GetParam();
    const RuntimeEnv env = runtime_env(c.threads, c.procs, [&](const char* name) -> const char* {
        const auto it = c.have.find(name);
        return it == c.have.end() ? nullptr : it->second.c_str();
    });
    std::string set;
    for (const Variable& v : env.set) set += v.name + "=" + v.value + ";";
    EXPECT_EQ(set, c.set) << c.what;
    EXPECT_EQ(env.threads, c.cap) << c.what;
    EXPECT_EQ(!env.note.empty(), c.note) << c.what << ": " << env.note;
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RuntimeEnvTable,
    ::testing::Values(
        EnvCase{"no option", 0, 8, {}, "OMP_WAIT_POLICY=passive;", 0, false},
        EnvCase{"three threads", 3, 8, {}, "OMP_THREAD_LIMIT=3;OMP_NUM_THREADS=3;OMP_WAIT_POLICY=passive;", 3,
                false},
        EnvCase{"more threads than processors", 999, 8, {},
                "OMP_THREAD_LIMIT=8;OMP_NUM_THREADS=8;OMP_WAIT_POLICY=passive;", 8, true},
        // After the restart everything is in place: nothing to do, so no
        // second restart.
        EnvCase{"restarted",
                3,
                8,
                {{"OMP_THREAD_LIMIT", "3"}, {"OMP_NUM_THREADS", "3"}, {"OMP_WAIT_POLICY", "passive"}},
                "",
                3,
                false},
        EnvCase{"the command line wins over the environment's count",
                2,
                8,
                {{"OMP_THREAD_LIMIT", "6"}, {"OMP_NUM_THREADS", "6"}},
                "OMP_THREAD_LIMIT=2;OMP_NUM_THREADS=2;OMP_WAIT_POLICY=passive;",
                2,
                false},
        EnvCase{"a user's waiting policy", 0, 8, {{"OMP_WAIT_POLICY", "active"}}, "", 0, false},
        EnvCase{"a user's spin count", 0, 8, {{"GOMP_SPINCOUNT", "1000"}}, "", 0, false},
        EnvCase{"a user's block time", 0, 8, {{"KMP_BLOCKTIME", "0"}}, "", 0, false},
        EnvCase{"an empty setting is the user's too", 0, 8, {{"OMP_WAIT_POLICY", ""}}, "", 0, false}));

}  // namespace
}  // namespace kesta::front
