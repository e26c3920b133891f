// Pile solution speed: one LLP3D on the elastic subgrade (code 12, a linear
// pile), soft clay, sand and straight input p-y curves at 20, 50 and 100
// increments, reported per node and iteration with the iterations to
// closure, alone and within an analysis point whose depth-only p-y blocks
// are filled; one PYCURVE over the 101 nodes of a pile in soft clay, sand
// and stiff clay, per node, with and without the blocks; one FVEC and one
// STIFF over 10 to 2,500 pile entries of 100 increments on 1, 2, 4 and 8
// threads (the count forced through the requested thread count), within an
// analysis point as the cap solution runs them, in one soil and for a
// square group in layered soil (soft clay over sand) under a cap movement
// with a twist, whose piles move unlike each other; and one loop over a
// small group of the cheapest piles on one thread and on a team, which
// shows from how many pile entries a team pays.  The pieces of a cap
// iteration of the 250-pile group in soft clay over sand: one lateral
// solution, one pile tangent (with and without the force vector's kept
// solution) and one FVEC with its STIFF on 1, 8 and 16 threads.
#include <benchmark/benchmark.h>

#include <omp.h>

#include <array>
#include <cmath>

#include "curves/pycurve.h"
#include "foundation/fvec.h"
#include "foundation/pilesum.h"
#include "input/rdinput.h"
#include "model/axial.h"
#include "model/control.h"
#include "model/pycache.h"
#include "model/run_state.h"
#include "pile/llp3d.h"
#include "pile/node.h"
#include "pile/paxial.h"
#include "pile/piltran.h"
#include "run/steps.h"
#include "tests/pile/axfixture.h"
#include "tests/pile/pilefixture.h"

