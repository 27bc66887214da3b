#!/usr/bin/env bash
# The main job: set up, build in Release, install for the current user, then show the installed plug-in.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"
bin="${VANTREL_BIN_DIR:-$HOME/.local/bin}"

"$root/scripts/setup.sh"
"$root/scripts/build.sh" "$build"
"$root/scripts/install.sh" "$build"

echo "run: loading the installed plug-in as a host would"
"$bin/vantrel-inspect" "$HOME/.vst3/VantrelTR8140.vst3" "$HOME/.lv2/VantrelTR8140.lv2"
