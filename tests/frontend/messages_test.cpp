// The front end's messages that say what to do next: a run directory that
// does not exist (and the command that makes it), where the files of a run
// go without --dir, and the next step after a generation run of the
// flexible cap (the deck written, with its folder, and the command that
// analyses it).  Each advice is followed as given, and the run it leads to
// is checked.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/run/run_fixture.h"
#include "tests/support/frontend_run.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

namespace fs = std::filesystem;
using test::Outcome;
using test::read_file;
using test::run_frontend;
using test::write_file;

class Messages : public ::testing::Test {
protected:
    void SetUp() override {
        fs::create_directory("in");
        write_file("in/small.dat", test::MINIMAL_INPUT);
    }
    test::TempDir dir;
};

// The text between `head` and the next `tail` in `text` (empty when absent).
std::string between(const std::string& text, const std::string& head, const std::string& tail) {
    const std::size_t at = text.find(head);
    if (at == std::string::npos) return {};
    const std::size_t from = at + head.size(), to = text.find(tail, from);
    return to == std::string::npos ? std::string() : text.substr(from, to - from);
}

// A missing run directory is named with the command that makes it; that
// command, run by the shell as printed (a name with a blank and a quote
// among them), makes the folder in which the same command line then runs.
TEST_F(Messages, AMissingRunDirectorySaysHowToMakeIt) {
    for (const char* const folder : {"nowhere", "new runs/it's here"}) {
        const Outcome refused = run_frontend({"in/small.dat", "--dir", folder});
        EXPECT_EQ(refused.status, 66) << refused.output;
        EXPECT_NE(refused.output.find("kesta: the run directory " + std::string(folder) + " does not exist; create it first"),
                  std::string::npos)
            << refused.output;
        EXPECT_NE(refused.output.find("or leave out --dir to write into the current directory"), std::string::npos)
            << refused.output;
        EXPECT_FALSE(fs::exists(folder));
        const std::string make = between(refused.output, "create it first (", ")");
        ASSERT_EQ(make.substr(0, 9), "mkdir -p ") << refused.output;
        ASSERT_EQ(std::system(make.c_str()), 0) << make;
        ASSERT_TRUE(fs::is_directory(folder)) << make;
        const Outcome ran = run_frontend({"in/small.dat", "--dir", folder});
        EXPECT_EQ(ran.status, 0) << ran.output;
        EXPECT_TRUE(fs::exists(fs::path(folder) / "small.sta")) << ran.output;
    }
}

// --help says that without --dir the files go into the current directory,
// about 20 of them named after the input's base name; a run without --dir
// leaves them there (and nothing in the input's folder).
TEST_F(Messages, HelpSaysWhereTheFilesGoWithoutDir) {
    const Outcome help = run_frontend({"--help"});
    EXPECT_EQ(help.status, 0);
    EXPECT_NE(help.output.find("it must exist (mkdir -p DIR)"), std::string::npos) << help.output;
    EXPECT_NE(help.output.find("Without --dir the run writes Names.dat and about 20 files named after INPUT's"),
              std::string::npos)
        << help.output;
    EXPECT_NE(help.output.find("into the current directory"), std::string::npos) << help.output;

    fs::create_directory("here");
    fs::current_path("here");
    const Outcome ran = run_frontend({"../in/small.dat"});
    fs::current_path(dir.path());
    EXPECT_EQ(ran.status, 0) << ran.output;
    int files = 0;
    for (const fs::directory_entry& e : fs::directory_iterator("here")) {
        ++files;
        const std::string name = e.path().filename().string();
        EXPECT_TRUE(name == "Names.dat" || e.path().stem() == "small") << name;
    }
    EXPECT_GE(files, 15);
    EXPECT_LE(files, 25);
    EXPECT_TRUE(fs::exists("here/small.out"));
    int in_input_folder = 0;
    for ([[maybe_unused]] const fs::directory_entry& e : fs::directory_iterator("in")) ++in_input_folder;
    EXPECT_EQ(in_input_folder, 1);
}

// A generation run of the flexible cap says that it analysed nothing, names
// the deck with its run directory and the command that analyses it; the
// same input with the switch at 1, run as that command says, analyses the
// deck to completion.
TEST_F(Messages, AGenerationRunSaysWhatAnalysesItsDeck) {
    const std::string generation = read_file(std::string(KESTA_SOURCE_DIR) + "/tests/run/fixtures/flexgen.dat");
    const std::string control = "\n2 3 0 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n";
    ASSERT_NE(generation.find(control), std::string::npos);
    write_file("in/flexgen.dat", generation);
    fs::create_directory("runs");
    const std::string runs = fs::canonical("runs").string();
    const Outcome gen = run_frontend({"in/flexgen.dat", "--dir", "runs"});
    EXPECT_EQ(gen.status, 0) << gen.output;
    EXPECT_NE(gen.output.find("     none: the generation run of the flexible cap writes the plate model and "
                              "analyses nothing\n"),
              std::string::npos)
        << gen.output;
    EXPECT_NE(gen.output.find(" Wrote the plate model: DECK " + runs + "/flexgen.fcd\n"), std::string::npos)
        << gen.output;
    EXPECT_NE(gen.output.find(" Wrote the plate model: KEYWORD MODEL FILE " + runs + "/flexgen.fck\n"),
              std::string::npos)
        << gen.output;
    EXPECT_TRUE(fs::exists(runs + "/flexgen.fcd"));
    EXPECT_NE(gen.output.find("set the flexible-cap switch (item 4 of the control record) from 2 to 1"),
              std::string::npos)
        << gen.output;
    EXPECT_EQ(gen.output.find("no analysis has a result line"), std::string::npos) << gen.output;
    EXPECT_EQ(gen.output.find("Every analysis completed"), std::string::npos) << gen.output;

    // The command as printed, PATH the folder of the analysis input.
    const std::string command = between(gen.output, "     kesta PATH/", "\n");
    ASSERT_EQ(command, "flexgen.dat --dir " + runs) << gen.output;
    std::string analysis = generation;
    analysis.replace(analysis.find(control), control.size(), "\n2 3 0 1 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n");
    fs::create_directory("analysis");
    write_file("analysis/flexgen.dat", analysis);
    const Outcome ana = run_frontend({"analysis/flexgen.dat", "--dir", runs});
    EXPECT_EQ(ana.status, 0) << ana.output;
    EXPECT_NE(ana.output.find(" Every analysis completed.\n"), std::string::npos) << ana.output;
    EXPECT_EQ(ana.output.find("To analyse the deck"), std::string::npos) << ana.output;
}

}  // namespace
}  // namespace kesta
