// Front-end signalling: the progress message and the stop-request poll.
//
// A progress message opens the progress file (file 21, by the name FPROGR),
// writes the message's records and closes the file again, so the file holds
// only the latest message.  A failed open writes nothing; no error of a
// message ever reaches the run.
//
// The stop-request poll opens the stop-request file (file 22, by the name
// FSTOP; a missing file is created empty), reads one integer in free format
// into KSTOP and closes the file.  It reports a request exactly when the
// value read is 1; an empty file or unreadable content (also a line beyond
// the file table's line limit, e.g. a device that never ends a line, and a
// value that only follows the first 1 MiB of the file) leaves KSTOP at 0.
// The poll never waits: the file is opened without blocking, and what is not
// a regular file (a named pipe, a device) is no request.  The engine never
// writes, empties or deletes the stop-request file.
#pragma once

#include <initializer_list>
#include <string_view>

#include "io/files.h"
#include "io/format.h"

namespace kesta {

// Opens the progress file for one message; false when it cannot be opened.
bool OPENPROG();

// A progress message of the records given, each written as it stands, e.g.
//     WRPROG({fmt::list_string("- ANALYSIS STARTED"), ""});
void WRPROG(std::initializer_list<std::string_view> records);

// A progress message written by one formatted write, e.g.
//     WRPROGF("('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,' STARTED',/,/)", i, NLCASE);
template <class... A>
void WRPROGF(std::string_view layout, const A&... items) {
    if (!OPENPROG()) return;
    fmt::write(io::F_PROGR, layout, items...);
    io::close_unit(io::F_PROGR);
}

// One stop-request poll: true when the front end asks the run to stop.
bool POLLSTOP();

}  // namespace kesta
