// The front end against files of the run that are one file: a plate file
// of the flexible cap or "Names.dat" that is the input data file or the
// moment-curvature report (spelt plain, with "./", through a symbolic or a
// hard link), two plate files that are one, and an output or a fixed-name
// file that is an input data file outside the run folder through a link.
// Each is refused as a usage fault (64) before anything is written, the
// message naming both files, and every file keeps its bytes.  A
// "Names.dat" that is a link to a file of no use to the run is replaced,
// not written through.
#include <gtest/gtest.h>

#include <filesystem>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/file_bytes.h"
#include "tests/support/frontend_run.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

namespace fs = std::filesystem;
using test::Outcome;
using test::read_file;
using test::run_frontend;
using test::write_file;

struct FrontClash {
    const char* what;
    const char* input;        // as given on the command line (run directory: out)
    void (*prepare)();        // in the folder of in/ and out/
    std::string message;      // after "kesta: "; {out} stands for the run directory's absolute path
};

void symlink(const char* target, const char* link) { fs::create_symlink(target, link); }
void hardlink(const char* target, const char* link) { fs::create_hard_link(target, link); }

void PrintTo(const FrontClash& c, std::ostream* os) { *os << c.what; }

class FrontendFileClash : public ::testing::TestWithParam<FrontClash> {};

