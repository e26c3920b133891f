// Report headers: the file-name block, the path split and the date block,
// byte for byte, with a fixed clock.
#include <gtest/gtest.h>

#include <ctime>
#include <regex>
#include <string>

#include "input/headers.h"
#include "io/files.h"
#include "model/run_state.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

using test::read_file;
using test::TempDir;

// Runs the header writers with a fixed clock and compares the report files with blocks built here
// from the same pieces. Each file test makes a TempDir, opens the five units under relative names,
// calls the writer, closes the units and only then reads the files back. The names the header
// prints are shared state that set_names fills before PRHEAD_AT. clock_at takes calendar values
// and stores them as std::tm wants them, so March 2024 becomes month 2 of year 124.
std::tm clock_at(int year, int month, int day, int hour, int minute, int second) {
    std::tm t{};
    t.tm_year = year - 1900;
    t.tm_mon = month - 1;
    t.tm_mday = day;
    t.tm_hour = hour;
    t.tm_min = minute;
    t.tm_sec = second;
    return t;
}

// Also goes into the regular expression of the last test, which works because blanks and dashes
// stand for themselves there.
const std::string kRule = "     " + std::string(73, '-') + "\n";

// The caller's date line must bring its own 15 leading blanks; only the title is indented here.
std::string date_block(const std::string& date_line) {
    return kRule + std::string(26, ' ') + "Time and Date of Analysis\n" + kRule + "\n" +
           date_line + "\n";
}

// Opens the five report files of the header in the scratch directory.
void open_report_files() {
    // The month test opens the same units again on each pass, so those of an earlier pass are
    // closed first.
    io::close_all_units();
    ASSERT_TRUE(io::open_unit(io::F_RUNTM, "run.log"));
    ASSERT_TRUE(io::open_unit(io::F_GRAPH, "run.gph", io::Records::Text, true));
    ASSERT_TRUE(io::open_unit(io::F_RESLT, "run.out", io::Records::Text, true));
    ASSERT_TRUE(io::open_unit(io::F_SUMRY, "run.sum"));
    ASSERT_TRUE(io::open_unit(io::F_ECHO, "run.ech"));
}

// The summary name has no directory while the other outputs have one, yet the block must show bare
// names for all of them.
void set_names(const std::string& input) {
    VERSTR.set("2024.1.0");
    FINPUT.set(input);
    FECHO.set("/data/jobs/pier.ech");
    FRESLT.set("/data/jobs/pier.out");
    FSUMRY.set("pier.sum");
    FPLOT.set("/data/jobs/pier.plt");
    FRUNTM.set("/data/jobs/pier.log");
}

// Only the path and the input name vary; the rest must match what set_names stores. The block ends
// with two empty lines.
std::string name_block(const std::string& path, const std::string& input) {
    return "     Path to file locations      : " + path + "\n" +
           "     Name of input data file     : " + input + "\n" +
           "     Name of output echo file    : pier.ech\n"
           "     Name of output results file : pier.out\n"
           "     Name of output summary file : pier.sum\n"
           "     Name of plot output file    : pier.plt\n"
           "     Name of runtime file        : pier.log\n\n\n";
}

// The extension starts at the last dot after the last slash and keeps at most five characters
// behind the dot, so ".datafile" becomes ".dataf". The dot in "/data/v1.2/pier" belongs to the
// directory, and a blank at the end of the name is dropped.
TEST(HeadersSplit, PathParts) {
    struct Case {
        const char *path, *dir, *name, *ext;
    } cases[] = {
        {"run.dat", "", "run", ".dat"},
        {"/data/jobs/pier.dat", "/data/jobs/", "pier", ".dat"},
        {"/data/jobs/pier.datafile", "/data/jobs/", "pier", ".dataf"},
        {"/data/jobs/pier.inputs", "/data/jobs/", "pier", ".input"},
        {"/data/v1.2/pier", "/data/v1.2/", "pier", ""},
        {"/data/a.b.c.dat", "/data/", "a.b.c", ".dat"},
        {"pier .dat", "", "pier", ".dat"},
        {"/", "/", "", ""},
    };
    for (const Case& c : cases) {
        const PathParts p = SPLITPATH(c.path);
        EXPECT_EQ(p.drive, "") << c.path;
        EXPECT_EQ(p.dir, c.dir) << c.path;
        EXPECT_EQ(p.name, c.name) << c.path;
        EXPECT_EQ(p.ext, c.ext) << c.path;
    }
}

