// The end of run: the end message of every end code, the time lines, the
// stop message, the summary assembly and the closing of the files.
#include <gtest/gtest.h>

#include <filesystem>
#include <limits>
#include <span>
#include <string>
#include <vector>

#include "input/endcodes.h"
#include "io/files.h"
#include "io/format.h"
#include "io/writers.h"
#include "foundation/envewr.h"
#include "model/limits.h"
#include "model/run_state.h"
#include "run/endrun.h"
#include "input/sidecopy.h"
#include "run/steps.h"
#include "tests/run/run_fixture.h"
#include "tests/input/sidecopy_cases.h"
#include "tests/support/size_limit.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

using test::read_file;
using test::write_file;

// Heads the message of each code in the table below except 0 and 4, the normal end and the user's
// stop, which the log does not report as errors.
const std::string ERR = "     * ERROR IN ANALYSIS *\n";
// The time line that TIMETOT makes of the 0.5 s put in TTOTAL by SetUp; the two values must change
// together.
const std::string HALF_SECOND = "     Execution Time    :  500 ms\n";

class EndRun : public ::testing::Test {
protected:
    // The time and processor counts are globals that outlive a test, so they are set anew before
    // each one. NTHMX2 of 1 and NPROC of 4 give the "1/ 4" of the expected processor line; tests
    // that need other values overwrite them.
    void SetUp() override {
        TTOTAL = 0.5;
        NTHMX2 = 1;
        NPROC = 4;
    }
    test::TempDir dir;
};

// The runtime log that ENDRUN writes for a status word.
std::string end_log(int code) {
    // Called once per code in a loop, so units left open by an earlier call are closed first. With
    // the log alone open, whatever ENDRUN has for the results and the summary stays out of the
    // text compared.
    io::close_all_units();
    io::open_unit(io::F_RUNTM, "log");
    // ENDRUN may change the status word it is given, turning 0 into the write code, so it gets a
    // variable of its own. It also closes the units, which is why the log can be read straight
    // after it.
    int IERR = code;
    ENDRUN(IERR);
    return read_file("log");
}

