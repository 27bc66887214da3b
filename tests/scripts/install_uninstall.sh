#!/usr/bin/env bash
# install.sh and uninstall.sh in a scratch home: the documents folder comes from user-dirs.dirs, factory
# presets arrive without replacing the user's own, the manual lands where the editor looks, and uninstall
# leaves every preset in place.
set -euo pipefail
source_dir="$2"
binary_dir="$3"
home="$(mktemp -d)"
trap 'rm -rf "$home"' EXIT
export HOME="$home" VANTREL_BIN_DIR="$home/bin"

fail() { echo "install_uninstall: $*"; exit 1; }

documents="$home/My Documents"
mkdir -p "$documents" "$home/.config"
printf '# written by xdg-user-dirs-update\nXDG_DESKTOP_DIR="$HOME/Desktop"\n  XDG_DOCUMENTS_DIR="$HOME/My Documents"\n' \
  > "$home/.config/user-dirs.dirs"
[ "$("$source_dir/scripts/documents-dir.sh")" = "$documents" ] || fail "documents folder from user-dirs.dirs"

presets="$documents/Movira/Presets/VantrelTR8140"
mkdir -p "$presets/VCA"
echo "my own settings" > "$presets/VCA/Gentle Glue.vtrp"
echo "a preset of mine" > "$presets/Mine.vtrp"

"$source_dir/scripts/install.sh" "$binary_dir" > "$home/install.log"
"$source_dir/scripts/install.sh" "$binary_dir" > "$home/reinstall.log"

factory="$(cd "$source_dir/factory-presets" && find . -type f -name '*.vtrp' | sort)"
while IFS= read -r preset; do
  [ -f "$presets/$preset" ] || fail "missing $preset"
  if [ "$preset" != "./VCA/Gentle Glue.vtrp" ]; then
    cmp -s "$source_dir/factory-presets/$preset" "$presets/$preset" || fail "$preset differs from the factory file"
  fi
done <<< "$factory"
[ "$(cat "$presets/VCA/Gentle Glue.vtrp")" = "my own settings" ] || fail "a preset the user had was replaced"
grep -q "already there and kept" "$home/reinstall.log" || fail "reinstall does not report kept presets"
grep -q "(0 added" "$home/reinstall.log" || fail "reinstall added presets again"

manual="$documents/Movira/User Manuals/VantrelTR8140 Manual.pdf"
[ "$(head -c 5 "$manual")" = "%PDF-" ] || fail "manual is not a PDF"
for path in "$home/.vst3/VantrelTR8140.vst3" "$home/.lv2/VantrelTR8140.lv2/manifest.ttl" "$home/bin/VantrelTR8140"; do
  [ -e "$path" ] || fail "missing $path"
done

entry="$home/.local/share/applications/vantrel-tr8140.desktop"
icon="$home/.local/share/icons/hicolor/256x256/apps/vantrel-tr8140.png"
desktop-file-validate "$entry" || fail "desktop entry does not validate"
grep -qx "Exec=\"$home/bin/VantrelTR8140\"" "$entry" || fail "desktop entry does not start the installed app"
grep -qx "Icon=vantrel-tr8140" "$entry" || fail "desktop entry names another icon"
cmp -s "$source_dir/desktop/vantrel-tr8140.png" "$icon" || fail "icon missing or different"

"$source_dir/scripts/uninstall.sh" > "$home/uninstall.log"
for path in "$home/.vst3/VantrelTR8140.vst3" "$home/.lv2/VantrelTR8140.lv2" "$home/bin/VantrelTR8140" \
            "$home/bin/vantrel-render" "$manual" "$entry" "$icon"; do
  [ ! -e "$path" ] || fail "uninstall left $path"
done
[ "$(find "$presets" -name '*.vtrp' | wc -l)" -eq "$(($(wc -l <<< "$factory") + 1))" ] || fail "uninstall touched the presets"
[ "$(cat "$presets/Mine.vtrp")" = "a preset of mine" ] || fail "uninstall touched the user's preset"
echo "install_uninstall: $(wc -l <<< "$factory") factory presets, manual and bundles placed and removed"
