// Whole runs of the two-dimensional example with some of its lines
// replaced: the edits, the run, the files of a run that hold a NaN or an
// infinity, and the table rows of a run refused at reading or accepted.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <sstream>
#include <string>
#include <vector>

#include "input/endcodes.h"
#include "run/ikesta.h"
#include "tests/run/run_fixture.h"
#include "tests/support/reports.h"
#include "tests/support/tempdir.h"
#include "tests/support/text.h"

namespace kesta::test {

inline const std::string kExample = std::string(KESTA_SOURCE_DIR) + "/examples/row2d.dat";

// The example with some of its lines (1-based) replaced.
struct Edit {
    int line;
    std::string text;
};

inline std::string edited(const std::vector<Edit>& edits) {
    std::vector<std::string> lines = lines_of(read_file(kExample));
    for (const Edit& e : edits) lines.at(static_cast<std::size_t>(e.line - 1)) = e.text;
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

// The results of a run's results file from table L on (empty without it).
inline std::string results_of(const std::string& out) {
    const std::size_t k = out.find("* TABLE L *");
    return k == std::string::npos ? std::string() : out.substr(k);
}

// Lines of the example that the cases change.
constexpr int L_STEPS = 10;    // C2: TOLCAP TOLDEF FINC FINCMIN
constexpr int L_LOAD = 17;     // C9 of the case: the concentrated load
constexpr int L_PROP = 35;     // S8 read 3: increments, length, type
constexpr int L_XS_E1 = 41;    // S9 E1: the dimensions
constexpr int L_XS_E2 = 42;    // S9 E2: shear modulus, area, inertias, ..., modulus
constexpr int L_ROW2 = 30;     // S7 second row: spring, spacing, multipliers, axial load factor
constexpr int L_KIND = 12;     // C4 of the case: load type, stiffness estimation, ...
constexpr int L_NSTLEV = 19;   // C12 of the case: the count of the estimation values

inline const std::string kE1 = "610.0 584.6 0.0 0.0 0.0 0.0 0.0 0.0";
// E2 with item k (1-based) replaced.
inline std::string e2_with(int item, const std::string& v) {
    std::vector<std::string> items = {"7.7E7",    "23831.0", "1.0632E9", "1.0632E9",
                                      "0.0",      "1.637E5", "1133.0",   "1787.0",
                                      "2.0E8",    "0.0",     "0"};
    items.at(static_cast<std::size_t>(item - 1)) = v;
    std::string s;
    for (const std::string& x : items) s += (s.empty() ? "" : " ") + x;
    return s;
}

class InputValues : public ::testing::Test {
protected:
    int run(const std::string& input) {
        write_file("run.dat", input);
        write_names(names_records());
        return IKESTA(KESTA_RUN_REQUEST);
    }

    // Every file of the run that prints a NaN or an infinity.
    std::vector<std::string> files_with_nan() const { return files_with_non_finite(dir.path(), {"run.dat"}); }
    TempDir dir;
};

// ---- refused ------------------------------------------------------------------

struct Refused {
    const char* name;
    std::vector<Edit> edits;
    const char* message;  // the runtime-log line, after "     "
};

inline void PrintTo(const Refused& c, std::ostream* os) { *os << c.name; }

class InputValuesRefused : public InputValues, public ::testing::WithParamInterface<Refused> {};

// ---- accepted -----------------------------------------------------------------

struct Accepted {
    const char* name;
    std::vector<Edit> edits;
};

inline void PrintTo(const Accepted& c, std::ostream* os) { *os << c.name; }

class InputValuesAccepted : public InputValues, public ::testing::WithParamInterface<Accepted> {};

}  // namespace kesta::test
