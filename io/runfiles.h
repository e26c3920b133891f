// The files of a run, in one table that the engine, the front end, the fuzz
// targets and the tests read: the file numbers, the records of "Names.dat"
// that name the files (RUN_FILES: record, number, the extension the front
// end names the file by, how the run opens and closes it) and the files
// written by fixed names in the run directory (FIXED_FILES).
//
// A new file of the run is a file number below, its row in RUN_FILES and
// its writer (with its name item, see input/names.h); the opening, the
// closing at the end of run, the checks of the names, the front end's
// "Names.dat" and its removal of an earlier run's files, and the run
// directories of the fuzz targets and the tests follow from the row.
#pragma once

#include <cstddef>
#include <iterator>
#include <string>
#include <string_view>

namespace kesta::io {

// Fixed file numbers of the run.
enum FileNo : int {
    F_RUNTM = 10,   // runtime log
    F_FLXSC = 11,   // flexibility-estimation scratch
    F_STFSC = 12,   // stiffness-estimation scratch
    F_ENVSC = 13,   // envelope scratch
    F_GRAPH = 14,   // graphics results
    F_INPUT = 15,   // input data file (read)
    F_RESLT = 16,   // results
    F_PLOT = 17,    // plot output
    F_SUMRY = 18,   // summary
    F_STATUS = 19,  // status
    F_AXCRV = 20,   // axial and torsion curve report
    F_PROGR = 21,   // progress file
    F_STOP = 22,    // stop-request file (read)
    F_EQSTF = 23,   // equivalent-stiffness file
    F_STFMX = 24,   // stiffness-matrix log
    F_WARNS = 25,   // pile-warning scratch
    F_DEBUG = 26,   // iteration debug file
    F_TZDET = 27,   // t-z curve detail tables
    F_CURVE = 28,   // curve data file
    F_DIAG = 29,    // diagnostic list
    F_SUMSC = 30,   // summary scratch
    F_NAMES = 31,   // "Names.dat" (read)
    F_ECHO = 32,    // echo file
    F_MPHI = 33,    // moment-curvature report (read)
};

// How the run opens the file of a record: RDNAMES opens the long-lived
// files in record order, first those it opens at the start, then, after
// the first progress message, the LATE ones; a PER_USE file is opened by
// the step that uses it (its name is checked by RDNAMES all the same).
enum class Opening : char {
    INPUT,     // at the start, an existing file that the run reads
    OUTPUT,    // at the start, for output
    BUFFERED,  // at the start, for buffered output
    READ,      // at the start, under the opening rule; the run only reads it
    LATE,      // after the first progress message, for output
    PER_USE,   // around each use, by the step that uses it
};

// One file named by "Names.dat".
struct RunFile {
    int record = 0;     // its record of "Names.dat"
    int unit = 0;       // its file number
    const char* ext = "";  // the front end names it INPUT's base name + ext;
                           // "": the input data file, named as given
    Opening opening = Opening::PER_USE;
    // Its place in the closing of the end of run (1 first); 0: closed by
    // the step that uses it, or, the runtime log, last of all after the
    // end message.
    int closing = 0;
};

// Records 5 to 27 of "Names.dat", in record order.
inline constexpr RunFile RUN_FILES[] = {
    {5, F_INPUT, "", Opening::INPUT, 1},
    {6, F_ECHO, ".ech", Opening::BUFFERED, 3},
    {7, F_RESLT, ".out", Opening::BUFFERED, 2},
    {8, F_SUMRY, ".sum", Opening::BUFFERED, 4},
    {9, F_PLOT, ".plt", Opening::OUTPUT, 5},
    {10, F_RUNTM, ".log", Opening::OUTPUT, 0},
    {11, F_STATUS, ".sta", Opening::OUTPUT, 6},
    {12, F_GRAPH, ".gph", Opening::BUFFERED, 7},
    {13, F_PROGR, ".prg", Opening::PER_USE, 0},
    {14, F_AXCRV, ".axc", Opening::BUFFERED, 9},
    {15, F_FLXSC, ".fsc", Opening::PER_USE, 8},
    {16, F_STFSC, ".ssc", Opening::PER_USE, 0},
    {17, F_ENVSC, ".esc", Opening::PER_USE, 0},
    {18, F_STOP, ".stp", Opening::PER_USE, 0},
    {19, F_EQSTF, ".eqk", Opening::PER_USE, 0},
    {20, F_STFMX, ".smx", Opening::PER_USE, 0},
    {21, F_WARNS, ".wrn", Opening::PER_USE, 0},
    {22, F_DEBUG, ".dbg", Opening::LATE, 10},
    {23, F_TZDET, ".tzd", Opening::LATE, 11},
    {24, F_CURVE, ".crv", Opening::PER_USE, 12},  // opened by the input reader
    {25, F_DIAG, ".dia", Opening::LATE, 13},
    {26, F_SUMSC, ".sms", Opening::LATE, 14},
    {27, F_MPHI, ".mph", Opening::READ, 15},
};

inline constexpr int FIRST_FILE_RECORD = 5;
inline constexpr std::size_t RUN_FILE_COUNT = std::size(RUN_FILES);
// The records of "Names.dat": the version text, three records that are
// read and not used, and one record per file.
inline constexpr int NAME_RECORDS = FIRST_FILE_RECORD - 1 + static_cast<int>(RUN_FILE_COUNT);

// The row of a file number (an empty row, record 0, for a number that no
// record names).
inline constexpr RunFile NO_RUN_FILE{};
constexpr const RunFile& run_file(int unit) {
    for (const RunFile& f : RUN_FILES)
        if (f.unit == unit) return f;
    return NO_RUN_FILE;
}

// A file that the front end supplies and the run only reads (the input data
// file, the moment-curvature report): it needs only to be readable, and no
// earlier run wrote it.
constexpr bool supplied(const RunFile& f) { return f.opening == Opening::INPUT || f.opening == Opening::READ; }

namespace runfiles_check {
constexpr bool consistent() {
    int closings = 0;
    for (std::size_t k = 0; k < RUN_FILE_COUNT; ++k) {
        const RunFile& f = RUN_FILES[k];
        if (f.record != FIRST_FILE_RECORD + static_cast<int>(k)) return false;  // record order
        // The plate model's numbers are 0 to 9 and 40 up; "Names.dat" has its own.
        if (f.unit < 10 || f.unit >= 40 || f.unit == F_NAMES || run_file(f.unit).record != f.record)
            return false;
        if ((f.opening == Opening::INPUT) != (*f.ext == '\0')) return false;  // only the input is named as given
        for (std::size_t j = 0; j < k; ++j)
            if (std::string_view(RUN_FILES[j].ext) == f.ext) return false;
        if (f.closing > 0) ++closings;
    }
    // The closing places are 1 to the count of the files closed at the end.
    for (int place = 1; place <= closings; ++place) {
        int found = 0;
        for (const RunFile& f : RUN_FILES) found += f.closing == place ? 1 : 0;
        if (found != 1) return false;
    }
    return true;
}
}  // namespace runfiles_check
static_assert(runfiles_check::consistent(), "RUN_FILES: records in order, numbers and extensions once each");

// The files written by fixed names in the run directory (the current
// directory of the engine): the file list "Names.dat" that the front end
// writes and the engine reads (F_NAMES), and the flexible cap's plate file
// list and scratch files.  No record of "Names.dat" may name one of them:
// each of them replaces whatever file has its name.
inline constexpr const char* NAMES_LIST = "Names.dat";
inline constexpr const char* SLAB_LIST = "kslab.dat";
inline constexpr const char* PLATE_EQN_SCRATCH = "fort2";  // eliminated equations
inline constexpr const char* PLATE_REC_SCRATCH = "fort3";  // stress-recovery records
inline constexpr const char* PLATE_AUX_SCRATCH = "fort4";

// Each fixed name with what the file is, in the words of the runtime log,
// and whether it is a scratch file of the plate solver (raw records that
// every plate analysis rewrites, no report).
struct FixedFile {
    const char* name;
    const char* what;
    bool scratch = false;
};
inline constexpr FixedFile FIXED_FILES[] = {
    {NAMES_LIST, "THE FILE LIST"},
    {SLAB_LIST, "THE PLATE FILE LIST"},
    {PLATE_EQN_SCRATCH, "A PLATE SCRATCH FILE", true},
    {PLATE_REC_SCRATCH, "A PLATE SCRATCH FILE", true},
    {PLATE_AUX_SCRATCH, "A PLATE SCRATCH FILE", true},
};

// The flexible cap's plate files, in the slots of the plate file list,
// each with what it is in the words of the runtime log.  Each is named
// after the run's results file (record 7): that name with its extension,
// the part after the last '.' of its last path component, replaced by the
// slot's (appended when it has none), so the plate files differ from one
// another and by name from the run's files.
struct PlateFile {
    const char* ext;
    const char* what;
};
inline constexpr PlateFile PLATE_FILES[] = {
    {".fck", "THE KEYWORD MODEL FILE"},    {".fcd", "THE PLATE DECK"},
    {".fcr", "THE PRINTED PLATE RESULTS"}, {".fcs", "THE PLATE STEP RESULTS"},
    {".fcl", "THE PLATE LOG"},
};
inline constexpr std::size_t PLATE_FILE_COUNT = std::size(PLATE_FILES);

// The name of a plate file for the results file's name `results`.
inline std::string plate_name(std::string_view results, const PlateFile& file) {
    const std::size_t slash = results.find_last_of("/\\");
    const std::size_t dot = results.find_last_of('.');
    const bool has_ext = dot != std::string_view::npos && (slash == std::string_view::npos || dot > slash);
    return std::string(has_ext ? results.substr(0, dot) : results) + file.ext;
}

// Whether a file name (a name in the run directory) is a plate scratch
// file's.
constexpr bool plate_scratch(std::string_view name) {
    for (const FixedFile& f : FIXED_FILES)
        if (f.scratch && name == f.name) return true;
    return false;
}

}  // namespace kesta::io
