// What the status file does not tell of a run, read from its other files
// after the end message: the target-deflection searches whose last allowed
// analysis ended outside their tolerance (the runtime log and the echo; the
// status file calls that analysis "1 ANALYSIS COMPLETED") and the capacity
// warnings of every load case and combination (the results file).
#pragma once

#include <istream>
#include <string>
#include <string_view>
#include <vector>

#include "frontend/status.h"

namespace kesta::front {

// A search that reached its iteration limit outside its tolerance; the
// values as the runtime log and the echo print them.
struct SearchAtLimit {
    int load_case = 0;
    std::string name;  // of the load case
    int point = 0;     // the stiffness-estimation point
    std::string computed, target, error, tolerance;  // tolerance empty when the echo gives none
};

// The searches of the runtime log's "MAX. ITER. REACHED" lines whose error
// (in per cent) is above the tolerance of their load case in the echo (or
// whose tolerance or error cannot be read).
std::vector<SearchAtLimit> searches_at_limit(const Lines& log, std::string_view echo);

// Lists each search as an analysis of its load case that did not complete.
void add_searches(StatusSummary& summary, const std::vector<SearchAtLimit>& searches);

// The capacity warnings of a load case or combination in the results file:
// piles in bearing, in pull-out and in torsion (an apparent failure or the
// curve's maximum reached), and lateral pile solutions without closure.
struct CaseWarnings {
    std::string what;  // "LOAD CASE 1", "LOAD COMB. 2"
    std::string name;
    int bearing = 0, pullout = 0, torsion = 0, closure = 0;
};

// The cases and combinations of the results file that hold a warning, in
// file order, read from the file's stream.
std::vector<CaseWarnings> capacity_warnings(std::istream& results);

// The lines the front end prints after the summary; none without warnings.
std::string format_warnings(const std::vector<CaseWarnings>& warnings);

}  // namespace kesta::front