TEST_F(EndRun, EveryEndCodePrintsItsRecords) {
    const std::string depth = "     CURRENT DEPTH IS BEYOND THE EXTENT\n";
    const std::string below = "     PILE LENGTH EXTENDS BELOW THE BOTTOM\n";
    // The codes stand as plain numbers, not as the names of endcodes.h, so the table ties each
    // printed text to its number. The texts are compared to the character: indents differ between
    // rows, and the first record of code 36 ends in a blank after its comma. An unknown code is
    // printed without padding, whatever its length or sign.
    const struct {
        int code;
        std::string message;
    } rows[] = {
        {0, "     ANALYSIS COMPLETED\n"},
        {1, ERR + "     1, UNKNOWN CODE\n"},
        {2, ERR + "     2, UNKNOWN CODE\n"},
        {3, ERR + below + "     OF THE DEEPEST LAYER, NODE\n"},
        {4, "      *** ANALYSIS STOPPED BY USER ***\n"},
        {12, ERR + "     12, UNKNOWN CODE\n"},
        {13, ERR + below + "     OF THE DEEPEST LAYER, NODE2D\n"},
        {14, ERR + "     DETERMINANT OF STIFFNESS MATRIX IS ZERO\n"},
        {21, ERR + "     WEAK ROCK, THE COHESIVE STRENGTH IS ZERO\n"},
        {22, ERR + depth + "     OF INPUT CURVE FOR UNIT WEIGHT\n"},
        {23, ERR + depth + "     OF INPUT CURVE FOR COHESION\n"},
        {24, ERR + depth + "     OF INPUT CURVE FOR FRICTION ANGLE\n"},
        {25, ERR + depth + "     OF INPUT CURVE FOR SIDE FRICTION\n"},
        {26, ERR + depth + "     OF INPUT CURVE FOR SIDE RESISTANCE\n"},
        {27, ERR + depth + "     OF INPUT CURVE FOR FRICTION ANGLE\n"},
        {28, ERR + "     SILT, THE FRICTION ANGLE IS ZERO\n"},
        {29, ERR + "     SILT, SLOPE ANGLE GREATER THAN FRICTION ANGLE\n"},
        {30, ERR + "     SAND, THE FRICTION ANGLE IS ZERO\n"},
        {31, ERR + "     SAND, SLOPE ANGLE GREATER THAN FRICTION ANGLE\n"},
        {32, ERR + "      LS CURVE, E50 VALUE IS ZERO\n"},
        {33, ERR + "       LS CURVE, COHESION VALUE IS ZERO\n"},
        {34, ERR + "      TORQUE CURVE, E50 VALUE IS ZERO\n"},
        {35, ERR + "      TORQUE CURVE, COHESION VALUE IS ZERO\n"},
        {36, ERR + "      CONVERGENCE ERROR, \n      WHILE COMPUTING AXIAL FORCES ALONG PILE\n"},
        {40, ERR + "     NAMES.DAT IS MISSING OR INCOMPLETE\n"},
        {41, ERR + "     A FILE NAMED IN NAMES.DAT CANNOT BE OPENED\n"},
        {42, ERR + "     READ ERROR IN THE INPUT DATA FILE\n"},
        {43, ERR + "     A COUNT IN THE INPUT DATA FILE EXCEEDS ITS TABLE\n"},
        {47, ERR + "     A FILE OF THE RUN COULD NOT BE WRITTEN\n"},
        {48, ERR + "     MEMORY EXHAUSTED\n"},
        {49, ERR + "     INTERNAL ERROR OF THE ENGINE\n"},
        // codes without a row of their own
        {17, ERR + "     17, UNKNOWN CODE\n"},
        {5, ERR + "     5, UNKNOWN CODE\n"},
        {37, ERR + "     37, UNKNOWN CODE\n"},
        {123456, ERR + "     123456, UNKNOWN CODE\n"},
        {-2, ERR + "     -2, UNKNOWN CODE\n"},
    };
    for (const auto& row : rows) {
        // The whole log is compared, so a record too many fails as well as a wrong one. For code 0
        // it is a record of five blanks, ANALYSIS COMPLETED, the 500 ms line and the processor
        // line.
        EXPECT_EQ(end_log(row.code),
                  "     \n" + row.message + HALF_SECOND + "     Number Processors :  1/ 4\n")
            << "code " << row.code;
    }
}

TEST_F(EndRun, TimeLineFormFollowsTheTime) {
    // The times lie on both sides of 1 s, 60 s and 3600 s, where the line gains its seconds,
    // minutes and hours. Milliseconds are cut, not rounded: 0.9995 s is 999.5 ms and prints 999.
    // As an example, 7384.5 s prints as 2 hr, 3 min, 4 sec and 500 ms; 30 hours stay hours and do
    // not become a day. The other fractions, .25 and .5, are exact in binary, so the cut cannot
    // lose a millisecond there.
    const struct {
        double t;
        std::string line;
    } cases[] = {
        {0.0, "     Execution Time    :    0 ms\n"},
        {0.5, "     Execution Time    :  500 ms\n"},
        {0.9995, "     Execution Time    :  999 ms\n"},
        {1.0, "     Execution Time    :    1 sec    0 ms\n"},
        {5.25, "     Execution Time    :    5 sec  250 ms\n"},
        {59.5, "     Execution Time    :   59 sec  500 ms\n"},
        {60.0, "     Execution Time    :    1 min    0 sec    0 ms\n"},
        {75.25, "     Execution Time    :    1 min   15 sec  250 ms\n"},
        {3599.5, "     Execution Time    :   59 min   59 sec  500 ms\n"},
        {3600.0, "     Execution Time    :       1 hr    0 min    0 sec    0 ms\n"},
        {2 * 3600 + 3 * 60 + 4.5, "     Execution Time    :       2 hr    3 min    4 sec  500 ms\n"},
        {30 * 3600 + 59 * 60 + 1.25,
         "     Execution Time    :      30 hr   59 min    1 sec  250 ms\n"},
    };
    for (const auto& c : cases) {
        io::close_all_units();
        io::open_unit(io::F_RUNTM, "log");
        TTOTAL = c.t;
        NTHMX2 = 3;
        NPROC = 12;
        TIMETOT();
        // TIMETOT is called here without ENDRUN, so the test closes the log itself before reading
        // it.
        io::close_unit(io::F_RUNTM);
        EXPECT_EQ(read_file("log"), c.line + "     Number Processors :  3/12\n") << c.t;
    }
}

