#!/usr/bin/env bash
# Installs what is needed, builds, and runs every test through CTest: first the Release build, then the
# unit and host tests again under AddressSanitizer + UndefinedBehaviorSanitizer and under ThreadSanitizer.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${BUILD_DIR:-$root/build}"

"$root/scripts/setup.sh" --tests
# The tests' programs never take a packaged install's presets or manual (a test that wants them
# sets its own folder).
export VANTREL_SYSTEM_DATA_DIR="$build/no-system-data"
# Warnings in our own code fail the run.
"$root/scripts/build.sh" "$build" -DVANTREL_WARNINGS_AS_ERRORS=ON -DVANTREL_BUILD_TESTS=ON -DVANTREL_BUILD_BENCHMARKS=ON
echo "test: running CTest in $build"
(cd "$build" && ctest --output-on-failure -j 2)

"$root/scripts/sanitize.sh" address
"$root/scripts/sanitize.sh" thread
