// Text helpers of the tests: the lines of a report or input text.
#pragma once

#include <sstream>
#include <string>
#include <vector>

namespace kesta::test {

// The lines of text, without their line ends (a last line without one too).
inline std::vector<std::string> lines_of(const std::string& text) {
    std::vector<std::string> v;
    std::istringstream in(text);
    for (std::string l; std::getline(in, l);) v.push_back(l);
    return v;
}

}  // namespace kesta::test
