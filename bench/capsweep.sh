#!/usr/bin/env bash
# The sweep of the rigid cap: every input of the sweep at every control set
# over 25 load levels log-spaced from 1e-7 to 1 of its loads (the fine test
# CapSweep.DISABLED_Levels of tests/foundation/capsmall_test.cpp, in the
# shards fine.Sweep.* side by side), its rows collected into docs/sweep.md.
#   bash bench/capsweep.sh [BUILD_DIR]     (default build-test)
# JOBS=n runs n shards at a time (default 12).  KESTA_SWEEP_POINTS=DIR keeps
# every level's input with its completed points and cap iterations
# (DIR/input-controls-level.dat and .pts), for a comparison level by level
# with another build's front end.
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$root/build-test}
[ -x "$build/kesta_tests" ] || { echo "no kesta_tests in $build (scripts/test.sh builds it)" >&2; exit 2; }
rows=$(mktemp -d)
trap 'rm -rf "$rows"' EXIT
start=$(date +%s)
status=0
KESTA_SWEEP_DIR="$rows" ctest --test-dir "$build" -L fine -R '^fine\.Sweep\.' -j "${JOBS:-12}" \
    --output-on-failure || status=$?
{
    echo "# The sweep of the rigid cap"
    echo
    echo "Every input at every control set over 25 load levels of its loads, log-spaced from"
    echo "1e-7 to 1 (the symmetric four piles: evenly from 0.1 to 0.99 of their capacity)"
    echo "(bench/capsweep.sh; the fine test CapSweep.DISABLED_Levels). KALTOL 1 switches on the"
    echo "alternative tolerances of every case and combination at the largest increments it names."
    echo "Points: the analysis points of the 25 runs (a case or combination each)."
    echo "Halved: load steps retried at half the increment. Iterations: cap iterations a"
    echo "load step (largest, median, total). Secant: iterations whose tangent turned to the"
    echo "piles' secant springs; raised: analysis points whose pile solutions were raised"
    echo "to close within a share of their deflection; plain: load-step attempts that turned"
    echo "to plain Newton steps after their corrections stopped falling (the three switches of"
    echo "the runtime log)."
    echo "Balance: the largest out-of-balance of a completed and of a partial point by the"
    echo "sum of its printed pile-head reactions carried to the origin, over its scale"
    echo "(TOLEQ is 1e-3). Wall time of the 25 runs in seconds, in a bounds-checked build,"
    echo "shards side by side on a shared machine. Swept at $(git -C "$root" rev-parse --short HEAD) in $(( $(date +%s) - start )) s."
    echo
    echo "| input | controls | completed | partial | not converged | halved | iterations, largest | iterations, median | iterations, total | secant | raised | plain | wall s | balance, completed | balance, partial |"
    echo "|---|---|---|---|---|---|---|---|---|---|---|---|---|---|---|"
    cat "$rows"/*.row
} > "$root/docs/sweep.md"
echo "docs/sweep.md: $(ls "$rows" | wc -l) rows"
exit $status
