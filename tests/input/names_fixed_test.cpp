// Whole runs against the names of "Names.dat" that would let the run replace
// a file it must keep: a record naming a file written by a fixed name in the
// run directory (the file list, the plate file list, the plate scratch
// files), a record refused for its name while record 10 names a file of the
// run, and a name holding a NUL character.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

#include "input/endcodes.h"
#include "io/files.h"
#include "run/ikesta.h"
#include "tests/run/run_fixture.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::write_file;

const std::string REFUSED = "     CANNOT OPEN THE FILE OF RECORD ";

std::string fixture(const char* name) {
    return read_file(std::string(KESTA_SOURCE_DIR) + "/tests/run/fixtures/" + name);
}

// The input data files of the table: a rigid cap and the flexible cap's
// generation run (which writes the plate file list and, analysing, the
// scratch files).
struct InputKind {
    const char* what;
    std::string text;
};
std::vector<InputKind> input_kinds() {
    return {{"rigid cap", fixture("group3d_small.dat")}, {"flexible cap", fixture("flexgen.dat")}};
}

class FixedNames : public ::testing::Test {
protected:
    test::TempDir dir;
};

// The input data file named by a fixed name: refused before anything is
// written, with the record and the fixed file named, and the input keeps its
// bytes; no fixed file is made.
TEST_F(FixedNames, AsTheInputDataFileAreRefusedAndTheInputKeepsItsBytes) {
    for (const InputKind& kind : input_kinds()) {
        for (const io::FixedFile& fixed : io::FIXED_FILES) {
            SCOPED_TRACE(std::string(kind.what) + ", " + fixed.name);
            for (const fs::directory_entry& e : fs::directory_iterator(dir.path())) fs::remove_all(e.path());
            std::vector<std::string> records = test::names_records();
            records[4] = fixed.name;
            test::write_names(records);
            // "Names.dat" as the input: its bytes are the list itself.
            const bool list = std::string(fixed.name) == io::NAMES_LIST;
            if (!list) write_file(fixed.name, kind.text);
            const std::string before = read_file(fixed.name);
            EXPECT_EQ(IKESTA(KESTA_RUN_REQUEST), IERR_OPEN);
            EXPECT_EQ(read_file(fixed.name), before);
            const std::string log = read_file("run.log");
            EXPECT_NE(log.find(REFUSED + "5 OF NAMES.DAT: '" + fixed.name + "' IS ALSO " + fixed.what + " '" +
                               fixed.name + "'\n"),
                      std::string::npos)
                << log;
            EXPECT_EQ(log.find("CANNOT OPEN"), log.rfind("CANNOT OPEN")) << "one line\n" << log;
            EXPECT_EQ(read_file("run.prg"), "") << "nothing started";
            for (const io::FixedFile& other : io::FIXED_FILES)
                if (std::string(other.name) != fixed.name && std::string(other.name) != io::NAMES_LIST) {
                    EXPECT_FALSE(fs::exists(other.name)) << other.name;
                }
        }
    }
}

// Any other record naming a fixed file, by its name or another spelling,
// made or still to be made, is refused the same way.
TEST_F(FixedNames, NamedByAnyRecordAreRefused) {
    fs::create_directory("sub");
    const struct {
        int record;
        std::string name;
        const char* fixed;
        bool exists;
    } rows[] = {
        {7, "kslab.dat", "kslab.dat", true},   {26, "./sub/../fort3", "fort3", false},
        {18, "fort2", "fort2", true},          {27, "fort4", "fort4", true},
        {12, "sub/../Names.dat", "Names.dat", true}, {13, "kslab.dat", "kslab.dat", false},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        for (const std::string& f : test::files_in(dir.path())) fs::remove(f);
        test::prepare_run();
        std::vector<std::string> records = test::names_records();
        records[static_cast<std::size_t>(row.record - 1)] = row.name;
        test::write_names(records);
        const bool list = std::string(row.fixed) == io::NAMES_LIST;
        if (row.exists && !list) write_file(row.fixed, "KEPT\n");
        const std::string before = row.exists ? read_file(row.fixed) : std::string();
        EXPECT_EQ(IKESTA(KESTA_RUN_REQUEST), IERR_OPEN);
        if (row.exists) {
            EXPECT_EQ(read_file(row.fixed), before);
        } else {
            EXPECT_FALSE(fs::exists(row.fixed));
        }
        EXPECT_EQ(read_file("run.dat"), test::MINIMAL_INPUT);
        const std::string log = read_file("run.log");
        EXPECT_NE(log.find(REFUSED + std::to_string(row.record) + " OF NAMES.DAT: '" + row.name + "' IS ALSO "),
                  std::string::npos)
            << log;
        EXPECT_NE(log.find(std::string(" '") + row.fixed + "'\n"), std::string::npos) << log;
    }
}

// A run whose records only resemble the fixed names is not refused.
TEST_F(FixedNames, NamesThatOnlyResembleThemAreAccepted) {
    test::prepare_run();
    std::vector<std::string> records = test::names_records();
    records[6] = "sub/kslab.dat";  // another folder
    records[7] = "fort2.sum";
    records[8] = "names.dat";  // names differ in case
    test::write_names(records);
    fs::create_directory("sub");
    EXPECT_EQ(IKESTA(KESTA_RUN_REQUEST), IERR_COMPLETED) << read_file("run.log");
}

// A record refused for its name (longer than a name may be, or holding a
// NUL character) while record 10 names a file that another record names,
// the file list or a fixed file: the run ends with the names code, and no
// line is written into that file (it keeps its bytes); record 10 naming a
// file of its own gets the line.
struct LogCase {
    const char* what;
    std::string log_name;     // record 10
    int refused_record;       // the record whose name is refused
    std::string refused_name;
    bool logged;              // the runtime log gets the line
};

