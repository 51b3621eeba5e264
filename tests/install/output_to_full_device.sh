#!/usr/bin/env bash
# output_to_full_device.sh PROGRAM
# --help and --version written to a device that takes nothing (/dev/full) end with a failure
# and say so on stderr: a text that never arrived is no success. Written to an ordinary file,
# the same options succeed.
set -uo pipefail
program="$1"
[ -w /dev/full ] || { echo "no /dev/full: skipped"; exit 77; }
failed=0
for option in --help --version; do
    "$program" "$option" >/dev/full 2>"${TMPDIR:-/tmp}/full-device.$$"
    status=$?
    message=$(cat "${TMPDIR:-/tmp}/full-device.$$")
    rm -f "${TMPDIR:-/tmp}/full-device.$$"
    if [ "$status" -eq 0 ] || [[ "$message" != *"cannot write the output"* ]]; then
        echo "$(basename "$program") $option >/dev/full: exit $status, stderr '$message'" >&2
        failed=1
    fi
    if ! "$program" "$option" >/dev/null; then
        echo "$(basename "$program") $option >/dev/null failed" >&2
        failed=1
    fi
done
exit "$failed"
