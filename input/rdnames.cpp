// The file list "Names.dat" and the opening of the run's long-lived files.
// Writes VERSTR and the name items of the files of io::RUN_FILES; opens
// the long-lived files of that table, each as its row says, in record
// order: first those opened at the start, then, after the first progress
// message, the later ones.
//
// A "Names.dat" that is missing, is not a regular file (it is opened
// without waiting) or holds fewer than 27 records (or a record beyond the
// line limit of the file table) ends the run with IERR_NAMES before
// anything is opened (and leaves no file list of an earlier run behind).
// So does a record 5 to 27 whose name, blanks after it aside, is longer
// than the 256 characters a name may have (it would be cut into the name
// of another file), or holds a NUL character (the path would end there, so
// two names could open one file); the runtime log names the record only
// when record 10 itself passes every check of the names below (and is
// neither refused so nor named by another record), so the refusal never
// writes into a file of another record.  A long-lived file that cannot be
// opened ends it with IERR_OPEN; the other files are still opened, so that the
// runtime log, when it opened, names each file that did not (its record
// and its path) before the end message; nothing else is written by this
// step.  The input data file must
// exist and be readable: a missing one is not created.  The run's list of
// write faults starts empty here.
//
// Before anything is opened, the names of records 5 to 27 are checked, and a
// record that fails a check is not opened (an open could wait for ever, or
// one file would take the output of two) and ends the run with IERR_OPEN:
// - a name of an existing file that is not a regular file (a named pipe, a
//   socket, a device), except the null device, which every record may name
//   (its output is dropped, it reads as empty);
// - a stop-request or progress name (records 18 and 13) at which stands
//   anything but a regular file or the null device, a symbolic link among
//   them (to anything, or dangling; IS A SYMBOLIC LINK): the front end
//   writes the request and reads the messages at that name, so a request
//   would never be seen and no link may be followed to create either.  A
//   new name is none of these (in a missing folder too: a message that
//   cannot be written is named once in the runtime log, input/progress.h,
//   and never fails the run);
// - a name of a file that the front end or the flexible cap writes by a
//   fixed name in the run directory (io::FIXED_FILES: "Names.dat", the
//   plate file list and the plate scratch files), which would replace it;
// - a name of the same file as an earlier record (io::same_file: the same
//   existing file by device and inode, whatever the path or link, or for a
//   file still to be created the same name in the same folder).  No two
//   files of the run may be one: each is written or read as a file of its
//   own.  The earlier record is not opened either (the refusal of the later
//   one names both), so nothing of the run reaches the file.
//
// The per-use opens of the analysis and the records of the file numbers
// are the services of input/names.h.
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <iterator>
#include <string>
#include <string_view>

#include "input/endcodes.h"
#include "input/names.h"
#include "input/progress.h"
#include "input/rdinput.h"
#include "io/files.h"
#include "io/format.h"
#include "model/run_state.h"

