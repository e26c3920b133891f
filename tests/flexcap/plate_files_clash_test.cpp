// Whole runs through IKESTA in which a file of the run is also another
// file of the run: a plate file of the flexible cap (the keyword model file
// and the deck of the generation run, the printed results, step results
// and log of the analysis) that is the input data file, the
// moment-curvature report, a fixed file or another plate file; a record of
// "Names.dat" that names the moment-curvature report or the file list; and
// an input data file outside the run folder reached through a symbolic or a
// hard link by an output or a fixed-name file.  Each clash is spelt plain,
// with "./", through a symbolic link and through a hard link.  The run ends
// with the code of its check (41 the names, 46 the plate files), the
// runtime log names both uses when it passed its own checks, and every file
// the run found keeps its bytes; no plate file is made.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "input/endcodes.h"
#include "model/control.h"
#include "run/ikesta.h"
#include "tests/run/run_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::write_file;

std::string fixture(const char* name) {
    return read_file(std::string(KESTA_SOURCE_DIR) + "/tests/run/fixtures/" + name);
}

enum class Mode { GENERATION, ANALYSIS };

struct Clash {
    const char* what;
    Mode mode;
    // Sets the clash up in the run folder (the current directory): the
    // records of "Names.dat" (0-based), links, copies.  The input data file
    // is run.dat and ../outside/in.dat, the report run.mph.
    void (*prepare)(std::vector<std::string>& records);
    int code;
    std::string line;  // the runtime log's (run.log) line; "": no runtime log is written
};

const std::string PLATE = "\n *** PLATE FILE ";
const std::string OPEN = "     CANNOT OPEN THE FILE OF RECORD ";
const std::string OUTSIDE = "../outside/in.dat";

void symlink(const char* target, const char* link) { fs::create_symlink(target, link); }
void hardlink(const std::string& target, const char* link) { fs::create_hard_link(target, link); }

void PrintTo(const Clash& c, std::ostream* os) { *os << c.what; }

class PlateFilesClash : public ::testing::TestWithParam<Clash> {};

TEST_P(PlateFilesClash, EndsWithItsCodeAndEveryFileKeepsItsBytes) {
    const Clash& c = GetParam();
    test::TempDir root;
    fs::create_directory("outside");
    fs::create_directory("run");
    fs::current_path("run");
    const std::string input = fixture(c.mode == Mode::GENERATION ? "flexgen.dat" : "flexana.dat");
    if (c.mode == Mode::ANALYSIS) {
        // The deck of the generation run, then only what the analysis reads.
        write_file("run.dat", fixture("flexgen.dat"));
        test::write_names(test::names_records());
        ASSERT_EQ(IKESTA(KESTA_RUN_REQUEST), IERR_COMPLETED) << read_file("run.log");
        KTGT = 0;
        for (const std::string& name : test::files_in("."))
            if (name != "run.fcd" && name != "run.fck" && name != "kslab.dat") fs::remove(name);
        ASSERT_TRUE(fs::exists("run.fcd"));
    }
    write_file("run.dat", input);
    write_file(OUTSIDE, input);
    write_file("run.mph", "MOMENT-CURVATURE REPORT\n");
    std::vector<std::string> records = test::names_records();
    c.prepare(records);
    test::write_names(records);
    // The run may make the files of its records 6 to 26, no other.
    std::vector<std::string> outputs(records.begin() + 5, records.end() - 1);

    const auto before = test::folder_bytes(root.path());
    EXPECT_EQ(IKESTA(KESTA_RUN_REQUEST), c.code) << read_file("run.log");
    KTGT = 0;
    const auto after = test::folder_bytes(root.path());
    for (std::string& name : outputs) name = "run/" + name;
    EXPECT_EQ(test::changed_entries(before, after, outputs), "");
    if (c.line.empty()) {
        EXPECT_FALSE(fs::exists("run.log"));
    } else {
        EXPECT_NE(read_file("run.log").find(c.line + "\n"), std::string::npos) << read_file("run.log");
    }
}