class RefusedRecordWithLog : public ::testing::TestWithParam<LogCase> {};

TEST_P(RefusedRecordWithLog, WritesTheLineOnlyIntoALogThatPassedItsChecks) {
    const LogCase& c = GetParam();
    test::TempDir dir;
    std::vector<std::string> records = test::names_records();
    records[9] = c.log_name;
    records[static_cast<std::size_t>(c.refused_record - 1)] = c.refused_name;
    test::write_names(records);
    write_file("run.dat", test::MINIMAL_INPUT);
    write_file("run.mph", "MOMENT-CURVATURE REPORT\n");
    write_file("run.out", "RESULTS OF AN EARLIER RUN\n");
    write_file("kslab.dat", "PLATE FILE LIST\n");
    const std::vector<std::string> kept = {"Names.dat", "kslab.dat", "run.dat", "run.mph", "run.out"};
    std::vector<std::string> bytes;
    for (const std::string& f : kept) bytes.push_back(read_file(f));

    EXPECT_EQ(IKESTA(KESTA_RUN_REQUEST), IERR_NAMES) << c.what;
    for (std::size_t k = 0; k < kept.size(); ++k) EXPECT_EQ(read_file(kept[k]), bytes[k]) << c.what << ": " << kept[k];
    std::vector<std::string> files = kept;
    if (c.logged) {
        files.push_back(c.log_name);
        std::sort(files.begin(), files.end());
        const std::string why = c.refused_name.find('\0') != std::string::npos
                                    ? "ITS NAME HOLDS A NUL CHARACTER"
                                    : "ITS NAME IS LONGER THAN 256 CHARACTERS";
        EXPECT_EQ(read_file(c.log_name).rfind("     CANNOT USE RECORD " + std::to_string(c.refused_record) +
                                                  " OF NAMES.DAT: " + why + "\n     \n     * ERROR IN ANALYSIS *\n",
                                              0),
                  0u)
            << c.what << "\n" << read_file(c.log_name);
    }
    EXPECT_EQ(test::files_in(dir.path()), files) << c.what;
}

const std::string LONG_NAME = std::string(300, 'x');
// A name longer than 256 characters that is the runtime log's own file.
const std::string LONG_LOG_NAME = [] {
    std::string name;
    while (name.size() < 260) name += "./";
    return name + "new.log";
}();

INSTANTIATE_TEST_SUITE_P(
    Table, RefusedRecordWithLog,
    ::testing::Values(
        LogCase{"the log as the input data file", "run.dat", 9, LONG_NAME, false},
        LogCase{"the log as the file list", "Names.dat", 9, LONG_NAME, false},
        LogCase{"the log as the moment-curvature report", "run.mph", 7, LONG_NAME, false},
        LogCase{"the log as the results file", "run.out", 9, LONG_NAME, false},
        LogCase{"the log as the plate file list", "kslab.dat", 9, LONG_NAME, false},
        LogCase{"the log as the file of the long record itself", "new.log", 7, LONG_LOG_NAME, false},
        LogCase{"the log as the input data file, a NUL in a name", "run.dat", 8, std::string("run.sum\0x", 9), false},
        LogCase{"the log as the file a NUL cuts a name to", "run.sum", 8, std::string("run.sum\0x", 9), false},
        LogCase{"a log of its own, a long name", "new.log", 9, LONG_NAME, true},
        LogCase{"a log of its own, a NUL in a name", "new.log", 8, std::string("run.sum\0x", 9), true},
        LogCase{"a NUL in the log's own name", std::string("new.log\0x", 9), 10, std::string("new.log\0x", 9),
                false}),
    [](const ::testing::TestParamInfo<LogCase>& p) { return "Case" + std::to_string(p.index); });

// A name that holds a NUL character: refused with the names code and its
// record, also where two names differ only after the NUL (both would open
// the part before it); nothing is made under the cut name.
TEST(NulInAName, IsRefusedWithItsRecord) {
    const std::string a("same\0a", 6), b("same\0b", 6);
    const struct {
        std::vector<std::pair<int, std::string>> names;
        int named;
    } rows[] = {
        {{{7, a}, {8, b}}, 7},
        {{{8, b}}, 8},
        {{{5, std::string("run.dat\0", 8)}}, 5},
        {{{13, std::string("\0", 1)}}, 13},
        {{{27, std::string("run.mph\0 ", 9)}}, 27},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.named);
        test::TempDir dir;
        std::vector<std::string> records = test::names_records();
        for (const auto& [record, name] : row.names) records[static_cast<std::size_t>(record - 1)] = name;
        test::write_names(records);
        write_file("run.dat", test::MINIMAL_INPUT);
        EXPECT_EQ(IKESTA(KESTA_RUN_REQUEST), IERR_NAMES);
        EXPECT_EQ(read_file("run.log").rfind("     CANNOT USE RECORD " + std::to_string(row.named) +
                                                 " OF NAMES.DAT: ITS NAME HOLDS A NUL CHARACTER\n"
                                                 "     \n     * ERROR IN ANALYSIS *\n"
                                                 "     NAMES.DAT IS MISSING OR INCOMPLETE\n",
                                             0),
                  0u)
            << read_file("run.log");
        EXPECT_FALSE(fs::exists("same"));
        EXPECT_EQ(test::files_in(dir.path()), (std::vector<std::string>{"Names.dat", "run.dat", "run.log"}));
    }
}

}  // namespace
}  // namespace kesta
