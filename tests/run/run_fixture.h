// A run set up in the test's scratch directory: "Names.dat" naming the
// files run.<ext> (records 5 to 27) and a small input data file that every
// reader accepts (two titles and the ten sections that are always present,
// all counts zero).
#pragma once

#include <algorithm>
#include <array>
#include <filesystem>
#include <string>
#include <vector>

#include "io/files.h"
#include "model/run_state.h"
#include "tests/support/tempdir.h"

namespace kesta::test {

// The extension of the input data file of a test run.
inline constexpr const char* INPUT_EXT = ".dat";

// The extension of a file of the run: its row's in io::RUN_FILES, INPUT_EXT
// for the input data file.
inline std::string run_ext(const io::RunFile& file) { return *file.ext == '\0' ? INPUT_EXT : file.ext; }
inline std::string run_ext(int unit) { return run_ext(io::run_file(unit)); }

// Extensions of records 5 to 27, in record order.
inline const std::array<std::string, io::RUN_FILE_COUNT> RUN_EXT = [] {
    std::array<std::string, io::RUN_FILE_COUNT> ext;
    for (std::size_t k = 0; k < ext.size(); ++k) ext[k] = run_ext(io::RUN_FILES[k]);
    return ext;
}();

inline constexpr const char* MINIMAL_INPUT =
    "SMALL RUN\n"
    "NO PILES\n"
    "CONTROL\n"
    "2 2 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0 0\n"
    "PILE CAP\n"
    "0 0 0 0 0 0\n"
    "LOAD CASES\n"
    "0 0 0 0 0\n"
    "LOAD COMBINATIONS\n"
    "0 0 0 0 0\n"
    "DISTRIBUTED LOADS\n"
    "0\n"
    "PILE ARRANGEMENT\n"
    "0\n"
    "PILE PROPERTIES\n"
    "0\n"
    "CROSS SECTIONS\n"
    "0\n"
    "SOIL LAYERS\n"
    "0\n"
    "CURVE SETS\n"
    "0\n";

// The records of "Names.dat" for files base.<ext>.
inline std::vector<std::string> names_records(const std::string& base = "run") {
    std::vector<std::string> r = {"KESTA TEST", "input", "directory", "TEST"};
    for (const std::string& ext : RUN_EXT) r.push_back(base + ext);
    return r;
}

inline void write_names(const std::vector<std::string>& records, const std::string& eol = "\n") {
    std::string text;
    for (const std::string& r : records) text += r + eol;
    write_file(io::NAMES_LIST, text);
}

// "Names.dat" and the input data file of a run in the current directory.
inline void prepare_run(const std::string& base = "run") {
    write_names(names_records(base));
    write_file(base + INPUT_EXT, MINIMAL_INPUT);
}

// A moment-curvature report of LONG_REPORT_LINES lines "M": the run copies
// it into the echo, polling its stop request, for as long as a test needs to
// act during a run.
inline constexpr std::size_t LONG_REPORT_LINES = 1'000'000;
inline std::string long_report() {
    std::string report;
    report.reserve(2 * LONG_REPORT_LINES);
    for (std::size_t k = 0; k < LONG_REPORT_LINES; ++k) report += "M\n";
    return report;
}

// Every regular file of a directory, by name.
inline std::vector<std::string> files_in(const std::filesystem::path& dir) {
    std::vector<std::string> names;
    for (const auto& e : std::filesystem::directory_iterator(dir))
        if (e.is_regular_file()) names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

}  // namespace kesta::test
