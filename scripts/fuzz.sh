#!/usr/bin/env bash
# Builds the two fuzzing targets (clang, libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer, checked table indices) and runs each for
# SECONDS seconds:
#   kesta_fuzz      the input reader and the unit conversion, seeded with
#                   examples/; new inputs collect in build-fuzz/corpus;
#   kesta_run_fuzz  whole runs through IKESTA, on one thread, seeded with
#                   fuzz/corpus-run/ (small inputs); new inputs collect in
#                   build-fuzz/corpus-run.
# The two targets run side by side, each in its own directory with its
# output (build-fuzz/reader/fuzz.log, build-fuzz/run/fuzz.log); the final
# statistics of each are printed, and its whole output but libFuzzer's
# progress lines when it fails.  A finding is written to build-fuzz/ as
# crash-*, leak-*, timeout-* or oom-* (run-crash-* ... for whole runs) and
# fails the script.
# With REPEAT=1 the whole-run target runs every input twice and compares the
# reports of the two runs (KESTA_FUZZ_REPEAT): a run whose reports depend on
# the run before it is a finding.  Continuous integration fuzzes so.
#   scripts/fuzz.sh [SECONDS] [JOBS]    (BUILD_JOBS=n limits the build)
#   REPEAT=1 scripts/fuzz.sh [SECONDS] [JOBS]
#   scripts/fuzz.sh build               builds the two targets only
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
jobs="${2:-1}"
if ! command -v clang++ >/dev/null 2>&1 || ! ls /usr/lib/llvm-*/lib/libomp.so >/dev/null 2>&1; then
  bash scripts/install-deps.sh
fi
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi
dir=build-fuzz
CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DKESTA_FUZZ=ON -DKESTA_TESTS=OFF -DKESTA_BOUNDS_CHECK=ON -DKESTA_WERROR="$werror" \
  -DOpenMP_CXX_FLAGS=-fopenmp=libomp -DOpenMP_CXX_LIB_NAMES=omp \
  -DOpenMP_omp_LIBRARY="$(ls /usr/lib/llvm-*/lib/libomp.so 2>/dev/null | sort -V | tail -n 1)"
cmake --build "$dir" -j "${BUILD_JOBS:-$(nproc)}" --target kesta_fuzz kesta_run_fuzz
if [ "$seconds" = build ]; then exit 0; fi
mkdir -p "$dir/corpus" "$dir/corpus-run"
root="$(pwd)"
cd "$dir"
out="$(pwd)"
parallel=()
if [ "$jobs" -gt 1 ]; then parallel=(-jobs="$jobs" -workers="$jobs"); fi
export ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
mkdir -p reader run
(cd reader && exec ../kesta_fuzz "$out/corpus" "$root/examples" -artifact_prefix="$out/" \
  -max_total_time="$seconds" -max_len=16384 -timeout=10 \
  -rss_limit_mb=4096 -print_final_stats=1 "${parallel[@]}" >fuzz.log 2>&1) &
reader=$!
# A whole run reads its input once by itself to pass over expensive ones,
# then runs it; slow units are reported, a run beyond the timeout fails.
repeat=0
if [ "${REPEAT:-0}" = 1 ]; then repeat=1; fi
(cd run && KESTA_FUZZ_REPEAT="$repeat" exec ../kesta_run_fuzz "$out/corpus-run" "$root/fuzz/corpus-run" -artifact_prefix="$out/run-" \
  -max_total_time="$seconds" -max_len=12000 -timeout=60 -report_slow_units=20 \
  -rss_limit_mb=4096 -print_final_stats=1 "${parallel[@]}" >fuzz.log 2>&1) &
runs=$!
status=0
for target in kesta_fuzz:"$reader":reader/fuzz.log kesta_run_fuzz:"$runs":run/fuzz.log; do
  IFS=: read -r name pid log <<<"$target"
  if wait "$pid"; then
    mode=""
    if [ "$name" = kesta_run_fuzz ] && [ "$repeat" = 1 ]; then mode=" (every input run twice)"; fi
    echo "$name: no finding in $seconds s$mode ($out/$log)"
    grep '^stat::' "$log" || true
  else
    echo "$name: FAILED ($out/$log, without its progress lines):"
    grep -v '^#' "$log" || true
    status=1
  fi
done
exit "$status"
