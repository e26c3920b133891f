// The numbers of the input data file written with a thousands separator,
// found line by line, and the front end's warning of them (see
// separators.h).  Keeps nothing.
#include "frontend/separators.h"

#include <fstream>
#include <sstream>

#include "io/files.h"

namespace kesta::front {

namespace {

// The numbers the front end names one by one; a count says the rest.
constexpr std::size_t LISTED = 20;

bool blank(char c) { return c == ' ' || c == '\t'; }
bool digit(char c) { return c >= '0' && c <= '9'; }
bool letter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
// Ends a value, as the reader separates them.
bool separator(char c) { return blank(c) || c == ',' || c == '/'; }

// A digit, a comma and exactly three digits at `i`, then a point, a blank
// or the end of the line.
bool separated_at(std::string_view s, std::size_t i) {
    if (i + 4 >= s.size() || !digit(s[i]) || s[i + 1] != ',') return false;
    for (std::size_t k = i + 2; k <= i + 4; ++k)
        if (!digit(s[k])) return false;
    return i + 5 == s.size() || s[i + 5] == '.' || blank(s[i + 5]);
}

// Where a value that starts at `i` with a quote ends (after its closing
// quote; a doubled quote stands for one), or the end of the line.
std::size_t past_quoted(std::string_view s, std::size_t i) {
    const char q = s[i];
    for (std::size_t k = i + 1; k < s.size(); ++k) {
        if (s[k] != q) continue;
        if (k + 1 < s.size() && s[k + 1] == q) {
            ++k;
            continue;
        }
        return k + 1;
    }
    return s.size();
}

}  // namespace

void separated_in_line(std::string_view line, long number, std::vector<SeparatedNumber>& found) {
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::size_t first = line.find_first_not_of(" \t");
    if (first == std::string_view::npos || letter(line[first])) return;
    for (std::size_t i = first; i < line.size(); ++i) {
        const char c = line[i];
        if (c == '/') return;
        if ((c == '\'' || c == '"') && (i == 0 || separator(line[i - 1]))) {
            i = past_quoted(line, i) - 1;
            continue;
        }
        if (!separated_at(line, i)) continue;
        // The values of the number: back to the start of the value that
        // holds the digit, across earlier groups of three digits ("1,000,000.0").
        std::size_t start = i;
        while (start > 0 && !separator(line[start - 1])) --start;
        for (;;) {
            const std::size_t group_end = line.find(',', start);
            if (start < 2 || line[start - 1] != ',' || !digit(line[start - 2]) || group_end - start != 3 ||
                !digit(line[start]) || !digit(line[start + 1]) || !digit(line[start + 2]))
                break;
            std::size_t before = start - 1;
            while (before > 0 && !separator(line[before - 1])) --before;
            start = before;
        }
        std::size_t end = i + 2;
        while (end < line.size() && !separator(line[end])) ++end;
        SeparatedNumber n;
        n.line = number;
        n.written = std::string(line.substr(start, end - start));
        for (std::size_t a = start; a < end;) {
            std::size_t b = a;
            while (b < end && line[b] != ',') ++b;
            n.values.emplace_back(line.substr(a, b - a));
            a = b + 1;
        }
        found.push_back(std::move(n));
        i = end - 1;
    }
}

SeparatedScan separated_numbers(std::istream& input, std::size_t listed) {
    SeparatedScan scan;
    std::vector<SeparatedNumber> found;
    std::string line;
    long number = 0;
    for (;;) {
        line.clear();
        bool ended = false, any = false;
        for (char c; input.get(c);) {
            any = true;
            if (c == '\n') {
                ended = true;
                break;
            }
            if (line.size() == io::LINE_LIMIT) return scan;  // refused by the reader here
            line.push_back(c);
        }
        if (!any) return scan;
        ++number;
        found.clear();
        separated_in_line(line, number, found);
        for (SeparatedNumber& n : found) {
            if (scan.numbers.size() < listed)
                scan.numbers.push_back(std::move(n));
            else
                ++scan.more;
        }
        if (!ended) return scan;
    }
}

std::string format_separator_warnings(const SeparatedScan& scan, const std::string& file) {
    std::ostringstream out;
    for (const SeparatedNumber& n : scan.numbers) {
        out << "kesta: line " << n.line << " of " << file << " holds " << n.written
            << ", a number written with a thousands separator: it is read as the " << n.values.size()
            << " values ";
        for (std::size_t k = 0; k < n.values.size(); ++k)
            out << (k == 0 ? "" : k + 1 == n.values.size() ? " and " : ", ") << n.values[k];
        out << ", and the later values of its record move along; the run goes on as written\n";
    }
    if (scan.more > 0)
        out << "kesta: " << scan.more << " more number" << (scan.more == 1 ? "" : "s") << " of " << file
            << " written with a thousands separator, not listed\n";
    return out.str();
}

void warn_of_separators(const std::string& path, const std::string& file, std::ostream& out) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return;  // the engine names a file it cannot read
    out << format_separator_warnings(separated_numbers(in, LISTED), file) << std::flush;
}

}  // namespace kesta::front
