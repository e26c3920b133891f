// The file list "Names.dat" and the opening of the run's long-lived files.
// Writes VERSTR, the 23 file names, METHOD and KBATTR; opens files 15, 32,
// 16, 18, 17, 10, 19, 14, 20, 33, 26, 27, 29 and 30.
//
// A "Names.dat" that is missing or holds fewer than 27 records ends the run
// with IERR_NAMES before anything is opened (and leaves no file list of an
// earlier run behind).  A long-lived file that cannot be opened ends it with
// IERR_OPEN; the other files are still opened, so the runtime log can carry
// the end message, but none of them is written to by this step.  The input
// data file must exist and be readable: a missing one is not created.
#include <array>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "io/files.h"
#include "io/format.h"
#include "model/run_state.h"
#include "run/endcodes.h"
#include "run/progress.h"
#include "run/rdinput.h"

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

}  // namespace

void RDNAMES(int& IERR) {
    METHOD = 2;
    KBATTR = 1;

    if (!read_names()) {
        IERR = IERR_NAMES;
        return;
    }

    bool opened = open_existing(io::F_INPUT, FINPUT);
    opened &= open_named(io::F_ECHO, FECHO);
    opened &= open_named(io::F_RESLT, FRESLT, true);
    opened &= open_named(io::F_SUMRY, FSUMRY);
    opened &= open_named(io::F_PLOT, FPLOT);
    opened &= open_named(io::F_RUNTM, FRUNTM);
    opened &= open_named(io::F_STATUS, FSTATUS);
    opened &= open_named(io::F_GRAPH, FGRAPH, true);
    opened &= open_named(io::F_AXCRV, FAXCRV);
    opened &= open_read(io::F_MPHI, FMPHI);

    if (opened) WRPROG({fmt::list_string("- ANALYSIS STARTED"), ""});

    opened &= open_named(io::F_DEBUG, FDEBUG);
    opened &= open_named(io::F_TZDET, FTZDET);
    opened &= open_named(io::F_DIAG, FDIAG);
    opened &= open_named(io::F_SUMSC, FSUMSC);
    if (!opened) {
        IERR = IERR_OPEN;
        return;
    }

    if (POLLSTOP()) IERR = IERR_STOPPED;
}

}  // namespace kesta
