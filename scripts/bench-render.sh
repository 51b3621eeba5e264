#!/usr/bin/env bash
# Times whole processes, the figures the README's speed table quotes: nimro-render's batch maps
# (a picture to a new file and over an existing one), a list of maps in one process against as
# many separate runs, and Oskra converting a recording to every output. The commands run
# interleaved, one of each per round, so that a change in the host's load touches them all
# alike; each gets the fastest and the median of its rounds in milliseconds of wall time.
#
# Usage: scripts/bench-render.sh [ROUNDS] [BUILD_DIR]    (defaults: 21, build/release)
#   The files are written in a fresh folder under TMPDIR (default /tmp): TMPDIR=/dev/shm puts
#   them on a tmpfs, which leaves the disk's syncs out and shows what the processor does.
#   BENCH_LIST=N (default 365) is the length of the list; it runs in every round, the N separate
#   runs in every fifth (at least one), since they take seconds.
#   BENCH_CALLGRIND=1 also counts each nimro-render command's instructions once with
#   valgrind --tool=callgrind (Debian package valgrind); the counts do not depend on the load.
#   BENCH_PYTHON=0 leaves out the Python yardstick (scripts/python_route.py: scipy griddata,
#   contourpy and matplotlib's PNG), which needs Debian's /usr/bin/python3 with
#   python3-scipy, python3-matplotlib and python3-contourpy.
set -euo pipefail
cd "$(dirname "$0")/.."

rounds="${1:-21}"
build="$(cd "${2:-build/release}" && pwd)"
render="$build/nimro-render"
oskra="$build/Oskra"
if [ ! -x "$render" ]; then
    echo "no $render: build it first (cmake --preset release && cmake --build --preset release)" >&2
    exit 1
fi
out="$(mktemp -d)"
trap 'rm -rf "$out"' EXIT
samples="$PWD/samples"
fronts="$PWD/tests/tools/FRONTS.DAT"

names=(
    "start-up and a cleared screen only (--cls)"
    "batch map, WINTER (--map --isobars)"
    "batch map with PNG, WINTER (--map --isobars --png)"
    "front map with PNG, WINTER (--map --isobars --fronts --png)"
    "front map with PNG, FRONTS.DAT (44 front points)"
    "batch map with PNG over an existing picture"
    "batch map with PNG, new file beside 50,000 others"
)
commands=(
    "$render --cls"
    "$render --load-obs $samples/WINTER.DAT --map --isobars"
    "$render --load-obs $samples/WINTER.DAT --map --isobars --png $out/a@.png"
    "$render --load-obs $samples/WINTER.DAT --map --isobars --fronts --png $out/b@.png"
    "$render --load-obs $fronts --map --isobars --fronts --png $out/c@.png"
    "$render --load-obs $samples/WINTER.DAT --map --isobars --png $out/replaced.png"
    "$render --load-obs $samples/WINTER.DAT --map --isobars --png $out/crowded/a@.png"
)
renders=${#commands[@]}
mkdir "$out/crowded"
(cd "$out/crowded" && seq -f 'F%05g.DAT' 50000 | xargs touch)
# Oskra with every output, its answers on its input, in a folder of its own.
mkdir "$out/oskra"
cp "$samples/FORG.001" "$out/oskra/"
printf 'y\nA\ny\nB\ny\nC\n' >"$out/oskra/answers"
names+=("Oskra, one recording to every output (planes, both BMPs)")
commands+=("oskra_run")
oskra_run() { (cd "$out/oskra" && "$oskra" FORG.001 <answers >/dev/null); }
if [ "${BENCH_PYTHON:-1}" != 0 ] && /usr/bin/python3 -c "import scipy, contourpy, matplotlib" 2>/dev/null; then
    names+=("Python route, WINTER (griddata, contourpy, matplotlib PNG)")
    commands+=("/usr/bin/python3 $PWD/scripts/python_route.py $samples/WINTER.DAT $out/d@.png")
fi

# The list: N copies of the winter sample under their own names, drawn by one --each and by N
# separate runs.
list="${BENCH_LIST:-365}"
mkdir "$out/list" "$out/each" "$out/single"
for ((n = 0; n < list; ++n)); do cp "$samples/WINTER.DAT" "$out/list/D$n.DAT"; done
names+=("a list of $list maps with PNG in one process (--each)" "$list separate runs of the same")
commands+=("list_each" "list_single")
list_each() { "$render" --map --isobars --each "$out/each" "$out"/list/*.DAT; }
list_single() {
    for file in "$out"/list/*.DAT; do
        "$render" --load-obs "$file" --map --isobars --png "$out/single/${file##*/}.png"
    done
}

