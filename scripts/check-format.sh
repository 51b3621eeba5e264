#!/usr/bin/env bash
# Checks that the tracked C++ sources are formatted as .clang-format says (clang-format 14).
#   scripts/check-format.sh            checks every tracked .h and .cpp file
#   scripts/check-format.sh FILE...    checks only these (other than C++ files are skipped)
#   scripts/check-format.sh --fix ...  formats them in place instead
#   scripts/check-format.sh --self-test  plants a badly formatted file and fails unless the
#                                        check catches it
# Tables that the formatter would scramble are fenced with "// clang-format off" and
# "// clang-format on". CMake files are not the formatter's business.
set -euo pipefail
cd "$(dirname "$0")/.."

formatter="${CLANG_FORMAT:-clang-format-14}"
if ! command -v "$formatter" >/dev/null 2>&1; then
    formatter=clang-format
fi

if [ "${1:-}" = "--self-test" ]; then
    # In a folder below the source tree, so that the formatter reads this tree's .clang-format.
    planted="$PWD/build/format-self-test"
    rm -rf "$planted"
    mkdir -p "$planted"
    printf 'int  main( ) {\n  return 0 ; }\n' >"$planted/planted.cpp"
    if "$0" "$planted/planted.cpp" >"$planted/output.txt" 2>&1; then
        echo "check-format: the planted file passed unnoticed" >&2
        exit 1
    fi
    rm -rf "$planted"
    echo "check-format: the planted file fails the check"
    exit 0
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
