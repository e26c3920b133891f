#!/usr/bin/env bash
# Builds the fuzzing target of the input reader and the unit conversion
# (clang, libFuzzer, AddressSanitizer, UndefinedBehaviorSanitizer, checked
# table indices) and runs it for SECONDS seconds, starting from the example
# inputs.  New inputs collect in build-fuzz/corpus; a finding is written to
# build-fuzz/ as crash-*, leak-*, timeout-* or oom-* and fails the script.
#   scripts/fuzz.sh [SECONDS] [JOBS]    (BUILD_JOBS=n limits the build)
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
cmake --build "$dir" -j "${BUILD_JOBS:-$(nproc)}" --target kesta_fuzz
mkdir -p "$dir/corpus"
cd "$dir"
parallel=()
if [ "$jobs" -gt 1 ]; then parallel=(-jobs="$jobs" -workers="$jobs"); fi
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
  ./kesta_fuzz corpus ../examples -max_total_time="$seconds" -max_len=16384 -timeout=10 \
  -rss_limit_mb=4096 -print_final_stats=1 "${parallel[@]}"
