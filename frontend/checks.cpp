// The searches that ended at their iteration limit outside their tolerance
// and the capacity warnings of the cases, read from the runtime log, the
// echo and the results file after a run (see checks.h).
#include "frontend/checks.h"

#include <algorithm>
#include <cstdlib>
#include <istream>
#include <map>
#include <sstream>
#include <string_view>

#include "frontend/text.h"

namespace kesta::front {

namespace {


// The word after `label` in a line ("" when the line holds no label).
std::string word_after(std::string_view line, std::string_view label) {
    const std::size_t k = line.find(label);
    if (k == std::string_view::npos) return {};
    std::istringstream in{std::string(line.substr(k + label.size()))};
    std::string w;
    in >> w;
    return w;
}

// A number as printed; false when the text is none (a field of asterisks).
bool number(const std::string& text, double& v) {
    if (text.empty()) return false;
    char* end = nullptr;
    v = std::strtod(text.c_str(), &end);
    return end == text.c_str() + text.size();
}

// The tolerance (per cent) of the target search of each load case in the
// echo, as printed.
std::map<int, std::string> tolerances(std::string_view echo) {
    std::map<int, std::string> tol;
    int lc = 0;
    for (std::string_view raw : lines_of(echo)) {
        const std::string line = trimmed(raw);
        if (starts(line, "LOAD CASE    :"))
            lc = std::atoi(line.substr(14).c_str());
        else if (starts(line, "LOAD COMB"))
            lc = 0;
        else if (lc > 0 && starts(line, "TOLERANCE (%)  ="))
            tol[lc] = word_after(line, "=");
    }
    return tol;
}

// Where a warning of the results file counts, or null for no warning.
int* counter_of(std::string_view line, CaseWarnings& w) {
    if (line.find("** WARNING **") == std::string::npos) return nullptr;
    if (line.find("NO CLOSURE OF A LLP") != std::string::npos) return &w.closure;
    // The per-pile lines of the warning scratch, not the lines that sum
    // them up ("SOME PILES MAY FAIL IN BEARING!").
    if (line.find("PILE GROUP") == std::string::npos) return nullptr;
    if (line.find("IN BEARING") != std::string::npos) return &w.bearing;
    if (line.find("IN PULL OUT") != std::string::npos || line.find("IN PULLOUT") != std::string::npos)
        return &w.pullout;
    if (line.find("IN TORSION") != std::string::npos) return &w.torsion;
    return nullptr;
}

// The load case number of a summary entry, or 0 for any other entry
// (combinations and envelopes follow the cases).
int case_number(const Unfinished& u) {
    if (!starts(u.what, "LOAD CASE ") || u.what.find("ENV") != std::string::npos) return 0;
    return std::atoi(u.what.c_str() + 10);
}

}  // namespace

std::vector<SearchAtLimit> searches_at_limit(const Lines& lines, std::string_view echo) {
    const std::map<int, std::string> tol = tolerances(echo);
    std::vector<SearchAtLimit> out;
    Heading h;
    int lc = 0, point = 0;
    for (std::size_t k = 0; k < lines.size(); ++k) {
        const std::string_view line = lines[k];
        if (heading_at(lines, k, h)) {
            lc = h.combination ? 0 : h.number;
            point = 0;
        } else if (line.find("STIFFNESS ESTIMATION, POINT :") != std::string::npos) {
            point = std::atoi(word_after(line, "POINT :").c_str());
        } else if (lc > 0 && line.find("MAX. ITER. REACHED") != std::string::npos) {
            SearchAtLimit s{lc, h.name, point, word_after(line, "COMPUTED DEF.:"),
                            word_after(line, "TARGET DEF.:"), word_after(line, "ERROR(%):"), {}};
            const auto t = tol.find(lc);
            if (t != tol.end()) s.tolerance = t->second;
            double error = 0.0, limit = 0.0;
            if (number(s.error, error) && number(s.tolerance, limit) && !(error > limit)) continue;
            out.push_back(s);
        }
    }
    return out;
}

void add_searches(StatusSummary& summary, const std::vector<SearchAtLimit>& searches) {
    for (const SearchAtLimit& s : searches) {
        std::string line = "SEARCH AT ITS ITERATION LIMIT, POINT " + std::to_string(s.point) +
                           ": COMPUTED DEF. " + s.computed + ", TARGET DEF. " + s.target +
                           ", ERROR " + s.error + " %";
        line += s.tolerance.empty() ? ", NO TOLERANCE IN THE ECHO" : " > TOLERANCE " + s.tolerance + " %";
        std::vector<Unfinished>& list = summary.unfinished;
        const std::string what = "LOAD CASE " + std::to_string(s.load_case);
        const auto same = std::find_if(list.begin(), list.end(),
                                       [&](const Unfinished& u) { return u.what == what; });
        if (same != list.end()) {
            ++same->analyses;
            continue;
        }
        const auto later = std::find_if(list.begin(), list.end(), [&](const Unfinished& u) {
            const int n = case_number(u);
            return n == 0 || n > s.load_case;
        });
        list.insert(later, Unfinished{what, s.name, line, 1});
    }
}

std::vector<CaseWarnings> capacity_warnings(std::istream& results) {
    std::vector<CaseWarnings> out;
    CaseWarnings current;
    bool open = false;
    auto close = [&] {
        if (open && current.bearing + current.pullout + current.torsion + current.closure > 0)
            out.push_back(current);
    };
    // The file is read a line at a time (it grows with the piles), with
    // the line after it at hand for a heading's name.
    const auto next = [&](std::string& line) {
        if (!std::getline(results, line)) return false;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        return true;
    };
    std::string line[2];
    Lines two;
    bool more = next(line[0]);
    Heading h;
    while (more) {
        more = next(line[1]);
        two.clear();
        two.push_back(line[0]);
        if (more) two.push_back(line[1]);
        if (heading_at(two, 0, h)) {
            close();
            current = CaseWarnings{what_of(h), h.name};
            open = true;
        } else if (int* count = open ? counter_of(line[0], current) : nullptr) {
            ++*count;
        }
        if (more) std::swap(line[0], line[1]);
    }
    close();
    return out;
}

std::string format_warnings(const std::vector<CaseWarnings>& warnings) {
    if (warnings.empty()) return {};
    std::ostringstream out;
    out << " Capacity warnings in the results file:\n";
    for (const CaseWarnings& w : warnings) {
        out << "     " << w.what;
        if (!w.name.empty()) out << " (" << w.name << ")";
        out << ":";
        const char* sep = " ";
        const auto item = [&](int n, const char* what) {
            if (n == 0) return;
            out << sep << n << " " << what;
            sep = ", ";
        };
        item(w.bearing, "in bearing");
        item(w.pullout, "in pull-out");
        item(w.torsion, "in torsion");
        item(w.closure, "without closure of the lateral pile solution");
        out << "\n";
    }
    return out.str();
}


}  // namespace kesta::front