namespace {

using namespace kesta;

enum Soil { ELASTIC = 0, SOFT_CLAY = 1, SAND = 2, INPUT_CURVES = 3, CLAY_OVER_SAND = 4, STIFF_CLAY = 5 };

const char* soil_name(int soil) {
    switch (soil) {
        case ELASTIC: return "elastic subgrade (code 12)";
        case SOFT_CLAY: return "soft clay";
        case SAND: return "sand";
        case CLAY_OVER_SAND: return "soft clay over sand";
        case STIFF_CLAY: return "stiff clay with free water";
        default: return "input p-y curves";
    }
}

// Piles 1..npiles of one property of n increments on a grid, vertical,
// fixed heads, on one soil layer.
void set_up(int soil, int n, int npiles) {
    CLRINPUT();
    CLRRUN();
    test::pile_defaults();
    test::head_curve_defaults();
    test::SoilLayer layer{1, 0.0, 5000.0, 0.0, 0.04, 5.0, 0.02, 0.5};
    if (soil == ELASTIC) layer = test::SoilLayer{12, 0.0, 5000.0, 50.0, 0.04, 0.0, 0.02, 0.0};
    if (soil == SAND) layer = test::SoilLayer{4, 0.0, 5000.0, 90.0, 0.04, 0.0, 0.0, 0.0, 0.6};
    if (soil == STIFF_CLAY) layer = test::SoilLayer{2, 0.0, 5000.0, 400.0, 0.04, 12.0, 0.006, 0.0};
    if (soil == CLAY_OVER_SAND) {
        test::set_profile({test::SoilLayer{1, 0.0, 240.0, 0.0, 0.04, 5.0, 0.02, 0.5},
                           test::SoilLayer{4, 240.0, 5000.0, 90.0, 0.04, 0.0, 0.0, 0.0, 0.6}});
    } else {
        test::set_profile({layer});
    }
    test::set_uniform(1, 1200.0, n, 3.0e10);
    test::set_linear_pyset(1, {0.0, 5000.0}, {500.0, 1500.0});
    test::set_curve(LSUDSP, LSULOD, NLSUPT, 1, {{-1.0, -2.0e5}, {0.0, 0.0}, {0.2, 9.0e4}, {1.0, 2.5e5}});
    test::set_curve(TRUROT, TRUTRQ, NTRUPT, 1, {{-1.0, -5.0e7}, {0.0, 0.0}, {0.01, 4.0e6}, {1.0, 5.0e7}});
    NPILES = npiles;
    for (int i = 1; i <= npiles; ++i) {
        test::set_pile3d(i, 1, 12.0, soil == INPUT_CURVES ? 1 : 0);
        PILEY(i) = 36.0 * (i % 50);
        PILEZ(i) = 36.0 * (i / 50);
        PBETA(i) = std::acos(-1.0) / 2.0;
        ICONN(i) = ICONNZ(i) = 2;
        ILSCUR(i) = ITRCUR(i) = 1;
    }
    TOLDEF = 1.0e-5;
    MAXITP = 100;
}

void llp(int pile, int& ierr) {
    double V1, V2, M1, M2;
    const std::array<double, 6> dloc{};
    const std::array<double, 36> tmat{};
    PileSlots axd, axf;
    LLP3D(pile, 0.5, 0.0, 0.3, 0.0, 1.0e5, 0.0, V1, V2, M1, M2, ierr, dloc, tmat, axd, axf,
          PileAsk{});
    benchmark::DoNotOptimize(V1);
}

// Iterations to closure: the smallest MAXITP under which the pile closes.
int iterations_to_closure() {
    const int saved = MAXITP;
    int it = 1;
    for (; it <= saved; ++it) {
        MAXITP = it;
        KSTAT = KSTAT_NONE;
        int ierr = 0;
        llp(1, ierr);
        if (KSTAT == KSTAT_NONE) break;
    }
    MAXITP = saved;
    KSTAT = KSTAT_NONE;
    return it;
}

// One LLP3D per iteration, alone (point false) or within one analysis
// point, where the pile's depth-only p-y block is filled by the first call
// and read by every later one, as in the cap solution's force and
// stiffness evaluations.
void run_llp3d(benchmark::State& state, bool point) {
    const int soil = static_cast<int>(state.range(0));
    const int n = static_cast<int>(state.range(1));
    set_up(soil, n, 1);
    const int iters = iterations_to_closure();
    PYBLOCKS(point ? 1 : 0);
    for (auto _ : state) {
        int ierr = 0;
        llp(1, ierr);
    }
    PYBLOCKS(0);
    state.counters["iterations"] = iters;
    state.counters["ns_per_node_iter"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * (n + 1) * iters,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(soil_name(soil));
}

void BM_LLP3D(benchmark::State& state) { run_llp3d(state, false); }
void BM_LLP3D_POINT(benchmark::State& state) { run_llp3d(state, true); }
BENCHMARK(BM_LLP3D)
    ->ArgsProduct({{ELASTIC, SOFT_CLAY, SAND, INPUT_CURVES}, {20, 50, 100}})
    ->ArgNames({"soil", "n"})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LLP3D_POINT)
    ->ArgsProduct({{ELASTIC, SOFT_CLAY, SAND, INPUT_CURVES}, {20, 50, 100}})
    ->ArgNames({"soil", "n"})
    ->Unit(benchmark::kMicrosecond);

// One p-y evaluation of the 101 nodes of a pile, per node: the generators
// (blocks 0) or the read-back of the filled block (blocks 1).
void BM_PYCURVE(benchmark::State& state) {
    const int soil = static_cast<int>(state.range(0));
    const bool blocks = state.range(1) != 0;
    set_up(soil, 100, 1);
    const int nodes = 101;
    std::array<double, 101> Y{}, ES{}, SMY{}, SMZ{}, FSM{}, P{};
    for (int i = 0; i < nodes; ++i) Y[static_cast<std::size_t>(i)] = 0.4 * std::exp(-i / 15.0);
    PYBLOCKS(blocks ? 1 : 0);
    for (auto _ : state) {
        int ierr = 0;
        PYCURVE(1, ierr, 1, 1, Y, ES, SMY, SMZ, FSM, P);
        benchmark::DoNotOptimize(ES);
    }
    PYBLOCKS(0);
    state.counters["ns_per_node"] = benchmark::Counter(
        static_cast<double>(state.iterations()) * nodes,
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.SetLabel(soil_name(soil));
}
BENCHMARK(BM_PYCURVE)
    ->ArgsProduct({{SOFT_CLAY, SAND, STIFF_CLAY}, {0, 1}})
    ->ArgNames({"soil", "blocks"})
    ->Unit(benchmark::kMicrosecond);

// One FVEC and one STIFF over npiles entries of 100 increments.
void BM_FVEC_STIFF(benchmark::State& state) {
    const int npiles = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    set_up(SOFT_CLAY, 100, npiles);
    NTHUSR = threads;
    // Small cap rotations: every pile head moves nearly alike, so the piles
    // cost the same and the blocks of the threads weigh the same.
    const std::array<double, 6> u{0.05, 0.3, -0.2, 1.0e-6, -2.0e-6, 1.5e-6};
    std::array<double, 6> F{};
    std::array<double, 36> K{};
    const PyPoint point;
    for (auto _ : state) {
        int ierr = 0;
        FVEC(F, u, ierr, PileAsk{});
        STIFF(K, u, ierr, PileAsk{});
        benchmark::DoNotOptimize(F);
        benchmark::DoNotOptimize(K);
    }
    state.counters["threads"] = TEAMSIZE(threads, npiles, 0);
}
BENCHMARK(BM_FVEC_STIFF)
    ->ArgsProduct({{10, 100, 250, 1000, 2500}, {1, 2, 4, 8}})
    ->ArgNames({"piles", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

// One STIFF over 100 soft-clay entries of 100 increments on one thread: the
// tangent of the plain iteration (thirteen nonlinear solutions a pile) and
// the secant tangent an iteration takes after a Newton correction that did
// not contract (one, then twelve linear ones on that solution's springs).
void BM_STIFF_SECANT(benchmark::State& state) {
    const bool secant = state.range(0) == 1;
    set_up(SOFT_CLAY, 100, 100);
    NTHUSR = 1;
    const std::array<double, 6> u{0.05, 0.3, -0.2, 1.0e-6, -2.0e-6, 1.5e-6};
    std::array<double, 36> K{};
    const PyPoint point;
    for (auto _ : state) {
        int ierr = 0;
        STIFF(K, u, ierr, PileAsk{.tangent = secant ? Tangent::Secant : Tangent::Plain});
        benchmark::DoNotOptimize(K);
    }
}
BENCHMARK(BM_STIFF_SECANT)->Arg(0)->Arg(1)->ArgName("secant")->Unit(benchmark::kMillisecond);

// A square group of npiles entries (rows of ceil(sqrt(npiles)) piles three
// diameters apart, centred on the origin) in soft clay over sand, and the
// cap movement of its benchmarks: moved sideways, pushed down, tilted and
// twisted.
const std::array<double, 6> GROUP_MOVE{0.1, 0.4, 0.2, 2.0e-4, 1.0e-4, -1.0e-4};
void set_up_group(int npiles) {
    set_up(CLAY_OVER_SAND, 100, npiles);
    const int side = static_cast<int>(std::ceil(std::sqrt(static_cast<double>(npiles))));
    const double spacing = 36.0, centre = 0.5 * (side - 1) * spacing;
    for (int i = 1; i <= npiles; ++i) {
        PILEY(i) = spacing * ((i - 1) % side) - centre;
        PILEZ(i) = spacing * ((i - 1) / side) - centre;
    }
}

// The head displacements of pile entry i of the group under GROUP_MOVE.
Vec6 group_head(int i) {
    Mat6 ET, E, RT, R;
    PILTRAN(i, ET, E, RT, R);
    return mul6(E, GROUP_MOVE);
}

// One lateral solution (LLP3D) of the corner pile of the 250-pile group at
// its head displacements under the group's cap movement, within an
// analysis point, with the axial force of its axial solution.
void BM_LATERAL_SOLUTION(benchmark::State& state) {
    set_up_group(250);
    const PyPoint point;
    Mat6 ET, E, RT, R;
    PILTRAN(1, ET, E, RT, R);
    const Vec6 d = mul6(R, group_head(1));
    int ierr = 0;
    double P = 0.0;
    PileSlots W, Q;
    PAXIAL(1, P, d[0], W, Q, ierr);
    node_rows(1, ierr);
    for (auto _ : state) {
        double V1, V2, M1, M2;
        LLP3D(1, d[1], -d[5], d[2], d[4], P, 0.0, V1, V2, M1, M2, ierr, d, RT, W, Q, PileAsk{});
        benchmark::DoNotOptimize(V1);
    }
    if (ierr != 0) state.SkipWithError("a pile solution failed");
    state.counters["closed"] = KSTAT == KSTAT_NONE ? 1 : 0;
}
BENCHMARK(BM_LATERAL_SOLUTION)->Unit(benchmark::kMicrosecond);

// One pile's part in a cap iteration of the 250-pile group: its force at
// the state (PILEFRC) and its plain tangent (PILESTF), the tangent alone
// (reuse 0: thirteen lateral solutions, the first at the state) or taking
// the force vector's kept solution (reuse 1, as STIFF after FVEC).
void BM_PILE_TANGENT(benchmark::State& state) {
    const bool reuse = state.range(0) == 1;
    set_up_group(250);
    const PyPoint point;
    const Vec6 uh = group_head(1);
    for (auto _ : state) {
        int ierr = 0;
        // A force vector of its own for every iteration.
        LLPSTAMP = ++NLLPST;
        Vec6 F{};
        Mat6 K{};
        PILEFRC(1, F, uh, ierr, PileAsk{}, nullptr, reuse ? LlpReuse::Keep : LlpReuse::None);
        PILESTF(1, K, uh, ierr, PileAsk{}, reuse ? LlpReuse::Keep : LlpReuse::None);
        if (ierr != 0) state.SkipWithError("a pile solution failed");
        benchmark::DoNotOptimize(F);
        benchmark::DoNotOptimize(K);
    }
}
BENCHMARK(BM_PILE_TANGENT)->Arg(0)->Arg(1)->ArgName("reuse")->Unit(benchmark::kMicrosecond);

// One FVEC and one STIFF of the square group of npiles entries under the
// group's cap movement (BM_CAP_ITERATION: the 250-pile group on 1, 8 and
// 16 threads, one cap iteration of the rigid cap's plain iteration).
void BM_FVEC_STIFF_GROUP(benchmark::State& state) {
    const int npiles = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    set_up_group(npiles);
    NTHUSR = threads;
    const std::array<double, 6> u = GROUP_MOVE;
    std::array<double, 6> F{};
    std::array<double, 36> K{};
    const PyPoint point;
    for (auto _ : state) {
        int ierr = 0;
        FVEC(F, u, ierr, PileAsk{});
        STIFF(K, u, ierr, PileAsk{});
        if (ierr != 0) state.SkipWithError("a pile solution failed");
        benchmark::DoNotOptimize(F);
        benchmark::DoNotOptimize(K);
    }
    state.counters["threads"] = TEAMSIZE(threads, npiles, 0);
    state.counters["closed"] = KSTAT == KSTAT_NONE ? 1 : 0;
    state.SetLabel(soil_name(CLAY_OVER_SAND));
}
BENCHMARK(BM_FVEC_STIFF_GROUP)
    ->ArgsProduct({{250, 2500}, {1, 2, 4, 8}})
    ->ArgNames({"piles", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();
void BM_CAP_ITERATION(benchmark::State& state) { BM_FVEC_STIFF_GROUP(state); }
BENCHMARK(BM_CAP_ITERATION)
    ->ArgsProduct({{250}, {1, 8, 16}})
    ->ArgNames({"piles", "threads"})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->MeasureProcessCPUTime();

}  // namespace

// Where a pile loop's work pays for a team: one loop over 4 to 128 pile
// entries of the cheapest kind the analysis meets (a linear pile of 20
// increments on the elastic subgrade, one PILEFRC each, as the force vector
// of a cap iteration evaluates it), on the calling thread alone and on a
// team of 2, 4 and 8 (the loop frame itself, without the threshold of the
// thread-count rule).  Run it once with OMP_WAIT_POLICY=active and once
// with passive: the ratio of a team's time to the single thread's, per
// group size, is what sets PARALLEL_MIN_PILES (io/region.h).
void BM_PILE_LOOP_SMALL(benchmark::State& state) {
    const int npiles = static_cast<int>(state.range(0));
    const int threads = static_cast<int>(state.range(1));
    set_up(ELASTIC, 20, npiles);
    const std::array<double, 6> u{0.05, 0.3, -0.2, 1.0e-6, -2.0e-6, 1.5e-6};
    std::array<double, 6> sum{};
    int ierr = 0;
    for (auto _ : state) {
        pile_loop(
            npiles, threads, npiles,
            [&](int i) {
                Mat6 ET, E, RT, R;
                PILTRAN(i, ET, E, RT, R);
                const Vec6 uh = mul6(E, u);
                Vec6 Fh{};
                PILEFRC(i, Fh, uh, ierr, PileAsk{});
                PILESUM(i).v[0] = Fh[0];
            },
            [&](int i) { sum[0] += PILESUM(i).v[0]; });
        benchmark::DoNotOptimize(sum);
    }
    if (ierr != 0) state.SkipWithError("a pile solution failed");
}
BENCHMARK(BM_PILE_LOOP_SMALL)
    ->ArgsProduct({{4, 8, 16, 32, 64, 128}, {1, 2, 4, 8}})
    ->ArgNames({"piles", "threads"})
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime();
