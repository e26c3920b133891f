// A file-size limit of the test process for the life of the object, its
// signal ignored (as the front end ignores it): a write beyond the limit is
// refused, so a regular file stands for a full disk.
#pragma once

#include <signal.h>
#include <sys/resource.h>

namespace kesta::test {

class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        struct sigaction ignore {};
        ignore.sa_handler = SIG_IGN;
        sigemptyset(&ignore.sa_mask);
        ignored_ = sigaction(SIGXFSZ, &ignore, &old_action_) == 0;
        if (getrlimit(RLIMIT_FSIZE, &old_limit_) != 0) return;
        got_ = true;
        rlimit limit = old_limit_;
        limit.rlim_cur = bytes;
        set_ = setrlimit(RLIMIT_FSIZE, &limit) == 0;
    }
    ~FileSizeLimit() {
        if (got_) setrlimit(RLIMIT_FSIZE, &old_limit_);
        if (ignored_) sigaction(SIGXFSZ, &old_action_, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    // The signal is ignored and the limit is in force.
    bool ok() const { return ignored_ && got_ && set_; }

private:
    struct sigaction old_action_ {};
    rlimit old_limit_{};
    bool ignored_ = false;
    bool got_ = false;
    bool set_ = false;
};

// The file-size limit the tests set: a record one byte longer goes beyond
// it, and the reports of a whole run (the axial curve report, the t-z
// tables) are larger.
constexpr rlim_t SMALL_LIMIT = 32 * 1024;

}  // namespace kesta::test
