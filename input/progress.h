// Front-end signalling: the progress message and the stop-request poll.
//
// A progress message opens the progress file (file 21, by the name FPROGR),
// writes the message's records and closes the file again, so the file holds
// only the latest message.  A failed open writes nothing; no error of a
// message ever reaches the run.  The first message of a run that is lost
// (a progress file that cannot be opened: no name, a directory, a named
// pipe or a device in its place, a missing folder; or a write that the
// system refused) is named once in the runtime log, at once when the log
// has its first lines, otherwise after its version line (SAYPROGLOST, by
// the headers) or before the end message; the run goes on and ends as it
// would with the message written.
//
// The stop-request poll opens the stop-request file (file 22, by the name
// FSTOP; a missing file is created empty), reads one integer in free format
// into KSTOP and closes the file.  It reports a request exactly when the
// value read is 1; an empty file or unreadable content (also a line beyond
// the file table's line limit, e.g. a device that never ends a line, and a
// value that only follows the first 1 MiB of the file) leaves KSTOP at 0.
// The poll never waits: the file is opened without blocking, and what is not
// a regular file (a named pipe, a device) is no request; neither is a
// symbolic link, which the poll never follows (nor creates a file through).
// "Names.dat" may not name a stop-request or progress file that is not a
// regular file or a new name (RDNAMES refuses the record).  The engine never
// writes, empties or deletes the stop-request file.
#pragma once

#include <initializer_list>
#include <string_view>

#include "io/files.h"
#include "io/format.h"

namespace kesta {

// Opens the progress file for one message; false, the message noted as
// lost, when it cannot be opened.
bool OPENPROG();
// Closes the progress file after a message; a message whose output was
// refused is noted as lost.
void CLOSEPROG();
// Names a lost progress message in the runtime log, once in a run (nothing
// when no message was lost or the line was written before):
//     CANNOT WRITE THE PROGRESS FILE OF RECORD 13 OF NAMES.DAT: 'run.prg';
//     THE RUN GOES ON WITHOUT PROGRESS MESSAGES
// (one line).
void SAYPROGLOST();

// A progress message of the records given, each written as it stands, e.g.
//     WRPROG({fmt::list_string("- ANALYSIS STARTED"), ""});
void WRPROG(std::initializer_list<std::string_view> records);

// A progress message written by one formatted write, e.g.
//     WRPROGF("('- ANALYSIS FOR LOAD CASE ',I3,'/',I3,' STARTED',/,/)", i, NLCASE);
template <class... A>
void WRPROGF(std::string_view layout, const A&... items) {
    if (!OPENPROG()) return;
    fmt::write(io::F_PROGR, layout, items...);
    CLOSEPROG();
}

// One stop-request poll: true when the front end asks the run to stop.
bool POLLSTOP();

// The value of the stop-request file as a poll reads it (0 when there is
// none), without storing it in KSTOP: safe on any thread.
int STOPVALUE();

// The stop poll of a loop that can run long on any thread of a parallel
// pile loop (one object per run of the loop, on the running thread's
// stack).  stop() is cheap enough for every pass: it reads the status word
// `ierr`, shared by the loop's threads, and stops the loop when it holds an
// end code (another pile failed or saw the request); from the 64th pass on
// it reads the clock every 64 passes, and it polls the stop-request file
// only once LOOP_POLL_SECONDS have passed since the last poll (or since the
// clock was first read), so a loop that ends within 64 passes never polls.
// A request the poll finds stores IERR_STOPPED in the status word.
class LoopStopPoll {
public:
    static constexpr double LOOP_POLL_SECONDS = 0.25;
    static constexpr int PASSES = 64;
    bool stop(int& ierr);

private:
    int passes_ = 0;
    bool timed_ = false;  // the clock has been read
    double last_ = 0.0;   // seconds of the last poll, or of the first clock reading
};

// The poll of the pile loop the calling thread works in, handed to it by a
// LoopPollScope, or `own` outside a pile loop.  A pile loop keeps one poll
// per thread for the whole loop, so its clock runs on across the many short
// solutions of the piles the thread takes and a request is seen within the
// poll interval however short each solution is.
LoopStopPoll& loop_stop_poll(LoopStopPoll& own);

// While it lives, loop_stop_poll() on the thread that made it gives `poll`
// (on that thread's stack; no other thread sees it).
class LoopPollScope {
public:
    explicit LoopPollScope(LoopStopPoll& poll);
    ~LoopPollScope();
    LoopPollScope(const LoopPollScope&) = delete;
    LoopPollScope& operator=(const LoopPollScope&) = delete;

private:
    LoopStopPoll* outer_;
};

}  // namespace kesta
