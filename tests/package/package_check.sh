#!/usr/bin/env bash
# The Debian package made from this build (scripts/package.sh --no-build): its fields, its files with
# owners and modes, lintian, and then, unpacked into a scratch folder, the plug-ins and programs as
# they ship: lv2_validate and lv2info on the LV2, vantrel-inspect loading the VST3 and the LV2, the
# CLAP's entry point, and vantrel-render and the app each filling an empty documents folder from
# the packaged presets and manual on first use.
# Usage: package_check.sh SOURCE_DIR BINARY_DIR
set -euo pipefail
source_dir="$1"
binary_dir="$2"
work="$(mktemp -d "${TMPDIR:-/tmp}/vantrel-package.XXXXXX")"
trap 'rm -rf "$work"' EXIT

failures=0
check() { # check CONDITION-EXIT-STATUS TEXT
  if [ "$1" -eq 0 ]; then echo "ok    $2"; else echo "FAIL  $2"; failures=$((failures + 1)); fi
}
holds() { local code=0; "$@" > /dev/null 2>&1 || code=$?; echo "$code"; }

# The version as the project states it, not as the package script reads it.
version="$(sed -n 's/^project(VantrelTR8140 VERSION \([0-9.]*\).*/\1/p' "$source_dir/CMakeLists.txt")"
arch="$(dpkg --print-architecture)"
deb="$work/out/vantrel-tr8140_${version}_${arch}.deb"

start=$SECONDS
code=0
# Quick compression: what is checked here does not depend on it (the script leaves xz, dpkg's default).
DPKG_DEB_COMPRESSOR_TYPE=gzip DPKG_DEB_COMPRESSOR_LEVEL=1 bash "$source_dir/scripts/package.sh" --no-build "$binary_dir" "$work/out" > "$work/package.log" 2>&1 || code=$?
[ "$code" -eq 0 ] || cat "$work/package.log"
check "$code" "package.sh --no-build made the package ($((SECONDS - start)) s)"
[ -f "$deb" ] || { echo "package_check: no $deb"; exit 1; }
check "$([ "$(ls -A "$work/out")" = "$(basename "$deb")" ]; echo $?)" "nothing but the package is left in the output folder"

field() { dpkg-deb -f "$deb" "$1"; }
check "$([ "$(field Package)" = vantrel-tr8140 ]; echo $?)" "Package: vantrel-tr8140"
check "$([ "$(field Version)" = "$version" ]; echo $?)" "Version: $version"
check "$([ "$(field Architecture)" = "$arch" ]; echo $?)" "Architecture: $arch"
check "$([ "$(field Section)" = sound ]; echo $?)" "Section: sound"
check "$(holds grep -qE '^Movira <[^ >]+@[^ >]+>$' <<< "$(field Maintainer)")" "Maintainer: Movira with an address ($(field Maintainer))"
depends="$(field Depends)"
check "$(holds grep -qE '(^|, )libc6( |,|$)' <<< "$depends")" "Depends names libc6 ($depends)"
check "$([ -n "$(field Description)" ]; echo $?)" "a Description"

# Every entry as "mode owner path" (symbolic links with their target).
dpkg-deb -c "$deb" | awk '{ mode = $1; owner = $2; $1 = $2 = $3 = $4 = $5 = ""; sub(/^ +/, ""); print mode, owner, $0 }' \
  > "$work/contents"
