# shellcheck shell=bash
# Sourced by the scripts that run vantrel-render with panel settings. knob_options RENDER COMP RELEASE
# sets the array knobs to the renderer's --compressor and --release options for knob positions 0 to 10,
# in the units that renderer takes: knob positions when its --help says "0 to 10", else tenths (0.6 for
# knob 6).
knob_options() {
  local render="$1" comp="$2" release="$3"
  if ! "$render" --help | grep -q -- '--compressor .*0 to 10'; then
    comp="$(awk -v x="$comp" 'BEGIN { print x / 10 }')"
    release="$(awk -v x="$release" 'BEGIN { print x / 10 }')"
  fi
  # shellcheck disable=SC2034 # read by the scripts that source this one
  knobs=(--compressor "$comp" --release "$release")
}
