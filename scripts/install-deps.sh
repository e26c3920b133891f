#!/usr/bin/env bash
# Installs every Debian package that building and testing KESTA needs.
# Safe to run again: packages already present are skipped.
set -euo pipefail

packages=(
  cmake ninja-build g++            # the build
  libgtest-dev libgmock-dev        # the tests
  libbenchmark-dev                 # the micro-benchmarks
  clang libomp-14-dev libomp-dev   # the ThreadSanitizer build (LLVM OpenMP and its archer tool)
  libclang-rt-14-dev               # clang's sanitizer runtimes
  binutils                         # nm, for the exported-symbol test
)

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "install-deps: all packages present"
  exit 0
fi

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
echo "install-deps: installing ${missing[*]}"
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
