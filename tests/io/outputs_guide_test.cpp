// The guide to the outputs, docs/outputs.md, against the files a run can
// write: every file of "Names.dat" (io::RUN_FILES) has its row, with its
// extension and its file number; every file written by a fixed name in the
// run directory (io::FIXED_FILES) and every file of the flexible cap's plate
// file list, as a generation run writes "kslab.dat", is named there.  What
// the page says to look at first, the precision of a two-dimensional
// summary and the plate's axes hold in runs.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "io/runfiles.h"
#include "run/ikesta.h"
#include "input/endcodes.h"
#include "tests/run/run_fixture.h"
#include "tests/support/guide.h"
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

// The anchor a heading of a page gets: lower case, blanks as hyphens, no
// other punctuation.
std::string anchor_of(const std::string& heading) {
    std::string a;
    for (char c : heading) {
        if (std::isalnum(static_cast<unsigned char>(c)))
            a.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
        else if (c == ' ' || c == '-')
            a.push_back('-');
    }
    return a;
}

// Every link of a page of docs/ to a section ("page.md#anchor", "#anchor")
// leads to a heading of that page: the signs of outputs.md to input.md's
// axes and signs, the end codes' table to its pages, and the others.
TEST(OutputsGuide, EveryLinkToASectionOfAPageFindsItsHeading) {
    const std::string dir = std::string(KESTA_SOURCE_DIR) + "/docs/";
    int links = 0;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        if (entry.path().extension() != ".md") continue;
        const std::string text = read_file(entry.path().string());
        for (std::size_t at = text.find("](");; at = text.find("](", at + 2)) {
            if (at == std::string::npos) break;
            const std::size_t end = text.find(')', at);
            const std::string target = text.substr(at + 2, end - at - 2);
            const std::size_t hash = target.find('#');
            if (hash == std::string::npos || target.find("://") != std::string::npos) continue;
            const std::string file = hash == 0 ? entry.path().filename().string() : target.substr(0, hash);
            const std::string anchor = target.substr(hash + 1);
            bool found = false;
            for (const std::string& line : test::lines_of(read_file(dir + file)))
                if (line.rfind("#", 0) == 0 && anchor_of(line.substr(line.find(' ') + 1)) == anchor) found = true;
            EXPECT_TRUE(found) << entry.path().filename().string() << ": " << target;
            ++links;
        }
    }
    EXPECT_GE(links, 10);
}

// The first place the page sends a reader to is the summary's extremes
// along the piles, by the headings the summary prints.
TEST(OutputsGuide, WhereToLookFirstStartsWithTheExtremesAlongThePiles) {
    const std::string section = test::guide_section(page(), "Where to look first");
    const std::size_t first = section.find("\n1. "), second = section.find("\n2. ");
    ASSERT_NE(first, std::string::npos);
    ASSERT_NE(second, std::string::npos);
    const std::string item = test::flat(section.substr(first, second - first));
    const std::vector<std::string> headings = {"* MINIMUM VALUES AND LOCATIONS *", "* MAXIMUM VALUES AND LOCATIONS *"};
    test::TempDir dir;
    ASSERT_EQ(test::run_input(test::with_lines("examples/group2x2.dat", {})), IERR_COMPLETED);
    const std::string sum = read_file("run.sum");
    for (const std::string& h : headings) {
        EXPECT_NE(item.find("\"" + h + "\""), std::string::npos) << h;
        EXPECT_NE(sum.find(h), std::string::npos) << h;
    }
    EXPECT_NE(item.find("`NAME.sum`"), std::string::npos);
}

// A two-dimensional summary reads the pile heads back with four significant
// figures: the page's example values in both files.
TEST(OutputsGuide, TheTwoDimensionalSummaryHasFourFiguresWhereTheResultsHaveFive) {
    const std::string text = test::flat(page());
    ASSERT_NE(text.find("a pile-head axial force of 341.31 kN in `.out` is 341.30 in `.sum`, 408.69 is 408.70"),
              std::string::npos);
    test::TempDir dir;
    ASSERT_EQ(test::run_input(test::with_lines("examples/row2d.dat", {})), IERR_COMPLETED);
    const std::string sums = read_file("run.sum"), outs = read_file("run.out");
    EXPECT_NE(outs.find("      341.31 "), std::string::npos);
    EXPECT_NE(outs.find("      408.69 "), std::string::npos);
    EXPECT_NE(sums.find("      341.30 "), std::string::npos);
    EXPECT_NE(sums.find("      408.70 "), std::string::npos);
    EXPECT_EQ(sums.find("341.31"), std::string::npos);
}

