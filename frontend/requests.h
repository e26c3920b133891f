// The stop requests of a run as the front end says them: the SIGINT
// handler counts the requests and those it could write and keeps the
// outcomes of the last few in a ring; the main thread says, from time to
// time, every request that came since it last did.
#pragma once

#include <csignal>
#include <span>
#include <string>
#include <vector>

namespace kesta::front {

// The outcomes of the requests that came since `told_all` of them were
// said (`told_written` of those written), in the order they came: true for
// a request written.  `all` and `written` count every request and every one
// written; `ring` holds the outcome of request k (from 0) at k modulo its
// size, 1 written and anything else not, for the last ring.size() requests.
// Of the requests before those the ring no longer holds, only how many were
// written is known: they come first, the written ones ahead.
std::vector<bool> new_requests(int told_all, int told_written, int all, int written,
                               std::span<const std::sig_atomic_t> ring);

// The line said of one stop request: `written` or not (the stop-request
// file `stop` could not take it).  While the run goes on (`ended` null) a
// written request is only said as requested: whether the analysis meets
// another check is known only at its end.  Once the run has ended
// (`ended`: its end code), a written request not said yet ended the run
// when the code is the stop code, and otherwise came too late, after the
// analysis had passed its last check.
std::string request_line(bool written, const int* ended, const std::string& stop);

// The line said after the run of the `said_running` written requests said
// while it went on: none when there were none or the run ended with the
// stop code, else that they came too late.
std::string late_line(int said_running, int ended);

}  // namespace kesta::front
