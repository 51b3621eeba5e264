#!/usr/bin/env bash
# help_matches_man.sh PROGRAM PAGE.scd
# The options PROGRAM --help lists are exactly the options its manual page lists. A program
# that does not take --help is skipped (exit 77).
set -euo pipefail
program="$1"
page="$2"

if ! help="$("$program" --help 2>&1)"; then
    echo "$(basename "$program") does not take --help: skipped"
    exit 77
fi
options() { grep -oE -- '--[a-z0-9][a-z0-9-]*' | sort -u; }
if ! diff -u --label "$(basename "$program") --help" --label "$(basename "$page")" \
    <(printf '%s\n' "$help" | options) <(options < "$page"); then
    echo "the options of $(basename "$program") --help and of its manual page differ" >&2
    exit 1
fi
