#!/usr/bin/env bash
# The sweep of the rigid cap: every input of the sweep at every control set
# over 25 load levels log-spaced from 1e-7 to 1 of its loads (the fine test
# CapSweep.DISABLED_Levels of tests/foundation/capsmall_test.cpp, in the
# shards fine.Sweep.* side by side), its rows collected into docs/sweep.md.
#   bash bench/capsweep.sh [BUILD_DIR]     (default build-test)
# JOBS=n runs n shards at a time (default 12).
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
    echo "Every input at every control set over 25 load levels log-spaced from 1e-7 to 1"
    echo "of its loads (bench/capsweep.sh; the fine test CapSweep.DISABLED_Levels)."
    echo "Points: the analysis points of the 25 runs (a case or combination each)."
    echo "Fallback: steppings other than the load steps halved to FINCMIN."
    echo "Iterations: cap iterations a load step. Balance: the largest out-of-balance"
    echo "of a printed point (completed or partial) by the sum of its printed pile-head"
    echo "reactions carried to the origin, over its scale (TOLEQ is 1e-3). Wall time of"
    echo "the 25 runs in seconds, in a bounds-checked build, shards side by side on a"
    echo "shared machine. Swept at $(git -C "$root" rev-parse --short HEAD) in $(( $(date +%s) - start )) s."
    echo
    echo "| input | controls | completed | partial | not converged | fallback | iterations, largest | iterations, median | wall s | balance |"
    echo "|---|---|---|---|---|---|---|---|---|---|"
    cat "$rows"/*.row
} > "$root/docs/sweep.md"
echo "docs/sweep.md: $(ls "$rows" | wc -l) rows"
exit $status
