// Every file the flexible cap's runs write by a derived or a fixed name (the
// plate files .fck, .fcd, .fcr, .fcs and .fcl, the plate file list
// "kslab.dat", the plate scratch files "fort2" and "fort3") with a link in
// its place to a file outside the run folder: a symbolic link, a hard link
// and a dangling link, in the generation run (examples/generate) and the
// analysis run (examples) of the flexible-cap example, through IKESTA and
// through the front end.  The file outside keeps its bytes, nothing is
// created outside the run folder, and a file that the run writes is made
// anew at its name (a regular file of one name) by a run that completes.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "input/endcodes.h"
#include "model/control.h"
#include "run/ikesta.h"
#include "tests/run/run_fixture.h"
#include "tests/support/file_bytes.h"
#include "tests/support/frontend_run.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

namespace fs = std::filesystem;
using test::read_file;
using test::write_file;

enum class Mode { GENERATION, ANALYSIS };
enum class Caller { ENGINE, FRONTEND };
enum class Link { SYMBOLIC, HARD, DANGLING };

const std::string BASE = "flexcap3x3";
const std::string OUTSIDE_BYTES = "A FILE OUTSIDE THE RUN FOLDER\n";

std::string example(Mode mode) {
    return std::string(KESTA_SOURCE_DIR) + (mode == Mode::GENERATION ? "/examples/generate/" : "/examples/") +
           BASE + ".dat";
}

// One run of the example in the run folder (the current directory); its
// end code (the front end's exit status).
int run(Mode mode, Caller caller) {
    if (caller == Caller::FRONTEND) {
        const test::Outcome r = test::run_frontend({example(mode)});
        return r.status;
    }
    write_file(BASE + ".dat", read_file(example(mode)));
    test::write_names(test::names_records(BASE));
    const int code = IKESTA(KESTA_RUN_REQUEST);
    KTGT = 0;
    return code;
}

struct LinkCase {
    const char* file;  // the name in the run folder, "." + extension for a plate file
    Mode mode;
    bool written;  // the run writes the file
};

// Each file in each run: whether the run writes it.
const LinkCase FILES[] = {
    {".fck", Mode::GENERATION, true},     {".fcd", Mode::GENERATION, true},
    {".fcr", Mode::GENERATION, false},    {".fcs", Mode::GENERATION, false},
    {".fcl", Mode::GENERATION, false},    {"kslab.dat", Mode::GENERATION, true},
    {"fort2", Mode::GENERATION, false},   {"fort3", Mode::GENERATION, false},
    {".fck", Mode::ANALYSIS, false},      {".fcd", Mode::ANALYSIS, false},
    {".fcr", Mode::ANALYSIS, true},       {".fcs", Mode::ANALYSIS, true},
    {".fcl", Mode::ANALYSIS, true},       {"kslab.dat", Mode::ANALYSIS, true},
    {"fort2", Mode::ANALYSIS, true},      {"fort3", Mode::ANALYSIS, true},
};

struct Case {
    LinkCase file;
    Link link;
    Caller caller;
};

void PrintTo(const Case& c, std::ostream* os) {
    *os << c.file.file << (c.file.mode == Mode::GENERATION ? " generation" : " analysis")
        << (c.link == Link::SYMBOLIC ? " symbolic" : c.link == Link::HARD ? " hard" : " dangling")
        << (c.caller == Caller::ENGINE ? " IKESTA" : " front end");
}

class LinkInPlace : public ::testing::TestWithParam<Case> {};

TEST_P(LinkInPlace, LeavesTheFileOutsideAsItWasAndCreatesNothingThere) {
    const Case& c = GetParam();
    test::TempDir root;
    fs::create_directory("outside");
    write_file("outside/target", OUTSIDE_BYTES);
    fs::create_directory("run");
    fs::current_path("run");
    // The analysis reads the deck and the file list of a generation run.
    if (c.file.mode == Mode::ANALYSIS) {
        ASSERT_EQ(run(Mode::GENERATION, c.caller), IERR_COMPLETED);
    }
    const std::string name = *c.file.file == '.' ? BASE + c.file.file : c.file.file;
    fs::remove(name);
    switch (c.link) {
        case Link::SYMBOLIC: fs::create_symlink("../outside/target", name); break;
        case Link::HARD: fs::create_hard_link("../outside/target", name); break;
        case Link::DANGLING: fs::create_symlink("../outside/new", name); break;
    }
    const auto before = test::folder_bytes(root.path());
    const int code = run(c.file.mode, c.caller);
    const auto after = test::folder_bytes(root.path());
    // Only the run folder may change.
    std::vector<std::string> run_folder;
    for (const auto& [entry, bytes] : after)
        if (entry.rfind("run", 0) == 0) run_folder.push_back(entry);
    auto kept = before;
    for (auto it = kept.begin(); it != kept.end();) {
        if (it->first.rfind("run", 0) == 0)
            it = kept.erase(it);
        else
            ++it;
    }
    EXPECT_EQ(test::changed_entries(kept, after, run_folder), "");
    EXPECT_EQ(read_file("../outside/target"), OUTSIDE_BYTES);
    EXPECT_FALSE(fs::exists(fs::symlink_status("../outside/new")));
    if (c.file.written) {
        EXPECT_EQ(code, IERR_COMPLETED) << read_file(BASE + ".log");
        struct stat st {};
        ASSERT_EQ(lstat(name.c_str(), &st), 0);
        EXPECT_TRUE(S_ISREG(st.st_mode)) << "made anew at its name";
        EXPECT_EQ(st.st_nlink, 1u);
        EXPECT_NE(read_file(name), OUTSIDE_BYTES);
    }
}

std::vector<Case> cases() {
    std::vector<Case> all;
    for (const Caller caller : {Caller::ENGINE, Caller::FRONTEND})
        for (const LinkCase& file : FILES)
            for (const Link link : {Link::SYMBOLIC, Link::HARD, Link::DANGLING}) all.push_back({file, link, caller});
    return all;
}

INSTANTIATE_TEST_SUITE_P(Table, LinkInPlace, ::testing::ValuesIn(cases()),
                         [](const ::testing::TestParamInfo<Case>& p) { return "Case" + std::to_string(p.index); });

}  // namespace
}  // namespace kesta
