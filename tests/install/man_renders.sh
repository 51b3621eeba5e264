#!/usr/bin/env bash
# man_renders.sh PAGE.1.gz
# The manual page renders without a warning from man or groff both in the C locale (ASCII,
# where the Japanese names fall back to "?") and in a UTF-8 locale, and has an ENVIRONMENT
# section.
set -euo pipefail
page="$1"
for locale in C C.UTF-8; do
    warnings="$(LC_ALL="$locale" MANWIDTH=80 man --warnings -l "$page" 2>&1 > /dev/null)"
    if [ -n "$warnings" ]; then
        echo "$(basename "$page") under LC_ALL=$locale:" >&2
        echo "$warnings" >&2
        exit 1
    fi
done
if ! LC_ALL=C MANWIDTH=80 man -l "$page" 2> /dev/null | grep -q '^ENVIRONMENT$'; then
    echo "$(basename "$page") has no ENVIRONMENT section" >&2
    exit 1
fi
