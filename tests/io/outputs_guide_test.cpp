// The guide to the outputs, docs/outputs.md, against the files a run can
// write: every file of "Names.dat" (io::RUN_FILES) has its row, with its
// extension and its file number; every file written by a fixed name in the
// run directory (io::FIXED_FILES) and every file of the flexible cap's plate
// file list, as a generation run writes "kslab.dat", is named there.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "io/runfiles.h"
#include "run/ikesta.h"
#include "tests/run/run_fixture.h"
#include "tests/support/tempdir.h"
#include "tests/support/text.h"

namespace kesta {
namespace {

using test::read_file;

std::string page() { return read_file(std::string(KESTA_SOURCE_DIR) + "/docs/outputs.md"); }

// The table rows of the page whose first cell starts with `head`.
std::vector<std::string> rows_starting(const std::string& text, const std::string& head) {
    std::vector<std::string> rows;
    for (const std::string& line : test::lines_of(text))
        if (line.rfind("| " + head, 0) == 0) rows.push_back(line);
    return rows;
}

// A name as the page sets it in code: `name`.
std::string code(const char* name) {
    std::string s(1, '`');
    s.append(name);
    s.push_back('`');
    return s;
}

TEST(OutputsGuide, ListsEveryFileOfNamesDatWithItsNumber) {
    const std::string text = page();
    ASSERT_FALSE(text.empty());
    for (const io::RunFile& f : io::RUN_FILES) {
        const std::string head = *f.ext == '\0' ? std::string("input data file") : code(f.ext);
        const std::vector<std::string> rows = rows_starting(text, head);
        ASSERT_EQ(rows.size(), 1u) << "docs/outputs.md: no single row for record " << f.record << " (" << head
                                   << ")";
        EXPECT_NE(rows[0].find(" | " + std::to_string(f.unit) + " | "), std::string::npos)
            << "docs/outputs.md: the row of " << head << " does not give file number " << f.unit << ": " << rows[0];
    }
}

TEST(OutputsGuide, NamesEveryFileWithAFixedName) {
    const std::string text = page();
    for (const io::FixedFile& f : io::FIXED_FILES)
        EXPECT_NE(text.find(code(f.name)), std::string::npos)
            << "docs/outputs.md does not name " << f.name;
}

// The plate files as the plate file list of a generation run names them.
TEST(OutputsGuide, ListsEveryFileOfThePlateModel) {
    test::TempDir dir;
    test::write_names(test::names_records("run"));
    test::write_file("run.dat", read_file(std::string(KESTA_SOURCE_DIR) + "/tests/run/fixtures/flexgen.dat"));
    ASSERT_EQ(IKESTA(KESTA_RUN_REQUEST), 0);
    const std::vector<std::string> records = test::lines_of(read_file(io::SLAB_LIST));
    ASSERT_EQ(records.size(), 5u) << read_file(io::SLAB_LIST);
    const std::string text = page();
    for (const std::string& name : records) {
        const std::string trimmed = name.substr(0, name.find_last_not_of(' ') + 1);
        const std::string ext = trimmed.substr(trimmed.rfind('.'));
        EXPECT_EQ(rows_starting(text, "`" + ext + "`").size(), 1u) << "docs/outputs.md: no single row for " << ext;
    }
}

}  // namespace
}  // namespace kesta
