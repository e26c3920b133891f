// The runtime environment of a run: the thread cap of --threads and the
// waiting policy of idle threads.
#include "frontend/runenv.h"

#include <sched.h>
#include <unistd.h>

#include <algorithm>

namespace kesta::front {

namespace {

// Variables by which a user chooses how idle threads of the runtime wait
// (the standard one, and those of the GNU and the LLVM runtimes).
constexpr const char* WAIT_CHOICES[] = {"OMP_WAIT_POLICY", "GOMP_SPINCOUNT", "KMP_BLOCKTIME",
                                        "KMP_LIBRARY"};

void want(RuntimeEnv& env, const std::function<const char*(const char*)>& get, const char* name,
          const std::string& value) {
    const char* have = get(name);
    if (!have || value != have) env.set.push_back(Variable{name, value});
}

}  // namespace

RuntimeEnv runtime_env(int threads, int procs, const std::function<const char*(const char*)>& get) {
    RuntimeEnv env;
    if (threads > 0) {
        env.threads = threads;
        if (procs >= 1 && threads > procs) {
            env.threads = procs;
            env.note = "kesta: --threads " + std::to_string(threads) + " is more than the " +
                       std::to_string(procs) + " processors; the run uses at most " +
                       std::to_string(procs) + " threads";
        }
        const std::string n = std::to_string(env.threads);
        want(env, get, "OMP_THREAD_LIMIT", n);
        want(env, get, "OMP_NUM_THREADS", n);
    }
    // Threads that spin while they wait take the processor from the working
    // ones whenever the machine has other work; blocked, they cost nothing.
    const bool chosen = std::any_of(std::begin(WAIT_CHOICES), std::end(WAIT_CHOICES),
                                    [&](const char* name) { return get(name) != nullptr; });
    if (!chosen) env.set.push_back(Variable{"OMP_WAIT_POLICY", "passive"});
    return env;
}

int processor_count() {
    cpu_set_t set;
    CPU_ZERO(&set);
    if (sched_getaffinity(0, sizeof set, &set) == 0) {
        const int n = CPU_COUNT(&set);
        if (n > 0) return n;
    }
    const long n = sysconf(_SC_NPROCESSORS_ONLN);
    return n > 0 ? static_cast<int>(n) : 1;
}

}  // namespace kesta::front
