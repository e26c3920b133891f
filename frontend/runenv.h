// The OpenMP runtime's environment of a run.  The runtime reads it once, when
// it is loaded with the engine, before the front end's main starts; so the
// front end decides what the run needs, and when the environment differs it
// sets the variables and starts itself again (once: the second start finds
// them in place).
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace kesta::front {

struct Variable {
    std::string name, value;
};

struct RuntimeEnv {
    std::vector<Variable> set;  // the variables to set before the runtime starts
    int threads = 0;            // the thread cap of the run, 0 none
    std::string note;           // a message for the user, or empty
};

// What a run needs, for `threads` asked on the command line (0: not asked)
// on a machine of `procs` processors, with `get` reading the environment:
// - --threads N caps every parallel region at N through the runtime's thread
//   limit (OMP_THREAD_LIMIT, which the engine reads) and makes N the
//   runtime's default count (OMP_NUM_THREADS); N above the processor count is
//   reduced to it, with a note;
// - waiting threads block instead of spinning (OMP_WAIT_POLICY), unless the
//   user has chosen a waiting behaviour of the runtime.
RuntimeEnv runtime_env(int threads, int procs, const std::function<const char*(const char*)>& get);

// The processors this process may run on.
int processor_count();

}  // namespace kesta::front
