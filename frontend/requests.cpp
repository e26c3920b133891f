// The outcomes of the stop requests that the front end has yet to say
// (new_requests), the line said of each (request_line) and the line said
// after the run of those said while it went on (late_line).  Keeps nothing.
#include "frontend/requests.h"

#include <algorithm>
#include <string_view>

#include "input/endcodes.h"

namespace kesta::front {

namespace {
constexpr std::string_view TOO_LATE = "kesta: stop requested too late: the analysis had passed its last check\n";
}

std::vector<bool> new_requests(int told_all, int told_written, int all, int written,
                               std::span<const std::sig_atomic_t> ring) {
    std::vector<bool> said;
    const int size = static_cast<int>(ring.size());
    if (all <= told_all || size < 1) return said;
    const int kept = std::max(told_all, all - size);
    const auto outcome = [&](int k) { return ring[static_cast<std::size_t>(k % size)] == 1; };
    int unkept_written = written - told_written;
    for (int k = kept; k < all; ++k)
        if (outcome(k)) --unkept_written;
    for (int k = told_all; k < kept; ++k) said.push_back(k - told_all < unkept_written);
    for (int k = kept; k < all; ++k) said.push_back(outcome(k));
    return said;
}

std::string request_line(bool written, const int* ended, const std::string& stop) {
    if (!written) return "kesta: cannot write the stop request " + stop + "\n";
    if (!ended) return "kesta: stop requested\n";
    if (*ended != IERR_STOPPED) return std::string(TOO_LATE);
    return "kesta: stop requested; the analysis stopped at its next check\n";
}

std::string late_line(int said_running, int ended) {
    if (said_running < 1 || ended == IERR_STOPPED) return {};
    return std::string(TOO_LATE);
}

}  // namespace kesta::front
