#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing need; skips what is there.
set -euo pipefail
packages=(build-essential cmake ninja-build pkg-config libsqlite3-dev libxml2-dev libcli11-dev
  libgtest-dev libgmock-dev libbenchmark-dev qt6-base-dev qt6-translations-l10n libgl1-mesa-dev
  xvfb xauth fonts-dejavu-core ccache mold nlohmann-json3-dev clang libfuzzer-14-dev
  poppler-utils mawk unrtf libshp-dev mdbtools-dev)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done
if ((${#missing[@]})); then
  sudo=""
  [ "$(id -u)" -eq 0 ] || sudo="sudo"
  $sudo apt-get update -qq
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq "${missing[@]}"
fi
