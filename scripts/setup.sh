#!/usr/bin/env bash
# Installs on Debian 12 what building, installing and the demo need; with --tests also what the
# test suite needs (hosts, LV2 tools, a virtual display, test libraries). Idempotent: installs only
# what is missing. apt's output goes to a log; the screen gets one line per step.
# With --package, what scripts/package.sh needs besides.
# Usage: scripts/setup.sh [--tests | --package]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
log="${VANTREL_SETUP_LOG:-$root/build/setup.log}"

# The plug-in, its tools and the manual. dpf-source carries the CLAP interface headers.
packages=(
  juce-modules-source dpf-source cmake ninja-build ccache g++ pkg-config patch libjack-jackd2-dev
  lowdown groff fonts-dejavu-core imagemagick python3
)
if [ "${1:-}" = "--package" ]; then
  packages+=(dpkg-dev lintian file)
fi
if [ "${1:-}" = "--tests" ]; then
  packages+=(
    libgtest-dev libgmock-dev libbenchmark-dev libebur128-dev
    xvfb xauth x11-utils xdotool poppler-utils
    lilv-utils lv2-dev sordi jalv jackd2 sox ardour lv2file ecasound audacity desktop-file-utils
    qtractor dpkg-dev fakeroot lintian file
  )
fi

missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed" || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
  echo "setup: all ${#packages[@]} packages present"
  exit 0
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
export DEBIAN_FRONTEND=noninteractive
mkdir -p "$(dirname "$log")"
: > "$log"
run_logged() {
  if ! "$@" >> "$log" 2>&1; then
    echo "setup: failed: $*; the end of $log:"
    tail -n 20 "$log"
    exit 1
  fi
}
echo "setup: updating the package lists (log: $log)"
run_logged $sudo apt-get update
echo "setup: installing ${#missing[@]} packages: ${missing[*]}"
run_logged $sudo apt-get install -y --no-install-recommends -o DPkg::Lock::Timeout=600 "${missing[@]}"
echo "setup: done"
