// The test-state helper: it knows every table of model/, and it undoes what
// a test leaves in them.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>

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

TEST(FreshState, EveryTableOfTheModelIsRestored) {
    namespace fs = std::filesystem;
    const fs::path src(KESTA_SOURCE_DIR);
    std::set<std::string> want = declared(src / "pile" / "pilewarn.h");
    for (const auto& e : fs::directory_iterator(src / "model"))
        if (e.path().extension() == ".h")
            for (const std::string& n : declared(e.path())) want.insert(n);
    const std::vector<std::string> list = test::restored_tables();
    const std::set<std::string> have(list.begin(), list.end());
    EXPECT_EQ(have.size(), list.size()) << "a table is listed twice";
    for (const std::string& n : want) EXPECT_TRUE(have.count(n)) << n << " is not in tests/support/model_tables.inc";
    for (const std::string& n : have) EXPECT_TRUE(want.count(n)) << n << " is declared nowhere in model/";
    EXPECT_TRUE(have.count("XEQ") && have.count("PALCUR") && have.count("KINFVEC"));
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