TEST_F(EndRun, CaseTimesShowTheCaseAndItsParts) {
    io::open_unit(io::F_RUNTM, "log");
    // The serial time is what remains of the case after its other parts: 75.25 - 0.25 - 1.0 =
    // 74.0. These values are exact in binary, so TSERIAL can be compared with plain equality
    // below. NTHMAX and NTHMX2 differ so that a mix-up shows: the case time goes with 2/ 8, the
    // total time with 3/ 8.
    TCASE = 75.25;
    TPARAL = 0.25;
    TPRINT = 1.0;
    TTOTAL = 0.5;
    NTHMAX = 2;
    NTHMX2 = 3;
    NPROC = 8;
    int KSEL = 0;
    TIMECASE(KSEL);
    EXPECT_EQ(TSERIAL, 74.0);
    KSEL = 1;
    TIMECASE(KSEL);
    io::close_unit(io::F_RUNTM);
    EXPECT_EQ(read_file("log"),
              "     Execution Time    :    1 min   15 sec  250 ms\n"
              "     Number Processors :  2/ 8\n"
              "     Serial processing :    74.000 sec\n"
              "     Paral. processing :     0.250 sec\n"
              "     Print. processing :     1.000 sec\n"
              "     Execution Time    :  500 ms\n"
              "     Number Processors :  3/ 8\n");
}

TEST_F(EndRun, SummaryScratchIsCopiedIntoTheSummary) {
    const std::string a100(100, 'A'), b50(50, 'B');
    // One line for each rule of the copy. Trailing blanks are dropped; the 150 characters of A and
    // B are cut at 120, leaving 20 of the B; a line of 130 blanks and an empty line each become a
    // single blank. The X stands in column 121, so its line is cut to blanks and also becomes one
    // blank. The last line gets the line end it lacks.
    write_file("scratch", "  CASE 1   \n" + a100 + b50 + "\n" + std::string(130, ' ') + "\n\n" +
                              std::string(120, ' ') + "X\n" + "last line without end");
    FSUMSC.set("scratch");
    io::open_unit(io::F_SUMRY, "summary");
    io::open_unit(io::F_SUMSC, "scratch");
    int IERR = 0;
    ENDRUN(IERR);
    EXPECT_EQ(read_file("summary"),
              "\n\n\n\n                 *****     SUMMARY FOR LOAD CASES AND COMBINATIONS      *****\n"
              "  CASE 1\n" +
                  a100 + std::string(20, 'B') + "\n \n \n \nlast line without end\n");
    EXPECT_EQ(read_file("scratch").substr(0, 12), "  CASE 1   \n");  // only read
}

TEST_F(EndRun, SummaryScratchOfOneEndlessLineEndsTheCopy) {
    // A sparse file has its full size without taking up the disk space, so two gigabytes without a
    // line end cost little here. The copy must give up on such a line rather than gather it whole:
    // the summary keeps its heading alone and the status word stays 0.
    ASSERT_TRUE(test::write_sparse("scratch", test::TWO_GB));
    FSUMSC.set("scratch");
    io::open_unit(io::F_SUMRY, "summary");
    io::open_unit(io::F_SUMSC, "scratch");
    int IERR = 0;
    ENDRUN(IERR);
    EXPECT_EQ(IERR, 0);
    EXPECT_EQ(read_file("summary"),
              "\n\n\n\n                 *****     SUMMARY FOR LOAD CASES AND COMBINATIONS      *****\n");
}

