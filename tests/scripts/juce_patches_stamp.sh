#!/usr/bin/env bash
# The patched copy of JUCE's plug-in client is made again when the installed module's files
# change, not only when the JUCE version or the patches do: a new Debian revision of 7.0.5 keeps
# the version number. A fake module and patch in a scratch project, configured twice.
set -euo pipefail
source_dir="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() { echo "juce_patches_stamp: $*"; exit 1; }

module="$scratch/modules/juce_audio_plugin_client"
mkdir -p "$module" "$scratch/project/cmake/juce-patches"
printf 'wrapper\n' > "$module/patched.txt"
printf 'revision 1\n' > "$module/other.txt"
cat > "$scratch/project/cmake/juce-patches/one.patch" <<'PATCH'
--- a/juce_audio_plugin_client/patched.txt
+++ b/juce_audio_plugin_client/patched.txt
@@ -1 +1 @@
-wrapper
+wrapper, patched
PATCH
cat > "$scratch/project/CMakeLists.txt" <<CMAKE
cmake_minimum_required(VERSION 3.22)
project(stamp NONE)
set(JUCE_MODULES_DIR "$scratch/modules")
set(JUCE_VERSION 7.0.5)
include("$source_dir/cmake/JucePatches.cmake")
vantrel_patch_juce_plugin_client()
CMAKE

copy="$scratch/build/juce-patched/juce_audio_plugin_client"
configure() { cmake -S "$scratch/project" -B "$scratch/build" > "$scratch/configure.log" 2>&1 || { cat "$scratch/configure.log"; fail "configure failed"; }; }

configure
[ "$(cat "$copy/other.txt")" = "revision 1" ] || fail "first copy not made"
[ "$(cat "$copy/patched.txt")" = "wrapper, patched" ] || fail "patch not applied"

# Same version, other contents, as a new package revision installs them.
printf 'revision 2\n' > "$module/other.txt"
configure
[ "$(cat "$copy/other.txt")" = "revision 2" ] || fail "the copy kept the old module's files"
[ "$(cat "$copy/patched.txt")" = "wrapper, patched" ] || fail "patch not applied to the new copy"

# Nothing changed: the copy stays as it is (its files keep their times).
touch -d '2001-01-01' "$copy/other.txt"
configure
[ "$(stat -c %Y "$copy/other.txt")" = "$(date -d '2001-01-01' +%s)" ] || fail "copy made again with nothing changed"
echo "juce_patches_stamp: ok"
