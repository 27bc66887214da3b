#!/usr/bin/env bash
# lv2file and ecasound, two command-line LV2 hosts, list the built plug-in's control ports and
# render the demo phrase with values set by port; each take equals vantrel-render's.
# Usage: cli_hosts.sh LV2_BUNDLE VANTREL_RENDER
set -euo pipefail
source "$(dirname "$0")/common.sh" "$1" "$2" cli-hosts
trap 'rm -rf "$work"' EXIT

symbols=(onBypass compressorType linkOn compressor release level)
names=(On Type Link Compressor Release Level)

echo "lv2file: the control ports by symbol and name"
ports="$(timeout -s KILL 30 lv2file -n "$uri" 2>&1)" || true
printf '%s\n' "$ports"
for i in "${!symbols[@]}"; do
  code=0; printf '%s\n' "$ports" | grep -qx "${symbols[$i]}: ${names[$i]}" || code=$?
  check "$code" "lv2file lists ${symbols[$i]}: ${names[$i]}"
done

echo "ecasound: map-lv2-list"
map="$(printf 'map-lv2-list\nquit\n' | timeout -s KILL 30 ecasound -c 2>&1 | sed -n 's/^\.\.\. //; p' | tr -d '\n')" || true
code=0; printf '%s\n' "$map" | grep -q "$uri,Vantrel TR8140," || code=$?
check "$code" "ecasound lists $uri"
# Each parameter as "name,label,default": the six, then the latency output and the two host ports.
code=0
printf '%s\n' "$map" | grep -q "On,On,1.000,.*Type,Type,0.000,.*Link,Link,0.000,.*Compressor,Compressor,2.000,.*Release,Release,5.000,.*Level,Level,5.000,.*Free Wheeling,Free *Wheeling,0.000,.*Enabled,Enabled,1.000" || code=$?
printf '%s\n' "$map" | grep -qi "Latency" && code=1
check "$code" "ecasound lists On, Type, Link, Compressor, Release, Level with their defaults, then Free Wheeling and Enabled"

# type link compressor release level on: every row changes several values from the defaults and
# peaks below full scale (lv2file clips its output there).
cases=(
  "1 0 6 3 1.5 1"
  "2 1 8.5 7 1 1"
  "0 1 9 0.5 3 1"
  "1 0 6 3 1.5 0"
)
for row in "${cases[@]}"; do
  read -r type link comp rel lvl on <<< "$row"
  ref="$(reference "$type" "$link" "$comp" "$rel" "$lvl" "$on")"
  what="type $type link $link compressor $comp release $rel level $lvl on $on"

  take="$work/lv2file.wav"
  rm -f "$take"
  timeout -s KILL 60 lv2file -i "$work/demo.wav" -o "$take" -p "onBypass:$on" -p "compressorType:$type" -p "linkOn:$link" \
    -p "compressor:$comp" -p "release:$rel" -p "level:$lvl" "$uri" > "$work/lv2file.log" 2>&1 || cat "$work/lv2file.log"
  compare "$take" "$ref" "lv2file, $what"

  # ecasound sets every port it is not given to 0, not to the port's default, so freeWheeling and
  # enabled follow the six (enabled 0 would bypass the plug-in).
  take="$work/ecasound.wav"
  rm -f "$take"
  timeout -s KILL 60 ecasound -q -z:nodb -f:f32_le,2,48000 -i "$work/demo.wav" -o "$take" \
    "-elv2:$uri,$on,$type,$link,$comp,$rel,$lvl,0,1" > "$work/ecasound.log" 2>&1 || cat "$work/ecasound.log"
  compare "$take" "$ref" "ecasound, $what"
done

echo "cli_hosts: $failures failure(s)"
[ "$failures" -eq 0 ]
