#!/usr/bin/env bash
# lv2info finds the built bundle by its URI, with its name and the twelve program presets.
set -euo pipefail
bundle="$1"
uri="$(awk '/a lv2:Plugin/ { print prev } { prev = $1 }' "$bundle/manifest.ttl" | tr -d '<>')"
out="$(LV2_PATH="$(dirname "$bundle")" lv2info "$uri")"

fail() { echo "lv2info: $*"; printf '%s\n' "$out" | head -30; exit 1; }
printf '%s\n' "$out" | head -1 | grep -qx "$uri" || fail "URI $uri not reported"
printf '%s\n' "$out" | grep -q 'Name: *Vantrel TR8140$' || fail "name"
printf '%s\n' "$out" | grep -q 'Author: *Movira$' || fail "author"
presets="$(printf '%s\n' "$out" | awk '/Presets:/ { on = 1; next } on && /^\t +Init$/ { n++ } on && /^$/ { on = 0 } END { print n + 0 }')"
[ "$presets" -eq 12 ] || fail "expected 12 presets named Init, found $presets"
echo "lv2info: $uri with 12 presets"
