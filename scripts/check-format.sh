#!/usr/bin/env bash
# Checks that the tracked C++ sources are formatted as .clang-format says (clang-format 14).
#   scripts/check-format.sh            checks every tracked .h and .cpp file
#   scripts/check-format.sh FILE...    checks only these (other than C++ files are skipped)
#   scripts/check-format.sh --fix ...  formats them in place instead
# Tables that the formatter would scramble are fenced with "// clang-format off" and
# "// clang-format on". CMake files are not the formatter's business.
set -euo pipefail
cd "$(dirname "$0")/.."

formatter="${CLANG_FORMAT:-clang-format-14}"
if ! command -v "$formatter" >/dev/null 2>&1; then
    formatter=clang-format
fi

fix=false
if [ "${1:-}" = "--fix" ]; then
    fix=true
    shift
fi
if [ "$#" -gt 0 ]; then
    files=()
    for f in "$@"; do
        case "$f" in
            *.h | *.hpp | *.cpp | *.cc) files+=("$f") ;;
        esac
    done
    if [ "${#files[@]}" -eq 0 ]; then
        exit 0
    fi
else
    mapfile -t files < <(git ls-files -- '*.h' '*.hpp' '*.cpp' '*.cc')
fi

if "$fix"; then
    "$formatter" -i "${files[@]}"
else
    "$formatter" --dry-run --Werror "${files[@]}"
fi
