#!/usr/bin/env bash
# Times whole analyses of generated groups (scripts/gen_group.py) and prints,
# for every build, group and thread count, the wall time of the run, the
# engine's own split of the case time (serial, parallel, printing) from the
# runtime log, the printing share of the wall time and the peak resident
# memory; then the speed-up of every group from the first thread count to
# each other one, and from the second build to the first.
#
#   bash scripts/bench_group.sh [BUILD_DIR] [GROUP ...]
#
# GROUP: N for a square three-dimensional group of N piles (default: 250 and
# 2500), 2d:N for a two-dimensional group of N pile rows.
# Environment:
#   THREADS="1 8"   thread counts of the runs (set in the input and passed to
#                   the front end)
#   BASE=DIR        a second build timed in the same run, e.g.
#                   BASE=/work/base/build-rel
#   BUSY=K          K busy loops (each at most BUSY_SECONDS, default 900 s)
#                   keep K cores busy while the runs take place
#   REPEAT=R        runs per figure, the fastest kept (default 1)
#   GEN_OPTS=...    options for the generator, e.g. "--group-factors" or
#                   "--increments 50"
# Whole runs share the machine with whatever else it runs: take the figures
# of one call of this script as ratios.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-rel}
shift || true
groups=("$@")
[ ${#groups[@]} -gt 0 ] || groups=(250 2500)
read -r -a threads <<< "${THREADS:-1 8}"
repeat=${REPEAT:-1}
busy=${BUSY:-0}
if [ ! -x "$build/kesta" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTA_TESTS=OFF >/dev/null
    cmake --build "$build" --target kesta_frontend >/dev/null
fi
builds=("$build")
if [ -n "${BASE:-}" ]; then
    [ -x "$BASE/kesta" ] || { echo "BASE=$BASE holds no kesta front end" >&2; exit 2; }
    builds+=("$BASE")
fi

work=$(mktemp -d)
busy_pids=()
cleanup() {
    for pid in "${busy_pids[@]}"; do kill "$pid" 2>/dev/null || true; done
    rm -rf "$work"
}
trap cleanup EXIT
for ((k = 0; k < busy; k++)); do
    # A busy loop that ends by itself after BUSY_SECONDS at the latest.
    bash -c 'end=$((SECONDS + ${1})); while [ "$SECONDS" -lt "$end" ]; do :; done' _ \
        "${BUSY_SECONDS:-900}" &
    busy_pids+=("$!")
done

log_value() { awk -v key="$1" '$0 ~ key {s += $4} END {printf "%.3f", s}' "$2"; }

# run BUILD GROUP T: one run (the fastest of REPEAT); prints the table row
# and records the wall time in $work/times.
run() {
    local bin=$1/kesta group=$2 t=$3 label=$4
    local dir="$work/$label-$group-t$t" best="" mem="" gen=("$group")
    if [[ $group == 2d:* ]]; then gen=("${group#2d:}" --two-d); fi
    mkdir -p "$dir"
    python3 "$root/scripts/gen_group.py" "${gen[@]}" --threads "$t" ${GEN_OPTS:-} > "$dir/group.dat"
    for ((r = 0; r < repeat; r++)); do
        /usr/bin/time -f '%e %M' -o "$dir/time" "$bin" "$dir/group.dat" --dir "$dir" --threads "$t" \
            > /dev/null
        read -r wall kb < "$dir/time"
        if [ -z "$best" ] || awk -v a="$wall" -v b="$best" 'BEGIN {exit !(a < b)}'; then
            best=$wall
            mem=$kb
        fi
    done
    local log="$dir/group.log"
    local serial paral print share
    serial=$(log_value "Serial processing" "$log")
    paral=$(log_value "Paral. processing" "$log")
    print=$(log_value "Print. processing" "$log")
    share=$(awk -v p="$print" -v w="$best" 'BEGIN {printf "%.1f", (w > 0 ? 100 * p / w : 0)}')
    printf '%-6s %8s %7d %9.2f %9s %9s %9s %7s %9d\n' "$label" "$group" "$t" "$best" "$serial" \
        "$paral" "$print" "$share" "$mem"
    echo "$label $group $t $best $mem" >> "$work/times"
}

echo "busy cores: $busy; runs per figure: $repeat; builds: ${builds[*]}"
printf '%-6s %8s %7s %9s %9s %9s %9s %7s %9s\n' build group threads wall_s serial_s parallel_s \
    print_s print% peak_kB
for group in "${groups[@]}"; do
    for t in "${threads[@]}"; do
        run "${builds[0]}" "$group" "$t" this
        if [ ${#builds[@]} -gt 1 ]; then run "${builds[1]}" "$group" "$t" base; fi
    done
done

echo
echo "speed-up (wall time of the first thread count over that of the other):"
awk -v first="${threads[0]}" '
    { key = $1 " " $2; wall[key " " $3] = $4; if (!(key in seen)) { seen[key] = 1; order[++n] = key } ts[$3] = 1 }
    END {
        for (i = 1; i <= n; i++) for (t in ts) if (t != first && (order[i] " " t) in wall && wall[order[i] " " t] > 0)
            printf "  %-16s %2s -> %2s threads: %.2fx\n", order[i], first, t, wall[order[i] " " first] / wall[order[i] " " t]
    }' "$work/times"
if [ ${#builds[@]} -gt 1 ]; then
    echo "this build against BASE (wall time of base over this):"
    awk '
        { wall[$1 " " $2 " " $3] = $4; if (!(($2 " " $3) in seen)) { seen[$2 " " $3] = 1; order[++n] = $2 " " $3 } }
        END { for (i = 1; i <= n; i++) if (("this " order[i]) in wall && wall["this " order[i]] > 0)
            printf "  group %-8s threads %-3s %.2fx\n", substr(order[i], 1, index(order[i], " ") - 1),
                substr(order[i], index(order[i], " ") + 1), wall["base " order[i]] / wall["this " order[i]] }' "$work/times"
fi
echo "peak resident memory growth per pile between the three-dimensional groups:"
awk '$1 == "this" && $2 !~ /^2d:/ { if (!($2 in kb) || $5 > kb[$2]) kb[$2] = $5 }
     END { lo = ""; for (g in kb) { if (lo == "" || g + 0 < lo + 0) lo = g; if (hi == "" || g + 0 > hi + 0) hi = g }
           if (lo != "" && hi + 0 > lo + 0) printf "  %s to %s piles: %.1f kB a pile (%d kB to %d kB)\n", lo, hi,
               (kb[hi] - kb[lo]) / (hi - lo), kb[lo], kb[hi] }' "$work/times"
