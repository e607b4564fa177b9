#!/usr/bin/env bash
# Runs one libFuzzer target for a given time: scripts/fuzz.sh TARGET SECONDS [libFuzzer options]
# e.g. scripts/fuzz.sh d1_reader 600. Builds build/fuzz with clang (TARV_FUZZ) when needed.
# New inputs go to build/fuzz/corpus/TARGET (the seed corpus tests/data/fuzz/TARGET is read, not
# written); a crash is saved as build/fuzz/crash-* and makes the script fail.
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: $0 TARGET SECONDS [libFuzzer options]" >&2
  exit 2
fi
target=$1
seconds=$2
shift 2
root=$(cd "$(dirname "$0")/.." && pwd)
build=$root/build/fuzz
if [ ! -f "$build/build.ninja" ]; then
  CC=clang CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DTARV_FUZZ=ON -DTARV_BUILD_GUI=OFF -DTARV_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$build" --target "fuzz_$target" -j"${JOBS:-2}"
corpus=$build/corpus/$target
mkdir -p "$corpus"
cd "$build"
exec "./tests/fuzz_$target" -max_total_time="$seconds" -max_len=65536 -rss_limit_mb=2048 \
  -print_final_stats=1 "$@" "$corpus" "$root/tests/data/fuzz/$target"