// The plate files' axes: the deck's x is global Z, its y global Y (the keyword
// model file gives the global axes), the mesh spans the cap's length along Y
// and its width along Z about (Y, Z) = (reference x, -reference y); a
// settlement is a negative Z-DISP.
struct Node3 {
    double x, y, z;
};

TEST(OutputsGuide, ThePlateHasTheAxesAndTheMeshThePageGives) {
    const std::string text = test::flat(page());
    ASSERT_NE(text.find("| z (Z-DISP, UZ) | -X (upward) | **a settlement is a negative Z-DISP** |"), std::string::npos);
    ASSERT_NE(text.find("so its centre lies at Y = `FCXREF`, Z = -`FCYREF`"), std::string::npos);
    const std::string gen = "tests/run/fixtures/flexgen.dat", ana = "tests/run/fixtures/flexana.dat";
    test::TempDir dir;
    // Length 4 m (Y), width 2 m (Z), 4 x 2 elements, reference (0.5, 0.25).
    ASSERT_EQ(test::run_input(test::with_lines(gen, {{6, "4.0 2.0 1.0 0.0 0.0 0"}, {7, "0.5 0.25 4 2 2.5E7 0.2"}})),
              IERR_COMPLETED);
    std::vector<Node3> global;
    bool in_nodes = false;
    for (const std::string& line : test::lines_of(read_file("run.fck"))) {
        if (line.find("END_NODE_DATA") != std::string::npos) in_nodes = false;
        if (in_nodes) {
            std::istringstream in(line.substr(1));
            int n = 0;
            Node3 g{};
            in >> n >> g.x >> g.y >> g.z;
            global.push_back(g);
        }
        if (line.find(" NODE_DATA") == 0) in_nodes = true;
    }
    ASSERT_EQ(global.size(), std::size_t{(2 * 4 + 1) * 3 + 2 * 5});
    double ymin = 1e9, ymax = -1e9, zmin = 1e9, zmax = -1e9;
    for (const Node3& g : global) {
        ymin = std::min(ymin, g.y), ymax = std::max(ymax, g.y);
        zmin = std::min(zmin, g.z), zmax = std::max(zmax, g.z);
    }
    EXPECT_NEAR(ymin, 0.5 - 2.0, 1e-4);
    EXPECT_NEAR(ymax, 0.5 + 2.0, 1e-4);
    EXPECT_NEAR(zmin, -1.0 - 0.25, 1e-4);
    EXPECT_NEAR(zmax, 1.0 - 0.25, 1e-4);
    std::size_t k = 0;
    for (const std::string& line : test::lines_of(read_file("run.fcd"))) {
        std::istringstream in(line);
        int a = 0, b = 0;
        double x = 0.0, y = 0.0, extra = 0.0;
        if (!(in >> a >> b >> x >> y) || (in >> extra) || a != b || line.find('.') == std::string::npos) continue;
        ASSERT_LT(k, global.size());
        EXPECT_NEAR(x, global[k].z, 1e-4) << "node " << a;
        EXPECT_NEAR(y, global[k].y, 1e-4) << "node " << a;
        ++k;
    }
    EXPECT_EQ(k, global.size());

    // The fixture's own mesh, analysed: 2000 kN down and 150 kN along +Y.
    ASSERT_EQ(test::run_input(test::with_lines(gen, {})), IERR_COMPLETED);
    ASSERT_EQ(test::run_input(test::with_lines(ana, {})), IERR_COMPLETED);
    const std::vector<std::string> fcr = test::lines_of(read_file("run.fcr"));
    std::size_t last = 0;
    for (std::size_t j = 0; j < fcr.size(); ++j)
        if (fcr[j].find("DISPLACEMENTS") != std::string::npos) last = j;
    ASSERT_GT(last, 0u);
    int nodes = 0;
    double sum_y = 0.0, sum_x = 0.0;
    for (std::size_t j = last + 1; j < fcr.size(); ++j) {
        if (fcr[j].find("REACTIONS") != std::string::npos) break;
        std::istringstream in(fcr[j]);
        int n = 0;
        double ux = 0.0, uy = 0.0, uz = 0.0;
        if (!(in >> n >> ux >> uy >> uz)) continue;
        ++nodes;
        EXPECT_LT(uz, 0.0) << "node " << n;
        sum_y += uy;
        sum_x += ux;
    }
    EXPECT_EQ(nodes, (2 * 4 + 1) * 5 + 4 * 5);
    EXPECT_GT(sum_y, 0.0);
    EXPECT_LT(std::abs(sum_x), 1e-3 * sum_y);
}

}  // namespace
}  // namespace kesta
