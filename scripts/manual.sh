#!/usr/bin/env bash
# Typesets docs/manual.md as a PDF with lowdown and groff. Usage: scripts/manual.sh OUT.pdf
# Pictures in the manual (PNG, paths relative to docs/) are centred: 8 cm wide, or across the whole
# text width when the picture is at least 1000 pixels wide (the measured plots, whose labels would be
# too small to read at 8 cm). Every picture named must exist: a missing one stops the typesetting.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
# The version the build stamps into the plug-in: the CMake project's.
version="$(sed -n 's/^project(VantrelTR8140 VERSION \([0-9.]*\).*/\1/p' "$root/CMakeLists.txt")"
out="${1:?usage: manual.sh OUT.pdf}"
mkdir -p "$(dirname "$out")"
echo "manual: docs/manual.md -> $out"
tmp="$(mktemp "$(dirname "$out")/.manual-XXXXXX")"
pictures="$(mktemp -d)"
trap 'rm -rf "$tmp" "$pictures"' EXIT

# lowdown writes a picture as "\fBalt\fR (Image: \fIpath\fR)"; gropdf places PDF files only. The alt
# text becomes the caption, in italics below the picture.
place_pictures() {
  local line caption path pdf width height n=0
  while IFS= read -r line; do
    if [[ "$line" =~ ^(.*)\ \(Image:\ \\fI([^\\]+)\\fR\)$ ]]; then
      caption="${BASH_REMATCH[1]}"
      path="$root/docs/${BASH_REMATCH[2]}"
      [ -f "$path" ] || { echo "manual: no picture ${path#"$root/"}" >&2; exit 1; }
      n=$((n + 1))
      pdf="$pictures/picture$n.pdf"
      python3 "$root/scripts/png-to-pdf.py" "$path" "$pdf"
      read -r width height < <(identify -format '%w %h\n' "$path")
      if [ "$width" -ge 1000 ]; then
        printf '.nr picw \\n[.l]u-\\n[.i]u\n'
      else
        printf '.nr picw 8c\n'
      fi
      printf '.nr pich \\n[picw]*%d/%d\n.ne \\n[pich]u+3v\n' "$height" "$width"
      printf "\\\\h'(\\\\n[.l]u-\\\\n[.i]u-\\\\n[picw]u)/2u'\\\\X'pdf: pdfpic %s -L \\\\n[picw]z \\\\n[pich]z'\n" "$pdf"
      printf '.sp \\n[pich]u\n.sp 0.4v\n.ce 1\n\\s-1%s\\s+1\n' "${caption//\\fB/\\fI}"
    else
      printf '%s\n' "$line"
    fi
  done
}

# The first line is the document's heading, which becomes the title page's title instead.
tail -n +2 "$root/docs/manual.md" \
  | lowdown -s -Tms -M "title=Vantrel TR8140 User Manual" -M "author=Movira" -M "date=Version $version" \
  | sed '/^\.TL$/i .na' \
  | place_pictures \
  | groff -k -ms -t -Tpdf -Wbreak -rHY=0 -dpaper=a4 -P-pa4 > "$tmp"
chmod 644 "$tmp"
mv "$tmp" "$out"
trap 'rm -rf "$pictures"' EXIT
