#!/usr/bin/env bash
# Builds KESTA and runs an example analysis with the stand-in front end.
#   scripts/example.sh [examples/INPUT.dat]
# JOBS=n limits the build to n processes (default: every core).
set -euo pipefail
cd "$(dirname "$0")/.."
input="${1:-examples/group3d.dat}"
# Installs the build tools only when one is missing.
for tool in cmake ninja g++; do
  if ! command -v "$tool" >/dev/null 2>&1; then bash scripts/install-deps.sh; break; fi
done
werror=OFF
if [ "${CI:-}" = "true" ]; then werror=ON; fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DKESTA_TESTS=OFF -DKESTA_WERROR="$werror"
cmake --build build -j "${JOBS:-$(nproc)}"
mkdir -p out
./build/kesta "$input" --dir out
