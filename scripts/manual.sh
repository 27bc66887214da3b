#!/usr/bin/env bash
# Typesets docs/manual.md as a PDF with lowdown and groff. Usage: scripts/manual.sh OUT.pdf
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:?usage: manual.sh OUT.pdf}"
mkdir -p "$(dirname "$out")"
echo "manual: docs/manual.md -> $out"
tmp="$(mktemp "$(dirname "$out")/.manual-XXXXXX")"
trap 'rm -f "$tmp"' EXIT
# The first line is the document's heading, which becomes the title page's title instead.
tail -n +2 "$root/docs/manual.md" \
  | lowdown -s -Tms -M "title=Vantrel TR8140 User Manual" -M "author=Movira" -M "date=Version 1.0.1" \
  | sed '/^\.TL$/i .na' \
  | groff -k -ms -t -Tpdf -Wbreak -rHY=0 -dpaper=a4 -P-pa4 > "$tmp"
chmod 644 "$tmp"
mv "$tmp" "$out"
trap - EXIT
