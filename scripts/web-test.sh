#!/usr/bin/env bash
# The web build in headless Chromium: the same scripts run by nimro-replay and in the page,
# whose canvas must equal nimro-replay's pictures pixel for pixel. Needs the default build
# (for nimro-replay and the generators); builds the web page; installs puppeteer-core from
# tests/web/package-lock.json into tests/web/node_modules.
set -euo pipefail
cd "$(dirname "$0")/.."

if [ ! -x build/default/nimro-replay ]; then
    cmake --preset default
    cmake --build --preset default
fi
cmake --preset web >/dev/null
cmake --build --preset web

if [ ! -d tests/web/node_modules/puppeteer-core ] ||
   [ tests/web/package-lock.json -nt tests/web/node_modules/.package-lock.json ]; then
    (cd tests/web && npm ci --no-audit --no-fund --loglevel=error)
fi

expected="$(mktemp -d)"
trap 'rm -rf "$expected"' EXIT
cp samples/* "$expected/"
cp samples/SPRING.DAT "$expected/UPLOADED.DAT"
for script in tests/web/scripts/*.txt; do
    (cd "$expected" && "$OLDPWD/build/default/nimro-replay" "$OLDPWD/$script")
done

# Sessions of the end-to-end tests, each from the samples alone: the 3-D view, correction by
# mouse, the satellite picture and its cross-sections, typing into the entry forms, isobar files.
# (The sequence display waits real time in the browser and none in nimro-replay.)
more=(full_winter_map isobar_correction satellite_picture typed_report isobar_file_round_trip)
scripts=()
for name in "${more[@]}"; do
    mkdir "$expected/$name"
    cp samples/* "$expected/$name/"
    (cd "$expected/$name" && "$OLDPWD/build/default/nimro-replay" "$OLDPWD/tests/e2e/scripts/$name.txt")
    scripts+=("tests/e2e/scripts/$name.txt")
done

node tests/web/web-test.js build/web "$expected" tests/web/scripts "${scripts[@]}"
