// Whole runs through the stand-in front end (KESTA_FRONTEND), each a process
// of its own started in the current directory without a shell.  Unless a
// test gives the environment itself, the front end gets the test's own with
// its threads waiting passively (unless that environment chooses a waiting
// behaviour), so that idle threads do not spin against the other tests.
#pragma once

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <string>
#include <vector>

extern char** environ;

namespace kesta::test {

// A started front end: its process and the read end of its output (-1 when
// its output goes to a terminal the test holds).
struct Started {
    pid_t pid = -1;
    int out = -1;
};

// How a front end ended.
struct Outcome {
    int status = -1;     // exit status, -1 when the program did not exit normally
    std::string output;  // standard output and standard error together
};

// A limit of the front end's process (setrlimit).
struct Limit {
    int resource;
    rlim_t value;
};

// Starts the front end with `args` in the environment `env` (see above when
// null), its standard output and error going to `terminal` when it is
// given, else to a pipe that finish_frontend reads, under `limit` when
// given.
inline Started start_frontend(const std::vector<std::string>& args, char** env = nullptr, int terminal = -1,
                              const Limit* limit = nullptr) {
    std::vector<std::string> argv_s = {KESTA_FRONTEND};
    argv_s.insert(argv_s.end(), args.begin(), args.end());
    std::vector<char*> argv;
    for (std::string& a : argv_s) argv.push_back(a.data());
    argv.push_back(nullptr);
    std::vector<char*> own;
    std::string passive = "OMP_WAIT_POLICY=passive";
    if (!env) {
        bool chosen = false;
        for (char** e = environ; *e; ++e) {
            own.push_back(*e);
            for (const char* name : {"OMP_WAIT_POLICY=", "GOMP_SPINCOUNT=", "KMP_BLOCKTIME=", "KMP_LIBRARY="})
                chosen = chosen || std::strncmp(*e, name, std::strlen(name)) == 0;
        }
        if (!chosen) own.push_back(passive.data());
        own.push_back(nullptr);
        env = own.data();
    }
    Started st;
    int fd[2] = {-1, -1};
    if (terminal < 0 && pipe(fd) != 0) return st;
    const int to = terminal >= 0 ? terminal : fd[1];
    if (limit) {
        // Between fork and exec only calls that are safe in the child of a
        // process with threads.
        const rlimit lim{limit->value, limit->value};
        const pid_t pid = fork();
        if (pid == 0) {
            dup2(to, 1);
            dup2(to, 2);
            if (terminal < 0) {
                close(fd[0]);
                close(fd[1]);
            }
            if (setrlimit(limit->resource, &lim) != 0) _exit(127);
            execve(argv[0], argv.data(), env);
            _exit(127);
        }
        if (terminal < 0) close(fd[1]);
        if (pid < 0) {
            if (terminal < 0) close(fd[0]);
            return st;
        }
        st.pid = pid;
        st.out = terminal < 0 ? fd[0] : -1;
        return st;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, to, 1);
    posix_spawn_file_actions_adddup2(&actions, to, 2);
    if (terminal < 0) {
        posix_spawn_file_actions_addclose(&actions, fd[0]);
        posix_spawn_file_actions_addclose(&actions, fd[1]);
    }
    pid_t pid = 0;
    const int rc = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), env);
    posix_spawn_file_actions_destroy(&actions);
    if (terminal < 0) close(fd[1]);
    if (rc != 0) {
        if (terminal < 0) close(fd[0]);
        return st;
    }
    st.pid = pid;
    st.out = terminal < 0 ? fd[0] : -1;
    return st;
}

// Everything read from `fd` up to its end; `fd` is closed then.
inline std::string read_all(int fd) {
    std::string text;
    char buf[4096];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) text.append(buf, static_cast<std::size_t>(n));
    close(fd);
    return text;
}

// Collects the output of a started front end (from its pipe) and waits for
// its exit.
inline Outcome finish_frontend(Started st) {
    Outcome out;
    if (st.pid < 0) return out;
    if (st.out >= 0) out.output = read_all(st.out);
    int status = 0;
    waitpid(st.pid, &status, 0);
    if (WIFEXITED(status)) out.status = WEXITSTATUS(status);
    return out;
}

// Runs the front end with `args` to its end (under `limit` when given).
inline Outcome run_frontend(const std::vector<std::string>& args, char** env = nullptr,
                            const Limit* limit = nullptr) {
    return finish_frontend(start_frontend(args, env, -1, limit));
}

}  // namespace kesta::test