TEST_P(FrontendFileClash, IsRefusedBeforeAnythingIsWritten) {
    const FrontClash& c = GetParam();
    test::TempDir root;
    fs::create_directory("in");
    fs::create_directory("out");
    const std::string input = read_file(std::string(KESTA_SOURCE_DIR) + "/tests/run/fixtures/flexgen.dat");
    write_file("in/flexgen.dat", input);
    write_file("out/flexgen.mph", "MOMENT-CURVATURE REPORT\n");
    c.prepare();
    const auto before = test::folder_bytes(root.path());
    const Outcome r = run_frontend({c.input, "--dir", "out"});
    EXPECT_EQ(r.status, 64) << r.output;
    std::string message = "kesta: " + c.message + "\n";
    const std::string out = fs::canonical("out").string();
    for (std::size_t at; (at = message.find("{out}")) != std::string::npos;) message.replace(at, 5, out);
    EXPECT_NE(r.output.find(message), std::string::npos) << r.output;
    EXPECT_EQ(test::changed_entries(before, test::folder_bytes(root.path())), "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, FrontendFileClash,
    ::testing::Values(
        FrontClash{"input named as the deck", "out/flexgen.fcd",
                   [] { fs::copy_file("in/flexgen.dat", "out/flexgen.fcd"); },
                   "the input data file out/flexgen.fcd would be overwritten as {out}/flexgen.fcd (THE PLATE DECK "
                   "OF THE RUN)"},
        FrontClash{"input named ./ as the printed results", "./out/flexgen.fcr",
                   [] { fs::copy_file("in/flexgen.dat", "out/flexgen.fcr"); },
                   "the input data file ./out/flexgen.fcr would be overwritten as {out}/flexgen.fcr (THE PRINTED "
                   "PLATE RESULTS OF THE RUN)"},
        FrontClash{"deck a symbolic link to the input", "in/flexgen.dat",
                   [] { symlink("../in/flexgen.dat", "out/flexgen.fcd"); },
                   "the input data file in/flexgen.dat would be overwritten as {out}/flexgen.fcd (THE PLATE DECK "
                   "OF THE RUN)"},
        FrontClash{"step results a hard link of the input", "in/flexgen.dat",
                   [] { hardlink("in/flexgen.dat", "out/flexgen.fcs"); },
                   "the input data file in/flexgen.dat would be overwritten as {out}/flexgen.fcs (THE PLATE STEP "
                   "RESULTS OF THE RUN)"},
        FrontClash{"keyword model file a symbolic link to the report", "in/flexgen.dat",
                   [] { symlink("flexgen.mph", "out/flexgen.fck"); },
                   "the moment-curvature report {out}/flexgen.mph would be overwritten as {out}/flexgen.fck (THE "
                   "KEYWORD MODEL FILE OF THE RUN)"},
        FrontClash{"plate log a hard link of the report", "in/flexgen.dat",
                   [] { hardlink("out/flexgen.mph", "out/flexgen.fcl"); },
                   "the moment-curvature report {out}/flexgen.mph would be overwritten as {out}/flexgen.fcl (THE "
                   "PLATE LOG OF THE RUN)"},
        FrontClash{"file list a symbolic link to the report", "in/flexgen.dat",
                   [] { symlink("flexgen.mph", "out/Names.dat"); },
                   "the moment-curvature report {out}/flexgen.mph would be overwritten as {out}/Names.dat (THE FILE "
                   "LIST OF THE RUN)"},
        FrontClash{"file list a hard link of the report", "in/flexgen.dat",
                   [] { hardlink("out/flexgen.mph", "out/Names.dat"); },
                   "the moment-curvature report {out}/flexgen.mph would be overwritten as {out}/Names.dat (THE FILE "
                   "LIST OF THE RUN)"},
        FrontClash{"report a symbolic link to the input", "in/flexgen.dat",
                   [] {
                       fs::remove("out/flexgen.mph");
                       symlink("../in/flexgen.dat", "out/flexgen.mph");
                   },
                   "{out}/flexgen.mph (THE MOMENT-CURVATURE REPORT OF THE RUN) is the same file as in/flexgen.dat "
                   "(THE INPUT DATA FILE)"},
        FrontClash{"step results a symbolic link to the printed results to be made", "in/flexgen.dat",
                   [] { symlink("flexgen.fcr", "out/flexgen.fcs"); },
                   "{out}/flexgen.fcs (THE PLATE STEP RESULTS OF THE RUN) is the same file as {out}/flexgen.fcr (THE "
                   "PRINTED PLATE RESULTS OF THE RUN)"},
        FrontClash{"deck a symbolic link to the file list", "in/flexgen.dat",
                   [] {
                       write_file("out/Names.dat", "AN EARLIER LIST\n");
                       symlink("Names.dat", "out/flexgen.fcd");
                   },
                   "{out}/flexgen.fcd (THE PLATE DECK OF THE RUN) is the same file as {out}/Names.dat (THE FILE "
                   "LIST OF THE RUN)"},
        // An input outside the run folder reached from inside it through a
        // link, by an output and by a fixed-name file.
        FrontClash{"results a symbolic link to the input outside", "in/flexgen.dat",
                   [] { symlink("../in/flexgen.dat", "out/flexgen.out"); },
                   "the input data file in/flexgen.dat would be overwritten as {out}/flexgen.out (THE FILE OF "
                   "RECORD 7 OF NAMES.DAT)"},
        FrontClash{"runtime log a hard link of the input outside", "in/flexgen.dat",
                   [] { hardlink("in/flexgen.dat", "out/flexgen.log"); },
                   "the input data file in/flexgen.dat would be overwritten as {out}/flexgen.log (THE FILE OF "
                   "RECORD 10 OF NAMES.DAT)"},
        FrontClash{"file list a symbolic link to the input outside", "in/flexgen.dat",
                   [] { symlink("../in/flexgen.dat", "out/Names.dat"); },
                   "the input data file in/flexgen.dat would be overwritten as {out}/Names.dat (THE FILE LIST OF "
                   "THE RUN)"},
        FrontClash{"plate scratch file a hard link of the input outside", "in/flexgen.dat",
                   [] { hardlink("in/flexgen.dat", "out/fort3"); },
                   "the input data file in/flexgen.dat would be overwritten as {out}/fort3 (A PLATE SCRATCH FILE "
                   "OF THE RUN)"}),
    [](const ::testing::TestParamInfo<FrontClash>& p) { return "Case" + std::to_string(p.index); });

// A "Names.dat" in the run folder that is a link, symbolic or hard, to a
// file that is no file of the run: the front end makes a new file list in
// its place, the linked file keeps its bytes, and the run goes on.
TEST(FrontendNamesList, ALinkInItsPlaceIsReplacedNotWrittenThrough) {
    for (const bool symbolic : {true, false}) {
        SCOPED_TRACE(symbolic ? "symbolic link" : "hard link");
        test::TempDir root;
        fs::create_directory("in");
        fs::create_directory("out");
        write_file("in/flexgen.dat", read_file(std::string(KESTA_SOURCE_DIR) + "/tests/run/fixtures/flexgen.dat"));
        write_file("other.txt", "A FILE OF THE USER\n");
        if (symbolic)
            symlink("../other.txt", "out/Names.dat");
        else
            hardlink("other.txt", "out/Names.dat");
        const Outcome r = run_frontend({"in/flexgen.dat", "--dir", "out"});
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_EQ(read_file("other.txt"), "A FILE OF THE USER\n");
        EXPECT_FALSE(fs::is_symlink("out/Names.dat"));
        EXPECT_FALSE(fs::equivalent("out/Names.dat", "other.txt"));
        EXPECT_EQ(read_file("out/Names.dat").rfind("KESTA 1.0\n", 0), 0u) << read_file("out/Names.dat");
    }
}

// A "Names.dat" in the run folder that is a symbolic link to nothing or to
// a folder: it is replaced by a new file list all the same (a link is
// removed whatever it leads to), and the folder keeps what it holds.
TEST(FrontendNamesList, ADanglingLinkOrALinkToAFolderInItsPlaceIsReplaced) {
    for (const char* target : {"../nothing-here", "../a-folder"}) {
        SCOPED_TRACE(target);
        test::TempDir root;
        fs::create_directory("in");
        fs::create_directory("out");
        fs::create_directory("a-folder");
        write_file("a-folder/kept.txt", "A FILE OF THE USER\n");
        write_file("in/flexgen.dat", read_file(std::string(KESTA_SOURCE_DIR) + "/tests/run/fixtures/flexgen.dat"));
        symlink(target, "out/Names.dat");
        const Outcome r = run_frontend({"in/flexgen.dat", "--dir", "out"});
        EXPECT_EQ(r.status, 0) << r.output;
        EXPECT_FALSE(fs::is_symlink("out/Names.dat"));
        EXPECT_TRUE(fs::is_regular_file("out/Names.dat"));
        EXPECT_EQ(read_file("out/Names.dat").rfind("KESTA 1.0\n", 0), 0u) << read_file("out/Names.dat");
        EXPECT_FALSE(fs::exists("nothing-here"));
        EXPECT_EQ(std::distance(fs::directory_iterator("a-folder"), fs::directory_iterator{}), 1);
        EXPECT_EQ(read_file("a-folder/kept.txt"), "A FILE OF THE USER\n");
    }
}

}  // namespace
}  // namespace kesta
