// Output cost of one analysed point: ENVEWR for 2,500 pile entries of 100
// increments at print levels 0, 1 and 2, files buffered as in a run.
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "foundation/envewr.h"
#include "input/units.h"
#include "io/files.h"
#include "model/control.h"
#include "model/input.h"
#include "model/labels.h"
#include "model/results.h"
#include "model/run_state.h"
#include "model/working.h"

namespace {

using namespace kesta;

// Opening, removing and sizing all build their names here, so every step meets the same file in
// the temporary directory.
std::string path(const char* name) {
    return (std::filesystem::temp_directory_path() / name).string();
}

void setup(int npiles) {
    IUNITS = 1;
    KKIPS = 1;
    KANTYP = 3;
    UNITLBL(1, 1);
    COLHEAD(3);
    NPILES = npiles;
    NINCR(1) = 100;
    HINC(1) = 6.0;
    KAXVAR = 1;
    ILOAD = 1;
    for (int q = 1; q <= 25; ++q) LCQSEL(1, q) = 1;
    NENDCUR = 5;
    for (int g = 1; g <= npiles; ++g) {
        IPROP(g) = 1;
        // The power runs from 10^-2 to 10^2 with k and the sine gives both signs: k = 4 scales by
        // 100, k = 5 by 0.01. The printed numbers so differ in size and sign.
        for (int k = 1; k <= 26; ++k) PHDCUR(g, k) = std::sin(g * 0.37 + k) * std::pow(10.0, k % 5 - 2);
        // Nodes 4 to 104 are the 101 ends of 100 increments, so these bounds must follow NINCR(1).
        for (int n = 4; n <= 104; ++n)
            for (int q = 1; q <= 25; ++q)
                PALCUR(g, n, q) = std::cos(g * 0.11 + n * 0.07 + q) * std::pow(10.0, q % 6 - 3);
    }
    // The benchmark opens the other four files itself; this one only gets its name here.
    FENVSC.set(path("kesta-bench-env.esc"));
}

// Call this only once the units are closed and all five files exist: text still in a buffer is not
// counted, and file_size throws on a missing file.
std::uintmax_t bytes_written() {
    std::uintmax_t b = 0;
    for (const char* f : {"kesta-bench-env.out", "kesta-bench-env.gph", "kesta-bench-env.sum",
                          "kesta-bench-env.sms", "kesta-bench-env.esc"})
        b += std::filesystem::file_size(path(f));
    return b;
}

void BM_ENVEWR(benchmark::State& state) {
    setup(2500);
    // Files of an earlier run at another print level would keep their old
    // content where this level writes nothing.
    for (const char* f : {"kesta-bench-env.out", "kesta-bench-env.gph", "kesta-bench-env.sum",
                          "kesta-bench-env.sms", "kesta-bench-env.esc"})
        std::filesystem::remove(path(f));
    KENPCUR = static_cast<int>(state.range(0));
    std::uintmax_t bytes = 0;
    for (auto _ : state) {
        io::open_unit(io::F_RESLT, path("kesta-bench-env.out"), io::Records::Text, true);
        io::open_unit(io::F_GRAPH, path("kesta-bench-env.gph"), io::Records::Text, true);
        io::open_unit(io::F_SUMRY, path("kesta-bench-env.sum"), io::Records::Text, true);
        io::open_unit(io::F_SUMSC, path("kesta-bench-env.sms"), io::Records::Text, true);
        int ierr = 0;
        ENVEWR(0, 0, ierr);
        io::close_all_units();
        bytes = bytes_written();
    }
    // bytes holds the last pass alone, while the library wants the total of all passes: 40 MB a
    // pass over 5 passes is reported as 200 MB.
    state.SetBytesProcessed(static_cast<std::int64_t>(bytes) * state.iterations());
    state.counters["MB"] = static_cast<double>(bytes) / 1e6;
}
// Wall time is used because waiting for the disk does not show in CPU time.
BENCHMARK(BM_ENVEWR)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
