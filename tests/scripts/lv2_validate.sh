#!/usr/bin/env bash
# lv2_validate on the built bundle: no error and no warning. (JUCE's own description needs the
# fixes in cmake/juce-patches/lv2-description.patch for that.)
set -euo pipefail
bundle="$1"
out="$(timeout -s KILL 120 lv2_validate "$bundle"/*.ttl 2>&1 || true)"
if printf '%s\n' "$out" | grep -qE '^(error|warning):'; then
  printf '%s\n' "$out" | grep -A3 -E '^(error|warning):'
  echo "lv2_validate: $(printf '%s\n' "$out" | grep -cE '^(error|warning):') errors or warnings"
  exit 1
fi
echo "lv2_validate: no errors, no warnings"
