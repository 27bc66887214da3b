#!/usr/bin/env bash
# Removes what install.sh placed. The user's presets and documents stay untouched.
set -euo pipefail
bin="${VANTREL_BIN_DIR:-$HOME/.local/bin}"
for path in "$HOME/.vst3/VantrelTR8140.vst3" "$HOME/.lv2/VantrelTR8140.lv2" \
            "$bin/VantrelTR8140" "$bin/vantrel-render" "$bin/vantrel-inspect"; do
  if [ -e "$path" ]; then
    echo "uninstall: removing $path"
    rm -rf "$path"
  fi
done
