// Report headers: the version line of the runtime log, the file-name block
// at the head of the results, graphics results and echo files, and the date
// block of the five report files.
#pragma once

#include <ctime>
#include <string>
#include <string_view>

namespace kesta {

// A file name split into its parts.  There are no drive letters on this
// platform, so `drive` stays empty; `dir` ends with its '/', `ext` starts
// with its '.' and holds at most 6 characters.  No part ends in a blank.
struct PathParts {
    std::string drive, dir, name, ext;
};
PathParts SPLITPATH(std::string_view path);

// The report headers written before the input data file is read, with the
// date block from the local clock (PRHEAD) or from the given time (PRHEAD_AT).
void PRHEAD();
void PRHEAD_AT(const std::tm& now);

// The date block on files 10, 14, 16, 18 and 32, from one clock reading.
void PRDATE();
void PRDATE_AT(const std::tm& now);

}  // namespace kesta
