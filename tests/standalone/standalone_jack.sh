#!/usr/bin/env bash
# The Standalone app on a JACK system: against a dummy JACK server, with JACK chosen in its saved
# audio settings, it shows up as a JACK client with stereo ports, compresses a metronome fed into
# it, and keeps its audio settings when it quits. Runs on the X display given in DISPLAY.
# Usage: standalone_jack.sh STANDALONE_APP OUTPUT_FOLDER
set -euo pipefail
app=$1
out=$2
server="vantrel-standalone-$$"
home=$(mktemp -d /tmp/vantrel-jack-XXXXXX)
export JACK_DEFAULT_SERVER=$server HOME=$home XDG_CONFIG_HOME=$home/.config XDG_DATA_HOME=$home/.local/share
mkdir -p "$home/Documents" "$XDG_CONFIG_HOME"
settings="$XDG_CONFIG_HOME/Vantrel TR8140.settings"

# A helper ends on SIGTERM within five seconds, or is killed with what it started (the programs
# under each "timeout"): a JACK client that ignores the first must not hang the suite, and a JACK
# server killed outright keeps its slot in the registry all users' servers share (eight in all).
alive() { [[ -e /proc/$1 ]] && [[ $(awk '{ print $3 }' "/proc/$1/stat" 2>/dev/null) != Z ]]; }
stop() {
  kill "$1" 2>/dev/null || return 0
  for _ in $(seq 50); do alive "$1" || return 0; sleep 0.1; done
  pkill -KILL -P "$1" 2>/dev/null || true
  kill -KILL "$1" 2>/dev/null || true
}
pids=()
cleanup() {
  # The clients first, the server last.
  for ((i = ${#pids[@]} - 1; i >= 0; i--)); do stop "${pids[i]}"; done
  wait 2>/dev/null || true
  rm -rf "$home"
}
trap cleanup EXIT
fail() { echo "FAIL: $*" >&2; [[ -f $home/app.log ]] && cat "$home/app.log" >&2; exit 1; }

waitForPort() {
  for _ in $(seq 150); do
    timeout -s KILL 5 jack_lsp 2>/dev/null | grep -q "^$1" && return 0
    sleep 0.1
  done
  fail "no JACK port $1"
}

timeout -s KILL 120 jackd -n "$server" -d dummy -r 48000 -p 512 > /dev/null 2>&1 &
pids+=($!)
waitForPort system:

# The settings a user who picked JACK in the app's audio settings has saved (input unmuted).
cat > "$settings" <<'XML'
<?xml version="1.0" encoding="UTF-8"?>

<PROPERTIES>
  <VALUE name="audioSetup">
    <DEVICESETUP deviceType="JACK" audioOutputDeviceName="system" audioInputDeviceName="system"
                 audioDeviceRate="48000.0" audioDeviceBufferSize="512"/>
  </VALUE>
  <VALUE name="shouldMuteInput" val="0"/>
</PROPERTIES>
XML

timeout -s KILL 100 "$app" > "$home/app.log" 2>&1 &
appPid=$!
pids+=($appPid)
waitForPort "Vantrel TR8140:"
ports=$(timeout -s KILL 5 jack_lsp | grep '^Vantrel TR8140:')
echo "$ports"
inputs=$(grep -c 'in' <<< "$ports" || true)
outputs=$(grep -c 'out' <<< "$ports" || true)
((inputs == 2 && outputs == 2)) || fail "expected two inputs and two outputs, found: $ports"

timeout -s KILL 60 jack_metro -n metro -b 240 -f 1000 -A 0.9 -D 60 > /dev/null 2>&1 &
pids+=($!)
waitForPort metro:
mapfile -t inPorts < <(grep 'in' <<< "$ports")
mapfile -t outPorts < <(grep 'out' <<< "$ports")
connect() {
  for _ in $(seq 100); do
    timeout -s KILL 5 jack_connect metro:240_bpm "$1" 2>/dev/null && return 0
    sleep 0.1
  done
  fail "cannot connect the metronome to $1"
}
for port in "${inPorts[@]}"; do connect "$port"; done

# The app mutes its input until its message loop has applied the saved "shouldMuteInput" (JUCE's
# Standalone wrapper sets it through an asynchronous Value listener), which on a loaded machine
# comes seconds after its ports exist. Wait, in short takes, until the metronome comes through.
peakOf() { sox "$1" -n stat 2>&1 | awk '/Maximum amplitude/ { print $3 }'; }
probe="$home/probe.wav"
for _ in $(seq 60); do
  timeout -s KILL 10 jack_rec -f "$probe" -d 0.5 "${outPorts[@]}" > /dev/null 2>&1 || true
  [[ -s $probe ]] && awk -v p="$(peakOf "$probe")" 'BEGIN { exit !(p > 0.05) }' && break
done
take="$out/standalone_jack.wav"
rm -f "$take"
timeout -s KILL 30 jack_rec -f "$take" -d 2 "${outPorts[@]}" > /dev/null 2>&1 || fail "jack_rec failed"
[[ -s $take ]] || fail "nothing recorded"

# Four beats of a 0.9 metronome: the output must carry them (not silence), compressed below the input.
peak=$(peakOf "$take")
echo "recorded peak: $peak"
awk -v p="$peak" 'BEGIN { exit !(p > 0.05 && p < 0.9) }' || fail "peak $peak: expected compressed audio, not silence"

kill -TERM "$appPid"
for _ in $(seq 100); do kill -0 "$appPid" 2>/dev/null || break; sleep 0.1; done
grep -q 'deviceType="JACK"' "$settings" || fail "the app did not keep its JACK audio settings"
echo "PASS: the app ran as a JACK client and kept its audio settings"
