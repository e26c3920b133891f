// Text helpers of the front end: the lines of a file's text and a line
// without its blanks at either end.
#pragma once

#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace kesta::front {

// The lines of a text, without their line ends (also a carriage return).
inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

inline std::string trimmed(std::string_view s) {
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    const std::size_t b = s.find_last_not_of(' ');
    return std::string(s.substr(a, b - a + 1));
}

}  // namespace kesta::front
