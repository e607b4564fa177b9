#!/usr/bin/env bash
# `cmake --install` of an already built tree into a temporary prefix, then the installed
# tarv-cli installs a data folder and starts on it, reading its files from <prefix>/share/tarv.
# Arguments: the build tree, and 1 when the window program was built.
set -euo pipefail
build="$1"
gui="${2:-0}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

prefix="$tmp/prefix with space"
cmake --install "$build" --prefix "$prefix" >/dev/null
for f in bin/tarv-cli share/tarv/schema.sql share/tarv/dated_tables.sql \
  share/tarv/help/index.html share/tarv/reference/ERRORS.csv share/tarv/reference/SOURCES.md \
  share/tarv/protocols/protocol_d1.rtf share/tarv/protocols/protocol_d6.rtf \
  share/tarv/protocols/protocol_d3.rtf; do
  [ -f "$prefix/$f" ] || fail "$f is not installed"
done
if [ "$gui" = 1 ]; then
  [ -x "$prefix/bin/tarv" ] || fail "bin/tarv is not installed"
  [ -f "$prefix/share/tarv/translations/qtbase_bg.qm" ] || fail "the Qt translation is missing"
  [ "$("$prefix/bin/tarv" --version)" = 17.03 ] || fail "tarv --version"
  env -u DISPLAY -u WAYLAND_DISPLAY "$prefix/bin/tarv" --help | grep -q "^Употреба: tarv" ||
    fail "tarv --help"
fi

# The installed program, away from the build and source trees.
unset TARV_RESOURCES
export TARV_SETTINGS="$tmp/settings.ini" XDG_DATA_HOME="$tmp/local" XDG_CONFIG_HOME="$tmp/config"
cd "$tmp"
"$prefix/bin/tarv-cli" install --data "$tmp/data" --out "$tmp/out" >/dev/null
info="$("$prefix/bin/tarv-cli" info)"
grep -qxF "Файлове на програмата: $prefix/share/tarv" <<<"$info" || fail "files not from the prefix: $info"
grep -qxF "Версия на базата: 17.03" <<<"$info" || fail "database not laid down: $info"
grep -qxF "DATA: $tmp/data" <<<"$info" || fail "wrong data folder: $info"
[ -f "$tmp/data/VIDUZA.MDB" ] || fail "no VIDUZA.MDB"
echo "installed and started from $prefix"
