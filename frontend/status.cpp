// Reading the status file after a run: the result line of every analysis
// counted by its text, and the load cases, combinations and envelopes whose
// analyses did not all complete, named from the runtime log.
//
// Result codes: 1 completed (also an envelope written), 5 and 9 skipped as
// the input asks; 10 is an analysis of a target-deflection search outside its
// tolerance, after which the search goes on: it counts as not completed only
// when no further analysis of the same point follows; every other code
// (2 part of the load, 3, 6, 7 and any unknown one) did not complete.
//
// The flexible cap's own lines of the runtime log (plate_notes): the plate
// model files of a generation run, which analyses nothing, and the points
// analysed with the loads of the plate deck rather than their own.
#include "frontend/status.h"

#include <algorithm>
#include <map>
#include <sstream>
#include <string_view>

#include "frontend/text.h"

namespace kesta::front {

namespace {


// The result code that opens a line, or -1 when the line holds none.
int result_code(const std::string& line) {
    std::size_t k = 0;
    while (k < line.size() && line[k] >= '0' && line[k] <= '9') ++k;
    if (k == 0 || k > 4 || (k < line.size() && line[k] != ' ')) return -1;
    return std::stoi(line.substr(0, k));
}

// The names of the cases and combinations: the runtime log repeats each
// heading ("LOAD CASE :" with its number, then "CASE NAME :").
struct Names {
    std::map<int, std::string> cases, combinations;
};

Names names_of(const Lines& lines) {
    Names names;
    Heading h;
    for (std::size_t k = 0; k + 1 < lines.size(); ++k)
        if (heading_at(lines, k, h) && h.named) (h.combination ? names.combinations : names.cases)[h.number] = h.name;
    return names;
}

// The key an outcome is counted under: the line itself, a solution at part
// of the load whatever its percentage.
std::string outcome_text(int code, const std::string& line) {
    return code == 2 ? "2 SOLUTION AT PART OF THE TOTAL LOAD" : line;
}

bool completed(int code) { return code == 1 || code == 5 || code == 9; }

// A case, combination or envelope while its lines are read.
struct Entry {
    Unfinished report;
    bool envelope = false;
    int results = 0;
};

}  // namespace

StatusSummary summarize_status(std::string_view status, const Lines& log, bool ended_cleanly) {
    const Names names = names_of(log);
    StatusSummary summary;
    std::map<std::pair<int, std::string>, int> counts;
    std::vector<Entry> entries;
    std::string pending;  // a search analysis outside its tolerance, while its point goes on
    bool title_next = false, envelope_name_next = false;

    auto not_completed = [&](const std::string& line) {
        if (entries.empty()) entries.push_back(Entry{{"THE ANALYSIS", "", "", 0}, false, 0});
        Unfinished& u = entries.back().report;
        if (u.analyses++ == 0) u.line = line;
    };
    // The end of an analysis point: a search that stopped outside its
    // tolerance did not complete.
    auto end_point = [&] {
        if (!pending.empty()) not_completed(pending);
        pending.clear();
    };
    auto open_entry = [&](std::string what, std::string name, bool envelope) {
        end_point();
        entries.push_back(Entry{{std::move(what), std::move(name), "", 0}, envelope, 0});
    };

    for (std::string_view raw : lines_of(status)) {
        const std::string line = trimmed(raw);
        if (title_next) {  // the run's title, whatever it holds
            title_next = false;
            continue;
        }
        if (envelope_name_next) {
            envelope_name_next = false;
            if (!entries.empty() && entries.back().envelope) {
                entries.back().report.name = line;
                continue;
            }
        }
        if (line == "COMPUTATION RESULTS") {
            title_next = true;
        } else if (starts(line, "LOAD CASE ENV :") || starts(line, "LOAD COMB. ENV :")) {
            const bool cases = starts(line, "LOAD CASE ENV :");
            const int n = number_after(line, cases ? "LOAD CASE ENV :" : "LOAD COMB. ENV :");
            open_entry(std::string(cases ? "LOAD CASE ENV " : "LOAD COMB. ENV ") + std::to_string(n), "",
                       true);
            envelope_name_next = true;
        } else if (starts(line, "LOAD CASE :") || starts(line, "LOAD COMB. :")) {
            const bool cases = starts(line, "LOAD CASE :");
            const int n = number_after(line, cases ? "LOAD CASE :" : "LOAD COMB. :");
            const std::map<int, std::string>& known = cases ? names.cases : names.combinations;
            const auto it = known.find(n);
            open_entry(std::string(cases ? "LOAD CASE " : "LOAD COMB. ") + std::to_string(n),
                       it == known.end() ? std::string() : it->second, false);
        } else if (starts(line, "ANALYSIS DUE TO TOTAL LOAD") || starts(line, "DOF :") ||
                   starts(line, "STIFFNESS ESTIMATION, POINT")) {
            end_point();
        } else if (const int code = result_code(line); code >= 0) {
            ++summary.analyses;
            ++counts[{code, outcome_text(code, line)}];
            if (!entries.empty()) ++entries.back().results;
            pending.clear();  // a search went on after its analysis outside the tolerance
            if (code == 10)
                pending = line;
            else if (!completed(code))
                not_completed(line);
        }
    }
    end_point();

    summary.plate = plate_notes(log);
    for (const auto& [key, count] : counts) summary.outcomes.push_back(Outcome{key.first, key.second, count});
    for (Entry& e : entries) {
        if (e.results == 0 && !ended_cleanly && e.report.analyses == 0) {
            e.report.line = "NO RESULT LINE";
            e.report.analyses = 1;
        }
        if (e.report.analyses > 0) summary.unfinished.push_back(e.report);
    }
    return summary;
}

PlateNotes plate_notes(const Lines& lines) {
    PlateNotes notes;
    std::string point;  // the case or combination whose heading came last
    Heading h;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string line = trimmed(lines[k]);
        if (heading_at(lines, k, h)) {
            point = what_of(h);
            if (h.named) point += " (" + h.name + ")";
        } else if (starts(line, "PLATE MODEL WRITTEN: ")) {
            // Every point of a generation run rewrites the same two files.
            const std::string file = line.substr(21);
            if (std::find(notes.written.begin(), notes.written.end(), file) == notes.written.end())
                notes.written.push_back(file);
        } else if (starts(line, "** WARNING **  THE PLATE DECK ") &&
                   line.find("HOLDS OTHER LOADS") != std::string::npos) {
            std::string entry = point.empty() ? std::string("THE ANALYSIS") : point;
            for (std::size_t j = k + 1; j < lines.size() && j <= k + 3; ++j) {
                const std::string t = trimmed(lines[j]);
                if (starts(t, "DECK  LOADS") || starts(t, "POINT LOADS")) entry += "\n         " + t;
            }
            notes.other_loads.push_back(entry);
        }
    }
    return notes;
}

