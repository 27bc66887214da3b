#!/usr/bin/env bash
# Draws the measured pictures of the user manual into docs/ with vantrel-render, and prints the attack
# and release times the renderer measured for each (the manual's timing table quotes them).
# Usage: scripts/manual-pictures.sh [VANTREL_RENDER]   (default: build/tools/render/vantrel-render)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
render="${1:-${VANTREL_RENDER:-$root/build/tools/render/vantrel-render}}"
[ -x "$render" ] || { echo "manual-pictures: no renderer at $render (build it: VANTREL_TARGETS=vantrel-render scripts/build.sh)" >&2; exit 1; }

# picture (below docs/), then COMP and RELEASE as the panel shows them
pictures=(
  "sound-default.png 2 5"
  "sound-comp6.png 6 5"
  "sound-comp6-release1.png 6 1"
  "sound-comp6-release9.png 6 9"
)
for entry in "${pictures[@]}"; do
  read -r picture comp release <<< "$entry"
  echo "manual-pictures: docs/$picture (COMP $comp, RELEASE $release)"
  "$render" --plot "$root/docs/$picture" --compressor "$comp" --release "$release" | sed 's/^/  /'
done
