#!/usr/bin/env bash
# lv2info finds the built bundle by its URI, filed as a compressor, with its name, author and one
# preset per factory program, numbered in program order; the six parameters are control ports with
# the pedal's ranges, the switches toggles and the type an enumeration with its three names.
set -euo pipefail
bundle="$1"
uri="$(awk '/a lv2:Plugin/ { print prev } { prev = $1 }' "$bundle/manifest.ttl" | tr -d '<>')"
out="$(LV2_PATH="$(dirname "$bundle"):/usr/lib/lv2" timeout -s KILL 60 lv2info "$uri")"

fail() { echo "lv2info: $*"; printf '%s\n' "$out" | head -40; exit 1; }
printf '%s\n' "$out" | head -1 | grep -qx "$uri" || fail "URI $uri not reported"
printf '%s\n' "$out" | grep -q 'Name: *Vantrel TR8140$' || fail "name"
printf '%s\n' "$out" | grep -q 'Class: *Compressor Plugin$' || fail "class (expected Compressor Plugin)"
printf '%s\n' "$out" | grep -q 'Author: *Movira$' || fail "author"
printf '%s\n' "$out" | grep -q 'Author Email: *mailto:support@movira.audio$' || fail "contact (expected a mailto: address)"
presets="$(printf '%s\n' "$out" | awk '/Presets:/ { on = 1; next } on && /^$/ { on = 0 } on { sub(/^[ \t]+/, ""); print }')"
expected="01 Init
02 Gentle Glue
03 Clean Sustain
04 Country Squash
05 Pick Attack
06 Funk Snap
07 Lead Boost
08 Soft Leveler
09 Smooth Sustain
10 Endless Pad"
[ "$(printf '%s\n' "$presets" | sort)" = "$expected" ] || { printf '%s\n' "$presets"; fail "program presets"; }

# Each parameter's port, as lv2info prints it: from its "Port N:" line to the next one.
portOf() { printf '%s\n' "$out" | awk -v sym="$1" '/^\tPort [0-9]+:/ { if (keep) { printf "%s", block; exit } block = ""; keep = 0 } { block = block $0 "\n"; if ($0 ~ ("Symbol: +" sym "$")) keep = 1 } END { if (keep) printf "%s", block }'; }
check() { # symbol name min max default [property...]
  local port; port="$(portOf "$1")"
  [ -n "$port" ] || fail "no port $1"
  printf '%s\n' "$port" | grep -q "ControlPort" || fail "$1 is not a control port"
  printf '%s\n' "$port" | grep -qE "Name: +$2\$" || fail "$1 is not named $2"
  printf '%s\n' "$port" | grep -qE "Minimum: +$3\.0*\$" || fail "$1 minimum"
  printf '%s\n' "$port" | grep -qE "Maximum: +$4\.0*\$" || fail "$1 maximum"
  printf '%s\n' "$port" | grep -qE "Default: +$5\.0*\$" || fail "$1 default"
  shift 5
  for property in "$@"; do
    printf '%s\n' "$port" | grep -q "lv2core#$property" || fail "$1 lacks $property"
  done
}
check onBypass On 0 1 1 toggled
check compressorType Type 0 2 0 integer enumeration
check linkOn Link 0 1 0 toggled
check compressor Compressor 0 10 2
check release Release 0 10 5
check level Level 0 10 5
for point in "0 = \"VCA\"" "1 = \"FET\"" "2 = \"Opto\""; do
  portOf compressorType | grep -qF "$point" || fail "type lacks scale point $point"
done
echo "lv2info: $uri, a compressor with 10 numbered presets and six control ports in the pedal's units"
