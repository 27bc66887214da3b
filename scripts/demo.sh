#!/usr/bin/env bash
# Renders the built-in demo phrase through each type at the default settings and draws the picture of
# the three types. Usage: scripts/demo.sh [OUTPUT_FOLDER] (default: demo-output/ in the checkout)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/demo-output}"
render="${VANTREL_RENDER:-${VANTREL_BIN_DIR:-$HOME/.local/bin}/vantrel-render}"

mkdir -p "$out"
echo "demo: writing into $out"
"$render" --demo "$out/demo-dry.wav"
echo "demo: demo-dry.wav (the phrase as it goes in)"
for type in vca fet opto; do
  "$render" --type "$type" "$out/demo-dry.wav" "$out/demo-$type.wav"
  echo "demo: demo-$type.wav"
done
"$render" --plot "$out/sound.png" | sed 's/^/demo: /'
echo "demo: sound.png (static curves and level-step response of the three types)"
