#!/usr/bin/env bash
# Times whole analyses of generated square groups (scripts/gen_group.py):
# N = 250 and 2,500 pile entries on 1 and 8 threads, and prints the engine's
# own split of the case time (serial, parallel, printing) from each run's
# runtime log.  Usage: bash scripts/bench_group.sh [BUILD_DIR] [N ...]
# GEN_OPTS passes options to the generator, e.g. GEN_OPTS=--group-factors.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-rel}
shift || true
sizes=("$@")
[ ${#sizes[@]} -gt 0 ] || sizes=(250 2500)
if [ ! -x "$build/kesta" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTA_TESTS=OFF >/dev/null
    cmake --build "$build" --target kesta >/dev/null
fi
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '%6s %7s %10s %10s %10s %10s\n' piles threads case_s serial_s parallel_s print_s
for n in "${sizes[@]}"; do
    for t in 1 8; do
        dir="$work/n$n-t$t"
        mkdir -p "$dir"
        python3 "$root/scripts/gen_group.py" "$n" --threads "$t" ${GEN_OPTS:-} > "$dir/group.dat"
        "$build/kesta" "$dir/group.dat" --dir "$dir" --threads "$t" >/dev/null
        log="$dir/group.log"
        serial=$(awk '/Serial processing/ {print $4; exit}' "$log")
        paral=$(awk '/Paral. processing/ {print $4; exit}' "$log")
        print=$(awk '/Print. processing/ {print $4; exit}' "$log")
        total=$(awk -v a="$serial" -v b="$paral" -v c="$print" 'BEGIN {printf "%.3f", a + b + c}')
        printf '%6d %7d %10s %10s %10s %10s\n' "$n" "$t" "$total" "$serial" "$paral" "$print"
    done
done
