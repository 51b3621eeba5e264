#!/usr/bin/env bash
# Sets up a Debian 12 machine for Nimro10, builds it, and then either starts the program
# ("start"), runs the whole test suite ("test"), or builds the web page into build/web/ and
# serves it on http://localhost:8000/ ("web").
set -euo pipefail

mode="${1:-}"
case "$mode" in
    start | test | web) ;;
    *)
        echo "usage: $0 start|test|web" >&2
        exit 2
        ;;
esac

cd "$(dirname "$0")/.."

packages=(
    cmake ninja-build g++ pkg-config
    python3 python3-pil
    libsdl2-dev libfreetype-dev libpng-dev
    # the tests and benchmarks; libdeflate is a yardstick of the PNG rows' benchmark
    libgtest-dev libbenchmark-dev libdeflate-dev
    xfonts-shinonome
    clang libclang-rt-14-dev
    scdoc desktop-file-utils dpkg-dev file appstream man-db
    # the tests on the host's own disk: access lists, a FAT volume through FUSE
    acl dosfstools fusefat
)
if [ "$mode" = "web" ] || [ "${NIMRO_WEB_TEST:-}" = "1" ]; then
    # The web build: Emscripten and the acorn module its optimiser loads; the browser test
    # drives Chromium through puppeteer-core from npm.
    packages+=(emscripten node-acorn nodejs chromium python3)
    # Some Node.js builds bring their own npm, which Debian's npm package would conflict with.
    if ! command -v npm >/dev/null; then packages+=(npm); fi
fi
missing=()
for p in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$p")
    fi
done
if [ "${#missing[@]}" -gt 0 ]; then
    sudo=""
    if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
    echo "Installing: ${missing[*]}"
    $sudo apt-get update
    $sudo env DEBIAN_FRONTEND=noninteractive apt-get install -y "${missing[@]}"
fi

configure_flags=()
if [ "${CI:-}" = "true" ]; then configure_flags+=(-DNIMRO_WERROR=ON); fi

cmake --preset default "${configure_flags[@]}"
cmake --build --preset default

jobs="$(nproc 2>/dev/null || echo 2)"
if [ "$mode" = "web" ]; then
    cmake --preset web "${configure_flags[@]}"
    cmake --build --preset web
    exec /usr/bin/python3 scripts/serve-web.py build/web 8000
elif [ "$mode" = "test" ]; then
    ctest --preset default -j "$jobs"
else
    if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
        echo "No display found (DISPLAY and WAYLAND_DISPLAY are unset): Nimro10 needs a desktop." >&2
        exit 1
    fi
    cd samples
    exec ../build/default/Nimro10
fi
