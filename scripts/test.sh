#!/usr/bin/env bash
# Builds KESTA and runs its tests.
#   scripts/test.sh          every test but the fine runs (below), bounds-checked build
#   scripts/test.sh asan     the same under AddressSanitizer and UndefinedBehaviorSanitizer
#   scripts/test.sh tsan     the parallel tests under ThreadSanitizer (clang, LLVM OpenMP, archer)
#   scripts/test.sh shuffle  the whole test binary in one process, in shuffled order, once per
#                            seed of SEEDS (default "1 2 3 4 5"), the seeds side by side
#   scripts/test.sh fine     the runs too long for the unit suite (ctest label "fine": the
#                            flexible-cap example at 48 x 48 elements, the shards of the
#                            rigid cap's sweep), side by side, bounds-checked build
#   scripts/test.sh clang    the front-end tests (FILTER, default "Frontend*") built with clang
#                            and LLVM's OpenMP runtime, which aborts where GCC's exits,
#                            bounds-checked build
# JOBS=n limits the build and ctest to n processes (default: every core).
# The test sources compile without optimisation and with line tables only
# (the engine keeps the build type's flags): a quicker build, same tests.
set -euo pipefail
cd "$(dirname "$0")/.."
mode="${1:-plain}"

# Installs what the build and the tests need only when something is missing.
need_deps=no
for tool in cmake ninja g++ nm python3; do
  command -v "$tool" >/dev/null 2>&1 || need_deps=yes
done
[ -e /usr/include/gtest/gtest.h ] || need_deps=yes
[ -e /usr/include/benchmark/benchmark.h ] || need_deps=yes
if [ "$mode" = tsan ]; then
  command -v clang++ >/dev/null 2>&1 || need_deps=yes
  ls /usr/lib/llvm-*/lib/libarcher.so >/dev/null 2>&1 || need_deps=yes
fi
if [ "$mode" = clang ]; then
  command -v clang++ >/dev/null 2>&1 || need_deps=yes
  ls /usr/lib/llvm-*/lib/libomp.so >/dev/null 2>&1 || need_deps=yes
fi
if [ "$need_deps" = yes ]; then bash scripts/install-deps.sh; fi
jobs="${JOBS:-$(nproc)}"
test_flags="-DKESTA_TEST_CXXFLAGS=-O0;-g1"
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi

