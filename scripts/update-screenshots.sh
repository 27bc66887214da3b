#!/usr/bin/env bash
# Rewrites the editor's screenshot references (tests/editor/reference/) and docs/screenshots/ from the
# built editor tests, after an intended change of artwork or layout. Usage: scripts/update-screenshots.sh [BUILD_DIR]
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="${1:-$root/build}"
echo "screenshots: building test_editor in $build"
cmake --build "$build" --target test_editor
echo "screenshots: rewriting tests/editor/reference/ and docs/screenshots/"
VANTREL_UPDATE_SCREENSHOTS=1 xvfb-run -a -s "-screen 0 1024x768x24" "$build/tests/test_editor" --gtest_filter='Screenshot.*'
