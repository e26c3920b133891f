// Axial pile-head force with the variation of axial load: one PAXIAL call
// per iteration (side curves of three layers, tip curve, the t-z march over
// 100 increments), and the load-settlement interpolation alone.
#include <benchmark/benchmark.h>

#include "model/axial.h"
#include "model/control.h"
#include "pile/paxial.h"
#include "pile/pilewarn.h"
#include "tests/curves/axfixture.h"
#include "tests/pile/axfixture.h"

namespace {

using namespace kesta;

void pile_in_three_layers(int kaxvar) {
    test::set_axial_profile({test::AxLayer{1, 0.0, 240.0, 0.04, 4.0, 0.0, 0.01, 0.0, 0.0},
                             test::AxLayer{4, 240.0, 600.0, 0.06, 0.0, 0.6, 0.0, 0.0, 0.0},
                             test::AxLayer{3, 600.0, 1500.0, 0.07, 12.0, 0.0, 0.005, 0.0, 0.0}});
    test::axial_property(1, 1200.0, 100, 24.0, 450.0, 4.0e6);
    IPROP(1) = 1;
    GTOP(1) = 0.0;
    GFREE(1) = 0.0;
    ILSCUR(1) = -1;
    NLSGPT(1) = 3;
    LSGDSP(1, 1) = -2.0;
    LSGLOD(1, 1) = -3.0e5;
    LSGDSP(1, 3) = 2.0;
    LSGLOD(1, 3) = 5.0e5;
    PFAXL(1) = 1.0;
    KAXVAR = kaxvar;
    KINFVEC = KINFVEC_QUIET;
    KSTAT = KSTAT_NONE;
    test::march_table(1, 1, 0.002);
}

void run(benchmark::State& state, int kaxvar) {
    pile_in_three_layers(kaxvar);
    PileSlots W, Q;
    double F = 0.0;
    int ierr = 0;
    for (auto _ : state) {
        PAXIAL(1, F, 0.1, W, Q, ierr);
        benchmark::DoNotOptimize(F);
    }
    if (ierr != 0) state.SkipWithError("a lookup failed");
    if (KSTAT != KSTAT_NONE) state.SkipWithError("the march did not converge");
}

void BM_PAXIAL_march(benchmark::State& state) { run(state, 1); }
void BM_PAXIAL_curve_only(benchmark::State& state) { run(state, 0); }

BENCHMARK(BM_PAXIAL_march);
BENCHMARK(BM_PAXIAL_curve_only);

}  // namespace
