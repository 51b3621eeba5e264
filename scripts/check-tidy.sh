#!/usr/bin/env bash
# Runs clang-tidy (see .clang-tidy) over the program's sources and the tests, with the compile
# commands of a configured build folder (default: build/default). Any finding fails the run.
#   scripts/check-tidy.sh [BUILD_FOLDER]
#   scripts/check-tidy.sh --self-test    plants a finding and fails unless the run catches it
set -euo pipefail
cd "$(dirname "$0")/.."
runner=run-clang-tidy-14
command -v "$runner" >/dev/null 2>&1 || runner=run-clang-tidy

if [ "${1:-}" = "--self-test" ]; then
    # A planted copy of a by-value parameter, in a folder of its own below the source tree (so
    # that clang-tidy reads this tree's .clang-tidy) with a compile database of one file.
    planted="$PWD/build/tidy-self-test"
    rm -rf "$planted"
    mkdir -p "$planted/tests"
    cat >"$planted/tests/planted.cpp" <<'CPP'
#include <string>
#include <vector>

std::size_t countNames(std::vector<std::string> names)
{
    return names.size();
}
CPP
    printf '[{"directory":"%s","file":"%s","command":"c++ -std=c++20 -c %s"}]\n' \
        "$planted/tests" "$planted/tests/planted.cpp" "$planted/tests/planted.cpp" \
        >"$planted/compile_commands.json"
    if "$runner" -p "$planted" -quiet "$planted/tests/planted.cpp" >"$planted/output.txt" 2>&1; then
        echo "check-tidy: the planted finding passed unnoticed" >&2
        cat "$planted/output.txt" >&2
        exit 1
    fi
    if ! grep -q 'performance-unnecessary-value-param' "$planted/output.txt"; then
        echo "check-tidy: the run failed, but not on the planted finding" >&2
        cat "$planted/output.txt" >&2
        exit 1
    fi
    rm -rf "$planted"
    echo "check-tidy: the planted finding fails the run"
    exit 0
fi

build="${1:-build/default}"
"$runner" -p "$build" -quiet -j "$(nproc 2>/dev/null || echo 2)" \
    "$PWD/(platform|data|drawing|analysis|forms|editing|satellite|shell|converter|tools|tests)/.*\.cpp$"