namespace kesta {

namespace {

constexpr int NAME_RECORDS = io::NAME_RECORDS;
constexpr int FIRST_FILE = io::FIRST_FILE_RECORD;  // records 5 to 27 name the files
constexpr std::size_t NFILES = io::RUN_FILE_COUNT;
constexpr int LOG_RECORD = io::run_file(io::F_RUNTM).record;
constexpr int PROGRESS_RECORD = io::run_file(io::F_PROGR).record;
constexpr int STOP_RECORD = io::run_file(io::F_STOP).record;
constexpr std::size_t NAME_WIDTH = 256;

// The item each record of io::RUN_FILES is read into, in record order.
struct NameItem {
    int unit;
    Text<256>* item;
};
constexpr NameItem NAME_ITEMS[] = {
    {io::F_INPUT, &FINPUT}, {io::F_ECHO, &FECHO},     {io::F_RESLT, &FRESLT}, {io::F_SUMRY, &FSUMRY},
    {io::F_PLOT, &FPLOT},   {io::F_RUNTM, &FRUNTM},   {io::F_STATUS, &FSTATUS}, {io::F_GRAPH, &FGRAPH},
    {io::F_PROGR, &FPROGR}, {io::F_AXCRV, &FAXCRV},   {io::F_FLXSC, &FFLXSC}, {io::F_STFSC, &FSTFSC},
    {io::F_ENVSC, &FENVSC}, {io::F_STOP, &FSTOP},     {io::F_EQSTF, &FEQSTF}, {io::F_STFMX, &FSTFMX},
    {io::F_WARNS, &FWARNS}, {io::F_DEBUG, &FDEBUG},   {io::F_TZDET, &FTZDET}, {io::F_CURVE, &FCURVE},
    {io::F_DIAG, &FDIAG},   {io::F_SUMSC, &FSUMSC},   {io::F_MPHI, &FMPHI}};

constexpr bool items_follow_the_table() {
    if (std::size(NAME_ITEMS) != NFILES) return false;
    for (std::size_t k = 0; k < NFILES; ++k)
        if (NAME_ITEMS[k].unit != io::RUN_FILES[k].unit) return false;
    return true;
}
static_assert(items_follow_the_table(), "NAME_ITEMS: one item per row of io::RUN_FILES, in its order");

// The name item and the file number of record 5 to 27.
Text<256>& name_of(int record) { return *NAME_ITEMS[static_cast<std::size_t>(record - FIRST_FILE)].item; }
int unit_of(int record) { return io::RUN_FILES[static_cast<std::size_t>(record - FIRST_FILE)].unit; }

// Why reading "Names.dat" refused it: the file missing, not a regular file,
// short or with a line beyond the line limit, or a record whose name is
// longer than a name may be or holds a NUL character.
enum class NamesFault { NONE, FILE, OVERLONG, NUL };

// A record's name as the record gives it: without the blanks after it.
std::string_view record_name(std::string_view record) {
    const std::size_t end = record.find_last_not_of(' ');
    return end == std::string_view::npos ? std::string_view() : record.substr(0, end + 1);
}

// The fault of the name of one record 5 to 27: a name is at most
// NAME_WIDTH characters (a longer one would be cut into the name of another
// file) and holds no NUL (a path ends at its first NUL).
NamesFault name_fault(std::string_view record) {
    const std::string_view name = record_name(record);
    if (name.size() > NAME_WIDTH) return NamesFault::OVERLONG;
    if (name.find('\0') != std::string_view::npos) return NamesFault::NUL;
    return NamesFault::NONE;
}

// What reading "Names.dat" gave: the records, and the first record whose
// name is refused (0: none, or the file itself refused).
struct NamesRead {
    NamesFault fault = NamesFault::FILE;
    int record = 0;
    std::array<std::string, NAME_RECORDS> records;
};

// Reads the 27 records.
NamesRead read_names() {
    VERSTR.clear();
    for (const NameItem& name : NAME_ITEMS) name.item->clear();

    NamesRead got;
    if (!io::open_input(io::F_NAMES, io::NAMES_LIST)) return got;

    bool complete = true;
    for (std::string& record : got.records) {
        if (!io::read_line(io::F_NAMES, record)) {
            complete = false;
            break;
        }
    }
    io::close_unit(io::F_NAMES);
    if (!complete) return got;

    for (std::size_t k = FIRST_FILE - 1; k < got.records.size(); ++k) {
        const NamesFault fault = name_fault(got.records[k]);
        if (fault == NamesFault::NONE) continue;
        got.fault = fault;
        got.record = static_cast<int>(k) + 1;
        return got;
    }

    VERSTR.set(std::string_view(got.records[0]).substr(0, 12));
    // Records 2 to 4 are read and not used.
    for (std::size_t k = 0; k < NFILES; ++k)
        NAME_ITEMS[k].item->set(std::string_view(got.records[k + FIRST_FILE - 1]).substr(0, NAME_WIDTH));
    got.fault = NamesFault::NONE;
    return got;
}

// Opens one long-lived output file by its name under the opening rule; it
// must be writable.
bool open_output_file(int unit, const Text<256>& name, bool buffered) {
    if (name.blank()) return false;
    return io::open_output(unit, name.trimmed(), io::Records::Text, buffered);
}
bool open_named(int unit, const Text<256>& name) { return open_output_file(unit, name, false); }
bool open_buffered(int unit, const Text<256>& name) { return open_output_file(unit, name, true); }

// The moment-curvature report is only read.
bool open_read(int unit, const Text<256>& name) {
    if (name.blank()) return false;
    return io::open_unit(unit, name.trimmed());
}

// The input data file is read, so it must already exist.
bool open_existing(int unit, const Text<256>& name) {
    if (name.blank()) return false;
    return io::open_input(unit, name.trimmed());
}

// The open of a long-lived file as its row says (none for a file opened
// for each use).
using Opener = bool (*)(int, const Text<256>&);
Opener opener(io::Opening opening) {
    switch (opening) {
        case io::Opening::INPUT: return open_existing;
        case io::Opening::OUTPUT: return open_named;
        case io::Opening::BUFFERED: return open_buffered;
        case io::Opening::READ: return open_read;
        case io::Opening::LATE: return open_named;
        case io::Opening::PER_USE: break;
    }
    return nullptr;
}

// The check of the names: for records 5 to 27, why a record is refused
// before its open (0: it is not), the earlier record it repeats and the
// fixed file it names (io::FIXED_FILES).
enum Refusal : int { NONE, NOT_REGULAR, REPEATED, FIXED, LINKED };

// The refusal of the stop-request or the progress record by what stands at
// its name, no link followed: the front end writes the one and reads the
// other at that name, so it must be a regular file, the null device or a
// new name (also one whose folder is missing: no request, no message).  A
// directory, a named pipe, a socket or another device is no such file, and
// a symbolic link (to anything, or dangling) is refused as a link.
Refusal signal_file_refusal(std::string_view name) {
    struct stat st {};
    if (lstat(std::string(name).c_str(), &st) != 0) return NONE;
    if (S_ISLNK(st.st_mode)) return LINKED;
    return S_ISREG(st.st_mode) || io::null_device(st) ? NONE : NOT_REGULAR;
}

struct Checked {
    std::array<Refusal, NFILES> refusal{};
    std::array<int, NFILES> same_as{};
    std::array<int, NFILES> fixed_as{};
    Refusal of(int record) const { return refusal[static_cast<std::size_t>(record - FIRST_FILE)]; }
    // No record is refused, and no later record repeats this one.
    bool clear(int record) const {
        return of(record) == NONE && std::find(same_as.begin(), same_as.end(), record) == same_as.end();
    }
};

// Checks the names of records 5 to 27 (blank for none).
Checked check_names(const std::array<std::string_view, NFILES>& names) {
    Checked checked;
    // The fixed files as they stand: a directory or a device in the place of
    // one is no file that a record could share with it (io::same_file).
    constexpr std::size_t NFIXED = std::size(io::FIXED_FILES);
    std::array<io::FileId, NFIXED> fixed;
    for (std::size_t f = 0; f < NFIXED; ++f) fixed[f] = io::file_id(io::FIXED_FILES[f].name);
    std::array<io::FileId, NFILES> ids;
    for (std::size_t k = 0; k < names.size(); ++k) {
        const int record = static_cast<int>(k) + FIRST_FILE;
        if (names[k].empty()) continue;
        ids[k] = io::file_id(names[k]);
        if (record == STOP_RECORD || record == PROGRESS_RECORD) {
            checked.refusal[k] = signal_file_refusal(names[k]);
            if (checked.refusal[k] != NONE) continue;
        }
        if (ids[k].kind == io::FileKind::OTHER) {
            if (record != STOP_RECORD && record != PROGRESS_RECORD) checked.refusal[k] = NOT_REGULAR;
            continue;
        }
        for (std::size_t f = 0; f < NFIXED && checked.refusal[k] == NONE; ++f) {
            if (!io::same_file(fixed[f], ids[k])) continue;
            checked.refusal[k] = FIXED;
            checked.fixed_as[k] = static_cast<int>(f);
        }
        if (checked.refusal[k] != NONE) continue;
        for (std::size_t j = 0; j < k; ++j) {
            if (!io::same_file(ids[j], ids[k])) continue;
            checked.refusal[k] = REPEATED;
            checked.same_as[k] = static_cast<int>(j) + FIRST_FILE;
            break;
        }
    }
    return checked;
}

// The names of records 5 to 27 as read into their items.
std::array<std::string_view, NFILES> item_names() {
    std::array<std::string_view, NFILES> names;
    for (std::size_t k = 0; k < names.size(); ++k) names[k] = NAME_ITEMS[k].item->trimmed();
    return names;
}

// The runtime log's line for a "Names.dat" record whose name is refused,
// written only when record 10 names a file that passes every check of the
// names (with the refused name as it stands): the line never goes into a
// file of another record, a fixed file or a file that is not the log's.
void log_refused_record(const NamesRead& got) {
    std::array<std::string_view, NFILES> names;
    for (std::size_t k = 0; k < names.size(); ++k) names[k] = record_name(got.records[k + FIRST_FILE - 1]);
    const std::string_view log = names[static_cast<std::size_t>(LOG_RECORD - FIRST_FILE)];
    if (log.empty() || name_fault(log) != NamesFault::NONE) return;
    if (!check_names(names).clear(LOG_RECORD)) return;
    if (!io::open_output(io::F_RUNTM, log)) return;
    if (got.fault == NamesFault::OVERLONG)
        fmt::write(io::F_RUNTM,
                   "(5X,'CANNOT USE RECORD ',A,' OF NAMES.DAT: ITS NAME IS LONGER THAN ',A,' CHARACTERS')",
                   std::to_string(got.record), std::to_string(NAME_WIDTH));
    else
        fmt::write(io::F_RUNTM, "(5X,'CANNOT USE RECORD ',A,' OF NAMES.DAT: ITS NAME HOLDS A NUL CHARACTER')",
                   std::to_string(got.record));
}

// The "Names.dat" records of the files that did not open, in opening order.
struct Unopened {
    int count = 0;
    std::array<int, NFILES> record{};
};

void opened_or_noted(bool opened, int record, Unopened& failed) {
    if (opened) return;
    failed.record[static_cast<std::size_t>(failed.count++)] = record;
}

// Opens a record's file under its file number unless its name was refused
// or a later record names the same file: the later record's refusal names
// both, and neither file is opened, so no line of the run goes into the
// file of the other (the runtime log into a report the run only reads).
void open_checked(const Checked& checked, int record, Opener open, Unopened& failed) {
    if (checked.of(record) != NONE) return opened_or_noted(false, record, failed);
    if (!checked.clear(record)) return;
    opened_or_noted(open(unit_of(record), name_of(record)), record, failed);
}

// The runtime log's line for each file that did not open: the record, its
// name and, for a refused name, why.
void log_unopened(const Unopened& failed, const Checked& checked) {
    for (int k = 0; k < failed.count; ++k) {
        const int record = failed.record[static_cast<std::size_t>(k)];
        const Text<256>& name = name_of(record);
        std::string why;
        if (checked.of(record) == NOT_REGULAR) why = " IS NOT A REGULAR FILE";
        if (checked.of(record) == LINKED) why = " IS A SYMBOLIC LINK";
        if (checked.of(record) == REPEATED)
            why = " IS ALSO THE FILE OF RECORD " +
                  std::to_string(checked.same_as[static_cast<std::size_t>(record - FIRST_FILE)]);
        if (checked.of(record) == FIXED) {
            const io::FixedFile& fixed =
                io::FIXED_FILES[checked.fixed_as[static_cast<std::size_t>(record - FIRST_FILE)]];
            why = std::string(" IS ALSO ") + fixed.what + " " + fmt::quoted(fixed.name);
        }
        LOGUNOPENED(record, name.trimmed(), why);
    }
}

}  // namespace

int NAMEREC(int unit) { return io::run_file(unit).record; }

Text<256>* NAMEITEM(int unit) {
    for (const NameItem& name : NAME_ITEMS)
        if (name.unit == unit) return name.item;
    return nullptr;
}

bool OPENUSE(int unit, io::Records records, bool buffered) {
    const int record = NAMEREC(unit);
    if (record == 0) return false;
    const Text<256>& name = name_of(record);
    if (!name.blank() && io::open_unit(unit, name.trimmed(), records, buffered)) return true;
    io::note_unopened(unit, name.trimmed());
    return false;
}

void LOGUNOPENED(int record, std::string_view name, std::string_view why) {
    fmt::write(io::F_RUNTM, "(5X,'CANNOT OPEN THE FILE OF RECORD ',A,' OF NAMES.DAT: ',A,A)",
               std::to_string(record), name.empty() ? std::string("(NO NAME)") : fmt::quoted(name),
               why);
}

void RDNAMES(int& IERR) {
    io::clear_write_faults();

    const NamesRead got = read_names();
    if (got.fault != NamesFault::NONE) {
        if (got.record != 0) log_refused_record(got);
        IERR = IERR_NAMES;
        return;
    }

    const Checked checked = check_names(item_names());
    Unopened failed;
    for (const io::RunFile& file : io::RUN_FILES)
        if (file.opening != io::Opening::LATE && file.opening != io::Opening::PER_USE)
            open_checked(checked, file.record, opener(file.opening), failed);
    // The files opened for each use are refused here too, by their records.
    for (const io::RunFile& file : io::RUN_FILES)
        if (file.opening == io::Opening::PER_USE && checked.of(file.record) != NONE)
            opened_or_noted(false, file.record, failed);

    const bool refused = std::any_of(checked.refusal.begin(), checked.refusal.end(),
                                     [](Refusal r) { return r != NONE; });
    if (failed.count == 0 && !refused) WRPROG({fmt::list_string("- ANALYSIS STARTED"), ""});

    for (const io::RunFile& file : io::RUN_FILES)
        if (file.opening == io::Opening::LATE) open_checked(checked, file.record, opener(file.opening), failed);
    if (failed.count > 0) {
        log_unopened(failed, checked);
        // A record refused here, or named again by a later record, is
        // never opened again, also not by the stop polls of the end of
        // run's copy.
        for (int k = 0; k < failed.count; ++k) {
            const int record = failed.record[static_cast<std::size_t>(k)];
            name_of(record).clear();
        }
        for (const io::RunFile& file : io::RUN_FILES)
            if (!checked.clear(file.record)) name_of(file.record).clear();
        IERR = IERR_OPEN;
        return;
    }

    if (POLLSTOP()) IERR = IERR_STOPPED;
}

}  // namespace kesta
