// The wait for a run to be seen copying a long moment-curvature report
// (tests/run/run_fixture.h, long_report) into its echo: the echo writes
// each line "M" of the report as the record "M ", so the first buffer of
// the copy that reaches the file holds REPORT_COPY_MARKER.  The file is
// read from where the last look ended, so a look costs what was added.
#pragma once

#include <fcntl.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <thread>

namespace kesta::test {

inline constexpr std::string_view REPORT_COPY_MARKER = "\nM \n";

// How long a run may take from its start to the copy of the report: far
// more than a loaded machine needs.
inline constexpr std::chrono::seconds REPORT_COPY_BOUND{60};

// Waits until the file `echo` holds the marker of the report's copy: true
// then; false when `ended` (asked between looks) says that the run ended
// first or REPORT_COPY_BOUND has passed.
inline bool wait_for_report_copy(const std::string& echo, const std::function<bool()>& ended = {}) {
    using clock = std::chrono::steady_clock;
    const auto until = clock::now() + REPORT_COPY_BOUND;
    int fd = -1;
    std::string tail;  // the end of what was read, as long as the marker less one
    char buf[1 << 16];
    bool found = false;
    while (!found) {
        if (fd < 0) fd = open(echo.c_str(), O_RDONLY | O_CLOEXEC);
        for (ssize_t n; !found && fd >= 0 && (n = read(fd, buf, sizeof buf)) > 0;) {
            tail.append(buf, static_cast<std::size_t>(n));
            found = tail.find(REPORT_COPY_MARKER) != std::string::npos;
            if (tail.size() >= REPORT_COPY_MARKER.size()) tail.erase(0, tail.size() - (REPORT_COPY_MARKER.size() - 1));
        }
        if (found || (ended && ended()) || clock::now() > until) break;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    if (fd >= 0) close(fd);
    return found;
}

}  // namespace kesta::test
