#!/usr/bin/env bash
# Writes a short man page to stdout from a program's --help text.
# Usage: help-to-man.sh PROGRAM NAME SUMMARY VERSION
set -euo pipefail
program="$1" name="$2" summary="$3" version="$4"
help="$("$program" --help)"
printf '.TH %s 1 "" "vantrel-tr8140 %s" "User Commands"\n' "${name^^}" "$version"
printf '.SH NAME\n%s \\- %s\n' "$name" "$summary"
printf '.SH DESCRIPTION\n.nf\n'
# In roff a backslash is written \e, an option's dash \- (a plain "-" may print as a hyphen), and a
# line may not start with a dot or an apostrophe, which would make it a request.
printf '%s\n' "$help" | sed -e 's/\\/\\e/g' -e 's/-/\\-/g' -e "s/^\\([.']\\)/\\\\\\&\\1/"
printf '.fi\n.SH SEE ALSO\n.BR vantrel-tr8140 (1)\n'
