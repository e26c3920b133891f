// End codes that the engine's own sound-behaviour checks store in the status
// word, beside the codes of the end-code table that the analysis steps set.
#pragma once

namespace kesta {

constexpr int IERR_COMPLETED = 0;
constexpr int IERR_REFUSED = 1;    // returned by the entry only, never stored
constexpr int IERR_STOPPED = 4;    // stop request honoured
constexpr int IERR_NAMES = 40;     // "Names.dat" missing or short
constexpr int IERR_OPEN = 41;      // a long-lived file could not be opened
constexpr int IERR_READ = 42;      // malformed value or early end of the input data file
constexpr int IERR_LIMIT = 43;     // a count of the input data file beyond its table
constexpr int IERR_REFERENCE = 44; // an input value names an entry that does not exist
constexpr int IERR_NOTAVAIL = 45;  // an analysis option this version does not provide
constexpr int IERR_PLATE = 46;     // the plate model of the flexible cap was refused
constexpr int IERR_WRITE = 47;     // a file of the run could not be written
constexpr int IERR_MEMORY = 48;    // memory exhausted (returned by the entry)
constexpr int IERR_INTERNAL = 49;  // any other exception reached the entry

}  // namespace kesta
