#!/usr/bin/env bash
# Runs clang-tidy (see .clang-tidy) over the program's sources and the tests, with the compile
# commands of a configured build folder (default: build/default).
#   scripts/check-tidy.sh [BUILD_FOLDER]
set -euo pipefail
cd "$(dirname "$0")/.."
build="${1:-build/default}"
runner=run-clang-tidy-14
command -v "$runner" >/dev/null 2>&1 || runner=run-clang-tidy
"$runner" -p "$build" -quiet -j "$(nproc 2>/dev/null || echo 2)" \
    "$PWD/(platform|data|drawing|analysis|forms|editing|satellite|shell|converter|tools|tests)/.*\.cpp$"
