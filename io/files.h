// The file table: every file of a run is addressed by a fixed file number
// (the numbers and the run's files: io/runfiles.h).
//
// Opening rule ("unknown"): an existing file is opened at its beginning and
// keeps its old content until the run writes its first record to it, which
// replaces the whole old content; a missing file is created empty.
//
// Made anew: every file the run writes is written at its own name, never
// through a link.  A symbolic link in its place (to a file or to nothing)
// and a file that has other names too (a hard link) are replaced by a new
// file of that name when the run opens the file for output (open_output)
// or writes to it first, so the link's target and the other names keep
// their bytes and nothing is created outside the name's folder; a missing
// file is created at its name, a dangling link not followed.  The null
// device, also through a link, is written as it is.  A file is read
// through a link.
//
// Output is built record by record: put() appends characters to the file's
// open record, end_record() ends it.  A write to a file number that is not
// open is dropped.  Records of a file opened with buffered output reach the
// operating system when the buffer fills, at flush_unit() and at close;
// other files pass each finished record on at once.
//
// Write faults: a write, flush or close that the operating system refuses
// loses the file's output from there on; the file's number and path are
// kept (write_faults) until clear_write_faults, also after the file is
// closed, so the end of run can report them; so is a file that its user
// could not open when it was needed (note_unopened), and so is a file that a
// real not finite was written to (note_nonfinite).  Faults of the progress file
// are not kept: a progress message never fails the run (its writer learns
// of a lost message from close_unit).
//
// Input lines are at most LINE_LIMIT characters long: a longer line ends
// the reading of its file (see read_line).
//
// Threads: the table is a fixed array, so lookups never move.  Two threads
// must not build records on the same file at once; a block of records
// written from inside a parallel loop is written whole under
// warning_lock().  The parallel pile loops collect what each pile entry
// writes in a record block of its own and write the blocks out in pile
// order after the loop (RecordBlock below).
//
// The floor io (io/): the file table, the FORMAT interpreter, free-format
// reading, the record writers, the pile-loop record blocks and the frame of
// the parallel regions (io/region.h); it may use model.
#pragma once

#include <sys/stat.h>

#include <cstddef>
#include <cstdio>
#include <filesystem>
#include <mutex>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "io/runfiles.h"

