#!/usr/bin/env bash
# jalv runs the built plug-in against a dummy JACK server: its console shows the six control ports
# in port units, lists the ten factory presets by number and name, and after loading each preset
# shows that preset's values (from factory-presets/, where the values are normalised).
set -euo pipefail
bundle="$1" source_dir="$2"
uri="$(awk '/a lv2:Plugin/ { print prev } { prev = $1 }' "$bundle/manifest.ttl" | tr -d '<>')"
server="vantrel-test-$$"
work="$(mktemp -d "${TMPDIR:-/tmp}/vantrel-jalv.XXXXXX")"
mkdir -p "$work/bundles" "$work/home"
ln -s "$(cd "$bundle" && pwd)" "$work/bundles/VantrelTR8140.lv2"

timeout -s KILL 120 jackd -n "$server" -d dummy -r 48000 -p 512 > /dev/null 2>&1 &
jack_pid=$!
trap 'kill $jack_pid 2>/dev/null || true; sleep 0.3; kill -KILL $jack_pid 2>/dev/null || true; wait $jack_pid 2>/dev/null || true; rm -rf "$work"' EXIT
for _ in $(seq 50); do
  JACK_DEFAULT_SERVER="$server" timeout -s KILL 5 jack_lsp > /dev/null 2>&1 && break
  sleep 0.1
done

labels=("01 Init" "02 Gentle Glue" "03 Clean Sustain" "04 Country Squash" "05 Pick Attack" "06 Funk Snap"
        "07 Lead Boost" "08 Soft Leveler" "09 Smooth Sustain" "10 Endless Pad")
# One console session per question; its output is kept in $work/console.txt.
run() {
  local out
  out="$(printf '%s\n' "$1" | LV2_PATH="$work/bundles" HOME="$work/home" JACK_DEFAULT_SERVER="$server" \
    timeout -s KILL 60 jalv -n vantrel "${@:2}" "$uri" 2>&1)" || { printf '%s\n' "$out"; echo "jalv: failed"; exit 1; }
  printf '%s\n' "$out" > "$work/console.txt"
}

failures=0
check() { if [ "$1" -eq 0 ]; then echo "ok    $2"; else echo "FAIL  $2"; failures=$((failures + 1)); fi; }
# The last values the console printed for the six ports, as "symbol value".
controls_shown() {
  awk 'match($0, /[A-Za-z]+ = -?[0-9.]+$/) { line = substr($0, RSTART); split(line, f, " = "); v[f[1]] = f[2] }
       END { for (s in v) print s, v[s] }' "$work/console.txt" | sort
}
expect() { # expect WHAT ACTUAL EXPECTED: both "symbol value" lines; values compared to 1e-4
  local code=0
  awk 'NR == FNR { want[$1] = $2; next } ($1 in want) { seen[$1] = 1; if (($2 - want[$1])^2 > 1e-8) bad = 1 }
       END { for (s in want) if (!(s in seen)) bad = 1; exit bad }' <(printf '%s\n' "$3") <(printf '%s\n' "$2") || code=$?
  check "$code" "$1: $(printf '%s\n' "$2" | tr '\n' ' ')"
  [ "$code" -eq 0 ] || printf 'expected: %s\n' "$(printf '%s\n' "$3" | tr '\n' ' ')"
}
# A factory preset file's values in port units: switches 0/1, the type's index, knobs times ten.
preset_values() {
  sed -n 's/.*property="\([A-Za-z]*\)" type="\([a-z]*\)">\([^<]*\)<.*/\1 \2 \3/p' "$1" | awk '
    $2 == "boolean" { print $1, ($3 == "true" ? 1 : 0); next }
    $1 == "compressorType" { print $1, $3; next }
    { print $1, $3 * 10 }'
}

run controls
expect "controls at start" "$(controls_shown)" \
  "$(printf '%s\n' "onBypass 1" "compressorType 0" "linkOn 0" "compressor 2" "release 5" "level 5")"

run presets
listed="$(grep -o "$uri:preset[0-9]* (.*)" "$work/console.txt" | sort -u || true)"
for i in "${!labels[@]}"; do
  code=0; printf '%s\n' "$listed" | grep -qxF "$uri:preset$((i + 1)) (${labels[$i]})" || code=$?
  check "$code" "preset $((i + 1)) is listed as \"${labels[$i]}\""
done
count="$(printf '%s\n' "$listed" | grep -c . || true)"
check "$([ "$count" -eq 10 ]; echo $?)" "ten presets listed ($count)"

for i in "${!labels[@]}"; do
  name="${labels[$i]#* }"
  file="$(find "$source_dir/factory-presets" -name "$name.vtrp" | head -n 1)"
  run "preset $uri:preset$((i + 1))
controls"
  expect "after preset \"${labels[$i]}\"" "$(controls_shown)" "$(preset_values "$file")"
done

# Values given on the command line reach the ports and read back as given.
run controls -c compressorType=2 -c linkOn=1 -c compressor=7.5 -c release=0.5 -c level=9
expect "started with -c values" "$(controls_shown)" \
  "$(printf '%s\n' "onBypass 1" "compressorType 2" "linkOn 1" "compressor 7.5" "release 0.5" "level 9")"

echo "jalv: $failures failure(s)"
[ "$failures" -eq 0 ]
