#!/usr/bin/env bash
# help_width.sh PROGRAM
# Every line PROGRAM --help prints fits a terminal of 80 columns (a Japanese character takes
# two).
set -euo pipefail
program="$1"
width="$("$program" --help | LC_ALL=C.UTF-8 wc -L)"
if [ "$width" -gt 80 ]; then
    echo "$(basename "$program") --help has a line $width columns wide:" >&2
    "$program" --help | while IFS= read -r line; do
        [ "$(printf '%s\n' "$line" | LC_ALL=C.UTF-8 wc -L)" -le 80 ] || echo "  $line" >&2
    done
    exit 1
fi
