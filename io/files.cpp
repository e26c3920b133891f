// The file table: one slot per file number 0..99, each independent of the
// others, so files with different numbers may be used from different
// threads.
//
// A slot opens its file for reading at the beginning without changing it.
// The first output to the file (a character, a record end or a raw record)
// reopens it empty for writing: an opened file that the run never writes
// keeps its old content.  Output collects in the slot's buffer; finished
// records go to the operating system at once, or, for a file opened with
// buffered output, when the buffer holds 64 KiB, at flush_unit and at close.
// Input is read through a buffer of its own, line by line.
//
// A refused write marks the slot: its output is dropped from then on (one
// fault per file is enough), and the fault goes to the run's list of write
// faults, kept under a lock of its own since files with different numbers
// may be written from different threads.
#include "io/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <bitset>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <vector>

namespace kesta::io {

namespace {

constexpr std::size_t OUT_BUFFER = 64 * 1024;
constexpr std::size_t IN_CHUNK = 64 * 1024;

constexpr int NO_WAIT = O_NONBLOCK | O_NOCTTY | O_CLOEXEC;

// open(2) again when a signal interrupts it.
int open_fd(const std::string& path, int flags) {
    int fd = -1;
    do {
        fd = ::open(path.c_str(), flags | NO_WAIT, 0666);
    } while (fd < 0 && errno == EINTR);
    return fd;
}

// The stream of an open descriptor when it is a regular file or the null
// device (closed otherwise), its kind taken from the open file itself, so a
// file put in its place between a check and the open cannot hold the run.
std::FILE* stream_of(int fd, const char* mode) {
    if (fd < 0) return nullptr;
    struct stat st {};
    if (fstat(fd, &st) != 0 || !(S_ISREG(st.st_mode) || null_device(st))) {
        ::close(fd);
        return nullptr;
    }
    std::FILE* f = fdopen(fd, mode);
    if (!f) ::close(fd);
    return f;
}

// Every open of the table for reading: without waiting (a named pipe
// without its other end, a device), and only of a regular file or the null
// device.  A link is followed: reading changes nothing.
std::FILE* open_stream(const std::string& path, int flags, const char* mode) {
    return stream_of(open_fd(path, flags), mode);
}

// Every open of the table for writing (`access`: O_WRONLY or O_RDWR): a
// file of the run is written at its own name only, never through a link.
// The null device (also through a link) is written as it is; a regular file
// of one name is opened as it stands, emptied unless `keep`; a symbolic
// link to a regular file or to nothing (also a loop of links), a file that
// has other names too (a hard link) and a missing file are made anew: the
// name is removed and created again exclusively, so the target of the
// link and the other names keep their bytes and nothing is created outside
// the name's own folder.  A file that exists and cannot be written, and
// what is neither a regular file nor the null device, is not opened (-1).
int open_for_writing(const std::string& path, int access, bool keep) {
    int fd = open_fd(path, access | O_NOFOLLOW);
    if (fd >= 0) {
        struct stat st {};
        const bool known = fstat(fd, &st) == 0;
        if (known && null_device(st)) return fd;
        if (known && S_ISREG(st.st_mode) && st.st_nlink == 1) {
            if (keep || ftruncate(fd, 0) == 0) return fd;
        }
        ::close(fd);
        if (!known || !S_ISREG(st.st_mode) || st.st_nlink == 1) return -1;
    } else if (errno == ELOOP || errno == ENOENT) {
        // A symbolic link (or nothing) at the name: what does it reach?
        struct stat st {};
        if (stat(path.c_str(), &st) == 0) {
            if (null_device(st)) {
                fd = open_fd(path, access);
                struct stat got {};
                if (fd >= 0 && (fstat(fd, &got) != 0 || !null_device(got))) {
                    ::close(fd);
                    fd = -1;
                }
                return fd;
            }
            if (!S_ISREG(st.st_mode)) return -1;
        } else if (errno != ENOENT && errno != ELOOP) {
            return -1;
        }
    } else {
        return -1;
    }
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) return -1;
    return open_fd(path, access | O_CREAT | O_EXCL | O_NOFOLLOW);
}

constexpr int READ = O_RDONLY;

struct Unit {
    std::FILE* f = nullptr;
    std::string path;          // absolute path, for the reopen at the first output
    Records records = Records::Text;
    bool buffered = false;
    bool writing = false;      // reopened empty for output
    bool record_open = false;  // characters put since the last record end
    bool borrowed = false;     // the standard error stream: never closed here
    bool positioned = false;   // raw records read and written at one position
    bool failed = false;       // a write, flush or close was refused: output dropped
    bool overlong = false;     // reading ended at a line beyond LINE_LIMIT
    int last = 0;              // the record layer's direction word
    std::string out;           // output not yet handed to the operating system
    std::size_t finished = 0;  // out[0, finished) holds whole records
    std::vector<char> in;      // input buffer
    std::size_t in_pos = 0, in_end = 0;
    bool in_eof = false;
    int line = 0;

