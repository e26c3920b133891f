// Report headers and the date block.
//
// PRHEAD writes the opening lines of the run's reports: the version line of
// the runtime log (flushed at once, so the front end sees it; after it the
// line of a progress message lost before it, input/progress.h), the file-name
// block on the results (16), graphics results (14) and echo (32) files, the
// date block (PRDATE) and one empty free-format record on the graphics
// results file.  Reads: VERSTR and the file names of "Names.dat".
#include "input/headers.h"

#include <algorithm>

#include "input/progress.h"
#include "io/files.h"
#include "io/format.h"
#include "model/run_state.h"

namespace kesta {

namespace {

constexpr std::size_t kMaxDir = 256;
constexpr std::size_t kMaxName = 256;
constexpr std::size_t kMaxExt = 6;

std::string without_trailing_blanks(std::string_view s) {
    std::size_t n = s.size();
    while (n > 0 && s[n - 1] == ' ') --n;
    return std::string(s.substr(0, n));
}

constexpr const char* kMonths[12] = {"January", "February", "March",     "April",
                                     "May",     "June",     "July",      "August",
                                     "September", "October", "November", "December"};

}  // namespace

PathParts SPLITPATH(std::string_view path) {
    PathParts p;
    std::string_view rest = path;
    const std::size_t slash = rest.rfind('/');
    if (slash != std::string_view::npos) {
        p.dir = without_trailing_blanks(rest.substr(0, std::min(slash + 1, kMaxDir)));
        rest.remove_prefix(slash + 1);
    }
    const std::size_t dot = rest.rfind('.');
    std::string_view base = rest;
    if (dot != std::string_view::npos) {
        p.ext = without_trailing_blanks(rest.substr(dot, kMaxExt));
        base = rest.substr(0, dot);
    }
    p.name = without_trailing_blanks(base.substr(0, kMaxName));
    return p;
}

void PRDATE_AT(const std::tm& now) {
    const int month = now.tm_mon >= 0 && now.tm_mon < 12 ? now.tm_mon : 0;
    const int files[] = {io::F_RUNTM, io::F_GRAPH, io::F_RESLT, io::F_SUMRY, io::F_ECHO};
    for (const int f : files) {
        fmt::write(f, "(5X,73('-'),/,26X,'Time and Date of Analysis',/,5X,73('-'),/)");
        fmt::write(f, "(15X,'Date:  ',A,' ',I2.2,', ',I4,5X,'Time:  ',I2.2,':',I2.2,':',I2.2)",
                   kMonths[month], now.tm_mday, now.tm_year + 1900, now.tm_hour, now.tm_min,
                   now.tm_sec);
    }
}

void PRDATE() {
    const std::time_t t = std::time(nullptr);
    std::tm now{};
    localtime_r(&t, &now);
    PRDATE_AT(now);
}

namespace {

void file_name_block(int f) {
    const PathParts in = SPLITPATH(FINPUT.trimmed());
    const PathParts echo = SPLITPATH(FECHO.trimmed());
    const PathParts reslt = SPLITPATH(FRESLT.trimmed());
    const PathParts sumry = SPLITPATH(FSUMRY.trimmed());
    const PathParts plot = SPLITPATH(FPLOT.trimmed());
    const PathParts runtm = SPLITPATH(FRUNTM.trimmed());
    fmt::write(f,
               "(5X,'Path to file locations      : ',A,A,/,"
               "5X,'Name of input data file     : ',A,A)",
               in.drive, in.dir, in.name, in.ext);
    fmt::write(f, "(5X,'Name of output echo file    : ',A,A)", echo.name, echo.ext);
    fmt::write(f, "(5X,'Name of output results file : ',A,A)", reslt.name, reslt.ext);
    fmt::write(f, "(5X,'Name of output summary file : ',A,A)", sumry.name, sumry.ext);
    fmt::write(f, "(5X,'Name of plot output file    : ',A,A)", plot.name, plot.ext);
    fmt::write(f, "(5X,'Name of runtime file        : ',A,A,/,/)", runtm.name, runtm.ext);
}

// The version line, then the file-name blocks.
void head_before_date() {
    fmt::write(io::F_RUNTM, "(/,10X,'  KESTA for Windows, Version ',A12,/)", VERSTR);
    io::flush_unit(io::F_RUNTM);
    // The first progress message, lost before the log had a line, is named
    // after the version line.
    SAYPROGLOST();
    file_name_block(io::F_RESLT);
    file_name_block(io::F_GRAPH);
    file_name_block(io::F_ECHO);
}

}  // namespace

void PRHEAD_AT(const std::tm& now) {
    head_before_date();
    PRDATE_AT(now);
    fmt::list(io::F_GRAPH);
}

void PRHEAD() {
    head_before_date();
    PRDATE();
    fmt::list(io::F_GRAPH);
}

}  // namespace kesta
