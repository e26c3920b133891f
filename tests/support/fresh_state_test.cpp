// The test-state helper: it knows every table of model/, and it undoes what
// a test leaves in them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "input/rdinput.h"
#include "io/files.h"
#include "model/control.h"
#include "model/input.h"
#include "model/results.h"
#include "model/slab.h"
#include "model/working.h"
#include "run/steps.h"
#include "tests/support/fresh_state.h"
#include "tests/support/tempdir.h"

namespace kesta {
namespace {

// The names declared by the "inline" variable declarations of a header.
std::set<std::string> declared(const std::filesystem::path& header) {
    std::ifstream in(header);
    std::stringstream text;
    text << in.rdbuf();
    const std::string src = std::regex_replace(text.str(), std::regex("//[^\n]*"), "");
    std::set<std::string> names;
    std::size_t at = 0;
    while ((at = src.find("\ninline ", at)) != std::string::npos) {
        const std::size_t end = src.find(';', at);
        std::string decl = src.substr(at + 8, end - at - 8);
        at = end;
        if (decl.rfind("constexpr", 0) == 0 || decl.find('(') != std::string::npos) continue;
        // Template arguments and initialisers go; each remaining part ends in its name.
        std::string flat;
        int depth = 0;
        for (char c : decl) {
            if (c == '<' || c == '{') ++depth;
            if (depth == 0) flat += c;
            if (c == '>' || c == '}') --depth;
        }
        flat = std::regex_replace(flat, std::regex("=[^,]*"), "");
        std::stringstream parts(flat);
        std::string part;
        while (std::getline(parts, part, ',')) {
            std::smatch m;
            if (std::regex_search(part, m, std::regex("([A-Z][A-Z0-9_]*)\\s*$"))) names.insert(m[1]);
        }
    }
    return names;
}

// The lists of model/ name every table they declare; the plate model's
// tables, declared without a list, must be in the helper's own list.
TEST(FreshState, EveryTableOfTheModelIsRestored) {
    namespace fs = std::filesystem;
    std::set<std::string> unlisted;
    for (const auto& e : fs::directory_iterator(fs::path(KESTA_SOURCE_DIR) / "model"))
        if (e.path().extension() == ".h")
            for (const std::string& n : declared(e.path())) unlisted.insert(n);
    const std::vector<test::ModelTable> list = test::restored_tables();
    std::set<std::string> have;
    for (const test::ModelTable& t : list) {
        EXPECT_TRUE(have.insert(t.name).second) << t.name << " is listed twice";
        if (t.header == "model/slab.h") {
            EXPECT_TRUE(unlisted.count(t.name)) << t.name << " is declared nowhere in model/slab.h";
        }
    }
    for (const std::string& n : unlisted)
        EXPECT_TRUE(have.count(n)) << n << " is declared outside a list and not in tests/support/model_tables.inc";
    EXPECT_TRUE(have.count("XEQ") && have.count("PALCUR") && have.count("KINFVEC") && have.count("ESTIF"));
}

TEST(FreshState, WhatATestLeavesIsUndone) {
    test::TempDir dir;
    ASSERT_TRUE(io::open_unit(io::F_RESLT, dir.file("run.out")));
    PALCUR(MXPIL1, MXNODE, NPALQ) = 1.0;  // the last byte of a large table
    PALMAX(1, 1, 1) = 2.0;                // its first
    ESTIF.size_to(300);
    for (int e = 1; e <= 300; e += 97) ESTIF(e, 1, 1) = 3.0;
    XEQ(2, 3) = 4.0;
    NPILES = 7;
    NPOINTS = 5;
    LCNAME(2).set("A CASE");
    test::fresh_run();
    EXPECT_EQ(PALCUR(MXPIL1, MXNODE, NPALQ), 0.0);
    EXPECT_EQ(PALMAX(1, 1, 1), 0.0);
    EXPECT_EQ(ESTIF.rows(), 0);
    EXPECT_EQ(XEQ(2, 3), 0.0);
    EXPECT_EQ(NPILES, 0);
    EXPECT_EQ(NPOINTS, 1);
    EXPECT_TRUE(LCNAME(2).blank());
    EXPECT_EQ(LCNAME(2).view(), std::string(80, ' '));
    // The results file was closed: it can be opened again.
    EXPECT_TRUE(io::open_unit(io::F_RESLT, dir.file("run.out")));
    io::close_all_units();
}

// The run-start clearing (CLRRUN, then the reader's CLRINPUT) takes every
// table that it does not keep back to its fresh value: every table marked
// in the first byte of its first row (every count then covers that row) is
// found cleared.
// What it keeps is only what a run sets before it reads it: the file names,
// the clocks and thread counts, the p-y blocks, node blocks and kept
// lateral solutions (tagged with the analysis point or the force vector
// they were filled for), the pile loops' slots and the input lines.
TEST(FreshState, TheRunStartClearingClearsEveryTableItDoesNotKeep) {
    const std::set<std::string> may_keep = {
        "VERSTR",  "FINPUT",  "FECHO",    "FRESLT",  "FSUMRY",   "FPLOT",    "FRUNTM",  "FSTATUS",
        "FGRAPH",  "FPROGR",  "FAXCRV",   "FFLXSC",  "FSTFSC",   "FENVSC",   "FSTOP",   "FEQSTF",
        "FSTFMX",  "FWARNS",  "FDEBUG",   "FTZDET",  "FCURVE",   "FDIAG",    "FSUMSC",  "FMPHI",
        "TTOTAL",  "TCASE",   "TLAP",     "TPARAL",  "TSERIAL",  "TPRINT",   "NPROC",   "NTHMAX",
        "NTHMX2",  "PYBLK",   "EIBLK",    "PYPOINT", "NPYPNT",   "PILESUM", "PILEREC",
        "LNDLROW", "LNCCASE", "LNPILE",   "LNPRSEC", "LNSECN12", "LNSECVAL", "LNPYCUR", "LNLSGPI",
        "LNTRGPI", "NODEBLK", "LLPBLK",   "LLPSTAMP", "NLLPST", "ADDED_CRITERIA"};
    std::vector<std::string> marked;
    for (const test::ModelTable& t : test::restored_tables()) {
        if (t.kept)
            EXPECT_TRUE(may_keep.count(t.name)) << t.name << " is kept across runs";
        else if (test::mark_table(t.name))
            marked.push_back(t.name);
    }
    ASSERT_GT(marked.size(), 400u);
    const std::vector<std::string> before = test::changed_tables();
    EXPECT_EQ(before.size(), marked.size());
    CLRRUN();
    CLRINPUT();
    std::string left;
    for (const std::string& t : test::changed_tables()) left += " " + t;
    EXPECT_EQ(left, "") << "tables the run-start clearing left";
}

// The state a process starts in is the one the engine's run-start clearing
// leaves: the helper restores it and need not run the clearing itself.
TEST(FreshState, TheStartStateIsWhatTheRunStartClearingLeaves) {
    std::string changed;
    for (const std::string& t : test::changed_tables()) changed += " " + t;
    ASSERT_EQ(changed, "") << "a test left a table changed";
    CLRRUN();
    for (const std::string& t : test::changed_tables()) changed += " " + t;
    EXPECT_EQ(changed, "");
}

}  // namespace
}  // namespace kesta
