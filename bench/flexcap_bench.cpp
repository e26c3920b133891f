// The flexible cap: generated plate models of n x n eight-node elements on
// a square grid of linear fixed-head piles, one load step at full load.
// The whole plate analysis (with its iteration count), and its parts on
// the loaded model: one element pass with the pile terms, one frontal
// solution, and the file output of a step (tables, stress recovery, step
// block).  Arguments: elements per side, piles.  The whole analysis
// reports the bytes its sized plate tables held (table_MB).
#include <benchmark/benchmark.h>

#include <cmath>
#include <filesystem>
#include <string>

#include "flexcap/flexcap.h"
#include "flexcap/plate.h"
#include "io/files.h"
#include "io/records.h"
#include "model/control.h"
#include "model/input.h"
#include "model/run_state.h"
#include "model/working.h"
#include "tests/flexcap/pile_grid.h"

namespace {

using namespace kesta;

// A run directory of its own in the temporary directory.
class BenchDir {
public:
    BenchDir() {
        namespace fs = std::filesystem;
        path_ = fs::temp_directory_path() / "kesta_bench_flexcap";
        fs::create_directories(path_);
        old_ = fs::current_path();
        fs::current_path(path_);
    }
    ~BenchDir() {
        std::error_code ec;
        std::filesystem::current_path(old_, ec);
    }

private:
    std::filesystem::path path_, old_;
};

// npiles (a square number) vertical fixed-head piles on a square grid under
// a 300 x 300 cap of n x n elements, on straight curves; the deck generated.
bool model(int n, int npiles) {
    const int side = static_cast<int>(std::lround(std::sqrt(npiles)));
    const double L = 300.0;
    test::pile_grid(side, L);
    FRESLT.set("bench.out");
    CAPLEN = CAPWID = CAPWIDIN = L;
    CAPTHK = 30.0;
    FCXREF = FCYREF = 0.0;
    FCNX = FCNY = n;
    FCEMOD = 4.0e6;
    FCPOIS = 0.2;
    FINC = 1.0, FINCMIN = 0.1, MAXITF = 20, TOLCAP = 1e-4;
    int ierr = 0;
    SLABDECK({1.0e6, 5.0e4, -3.0e4, 0.0, 2.0e6, -1.0e6}, ierr);
    return ierr == 0;
}

void whole(benchmark::State& state) {
    BenchDir dir;
    if (!model(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) {
        state.SkipWithError("model not generated");
        return;
    }
    int ierr = 0;
    PlateEnd end;
    for (auto _ : state) SLABFE(ierr, end);
    if (ierr != 0 || end.failed) state.SkipWithError("plate analysis refused or not converged");
    state.counters["steps"] = end.step - 1;
    state.counters["last_iters"] = end.iter;
    state.counters["table_MB"] = static_cast<double>(SLABBYTES()) / (1024.0 * 1024.0);
    SLABFREE();
}

// The loaded model after one analysis, with its files open again.
bool loaded(benchmark::State& state) {
    if (!model(static_cast<int>(state.range(0)), static_cast<int>(state.range(1)))) return false;
    int ierr = 0;
    PlateEnd end;
    SLABFE(ierr, end);
    if (ierr != 0) return false;
    io::open_unit(F_PLPRT, "bench.fcr");
    io::open_unit(F_PLSTEP, "bench.fcs");
    io::open_unit(F_PLEQN, io::PLATE_EQN_SCRATCH, io::Records::Raw);
    io::open_unit(F_PLREC, io::PLATE_REC_SCRATCH, io::Records::Raw);
    io::open_unit(F_PLAUX, io::PLATE_AUX_SCRATCH, io::Records::Raw);
    io::rewind_records(F_PLREC);
    TSDIS.fill(0.0);
    return true;
}

enum Phase { ELEMENTS, SOLUTION, RESULTS };

// One phase of an iteration on the loaded model, repeated.
void phase(benchmark::State& state, Phase which) {
    BenchDir dir;
    if (!loaded(state)) {
        state.SkipWithError("plate analysis refused");
        return;
    }
    int ierr = 0, singular = 0;
    ELOAD.fill_rows(0.0, 1, NELEM);
    SLABSTIF(ierr, SLABPILE);
    for (auto _ : state) {
        if (which == ELEMENTS) {
            io::rewind_records(F_PLREC);
            ELOAD.fill_rows(0.0, 1, NELEM);
            SLABSTIF(ierr, SLABPILE);
        } else if (which == SOLUTION) {
            FRSOLVE(DSDIS, REACT, ierr, singular);
        } else {
            io::rewind_records(F_PLREC);
            SLABDSP(1, 1.0, ASDIS, REACT);
            SLABSTR(2, ASDIS, ierr);
        }
    }
    for (int u : {int(F_PLPRT), int(F_PLSTEP), int(F_PLEQN), int(F_PLREC), int(F_PLAUX)}) io::close_unit(u);
}

void element_pass(benchmark::State& state) { phase(state, ELEMENTS); }
void solution(benchmark::State& state) { phase(state, SOLUTION); }
void step_results(benchmark::State& state) { phase(state, RESULTS); }

void meshes(benchmark::internal::Benchmark* b) {
    for (int n : {4, 10, 20, 30})
        for (int piles : {4, 25, 100}) b->Args({n, piles});
    b->Unit(benchmark::kMillisecond);
}

// Finer meshes, up to 48 x 48 elements, under nine piles.
void fine_meshes(benchmark::internal::Benchmark* b) {
    for (int n : {10, 30, 48}) b->Args({n, 9});
    b->Unit(benchmark::kMillisecond);
}

}  // namespace

BENCHMARK(whole)->Name("BM_flexcap_analysis")->Apply(meshes);
BENCHMARK(whole)->Name("BM_flexcap_analysis_fine")->Apply(fine_meshes)->Iterations(1);
BENCHMARK(element_pass)->Name("BM_flexcap_element_pass")->Apply(meshes);
BENCHMARK(solution)->Name("BM_flexcap_frsolve")->Apply(meshes);
BENCHMARK(step_results)->Name("BM_flexcap_step_results")->Apply(meshes);
