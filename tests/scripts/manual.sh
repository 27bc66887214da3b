#!/usr/bin/env bash
# The user manual against the program: the reference input level, the factory presets' values, the
# measured attack and release times, how much the factory sounds change with a hotter or quieter input,
# and the pictures (each one named exists, is what scripts/manual-pictures.sh draws today, and is placed
# in the typeset PDF).
# Usage: manual.sh SOURCE_DIR VANTREL_RENDER
set -euo pipefail
root="$1"
render="$2"
manual="$root/docs/manual.md"
work="$(mktemp -d /tmp/vantrel-manual-XXXXXX)"
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The manual as one line, so that a phrase wrapped over two lines is still found.
text="$(tr '\n' ' ' < "$manual" | tr -s ' ')"

# --- The reference input level: the demo phrase's peak, and what the factory sounds are held to there.
reference="$(sed -nE 's/.*referencePeakDbfs = (-?[0-9]+)(\.0)?;.*/\1/p' "$root/tools/render/DemoPhrase.h")"
[ -n "$reference" ] || fail "no reference level in tools/render/DemoPhrase.h"
grep -qF "hardest picks peaking at $reference dBFS" <<< "$text" || fail "the manual does not state the reference level $reference dBFS"
while read -r stated; do
  [ "$stated" = "$reference" ] || fail "the manual gives a peak of $stated dBFS where the reference is $reference dBFS"
done < <(grep -oE 'peak[a-z]* ([a-z]+ ){0,2}-[0-9.]+ dBFS' <<< "$text" | grep -oE -- '-[0-9.]+')
presetTest="$root/tests/tools/FactoryPresetTests.cpp"
lu="$(sed -nE 's/.*EXPECT_NEAR \(difference, 0\.0, ([0-9.]+)\).*/\1/p' "$presetTest" | head -1)"
dbtp="$(sed -nE 's/.*EXPECT_LE \(played\.truePeakDbtp, (-?[0-9.]+)\).*/\1/p' "$presetTest" | head -1)"
grep -qF "within ${lu%.0} LU" <<< "$text" || fail "the manual does not give the factory sounds' loudness as within ${lu%.0} LU"
grep -qF "below ${dbtp%.0} dBTP" <<< "$text" || fail "the manual does not give the factory sounds' true peak as below ${dbtp%.0} dBTP"

# --- Factory presets: the manual's list against the table that writes them, knob values as the panel shows them.
typeName() { case "$1" in 0.0) echo VCA ;; 0.5) echo FET ;; 1.0) echo Opto ;; *) echo "type $1" ;; esac; }
times10() { awk -v x="$1" 'BEGIN { printf "%g", x * 10 }'; }
declare -A fromCode
order=()
while IFS='|' read -r path type link comp release level; do
  name="${path%.vtrp}"
  order+=("$name")
  linkText=off; [ "$link" = true ] && linkText=on
  fromCode[$name]="$(typeName "$type") link $linkText comp $(times10 "$comp") release $(times10 "$release") level $(times10 "$level")"
done < <(sed -nE 's/.*\{ "([^"]+)", ([0-9.]+)f, (true|false), ([0-9.]+)f, ([0-9.]+)f, ([0-9.]+)f \}.*/\1|\2|\3|\4|\5|\6/p' \
           "$root/processor/FactoryPrograms.cpp")
