// Named pipes made for a test.  An open of one without its other end waits
// (the fault such a test is after): after `grace` the guard opens both ends
// without waiting and holds them, draining what is written, until it ends,
// so that a waiting open returns and a write neither waits nor kills the
// process by a broken pipe: the test fails instead of holding or ending the
// test binary.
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
        : guard_([this, grace] {
              const auto until = std::chrono::steady_clock::now() + grace;
              while (!done_ && std::chrono::steady_clock::now() < until)
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              // Both ends of every pipe, held open and drained: an open that
              // waits returns, a write neither waits nor breaks the pipe.
              std::vector<int> fds;
              char sink[4096];
              while (!done_) {
                  {
                      const std::lock_guard<std::mutex> hold(lock_);
                      for (std::size_t k = held_; k < paths_.size(); ++k) {
                          const int r = open(paths_[k].c_str(), O_RDONLY | O_NONBLOCK);
                          if (r < 0) continue;
                          fds.push_back(r);
                          if (const int w = open(paths_[k].c_str(), O_WRONLY | O_NONBLOCK); w >= 0) fds.push_back(w);
                          held_ = k + 1;
                      }
                  }
                  for (int fd : fds)
                      while (read(fd, sink, sizeof sink) > 0) {
                      }
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
              for (int fd : fds) close(fd);
          }) {}
    ~FifoGuard() {
        done_ = true;
        guard_.join();
    }
    FifoGuard(const FifoGuard&) = delete;
    FifoGuard& operator=(const FifoGuard&) = delete;

    // Makes the pipe `path`; false when it cannot be made.
    bool make(const std::string& path) {
        if (mkfifo(path.c_str(), 0600) != 0) return false;
        const std::lock_guard<std::mutex> hold(lock_);
        paths_.push_back(path);
        return true;
    }

private:
    std::mutex lock_;
    std::vector<std::string> paths_;
    std::size_t held_ = 0;
    std::atomic<bool> done_{false};
    std::thread guard_;
};

// Puts a named pipe in the place of `path` in one step, while a run may
// make that file again at any moment (a stop poll creates a missing stop
// file): the pipe is made beside it and renamed over it.  False when it
// cannot be made.
inline bool swap_in_fifo(const std::string& path) {
    const std::string side = path + ".fifo";
    unlink(side.c_str());
    if (mkfifo(side.c_str(), 0600) != 0) return false;
    if (std::rename(side.c_str(), path.c_str()) == 0) return true;
    unlink(side.c_str());
    return false;
}

}  // namespace kesta::test
