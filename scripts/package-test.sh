#!/usr/bin/env bash
# Builds the Debian package from the default build, installs it with apt-get, draws a weather
# map with the installed nimro-render from a scratch folder, checks the rest of the installed
# files, and removes the package again, checking that nothing of it is left. Needs root or
# sudo; run it after the default build (`bash scripts/bootstrap.sh test`). CI runs it.
set -euo pipefail
cd "$(dirname "$0")/.."

build="$PWD/build/default"
samples="$PWD/samples"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
apt_get() { $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"; }
installed() { dpkg-query -W -f='${Status}' nimro10 2>/dev/null | grep -q "install ok installed"; }
fail() {
    echo "package-test: $*" >&2
    exit 1
}

cmake --build --preset default
rm -f "$build"/nimro10_*.deb
(cd "$build" && cpack -G DEB > /dev/null)
debs=("$build"/nimro10_*.deb)
deb="${debs[0]}"
echo "Built $deb"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"

if command -v lintian > /dev/null; then
    # The licence is not chosen yet, so the package has no copyright file.
    lintian --fail-on error --suppress-tags no-copyright-file "$deb" || fail "lintian found errors"
fi

if installed; then
    echo "Removing the nimro10 installed before"
    apt_get remove -y nimro10 > /dev/null
fi
trap 'if installed; then apt_get remove -y nimro10 > /dev/null; fi' EXIT
apt_get install -y "$deb" > /dev/null
installed || fail "apt-get did not install $deb"

[ "$(command -v nimro-render)" = /usr/bin/nimro-render ] ||
    fail "nimro-render is not /usr/bin/nimro-render"
scratch="$(mktemp -d)"
(cd "$scratch" &&
    nimro-render --load-obs /usr/share/nimro10/samples/WINTER.DAT --map --isobars --png x.png) ||
    fail "the installed nimro-render failed"
[ "$(ls -A "$scratch")" = x.png ] || fail "nimro-render wrote more than x.png: $(ls -A "$scratch")"
# The PNG signature and the IHDR chunk of a 640 x 400 picture, and the same bytes as the
# build's own nimro-render draws.
header="$(od -An -tx1 -N24 "$scratch/x.png" | tr -d ' \n')"
[ "$header" = 89504e470d0a1a0a0000000d494844520000028000000190 ] ||
    fail "x.png is not a 640 x 400 PNG"
(cd "$scratch" &&
    "$build/nimro-render" --load-obs "$samples/WINTER.DAT" --map --isobars --png built.png) ||
    fail "the build's nimro-render failed"
cmp -s "$scratch/x.png" "$scratch/built.png" || fail "the installed nimro-render drew another map"
rm -rf "$scratch"

version="$(dpkg-deb -f "$deb" Version)"
for p in Nimro10 Oskra nimro-render nimro-replay; do
    [ "$("/usr/bin/$p" --version)" = "$p $version" ] || fail "$p --version"
    [ -f "/usr/share/man/man1/$p.1.gz" ] || fail "no manual page for $p"
done
desktop-file-validate /usr/share/applications/nimro10.desktop || fail "invalid desktop entry"
[ -f /usr/share/icons/hicolor/48x48/apps/nimro10.png ] || fail "no icon"

apt_get remove -y nimro10 > /dev/null
if installed; then fail "apt-get did not remove nimro10"; fi
while read -r path; do
    if [ -e "/$path" ] && [ ! -d "/$path" ]; then fail "/$path is left after the removal"; fi
done < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./||')
if [ -e /usr/share/nimro10 ]; then fail "/usr/share/nimro10 is left after the removal"; fi
echo "package-test: $(basename "$deb") installs, draws a map and is removed cleanly"
