// Reduction factors for closely spaced piles as the three-dimensional cap
// solution recomputes them in every iteration with KGRPF = 1: GRPFY and
// GRPFZ from the geometry of the whole group (every pair of piles), then the
// combination by the direction of the cap movement; 100 to 2,500 entries on
// a grid of three diameters.  Compare with one FVEC and one STIFF of as many
// entries (pile_bench).
#include <benchmark/benchmark.h>

#include "model/input.h"
#include "model/piles.h"
#include "model/working.h"
#include "prep/grpf.h"

namespace {

using namespace kesta;

void set_up(int npiles) {
    KANTYP = 3;
    KAVGDIA = 0;
    NSECT(1) = 1;
    SDIAT(1, 1) = 12.0;
    NPILES = npiles;
    for (int i = 1; i <= npiles; ++i) {
        IPROP(i) = 1;
        PNUM(i) = 1.0;
        PILEY(i) = 36.0 * (i % 50);
        PILEZ(i) = 36.0 * (i / 50);
    }
}

void GroupFactorsOfOneIteration(benchmark::State& state) {
    set_up(static_cast<int>(state.range(0)));
    for (auto _ : state) {
        GRPFY(-1.0);
        GRPFZ(1.0);
        GRPCOMB(0.6, 0.8);
        benchmark::DoNotOptimize(PMULTP(1));
    }
    state.counters["piles"] = static_cast<double>(NPILES);
    NPILES = 0;
}

BENCHMARK(GroupFactorsOfOneIteration)->Arg(100)->Arg(500)->Arg(2500)->Unit(benchmark::kMillisecond);

}  // namespace
