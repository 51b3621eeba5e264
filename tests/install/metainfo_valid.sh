#!/usr/bin/env bash
# metainfo_valid.sh METAINFO.cmake VERSION DATE
# The AppStream metainfo passes appstreamcli's validation, pedantic hints included, without
# screenshots and with the README's three pictures as screenshots at a web address.
set -euo pipefail
script="$1"
version="$2"
date="$3"
scratch="$(mktemp -d)"
trap 'rm -rf "$scratch"' EXIT
fail() {
    echo "metainfo: $*" >&2
    exit 1
}

for url in "" https://example.org/nimro10/docs/; do
    xml="$scratch/nimro10.metainfo.xml"
    cmake -DOUTPUT="$xml" -DVERSION="$version" -DDATE="$date" -DSCREENSHOT_URL="$url" \
        -P "$script"
    out="$(appstreamcli validate --no-net --pedantic "$xml" 2>&1)" || fail "invalid: $out"
    case "$out" in *"Validation was successful"*) ;; *) fail "hints: $out" ;; esac
    shots="$(grep -c "<image type=\"source\" width=\"640\" height=\"400\">${url}[a-z-]*.png<" \
        "$xml" || true)"
    [ "$shots" -eq "$([ -n "$url" ] && echo 3 || echo 0)" ] ||
        fail "$shots screenshots with the address \"$url\""
done
