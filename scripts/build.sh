#!/usr/bin/env bash
# Configures and builds in Release. Usage: scripts/build.sh [BUILD_DIR] [extra cmake args...]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
shift || true

export CCACHE_BASEDIR="$(dirname "$root")"
echo "build: configuring $build"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release "$@" > "$build.configure.log" 2>&1 \
  || { cat "$build.configure.log"; exit 1; }
echo "build: compiling (about 6 to 8 minutes on a fresh 2-core machine)"
cmake --build "$build" -j "$(nproc)"
