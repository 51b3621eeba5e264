#!/usr/bin/env bash
# install_layout.sh BUILD_DIR VERSION
# Installs the build, stripped, into a scratch prefix and checks the tree: exactly the expected
# files, stripped programs that print their version, a valid desktop entry, icons of their
# sizes, manual pages, and a desktop start that makes the work folder with the samples.
set -euo pipefail
build="$1"
version="$2"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
prefix="$scratch/prefix"
fail() {
    echo "install: $*" >&2
    exit 1
}

cmake --install "$build" --prefix "$prefix" --strip > /dev/null

programs=(Nimro10 Oskra nimro-render nimro-replay)
samples=(FORG.001 FPN.MSG HIMA.B1 HIMA.E1 HIMA.G1 HIMA.R1 HIMA.RGB SPRING.DAT SUMMER.DAT WINTER.DAT)
sizes=(16 32 48 64 128 256 512)
expected=()
for p in "${programs[@]}"; do expected+=("bin/$p" "share/man/man1/$p.1.gz"); done
for s in "${samples[@]}"; do expected+=("share/nimro10/samples/$s"); done
for n in "${sizes[@]}"; do expected+=("share/icons/hicolor/${n}x$n/apps/nimro10.png"); done
for d in README.md changelog.gz copyright docs/weather-map.png docs/station-form.png \
    docs/satellite-map.png; do expected+=("share/doc/nimro10/$d"); done
expected+=(share/applications/nimro10.desktop share/metainfo/io.github.nimro10.nimro10.metainfo.xml)

diff -u --label expected --label installed <(printf '%s\n' "${expected[@]}" | sort) \
    <(cd "$prefix" && find . -type f -printf '%P\n' | sort) || fail "unexpected files"

for p in "${programs[@]}"; do
    [ -x "$prefix/bin/$p" ] || fail "bin/$p is not executable"
    if readelf -S "$prefix/bin/$p" | grep -q '\.symtab'; then fail "bin/$p is not stripped"; fi
    out="$("$prefix/bin/$p" --version)"
    [ "$out" = "$p $version" ] || fail "$p --version printed \"$out\""
    zcat "$prefix/share/man/man1/$p.1.gz" | grep -q "^\.TH \"$p\" \"1\"" ||
        fail "share/man/man1/$p.1.gz is no manual page of $p"
done

desktop-file-validate "$prefix/share/applications/nimro10.desktop" || fail "invalid desktop entry"

for n in "${sizes[@]}"; do
    icon="$prefix/share/icons/hicolor/${n}x$n/apps/nimro10.png"
    # The PNG signature, then the IHDR chunk with the width and height as 32-bit numbers.
    header="$(od -An -tx1 -N24 "$icon" | tr -d ' \n')"
    size_hex="$(printf '%08x' "$n")"
    [ "$header" = "89504e470d0a1a0a0000000d49484452$size_hex$size_hex" ] ||
        fail "${n}x$n/apps/nimro10.png is not a $n x $n PNG"
done

# A desktop start in a home without documents makes ~/Nimro10 with the samples before the
# window opens; an unknown video driver then ends the program without a window.
home="$scratch/home"
mkdir -p "$home"
status=0
(cd "$scratch" && env -u DISPLAY -u WAYLAND_DISPLAY HOME="$home" XDG_CONFIG_HOME= \
    SDL_VIDEODRIVER=none-at-all "$prefix/bin/Nimro10" --desktop > /dev/null 2>&1) || status=$?
[ "$status" -eq 1 ] || fail "Nimro10 --desktop without a video driver ended with $status"
for s in "${samples[@]}"; do
    cmp -s "$home/Nimro10/$s" "$prefix/share/nimro10/samples/$s" ||
        fail "the desktop start did not copy $s into ~/Nimro10"
done
grep -qx "folder=$home/Nimro10" "$home/.config/nimro10/work-folder" ||
    fail "the desktop start did not remember its work folder"

# Without a display the program says so and ends, instead of running unseen.
desktop() {
    (cd "$scratch" && env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER XDG_CONFIG_HOME= \
        XDG_STATE_HOME= "$@" "$prefix/bin/Nimro10" --desktop 2>"$scratch/err" >/dev/null)
}
status=0
desktop HOME="$home" || status=$?
[ "$status" -eq 1 ] && grep -q "no display" "$scratch/err" ||
    fail "Nimro10 without a display ended with $status: $(cat "$scratch/err")"

# A remembered folder that is gone is told; no fresh folder is made in the documents.
mkdir -p "$home/Documents"
rm -rf "$home/Nimro10"
desktop HOME="$home" || true
grep -q "$home/Nimro10" "$scratch/err" || fail "a lost work folder was not told"
[ ! -e "$home/Documents/Nimro10" ] && [ ! -e "$home/Nimro10" ] ||
    fail "a lost work folder was replaced by a fresh one"

# A HOME that leads nowhere ends the desktop start with a message naming it.
touch "$scratch/a-file"
for bad in "" relative/home "$scratch/a-file"; do
    status=0
    desktop HOME="$bad" || status=$?
    [ "$status" -eq 1 ] && grep -q "HOME" "$scratch/err" ||
        fail "Nimro10 --desktop with HOME=\"$bad\" ended with $status: $(cat "$scratch/err")"
done
status=0
(cd "$scratch" && env -u HOME "$prefix/bin/Nimro10" --desktop 2>"$scratch/err" >/dev/null) ||
    status=$?
[ "$status" -eq 1 ] && grep -q "HOME" "$scratch/err" ||
    fail "Nimro10 --desktop without HOME ended with $status"

