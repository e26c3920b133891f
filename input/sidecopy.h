// Copies from the run's side sources: files that the run reads line by line
// into one of its reports without knowing their size beforehand (the
// moment-curvature report the front end supplies, copied into the echo; the
// summary scratch, copied into the summary at the end of run).
//
// A copy reads at most SIDE_COPY_LINES lines and SIDE_COPY_BYTES characters
// (line ends included) of its source: far more than the largest report a
// run can make (the moment-curvature tables hold 150 sets of 25 curves of
// 200 points, 750,000 point records with their headings), so a source
// beyond the bound is no report of the run but a device or a file that
// another program keeps writing.  The copy then ends at the bound, so the
// report it writes stays below SIDE_COPY_LINES records.  Every
// SIDE_POLL_LINES lines the copy polls the stop request, and a request ends
// it there.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

namespace kesta {

constexpr std::size_t SIDE_COPY_LINES = 1'000'000;
constexpr std::size_t SIDE_COPY_BYTES = std::size_t{256} * 1024 * 1024;
constexpr std::size_t SIDE_POLL_LINES = 4096;

enum class SideCopy {
    Whole,    // the source ended (or its reading ended at a read error)
    Bound,    // the source holds more than the bound
    Stopped,  // a stop request was honoured
};

// Reads the open file number `from` line by line and hands each line to
// `copy`, within the bound.
SideCopy COPYSIDE(int from, const std::function<void(std::string& line)>& copy);

// The runtime log's line for a copy that ended at its bound: the report
// written (`to`), the source (`from`) and its path.
void SIDEBOUND(int to, int from, std::string_view path);

}  // namespace kesta