namespace {

// The plate model file of a generation run's log line ("DECK name",
// "KEYWORD MODEL FILE name") with its name in the run directory `dir`.
std::string written_in(const std::string& written, const std::string& dir) {
    for (const std::string_view label : {std::string_view("DECK "), std::string_view("KEYWORD MODEL FILE ")}) {
        if (!starts(written, label) || dir.empty()) continue;
        const std::string name = written.substr(label.size());
        if (name.empty() || name.front() == '/') return written;
        return std::string(label) + dir + (dir.back() == '/' ? "" : "/") + name;
    }
    return written;
}

// What analyses the deck that a generation run wrote: the same input with
// the flexible-cap switch at 1, under the same name (the analysis finds its
// deck by the base name of the results file) and in the same run directory.
void next_after_generation(std::ostream& out, const RunPlace& place) {
    if (place.dir.empty() || place.input_file.empty()) return;
    out << " To analyse the deck, set the flexible-cap switch (item 4 of the control record) from 2 to 1\n"
           " in an input data file of the same name, "
        << place.input_file << ", and run it in the same run directory:\n"
        << "     kesta PATH/" << place.input_file << " --dir " << place.dir << "\n";
}

}  // namespace

std::string format_summary(const StatusSummary& summary, const std::string& status_path,
                           const std::string& results_path, bool ended_cleanly, const RunPlace& place) {
    std::ostringstream out;
    const bool generation = !summary.plate.written.empty();
    out << " Status of the analyses (" << status_path << "):\n";
    if (summary.outcomes.empty())
        out << (generation ? "     none: the generation run of the flexible cap writes the plate model and analyses nothing\n"
                           : "     no analysis has a result line\n");
    for (const Outcome& o : summary.outcomes) {
        std::string count = std::to_string(o.count);
        out << std::string(count.size() < 6 ? 6 - count.size() : 0, ' ') << count << " x  " << o.text
            << "\n";
    }
    for (const std::string& w : summary.plate.written)
        out << " Wrote the plate model: " << written_in(w, place.dir) << "\n";
    if (generation) next_after_generation(out, place);
    if (!summary.plate.other_loads.empty()) {
        out << " Analysed with the loads of the plate deck, not their own:\n";
        for (const std::string& p : summary.plate.other_loads) out << "     " << p << "\n";
    }
    if (summary.unfinished.empty()) {
        if (summary.plate.written.empty() && ended_cleanly) out << " Every analysis completed.\n";
    } else {
        out << " Not completed:\n";
        for (const Unfinished& u : summary.unfinished) {
            out << "     " << u.what;
            if (!u.name.empty()) out << " (" << u.name << ")";
            out << ": " << u.line;
            if (u.analyses > 1) out << " (" << u.analyses << " analyses not completed)";
            out << "\n";
        }
    }
    out << " Results: " << results_path << "\n";
    return out.str();
}

}  // namespace kesta::front
