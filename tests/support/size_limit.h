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
        sigaction(SIGXFSZ, &ignore, &old_action_);
        getrlimit(RLIMIT_FSIZE, &old_limit_);
        rlimit limit = old_limit_;
        limit.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        setrlimit(RLIMIT_FSIZE, &old_limit_);
        sigaction(SIGXFSZ, &old_action_, nullptr);
    }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    struct sigaction old_action_ {};
    rlimit old_limit_{};
};

// Larger than the limit the tests set, smaller than what they write
// elsewhere.
constexpr rlim_t SMALL_LIMIT = 32 * 1024;

}  // namespace kesta::test
