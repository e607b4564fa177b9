#!/usr/bin/env bash
# Installs what is missing, builds, lays down a data folder with a fresh database on first use
# and starts the program.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/deps.sh
cmake --preset default >/dev/null
cmake --build --preset default --target tarv tarv-cli
settings="${TARV_SETTINGS:-${XDG_CONFIG_HOME:-$HOME/.config}/tarv/settings.ini}"
if [ ! -f "$settings" ]; then
  data_home="${XDG_DATA_HOME:-$HOME/.local/share}/tarv"
  build/default/tarv-cli install --data "$data_home/data" --out "$data_home/out"
fi
exec build/default/tarv "$@"
