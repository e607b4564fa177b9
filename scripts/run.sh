#!/usr/bin/env bash
# Installs what is missing, builds the two programs, lays down a data folder with a fresh
# database on first use and starts the window. It builds in build/ci, the tree that
# scripts/test.sh builds first, so that the two commands share one build; where that build
# fails (its warnings are errors), it builds in build/default instead. $TARV_JOBS parallel jobs,
# by default one per core.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
jobs="${TARV_JOBS:-$(nproc)}"
build() {
  cmake --preset "$1" >/dev/null && cmake --build --preset "$1" -j "$jobs" --target tarv tarv-cli
}
if build ci; then
  bin=build/ci
else
  echo "== the build in build/ci failed; building in build/default" >&2
  build default
  bin=build/default
fi
settings="${TARV_SETTINGS:-${XDG_CONFIG_HOME:-$HOME/.config}/tarv/settings.ini}"
if [ ! -f "$settings" ]; then
  data_home="${XDG_DATA_HOME:-$HOME/.local/share}/tarv"
  "$bin/tarv-cli" install --data "$data_home/data" --out "$data_home/out"
fi
exec "$bin/tarv" "$@"
