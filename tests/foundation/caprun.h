// Whole runs of the rigid-cap tests in one process (IKESTA on an input
// data file in a scratch directory, the result tables left for the test to
// read), and the statics of the pile-head reactions a graphics file prints.
#pragma once

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

#include "model/input.h"
#include "model/piles.h"
#include "model/working.h"
#include "run/ikesta.h"
#include "tests/run/run_fixture.h"
#include "tests/support/reports.h"
#include "tests/support/tempdir.h"

namespace kesta::test {

// The files of a whole run that the tests read.
struct RunFiles {
    int code = -1;
    std::string status, graphics, results, log;
};

// One whole run of the input text, written as the file `input`.
inline RunFiles run_text(const std::string& input, const std::string& text) {
    TempDir dir;
    const std::filesystem::path old = std::filesystem::current_path();
    std::filesystem::current_path(dir.path());
    write_file(input, text);
    std::vector<std::string> names = names_records("run");
    names[4] = input;
    write_names(names);
    RunFiles r;
    r.code = IKESTA(KESTA_RUN_REQUEST);
    std::filesystem::current_path(old);
    r.status = read_file(dir.file("run.sta"));
    r.graphics = read_file(dir.file("run.gph"));
    r.results = read_file(dir.file("run.out"));
    r.log = read_file(dir.file("run.log"));
    return r;
}

// The input `input` of tests/foundation/fixtures/runs.
inline std::string fixture_run(const std::string& input) {
    return read_file(std::string(KESTA_SOURCE_DIR) + "/tests/foundation/fixtures/runs/" + input);
}

// One whole run of the fixture `input`, with the cap and pile tolerances of
// its first case replaced by `tol` when it is not empty.
inline RunFiles run_input(const std::string& input, const std::string& tol) {
    std::string text = fixture_run(input);
    if (!tol.empty()) {
        const std::string from = "1.0E-5 1.0E-5 ";
        const std::size_t at = text.find("\n" + from);
        if (at != std::string::npos) text.replace(at + 1, from.size(), tol + " " + tol + " ");
    }
    return run_text(input, text);
}

// The statics of the pile-head reactions of a graphics file, from line
// `at` on: their sums carried to the origin (sum F, sum M + r x F) and the
// sums of the magnitudes of the terms, per DOF; n is 6 in three dimensions
// (heads at PILEX, PILEY, PILEZ), 3 in two (a row of PNUM piles with its head
// at X = GTOP, Y = PILEYC: vertical and horizontal force, moment plus
// X Fh - Y Fv).  Not complete when a pile's record is missing.
struct Statics {
    std::array<double, 6> sum{}, scale{};
    bool complete = true;
};

inline Statics head_statics(const std::vector<std::string>& lines, std::size_t& at, std::size_t n) {
    Statics st;
    for (int i = 1; i <= NPILES; ++i) {
        const auto v = values_after(lines, "* PILE TOP DISP. AND REACT. GLOBAL", at);
        if (v.size() < 2 * n) {
            st.complete = false;
            return st;
        }
        const double* F = v.data() + n;
        double f[6] = {}, arm[3] = {};
        if (n == 3) {
            const double k = PNUM(i), X = GTOP(i), Y = PILEYC(i);
            for (std::size_t j = 0; j < 3; ++j) f[j] = k * F[j];
            arm[2] = k * (X * F[1] - Y * F[0]);
        } else {
            const double r[3] = {PILEX(i), PILEY(i), PILEZ(i)};
            for (std::size_t j = 0; j < 6; ++j) f[j] = F[j];
            arm[0] = r[1] * F[2] - r[2] * F[1];
            arm[1] = r[2] * F[0] - r[0] * F[2];
            arm[2] = r[0] * F[1] - r[1] * F[0];
        }
        const std::size_t nt = n == 3 ? 2 : 3;
        for (std::size_t j = 0; j < n; ++j) {
            const double a = j < nt ? 0.0 : arm[j - nt + (n == 3 ? 2 : 0)];
            st.sum[j] += f[j] + a;
            st.scale[j] += std::fabs(f[j]) + std::fabs(a);
        }
    }
    return st;
}

}  // namespace kesta::test
