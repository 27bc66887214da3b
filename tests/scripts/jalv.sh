#!/usr/bin/env bash
# jalv runs the built plug-in against a dummy JACK server: it lists the six parameters and the
# twelve presets, loads one, and exits cleanly.
set -euo pipefail
bundle="$1"
uri="$(awk '/a lv2:Plugin/ { print prev } { prev = $1 }' "$bundle/manifest.ttl" | tr -d '<>')"
server="vantrel-test-$$"

timeout -s KILL 120 jackd -n "$server" -d dummy -r 48000 -p 512 > /dev/null 2>&1 &
jack_pid=$!
trap 'kill $jack_pid 2>/dev/null || true; sleep 0.3; kill -KILL $jack_pid 2>/dev/null || true; wait $jack_pid 2>/dev/null || true' EXIT
for _ in $(seq 50); do
  JACK_DEFAULT_SERVER="$server" timeout -s KILL 5 jack_lsp > /dev/null 2>&1 && break
  sleep 0.1
done

commands="controls
presets
preset $uri:preset2
controls"
out="$(printf '%s\n' "$commands" | LV2_PATH="$(dirname "$bundle")" JACK_DEFAULT_SERVER="$server" timeout -s KILL 60 jalv -n vantrel "$uri" 2>&1)" \
  || { printf '%s\n' "$out"; echo "jalv: failed"; exit 1; }

for name in onBypass compressorType linkOn compressor release level; do
  printf '%s\n' "$out" | grep -q "_${name} = " || { printf '%s\n' "$out"; echo "jalv: parameter $name missing"; exit 1; }
done
count="$(printf '%s\n' "$out" | grep -c "^.*$uri:preset[0-9]* (.*)$" || true)"
[ "$count" -eq 12 ] || { printf '%s\n' "$out"; echo "jalv: expected 12 presets, found $count"; exit 1; }
for name in Init "Gentle Glue" "Funk Snap" "Endless Pad"; do
  printf '%s\n' "$out" | grep -q "^.*$uri:preset[0-9]* ($name)$" || { printf '%s\n' "$out"; echo "jalv: no preset $name"; exit 1; }
done
echo "jalv: loaded $uri, six parameters, twelve presets named after the factory sounds"
