#!/usr/bin/env bash
# The bundles export their entry points and nothing else: no JUCE, no lilv/serd/sord (hosting
# code), nothing that could bind to a host's own copies of the same names.
set -euo pipefail
lv2_dir="$1"
binary_dir="$3"

check() {
  local library="$1" expected="$2"
  local found
  found="$(nm -D --defined-only "$library" | awk '{ print $NF }' | sort | tr '\n' ' ')"
  if [ "$found" != "$expected" ]; then
    echo "$library exports: $found"
    echo "expected only:    $expected"
    exit 1
  fi
  echo "$(basename "$library"): $found"
}

vst3="$(find "$binary_dir" -path '*/VST3/*.vst3/Contents/*-linux/*.so' -print -quit)"
lv2="$(find "$lv2_dir" -maxdepth 1 -name '*.so' -print -quit)"
[ -n "$vst3" ] && [ -n "$lv2" ] || { echo "built bundles not found"; exit 1; }
check "$vst3" "GetPluginFactory ModuleEntry ModuleExit "
check "$lv2" "lv2_descriptor lv2ui_descriptor "