// An input without a directory leaves the path empty, even though other files lie in /data/jobs/.
TEST(HeadersBlock, BareInputNameAndLongExtensionByteForByte) {
    TempDir dir;
    open_report_files();
    set_names("pier.datafile");
    PRHEAD_AT(clock_at(2024, 3, 5, 7, 3, 9));
    io::close_all_units();

    const std::string date = date_block(
        "               Date:  March 05, 2024     Time:  07:03:09");
    const std::string block = name_block("", "pier.dataf");
    EXPECT_EQ(read_file("run.out"), block + date);
    // The plot file gets one more empty line after the date. The summary has the date alone, and
    // the log has a version banner in place of the names.
    EXPECT_EQ(read_file("run.gph"), block + date + "\n");
    EXPECT_EQ(read_file("run.ech"), block + date);
    EXPECT_EQ(read_file("run.sum"), date);
    EXPECT_EQ(read_file("run.log"), "\n          " + std::string("  KESTA for Windows, Version ") +
                                        "2024.1.0    \n\n" + date);
}

TEST(HeadersBlock, DirectoryOfTheInputOnly) {
    TempDir dir;
    open_report_files();
    set_names("/data/jobs/in/pier.dat");
    PRHEAD_AT(clock_at(1999, 12, 31, 23, 59, 58));
    io::close_all_units();
    const std::string out = read_file("run.out");
    EXPECT_EQ(out.substr(0, name_block("/data/jobs/in/", "pier.dat").size()),
              name_block("/data/jobs/in/", "pier.dat"));
    EXPECT_NE(out.find("Date:  December 31, 1999     Time:  23:59:58\n"), std::string::npos);
}

TEST(HeadersDate, IdenticalInTheFiveFilesWithLeadingZeros) {
    TempDir dir;
    open_report_files();
    // Called directly, this writes no file names and no extra line to run.gph, so all five files
    // must be equal.
    PRDATE_AT(clock_at(2031, 1, 1, 0, 0, 0));
    io::close_all_units();
    const std::string want =
        date_block("               Date:  January 01, 2031     Time:  00:00:00");
    for (const char* f : {"run.log", "run.gph", "run.out", "run.sum", "run.ech"})
        EXPECT_EQ(read_file(f), want) << f;
}

TEST(HeadersDate, EveryMonthInFull) {
    const char* months[] = {"January", "February", "March",     "April",   "May",      "June",
                            "July",    "August",   "September", "October", "November", "December"};
    // Day 28 exists in every month, so only the month name changes between passes.
    for (int m = 1; m <= 12; ++m) {
        TempDir dir;
        open_report_files();
        PRDATE_AT(clock_at(2020, m, 28, 12, 30, 45));
        io::close_all_units();
        EXPECT_NE(read_file("run.sum").find(std::string("Date:  ") + months[m - 1] +
                                            " 28, 2020     Time:  12:30:45"),
                  std::string::npos)
            << m;
    }
}

TEST(HeadersDate, LocalClockGivesOneBlockPerFile) {
    TempDir dir;
    open_report_files();
    PRDATE();
    io::close_all_units();
    const std::string log = read_file("run.log");
    // The time is not known beforehand, so only its form is checked. The match covers the whole
    // file, which rules out a second block, and seconds may reach 60 for a leap second.
    const std::regex form(kRule + " {26}Time and Date of Analysis\n" + kRule +
                          "\n {15}Date:  [A-Z][a-z]+ [0-3][0-9], [0-9]{4}     "
                          "Time:  [0-2][0-9]:[0-5][0-9]:[0-6][0-9]\n");
    EXPECT_TRUE(std::regex_match(log, form)) << log;
    // Comparing with the log, not with the form, also catches a time that differs between files.
    for (const char* f : {"run.gph", "run.out", "run.sum", "run.ech"}) EXPECT_EQ(read_file(f), log);
}

}  // namespace
}  // namespace kesta
