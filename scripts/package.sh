#!/usr/bin/env bash
# Builds the plug-ins, the app and the tools in Release and makes the Debian package
# vantrel-tr8140_<version>_<arch>.deb from them, checked by lintian (no errors allowed).
# Usage: scripts/package.sh [--no-build] [BUILD_DIR] [OUTPUT_DIR]   (defaults: build/, out/)
# --no-build packages what BUILD_DIR holds already (the package test does that).
# The package is made in a hidden folder inside OUTPUT_DIR and renamed into place only when complete.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build_first=1
if [ "${1:-}" = "--no-build" ]; then
  build_first=0
  shift
fi
build="${1:-$root/build}"
out="${2:-$root/out}"
targets="VantrelTR8140_VST3 VantrelTR8140_LV2 VantrelTR8140_CLAP VantrelTR8140_Standalone vantrel-render vantrel-inspect"

fail() { echo "package: $*" >&2; exit 1; }

if [ "$build_first" = 1 ]; then
  "$root/scripts/setup.sh" --package
  if ! VANTREL_TARGETS="$targets" "$root/scripts/build.sh" "$build" -DVANTREL_BUILD_TESTS=OFF -DVANTREL_BUILD_BENCHMARKS=OFF; then
    ninja -C "$build" -t query VantrelTR8140_CLAP > /dev/null 2>&1 \
      || fail "this checkout has no CLAP target (VantrelTR8140_CLAP); the package ships the CLAP plug-in"
    fail "the build failed"
  fi
fi

for tool in dpkg-shlibdeps lintian strip; do
  command -v "$tool" > /dev/null || fail "$tool is missing: scripts/setup.sh --package installs it"
done