// A summary scratch that holds more lines than any run writes (another
// program keeps writing it): the copy ends at the bound of a side source,
// the summary below it, and the run ends with the write code; a stop
// request is honoured during the copy.
TEST_F(EndRun, SummaryScratchBeyondTheBoundEndsTheCopyThere) {
    const std::string heading =
        "\n\n\n\n                 *****     SUMMARY FOR LOAD CASES AND COMBINATIONS      *****\n";
    const std::string stop = "      \n      *** ANALYSIS STOPPED BY USER ***\n";
    for (const test::SideCopyCase& row : test::SIDE_COPY_CASES) {
        write_file("scratch", test::repeated_lines(row.lines, "S"));
        // The stop file is rewritten for each row, emptied where no stop is wanted, so that a
        // request from an earlier row does not carry over.
        write_file("stop", row.stop ? "1\n" : "");
        FSUMSC.set("scratch");
        FSTOP.set("stop");
        // Noted write faults stay in the process until they are cleared; one left by an earlier
        // row would end this one with the write code.
        io::clear_write_faults();
        io::open_unit(io::F_RUNTM, "log");
        io::open_unit(io::F_RESLT, "results");
        io::open_unit(io::F_SUMRY, "summary");
        io::open_unit(io::F_SUMSC, "scratch");  // as the start of the run opens it
        int IERR = 0;
        ENDRUN(IERR);
        EXPECT_EQ(IERR, row.ends) << row.lines;
        // The stop message comes below the copied lines, because the request is met during the
        // copy. When the run enters ENDRUN already stopped, the message stands above the heading
        // instead, as StopMessageGoesToResultsAndSummary shows.
        const std::string want = heading + test::repeated_lines(row.copied, "S") + (row.stop ? stop : "");
        const std::string summary = read_file("summary");
        EXPECT_EQ(summary.size(), want.size()) << row.lines;
        // Compared as a truth value, with the sizes checked before it, so that a failure does not
        // print two texts of very many lines.
        EXPECT_TRUE(summary == want) << row.lines;
        EXPECT_EQ(read_file("results"), row.stop ? stop : "") << row.lines;
        const std::string log = read_file("log");
        const std::string bound = "     CANNOT WRITE FILE 18 WHOLE: ITS COPY OF FILE 30 'scratch' ENDED AT THE "
                                  "BOUND OF 1000000 LINES OR 256 MIB\n     \n";
        // The fault line must open the log exactly when the row ends with the write code, so both
        // sides are compared as truth values. In its text 18 is the summary and 30 the scratch.
        EXPECT_EQ(log.rfind(bound, 0) == 0, row.ends == IERR_WRITE) << log.substr(0, 300);
    }
    // FSTOP is a global; left set, it would have later tests of the process look for a request
    // under this name.
    FSTOP.clear();
}