INSTANTIATE_TEST_SUITE_P(
    Table, PlateFilesClash,
    ::testing::Values(
        // The generation run's keyword model file (.fck) and deck (.fcd).
        Clash{"input data file named as the deck", Mode::GENERATION,
              [](auto& r) {
                  fs::copy_file("run.dat", "run.fcd");
                  r[4] = "run.fcd";
              },
              IERR_PLATE, PLATE + "'run.fcd' (THE PLATE DECK) IS ALSO THE FILE OF RECORD 5 OF NAMES.DAT 'run.fcd'"},
        Clash{"input data file named ./ as the deck", Mode::GENERATION,
              [](auto& r) {
                  fs::copy_file("run.dat", "run.fcd");
                  r[4] = "./run.fcd";
              },
              IERR_PLATE, PLATE + "'run.fcd' (THE PLATE DECK) IS ALSO THE FILE OF RECORD 5 OF NAMES.DAT './run.fcd'"},
        Clash{"input data file named as the keyword model file", Mode::GENERATION,
              [](auto& r) {
                  fs::copy_file("run.dat", "run.fck");
                  r[4] = "run.fck";
              },
              IERR_PLATE,
              PLATE + "'run.fck' (THE KEYWORD MODEL FILE) IS ALSO THE FILE OF RECORD 5 OF NAMES.DAT 'run.fck'"},
        Clash{"deck a symbolic link to the input data file", Mode::GENERATION,
              [](auto&) { symlink("run.dat", "run.fcd"); }, IERR_PLATE,
              PLATE + "'run.fcd' (THE PLATE DECK) IS ALSO THE FILE OF RECORD 5 OF NAMES.DAT 'run.dat'"},
        Clash{"keyword model file a hard link of the input data file", Mode::GENERATION,
              [](auto&) { hardlink("run.dat", "run.fck"); }, IERR_PLATE,
              PLATE + "'run.fck' (THE KEYWORD MODEL FILE) IS ALSO THE FILE OF RECORD 5 OF NAMES.DAT 'run.dat'"},
        Clash{"deck a symbolic link to the report", Mode::GENERATION, [](auto&) { symlink("run.mph", "run.fcd"); },
              IERR_PLATE, PLATE + "'run.fcd' (THE PLATE DECK) IS ALSO THE FILE OF RECORD 27 OF NAMES.DAT 'run.mph'"},
        Clash{"keyword model file a hard link of the report", Mode::GENERATION,
              [](auto&) { hardlink("run.mph", "run.fck"); }, IERR_PLATE,
              PLATE + "'run.fck' (THE KEYWORD MODEL FILE) IS ALSO THE FILE OF RECORD 27 OF NAMES.DAT 'run.mph'"},
        Clash{"keyword model file a symbolic link to the deck to be made", Mode::GENERATION,
              [](auto&) { symlink("run.fcd", "run.fck"); }, IERR_PLATE,
              PLATE + "'run.fcd' (THE PLATE DECK) IS ALSO THE KEYWORD MODEL FILE 'run.fck'"},
        Clash{"deck a symbolic link to the file list", Mode::GENERATION,
              [](auto&) { symlink("Names.dat", "run.fcd"); }, IERR_PLATE,
              PLATE + "'run.fcd' (THE PLATE DECK) IS ALSO THE FILE LIST 'Names.dat'"},
        Clash{"deck a symbolic link to an input data file outside the run folder", Mode::GENERATION,
              [](auto& r) {
                  r[4] = OUTSIDE;
                  symlink("../outside/in.dat", "run.fcd");
              },
              IERR_PLATE,
              PLATE + "'run.fcd' (THE PLATE DECK) IS ALSO THE FILE OF RECORD 5 OF NAMES.DAT '../outside/in.dat'"},
        Clash{"keyword model file a hard link of an input data file outside the run folder", Mode::GENERATION,
              [](auto& r) {
                  r[4] = OUTSIDE;
                  hardlink(OUTSIDE, "run.fck");
              },
              IERR_PLATE,
              PLATE +
                  "'run.fck' (THE KEYWORD MODEL FILE) IS ALSO THE FILE OF RECORD 5 OF NAMES.DAT '../outside/in.dat'"},

        // The analysis run's printed results (.fcr), step results (.fcs) and log (.fcl).
        Clash{"input data file named as the printed results", Mode::ANALYSIS,
              [](auto& r) {
                  fs::copy_file("run.dat", "run.fcr");
                  r[4] = "run.fcr";
              },
              IERR_PLATE,
              PLATE + "'run.fcr' (THE PRINTED PLATE RESULTS) IS ALSO THE FILE OF RECORD 5 OF NAMES.DAT 'run.fcr'"},
        Clash{"input data file named ./ as the printed results", Mode::ANALYSIS,
              [](auto& r) {
                  fs::copy_file("run.dat", "run.fcr");
                  r[4] = "./run.fcr";
              },
              IERR_PLATE,
              PLATE + "'run.fcr' (THE PRINTED PLATE RESULTS) IS ALSO THE FILE OF RECORD 5 OF NAMES.DAT './run.fcr'"},
        Clash{"step results a symbolic link to the input data file", Mode::ANALYSIS,
              [](auto&) { symlink("run.dat", "run.fcs"); }, IERR_PLATE,
              PLATE + "'run.fcs' (THE PLATE STEP RESULTS) IS ALSO THE FILE OF RECORD 5 OF NAMES.DAT 'run.dat'"},
        Clash{"plate log a hard link of the input data file", Mode::ANALYSIS,
              [](auto&) { hardlink("run.dat", "run.fcl"); }, IERR_PLATE,
              PLATE + "'run.fcl' (THE PLATE LOG) IS ALSO THE FILE OF RECORD 5 OF NAMES.DAT 'run.dat'"},
        Clash{"printed results a symbolic link to the report", Mode::ANALYSIS,
              [](auto&) { symlink("run.mph", "run.fcr"); }, IERR_PLATE,
              PLATE + "'run.fcr' (THE PRINTED PLATE RESULTS) IS ALSO THE FILE OF RECORD 27 OF NAMES.DAT 'run.mph'"},
        Clash{"plate log a hard link of the report", Mode::ANALYSIS, [](auto&) { hardlink("run.mph", "run.fcl"); },
              IERR_PLATE, PLATE + "'run.fcl' (THE PLATE LOG) IS ALSO THE FILE OF RECORD 27 OF NAMES.DAT 'run.mph'"},
        Clash{"step results a hard link of the deck", Mode::ANALYSIS, [](auto&) { hardlink("run.fcd", "run.fcs"); },
              IERR_PLATE, PLATE + "'run.fcs' (THE PLATE STEP RESULTS) IS ALSO THE PLATE DECK 'run.fcd'"},
        Clash{"plate log a symbolic link to the printed results to be made", Mode::ANALYSIS,
              [](auto&) { symlink("run.fcr", "run.fcl"); }, IERR_PLATE,
              PLATE + "'run.fcl' (THE PLATE LOG) IS ALSO THE PRINTED PLATE RESULTS 'run.fcr'"},
        Clash{"printed results a symbolic link to the plate file list", Mode::ANALYSIS,
              [](auto&) { symlink("kslab.dat", "run.fcr"); }, IERR_PLATE,
              PLATE + "'run.fcr' (THE PRINTED PLATE RESULTS) IS ALSO THE PLATE FILE LIST 'kslab.dat'"},
        Clash{"printed results a hard link of an input data file outside the run folder", Mode::ANALYSIS,
              [](auto& r) {
                  r[4] = OUTSIDE;
                  hardlink(OUTSIDE, "run.fcr");
              },
              IERR_PLATE,
              PLATE + "'run.fcr' (THE PRINTED PLATE RESULTS) IS ALSO THE FILE OF RECORD 5 OF NAMES.DAT "
                      "'../outside/in.dat'"},

        // Records of "Names.dat": the report as the summary or the runtime
        // log (neither is opened: the report keeps its bytes, and the
        // runtime log gets the line only when it is a file of its own).
        Clash{"summary named as the report", Mode::GENERATION, [](auto& r) { r[7] = "run.mph"; }, IERR_OPEN,
              OPEN + "27 OF NAMES.DAT: 'run.mph' IS ALSO THE FILE OF RECORD 8"},
        Clash{"runtime log named ./ as the report", Mode::GENERATION, [](auto& r) { r[9] = "./run.mph"; },
              IERR_OPEN, ""},
        Clash{"summary a symbolic link to the report", Mode::GENERATION,
              [](auto& r) {
                  symlink("run.mph", "sum.lnk");
                  r[7] = "sum.lnk";
              },
              IERR_OPEN, OPEN + "27 OF NAMES.DAT: 'run.mph' IS ALSO THE FILE OF RECORD 8"},
        Clash{"runtime log a hard link of the report", Mode::GENERATION,
              [](auto& r) {
                  hardlink("run.mph", "log.lnk");
                  r[9] = "log.lnk";
              },
              IERR_OPEN, ""},
        Clash{"summary a symbolic link to the file list", Mode::GENERATION,
              [](auto& r) {
                  symlink("Names.dat", "names.lnk");
                  r[7] = "names.lnk";
              },
              IERR_OPEN, OPEN + "8 OF NAMES.DAT: 'names.lnk' IS ALSO THE FILE LIST 'Names.dat'"},
        // An input data file outside the run folder, reached from inside
        // it by an output or a fixed-name file.
        Clash{"results a symbolic link to an input data file outside the run folder", Mode::GENERATION,
              [](auto& r) {
                  r[4] = OUTSIDE;
                  symlink("../outside/in.dat", "out.lnk");
                  r[6] = "out.lnk";
              },
              IERR_OPEN, OPEN + "7 OF NAMES.DAT: 'out.lnk' IS ALSO THE FILE OF RECORD 5"},
        Clash{"results a hard link of an input data file outside the run folder", Mode::GENERATION,
              [](auto& r) {
                  r[4] = OUTSIDE;
                  hardlink(OUTSIDE, "out.lnk");
                  r[6] = "out.lnk";
              },
              IERR_OPEN, OPEN + "7 OF NAMES.DAT: 'out.lnk' IS ALSO THE FILE OF RECORD 5"},
        Clash{"plate file list a symbolic link to an input data file outside the run folder", Mode::GENERATION,
              [](auto& r) {
                  r[4] = OUTSIDE;
                  symlink("../outside/in.dat", "kslab.dat");
              },
              IERR_OPEN, OPEN + "5 OF NAMES.DAT: '../outside/in.dat' IS ALSO THE PLATE FILE LIST 'kslab.dat'"},
        Clash{"plate scratch file a hard link of an input data file outside the run folder", Mode::GENERATION,
              [](auto& r) {
                  r[4] = OUTSIDE;
                  hardlink(OUTSIDE, "fort2");
              },
              IERR_OPEN, OPEN + "5 OF NAMES.DAT: '../outside/in.dat' IS ALSO A PLATE SCRATCH FILE 'fort2'"}),
    [](const ::testing::TestParamInfo<Clash>& p) { return "Case" + std::to_string(p.index); });

}  // namespace
}  // namespace kesta