# Names and numbers come from the CMake project the binaries were built from.
cache="$build/CMakeCache.txt"
[ -f "$cache" ] || fail "no CMake build in $build (run without --no-build)"
cached() { sed -n "s/^$1:[A-Z]*=//p" "$cache"; }
version="$(cached CMAKE_PROJECT_VERSION)"
email="$(cached VANTREL_EMAIL)"
website="$(cached VANTREL_WEBSITE)"
manual_name="$(cached VANTREL_MANUAL_FILE)"
data_dir="$(cached VANTREL_SYSTEM_DATA_DIR)"
[ "$(cached CMAKE_BUILD_TYPE)" = Release ] || fail "$build is not a Release build"
[ -n "$version" ] && [ -n "$email" ] && [ -n "$manual_name" ] || fail "$cache lacks the project's version, email or manual name"
# The programs copy presets and the manual from the folder they were built to expect.
[[ "$data_dir" == /usr/share/* ]] || fail "VANTREL_SYSTEM_DATA_DIR is $data_dir, not a folder below /usr/share"
arch="$(dpkg --print-architecture)"
name="vantrel-tr8140_${version}_${arch}.deb"

artefacts="$build/VantrelTR8140_artefacts/Release"
vst3="$artefacts/VST3/VantrelTR8140.vst3"
lv2="$artefacts/LV2/VantrelTR8140.lv2"
clap="$artefacts/CLAP/VantrelTR8140.clap"
app="$artefacts/Standalone/VantrelTR8140"
render="$build/tools/render/vantrel-render"
inspect="$build/tools/inspect/vantrel-inspect"
[ -f "$clap" ] || fail "no CLAP plug-in at $clap: the package ships it (build target VantrelTR8140_CLAP)"
for path in "$vst3" "$lv2/manifest.ttl" "$app" "$render" "$inspect"; do
  [ -e "$path" ] || fail "missing $path (run without --no-build)"
done

mkdir -p "$out"
work="$(mktemp -d "$out/.package-XXXXXX")"
trap 'rm -rf "$work"' EXIT
trap 'exit 1' INT TERM HUP
# Laid out as dpkg-shlibdeps expects: debian/control beside the package's tree.
stage="$work/debian/vantrel-tr8140"
echo "package: staging $name in $work"

# Shared objects lose their symbol tables (their exported entry points stay); programs too.
strip_into() { # strip_into SOURCE DESTINATION MODE
  install -D -m "$3" "$1" "$2"
  if [ "$3" = 644 ]; then
    strip --strip-unneeded --remove-section=.comment --remove-section=.note "$2"
  else
    strip --remove-section=.comment --remove-section=.note "$2"
  fi
}
copy_bundle() { # copy_bundle BUNDLE DESTINATION_FOLDER: data 0644, shared objects stripped
  mkdir -p "$2"
  cp -R "$1" "$2/"
  local copy
  copy="$2/$(basename "$1")"
  find "$copy" -type d -exec chmod 755 {} +
  find "$copy" -type f -exec chmod 644 {} +
  find "$copy" -type f -name '*.so' -exec strip --strip-unneeded --remove-section=.comment --remove-section=.note {} +
}
copy_bundle "$vst3" "$stage/usr/lib/vst3"
copy_bundle "$lv2" "$stage/usr/lib/lv2"
strip_into "$clap" "$stage/usr/lib/clap/VantrelTR8140.clap" 644

# The app under a lower-case name like its package, desktop entry and icon; the manual's name for it
# stays as a link.
strip_into "$app" "$stage/usr/bin/vantrel-tr8140" 755
ln -s vantrel-tr8140 "$stage/usr/bin/VantrelTR8140"
strip_into "$render" "$stage/usr/bin/vantrel-render" 755
strip_into "$inspect" "$stage/usr/bin/vantrel-inspect" 755

install -d "$stage/usr/share/applications"
sed -e 's|^Exec=.*|Exec=vantrel-tr8140|' -e 's|^TryExec=.*|TryExec=vantrel-tr8140|' \
  "$root/desktop/vantrel-tr8140.desktop" > "$stage/usr/share/applications/vantrel-tr8140.desktop"
install -D -m 644 "$root/desktop/vantrel-tr8140.png" "$stage/usr/share/icons/hicolor/256x256/apps/vantrel-tr8140.png"

# The programs copy these into the user's documents on first use (presets/FirstUseFiles.cpp). Not in
# /usr/share/doc: programs may not rely on it, and systems may be set to install nothing there.
while IFS= read -r -d '' preset; do
  install -D -m 644 "$preset" "$stage$data_dir/presets/${preset#"$root/factory-presets/"}"
done < <(find "$root/factory-presets" -type f -name '*.vtrp' -print0)
"$root/scripts/manual.sh" "$stage$data_dir/$manual_name"

# Native package (Movira makes it from its own source): the changelog is changelog.gz, dated by the
# last commit so the same source packs the same way.
epoch="$(git -C "$root" log -1 --format=%ct 2> /dev/null || stat -c %Y "$root/CMakeLists.txt")"
doc="$stage/usr/share/doc/vantrel-tr8140"
install -d "$doc" "$stage/usr/share/man/man1"
sed -e "s|@EMAIL@|$email|" -e "s|@WEBSITE@|$website|" "$root/packaging/debian/copyright" > "$doc/copyright"
printf 'vantrel-tr8140 (%s) unstable; urgency=medium\n\n  * Vantrel TR8140 %s.\n\n -- Movira <%s>  %s\n' \
  "$version" "$version" "$email" "$(date -R -u -d "@$epoch")" | gzip -9n > "$doc/changelog.gz"

man="$stage/usr/share/man/man1"
sed "s|@VERSION@|$version|" "$root/packaging/debian/vantrel-tr8140.1" | gzip -9n > "$man/vantrel-tr8140.1.gz"
ln -s vantrel-tr8140.1.gz "$man/VantrelTR8140.1.gz"
"$root/packaging/help-to-man.sh" "$render" vantrel-render "render audio through the Vantrel TR8140 compressor" "$version" \
  | gzip -9n > "$man/vantrel-render.1.gz"
"$root/packaging/help-to-man.sh" "$inspect" vantrel-inspect "show a Vantrel TR8140 plug-in bundle as a host loads it" "$version" \
  | gzip -9n > "$man/vantrel-inspect.1.gz"

# Depends: the libraries the binaries link, as dpkg-shlibdeps finds them (the DEBIAN folder marks
# the package's tree for it).
install -d "$stage/DEBIAN"
printf 'Source: vantrel-tr8140\n\nPackage: vantrel-tr8140\nArchitecture: any\n' > "$work/debian/control"
mapfile -t binaries < <(cd "$work" && find debian/vantrel-tr8140/usr -type f \( -path '*/bin/*' -o -name '*.so' -o -name '*.clap' \))
depends="$(cd "$work" && dpkg-shlibdeps -O "${binaries[@]/#/-e}" | sed -n 's/^shlibs:Depends=//p')"
[ -n "$depends" ] || fail "dpkg-shlibdeps found no dependencies"

find "$stage" -type f -path "$stage/usr/share/*" -exec chmod 644 {} +
find "$stage" -type d -exec chmod 755 {} +
(cd "$stage" && find usr -type f -print0 | sort -z | xargs -0 md5sum) > "$stage/DEBIAN/md5sums"
size="$(du -sk --apparent-size "$stage/usr" | cut -f1)"
sed -e "s|@VERSION@|$version|" -e "s|@ARCH@|$arch|" -e "s|@EMAIL@|$email|" -e "s|@WEBSITE@|$website|" \
  -e "s|@SIZE@|$size|" -e "s|@DEPENDS@|$depends|" "$root/packaging/debian/control" > "$stage/DEBIAN/control"
chmod 644 "$stage/DEBIAN/control" "$stage/DEBIAN/md5sums"
find "$stage" -exec touch -h -d "@$epoch" {} +

SOURCE_DATE_EPOCH="$epoch" dpkg-deb --root-owner-group --build "$stage" "$work/$name" > /dev/null

echo "package: lintian"
status=0
lintian_out="$(lintian --display-info "$work/$name" 2> "$work/lintian.err")" || status=$?
printf '%s\n' "$lintian_out" | sed 's/^/  /'
[ "$status" -ne 2 ] || { cat "$work/lintian.err"; fail "lintian could not check the package"; }
if [ "$status" -ne 0 ] || printf '%s\n' "$lintian_out" | grep -q '^E: '; then
  fail "lintian reports errors; no package written"
fi

# Replaces an earlier package of the same name, nothing else.
[ ! -e "$out/$name" ] || [ -f "$out/$name" ] || fail "$out/$name exists and is not a package"
mv -f "$work/$name" "$out/$name"
echo "package: $out/$name ($(du -h "$out/$name" | cut -f1), Depends: $depends)"
