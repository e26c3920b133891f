// The cases of a copy from a side source (input/sidecopy.h), shared by the
// tests of each copy: a source of exactly the bound, one line beyond it, and
// a stop request during the copy; each source of short lines.
#pragma once

#include <cstddef>
#include <string>

#include "input/endcodes.h"
#include "input/sidecopy.h"

namespace kesta::test {

struct SideCopyCase {
    std::size_t lines;   // of the source
    bool stop;           // a stop request in place during the copy
    int ends;            // the end code the copy leaves
    std::size_t copied;  // lines of the source in the report
};

inline constexpr SideCopyCase SIDE_COPY_CASES[] = {
    {SIDE_COPY_LINES, false, 0, SIDE_COPY_LINES},
    {SIDE_COPY_LINES + 1, false, IERR_WRITE, SIDE_COPY_LINES},
    {3 * SIDE_POLL_LINES, true, IERR_STOPPED, SIDE_POLL_LINES},
};

// n lines of `line`.
inline std::string repeated_lines(std::size_t n, const std::string& line) {
    std::string text;
    text.reserve(n * (line.size() + 1));
    for (std::size_t k = 0; k < n; ++k) text.append(line).push_back('\n');
    return text;
}

}  // namespace kesta::test
