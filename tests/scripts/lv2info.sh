#!/usr/bin/env bash
# lv2info finds the built bundle by its URI, filed as a compressor, with its name, author and the
# twelve program presets named after the factory sounds; the description makes the switches
# boolean, with on/off scale points, and gives the type its three steps as scale points.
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
expected="Clean Sustain
Country Squash
Endless Pad
Funk Snap
Gentle Glue
Init
Init
Init
Lead Boost
Pick Attack
Smooth Sustain
Soft Leveler"
[ "$(printf '%s\n' "$presets" | sort)" = "$expected" ] || { printf '%s\n' "$presets"; fail "program presets"; }

# Parameters are patch properties, which lv2info does not list: read them from the description.
triples="$(sordi "$bundle/dsp.ttl" 2>/dev/null)"
subjectOf() { printf '%s\n' "$triples" | awk -v id="$1" '$1 ~ (":" id ">$") && $2 ~ /rdf-syntax-ns#type>$/ && $3 ~ /lv2core#Parameter>$/ { print $1; exit }'; }
has() { printf '%s\n' "$triples" | grep -qF "$1 <$2> $3"; }
atom='http://lv2plug.in/ns/ext/atom#'
for id in onBypass linkOn; do
  s="$(subjectOf "$id")"
  [ -n "$s" ] || fail "no parameter $id"
  has "$s" 'http://www.w3.org/2000/01/rdf-schema#range' "<${atom}Bool>" || fail "$id is not a boolean (toggle)"
done
[ -n "$(subjectOf compressorType)" ] || fail "no parameter compressorType"
labels() { printf '%s\n' "$triples" | awk -v s="$(subjectOf "$1")" '$1 == s && $2 ~ /rdf-schema#label>$/ { $1 = $2 = ""; print }' | tr -d '". ' ; }
[ "$(labels compressor)" = "Compressor" ] || fail "compressor is labelled $(labels compressor)"
for point in VCA FET Opto Off On; do
  printf '%s\n' "$triples" | grep -q "rdf-schema#label> \"$point\"" || fail "no scale point $point"
done
echo "lv2info: $uri, a compressor with 12 named presets, switches and type as scale points"