declare -A times
for ((round = 0; round < rounds; ++round)); do
    for i in "${!commands[@]}"; do
        [ "${commands[$i]}" = list_single ] && ((round % 5 != 0)) && continue
        start=$EPOCHREALTIME
        command=${commands[$i]//@/$round}
        ${command} >/dev/null
        end=$EPOCHREALTIME
        times[$i]+="$(( (${end/./} - ${start/./}) )) "
    done
done

printf '%-62s %9s %9s\n' "command ($rounds rounds; the separate runs every fifth)" "min ms" \
    "median ms"
for i in "${!commands[@]}"; do
    sorted=($(tr ' ' '\n' <<<"${times[$i]}" | grep . | sort -n))
    min=${sorted[0]}
    median=${sorted[$(( ${#sorted[@]} / 2 ))]}
    printf '%-62s %9.2f %9.2f\n' "${names[$i]}" "$(bc <<<"scale=3; $min / 1000")" \
        "$(bc <<<"scale=3; $median / 1000")"
done

# The goals as ratios of two rows of this run, fastest and median.
declare -A fastest middle
for i in "${!commands[@]}"; do
    sorted=($(tr ' ' '\n' <<<"${times[$i]}" | grep . | sort -n))
    fastest[$i]=${sorted[0]}
    middle[$i]=${sorted[$(( ${#sorted[@]} / 2 ))]}
done
ratio() { # NAME ROW OVER_ROW
    printf '%-62s %9.4f %9.4f\n' "$1" "$(bc <<<"scale=4; ${fastest[$2]} / ${fastest[$3]}")" \
        "$(bc <<<"scale=4; ${middle[$2]} / ${middle[$3]}")"
}
row() { for i in "${!names[@]}"; do [[ ${names[$i]} == "$1"* ]] && echo "$i" && return; done; }
printf '\n%-62s %9s %9s\n' "ratio" "fastest" "median"
ratio "PNG beside 50,000 files / PNG to a new file" "$(row "batch map with PNG, new")" \
    "$(row "batch map with PNG, WINTER")"
ratio "list in one process / separate runs" "$(row "a list")" "$(row "$list separate")"
if [ -n "$(row "Python")" ]; then
    ratio "batch map with PNG / Python route" "$(row "batch map with PNG, WINTER")" \
        "$(row "Python")"
fi

# Oskra's whole run against its conversion in one process of the same recording, the fastest
# and the median of as many repetitions as rounds (oskra_benchmark, built with the tests; it
# reports milliseconds).
bench="$build/tests/converter/oskra_benchmark"
if [ -x "$bench" ]; then
    inproc=($("$bench" --benchmark_filter=ConvertSampleRecording --benchmark_repetitions="$rounds" \
        --benchmark_report_aggregates_only=false --benchmark_format=csv 2>/dev/null |
        awk -F, '$1 ~ /ConvertSampleRecordingToAllOutputs"?$/ {print $3}' | sort -n))
    if [ ${#inproc[@]} -gt 0 ]; then
        oskra_row=$(row "Oskra")
        in_min=${inproc[0]}
        in_median=${inproc[$(( ${#inproc[@]} / 2 ))]}
        printf '%-62s %9.2f %9.2f\n' "Oskra's conversion in one process (oskra_benchmark), ms" \
            "$in_min" "$in_median"
        printf '%-62s %9.4f %9.4f\n' "Oskra's whole run / its conversion in one process" \
            "$(bc <<<"scale=4; ${fastest[$oskra_row]} / ($in_min * 1000)")" \
            "$(bc <<<"scale=4; ${middle[$oskra_row]} / ($in_median * 1000)")"
    fi
fi

if [ "${BENCH_CALLGRIND:-0}" != 0 ]; then
    printf '\n%-62s %12s\n' "command" "instructions"
    for ((i = 0; i < renders; ++i)); do
        command=${commands[$i]//@/-counted}
        count=$(valgrind --tool=callgrind --callgrind-out-file=/dev/null ${command} 2>&1 |
            sed -n 's/.*refs: *//p')
        printf '%-62s %12s\n' "${names[$i]}" "$count"
    done
fi
