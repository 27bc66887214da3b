#!/usr/bin/env bash
# lv2_validate on the built bundle: nothing beyond the errors recorded in lv2_validate.baseline,
# which all come from the TTL that JUCE's LV2 wrapper writes.
set -euo pipefail
bundle="$1"
here="$(cd "$(dirname "$0")" && pwd)"
baseline="$here/lv2_validate.baseline"

out="$(lv2_validate "$bundle"/*.ttl 2>&1 || true)"

# One line per error: the message and the property it is about (subjects are blank nodes).
found="$(printf '%s\n' "$out" | awk '
  /^error:/ { msg = $0; n = 0; next }
  msg != "" && /^ *[^ ]/ { n++; gsub(/^ +/, ""); if (n == 2) { print msg " | " $0; msg = "" } }
' | sort -u)"
expected="$(grep -v '^#' "$baseline" | sed '/^$/d' | sort -u)"

new="$(comm -23 <(printf '%s\n' "$found") <(printf '%s\n' "$expected"))"
if [ -n "$new" ]; then
  echo "lv2_validate reports errors beyond the baseline:"
  printf '%s\n' "$new"
  exit 1
fi
if printf '%s\n' "$out" | grep -q '^warning:'; then
  printf '%s\n' "$out" | grep -A3 '^warning:'
  exit 1
fi
echo "lv2_validate: $(printf '%s\n' "$found" | grep -c . || true) kinds of error, all in the baseline"