entry() { grep -qxF -e "$1" "$work/contents"; }
expected=(
  "-rwxr-xr-x root/root ./usr/bin/vantrel-tr8140"
  "lrwxrwxrwx root/root ./usr/bin/VantrelTR8140 -> vantrel-tr8140"
  "-rwxr-xr-x root/root ./usr/bin/vantrel-render"
  "-rwxr-xr-x root/root ./usr/bin/vantrel-inspect"
  "-rw-r--r-- root/root ./usr/lib/vst3/VantrelTR8140.vst3/Contents/$(uname -m)-linux/VantrelTR8140.so"
  "-rw-r--r-- root/root ./usr/lib/lv2/VantrelTR8140.lv2/manifest.ttl"
  "-rw-r--r-- root/root ./usr/lib/clap/VantrelTR8140.clap"
  "-rw-r--r-- root/root ./usr/share/applications/vantrel-tr8140.desktop"
  "-rw-r--r-- root/root ./usr/share/icons/hicolor/256x256/apps/vantrel-tr8140.png"
  "-rw-r--r-- root/root ./usr/share/vantrel-tr8140/VantrelTR8140 Manual.pdf"
  "-rw-r--r-- root/root ./usr/share/doc/vantrel-tr8140/copyright"
  "-rw-r--r-- root/root ./usr/share/doc/vantrel-tr8140/changelog.gz"
  "-rw-r--r-- root/root ./usr/share/man/man1/vantrel-tr8140.1.gz"
  "-rw-r--r-- root/root ./usr/share/man/man1/vantrel-render.1.gz"
  "-rw-r--r-- root/root ./usr/share/man/man1/vantrel-inspect.1.gz"
)
while IFS= read -r -d '' preset; do
  expected+=("-rw-r--r-- root/root ./usr/share/vantrel-tr8140/presets/${preset#"$source_dir/factory-presets/"}")
done < <(find "$source_dir/factory-presets" -type f -name '*.vtrp' -print0 | sort -z)
missing=0
for line in "${expected[@]}"; do
  entry "$line" || { echo "      missing: $line"; missing=1; }
done
check "$missing" "${#expected[@]} entries with their modes, the $(find "$source_dir/factory-presets" -name '*.vtrp' | wc -l) factory presets included"
# Beyond the named ones: root owns everything, folders are 0755, nothing but a program is executable,
# and nothing is writable by others.
odd="$(awk '$2 != "root/root" || ($1 ~ /^d/ && $1 != "drwxr-xr-x") || ($1 ~ /^-/ && $1 != "-rw-r--r--" && $3 !~ /^\.\/usr\/bin\//)' "$work/contents")"
[ -z "$odd" ] || printf '      %s\n' "$odd"
check "$([ -z "$odd" ]; echo $?)" "every other entry root's, folders 0755, data 0644"

start=$SECONDS
code=0
lintian_out="$(lintian "$deb" 2>&1)" || code=$?
printf '%s\n' "$lintian_out" | grep -E '^[EW]: ' | sed 's/^/      /' || true
check "$code" "lintian exits 0 ($((SECONDS - start)) s)"
check "$(holds bash -c '! grep -q "^E: " <<< "$1"' _ "$lintian_out")" "lintian reports no error"

# Unpacked: everything below runs from here, with a scratch home and the packaged data folder.
root="$work/root"
dpkg-deb -x "$deb" "$root"
export HOME="$work/home"
export XDG_CONFIG_HOME="$HOME/.config" XDG_DATA_HOME="$HOME/.local/share" XDG_CACHE_HOME="$HOME/.cache"
export VANTREL_SYSTEM_DATA_DIR="$root/usr/share/vantrel-tr8140"
mkdir -p "$HOME/Documents"
lv2="$root/usr/lib/lv2/VantrelTR8140.lv2"

code=0
bash "$source_dir/tests/scripts/lv2_validate.sh" "$lv2" || code=$?
check "$code" "lv2_validate accepts the unpacked LV2"
code=0
bash "$source_dir/tests/scripts/lv2info.sh" "$lv2" || code=$?
check "$code" "lv2info reads the unpacked LV2 through LV2_PATH"

code=0
inspect="$(timeout -s KILL 120 "$root/usr/bin/vantrel-inspect" "$root/usr/lib/vst3/VantrelTR8140.vst3" "$lv2" 2>&1)" || code=$?
printf '%s\n' "$inspect" | sed 's/^/      /'
for format in VST3 LV2; do
  block="$(printf '%s\n' "$inspect" | awk -v f="$format" '/^Bundle:/ { keep = 0 } /^Format: +/ { keep = ($2 == f) } keep')"
  good=$code
  for line in "Name: +Vantrel TR8140$" "Manufacturer: +Movira$" "Channels: +2 in / 2 out$" "Compressor +default" "Programs \(1[02]\)"; do
    grep -qE "$line" <<< "$block" || good=1
  done
  check "$good" "the unpacked vantrel-inspect loads the unpacked $format: name, maker, channels, parameters, programs"
