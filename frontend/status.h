// The outcome of a run as its status file tells it: how many analyses ended
// with each result line, and which load cases, combinations and envelopes did
// not complete, and what the flexible cap's lines of the runtime log add.
// Read by the front end after the end message.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "frontend/text.h"

namespace kesta::front {

// One result line of the status file and how many analyses ended with it.
struct Outcome {
    int code = 0;       // the result code, the first number of the line
    std::string text;   // the line without its blanks at either end
    int count = 0;
};

// A load case, combination or envelope that did not complete.
struct Unfinished {
    std::string what;   // "LOAD CASE 2", "LOAD COMB. 1", "LOAD CASE ENV 1" ...
    std::string name;   // its name (from the runtime log; an envelope's own)
    std::string line;   // the status line of its first analysis that did not complete
    int analyses = 0;   // how many of its analyses did not complete
};

// What the flexible cap's runtime log tells besides the status file.
struct PlateNotes {
    std::vector<std::string> written;      // "DECK name", "KEYWORD MODEL FILE name" of a generation run
    std::vector<std::string> other_loads;  // "LOAD CASE 2 (name)": analysed with the deck's loads, not its own
};

struct StatusSummary {
    std::vector<Outcome> outcomes;      // by code, then by text
    std::vector<Unfinished> unfinished; // in the order of the status file
    int analyses = 0;                   // result lines read
    PlateNotes plate;
    bool all_completed() const { return unfinished.empty(); }
};

// Reads the status file's text; the runtime log's lines give the names of
// the cases and combinations.  With ended_cleanly false (the run ended with an end
// code) a case, combination or envelope without any result line is listed as
// not completed; otherwise such an entry (one handed to the plate model of the
// flexible cap) is not.
StatusSummary summarize_status(std::string_view status, const Lines& log, bool ended_cleanly);
inline StatusSummary summarize_status(std::string_view status, std::string_view log, bool ended_cleanly) {
    return summarize_status(status, lines_of(log), ended_cleanly);
}

// The flexible cap's lines of the runtime log: the plate model files a
// generation run wrote, the points analysed with loads other than their own.
PlateNotes plate_notes(const Lines& log);
inline PlateNotes plate_notes(std::string_view log) { return plate_notes(lines_of(log)); }

// Where the run ran: its run directory and the input data file's own name
// (without its folder), for the next step after a generation run of the
// flexible cap.  Empty: the plate model's files are named as the runtime
// log names them and no command is suggested.
struct RunPlace {
    std::string dir;
    std::string input_file;
};

// The lines the front end prints: the outcomes, the entries that did not
// complete, and where the status file and the results file are.  Only a run
// that ended cleanly (end code 0) can have had every analysis completed.
// After a generation run of the flexible cap they say that it analysed
// nothing, name the plate model files it wrote (in the run directory of
// `place`) and the command that analyses the deck.
std::string format_summary(const StatusSummary& summary, const std::string& status_path,
                           const std::string& results_path, bool ended_cleanly = true,
                           const RunPlace& place = {});

}  // namespace kesta::front
