// Helpers of the tests that hold the guides in docs/ to what a run prints:
// a section of a page, an example with one of its lines replaced, a run of
// an input in the current directory, and the numbers of a report's line.
#pragma once

#include <cstddef>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "run/ikesta.h"
#include "tests/run/run_fixture.h"
#include "tests/support/tempdir.h"
#include "tests/support/text.h"

namespace kesta::test {

// A page of docs/.
inline std::string guide_page(const std::string& name) {
    return read_file(std::string(KESTA_SOURCE_DIR) + "/docs/" + name);
}

// A text with every run of blanks and line ends made one blank: the words of
// a page as a reader sees them, whatever their wrapping.
inline std::string flat(const std::string& text) {
    std::string out;
    for (char c : text) {
        const bool gap = c == ' ' || c == '\n';
        if (gap && (out.empty() || out.back() == ' ')) continue;
        out.push_back(gap ? ' ' : c);
    }
    return out;
}

// The text of the section headed "## heading" (up to the next "## "), or
// empty.
inline std::string guide_section(const std::string& page, const std::string& heading) {
    const std::string head = "\n## " + heading + "\n";
    const std::size_t at = page.find(head);
    if (at == std::string::npos) return {};
    const std::size_t end = page.find("\n## ", at + head.size());
    return page.substr(at, end == std::string::npos ? std::string::npos : end - at);
}

// A file of the tree (an example) with some of its lines (from 1) replaced.
struct LineText {
    std::size_t line;
    std::string text;
};
inline std::string with_lines(const std::string& file, const std::vector<LineText>& replaced) {
    std::vector<std::string> lines = lines_of(read_file(std::string(KESTA_SOURCE_DIR) + "/" + file));
    for (const LineText& r : replaced)
        if (r.line >= 1 && r.line <= lines.size()) lines[r.line - 1] = r.text;
    std::string text;
    for (const std::string& l : lines) text += l + "\n";
    return text;
}
inline std::string with_line(const std::string& file, std::size_t line, const std::string& text) {
    return with_lines(file, {{line, text}});
}

// Runs `input` as run.dat in the current directory; the end code.
inline int run_input(const std::string& input) {
    write_names(names_records("run"));
    write_file("run.dat", input);
    return IKESTA(KESTA_RUN_REQUEST);
}

// The numbers of the first line after the `nth` line (from 1) of `report`
// that holds `heading` and is not blank.
inline std::vector<double> numbers_after(const std::string& report, const std::string& heading, int nth = 1) {
    const std::vector<std::string> lines = lines_of(report);
    std::vector<double> v;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        if (lines[k].find(heading) == std::string::npos || --nth > 0) continue;
        for (std::size_t j = k + 1; j < lines.size(); ++j) {
            if (lines[j].find_first_not_of(' ') == std::string::npos) continue;
            std::istringstream in(lines[j]);
            for (std::string w; in >> w;) v.push_back(std::strtod(w.c_str(), nullptr));
            return v;
        }
    }
    return v;
}

}  // namespace kesta::test
