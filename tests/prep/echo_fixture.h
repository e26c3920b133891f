// Runs the input reader, the unit conversion and the echo on an input data
// file in the test's scratch directory, with the echo file open alone, so
// that the echo file holds exactly what the echo writes.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "io/files.h"
#include "model/run_state.h"
#include "run/steps.h"
#include "tests/support/tempdir.h"

namespace kesta::test {

inline const std::string PREP_FIXTURES = std::string(KESTA_SOURCE_DIR) + "/tests/prep/fixtures/";
inline const std::string EXAMPLES = std::string(KESTA_SOURCE_DIR) + "/examples/";

// Reads and converts `input`; returns the status word.
inline int read_input(const std::string& input) {
    io::close_all_units();
    FINPUT.set(input);
    FCURVE.set("run.crv");
    if (!io::open_unit(io::F_INPUT, input)) return -1;
    io::open_unit(io::F_RUNTM, "run.log");
    int ierr = 0;
    RDINPUT(ierr);
    if (ierr == 0) UNITCNV(ierr);
    io::close_all_units();
    return ierr;
}

// The echo of `input` (empty when reading failed), and its status word.
inline std::string echo_of(const std::string& input, int& ierr) {
    ierr = read_input(input);
    if (ierr != 0) return {};
    io::open_unit(io::F_ECHO, "run.ech");
    ECHOINP(ierr);
    io::close_all_units();
    return read_file("run.ech");
}

}  // namespace kesta::test
