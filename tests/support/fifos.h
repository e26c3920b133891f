// Named pipes made for a test.  An open of one without its other end waits,
// and so does a read of one whose writer stays (the faults such a test is
// after): after `grace` the guard holds the read end of every pipe, draining
// what is written, and opens its write end for a moment every round, until
// it ends.  A waiting open for reading then returns and its read sees the
// end of the file; a waiting open for writing returns, and a write neither
// waits nor kills the process by a broken pipe: the test fails instead of
// holding or ending the test binary.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <chrono>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace kesta::test {

class FifoGuard {
public:
    explicit FifoGuard(std::chrono::milliseconds grace = std::chrono::seconds(5))
        : guard_([this, grace] { watch(grace); }) {}
    ~FifoGuard() {
        done_ = true;
        guard_.join();
    }
    FifoGuard(const FifoGuard&) = delete;
    FifoGuard& operator=(const FifoGuard&) = delete;

    // Makes the pipe `path`; false when it cannot be made.
    bool make(const std::string& path) {
        if (mkfifo(path.c_str(), 0600) != 0) return false;
        add(path);
        return true;
    }

    // Puts a pipe in the place of `path` in one step, while a run may make
    // that file again at any moment (a stop poll creates a missing stop
    // file): the pipe is made beside it and renamed over it.  False when it
    // cannot be made.
    bool swap_in(const std::string& path) {
        const std::string side = path + ".fifo";
        unlink(side.c_str());
        if (mkfifo(side.c_str(), 0600) != 0) return false;
        if (std::rename(side.c_str(), path.c_str()) != 0) {
            unlink(side.c_str());
            return false;
        }
        add(path);
        return true;
    }

private:
    void add(const std::string& path) {
        const std::lock_guard<std::mutex> hold(lock_);
        paths_.push_back(path);
    }

    void watch(std::chrono::milliseconds grace) {
        const auto until = std::chrono::steady_clock::now() + grace;
        while (!done_ && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        std::vector<int> held;  // the read end of each pipe, -1 until it is held
        char sink[4096];
        while (!done_) {
            std::vector<std::string> paths;
            {
                const std::lock_guard<std::mutex> hold(lock_);
                paths = paths_;
            }
            held.resize(paths.size(), -1);
            for (std::size_t k = 0; k < paths.size(); ++k) {
                if (held[k] < 0) held[k] = read_end(paths[k]);
                if (held[k] < 0) continue;
                // A writer for a moment only: a waiting open for reading
                // returns, and its read then finds no writer (end of file).
                if (const int w = open(paths[k].c_str(), O_WRONLY | O_NONBLOCK); w >= 0) close(w);
                while (read(held[k], sink, sizeof sink) > 0) {
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        for (const int fd : held)
            if (fd >= 0) close(fd);
    }

    // The read end of the pipe `path`, opened without waiting; -1 when it is
    // no pipe (any more).
    static int read_end(const std::string& path) {
        const int fd = open(path.c_str(), O_RDONLY | O_NONBLOCK);
        if (fd < 0) return -1;
        struct stat st {};
        if (fstat(fd, &st) == 0 && S_ISFIFO(st.st_mode)) return fd;
        close(fd);
        return -1;
    }

    std::mutex lock_;
    std::vector<std::string> paths_;
    std::atomic<bool> done_{false};
    std::thread guard_;
};

}  // namespace kesta::test