    Unit() = default;
    Unit(const Unit&) = delete;
    Unit& operator=(const Unit&) = delete;
    ~Unit() { close(); }

    void hand_over(std::size_t n) {
        if (n == 0) return;
        if (f && writing && !failed && std::fwrite(out.data(), 1, n, f) != n) refused();
        out.erase(0, n);
        finished -= n;
    }

    // The operating system refused output of this file.
    void refused();

    // The first output of the run replaces the file's old content.
    bool start_output() {
        if (!f) return false;
        if (writing || borrowed) return true;
        std::FILE* w = stream_of(open_for_writing(path, O_WRONLY, false), "wb");
        std::fclose(f);
        f = w;
        if (!f) {
            refused();
            close();  // cannot be written: the number is no longer open
            return false;
        }
        std::setvbuf(f, nullptr, _IONBF, 0);
        writing = true;
        in.clear();
        in_pos = in_end = 0;
        in_eof = true;
        return true;
    }

    // False when output of the file was lost.
    bool close() {
        if (f) {
            if (record_open) {
                out.push_back('\n');
                record_open = false;
                finished = out.size();
            }
            hand_over(finished);
            if (borrowed) {
                std::fflush(f);
            } else {
                // A raw-record file writes through the C library's buffer:
                // a refused write there shows in the stream's error state.
                const bool lost = writing && std::ferror(f) != 0;
                if ((std::fclose(f) != 0 || lost) && writing) refused();
            }
        }
        const bool kept = !failed;
        f = nullptr;
        borrowed = positioned = failed = overlong = false;
        last = 0;
        path.clear();
        records = Records::Text;
        buffered = writing = false;
        out.clear();
        out.shrink_to_fit();
        finished = 0;
        in.clear();
        in.shrink_to_fit();
        in_pos = in_end = 0;
        in_eof = false;
        line = 0;
        return kept;
    }
};

// The run's write faults (under g_fault_lock) and whether there are any;
// defined before the table, so that the files still open when the process
// ends are closed while these exist.
std::mutex g_fault_lock;
std::vector<WriteFault> g_faults;
std::atomic<bool> g_faulted{false};

std::mutex g_warning_lock;
Unit g_units[MAX_FILE_NO + 1];

// A fault of the run, each file once (the progress file's are not kept).
void add_fault(int unit, std::string_view path, bool unopened, bool nonfinite = false) {
    if (unit == F_PROGR) return;
    const std::lock_guard<std::mutex> hold(g_fault_lock);
    for (const WriteFault& w : g_faults)
        if (w.unit == unit && w.path == path && w.nonfinite == nonfinite) return;
    g_faults.push_back({unit, std::string(path), unopened, nonfinite});
    g_faulted.store(true, std::memory_order_relaxed);
}

void Unit::refused() {
    failed = true;
    if (borrowed) return;
    add_fault(static_cast<int>(this - g_units), path, false);
}

// Record blocks: the count of begin_captures() not yet ended and the file
// numbers open at the last begin_captures() (both written only outside
// parallel regions), and each thread's own capture.
std::atomic<int> g_captures{0};
std::bitset<MAX_FILE_NO + 1> g_open_at_capture;
thread_local RecordBlock* t_capture = nullptr;

RecordBlock* capture() {
    return g_captures.load(std::memory_order_relaxed) > 0 ? t_capture : nullptr;
}

Unit* slot(int unit) {
    if (unit < 0 || unit > MAX_FILE_NO) return nullptr;
    return &g_units[unit];
}

Unit* open_slot(int unit) {
    Unit* u = slot(unit);
    return (u && u->f) ? u : nullptr;
}

void after_record(Unit& u) {
    u.finished = u.out.size();
    if (!u.buffered || u.out.size() >= OUT_BUFFER) u.hand_over(u.finished);
}

std::string absolute_path(std::string_view path) {
    std::string name(path);
    std::error_code ec;
    std::filesystem::path abs = std::filesystem::absolute(std::filesystem::path(name), ec);
    if (!ec) name = abs.string();
    return name;
}

// The slot of file number `unit` closed for a new open (null for a number
// out of range).
Unit* reopened(int unit) {
    Unit* u = slot(unit);
    if (u) u->close();
    return u;
}

bool attach(Unit& u, std::FILE* f, std::string name, Records records, bool buffered) {
    if (!f) return false;
    u.f = f;
    u.path = std::move(name);
    u.records = records;
    u.buffered = buffered;
    return true;
}

}  // namespace

