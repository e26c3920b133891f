// End of run: the end message of the status word (the end-code table), the
// run's and a case's time lines, the stop message, the summary assembly from
// the summary scratch file and the closing of every file of the run.  Reads
// the timers, the thread counts and the name FSUMSC; writes TSERIAL.
//
// No report of the run may be lost without an end code: the end of run
// closes the run's files first, the runtime log last, and a file whose
// output the operating system refused (io::write_faults) is named in the
// runtime log before its end message, and turns an end code of 0 into
// IERR_WRITE; so does a file of the run that could not be opened when it
// was needed (input/names.h), named by its record.  The copy of the summary
// scratch is bounded and polls the stop request (input/sidecopy.h), so it
// too may set the end code.  The order
// of each file's own records is that of the end-of-run steps.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "input/endcodes.h"
#include "input/names.h"
#include "input/progress.h"
#include "input/sidecopy.h"
#include "io/files.h"
#include "io/format.h"
#include "model/run_state.h"
#include "run/endrun.h"
#include "run/steps.h"

namespace kesta {

namespace {

using io::F_RUNTM;

// One row of the end-code table: the records written after the error line
// (or alone, for the rows without it).
struct EndCode {
    int code;
    bool error_line;
    int nrec;
    std::array<std::string_view, 2> rec;
};

constexpr std::string_view ERROR_LINE = "    * ERROR IN ANALYSIS *";
constexpr std::string_view STOPPED = "     *** ANALYSIS STOPPED BY USER ***";
constexpr std::string_view BEYOND = "    CURRENT DEPTH IS BEYOND THE EXTENT";
constexpr std::string_view BELOW = "    PILE LENGTH EXTENDS BELOW THE BOTTOM";

constexpr EndCode END_CODES[] = {
    {IERR_COMPLETED, false, 1, {"    ANALYSIS COMPLETED"}},
    {IERR_REFUSED, true, 1, {"    1, UNKNOWN CODE"}},
    {2, true, 1, {"    2, UNKNOWN CODE"}},
    {IERR_BELOW, true, 2, {BELOW, "    OF THE DEEPEST LAYER, NODE"}},
    {IERR_STOPPED, false, 1, {STOPPED}},
    {12, true, 1, {"    12, UNKNOWN CODE"}},
    {IERR_BELOW2D, true, 2, {BELOW, "    OF THE DEEPEST LAYER, NODE2D"}},
    // No step stores 14 (a singular cap matrix is a status line); the table keeps its message.
    {14, true, 1, {"    DETERMINANT OF STIFFNESS MATRIX IS ZERO"}},
    {IERR_ROCKC, true, 1, {"    WEAK ROCK, THE COHESIVE STRENGTH IS ZERO"}},
    {IERR_XGAMMA, true, 2, {BEYOND, "    OF INPUT CURVE FOR UNIT WEIGHT"}},
    {IERR_XCOHES, true, 2, {BEYOND, "    OF INPUT CURVE FOR COHESION"}},
    {IERR_XPHI, true, 2, {BEYOND, "    OF INPUT CURVE FOR FRICTION ANGLE"}},
    {IERR_XSIDE, true, 2, {BEYOND, "    OF INPUT CURVE FOR SIDE FRICTION"}},
    {IERR_XTIP, true, 2, {BEYOND, "    OF INPUT CURVE FOR SIDE RESISTANCE"}},
    {IERR_XPHIB, true, 2, {BEYOND, "    OF INPUT CURVE FOR FRICTION ANGLE"}},
    {IERR_SILTPHI, true, 1, {"    SILT, THE FRICTION ANGLE IS ZERO"}},
    {IERR_SILTSLP, true, 1, {"    SILT, SLOPE ANGLE GREATER THAN FRICTION ANGLE"}},
    {IERR_SANDPHI, true, 1, {"    SAND, THE FRICTION ANGLE IS ZERO"}},
    {IERR_SANDSLP, true, 1, {"    SAND, SLOPE ANGLE GREATER THAN FRICTION ANGLE"}},
    {IERR_LSE50, true, 1, {"     LS CURVE, E50 VALUE IS ZERO"}},
    {IERR_LSCOHES, true, 1, {"      LS CURVE, COHESION VALUE IS ZERO"}},
    {IERR_TRE50, true, 1, {"     TORQUE CURVE, E50 VALUE IS ZERO"}},
    {IERR_TRCOHES, true, 1, {"     TORQUE CURVE, COHESION VALUE IS ZERO"}},
    {IERR_AXCONV, true, 2, {"     CONVERGENCE ERROR, ", "     WHILE COMPUTING AXIAL FORCES ALONG PILE"}},
    {IERR_NAMES, true, 1, {"    NAMES.DAT IS MISSING OR INCOMPLETE"}},
    {IERR_OPEN, true, 1, {"    A FILE NAMED IN NAMES.DAT CANNOT BE OPENED"}},
    {IERR_READ, true, 1, {"    READ ERROR IN THE INPUT DATA FILE"}},
    {IERR_LIMIT, true, 1, {"    A COUNT IN THE INPUT DATA FILE EXCEEDS ITS TABLE"}},
    {IERR_REFERENCE, true, 1, {"    AN INPUT VALUE NAMES AN ENTRY THAT DOES NOT EXIST"}},
    {IERR_NOTAVAIL, true, 1, {"    ANALYSIS OPTION NOT AVAILABLE IN THIS VERSION"}},
    {IERR_PLATE, true, 1, {"    PLATE MODEL OF THE FLEXIBLE CAP REFUSED"}},
    {IERR_WRITE, true, 1, {"    A FILE OF THE RUN COULD NOT BE WRITTEN"}},
    {IERR_MEMORY, true, 1, {"    MEMORY EXHAUSTED"}},
    {IERR_INTERNAL, true, 1, {"    INTERNAL ERROR OF THE ENGINE"}},
};

// The end message of the status word, one free-format record per text.
void end_message(int code) {
    for (const EndCode& row : END_CODES) {
        if (row.code != code) continue;
        if (row.error_line) fmt::list(F_RUNTM, ERROR_LINE);
        for (int k = 0; k < row.nrec; ++k) fmt::list(F_RUNTM, row.rec[static_cast<std::size_t>(k)]);
        return;
    }
    fmt::list(F_RUNTM, ERROR_LINE);
    fmt::list(F_RUNTM, "    ", code, ", UNKNOWN CODE");
}

constexpr std::string_view TIME_LABEL = "     Execution Time    :";

// The time line of T, its form chosen by the magnitude of T.
void time_line(double T) {
    if (T < 1.0) {
        fmt::write(F_RUNTM, "(A24,I5,A3)", TIME_LABEL, static_cast<std::int64_t>(T * 1000.0),
                   " ms");
        return;
    }
    const std::int64_t s = static_cast<std::int64_t>(T);
    const std::int64_t ms = static_cast<std::int64_t>((T - static_cast<double>(s)) * 1000.0);
    if (T < 60.0) {
        fmt::write(F_RUNTM, "(A24,I5,A4,I5,A3)", TIME_LABEL, s, " sec", ms, " ms");
    } else if (T < 3600.0) {
        fmt::write(F_RUNTM, "(A24,I5,A4,I5,A4,I5,A3)", TIME_LABEL, s / 60, " min", s % 60,
                   " sec", ms, " ms");
    } else {
        fmt::write(F_RUNTM, "(A24,I8,A3,I5,A4,I5,A4,I5,A3)", TIME_LABEL, s / 3600, " hr",
                   s / 60 - 60 * (s / 3600), " min", s % 60, " sec", ms, " ms");
    }
}

void processor_line(int nthreads) {
    fmt::write(F_RUNTM, "(A24,I3,A1,I2)", "     Number Processors :", nthreads, "/", NPROC);
}

void processing_line(std::string_view label, double seconds) {
    fmt::write(F_RUNTM, "(A24,F10.3,A4)", label, seconds, " sec");
}

// The stop message in the results file and the summary file.
void stop_message() {
    for (int unit : {io::F_RESLT, io::F_SUMRY}) {
        fmt::list(unit, "     ");
        fmt::list(unit, STOPPED);
    }
}

// Appends the summary scratch file to the summary file: each line as its
// first 120 characters without trailing blanks, a blank line as one blank.
// A line beyond the file table's line limit is a read error: the copy ends
// there.  The copy is one of a side source (input/sidecopy.h): a stop request
// during it ends the run with IERR_STOPPED and the stop message, a scratch
// beyond the bound leaves the summary cut with IERR_WRITE (an earlier end
// code stays).
void copy_summary_scratch(int& IERR) {
    if (!OPENUSE(io::F_SUMSC)) return;
    const SideCopy end = COPYSIDE(io::F_SUMSC, [](std::string& line) {
        std::string_view text = std::string_view(line).substr(0, 120);
        while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
        io::put(io::F_SUMRY, text.empty() ? std::string_view(" ") : text);
        io::end_record(io::F_SUMRY);
    });
    if (end == SideCopy::Stopped && IERR == 0) {
        IERR = IERR_STOPPED;
        stop_message();
    } else if (end == SideCopy::Bound) {
        SIDEBOUND(io::F_SUMRY, io::F_SUMSC, FSUMSC.trimmed());
        if (IERR == 0) IERR = IERR_WRITE;
    }
}

}  // namespace

void TIMETOT() {
    time_line(TTOTAL);
    processor_line(NTHMX2);
}

void TIMECASE(int& KSEL) {
    if (KSEL != 0) {
        TIMETOT();
        return;
    }
    const double T = TCASE;
    time_line(T);
    processor_line(NTHMAX);
    TSERIAL = T - TPARAL - TPRINT;
    processing_line("     Serial processing :", TSERIAL);
    processing_line("     Paral. processing :", TPARAL);
    processing_line("     Print. processing :", TPRINT);
}

namespace {

// The runtime log's line for each file of the run that could not be
// written (by its number, its record of "Names.dat" and its path; the
// runtime log's own fault cannot be told there), opened, or that a real
// not finite was written to (the runtime log too); true when any file
// could not or holds one.
bool report_write_faults() {
    const std::vector<io::WriteFault> faults = io::write_faults();
    for (const io::WriteFault& w : faults) {
        const int record = NAMEREC(w.unit);
        const std::string of =
            record == 0 ? std::string() : " OF RECORD " + std::to_string(record) + " OF NAMES.DAT";
        if (w.unopened) {
            LOGUNOPENED(record, w.path);
        } else if (w.nonfinite) {
            fmt::write(F_RUNTM, "(5X,'CANNOT WRITE FILE ',A,A,': ',A,': A VALUE IN IT IS NOT A FINITE NUMBER')",
                       std::to_string(w.unit), of, fmt::quoted(w.path));
        } else if (w.unit != F_RUNTM) {
            fmt::write(F_RUNTM, "(5X,'CANNOT WRITE FILE ',A,A,': ',A)", std::to_string(w.unit), of,
                       fmt::quoted(w.path));
        }
    }
    return !faults.empty();
}

}  // namespace

void ENDMSG(int& IERR) {
    SAYPROGLOST();  // a lost progress message not named yet (the log had no line)
    if (report_write_faults() && IERR == 0) IERR = IERR_WRITE;
    fmt::list(F_RUNTM, "    ");
    end_message(IERR);
    io::flush_unit(F_RUNTM);
    TIMETOT();
    io::close_unit(F_RUNTM);
    if (io::any_write_fault() && IERR == 0) IERR = IERR_WRITE;
}

void ENDRUN(int& IERR) {
    if (IERR == IERR_STOPPED) stop_message();

    // Only a summary scratch that the start of the run opened is read back:
    // one refused then (a device, a named pipe) is never opened again.
    const bool scratch = io::is_open(io::F_SUMSC);
    io::close_unit(io::F_SUMSC);
    fmt::write(io::F_SUMRY,
               "(/,/,/,/,17X,'*****',5X,'SUMMARY FOR LOAD CASES AND COMBINATIONS ',5X,'*****')");
    if (scratch) copy_summary_scratch(IERR);

    // The run's files in their closing order (io::RUN_FILES), the runtime
    // log last of all.
    for (int place = 1; place <= static_cast<int>(io::RUN_FILE_COUNT); ++place)
        for (const io::RunFile& file : io::RUN_FILES)
            if (file.closing == place) io::close_unit(file.unit);
    ENDMSG(IERR);
}

}  // namespace kesta
