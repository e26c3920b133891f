#!/usr/bin/env bash
# Builds the two fuzzing targets (clang, libFuzzer, AddressSanitizer,
# UndefinedBehaviorSanitizer, checked table indices) and runs each for
# at least SECONDS seconds and at least its floor of inputs:
#   kesta_fuzz      the input reader and the unit conversion, seeded with
#                   examples/; new inputs collect in build-fuzz/corpus;
#                   floor READER_RUNS inputs (default 20000);
#   kesta_run_fuzz  whole runs through IKESTA, on one thread, seeded with
#                   fuzz/corpus-run/ (small inputs); new inputs collect in
#                   build-fuzz/corpus-run; floor RUN_RUNS inputs (default
#                   600).
# Each target runs first until it has run its floor (libFuzzer's -runs),
# at most MAX_SECONDS (default 900), and then, when that took less than
# SECONDS, on from the inputs collected for the rest of SECONDS.  A target
# below its floor after MAX_SECONDS fails the script, naming the inputs it
# ran: on so busy a machine the fuzzing tested too little.  The floor holds
# for one job (JOBS 1); with more the targets run for SECONDS only.
# The two targets run side by side, each in its own directory with its
# output (build-fuzz/reader/fuzz.log, build-fuzz/run/fuzz.log, and
# fuzz-more.log beside it when it went on); the final statistics of each
# are printed, and its whole output but libFuzzer's progress lines when it
# fails.  A finding is written to build-fuzz/ as crash-*, leak-*,
# timeout-* or oom-* (run-crash-* ... for whole runs) and fails the script.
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
repeat=0
if [ "${REPEAT:-0}" = 1 ]; then repeat=1; fi
max_seconds="${MAX_SECONDS:-900}"
if [ "$max_seconds" -lt "$seconds" ]; then max_seconds="$seconds"; fi

# The inputs a libFuzzer log says it ran (0 when it says nothing).
executed() { sed -n 's/^stat::number_of_executed_units: *//p' "$1" | tail -n 1 | grep . || echo 0; }

# fuzz DIR FLOOR COMMAND...: runs COMMAND (a target with its arguments) in
# DIR until it has run FLOOR inputs, within MAX_SECONDS, and then, when that
# took less than SECONDS, once more (from the inputs collected) for the rest
# of SECONDS; ends with the target's status.  The inputs run and the
# seconds go to DIR/executed.
fuzz() {
  local dir="$1" floor="$2" begin=$SECONDS ran
  shift 2
  cd "$dir"
  rm -f fuzz-more.log executed
  if [ "$jobs" = 1 ]; then
    "$@" -runs="$floor" -max_total_time="$max_seconds" >fuzz.log 2>&1 || return
  else
    "$@" -max_total_time="$seconds" >fuzz.log 2>&1 || return
  fi
  ran="$(executed fuzz.log)"
  local left=$((seconds - (SECONDS - begin)))
  if [ "$jobs" = 1 ] && [ "$ran" -ge "$floor" ] && [ "$left" -gt 0 ]; then
    "$@" -max_total_time="$left" >fuzz-more.log 2>&1 || return
    ran=$((ran + $(executed fuzz-more.log)))
  fi
  echo "$ran $((SECONDS - begin))" >executed
}

(fuzz reader "${READER_RUNS:-20000}" ../kesta_fuzz "$out/corpus" "$root/examples" -artifact_prefix="$out/" \
  -max_len=16384 -timeout=10 -rss_limit_mb=4096 -print_final_stats=1 "${parallel[@]}") &
reader=$!
# A whole run reads its input once by itself to pass over expensive ones,
# then runs it; slow units are reported, a run beyond the timeout fails.
(export KESTA_FUZZ_REPEAT="$repeat"
 fuzz run "${RUN_RUNS:-600}" ../kesta_run_fuzz "$out/corpus-run" "$root/fuzz/corpus-run" -artifact_prefix="$out/run-" \
  -max_len=12000 -timeout=60 -report_slow_units=20 -rss_limit_mb=4096 -print_final_stats=1 "${parallel[@]}") &
runs=$!
status=0
for target in kesta_fuzz:"$reader":reader:"${READER_RUNS:-20000}" kesta_run_fuzz:"$runs":run:"${RUN_RUNS:-600}"; do
  IFS=: read -r name pid sub floor <<<"$target"
  if wait "$pid"; then
    mode=""
    if [ "$name" = kesta_run_fuzz ] && [ "$repeat" = 1 ]; then mode=", every input run twice"; fi
    read -r ran took <"$sub/executed"
    if [ "$jobs" != 1 ]; then
      echo "$name: no finding in $took s$mode ($out/$sub/)"
    elif [ "$ran" -lt "$floor" ]; then
      echo "$name: FAILED: only $ran inputs in $took s, below the floor of $floor ($out/$sub/fuzz*.log):" \
        "the machine was too busy for the fuzzing to test enough"
      status=1
    else
      echo "$name: no finding in $ran inputs (floor $floor) in $took s$mode ($out/$sub/fuzz*.log)"
    fi
    grep -h '^stat::' "$sub/fuzz.log" "$sub/fuzz-more.log" 2>/dev/null || true
  else
    echo "$name: FAILED ($out/$sub/fuzz*.log, without its progress lines):"
    grep -hv '^#' "$sub/fuzz.log" "$sub/fuzz-more.log" 2>/dev/null || true
    status=1
  fi
done
exit "$status"
