#!/bin/bash
# Measures Nimro10 in a real window on a virtual X display (Xvfb, driven by xdotool): start-up
# time and memory, the processor time of 500 mouse motions over the idle window, and the wall
# and processor time of the isobar command (天気図 → 等圧線の表示 after the map is drawn), for
# each SDL renderer named on the command line (default: software opengl). Processor time is
# the scheduler's own count in nanoseconds (/proc/PID/task/*/schedstat, every thread), not the
# 10 ms ticks of /proc/PID/stat, and is given for the program and for the X server, which draws
# what the program sends it.
#
#   bash scripts/measure-window.sh [BUILD_DIR] [RENDERER ...]
#
# Run by hand; it is no test. Needs the Debian packages xvfb, xdotool and imagemagick.
# BUILD_DIR defaults to build/release (then build/default). Screenshots of the window go to
# /tmp/nimro-measure-RENDERER.png.
set -euo pipefail
cd "$(dirname "$0")/.."
root=$PWD
build=${1:-}
[ $# -gt 0 ] && shift
if [ -z "$build" ]; then
    build=build/release
    [ -x "$build/Nimro10" ] || build=build/default
fi
program=$root/$build/Nimro10
[ -x "$program" ] || { echo "no $program: build first" >&2; exit 1; }
renderers=("$@")
[ ${#renderers[@]} -gt 0 ] || renderers=(software opengl)

work=$(mktemp -d)
xvfb_pid=
app_pid=
cleanup() {
    [ -n "$app_pid" ] && kill "$app_pid" 2>/dev/null || true
    [ -n "$xvfb_pid" ] && kill "$xvfb_pid" 2>/dev/null || true
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp 3>"$work/display" 2>/dev/null &
xvfb_pid=$!
for _ in $(seq 50); do [ -s "$work/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$work/display")

# Processor time of a process so far (all its threads), in nanoseconds.
cpu() { cat /proc/"$1"/task/*/schedstat 2>/dev/null | awk '{sum += $1} END {printf "%d", sum}'; }
ms() { awk -v t="$1" 'BEGIN {printf "%.1f ms", t / 1e6}'; }
now_ms() { date +%s%3N; }
# Waits until the program has handled every event sent so far and is idle (less than 1 ms of
# processor time in 0.3 s).
settle() {
    local before after
    before=$(cpu "$app_pid")
    while sleep 0.3; after=$(cpu "$app_pid"); [ $((after - before)) -gt 1000000 ]; do
        before=$after
    done
}
# A click at a text cell (column, row) of the 80 x 25 screen at the window's scale of 2.
click() {
    xdotool mousemove --window "$window" $(($1 * 16 + 8)) $(($2 * 32 + 16)) click 1
}

for renderer in "${renderers[@]}"; do
    rm -rf "$work/run" && mkdir "$work/run" && cp "$root"/samples/* "$work/run/"
    start=$(now_ms)
    (cd "$work/run" && SDL_RENDER_DRIVER=$renderer NIMRO_EVENT_TIMES=1 exec "$program" \
        2>"$work/stderr") &
    app_pid=$!
    window=
    while [ -z "$window" ]; do
        sleep 0.01
        window=$(xdotool search --name '^Nimro10' 2>/dev/null | head -1 || true)
    done
    shown=$(now_ms)
    settle
    xdotool windowfocus --sync "$window"
    xdotool key --window "$window" Return
    settle
    memory=$(awk '/VmHWM/ {print $2 / 1024 " MB"}' "/proc/$app_pid/status")

    before=$(cpu "$app_pid")
    server_before=$(cpu "$xvfb_pid")
    for i in $(seq 500); do
        xdotool mousemove --window "$window" $((700 + (i % 50) * 4)) $((300 + (i % 25) * 8))
    done
    settle
    motions=$(ms $(($(cpu "$app_pid") - before)))
    motions_server=$(ms $(($(cpu "$xvfb_pid") - server_before)))

    click 2 0 && click 4 2 && settle            # ファイル → 気象観測データ読みこみ
    xdotool type --window "$window" WINTER.DAT
    xdotool key --window "$window" Return && settle
    click 22 0 && click 24 3 && settle          # 天気図 → 地図を表示
    : >"$work/stderr.mark" && marked=$(wc -l <"$work/stderr")
    click 22 0 && settle
    opened=$(wc -l <"$work/stderr")
    before=$(cpu "$app_pid")
    server_before=$(cpu "$xvfb_pid")
    click 24 4 && settle                        # 等圧線の表示
    isobars_cpu=$(ms $(($(cpu "$app_pid") - before)))
    isobars_server=$(ms $(($(cpu "$xvfb_pid") - server_before)))
    isobars_wall=$(tail -n +$((opened + 1)) "$work/stderr" | grep -o 'handled in [0-9.]*' |
                   awk '{if ($3 > m) m = $3} END {printf "%.1f ms", m}')
    if command -v import >/dev/null; then
        import -window "$window" "/tmp/nimro-measure-$renderer.png"
    fi
    kill "$app_pid" && wait "$app_pid" 2>/dev/null || true
    app_pid=

    echo "renderer $renderer:"
    echo "  window shown after      $((shown - start)) ms; peak memory $memory"
    echo "  500 mouse motions       processor time: program ${motions}, X server ${motions_server}"
    echo "  isobar command          ${isobars_wall} wall (the press that runs it); processor" \
         "time of that press: program ${isobars_cpu}, X server ${isobars_server}"
done
