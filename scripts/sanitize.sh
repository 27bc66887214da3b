#!/usr/bin/env bash
# Builds the unit and host tests with a sanitizer and runs them.
# Usage: scripts/sanitize.sh address|thread   (address = AddressSanitizer + UndefinedBehaviorSanitizer)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
mode="${1:?address or thread}"
build="${SANITIZE_BUILD_DIR:-$root/build-$mode}"

case "$mode" in
  address) option=VANTREL_SANITIZE_ADDRESS ;;
  thread)  option=VANTREL_SANITIZE_THREAD ;;
  *) echo "sanitize: unknown mode $mode" >&2; exit 2 ;;
esac

# Leak checking is on: every test program, the hosted bundles with their editors and the
# Standalone app must exit without leaks (only lilv's, inside JUCE's LV2 host, are suppressed).
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:detect_stack_use_after_return=0"
export LSAN_OPTIONS="suppressions=$root/tests/sanitizers/lsan.supp"
export UBSAN_OPTIONS="halt_on_error=1:print_stacktrace=1"
export TSAN_OPTIONS="halt_on_error=1:second_deadlock_stack=1:suppressions=$root/tests/sanitizers/tsan.supp"

"$root/scripts/build.sh" "$build" -D$option=ON -DVANTREL_BUILD_BENCHMARKS=OFF
echo "sanitize ($mode): running the unit and host tests"
cd "$build"
# Debian's LV2 tools cannot load an instrumented plug-in, so the shell checks run in the normal build only;
# so do the JACK run of the Standalone app, whose JACK library is not instrumented, and the check of
# the release bundles' exports.
# The bad-input program runs on one thread; AddressSanitizer checks its memory, ThreadSanitizer
# would only take seven minutes over it.
skip='jalv|lv2_validate|lv2info|standalone_jack|exports'
[ "$mode" = address ] || skip="$skip|badinput"
ctest --output-on-failure -j 2 -E "^($skip)\$"
