#!/usr/bin/env bash
# Installs every Debian package that building and testing KESTA needs.
# Safe to run again: packages already present are skipped.  Runs apt-get
# directly as root, through sudo otherwise; without either it says what
# to run and fails.
set -euo pipefail

packages=(
  cmake ninja-build g++            # the build
  libgtest-dev libgmock-dev        # the tests
  python3                          # the tests of the group generator (scripts/gen_group.py)
  libbenchmark-dev                 # the micro-benchmarks
  clang libomp-14-dev libomp-dev   # the ThreadSanitizer build (LLVM OpenMP and its archer tool)
  libclang-rt-14-dev               # clang's sanitizer runtimes
  binutils                         # nm, for the exported-symbol test
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep "install ok installed" >/dev/null || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

as_root=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null 2>&1; then
    as_root=(sudo)
  else
    echo "install-deps: missing packages: ${missing[*]}" >&2
    echo "install-deps: installing them needs root, and this machine has no sudo; as root run:" >&2
    echo "  apt-get update && apt-get install -y --no-install-recommends ${missing[*]}" >&2
    echo "install-deps: then run this command again." >&2
    exit 1
  fi
fi
echo "install-deps: installing ${missing[*]}"
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" env DEBIAN_FRONTEND=noninteractive apt-get install -y -qq --no-install-recommends "${missing[@]}"