bool open_unit(int unit, std::string_view path, Records records, bool buffered) {
    Unit* u = reopened(unit);
    if (!u) return false;
    std::string name = absolute_path(path);
    // An existing file is opened as it stands (for reading, or write-only
    // when it cannot be read); a missing one is created empty at its name.
    std::FILE* f = open_stream(name, READ, "rb");
    if (!f) {
        const int w = open_for_writing(name, O_WRONLY, true);
        if (w < 0) return false;
        // Either way nothing is read from it.
        ::close(w);
        f = open_stream(name, READ, "rb");
        // Write-only file: it is reopened for output at the first record.
        if (!f) f = stream_of(open_for_writing(name, O_WRONLY, true), "ab");
    }
    return attach(*u, f, std::move(name), records, buffered);
}

bool open_output(int unit, std::string_view path, Records records, bool buffered) {
    // The open for writing writes nothing and fails exactly when the file
    // cannot be written (or created); a link in its place is made anew
    // here already.
    const int w = open_for_writing(absolute_path(path), O_WRONLY, true);
    if (w < 0) {
        close_unit(unit);
        return false;
    }
    ::close(w);
    return open_unit(unit, path, records, buffered);
}

bool open_input(int unit, std::string_view path) {
    Unit* u = reopened(unit);
    if (!u) return false;
    std::string name = absolute_path(path);
    std::FILE* f = open_stream(name, READ, "rb");
    return attach(*u, f, std::move(name), Records::Text, false);
}

bool close_unit(int unit) {
    Unit* u = slot(unit);
    return !u || u->close();
}

void close_all_units() {
    for (Unit& u : g_units) u.close();
}

bool is_open(int unit) {
    // A thread that captures its records answers from the table as it stood
    // when the captures began: the files are written meanwhile by the thread
    // that writes out the blocks, and nothing opens or closes a file then.
    if (capture())
        return unit >= 0 && unit <= MAX_FILE_NO &&
               g_open_at_capture[static_cast<std::size_t>(unit)];
    return open_slot(unit) != nullptr;
}

bool has_output(int unit) {
    const Unit* u = open_slot(unit);
    return u && u->writing;
}

void flush_unit(int unit) {
    if (RecordBlock* b = capture()) return b->add(RecordBlock::Flush, unit);
    if (Unit* u = open_slot(unit)) u->hand_over(u->finished);
}

void put(int unit, std::string_view chars) {
    if (RecordBlock* b = capture()) return b->add(RecordBlock::Put, unit, chars);
    Unit* u = open_slot(unit);
    if (!u || u->records != Records::Text || !u->start_output()) return;
    u->out.append(chars);
    u->record_open = true;
}

void put_blanks(int unit, int n) {
    if (RecordBlock* b = capture()) return b->add_blanks(unit, n);
    Unit* u = open_slot(unit);
    if (!u || u->records != Records::Text || !u->start_output()) return;
    if (n > 0) u->out.append(static_cast<std::size_t>(n), ' ');
    u->record_open = true;
}