done
# JUCE's LV2 host reports no version; the VST3 carries the project's.
check "$(holds grep -qE "^Version: +$version$" <<< "$(printf '%s\n' "$inspect" | sed -n '/^Format: *VST3/,/^Bundle:/p')")" "the VST3 reports version $version"

check "$(holds grep -qx clap_entry <<< "$(nm -D --defined-only "$root/usr/lib/clap/VantrelTR8140.clap" | awk '{ print $3 }')")" \
  "the stripped CLAP still exports clap_entry"

demo="$work/demo.wav"
code=0
timeout -s KILL 120 "$root/usr/bin/vantrel-render" --demo "$demo" > "$work/render.log" 2>&1 || code=$?
[ "$code" -eq 0 ] || cat "$work/render.log"
check "$code" "the unpacked vantrel-render renders the demo"
check "$(holds bash -c '[ "$(soxi -c "$1")" = 2 ] && [ "$(soxi -r "$1")" = 48000 ] && [ "$(soxi -D "$1" | cut -d. -f1)" -ge 8 ]' _ "$demo")" \
  "the demo is stereo, 48 kHz, 8 s or more"

# First use: the render filled the empty documents folder from the unpacked package.
presets="$HOME/Documents/Movira/Presets/VantrelTR8140"
code=0
diff -r "$root/usr/share/vantrel-tr8140/presets" "$presets" || code=$?
check "$code" "the first render copied the packaged presets into the documents folder"
code=0
cmp "$root/usr/share/vantrel-tr8140/VantrelTR8140 Manual.pdf" "$HOME/Documents/Movira/User Manuals/VantrelTR8140 Manual.pdf" || code=$?
check "$code" "and the manual beside them"

# The app does the same as its editor opens, in another empty documents folder (on a virtual display;
# it runs in a process group of its own, ended once the copies are there or after 30 s).
app_home="$work/app-home"
mkdir -p "$app_home/Documents"
HOME="$app_home" XDG_CONFIG_HOME="$app_home/.config" XDG_DATA_HOME="$app_home/.local/share" XDG_CACHE_HOME="$app_home/.cache" \
  setsid xvfb-run -a -s "-screen 0 1024x768x24" "$root/usr/bin/vantrel-tr8140" > "$work/app.log" 2>&1 &
app_group=$!
app_manual="$app_home/Documents/Movira/User Manuals/VantrelTR8140 Manual.pdf"
for _ in $(seq 150); do
  [ -f "$app_manual" ] && break
  kill -0 "$app_group" 2> /dev/null || break
  sleep 0.2
done
kill -- "-$app_group" 2> /dev/null || true
wait "$app_group" 2> /dev/null || true
code=0
diff -r "$root/usr/share/vantrel-tr8140/presets" "$app_home/Documents/Movira/Presets/VantrelTR8140" && [ -f "$app_manual" ] || code=$?
[ "$code" -eq 0 ] || cat "$work/app.log"
check "$code" "the unpacked app, starting, copied the packaged presets and manual into its documents folder"

entry_file="$root/usr/share/applications/vantrel-tr8140.desktop"
code=0
desktop-file-validate "$entry_file" || code=$?
check "$code" "the desktop entry validates"
exec_name="$(sed -n 's/^Exec=//p' "$entry_file")"
check "$([ -x "$root/usr/bin/$exec_name" ] && [ "$(sed -n 's/^TryExec=//p' "$entry_file")" = "$exec_name" ]; echo $?)" \
  "its Exec and TryExec name the packaged app ($exec_name)"

echo "package_check: $failures failure(s)"
[ "$failures" -eq 0 ]
