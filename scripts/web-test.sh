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
web_flags=()
if [ "${CI:-}" = "true" ]; then web_flags+=(-DNIMRO_WERROR=ON); fi
cmake --preset web "${web_flags[@]}" >/dev/null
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

# Sessions of their own, each from the samples alone: the 3-D view and the help pages, and the
# end-to-end tests' correction by mouse, satellite picture and cross-sections, typing into the
# entry forms, isobar files. (The sequence display waits real time in the browser and none in
# nimro-replay, so its pictures would differ.)
sessions=(
    tests/web/sessions/view_3d.txt
    tests/web/sessions/scroll_drag.txt
    tests/e2e/scripts/full_winter_map.txt
    tests/e2e/scripts/isobar_correction.txt
    tests/e2e/scripts/satellite_picture.txt
    tests/e2e/scripts/typed_report.txt
    tests/e2e/scripts/isobar_file_round_trip.txt
)
for script in "${sessions[@]}"; do
    name="$(basename "$script" .txt)"
    mkdir "$expected/$name"
    cp samples/* "$expected/$name/"
    (cd "$expected/$name" && "$OLDPWD/build/default/nimro-replay" "$OLDPWD/$script")
done

node tests/web/web-test.js build/web "$expected" tests/web/scripts "${sessions[@]}"
