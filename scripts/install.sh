#!/usr/bin/env bash
# Installs the built plug-in for the current user: VST3 into ~/.vst3, LV2 into ~/.lv2, CLAP into ~/.clap, the Standalone app
# and the command-line tools into ~/.local/bin, the factory presets and the manual below the documents folder.
# Presets already there are never replaced, so edits to a factory preset survive a reinstall. The app's
# desktop entry and icon go below $XDG_DATA_HOME (~/.local/share), so desktop menus list it.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
artefacts="$build/VantrelTR8140_artefacts/Release"
bin="${VANTREL_BIN_DIR:-$HOME/.local/bin}"
documents="$("$root/scripts/documents-dir.sh")"
presets="$documents/Movira/Presets/VantrelTR8140"
manuals="$documents/Movira/User Manuals"
data="${XDG_DATA_HOME:-$HOME/.local/share}"

mkdir -p "$HOME/.vst3" "$HOME/.lv2" "$HOME/.clap" "$bin"
echo "install: VST3 -> $HOME/.vst3/VantrelTR8140.vst3"
rm -rf "$HOME/.vst3/VantrelTR8140.vst3"
cp -R "$artefacts/VST3/VantrelTR8140.vst3" "$HOME/.vst3/"
echo "install: LV2 -> $HOME/.lv2/VantrelTR8140.lv2"
rm -rf "$HOME/.lv2/VantrelTR8140.lv2"
cp -R "$artefacts/LV2/VantrelTR8140.lv2" "$HOME/.lv2/"
echo "install: CLAP -> $HOME/.clap/VantrelTR8140.clap"
install -m 644 "$artefacts/CLAP/VantrelTR8140.clap" "$HOME/.clap/VantrelTR8140.clap.tmp"
mv -f "$HOME/.clap/VantrelTR8140.clap.tmp" "$HOME/.clap/VantrelTR8140.clap"
echo "install: programs -> $bin"
install -m 755 "$artefacts/Standalone/VantrelTR8140" "$bin/VantrelTR8140"
for tool in vantrel-render vantrel-inspect; do
  if [ -x "$build/tools/${tool#vantrel-}/$tool" ]; then
    install -m 755 "$build/tools/${tool#vantrel-}/$tool" "$bin/$tool"
  fi
done

# A desktop session's path may lack ~/.local/bin: the entry names the program by its full path.
echo "install: desktop entry -> $data/applications/vantrel-tr8140.desktop"
mkdir -p "$data/applications" "$data/icons/hicolor/256x256/apps"
sed -e "s|^Exec=.*|Exec=\"$bin/VantrelTR8140\"|" -e "s|^TryExec=.*|TryExec=$bin/VantrelTR8140|" \
  "$root/desktop/vantrel-tr8140.desktop" > "$data/applications/vantrel-tr8140.desktop"
install -m 644 "$root/desktop/vantrel-tr8140.png" "$data/icons/hicolor/256x256/apps/vantrel-tr8140.png"
if command -v update-desktop-database > /dev/null; then
  update-desktop-database -q "$data/applications" || true
fi

added=0
kept=0
while IFS= read -r -d '' file; do
  relative="${file#"$root/factory-presets/"}"
  if [ -e "$presets/$relative" ]; then
    kept=$((kept + 1))
  else
    install -D -m 644 "$file" "$presets/$relative"
    added=$((added + 1))
  fi
done < <(find "$root/factory-presets" -type f -name '*.vtrp' -print0 | sort -z)
echo "install: presets -> $presets ($added added, $kept already there and kept)"

"$root/scripts/manual.sh" "$build/manual/VantrelTR8140 Manual.pdf"
mkdir -p "$manuals"
echo "install: manual -> $manuals/VantrelTR8140 Manual.pdf"
install -m 644 "$build/manual/VantrelTR8140 Manual.pdf" "$manuals/VantrelTR8140 Manual.pdf"
