// The numbers of the input data file written with a thousands separator
// ("3,000.0"): the reader takes a comma as a separator between values, so
// such a number becomes two values and every later value of its record moves
// one place along.  The front end warns of each before the run, which goes
// on as the file says.
#pragma once

#include <cstddef>
#include <istream>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace kesta::front {

// One such number: its line (from 1), the text as written and the values
// the reader takes from it, in order ("3" and "000.0").
struct SeparatedNumber {
    long line = 0;
    std::string written;
    std::vector<std::string> values;
};

// The numbers of one line, appended to `found`.  A number with a thousands
// separator is a digit, a comma, exactly three digits and then a point, a
// blank or the end of the line; text is not looked at: a line whose first
// character that is not a blank is a letter (a title, a name), a value in
// quotes, and what follows a slash (the reader skips the rest of the line).
void separated_in_line(std::string_view line, long number, std::vector<SeparatedNumber>& found);

// The numbers of an input data file, at most `listed` of them kept; `more`
// counts the others.  The scan ends at a line longer than the reader's line
// limit (the reader refuses the file there).
struct SeparatedScan {
    std::vector<SeparatedNumber> numbers;
    long more = 0;
};
SeparatedScan separated_numbers(std::istream& input, std::size_t listed);

// The console lines that warn of them, one per number ("kesta: line 17 of
// FILE holds 3,000.0, ..."), and one for those not listed; none without.
std::string format_separator_warnings(const SeparatedScan& scan, const std::string& file);

// The warnings of the input data file at `path`, named `file` in them, on
// `out`: the front end's one call, before the run.
void warn_of_separators(const std::string& path, const std::string& file, std::ostream& out);

}  // namespace kesta::front
