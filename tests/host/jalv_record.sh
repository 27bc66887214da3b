#!/usr/bin/env bash
# Records the built LV2 plug-in running in jalv on a dummy JACK server, fed by a metronome, once per
# set of control values ("symbol=value" words, given to jalv with -c). Each take is two seconds of
# the left output.
# Usage: jalv_record.sh LV2_FOLDER PLUGIN_URI OUTPUT_FOLDER VALUES...
set -euo pipefail
export LV2_PATH="$1" JACK_DEFAULT_SERVER="vantrel-take-$$"
uri="$2" out="$3"
# An empty home: nothing the user saved for jalv or the plug-in takes part.
export HOME="$out/home"
mkdir -p "$HOME"
shift 3

pids=()
cleanup() {
  # SIGTERM, then SIGKILL: a JACK client that ignores the first must not hang the suite.
  for pid in "${pids[@]}"; do kill "$pid" 2>/dev/null || true; done
  sleep 0.3
  for pid in "${pids[@]}"; do kill -KILL "$pid" 2>/dev/null || true; done
  wait 2>/dev/null || true
}
trap cleanup EXIT

waitForPort() {
  for _ in $(seq 100); do
    timeout -s KILL 5 jack_lsp 2>/dev/null | grep -q "^$1" && return 0
    sleep 0.1
  done
  echo "jalv_record: no JACK port $1" >&2
  return 1
}

timeout -s KILL 140 jackd -n "$JACK_DEFAULT_SERVER" -d dummy -r 48000 -p 512 > /dev/null 2>&1 &
pids+=($!)
waitForPort system:
timeout -s KILL 140 jack_metro -n metro -b 240 -f 1000 -A 0.5 -D 60 > /dev/null 2>&1 &
pids+=($!)
waitForPort metro:

take=0
for values in "$@"; do
  client="vantrel-$take"
  controls=()
  for value in $values; do controls+=(-c "$value"); done
  # jalv reads commands from a pipe held open for the whole take, and quits cleanly when it closes.
  mkfifo "$out/commands-$take"
  timeout -s KILL 60 jalv -x -n "$client" "${controls[@]}" "$uri" < "$out/commands-$take" > "$out/jalv-$take.log" 2>&1 &
  host=$!
  pids+=($host)
  exec 3> "$out/commands-$take"
  waitForPort "$client:audio_out_1"
  timeout -s KILL 10 jack_connect metro:240_bpm "$client:audio_in_1"
  timeout -s KILL 10 jack_connect metro:240_bpm "$client:audio_in_2"
  timeout -s KILL 30 jack_rec -f "$out/take-$take.wav" -d 2 "$client:audio_out_1" > /dev/null 2>&1
  exec 3>&-
  wait "$host" || { cat "$out/jalv-$take.log" >&2; echo "jalv_record: jalv failed with $values" >&2; exit 1; }
  take=$((take + 1))
done
