// Report helpers of the tests: a report without the lines that differ from
// one run of the same input to the next (clocks, processor counts, progress
// lines) and with the run directory written as ROOT, and the reports that
// print a value that is not finite.
#pragma once

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/tempdir.h"

namespace kesta::test {

// A line that holds the clock, a processor count or a time (the progress
// lines hold both).
inline bool varying_line(const std::string& line) {
    if (line.rfind("- ANALYSIS", 0) == 0) return true;
    for (const char* mark : {"Date: ", "Execution Time", "Number Processors", "processing :", "proc.)", "Printing",
                             "Time used", "time:", "seconds"})
        if (line.find(mark) != std::string::npos) return true;
    return false;
}

// The report without its varying lines, with every `root` (the run
// directory, when given) written as ROOT.
inline std::string normalised_report(const std::string& text, const std::string& root = {}) {
    std::istringstream in(text);
    std::string out;
    for (std::string line; std::getline(in, line);) {
        if (varying_line(line)) continue;
        if (!root.empty())
            for (std::size_t at; (at = line.find(root)) != std::string::npos;) line.replace(at, root.size(), "ROOT");
        out += line + "\n";
    }
    return out;
}

// Whether the text prints a value that is not finite: a word NaN, Inf or
// Infinity in any case ("INFORMATION" is none, a sign before it does not
// matter).
inline bool prints_non_finite(std::string_view text) {
    const auto letter = [&](std::size_t k) { return std::isalpha(static_cast<unsigned char>(text[k])) != 0; };
    const auto is = [&](std::size_t at, std::string_view name) {
        for (std::size_t i = 0; i < name.size(); ++i)
            if (std::toupper(static_cast<unsigned char>(text[at + i])) != name[i]) return false;
        return true;
    };
    for (std::size_t k = 0; k < text.size();) {
        if (!letter(k)) {
            ++k;
            continue;
        }
        std::size_t end = k;
        while (end < text.size() && letter(end)) ++end;
        const std::size_t n = end - k;
        if ((n == 3 && (is(k, "NAN") || is(k, "INF"))) || (n == 8 && is(k, "INFINITY"))) return true;
        k = end;
    }
    return false;
}

// The regular files of dir (names, sorted) that print a value that is not
// finite, except those named in `skip`.
inline std::vector<std::string> files_with_non_finite(const std::filesystem::path& dir,
                                                      const std::vector<std::string>& skip = {}) {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(dir)) {
        const std::string name = e.path().filename().string();
        if (!e.is_regular_file() || std::find(skip.begin(), skip.end(), name) != skip.end()) continue;
        if (prints_non_finite(read_file(e.path().string()))) found.push_back(name);
    }
    std::sort(found.begin(), found.end());
    return found;
}

// The values of the record on the line after the first line holding
// `label`, from line `from` of the file on; `from` moves past the record
// (empty when no line holds the label).
inline std::vector<double> values_after(const std::vector<std::string>& lines, const std::string& label,
                                        std::size_t& from) {
    for (; from + 1 < lines.size(); ++from)
        if (lines[from].find(label) != std::string::npos) {
            std::istringstream in(lines[from + 1]);
            std::vector<double> v;
            for (double x; in >> x;) v.push_back(x);
            from += 2;
            return v;
        }
    return {};
}

}  // namespace kesta::test
