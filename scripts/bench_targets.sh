#!/usr/bin/env bash
# The speed figures of the pile loops in one call, each as a ratio measured
# in this call:
#   1. one FVEC and one STIFF of the 2,500-pile clay-over-sand group on 8
#      threads against 1, and the pieces of a cap iteration of the 250-pile
#      group: one lateral solution, one pile tangent (with and without the
#      force vector's kept solution) and one cap iteration on 1, 8 and 16
#      threads (Google Benchmark, bench/pile_bench.cpp);
#   2. whole runs of the 250- and 2,500-pile groups on 1, 8 and 16 threads:
#      the speed-up, the CPU time against one thread, the printing share
#      and the growth of the peak resident memory per pile (and against
#      BASE, run by run, when it is set);
#   3. the two-dimensional group of 50 pile rows and the 4-pile group on 1
#      and 8 threads, on a quiet machine and with BUSY_CORES (default 4)
#      cores kept busy.
#
#   bash scripts/bench_targets.sh [BUILD_DIR]      (default build-rel)
#   BASE=/work/base/build-rel bash scripts/bench_targets.sh
#
# BUILD_DIR is configured (Release, with the benchmarks) and built when it
# holds no front end or benchmark binary yet.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-rel}
if [ ! -x "$build/kesta" ] || [ ! -x "$build/kesta_bench" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTA_TESTS=OFF \
        -DKESTA_BENCH=ON >/dev/null
    cmake --build "$build" --target kesta_frontend kesta_bench >/dev/null
fi
echo "machine: $(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg)"

echo
echo "== 1. FVEC + STIFF, 2,500 piles, clay over sand"
"$build/kesta_bench" --benchmark_filter='BM_FVEC_STIFF_GROUP/piles:2500/threads:(1|8)/' \
    --benchmark_repetitions="${BENCH_REPETITIONS:-1}" --benchmark_format=csv 2>/dev/null |
    awk -F, '/^"BM_FVEC_STIFF_GROUP/ && !/_mean|_median|_stddev|_cv/ {
                 split($1, p, "threads:"); t = p[2] + 0; gsub(/"/, "", t)
                 if (!(t in best) || $3 + 0 < best[t]) best[t] = $3 + 0 }
             END { printf "  1 thread %.1f ms, 8 threads %.1f ms: %.2fx\n", best[1], best[8],
                   (best[8] > 0 ? best[1] / best[8] : 0) }'

echo
echo "== 1. the pieces of a cap iteration, 250 piles"
"$build/kesta_bench" --benchmark_filter='BM_LATERAL_SOLUTION|BM_PILE_TANGENT|BM_CAP_ITERATION' \
    --benchmark_repetitions="${BENCH_REPETITIONS:-1}" 2>/dev/null | grep '^BM_'

echo
echo "== 2. whole runs, 250 and 2,500 piles"
THREADS="1 8 16" bash "$root/scripts/bench_group.sh" "$build" 250 2500

echo
echo "== 3. small groups, quiet"
THREADS="1 8" REPEAT="${REPEAT:-3}" BASE="" bash "$root/scripts/bench_group.sh" "$build" 2d:50 4
echo
echo "== 3. small groups, ${BUSY_CORES:-4} cores kept busy"
THREADS="1 8" REPEAT="${REPEAT:-3}" BASE="" BUSY="${BUSY_CORES:-4}" BUSY_SECONDS=600 \
    bash "$root/scripts/bench_group.sh" "$build" 2d:50 4