// A file whose output was refused is named in the runtime log before the
// end message; it turns 0 into the write code and leaves an earlier code.
TEST_F(EndRun, FileThatCouldNotBeWrittenIsNamedAndEndsTheRun) {
    const struct {
        int code, ends;
    } rows[] = {{0, IERR_WRITE}, {IERR_READ, IERR_READ}, {IERR_STOPPED, IERR_STOPPED}};
    // A record beyond the file-size limit stands for a full disk.
    const test::FileSizeLimit limit(test::SMALL_LIMIT);
    // One record a byte longer than the limit is refused by itself, while the short records of the
    // log and the summary still fit under the same limit.
    const std::string big(test::SMALL_LIMIT + 1, 'R');
    const std::string results = (std::filesystem::current_path() / "results").string();
    for (const auto& row : rows) {
        io::clear_write_faults();
        io::open_unit(io::F_RUNTM, "log");
        io::open_output(io::F_RESLT, "results", io::Records::Text, true);
        io::open_output(io::F_SUMRY, "summary");
        fmt::write(io::F_RESLT, "(A)", big);
        int IERR = row.code;
        ENDRUN(IERR);
        EXPECT_EQ(IERR, row.ends) << row.code;
        const std::string log = read_file("log");
        // Found at position 0, the fault line comes ahead of the end message. It gives the full
        // path, hence the path built from the current directory above.
        EXPECT_EQ(log.rfind("     CANNOT WRITE FILE 16 OF RECORD 7 OF NAMES.DAT: '" + results + "'\n     \n", 0), 0u) << log;
        for (int unit = 1; unit <= io::MAX_FILE_NO; ++unit) EXPECT_FALSE(io::is_open(unit)) << unit;
    }
    // The runtime log itself: nothing to name it in, the code still tells.
    io::clear_write_faults();
    // The file-size limit still holds here, and the faults of the last row have just been cleared,
    // so the write code can come only from the log's own refused record.
    io::open_output(io::F_RUNTM, "log");
    fmt::write(io::F_RUNTM, "(A)", big);
    int IERR = 0;
    ENDRUN(IERR);
    EXPECT_EQ(IERR, IERR_WRITE);
}

// A real that is not finite, written by any of the record writers (a
// layout's F, E or G field, a free-format list, WRREAL, an envelope row of
// ENVPRT) to any file, the runtime log among them: the end of run names
// the file and turns 0 into the write code, and leaves an earlier code; a
// finite value as large as a double holds ends 0.
TEST_F(EndRun, ValueNotFiniteInAFileIsNamedAndEndsTheRun) {
    const double inf = std::numeric_limits<double>::infinity();
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct {
        const char* name;
        int unit;
        // Lambdas without captures convert to a plain function pointer, which lets writers with
        // different parameters share one table.
        void (*write)(int unit, double v);
        double value;
        int code, ends;
    } rows[] = {
        {"E field", io::F_RESLT, [](int u, double v) { fmt::write(u, "(1X,E14.6)", v); }, inf, 0, IERR_WRITE},
        {"F field of a list", io::F_SUMRY, [](int u, double v) { fmt::write(u, "(3F10.2)", fmt::each(std::span<const double>(&v, 1))); }, nan, 0, IERR_WRITE},
        {"G field", io::F_GRAPH, [](int u, double v) { fmt::write(u, "(G12.4)", v); }, -inf, 0, IERR_WRITE},
        {"free format", io::F_RESLT, [](int u, double v) { fmt::list(u, 1, v); }, nan, 0, IERR_WRITE},
        {"WRREAL", io::F_SUMRY, [](int u, double v) { WRREAL(u, 12, 4, v); WREOL(u); }, inf, 0, IERR_WRITE},
        {"runtime log", io::F_RUNTM, [](int u, double v) { fmt::write(u, "(5X,'ERROR(%): ',E12.4)", v); }, inf, 0, IERR_WRITE},
        {"earlier code kept", io::F_RESLT, [](int u, double v) { fmt::write(u, "(E14.6)", v); }, inf, IERR_READ, IERR_READ},
        {"finite", io::F_RESLT, [](int u, double v) { fmt::write(u, "(E14.6)", v); WRREAL(u, 12, 4, v); fmt::list(u, v); },
         std::numeric_limits<double>::max(), 0, 0},
    };
    const char* names[] = {"log", "results", "summary", "graph"};
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        io::clear_write_faults();
        // All four files are open for each row though one is written to, so the test also shows
        // that the fault is laid to the right file. ENDRUN closed them at the end of the row
        // before.
        io::open_output(io::F_RUNTM, names[0]);
        io::open_output(io::F_RESLT, names[1]);
        io::open_output(io::F_SUMRY, names[2]);
        io::open_output(io::F_GRAPH, names[3]);
        row.write(row.unit, row.value);
        int IERR = row.code;
        ENDRUN(IERR);
        EXPECT_EQ(IERR, row.ends);
        const std::string log = read_file("log");
        const std::size_t at = log.find(": A VALUE IN IT IS NOT A FINITE NUMBER\n");
        // The fault is named even where an earlier code is kept: that row ends with IERR_READ, yet
        // its log holds the line. Only the finite row has none, and it leaves the loop body just
        // below.
        EXPECT_EQ(at != std::string::npos, row.ends == IERR_WRITE || row.code != 0) << log;
        if (at == std::string::npos) continue;
        const std::string name = row.unit == io::F_RUNTM ? "log"
                                 : row.unit == io::F_RESLT ? "results"
                                 : row.unit == io::F_SUMRY ? "summary" : "graph";
        const std::string path = (std::filesystem::current_path() / name).string();
        // The number and the path are looked for apart, because the text between them, such as the
        // record of NAMES.DAT, depends on the file.
        EXPECT_NE(log.find("     CANNOT WRITE FILE " + std::to_string(row.unit)), std::string::npos) << log;
        EXPECT_NE(log.find("'" + path + "': A VALUE IN IT IS NOT A FINITE NUMBER\n"), std::string::npos) << log;
    }
}

