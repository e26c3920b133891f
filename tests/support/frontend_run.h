// Whole runs through the stand-in front end (KESTA_FRONTEND), each a process
// of its own started in the current directory, its output discarded and its
// threads waiting passively (unless the environment says otherwise), so
// that idle threads do not spin against the other tests.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>

#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace kesta::test {

// Runs the front end with `args`; returns its exit status (-1 when it did
// not exit normally).
inline int run_frontend(const std::vector<std::string>& args) {
    std::vector<std::string> argv_s = {KESTA_FRONTEND};
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argv_s) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> env;
    bool policy = false;
    for (char** e = environ; *e; ++e) {
        env.push_back(*e);
        if (std::strncmp(*e, "OMP_WAIT_POLICY=", 16) == 0) policy = true;
    }
    std::string passive = "OMP_WAIT_POLICY=passive";
    if (!policy) env.push_back(passive.data());
    env.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env.data());
    posix_spawn_file_actions_destroy(&actions);
    if (rc != 0) return -1;
    int status = 0;
    waitpid(pid, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace kesta::test
