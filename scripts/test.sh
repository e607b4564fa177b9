#!/usr/bin/env bash
# Installs what is missing, builds with warnings as errors and under the address and
# undefined-behaviour sanitizers, and runs every test of both builds.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs="${TARV_JOBS:-$(nproc)}"
for preset in ci asan; do
  echo "== $preset build"
  cmake --preset "$preset" >/dev/null
  cmake --build --preset "$preset" -j "$jobs"
  echo "== $preset tests"
  ctest --preset "$preset" -j "$jobs"
done
