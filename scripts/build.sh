#!/usr/bin/env bash
# Configures and builds in Release. Usage: scripts/build.sh [BUILD_DIR] [extra cmake args...]
# VANTREL_TARGETS, when set, names the targets to build (space-separated); else everything is built.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
shift || true

export CCACHE_BASEDIR="$(dirname "$root")"
echo "build: configuring $build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" > "$build.configure.log" 2>&1 \
  || { cat "$build.configure.log"; exit 1; }
read -r -a targets <<< "${VANTREL_TARGETS:-}"
if [ ${#targets[@]} -gt 0 ]; then
  echo "build: compiling ${targets[*]}"
  cmake --build "$build" -j "$(nproc)" --target "${targets[@]}"
else
  echo "build: compiling everything (about 6 to 8 minutes on a fresh 2-core machine)"
  cmake --build "$build" -j "$(nproc)"
fi
