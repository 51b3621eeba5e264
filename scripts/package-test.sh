#!/usr/bin/env bash
# Builds the Debian package from the default build and checks it as a packager would: the same
# bytes from a second build, Debian's control field order, xz, the release date as every file's
# time, lintian (pedantic tags included, no suppression) and the AppStream metainfo. Then
# installs it with apt-get and checks the copyright file, the metainfo, the icons and the
# programs' hardening, draws a weather map with the installed nimro-render from a scratch
# folder, looks for the window's icon on a virtual X display, and removes the package again,
# checking that nothing of it is left. The tools it needs are installed when missing. Needs
# root or sudo; run it after the default build (`bash scripts/bootstrap.sh test`). CI runs it.
set -euo pipefail
cd "$(dirname "$0")/.."

build="$PWD/build/default"
samples="$PWD/samples"
sudo=""
if [ "$(id -u)" -ne 0 ]; then sudo="sudo"; fi
apt_get() { $sudo env DEBIAN_FRONTEND=noninteractive apt-get -o DPkg::Lock::Timeout=600 "$@"; }
installed() { dpkg-query -W -f='${Status}' "$1" 2>/dev/null | grep -q "install ok installed"; }
fail() {
    echo "package-test: $*" >&2
    exit 1
}

tools=(lintian appstream devscripts desktop-file-utils man-db xvfb x11-utils binutils)
missing=()
for p in "${tools[@]}"; do installed "$p" || missing+=("$p"); done
if [ "${#missing[@]}" -gt 0 ]; then
    echo "Installing: ${missing[*]}"
    apt_get update > /dev/null
    apt_get install -y --no-install-recommends "${missing[@]}" > /dev/null
fi

cmake --build --preset default
rm -f "$build"/nimro10_*.deb
(cd "$build" && env -u SOURCE_DATE_EPOCH cpack -G DEB > /dev/null)
debs=("$build"/nimro10_*.deb)
deb="${debs[0]}"
echo "Built $deb"
echo "Depends: $(dpkg-deb -f "$deb" Depends)"

# The same tree packs the same bytes.
first="$(mktemp)"
cp "$deb" "$first"
(cd "$build" && env -u SOURCE_DATE_EPOCH cpack -G DEB > /dev/null)
cmp -s "$deb" "$first" || fail "a second cpack made other bytes"
rm -f "$first"

[ "$(dpkg-deb -I "$deb" control | head -n 1)" = "Package: nimro10" ] ||
    fail "the control file does not begin with Package"
[ "$(ar t "$deb" | tr '\n' ' ')" = "debian-binary control.tar.xz data.tar.xz " ] ||
    fail "the package is not made of xz archives: $(ar t "$deb" | tr '\n' ' ')"
# Every file's time is the release date, the date of the changelog's entry.
release="$(zcat "$build/generated/changelog.gz" | sed -n 's/^ -- .*>  //p')"
release_time="$(date -u -d "$release" '+%Y-%m-%d %H:%M')"
times="$(dpkg-deb --fsys-tarfile "$deb" | TZ=UTC tar -tv | awk '{ print $4 " " $5 }' | sort -u)"
[ "$times" = "$release_time" ] || fail "file times other than $release_time: $times"

# lintian fails on any tag, pedantic and informational ones included; the package overrides
# none.
lintian --pedantic --display-info --fail-on error,warning,info,pedantic "$deb" ||
    fail "lintian found problems"

# Every compile of the build was hardened.
commands="$(grep -c '"command":' "$build/compile_commands.json")"
fortified="$(grep '"command":' "$build/compile_commands.json" |
    grep -- '-D_FORTIFY_SOURCE=2' | grep -- '-fstack-protector-strong' |
    grep -c -- '-Werror=format-security')"
[ "$commands" -eq "$fortified" ] ||
    fail "$((commands - fortified)) of $commands compiles lack the hardening flags"

if installed nimro10; then
    echo "Removing the nimro10 installed before"
    apt_get remove -y nimro10 > /dev/null
fi
scratch="$(mktemp -d)"
display_pid=""
cleanup() {
    if [ -n "$display_pid" ]; then kill "$display_pid" 2> /dev/null || true; fi
    rm -rf "$scratch"
    if installed nimro10; then apt_get remove -y nimro10 > /dev/null; fi
}
trap cleanup EXIT
apt_get install -y "$deb" > /dev/null
installed nimro10 || fail "apt-get did not install $deb"

# The copyright file in Debian's machine-readable form, with the licence of LICENSE.
copyright=/usr/share/doc/nimro10/copyright
[ "$(head -n 1 "$copyright")" = \
    "Format: https://www.debian.org/doc/packaging-manuals/copyright-format/1.0/" ] ||
    fail "$copyright is not machine-readable"
grep -qx "License: Expat" "$copyright" || fail "$copyright does not name the Expat licence"
diff -u <(sed -n '/^Permission is hereby granted/,$p' LICENSE) \
    <(awk '/^License: Expat$/ { on = 1; next } on && /^ / { print; next } { on = 0 }' \
        "$copyright" | sed 's/^ //; s/^\.$//') ||
    fail "$copyright does not hold the licence text of LICENSE"
[ -f /usr/share/doc/nimro10/README.md ] || fail "no user guide"
for picture in $(grep -o 'docs/[a-z-]*\.png' README.md | sort -u); do
    [ -f "/usr/share/doc/nimro10/$picture" ] || fail "the user guide lacks $picture"
