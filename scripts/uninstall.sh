#!/usr/bin/env bash
# Removes what install.sh placed: the bundles, the programs and the manual. Presets, the factory ones
# included, stay where they are: they may hold the user's edits.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${VANTREL_BIN_DIR:-$HOME/.local/bin}"
documents="$("$root/scripts/documents-dir.sh")"
data="${XDG_DATA_HOME:-$HOME/.local/share}"
for path in "$HOME/.vst3/VantrelTR8140.vst3" "$HOME/.lv2/VantrelTR8140.lv2" "$HOME/.clap/VantrelTR8140.clap" \
            "$bin/VantrelTR8140" "$bin/vantrel-render" "$bin/vantrel-inspect" \
            "$documents/Movira/User Manuals/VantrelTR8140 Manual.pdf" \
            "$data/applications/vantrel-tr8140.desktop" "$data/icons/hicolor/256x256/apps/vantrel-tr8140.png"; do
  if [ -e "$path" ]; then
    echo "uninstall: removing $path"
    rm -rf "$path"
  fi
done
echo "uninstall: presets left in $documents/Movira/Presets/VantrelTR8140"
