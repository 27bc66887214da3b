#!/usr/bin/env bash
# Ardour end to end with the built bundles: a headless session records a take, runs the plug-in
# on it, exports, saves; a second process reopens it (see the two Lua scripts).
# Usage: ardour_session.sh LV2|VST3 BUNDLE_FOLDER VANTREL_RENDER [WRAPPER...]
# BUNDLE_FOLDER holds VantrelTR8140.lv2 or VantrelTR8140.vst3; a WRAPPER (valgrind, say) runs
# each Ardour process. Keeps its temporary folder when VANTREL_KEEP is set; each Ardour process
# is killed after VANTREL_ARDOUR_TIMEOUT seconds (60, several times what a step takes; a valgrind
# run needs more).
set -euo pipefail
format="$1" bundles="$(cd "$2" && pwd)" render="$3"
shift 3
wrapper=("$@")
here="$(cd "$(dirname "$0")" && pwd)"

work="$(mktemp -d "${TMPDIR:-/tmp}/vantrel-ardour.XXXXXX")"
[ -n "${VANTREL_KEEP:-}" ] || trap 'rm -rf "$work"' EXIT
echo "ardour: $format session in $work"

# Ardour writes its configuration, caches and plug-in scan results under these.
export HOME="$work/home" XDG_CONFIG_HOME="$work/home/.config" XDG_CACHE_HOME="$work/home/.cache"
export XDG_DATA_HOME="$work/home/.local/share"
mkdir -p "$XDG_CONFIG_HOME/ardour7/export" "$XDG_CACHE_HOME" "$XDG_DATA_HOME"
export LV2_PATH="" VST3_PATH=""
case "$format" in
  # The system's LV2 folder holds the vocabulary that names plug-in classes ("Compressor").
  LV2) LV2_PATH="$bundles:/usr/lib/lv2" ;;
  VST3) VST3_PATH="$bundles" ;;
  *) echo "ardour: unknown format $format"; exit 2 ;;
esac

# 32-bit float WAV without dither or normalising, from Ardour's own "BWAV 32float" format.
preset_id="8f0c6f4e-2d1b-4a57-9a3e-6c1d5b7e0a42"
cat > "$XDG_CONFIG_HOME/ardour7/export/vantrel-float.preset" <<EOF
<?xml version="1.0" encoding="UTF-8"?>
<ExportPreset id="$preset_id" name="Vantrel float WAV">
  <ExportFormat id="20b4ab09-6452-4cb3-bd66-b921cdbd2942"/>
  <ExportFilename>
    <Folder relative="1" path="export"/>
    <Field name="timespan" enabled="1"/>
  </ExportFilename>
</ExportPreset>
EOF

ardour_lib=/usr/lib/ardour7
export LD_LIBRARY_PATH="$ardour_lib${LD_LIBRARY_PATH:+:$LD_LIBRARY_PATH}"
export ARDOUR_DATA_PATH=/usr/share/ardour7 ARDOUR_CONFIG_PATH=/etc/ardour7 ARDOUR_DLL_PATH="$ardour_lib"
export VANTREL_FORMAT="$format" VANTREL_WORK="$work" VANTREL_RENDER="$render" VANTREL_ARDOUR_DIR="$here"
export VANTREL_FACTORY_PRESETS="$(cd "$here/../../factory-presets" && pwd)"
export VANTREL_EXPORT_PRESET="$preset_id"

# Ardour lists a VST3 only from its scanner's cache; the scan runs in a process of its own.
if [ "$format" = VST3 ]; then
  echo "ardour: scanning $bundles/VantrelTR8140.vst3"
  timeout -s KILL 120 "$ardour_lib/ardour-vst3-scanner" "$bundles/VantrelTR8140.vst3"
fi

attempt() {
  echo "ardour: $*"
  # Line-buffered, so that a crash loses none of the checks printed before it.
  timeout -s KILL "${VANTREL_ARDOUR_TIMEOUT:-60}" stdbuf -oL ${wrapper[@]+"${wrapper[@]}"} "$ardour_lib/luasession" "$here/$1" "${@:2}"
}

# Ardour 7.3 can damage its own heap while it takes an export down (it does with no plug-in
# loaded at all; see host.finish_after_export); the process then aborts, or hangs until the
# deadline kills it. Should a step be killed by a signal either way, it runs again from where it
# started, up to three times in all; every crash and hang is counted.
crashes=0
run() {
  local code=0 tries=1
  attempt "$@" || code=$?
  while [ "$code" -gt 128 ] && [ "$tries" -lt 3 ]; do
    crashes=$((crashes + 1))
    echo "ardour: $1 ${2:-} crashed or hung (signal $((code - 128))); running it again"
    [ "$1" != create_session.lua ] || rm -rf "$work/session"
    [ -z "${2:-}" ] || rm -f "$e/${export_of[$2]}.wav"
    code=0
    tries=$((tries + 1))
    attempt "$@" || code=$?
  done
  [ "$code" -le 128 ] || crashes=$((crashes + 1))
  return "$code"
}
compare() {
  echo "ardour: compare.lua $1"
  timeout -s KILL 120 "$ardour_lib/luasession" "$here/compare.lua" "$@"
}

# Every step runs whenever the one before saved or exported, so that one run reports every check.
declare -A export_of=([restore]=reopened [program]=program [automation]=ramp [old]=old)
status=0
e="$work/export"
run create_session.lua || status=$?
if grep -q "Vantrel TR8140" "$work/session/session.ardour" 2>/dev/null; then
  if [ "$format" = LV2 ]; then
    # The same session as the build with LV2 property parameters saved it (before any reopening).
    cp -a "$work/session" "$work/old-session"
    python3 "$here/old_session.py" "$work/old-session/session.ardour"
  fi
  run reopen_session.lua restore || status=$?
  [ ! -f "$e/reopened.wav" ] || compare equal "$e/reopened.wav" "$work/reference.wav" "export of the reopened session equals vantrel-render" || status=$?
  run reopen_session.lua program || status=$?
  [ ! -f "$e/program.wav" ] || compare equal "$e/program.wav" "$work/program.wav" "after the program change the plug-in plays the program" || status=$?
  run reopen_session.lua automation || status=$?
  [ ! -f "$e/ramp.wav" ] || compare ramp "$e/ramp.wav" "$work/low.wav" "$work/high.wav" || status=$?
  if [ "$format" = LV2 ]; then
    VANTREL_SESSION="$work/old-session" run reopen_session.lua old || status=$?
    [ ! -f "$e/old.wav" ] || compare equal "$e/old.wav" "$work/reference.wav" "the property build's session plays its state chunk" || status=$?
  fi
else
  status=1
fi
echo "ardour: $crashes Ardour process(es) crashed or hung"
echo "ardour: $format $([ "$status" -eq 0 ] && echo passed || echo "failed ($status)")"
exit "$status"