case "$mode" in
  plain)
    dir=build-test
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DKESTA_BOUNDS_CHECK=ON -DKESTA_WERROR="$werror" -DKESTA_BENCH=ON "$test_flags"
    cmake --build "$dir" -j "$jobs"
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" -LE fine
    ;;
  fine)
    dir=build-test
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DKESTA_BOUNDS_CHECK=ON -DKESTA_WERROR="$werror" -DKESTA_BENCH=ON "$test_flags"
    cmake --build "$dir" -j "$jobs" --target kesta_tests
    ctest --test-dir "$dir" --output-on-failure -j "$jobs" -L fine
    ;;
  shuffle)
    dir=build-test
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DKESTA_BOUNDS_CHECK=ON -DKESTA_WERROR="$werror" -DKESTA_BENCH=ON "$test_flags"
    cmake --build "$dir" -j "$jobs" --target kesta_tests
    declare -A runs=()
    for seed in ${SEEDS:-1 2 3 4 5}; do
      "$dir/kesta_tests" --gtest_shuffle --gtest_random_seed="$seed" --gtest_brief=1 \
        >"$dir/shuffle-$seed.log" 2>&1 &
      runs[$seed]=$!
    done
    failed=no
    for seed in "${!runs[@]}"; do
      if wait "${runs[$seed]}"; then
        echo "shuffle seed $seed: passed"
      else
        echo "shuffle seed $seed: FAILED (rerun: $dir/kesta_tests --gtest_shuffle --gtest_random_seed=$seed)"
        cat "$dir/shuffle-$seed.log"
        failed=yes
      fi
    done
    [ "$failed" = no ]
    ;;
  asan)
    dir=build-asan
    # A debug build with the engine at -O1 (the test sources stay at -O0):
    # the sanitized tests run about twice as fast as with the engine at -O0.
    cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DCMAKE_CXX_FLAGS_DEBUG="-g -O1" -DKESTA_BOUNDS_CHECK=ON \
      -DKESTA_WERROR="$werror" -DKESTA_SANITIZE=address,undefined "$test_flags"
    cmake --build "$dir" -j "$jobs"
    ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
      ctest --test-dir "$dir" --output-on-failure -j "$jobs" -LE fine
    ;;
  tsan)
    dir=build-tsan
    archer="$(ls /usr/lib/llvm-*/lib/libarcher.so 2>/dev/null | sort -V | tail -n 1)"
    if [ -z "$archer" ]; then echo "tsan: libarcher.so not found (run scripts/install-deps.sh)"; exit 1; fi
    CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DKESTA_WERROR="$werror" -DKESTA_SANITIZE=thread "$test_flags" -DKESTA_PARALLEL_TESTS_ONLY=ON \
      -DOpenMP_CXX_FLAGS=-fopenmp=libomp -DOpenMP_CXX_LIB_NAMES=omp \
      -DOpenMP_omp_LIBRARY="$(dirname "$archer")/libomp.so"
    cmake --build "$dir" -j "$jobs" --target kesta_tests
    OMP_TOOL_LIBRARIES="$archer" ARCHER_OPTIONS=verbose=0 \
      TSAN_OPTIONS="halt_on_error=1:ignore_noninstrumented_modules=1" \
      ctest --test-dir "$dir" --output-on-failure -j "$jobs" -R Parallel
    ;;
  clang)
    dir=build-clang
    libomp="$(ls /usr/lib/llvm-*/lib/libomp.so 2>/dev/null | sort -V | tail -n 1)"
    if [ -z "$libomp" ]; then echo "clang: libomp.so not found (run scripts/install-deps.sh)"; exit 1; fi
    CC=clang CXX=clang++ cmake -S . -B "$dir" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
      -DKESTA_BOUNDS_CHECK=ON -DKESTA_WERROR="$werror" "$test_flags" \
      -DOpenMP_CXX_FLAGS=-fopenmp=libomp -DOpenMP_CXX_LIB_NAMES=omp -DOpenMP_omp_LIBRARY="$libomp"
    cmake --build "$dir" -j "$jobs" --target kesta_tests
    # The front end and the tests must run on LLVM's runtime, not GCC's.
    for binary in "$dir/kesta" "$dir/kesta_tests"; do
      if ! ldd "$binary" | grep '/libomp\.so' >/dev/null; then echo "clang: $binary does not load libomp.so"; exit 1; fi
      if ldd "$binary" | grep libgomp >/dev/null; then echo "clang: $binary loads libgomp"; exit 1; fi
    done
    # In shards side by side, each a process of its own.
    shards=4
    pids=()
    for ((index = 0; index < shards; ++index)); do
      GTEST_TOTAL_SHARDS=$shards GTEST_SHARD_INDEX=$index \
        "$dir/kesta_tests" --gtest_filter="${FILTER:-Frontend*}" --gtest_brief=1 >"$dir/clang-$index.log" 2>&1 &
      pids+=($!)
    done
    failed=no
    for ((index = 0; index < shards; ++index)); do
      if wait "${pids[$index]}"; then
        echo "clang: shard $((index + 1)) of $shards passed: $(grep -h '^\[==========\]' "$dir/clang-$index.log")"
      else
        echo "clang: shard $((index + 1)) of $shards FAILED:"
        cat "$dir/clang-$index.log"
        failed=yes
      fi
    done
    [ "$failed" = no ]
    ;;
  *)
    echo "usage: scripts/test.sh [plain|asan|tsan|shuffle|fine|clang]"; exit 2 ;;
esac
