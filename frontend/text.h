// Text helpers of the front end: the lines of a file's text, a line without
// its blanks at either end, and the heading of a load case or combination
// that the runtime log and the results file repeat.
#pragma once

#include <cstddef>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace kesta::front {

// The lines of a text, without their line ends (also a carriage return):
// views into the text, which must outlive them.
using Lines = std::vector<std::string_view>;

inline Lines lines_of(std::string_view text) {
    Lines lines;
    for (std::size_t at = 0; at < text.size();) {
        std::size_t end = text.find('\n', at);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(at, end - at);
        if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
        lines.push_back(line);
        at = end + 1;
    }
    return lines;
}

inline std::string trimmed(std::string_view s) {
    const std::size_t a = s.find_first_not_of(' ');
    if (a == std::string_view::npos) return {};
    const std::size_t b = s.find_last_not_of(' ');
    return std::string(s.substr(a, b - a + 1));
}

inline bool starts(std::string_view s, std::string_view head) { return s.substr(0, head.size()) == head; }

// The integer after `head` at the start of `line`, or -1.
inline int number_after(std::string_view line, std::string_view head) {
    std::istringstream in(std::string(line.substr(head.size())));
    int n = -1;
    in >> n;
    return in ? n : -1;
}

// The heading of a load case or combination at lines[k]: "LOAD CASE :" or
// "LOAD COMB. :" with its number, then its name on the next line.
struct Heading {
    bool combination = false;
    int number = 0;
    bool named = false;  // the next line holds the name
    std::string name;
};

inline bool heading_at(const Lines& lines, std::size_t k, Heading& h) {
    const std::string line = trimmed(lines[k]);
    const bool cases = starts(line, "LOAD CASE :");
    if (!cases && !starts(line, "LOAD COMB. :")) return false;
    h.combination = !cases;
    h.number = number_after(line, cases ? "LOAD CASE :" : "LOAD COMB. :");
    h.named = false;
    h.name.clear();
    if (k + 1 < lines.size()) {
        const std::string next = trimmed(lines[k + 1]);
        const std::string_view label = cases ? "CASE NAME :" : "COMB. NAME :";
        h.named = starts(next, label);
        if (h.named) h.name = trimmed(std::string_view(next).substr(label.size()));
    }
    return true;
}

// "LOAD CASE 2", "LOAD COMB. 1": what the summary calls the heading's entry.
inline std::string what_of(const Heading& h) {
    return std::string(h.combination ? "LOAD COMB. " : "LOAD CASE ") + std::to_string(h.number);
}

}  // namespace kesta::front