namespace kesta::io {

constexpr int MAX_FILE_NO = 99;

// The longest line read_line returns, without its line end: far longer than
// any line the run's layouts write, and than any line of an input data file
// written by hand or by a program.
constexpr std::size_t LINE_LIMIT = 1024 * 1024;

enum class Records { Text, Raw };

// Every open below (and the reopens at the first output) never waits and
// takes only a regular file or the null device: a named pipe, a socket, a
// device or a directory under the name is a file that cannot be opened.
//
// Opens file number `unit` by path under the opening rule.  Returns false when
// the file neither exists nor can be created (nothing is then open under the
// number).  An open unit is closed first.
bool open_unit(int unit, std::string_view path, Records records = Records::Text,
               bool buffered = false);
// Opens a file that the run writes, as open_unit does; false also when the
// file exists but cannot be written (its content is then left as it is).
bool open_output(int unit, std::string_view path, Records records = Records::Text,
                 bool buffered = false);
// Opens an existing file that the run only reads; false when it is missing
// or cannot be read (it is never created).
bool open_input(int unit, std::string_view path);
// Whether the file is the null device.
inline bool null_device(const struct stat& st) {
    struct stat null {};
    return S_ISCHR(st.st_mode) && stat("/dev/null", &null) == 0 && S_ISCHR(null.st_mode) &&
           st.st_rdev == null.st_rdev;
}

// ---- file identity ----------------------------------------------------------
// The one test of whether two names are one file, used by every check of
// the run's names (the records of "Names.dat", the files written by fixed
// names, the plate files) and by the front end.  A name stands for the file
// that an open of it reaches, links followed and the path ended at its first
// NUL as the system reads it: an existing file by its device and inode, so
// every spelling of it and every link to it, symbolic or hard, is that file;
// a file still to be made (also the missing target of a symbolic link) by
// the device and inode of the folder it is made in and its name there.  A
// name whose folder cannot be found stands for its absolute normal path.
// (Defined in this header, so that the front end, which reaches the engine
// through IKESTA only, checks its files by the same test.)
enum class FileKind : char {
    NONE,         // an empty name
    NEW,          // no file yet
    REGULAR,      // a regular file
    NULL_DEVICE,  // the null device (output dropped, read as empty)
    DIRECTORY,
    OTHER,        // a named pipe, a socket, another device
};
struct FileId {
    FileKind kind = FileKind::NONE;
    dev_t dev = 0;     // the file's, or for a new file its folder's (0: no folder found)
    ino_t ino = 0;
    std::string name;  // a new file's name in its folder (or its absolute normal path)
};
namespace file_id_detail {

// A file still to be made at `path` (which names no existing file): its
// folder and its name there, a symbolic link to a missing file followed to
// its target.
inline FileId new_file(std::filesystem::path path) {
    namespace fs = std::filesystem;
    std::error_code ec;
    for (int hops = 0; hops < 40 && fs::is_symlink(fs::symlink_status(path, ec)); ++hops) {
        const fs::path target = fs::read_symlink(path, ec);
        if (ec) break;
        path = target.is_absolute() ? target : path.parent_path() / target;
    }
    FileId id;
    id.kind = FileKind::NEW;
    const fs::path name = path.filename();
    const fs::path folder = path.parent_path().empty() ? fs::path(".") : path.parent_path();
    struct stat st {};
    if (!name.empty() && name != "." && name != ".." && stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        id.dev = st.st_dev;
        id.ino = st.st_ino;
        id.name = name.string();
        return id;
    }
    const fs::path abs = fs::absolute(path, ec);
    id.name = (ec ? path : abs).lexically_normal().string();
    return id;
}

}  // namespace file_id_detail

// The file a name stands for.
inline FileId file_id(std::string_view name) {
    const std::string path(name.substr(0, name.find('\0')));
    if (path.empty()) return {};
    struct stat st {};
    if (stat(path.c_str(), &st) != 0) return file_id_detail::new_file(path);
    FileId id;
    id.dev = st.st_dev;
    id.ino = st.st_ino;
    id.kind = S_ISDIR(st.st_mode)   ? FileKind::DIRECTORY
              : null_device(st)     ? FileKind::NULL_DEVICE
              : S_ISREG(st.st_mode) ? FileKind::REGULAR
                                    : FileKind::OTHER;
    return id;
}

// Whether two names are one file that the run could write or read as two:
// both regular files or both still to be made, and the same.  The null
// device, a directory and what is not a regular file are no such file.
inline bool same_file(const FileId& a, const FileId& b) {
    if (a.kind != b.kind || (a.kind != FileKind::REGULAR && a.kind != FileKind::NEW)) return false;
    return a.dev == b.dev && a.ino == b.ino && a.name == b.name;
}
// Ends an open record, hands everything to the operating system and closes.
// False when output of the file was lost (a write, flush or close that the
// system refused).  Closing a number that is not open does nothing.
bool close_unit(int unit);
// Closes every open file (used when a run ends abnormally and by tests).
void close_all_units();
bool is_open(int unit);
// Whether the file is open and the run has written to it.
bool has_output(int unit);
// Hands the finished records of the file to the operating system.
void flush_unit(int unit);

// ---- output -------------------------------------------------------------
void put(int unit, std::string_view chars);
void put_blanks(int unit, int n);
void end_record(int unit);
// One unformatted record (4-byte little-endian length, data, the length
// again) on a file opened with Records::Raw; text output to such a file and
// raw records to a text file are dropped.
void write_raw_record(int unit, const void* data, std::size_t bytes);

// ---- input --------------------------------------------------------------
// Reads the next line of the file without its line end (LF or CRLF); a last
// line without a line end is returned too.  Returns false at the end of the
// file, on a read error, and once the run has written to the file.  A line
// longer than LINE_LIMIT characters is not returned: read_line returns
// false, counts the line and reads nothing more of the file
// (line_overlong then tells it from an end of the file).
bool read_line(int unit, std::string& line);
// Number of the line most recently returned by read_line (1-based; 0 before
// the first read), or of the over-long line that ended the reading.
int line_number(int unit);
// True when the reading of the open file ended at a line longer than
// LINE_LIMIT.
bool line_overlong(int unit);

// ---- write faults ---------------------------------------------------------
struct WriteFault {
    int unit = 0;
    std::string path;        // absolute; for a file not opened, as named
    bool unopened = false;   // the file could not be opened when it was needed
    bool nonfinite = false;  // a real written to it was not a finite number
};
// A file that the run needed and could not open (note_unopened): a fault of
// the run as a refused write is, kept in the same list.
void note_unopened(int unit, std::string_view path);
// An open file that a real not finite (an infinity or a NaN) was written
// to (the record writers, io/format.h and io/writers.h, note every one): a
// fault of the run too, for no report may show one as a result.
void note_nonfinite(int unit);
// The files whose output was lost since the last clear_write_faults(), in
// the order of their first fault, each file once.
std::vector<WriteFault> write_faults();
// Whether write_faults() holds any (cheap: one atomic load).
bool any_write_fault();
void clear_write_faults();

// ---- positioned raw records (io/records.h) -------------------------------
// The stream of a file opened with Records::Raw, switched at the first call
// to reading and writing at one position with its old content kept, and
// the word in which the record layer keeps the direction of its last
// transfer (0 after the switch).  Both null when the number is not open as
// a raw-record file.  Once switched, the file is used through the record
// layer only.
struct RawStream {
    std::FILE* f = nullptr;
    int* last = nullptr;
};
RawStream raw_stream(int unit);

// Attaches the standard error stream to file number `unit` (an open unit is
// closed first).  Its records are written through at once; closing the
// number detaches the stream without closing it.
void open_stderr(int unit);

// The lock held around a block of records written from a parallel loop.
std::mutex& warning_lock();

// ---- record blocks of the parallel pile loops ----------------------------
// A record block holds text output in the order one thread wrote it.  While
// captures are on (begin_captures) and a thread has a block as its capture
// (set_capture), that thread's put(), put_blanks(), end_record() and
// flush_unit() go into the block instead of the files; replay() then hands
// them to their files in the same order (a file that is not open drops
// them, as it would have dropped the direct writes) and empties the block.
// Raw records and input are never captured.  Each block is on cache lines
// of its own, so threads that fill neighbouring blocks never write the same
// line.
class alignas(64) RecordBlock {
public:
    enum Op : char { Put = 'p', End = 'e', Flush = 'f' };
    void add(Op op, int unit, std::string_view chars = {});
    // n (> 0) blanks put on the file.
    void add_blanks(int unit, int n);
    void replay();
    bool empty() const { return data_.empty(); }

private:
    // The head of a put of n characters: the characters of a put go on the
    // entry of the put just before when that one went to the same file, so
    // a record built from many pieces is one entry.
    void put_head(int unit, std::size_t n);

    std::string data_;  // per entry: op, file number, length (4 bytes), chars
    std::size_t last_put_ = NO_PUT;  // header of the last entry when it is a put
    static constexpr std::size_t NO_PUT = static_cast<std::size_t>(-1);
};

// Captures on or off for the threads of the regions that follow; called by
// the thread that opens the region, outside it, in pairs (they nest).  No
// file is opened or closed while captures are on; a thread that has a
// capture takes is_open() from the table as it stood at begin_captures(),
// so another thread may write out blocks meanwhile.
void begin_captures();
void end_captures();
// The calling thread's capture while captures are on (nullptr: none).
void set_capture(RecordBlock* block);

}  // namespace kesta::io
