// The file list "Names.dat" and the opening of the run's long-lived files.
// Writes VERSTR, the 23 file names, METHOD and KBATTR; opens files 15, 32,
// 16, 18, 17, 10, 19, 14, 20, 33, 26, 27, 29 and 30.
//
// A "Names.dat" that is missing or holds fewer than 27 records (or a record
// beyond the line limit of the file table) ends the run with IERR_NAMES
// before anything is opened (and leaves no file list of an earlier run
// behind).  A long-lived file that cannot be opened ends it with IERR_OPEN;
// the other files are still opened, so that the runtime log, when it opened,
// names each file that did not (its record and its path) before the end
// message; nothing else is written by this step.  The input data file must
// exist and be readable: a missing one is not created.  The run's list of
// write faults starts empty here.
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "input/endcodes.h"
#include "input/progress.h"
#include "input/rdinput.h"
#include "io/files.h"
#include "io/format.h"
#include "model/run_state.h"

namespace kesta {

namespace {

constexpr int NAME_RECORDS = 27;

// The items records 5 to 27 of "Names.dat" are read into, in record order.
std::array<Text<256>*, 23> file_names() {
    return {&FINPUT, &FECHO,  &FRESLT, &FSUMRY, &FPLOT,  &FRUNTM, &FSTATUS, &FGRAPH,
            &FPROGR, &FAXCRV, &FFLXSC, &FSTFSC, &FENVSC, &FSTOP,  &FEQSTF,  &FSTFMX,
            &FWARNS, &FDEBUG, &FTZDET, &FCURVE, &FDIAG,  &FSUMSC, &FMPHI};
}

// Reads the 27 records; false when the file is missing or short.
bool read_names() {
    VERSTR.clear();
    for (Text<256>* name : file_names()) name->clear();

    std::error_code ec;
    if (!std::filesystem::exists("Names.dat", ec)) return false;
    if (!io::open_unit(io::F_NAMES, "Names.dat")) return false;

    std::array<std::string, NAME_RECORDS> records;
    bool complete = true;
    for (std::string& record : records) {
        if (!io::read_line(io::F_NAMES, record)) {
            complete = false;
            break;
        }
    }
    io::close_unit(io::F_NAMES);
    if (!complete) return false;

    VERSTR.set(std::string_view(records[0]).substr(0, 12));
    // Records 2 to 4 are read and not used.
    const auto names = file_names();
    for (std::size_t k = 0; k < names.size(); ++k)
        names[k]->set(std::string_view(records[k + 4]).substr(0, 256));
    return true;
}

// Opens one long-lived output file by its name under the opening rule; it
// must be writable.
bool open_named(int unit, const Text<256>& name, bool buffered = false) {
    if (name.blank()) return false;
    return io::open_output(unit, name.trimmed(), io::Records::Text, buffered);
}

// The moment-curvature report is only read.
bool open_read(int unit, const Text<256>& name) {
    if (name.blank()) return false;
    return io::open_unit(unit, name.trimmed());
}

// The input data file is read, so it must already exist.
bool open_existing(int unit, const Text<256>& name) {
    if (name.blank()) return false;
    std::error_code ec;
    const std::filesystem::path path(std::string(name.trimmed()));
    if (!std::filesystem::exists(path, ec) || std::filesystem::is_directory(path, ec))
        return false;
    std::FILE* readable = std::fopen(path.c_str(), "rb");
    if (!readable) return false;
    std::fclose(readable);
    return io::open_unit(unit, name.trimmed());
}

// The "Names.dat" records of the files that did not open, in opening order.
struct Unopened {
    int count = 0;
    std::array<int, 14> record{};
};

void opened_or_noted(bool opened, int record, Unopened& failed) {
    if (opened) return;
    failed.record[static_cast<std::size_t>(failed.count++)] = record;
}

// The runtime log's line for each file that did not open.
void log_unopened(const Unopened& failed) {
    const auto names = file_names();
    for (int k = 0; k < failed.count; ++k) {
        const int record = failed.record[static_cast<std::size_t>(k)];
        const Text<256>& name = *names[static_cast<std::size_t>(record - 5)];
        std::string path = "(NO NAME)";
        if (!name.blank()) path = std::string(1, '\'').append(name.trimmed()).append(1, '\'');
        fmt::write(io::F_RUNTM, "(5X,'CANNOT OPEN THE FILE OF RECORD ',A,' OF NAMES.DAT: ',A)",
                   std::to_string(record), path);
    }
}

}  // namespace

void RDNAMES(int& IERR) {
    METHOD = 2;
    KBATTR = 1;
    io::clear_write_faults();

    if (!read_names()) {
        IERR = IERR_NAMES;
        return;
    }

    Unopened failed;
    opened_or_noted(open_existing(io::F_INPUT, FINPUT), 5, failed);
    opened_or_noted(open_named(io::F_ECHO, FECHO), 6, failed);
    opened_or_noted(open_named(io::F_RESLT, FRESLT, true), 7, failed);
    opened_or_noted(open_named(io::F_SUMRY, FSUMRY), 8, failed);
    opened_or_noted(open_named(io::F_PLOT, FPLOT), 9, failed);
    opened_or_noted(open_named(io::F_RUNTM, FRUNTM), 10, failed);
    opened_or_noted(open_named(io::F_STATUS, FSTATUS), 11, failed);
    opened_or_noted(open_named(io::F_GRAPH, FGRAPH, true), 12, failed);
    opened_or_noted(open_named(io::F_AXCRV, FAXCRV), 14, failed);
    opened_or_noted(open_read(io::F_MPHI, FMPHI), 27, failed);

    if (failed.count == 0) WRPROG({fmt::list_string("- ANALYSIS STARTED"), ""});

    opened_or_noted(open_named(io::F_DEBUG, FDEBUG), 22, failed);
    opened_or_noted(open_named(io::F_TZDET, FTZDET), 23, failed);
    opened_or_noted(open_named(io::F_DIAG, FDIAG), 25, failed);
    opened_or_noted(open_named(io::F_SUMSC, FSUMSC), 26, failed);
    if (failed.count > 0) {
        log_unopened(failed);
        IERR = IERR_OPEN;
        return;
    }

    if (POLLSTOP()) IERR = IERR_STOPPED;
}

}  // namespace kesta
