#!/usr/bin/env bash
# Qtractor's plug-in scanner, driven as Qtractor drives it: "CLAP:<file>" on its stdin, one line per
# plug-in on its stdout, "CLAP|name|audio in:out|midi in:out|controls in:out|flags|file|index|id".
# It must list the built .clap with its stereo pair, no MIDI, six writable controls, an X11 editor
# and state (GUI,EXT), and exit cleanly with nothing on stderr.
# Usage: clap_scan.sh PATH/TO/VantrelTR8140.clap
set -euo pipefail
scanner=/usr/lib/x86_64-linux-gnu/qtractor/qtractor_plugin_scan
clap="$(cd "$(dirname "$1")" && pwd)/$(basename "$1")"

# The request line is split at ':', so the path must hold none; link it from a plain folder if it does.
work="$(mktemp -d "${TMPDIR:-/tmp}/vantrel-clap-scan.XXXXXX")"
trap 'rm -rf "$work"' EXIT
if [[ "$clap" == *:* ]]; then
  ln -s "$clap" "$work/VantrelTR8140.clap"
  clap="$work/VantrelTR8140.clap"
fi
mkdir -p "$work/home"
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache" XDG_DATA_HOME="$work/home/.local/share"

echo "clap_scan: $scanner < CLAP:$clap"
status=0
printf 'CLAP:%s\n' "$clap" | timeout -s KILL 60 "$scanner" > "$work/out" 2> "$work/err" || status=$?
fail() { echo "clap_scan: $*"; echo "--- stdout"; cat "$work/out"; echo "--- stderr"; cat "$work/err"; exit 1; }

[ "$status" -eq 0 ] || fail "the scanner exited with status $status"
[ ! -s "$work/err" ] || fail "the scanner wrote to stderr"
[ "$(wc -l < "$work/out")" -eq 1 ] || fail "expected exactly one line"
IFS='|' read -r format name audio midi controls flags file index id < "$work/out"
[ "$format" = CLAP ] || fail "format '$format'"
[ "$name" = "Vantrel TR8140" ] || fail "name '$name'"
[ "$audio" = 2:2 ] || fail "audio channels '$audio' (expected 2:2)"
[ "$midi" = 0:0 ] || fail "MIDI ports '$midi' (expected 0:0)"
[ "$controls" = 7:0 ] || fail "controls '$controls' (expected 7:0: six parameters and the program)"
[ "$flags" = GUI,EXT,RT ] || fail "flags '$flags' (expected GUI,EXT,RT)"
[ "$file" = "$clap" ] || fail "file '$file'"
[ "$index" = 0 ] || fail "index '$index'"
[[ "$id" =~ ^0x[0-9a-f]+$ ]] || fail "id '$id'"
echo "clap_scan: ok: $(cat "$work/out")"
