#!/usr/bin/env bash
# Prints the user's documents folder the way the plug-in finds it: XDG_DOCUMENTS_DIR from
# ~/.config/user-dirs.dirs when that names an existing folder, else ~/Documents.
set -euo pipefail
conf="$HOME/.config/user-dirs.dirs"
if [ -r "$conf" ]; then
  while IFS= read -r line || [ -n "$line" ]; do
    line="${line#"${line%%[![:space:]]*}"}"
    case "$line" in
      XDG_DOCUMENTS_DIR*)
        value="${line//\$HOME/$HOME}"
        value="${value#*=}"
        value="${value#"${value%%[![:space:]]*}"}"
        value="${value%"${value##*[![:space:]]}"}"
        value="${value#[\"\']}"
        value="${value%[\"\']}"
        if [ -n "$value" ] && [ -d "$value" ]; then
          echo "$value"
          exit 0
        fi
        ;;
    esac
  done < "$conf"
fi
echo "$HOME/Documents"
