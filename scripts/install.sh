#!/usr/bin/env bash
# Installs the built plug-in for the current user: VST3 into ~/.vst3, LV2 into ~/.lv2,
# the Standalone app and the command-line tools into ~/.local/bin.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
artefacts="$build/VantrelTR8140_artefacts/Release"
bin="${VANTREL_BIN_DIR:-$HOME/.local/bin}"

mkdir -p "$HOME/.vst3" "$HOME/.lv2" "$bin"
echo "install: VST3 -> $HOME/.vst3/VantrelTR8140.vst3"
rm -rf "$HOME/.vst3/VantrelTR8140.vst3"
cp -R "$artefacts/VST3/VantrelTR8140.vst3" "$HOME/.vst3/"
echo "install: LV2 -> $HOME/.lv2/VantrelTR8140.lv2"
rm -rf "$HOME/.lv2/VantrelTR8140.lv2"
cp -R "$artefacts/LV2/VantrelTR8140.lv2" "$HOME/.lv2/"
echo "install: programs -> $bin"
install -m 755 "$artefacts/Standalone/VantrelTR8140" "$bin/VantrelTR8140"
for tool in vantrel-render vantrel-inspect; do
  if [ -x "$build/tools/${tool#vantrel-}/$tool" ]; then
    install -m 755 "$build/tools/${tool#vantrel-}/$tool" "$bin/$tool"
  fi
done
