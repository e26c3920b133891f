// Fuzzing target of the input reader and the unit conversion: every input is
// written as the input data file of a run, read by RDINPUT and, when it reads
// cleanly, converted by UNITCNV.  Any fault, index beyond a table (the build
// checks every index) or sanitizer report is a finding.
//
//     scripts/fuzz.sh SECONDS
#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstdio>
#include <filesystem>
#include <string>
#include <system_error>

#include "io/files.h"
#include "model/run_state.h"
#include "run/steps.h"

namespace {

namespace fs = std::filesystem;

// The run directory of this process, made before the first input.
fs::path g_dir;

std::string in_dir(const char* name) { return (g_dir / name).string(); }

void remove_dir() {
    kesta::io::close_all_units();
    std::error_code ec;
    fs::remove_all(g_dir, ec);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    std::error_code ec;
    const fs::path base =
        fs::exists("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
    g_dir = base / ("kesta-fuzz-" + std::to_string(getpid()));
    fs::create_directories(g_dir, ec);
    std::atexit(remove_dir);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    using namespace kesta;
    const std::string input = in_dir("fuzz.dat");
    if (std::FILE* f = std::fopen(input.c_str(), "wb")) {
        if (size) std::fwrite(data, 1, size, f);
        std::fclose(f);
    } else {
        return 0;
    }

    io::close_all_units();
    VERSTR.set("FUZZ");
    FINPUT.set(input);
    FECHO.set(in_dir("fuzz.ech"));
    FRESLT.set(in_dir("fuzz.out"));
    FSUMRY.set(in_dir("fuzz.sum"));
    FPLOT.set(in_dir("fuzz.plt"));
    FRUNTM.set(in_dir("fuzz.log"));
    FCURVE.set(in_dir("fuzz.crv"));
    io::open_unit(io::F_INPUT, FINPUT.trimmed());
    io::open_output(io::F_RUNTM, FRUNTM.trimmed());
    io::open_output(io::F_GRAPH, in_dir("fuzz.gph"), io::Records::Text, true);
    io::open_output(io::F_RESLT, FRESLT.trimmed(), io::Records::Text, true);
    io::open_output(io::F_SUMRY, FSUMRY.trimmed());
    io::open_output(io::F_ECHO, FECHO.trimmed());

    int IERR = 0;
    RDINPUT(IERR);
    if (IERR == 0) UNITCNV(IERR);
    io::close_all_units();
    return 0;
}
