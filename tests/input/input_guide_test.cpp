// The guide to the input data file, docs/input.md, against the reader: the
// names the reader gives its sections when it refuses a value in them are
// collected from runs of the example with every section, cut after each of
// its lines (each cut ends in the section being read), and the page must
// have a heading for each, and list them in the reader's order.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "input/endcodes.h"
#include "run/ikesta.h"
#include "tests/run/run_fixture.h"
#include "tests/support/tempdir.h"
#include "tests/support/text.h"

namespace kesta {
namespace {

using test::read_file;

// The section named by the runtime log's refusal, or empty.
std::string refused_section(const std::string& log) {
    const std::string head = "INPUT ERROR IN SECTION ";
    const std::size_t at = log.find(head);
    if (at == std::string::npos) return {};
    const std::size_t from = at + head.size(), to = log.find("), ", from);
    return to == std::string::npos ? std::string() : log.substr(from, to + 1 - from);
}

// The reader's sections in the order it reads them.
std::vector<std::string> reader_sections() {
    const std::vector<std::string> lines =
        test::lines_of(read_file(std::string(KESTA_SOURCE_DIR) + "/examples/group3d.dat"));
    std::vector<std::string> sections;
    test::TempDir dir;
    test::write_names(test::names_records("run"));
    for (std::size_t cut = 0; cut < lines.size(); ++cut) {
        std::string text;
        for (std::size_t k = 0; k < cut; ++k) text += lines[k] + "\n";
        test::write_file("run.dat", text);
        EXPECT_EQ(IKESTA(KESTA_RUN_REQUEST), IERR_READ) << "cut after line " << cut;
        const std::string name = refused_section(read_file("run.log"));
        EXPECT_FALSE(name.empty()) << "cut after line " << cut;
        if (!name.empty() && std::find(sections.begin(), sections.end(), name) == sections.end())
            sections.push_back(name);
    }
    return sections;
}

TEST(InputGuide, HasEverySectionOfTheReaderInItsOrder) {
    const std::vector<std::string> sections = reader_sections();
    // The example holds every optional section.
    ASSERT_EQ(sections.size(), 20u);
    const std::string text = read_file(std::string(KESTA_SOURCE_DIR) + "/docs/input.md");
    ASSERT_FALSE(text.empty());
    std::size_t order = 0;
    for (const std::string& name : sections) {
        EXPECT_NE(text.find("\n## " + name + "\n"), std::string::npos)
            << "docs/input.md has no heading \"## " << name << "\"";
        const std::size_t row = text.find("\n| " + name + " |");
        EXPECT_NE(row, std::string::npos) << "docs/input.md's table of the sections lacks " << name;
        if (row == std::string::npos) continue;
        EXPECT_GT(row, order) << name << " is out of the reader's order in docs/input.md's table";
        order = row;
    }
}

}  // namespace
}  // namespace kesta