done

metainfo=/usr/share/metainfo/io.github.nimro10.nimro10.metainfo.xml
appstreamcli validate --no-net --pedantic --strict "$metainfo" || fail "invalid metainfo"
grep -q '<launchable type="desktop-id">nimro10.desktop</launchable>' "$metainfo" ||
    fail "the metainfo does not launch the desktop entry"
desktop-file-validate /usr/share/applications/nimro10.desktop || fail "invalid desktop entry"
for n in 16 32 48 64 128 256 512; do
    icon="/usr/share/icons/hicolor/${n}x$n/apps/nimro10.png"
    # The PNG signature, then the IHDR chunk with the width and height as 32-bit numbers.
    header="$(od -An -tx1 -N24 "$icon" | tr -d ' \n')"
    size_hex="$(printf '%08x' "$n")"
    [ "$header" = "89504e470d0a1a0a0000000d49484452$size_hex$size_hex" ] ||
        fail "$icon is not a $n x $n PNG"
done

# Debian 12's dpkg-buildflags asks for no control-flow protection.
for p in Nimro10 Oskra nimro-render nimro-replay; do
    hardening-check --quiet --nocfprotection "/usr/bin/$p" || fail "$p is not hardened"
done

[ "$(command -v nimro-render)" = /usr/bin/nimro-render ] ||
    fail "nimro-render is not /usr/bin/nimro-render"
mkdir "$scratch/draw"
(cd "$scratch/draw" &&
    nimro-render --load-obs /usr/share/nimro10/samples/WINTER.DAT --map --isobars --png x.png) ||
    fail "the installed nimro-render failed"
[ "$(ls -A "$scratch/draw")" = x.png ] ||
    fail "nimro-render wrote more than x.png: $(ls -A "$scratch/draw")"
# The PNG signature and the IHDR chunk of a 640 x 400 picture, and the same bytes as the
# build's own nimro-render draws.
header="$(od -An -tx1 -N24 "$scratch/draw/x.png" | tr -d ' \n')"
[ "$header" = 89504e470d0a1a0a0000000d494844520000028000000190 ] ||
    fail "x.png is not a 640 x 400 PNG"
(cd "$scratch" &&
    "$build/nimro-render" --load-obs "$samples/WINTER.DAT" --map --isobars --png built.png) ||
    fail "the build's nimro-render failed"
cmp -s "$scratch/draw/x.png" "$scratch/built.png" ||
    fail "the installed nimro-render drew another map"

version="$(dpkg-deb -f "$deb" Version)"
for p in Nimro10 Oskra nimro-render nimro-replay; do
    [ "$("/usr/bin/$p" --version)" = "$p $version" ] || fail "$p --version"
    [ -f "/usr/share/man/man1/$p.1.gz" ] || fail "no manual page for $p"
done

# The window's icon (_NET_WM_ICON): 64 x 64 pixels of the icon's picture, with the frame's
# colour in the corner and the low's red centre. The program runs as it would from the
# desktop entry, in a scratch home, on a virtual display.
mkdir "$scratch/home"
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3> "$scratch/display" > /dev/null 2>&1 &
display_pid=$!
for _ in $(seq 50); do
    [ -s "$scratch/display" ] && break
    sleep 0.1
done
display=":$(cat "$scratch/display")"
(cd "$scratch/home" && exec env -u XDG_CONFIG_HOME -u XDG_STATE_HOME HOME="$scratch/home" \
    DISPLAY="$display" Nimro10 --desktop > /dev/null 2>&1) &
program_pid=$!
icon=""
for _ in $(seq 50); do
    icon="$(DISPLAY="$display" xprop -name Nimro10 -notype -f _NET_WM_ICON 32c _NET_WM_ICON \
        2> /dev/null || true)"
    case "$icon" in *"= 64, 64,"*) break ;; esac
    sleep 0.2
done
kill "$program_pid" 2> /dev/null || true
wait "$program_pid" 2> /dev/null || true
kill "$display_pid" 2> /dev/null || true
wait "$display_pid" 2> /dev/null || true
display_pid=""
pixels="$(printf '%s\n' "$icon" | sed 's/.*= //' | tr -d ' ' | tr ',' '\n')"
[ "$(printf '%s\n' "$pixels" | wc -l)" -eq $((2 + 64 * 64)) ] ||
    fail "the window has no 64 x 64 icon: ${icon:0:80}"
argb() { printf '%d' "0x$1"; }
[ "$(printf '%s\n' "$pixels" | sed -n 3p)" = "$(argb ff112255)" ] ||
    fail "the window icon's corner is not the frame"
[ "$(printf '%s\n' "$pixels" | sed -n "$((3 + 30 * 64 + 44))p")" = "$(argb ffee2222)" ] ||
    fail "the window icon has no red centre at the low"

apt_get remove -y nimro10 > /dev/null
if installed nimro10; then fail "apt-get did not remove nimro10"; fi
while read -r path; do
    if [ -e "/$path" ] && [ ! -d "/$path" ]; then fail "/$path is left after the removal"; fi
done < <(dpkg-deb --fsys-tarfile "$deb" | tar -t | sed 's|^\./||')
for folder in /usr/share/nimro10 /usr/share/doc/nimro10; do
    if [ -e "$folder" ]; then fail "$folder is left after the removal"; fi
done
echo "package-test: $(basename "$deb") passes lintian, installs, draws a map and is removed cleanly"
