#!/usr/bin/env bash
# The main job: set up, build in Release, install for the current user, show the installed plug-in as a
# host sees it, then render the demo. Usage: scripts/run.sh [OUTPUT_FOLDER] (default: demo-output/)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
bin="${VANTREL_BIN_DIR:-$HOME/.local/bin}"
out="${1:-$root/demo-output}"

"$root/scripts/setup.sh"
# The test suite and benchmarks are not built here (scripts/test.sh builds them, with what they need).
VANTREL_TARGETS="VantrelTR8140_VST3 VantrelTR8140_LV2 VantrelTR8140_CLAP VantrelTR8140_Standalone vantrel-render vantrel-inspect" \
  "$root/scripts/build.sh" "$build" -DVANTREL_BUILD_TESTS=OFF -DVANTREL_BUILD_BENCHMARKS=OFF
"$root/scripts/install.sh" "$build"

echo "run: loading the installed plug-in as a host would"
"$bin/vantrel-inspect" "$HOME/.vst3/VantrelTR8140.vst3" "$HOME/.lv2/VantrelTR8140.lv2"

VANTREL_RENDER="$bin/vantrel-render" "$root/scripts/demo.sh" "$out"
echo "run: done; listen to the WAV files and look at sound.png in $out"