void end_record(int unit) {
    if (RecordBlock* b = capture()) return b->add(RecordBlock::End, unit);
    Unit* u = open_slot(unit);
    if (!u || u->records != Records::Text || !u->start_output()) return;
    u->out.push_back('\n');
    u->record_open = false;
    after_record(*u);
}

void write_raw_record(int unit, const void* data, std::size_t bytes) {
    Unit* u = open_slot(unit);
    if (!u || u->records != Records::Raw) return;
    // The length marker holds 31 bits; a longer record cannot be stored.
    if (bytes > 0x7FFFFFFFu) return;
    if (!u->start_output()) return;
    const auto n = static_cast<std::uint32_t>(bytes);
    const char marker[4] = {static_cast<char>(n & 0xFF), static_cast<char>((n >> 8) & 0xFF),
                            static_cast<char>((n >> 16) & 0xFF), static_cast<char>((n >> 24) & 0xFF)};
    u->out.append(marker, 4);
    if (bytes) u->out.append(static_cast<const char*>(data), bytes);
    u->out.append(marker, 4);
    after_record(*u);
}

namespace {

// Ends the reading of a file at a line beyond LINE_LIMIT.
bool overlong_line(Unit& u, std::string& line) {
    line.clear();
    u.overlong = true;
    u.in_pos = u.in_end = 0;
    u.in_eof = true;
    ++u.line;
    return false;
}

}  // namespace

bool read_line(int unit, std::string& line) {
    line.clear();
    Unit* u = open_slot(unit);
    if (!u || u->writing || u->overlong) return false;
    // Room for the limit and a carriage return before the line feed.
    constexpr std::size_t most = LINE_LIMIT + 1;
    bool got = false;
    for (;;) {
        if (u->in_pos == u->in_end) {
            if (u->in_eof) break;
            if (u->in.size() < IN_CHUNK) u->in.resize(IN_CHUNK);
            const std::size_t n = std::fread(u->in.data(), 1, IN_CHUNK, u->f);
            u->in_pos = 0;
            u->in_end = n;
            if (n < IN_CHUNK) u->in_eof = true;
            if (n == 0) break;
        }
        const char* b = u->in.data() + u->in_pos;
        const std::size_t avail = u->in_end - u->in_pos;
        const void* nl = std::memchr(b, '\n', avail);
        if (nl) {
            const std::size_t k = static_cast<std::size_t>(static_cast<const char*>(nl) - b);
            if (line.size() + k > most) return overlong_line(*u, line);
            line.append(b, k);
            u->in_pos += k + 1;
            got = true;
            break;
        }
        if (line.size() + avail > most) return overlong_line(*u, line);
        line.append(b, avail);
        u->in_pos = u->in_end;
        got = true;
    }
    if (!got) return false;
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.size() > LINE_LIMIT) return overlong_line(*u, line);
    ++u->line;
    return true;
}

int line_number(int unit) {
    const Unit* u = open_slot(unit);
    return u ? u->line : 0;
}

bool line_overlong(int unit) {
    const Unit* u = open_slot(unit);
    return u && u->overlong;
}

void note_unopened(int unit, std::string_view path) { add_fault(unit, path, true); }

void note_nonfinite(int unit) {
    const Unit* u = open_slot(unit);
    if (u && !u->borrowed) add_fault(unit, u->path, false, true);
}

std::vector<WriteFault> write_faults() {
    const std::lock_guard<std::mutex> hold(g_fault_lock);
    return g_faults;
}

bool any_write_fault() { return g_faulted.load(std::memory_order_relaxed); }

void clear_write_faults() {
    const std::lock_guard<std::mutex> hold(g_fault_lock);
    g_faults.clear();
    g_faulted.store(false, std::memory_order_relaxed);
}

