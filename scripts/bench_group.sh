#!/usr/bin/env bash
# Times whole analyses of generated groups (scripts/gen_group.py) and prints,
# for every build, group and thread count, the wall time of the run, the CPU
# time of the process (user + system), the engine's own split of the case
# time (serial, parallel, printing) from the runtime log, the printing share
# of the wall time and the peak resident memory; then the speed-up of every
# group from the first thread count to each other one, the CPU time of each
# thread count over that of the first, and, with a second build, the ratios
# of the two builds and whether their reports are the same.
#
#   bash scripts/bench_group.sh [BUILD_DIR] [GROUP ...]
#
# GROUP: N for a square three-dimensional group of N piles (default: 250 and
# 2500), 2d:N for a two-dimensional group of N pile rows.
# Environment:
#   THREADS="1 8 16" thread counts of the runs (set in the input and passed
#                   to the front end)
#   BASE=DIR        a second build timed in the same run, e.g.
#                   BASE=/work/base/build-rel: each repetition runs this
#                   build and then the base on the same input, so both see
#                   the same load; their reports are compared byte for byte
#                   (the date and time lines aside)
#   BUSY=K          K busy loops (each at most BUSY_SECONDS, default 900 s)
#                   keep K cores busy while the runs take place
#   REPEAT=R        runs per figure, the fastest kept (default 1): the
#                   least wall time and the least CPU time of the R runs
#   GEN_OPTS=...    options for the generator, e.g. "--group-factors" or
#                   "--increments 50"
# Whole runs share the machine with whatever else it runs: take the figures
# of one call of this script as ratios.  The load average is printed before
# and after the runs; on a busy machine the CPU times are the steadier
# figures (a thread that waits for a processor spends no CPU time).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-rel}
shift || true
groups=("$@")
[ ${#groups[@]} -gt 0 ] || groups=(250 2500)
read -r -a threads <<< "${THREADS:-1 8 16}"
repeat=${REPEAT:-1}
busy=${BUSY:-0}
if [ ! -x "$build/kesta" ]; then
    cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTA_TESTS=OFF >/dev/null
    cmake --build "$build" --target kesta_frontend >/dev/null
fi
builds=("$build")
labels=(this)
if [ -n "${BASE:-}" ]; then
    [ -x "$BASE/kesta" ] || { echo "BASE=$BASE holds no kesta front end" >&2; exit 2; }
    builds+=("$BASE")
    labels+=(base)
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
lt() { awk -v a="$1" -v b="$2" 'BEGIN {exit !(a < b)}'; }
# The reports of a run directory with the date and time lines masked.
masked() { sed -E 's/(Execution Time    :|Date:|processing :).*/TIME/' "$1"; }

# run GROUP T: REPEAT runs of every build on one input (the builds one after
# the other within each repetition, each in the same directory, so that the
# file names in the reports agree); prints a table row per build and records
# the fastest wall and CPU times in $work/times.
run() {
    local group=$1 t=$2 gen=("$1")
    local input="$work/in-$group-t$t.dat" dir="$work/run"
    if [[ $group == 2d:* ]]; then gen=("${group#2d:}" --two-d); fi
    python3 "$root/scripts/gen_group.py" "${gen[@]}" --threads "$t" ${GEN_OPTS:-} > "$input"
    local -a best=() cpu=() mem=()
    for ((r = 0; r < repeat; r++)); do
        for b in "${!builds[@]}"; do
            rm -rf "$dir"
            mkdir -p "$dir"
            cp "$input" "$dir/group.dat"
            /usr/bin/time -f '%e %U %S %M' -o "$work/time" "${builds[$b]}/kesta" "$dir/group.dat" \
                --dir "$dir" --threads "$t" > /dev/null
            read -r wall user sys kb < "$work/time"
            local c
            c=$(awk -v u="$user" -v s="$sys" 'BEGIN {printf "%.2f", u + s}')
            if [ -z "${best[$b]:-}" ] || lt "$wall" "${best[$b]}"; then
                best[b]=$wall
                mem[b]=$kb
                rm -rf "$work/keep-$b"
                mv "$dir" "$work/keep-$b"
            fi
            if [ -z "${cpu[$b]:-}" ] || lt "$c" "${cpu[$b]}"; then cpu[b]=$c; fi
        done
    done
    for b in "${!builds[@]}"; do
        local log="$work/keep-$b/group.log" serial paral print share
        serial=$(log_value "Serial processing" "$log")
        paral=$(log_value "Paral. processing" "$log")
        print=$(log_value "Print. processing" "$log")
        share=$(awk -v p="$print" -v w="${best[$b]}" 'BEGIN {printf "%.1f", (w > 0 ? 100 * p / w : 0)}')
        printf '%-6s %8s %7d %9.2f %9.2f %9s %9s %9s %7s %9d\n' "${labels[$b]}" "$group" "$t" \
            "${best[$b]}" "${cpu[$b]}" "$serial" "$paral" "$print" "$share" "${mem[$b]}"
        echo "${labels[$b]} $group $t ${best[$b]} ${mem[$b]} ${cpu[$b]}" >> "$work/times"
    done
    if [ ${#builds[@]} -gt 1 ]; then
        local differ=""
        for f in $(cd "$work/keep-0" && find . -type f | sort); do
            cmp -s <(masked "$work/keep-0/$f") <(masked "$work/keep-1/$f") || differ+=" ${f#./}"
        done
        [ "$(cd "$work/keep-0" && find . -type f | sort)" = "$(cd "$work/keep-1" && find . -type f | sort)" ] ||
            differ+=" (the file lists)"
        if [ -n "$differ" ]; then
            echo "       reports of this and base differ:$differ"
        fi
        echo "$group $t ${differ:-same}" >> "$work/reports"
    fi
    rm -rf "$work"/keep-*
}

echo "machine: $(nproc) processors, load average before: $(cut -d' ' -f1-3 /proc/loadavg)"
echo "busy cores: $busy; runs per figure: $repeat; builds: ${builds[*]}"
printf '%-6s %8s %7s %9s %9s %9s %9s %9s %7s %9s\n' build group threads wall_s cpu_s serial_s \
    parallel_s print_s print% peak_kB
for group in "${groups[@]}"; do
    for t in "${threads[@]}"; do
        run "$group" "$t"
    done
done
echo "load average after: $(cut -d' ' -f1-3 /proc/loadavg)"

echo
echo "speed-up (wall time of the first thread count over that of the other) and CPU time of the"
echo "other over that of the first:"
awk -v first="${threads[0]}" '
    { key = $1 " " $2; wall[key " " $3] = $4; cpu[key " " $3] = $6
      if (!(key in seen)) { seen[key] = 1; order[++n] = key } if (!($3 in ts)) { ts[$3] = 1; tl[++m] = $3 } }
    END {
        for (i = 1; i <= n; i++) for (j = 1; j <= m; j++) { t = tl[j]; a = order[i] " " first; b = order[i] " " t
            if (t != first && b in wall && wall[b] > 0 && cpu[a] > 0)
                printf "  %-16s %2s -> %2s threads: %.2fx, CPU %.2f\n", order[i], first, t, wall[a] / wall[b], cpu[b] / cpu[a] }
    }' "$work/times"
if [ ${#builds[@]} -gt 1 ]; then
    echo "this build against BASE (time of base over this: wall, CPU) and the reports:"
    awk '
        FILENAME ~ /reports$/ { rep[$1 " " $2] = $3; next }
        { wall[$1 " " $2 " " $3] = $4; cpu[$1 " " $2 " " $3] = $6
          if (!(($2 " " $3) in seen)) { seen[$2 " " $3] = 1; order[++n] = $2 " " $3 } }
        END { for (i = 1; i <= n; i++) if (("this " order[i]) in wall && wall["this " order[i]] > 0)
            printf "  group %-8s threads %-3s %.2fx, CPU %.2fx, reports %s\n",
                substr(order[i], 1, index(order[i], " ") - 1), substr(order[i], index(order[i], " ") + 1),
                wall["base " order[i]] / wall["this " order[i]], cpu["base " order[i]] / cpu["this " order[i]],
                (rep[order[i]] == "same" ? "the same" : "DIFFER") }' "$work/reports" "$work/times"
fi
echo "peak resident memory growth per pile between the three-dimensional groups:"
awk '$1 == "this" && $2 !~ /^2d:/ { if (!($2 in kb) || $5 > kb[$2]) kb[$2] = $5 }
     END { lo = ""; for (g in kb) { if (lo == "" || g + 0 < lo + 0) lo = g; if (hi == "" || g + 0 > hi + 0) hi = g }
           if (lo != "" && hi + 0 > lo + 0) printf "  %s to %s piles: %.1f kB a pile (%d kB to %d kB)\n", lo, hi,
               (kb[hi] - kb[lo]) / (hi - lo), kb[lo], kb[hi] }' "$work/times"
