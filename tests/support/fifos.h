// Named pipes made for a test.  An open of one without its other end waits
// (the fault such a test is after): after `grace` both ends are opened
// without waiting, again and again until the guard ends, so that a waiting
// open returns and the test fails instead of holding the test binary.
#pragma once

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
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
              while (!done_) {
                  {
                      const std::lock_guard<std::mutex> hold(lock_);
                      for (const std::string& p : paths_)
                          for (int flags : {O_RDONLY | O_NONBLOCK, O_WRONLY | O_NONBLOCK})
                              if (const int fd = open(p.c_str(), flags); fd >= 0) close(fd);
                  }
                  std::this_thread::sleep_for(std::chrono::milliseconds(10));
              }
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
    std::atomic<bool> done_{false};
    std::thread guard_;
};

}  // namespace kesta::test
