#!/bin/bash
# Measures Nimro10 in a real window on a virtual X display (Xvfb, driven by xdotool): start-up
# time and memory, the processor time of 500 mouse motions over the idle window, and the wall
# and processor time of the isobar command (天気図 → 等圧線の表示 after the map is drawn), for
# each SDL renderer named on the command line (default: software opengl).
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

ticks=$(getconf CLK_TCK)
# Processor time (user + system, all threads) of a process so far, in clock ticks.
cpu() { awk '{print $14 + $15}' "/proc/$1/stat"; }
seconds() { awk -v t="$1" -v k="$ticks" 'BEGIN {printf "%.3f", t / k}'; }
now_ms() { date +%s%3N; }
# Waits until the program has handled every event sent so far and is idle.
settle() {
    local before after
    before=$(cpu "$app_pid")
    while sleep 0.3; after=$(cpu "$app_pid"); [ "$after" != "$before" ]; do before=$after; done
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
    for i in $(seq 500); do
        xdotool mousemove --window "$window" $((700 + (i % 50) * 4)) $((300 + (i % 25) * 8))
    done
    settle
    motions=$(seconds $(($(cpu "$app_pid") - before)))

    click 2 0 && click 4 2 && settle            # ファイル → 気象観測データ読みこみ
    xdotool type --window "$window" WINTER.DAT
    xdotool key --window "$window" Return && settle
    click 22 0 && click 24 3 && settle          # 天気図 → 地図を表示
    : >"$work/stderr.mark" && marked=$(wc -l <"$work/stderr")
    before=$(cpu "$app_pid")
    click 22 0 && settle
    opened=$(wc -l <"$work/stderr")
    click 24 4 && settle                        # 等圧線の表示
    isobars_cpu=$(seconds $(($(cpu "$app_pid") - before)))
    isobars_wall=$(tail -n +$((opened + 1)) "$work/stderr" | grep -o 'handled in [0-9.]*' |
                   awk '{if ($3 > m) m = $3} END {printf "%.1f ms", m}')
    import -window "$window" "/tmp/nimro-measure-$renderer.png"
    kill "$app_pid" && wait "$app_pid" 2>/dev/null || true
    app_pid=

    echo "renderer $renderer:"
    echo "  window shown after      $((shown - start)) ms; peak memory $memory"
    echo "  500 mouse motions       ${motions} s processor time"
    echo "  isobar command          ${isobars_wall} wall (the press that runs it);" \
         "${isobars_cpu} s processor time with the menu opening before it"
done