[ ${#order[@]} -ge 1 ] || fail "no factory programs read from processor/FactoryPrograms.cpp"
declare -A fromManual
while IFS= read -r line; do
  name="$(sed -nE 's/^- \*\*([^*]+)\*\* \(.*/\1/p' <<< "$line")"
  settings="$(sed -nE 's/^- \*\*[^*]+\*\* \(([^)]*)\).*/\1/p' <<< "$line")"
  type="$(sed -nE 's/^(VCA|FET|Opto)\/.*/\1/p' <<< "$name")"
  [ -n "$type" ] || type="$(grep -oE '\b(VCA|FET|Opto)\b' <<< "$settings" | head -1)"
  linkText=off; grep -q 'LINK on' <<< "$settings" && linkText=on
  knob() { grep -oE "$1 [0-9.]+" <<< "$settings" | awk '{ printf "%g", $2 }'; }
  fromManual[$name]="$type link $linkText comp $(knob COMP) release $(knob RELEASE) level $(knob LEVEL)"
done < <(sed -n '/^# Factory presets/,/^# /p' "$manual" | grep -E '^- \*\*[^*]+\*\* \(')
for name in "${order[@]}"; do
  if [ -z "${fromManual[$name]:-}" ]; then
    fail "the manual's preset list lacks $name"
  elif [ "${fromManual[$name]}" != "${fromCode[$name]}" ]; then
    fail "$name: the manual says '${fromManual[$name]}', the program '${fromCode[$name]}'"
  fi
done
for name in "${!fromManual[@]}"; do
  [ -n "${fromCode[$name]:-}" ] || fail "the manual lists a preset $name that the program does not have"
done
# The starting-settings table and the LV2 preset names refer to these presets too.
while read -r named; do
  [ -n "${fromCode[$named]:-}" ] || fail "the starting settings name a preset $named that does not exist"
done < <(sed -n '/^# Starting settings/,/^# /p' "$manual" | grep '^|' | awk -F'|' '{ print $6 }' \
           | tr ',' '\n' | sed -E 's/^ +| +$//g' | grep -E '^(VCA|FET|Opto)/')
last="${order[${#order[@]} - 1]}"
lv2Range="\"01 ${order[0]##*/}\" to \"$(printf %02d ${#order[@]}) ${last##*/}\""
grep -qF "$lv2Range" <<< "$text" || fail "the manual does not name the LV2 presets $lv2Range"

# --- Attack and release: each row of the manual's table against what the renderer measures.
rows=0
while IFS='|' read -r _ settings vca fet opto _; do
  read -r comp release <<< "$(grep -oE '[0-9.]+' <<< "$settings" | head -2 | tr '\n' ' ')"
  rows=$((rows + 1))
  measured="$("$render" --plot "$work/timing.png" --compressor "$comp" --release "$release")"
  for pair in "VCA:$vca" "FET:$fet" "Opto:$opto"; do
    type="${pair%%:*}"
    read -r attack rel <<< "$(tr -d ' ' <<< "${pair#*:}" | tr ',' ' ')"
    expected="attack $attack ms, release $rel ms"
    got="$(awk -v t="$type" '$1 == t { $1 = ""; sub(/^ /, ""); print }' <<< "$measured")"
    [ "$got" = "$expected" ] || fail "COMP $comp, RELEASE $release, $type: the manual says '$expected', the renderer '$got'"
  done
done < <(sed -n '/^| COMP, RELEASE |/,/^$/p' "$manual" | grep -E '^\| [0-9]')
[ "$rows" -ge 1 ] || fail "no attack and release table in the manual"

# --- Hotter and quieter input: how much the factory sounds' level changes against the reference.
# The manual states ranges such as "6 dB hotter ... only 1 to 4 dB louder"; every factory sound's change
# of level (RMS of both channels, by sox) must fall within the stated range, rounded to whole decibels.
rms() { sox "$1" -n stats 2>&1 | awk '/^RMS lev dB/ { print $4 }'; }
"$render" --demo "$work/dry.wav" > /dev/null
declare -A atReference
for name in "${order[@]}"; do
  "$render" --preset "$root/factory-presets/$name.vtrp" "$work/dry.wav" "$work/out.wav" > /dev/null
  atReference[$name]="$(rms "$work/out.wav")"
done
checkedOffsets=0
while read -r offset low high; do
  checkedOffsets=$((checkedOffsets + 1))
  sox -q "$work/dry.wav" -e floating-point -b 32 "$work/in.wav" gain "$offset" 2> /dev/null
  for name in "${order[@]}"; do
    "$render" --preset "$root/factory-presets/$name.vtrp" "$work/in.wav" "$work/out.wav" > /dev/null
    change="$(awk -v a="$(rms "$work/out.wav")" -v b="${atReference[$name]}" 'BEGIN { print a - b }')"
    awk -v c="$change" -v lo="$low" -v hi="$high" 'BEGIN { c = c < 0 ? -c : c; exit !(c >= lo - 0.5 && c <= hi + 0.5) }' \
      || fail "$name, input $offset dB: the output changes by $change dB, the manual says $low to $high dB"
  done
done < <(sed -nE 's/.*Play ([0-9]+) dB hotter and the factory presets come out only ([0-9]+) to ([0-9]+) dB louder.*/+\1 \2 \3/p' <<< "$text"
         sed -nE 's/.*Play ([0-9]+) dB quieter and the factory presets come out only ([0-9]+) to ([0-9]+) dB quieter.*/-\1 \2 \3/p' <<< "$text")
[ "$checkedOffsets" -eq 2 ] || fail "the manual's hotter and quieter ranges were not found ($checkedOffsets of 2)"

# --- Pictures: each one named exists, is drawn afresh alike, and is placed in the PDF.
mapfile -t pictures < <(grep -oE '!\[[^]]*\]\([^)]+\)' "$manual" | sed -E 's/.*\(([^)]+)\)/\1/')
[ ${#pictures[@]} -ge 1 ] || fail "the manual names no pictures"
for picture in "${pictures[@]}"; do
  [ -f "$root/docs/$picture" ] || fail "the manual names docs/$picture, which does not exist"
done
mkdir -p "$work/drawn/docs"
cp -R "$root/scripts" "$work/drawn/"
"$work/drawn/scripts/manual-pictures.sh" "$render" > "$work/drawn.log"
for drawn in "$work"/drawn/docs/*.png; do
  picture="$(basename "$drawn")"
  printf '%s\n' "${pictures[@]}" | grep -qx "$picture" || fail "scripts/manual-pictures.sh draws $picture, which the manual does not show"
  differing="$(compare -metric AE "$drawn" "$root/docs/$picture" null: 2>&1 || true)"
  [ "$differing" = 0 ] || fail "docs/$picture differs from what the renderer draws now ($differing pixels); run scripts/manual-pictures.sh"
done
"$root/scripts/manual.sh" "$work/manual.pdf" > /dev/null
placed="$(pdfimages -list "$work/manual.pdf" | awk 'NR > 2 && $3 == "image" { print $4 "x" $5 }' | sort)"
expected="$(for picture in "${pictures[@]}"; do identify -format '%wx%h\n' "$root/docs/$picture"; done | sort)"
[ "$placed" = "$expected" ] || fail "the PDF places pictures of sizes [$(echo $placed)], the manual names [$(echo $expected)]"

[ "$failures" -eq 0 ] || { echo "manual: $failures of its claims do not match the program"; exit 1; }
echo "manual: reference level $reference dBFS, ${#order[@]} presets, $rows timing rows, $checkedOffsets input levels and ${#pictures[@]} pictures match"
