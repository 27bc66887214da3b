#!/usr/bin/env bash
# Audacity 3.2 on the current X display (xvfb-run), driven through its mod-script-pipe: a first
# start scans and registers the built LV2; a second one applies each factory preset to the demo
# phrase and exports it, and every take must equal vantrel-render with that preset's values.
# Usage: audacity.sh LV2_BUNDLE VANTREL_RENDER [PROJECT_SOURCE_DIR]
set -euo pipefail
source "$(dirname "$0")/common.sh" "$1" "$2" audacity
presets_dir="${3:-$here/../..}/factory-presets"
config="$XDG_CONFIG_HOME/audacity"
to="/tmp/audacity_script_pipe.to.$(id -u)" from="/tmp/audacity_script_pipe.from.$(id -u)"
pid=""

# Ends Audacity (and its plug-in checker) gently, then surely: $pid is the deadline's timeout
# process, which passes a TERM on but would leave its child running if killed itself.
stop_audacity() {
  [ -n "$pid" ] || return 0
  local children
  children="$(pgrep -P "$pid" || true)"
  children="$children $(for c in $children; do pgrep -P "$c" || true; done)"
  kill $children "$pid" 2> /dev/null || true
  for _ in $(seq 30); do kill -0 "$pid" 2> /dev/null || break; sleep 0.1; done
  kill -KILL $children "$pid" 2> /dev/null || true
  wait "$pid" 2> /dev/null || true
  pid=""
}
cleanup() {
  exec 3>&- 4<&- 2> /dev/null || true
  stop_audacity
  rm -f "$to" "$from"
  [ -n "${VANTREL_KEEP:-}" ] || rm -rf "$work"
}
trap cleanup EXIT

# The module is enabled (1) for the path and date Audacity recorded when it first met it; the
# project folder is the scratch one, so no autosaved project from another run asks to be recovered;
# WAV exports are 32-bit float (libsndfile's SF_FORMAT_FLOAT).
mkdir -p "$config" "$work/projects"
# Audacity 3.2.4 also loads the LV2 bundles in an "lv2" folder of the current directory; when
# those are the ones of LV2_PATH again (or a stray /tmp/lv2) it stops at once with a debug report.
# So it runs in the scratch folder, which has no "lv2".
cd "$work"
module=/usr/lib/audacity/modules/mod-script-pipe.so
cat > "$config/audacity.cfg" <<EOC
PrefsVersion=1.1.1r1
[Version]
Major=3
Minor=2
Micro=4
[Directories]
TempDir=$work/projects
[GUI]
ShowSplashScreen=0
[Module]
mod-script-pipe=1
[ModulePath]
mod-script-pipe=$module
[ModuleDateTime]
mod-script-pipe=$(TZ=UTC date -r "$module" +%Y-%m-%dT%H:%M:%S)
[FileFormats/ExportFormat_SF1_Type]
WAV_10000=6
EOC

start_audacity() {
  rm -f "$to" "$from"
  TZ=UTC timeout -s KILL 240 audacity > "$work/audacity-$1.log" 2>&1 &
  pid=$!
}

# 1. The scan. Audacity checks new plug-ins in a child process ("audacity --host"), which loads
# the script module too and takes the pipes over; so the pipes are used only from a second start,
# which finds nothing new to scan.
echo "audacity: first start, scanning $LV2_PATH"
start_audacity scan
registered=""
for _ in $(seq 300); do
  if grep -q "^Path=$uri\$" "$config/pluginregistry.cfg" 2> /dev/null && ! pgrep -f "audacity --host" > /dev/null; then
    registered=yes
    break
  fi
  sleep 0.1
done
stop_audacity
entry="$(awk -v path="Path=$uri" '/^\[/ { keep = 0 } $0 == path { keep = 1 } keep' "$config/pluginregistry.cfg" 2> /dev/null || true)"
printf '%s\n' "$entry"
code=0; [ -n "$registered" ] && printf '%s\n' "$entry" | grep -qx "Enabled=1" && printf '%s\n' "$entry" | grep -qx "Valid=1" \
  && printf '%s\n' "$entry" | grep -qx "EffectFamily=LV2" || code=$?
check "$code" "the scan registers $uri as a valid, enabled LV2 effect"
rm -rf "$work/projects"/*

echo "audacity: second start, scripting through $to"
start_audacity script
for _ in $(seq 300); do [ -p "$from" ] && [ -p "$to" ] && break; sleep 0.1; done
# The main window first: a command sent while Audacity still builds it is lost.
for _ in $(seq 300); do xdotool search --onlyvisible --name '^Audacity$' > /dev/null 2>&1 && break; sleep 0.1; done
exec 3> "$to"
replies_open=""

# Sends one command and prints its reply; fails unless Audacity answers "OK" within 30 s (a
# modal message box, say, stops the answers).
aud() {
  printf '%s\n' "$1" >&3
  # Audacity opens its end of the reply pipe when the first command arrives.
  [ -n "$replies_open" ] || { exec 4< "$from"; replies_open=yes; }
  local line status=""
  while IFS= read -r -t 30 line <&4; do
    case "$line" in
      "BatchCommand finished: "*) status="${line#BatchCommand finished: }"; IFS= read -r -t 5 line <&4 || true; break ;;
      *) printf '%s\n' "$line" ;;
    esac
  done
  [ "$status" = OK ] && return 0
  echo "audacity: '$1' answered '${status:-nothing}'" >&2
  # What Audacity shows then (a message box, usually) is kept with VANTREL_KEEP.
  timeout -s KILL 10 import -window root "$work/unanswered.png" 2> /dev/null || true
  return 1
}

code=0
aud "GetInfo: Type=Commands Format=Brief" > "$work/commands.txt" || code=$?
[ "$code" -ne 0 ] || grep -q "VantrelTr8140" "$work/commands.txt" || code=$?
check "$code" "GetInfo lists the effect as VantrelTr8140"

# Audacity 3.2.4 takes values given by port name in a script (every input port must be named,
# names quoted where they hold spaces) but plays the defaults: with Debian's ACE EQ as well. Its factory
# presets reach the plug-in, so each of them sets the values here.
labels=("01 Init" "02 Gentle Glue" "03 Clean Sustain" "04 Country Squash" "05 Pick Attack" "06 Funk Snap"
        "07 Lead Boost" "08 Soft Leveler" "09 Smooth Sustain" "10 Endless Pad")
for label in "${labels[@]}"; do
  name="${label#* }"
  file="$(find "$presets_dir" -name "$name.vtrp" | head -n 1)"
  ref="$work/ref-${label%% *}.wav" take="$work/take-${label%% *}.wav"
  timeout -s KILL 60 "$render" --preset "$file" "$work/demo.wav" "$ref" > /dev/null
  code=0
  # A script's effect leaves no undo step, so each preset starts from a fresh import.
  { aud "SelectAll:" && aud "RemoveTracks:" && aud "Import2: Filename=$work/demo.wav" && aud "SelectAll:" \
      && aud "VantrelTr8140: Use_Preset=\"Factory Preset:$label\"" && aud "Export2: Filename=$take NumChannels=2"; } > /dev/null || code=$?
  check "$code" "factory preset \"$label\" applied and exported"
  [ "$code" -eq 0 ] || break
  compare "$take" "$ref" "factory preset \"$label\"" "$([ "$name" = Init ] && echo defaults)"
done

echo "audacity: $failures failure(s)"
[ "$failures" -eq 0 ]