RawStream raw_stream(int unit) {
    Unit* u = open_slot(unit);
    if (!u || u->records != Records::Raw) return {};
    if (!u->positioned) {
        u->hand_over(u->finished);
        // The file exists since it was opened: its content is kept, unless
        // a link stands in its place (made anew, empty).
        std::FILE* rw = stream_of(open_for_writing(u->path, O_RDWR, true), "r+b");
        std::fclose(u->f);
        u->f = rw;
        if (!rw) {
            u->refused();
            u->close();
            return {};
        }
        u->writing = true;
        u->positioned = true;
        u->last = 0;
        u->in.clear();
        u->in_pos = u->in_end = 0;
        u->in_eof = true;
    }
    return {u->f, &u->last};
}

void open_stderr(int unit) {
    Unit* u = slot(unit);
    if (!u) return;
    u->close();
    u->f = stderr;
    u->borrowed = true;
    u->writing = true;
    u->in_eof = true;
}

std::mutex& warning_lock() { return g_warning_lock; }

namespace {

constexpr std::size_t ENTRY_HEAD = 6;

void set_length(char* head, std::size_t n) {
    const auto v = static_cast<std::uint32_t>(n);
    head[2] = static_cast<char>(v & 0xFF);
    head[3] = static_cast<char>((v >> 8) & 0xFF);
    head[4] = static_cast<char>((v >> 16) & 0xFF);
    head[5] = static_cast<char>((v >> 24) & 0xFF);
}

std::size_t length_of(const char* head) {
    return static_cast<std::size_t>(static_cast<unsigned char>(head[2])) |
           static_cast<std::size_t>(static_cast<unsigned char>(head[3])) << 8 |
           static_cast<std::size_t>(static_cast<unsigned char>(head[4])) << 16 |
           static_cast<std::size_t>(static_cast<unsigned char>(head[5])) << 24;
}

}  // namespace

void RecordBlock::put_head(int unit, std::size_t n) {
    // An entry holds less than 4 GiB; a longer run of pieces starts a new one.
    if (last_put_ != NO_PUT && static_cast<unsigned char>(data_[last_put_ + 1]) == unit) {
        const std::size_t had = length_of(data_.data() + last_put_);
        if (had + n <= 0xFFFFFFFFu) {
            set_length(data_.data() + last_put_, had + n);
            return;
        }
    }
    last_put_ = data_.size();
    char head[ENTRY_HEAD] = {static_cast<char>(Put), static_cast<char>(unit), 0, 0, 0, 0};
    set_length(head, n);
    data_.append(head, sizeof head);
}

void RecordBlock::add(Op op, int unit, std::string_view chars) {
    // A number outside the table names no file: nothing to keep.
    if (!slot(unit)) return;
    if (op == Put) {
        if (chars.size() > 0xFFFFFFFFu) return;
        put_head(unit, chars.size());
        data_.append(chars);
        return;
    }
    last_put_ = NO_PUT;
    const char head[ENTRY_HEAD] = {static_cast<char>(op), static_cast<char>(unit), 0, 0, 0, 0};
    data_.append(head, sizeof head);
}

void RecordBlock::add_blanks(int unit, int n) {
    if (!slot(unit)) return;
    const std::size_t k = static_cast<std::size_t>(std::max(n, 0));
    put_head(unit, k);
    data_.append(k, ' ');
}

void RecordBlock::replay() {
    if (data_.empty()) return;
    std::size_t k = 0;
    while (k + ENTRY_HEAD <= data_.size()) {
        const char* h = data_.data() + k;
        const int unit = static_cast<unsigned char>(h[1]);
        const std::size_t n = length_of(h);
        const std::string_view chars(h + ENTRY_HEAD, n);
        switch (h[0]) {
            case Put: put(unit, chars); break;
            case End: end_record(unit); break;
            default: flush_unit(unit); break;
        }
        k += ENTRY_HEAD + n;
    }
    data_.clear();
    last_put_ = NO_PUT;
}

void begin_captures() {
    for (int u = 0; u <= MAX_FILE_NO; ++u)
        g_open_at_capture[static_cast<std::size_t>(u)] = open_slot(u) != nullptr;
    g_captures.fetch_add(1, std::memory_order_relaxed);
}
void end_captures() { g_captures.fetch_sub(1, std::memory_order_relaxed); }
void set_capture(RecordBlock* block) { t_capture = block; }

}  // namespace kesta::io
