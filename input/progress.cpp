// Progress messages (file 21) and stop-request polls (file 22), also the
// polls of long loops inside the pile loops.  Writes KSTOP (POLLSTOP only)
// and KPRGLOST (the progress messages, on the run's own thread), and each
// thread's own pointer to the poll of its pile loop; reads the
// names FPROGR and FSTOP.  A poll reads at most the first
// io::LINE_LIMIT characters of the stop-request file, and only of a regular
// file: anything else (a named pipe, a device) is no request.
#include "input/progress.h"

#include <errno.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <omp.h>

#include <algorithm>
#include <cstddef>
#include <string>
#include <string_view>

#include "input/endcodes.h"
#include "input/names.h"
#include "io/files.h"
#include "io/format.h"
#include "io/rdfree.h"
#include "model/run_state.h"

namespace kesta {

namespace {

// A progress message was lost: named in the runtime log at once when the
// log has its first lines (before them, the headers or the end of run name
// it).
void progress_lost() {
    if (KPRGLOST == 0) KPRGLOST = 1;
    if (io::has_output(io::F_RUNTM)) SAYPROGLOST();
}

}  // namespace

bool OPENPROG() {
    if (!FPROGR.blank() && io::open_unit(io::F_PROGR, FPROGR.trimmed())) return true;
    progress_lost();
    return false;
}

void CLOSEPROG() {
    // A refused first write closes the file at once.
    const bool kept = io::is_open(io::F_PROGR) && io::close_unit(io::F_PROGR);
    if (!kept) progress_lost();
}

void SAYPROGLOST() {
    if (KPRGLOST != 1) return;
    KPRGLOST = 2;
    const std::string_view name = FPROGR.trimmed();
    fmt::write(io::F_RUNTM,
               "(5X,'CANNOT WRITE THE PROGRESS FILE OF RECORD ',A,' OF NAMES.DAT: ',A,"
               "'; THE RUN GOES ON WITHOUT PROGRESS MESSAGES')",
               std::to_string(NAMEREC(io::F_PROGR)), name.empty() ? std::string("(NO NAME)") : fmt::quoted(name));
    io::flush_unit(io::F_RUNTM);
}

void WRPROG(std::initializer_list<std::string_view> records) {
    if (!OPENPROG()) return;
    for (std::string_view record : records) {
        io::put(io::F_PROGR, record);
        io::end_record(io::F_PROGR);
    }
    CLOSEPROG();
}

namespace {

// The lines of the stop-request file as read, at most io::LINE_LIMIT
// characters in all: a request is the one value the front end writes.
class StopLines final : public io::LineSource {
public:
    explicit StopLines(std::string_view text) : text_(text) {}
    bool next(std::string& line) override {
        if (at_ >= text_.size()) return false;
        std::size_t end = text_.find('\n', at_);
        if (end == std::string_view::npos) end = text_.size();
        line.assign(text_.substr(at_, end - at_));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        at_ = end + 1;
        ++line_;
        return true;
    }
    int line_number() const override { return line_; }

private:
    std::string_view text_;
    std::size_t at_ = 0;
    int line_ = 0;
};

// The first io::LINE_LIMIT characters of the stop-request file, or nothing
// when it is not a regular file.  The file is opened without waiting (a
// named pipe without a writer, a device) and its kind is taken from the
// open file itself, so a file put in its place meanwhile cannot hold the
// run; a missing file is created empty at its name.  A symbolic link in
// its place is never followed (no request, and nothing is created at a
// dangling link's target).
std::string stop_text(const char* path) {
    std::string text;
    constexpr int FLAGS = O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC;
    int fd = open(path, FLAGS);
    if (fd < 0 && errno == ENOENT) fd = open(path, FLAGS | O_CREAT | O_EXCL, 0666);
    if (fd < 0) return text;
    struct stat st {};
    if (fstat(fd, &st) == 0 && S_ISREG(st.st_mode)) {
        // A request is a few characters: the text grows as it is read.
        char chunk[4096];
        while (text.size() < io::LINE_LIMIT + 1) {
            const std::size_t want = std::min(sizeof chunk, io::LINE_LIMIT + 1 - text.size());
            const ssize_t n = read(fd, chunk, want);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            text.append(chunk, static_cast<std::size_t>(n));
        }
        // Beyond the limit only the whole lines within it count.
        if (text.size() > io::LINE_LIMIT) {
            const std::size_t last = text.rfind('\n', io::LINE_LIMIT - 1);
            text.resize(last == std::string::npos ? 0 : last + 1);
        }
    }
    close(fd);
    return text;
}

}  // namespace

int STOPVALUE() {
    if (FSTOP.blank()) return 0;
    const std::string text = stop_text(std::string(FSTOP.trimmed()).c_str());
    int value = 0;
    io::ReadError err;
    StopLines lines(text);
    if (!io::RDFREE(lines, err, value)) return 0;
    return value;
}

bool POLLSTOP() {
    KSTOP = STOPVALUE();
    return KSTOP == 1;
}

bool LoopStopPoll::stop(int& ierr) {
    StatusWord word(ierr);
    if (word.get() != 0) return true;
    if (++passes_ < PASSES) return false;
    passes_ = 0;
    const double now = omp_get_wtime();
    if (!timed_) {
        timed_ = true;
        last_ = now;
        return false;
    }
    if (now - last_ < LOOP_POLL_SECONDS) return false;
    last_ = now;
    // A poll that fails (memory for its buffer) is no request.
    int value = 0;
    try {
        value = STOPVALUE();
    } catch (...) {
        value = 0;
    }
    if (value != 1) return false;
    word.set(IERR_STOPPED);
    return true;
}

namespace {

// The poll of the pile loop the thread works in (set by LoopPollScope).
thread_local LoopStopPoll* t_loop_poll = nullptr;

}  // namespace

LoopStopPoll& loop_stop_poll(LoopStopPoll& own) { return t_loop_poll ? *t_loop_poll : own; }

LoopPollScope::LoopPollScope(LoopStopPoll& poll) : outer_(t_loop_poll) { t_loop_poll = &poll; }

LoopPollScope::~LoopPollScope() { t_loop_poll = outer_; }

}  // namespace kesta