// The envelope rows of ENVPRT, built in a line buffer that knows no file:
// a value not finite in a printed column is noted to the results file.
TEST_F(EndRun, EnvelopeRowNotFiniteIsNoted) {
    for (const bool finite : {true, false}) {
        io::clear_write_faults();
        io::open_output(io::F_RESLT, "results");
        ColFlags flags{};
        flags[0] = 1;
        // Quantity 1 at node slot 4, the first row printed.
        std::vector<double> table(static_cast<std::size_t>(25 * MXNODE), 1.0);
        // The node slot runs fastest in the table, so quantity 1 at slot 4 is element 3 counted
        // from zero.
        if (!finite) table[3] = std::numeric_limits<double>::infinity();
        ENVPRT(flags, 4, 1, 1.0, table);
        io::close_unit(io::F_RESLT);
        const std::vector<io::WriteFault> faults = io::write_faults();
        // Asserted rather than expected, since the element read next exists only if one fault was
        // noted. Its nonfinite mark tells it from a refused write.
        ASSERT_EQ(faults.size(), finite ? 0u : 1u);
        if (!finite) {
            EXPECT_TRUE(faults[0].nonfinite && faults[0].unit == io::F_RESLT);
        }
    }
}

TEST_F(EndRun, StopMessageGoesToResultsAndSummary) {
    io::open_unit(io::F_RESLT, "results", io::Records::Text, true);
    io::open_unit(io::F_SUMRY, "summary");
    int IERR = 4;
    ENDRUN(IERR);
    const std::string stop = "      \n      *** ANALYSIS STOPPED BY USER ***\n";
    EXPECT_EQ(read_file("results"), stop);
    // No scratch is open, so nothing follows the heading. The stop message comes first because the
    // code was 4 on entry.
    EXPECT_EQ(read_file("summary"),
              stop + "\n\n\n\n                 *****     SUMMARY FOR LOAD CASES AND COMBINATIONS      *****\n");
}

TEST_F(EndRun, ClosesEveryFileOfTheRun) {
    // Plain unit numbers, 16, 18 and 30 being the results, the summary and its scratch. A unit
    // added to the run needs adding here to be covered.
    const std::vector<int> units = {15, 16, 32, 18, 17, 10, 19, 14, 11, 20, 26, 27, 28, 29, 30, 33};
    for (int unit : units) io::open_unit(unit, "file" + std::to_string(unit));
    int IERR = 0;
    ENDRUN(IERR);
    for (int unit : units) EXPECT_FALSE(io::is_open(unit)) << unit;
    // Nothing open at all: ENDRUN still ends quietly.
    ENDRUN(IERR);
}

}  // namespace
}  // namespace kesta
