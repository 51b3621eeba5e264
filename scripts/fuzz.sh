#!/usr/bin/env bash
# Builds the libFuzzer targets (the fuzz preset: clang, AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs each for a bounded time on a copy of its seed corpus in
# the build tree. Fails on any crash, hang, leak, memory blow-up or sanitizer report, and
# prints the executions and time of each target.
#
# usage: scripts/fuzz.sh [target ...]        (default: every target)
#   FUZZ_SECONDS  time per target (default 60)
#   FUZZ_JOBS     targets run at once (default: the number of cores)
set -euo pipefail
cd "$(dirname "$0")/.."

all_targets=(observation_file broadcast_text isobar_file plane_files receiver_file index_file weather_map row_deflate)
targets=("$@")
if [ "${#targets[@]}" -eq 0 ]; then targets=("${all_targets[@]}"); fi
for t in "${targets[@]}"; do
    if [[ " ${all_targets[*]} " != *" $t "* ]]; then
        echo "unknown fuzz target: $t (known: ${all_targets[*]})" >&2
        exit 2
    fi
done
seconds="${FUZZ_SECONDS:-60}"
jobs="${FUZZ_JOBS:-$(nproc 2>/dev/null || echo 2)}"

build=build/fuzz
# The build runs the font generator, itself built with the sanitizers; its leaks are no
# concern of the readers.
ASAN_OPTIONS=detect_leaks=0 cmake --preset fuzz >/dev/null
ASAN_OPTIONS=detect_leaks=0 cmake --build --preset fuzz --target "${targets[@]/#/fuzz_}"

dictionary_of() {
    case "$1" in
        observation_file | weather_map) echo tests/fuzz/dictionaries/observation.dict ;;
        isobar_file) echo tests/fuzz/dictionaries/isobar.dict ;;
        index_file) echo tests/fuzz/dictionaries/index.dict ;;
        *) echo "" ;;
    esac
}

# Runs one target; its log goes to $build/fuzz-runs/<target>.log, crashing inputs to
# $build/fuzz-runs/<target>-artifacts/.
run_target() {
    local t="$1"
    local work="$build/fuzz-runs"
    local corpus="$work/$t-corpus" artifacts="$work/$t-artifacts"
    rm -rf "$artifacts"
    mkdir -p "$corpus" "$artifacts"
    cp -r tests/fuzz/corpus/"$t"/. "$corpus"/
    if [ -d tests/fuzz/regressions/"$t" ]; then cp -r tests/fuzz/regressions/"$t"/. "$corpus"/; fi
    local dict_args=()
    local dict
    dict="$(dictionary_of "$t")"
    if [ -n "$dict" ]; then dict_args=(-dict="$dict"); fi
    local start end status=0
    start="$(date +%s)"
    ASAN_OPTIONS="detect_leaks=1:abort_on_error=1:allocator_may_return_null=0" \
        UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1" \
        "$build/fuzz/fuzz_$t" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -detect_leaks=1 -print_final_stats=1 -artifact_prefix="$artifacts/" \
        "${dict_args[@]}" "$corpus" >"$work/$t.log" 2>&1 || status=$?
    end="$(date +%s)"
    echo "$status $((end - start))" >"$work/$t.result"
}

mkdir -p "$build/fuzz-runs"
for t in "${targets[@]}"; do
    rm -f "$build/fuzz-runs/$t.result"
    while [ "$(jobs -rp | wc -l)" -ge "$jobs" ]; do wait -n || true; done
    echo "fuzzing $t for ${seconds} s"
    run_target "$t" &
done
wait

failed=0
printf '\n%-18s %14s %8s %10s %s\n' target executions seconds exec/s result
for t in "${targets[@]}"; do
    log="$build/fuzz-runs/$t.log"
    read -r status elapsed <"$build/fuzz-runs/$t.result"
    execs="$(sed -n 's/^stat::number_of_executed_units: *//p' "$log" | tail -1)"
    execs="${execs:-0}"
    result=ok
    if [ "$status" -ne 0 ] || grep -qE 'ERROR: (AddressSanitizer|LeakSanitizer|libFuzzer)|runtime error:' "$log"; then
        result=FAILED
        failed=1
    fi
    printf '%-18s %14s %8s %10s %s\n' "$t" "$execs" "$elapsed" \
        "$((execs / (elapsed > 0 ? elapsed : 1)))" "$result"
done

if [ "$failed" -ne 0 ]; then
    for t in "${targets[@]}"; do
        artifacts="$build/fuzz-runs/$t-artifacts"
        if [ -n "$(ls -A "$artifacts" 2>/dev/null)" ] ||
            grep -qE 'ERROR: |runtime error:' "$build/fuzz-runs/$t.log"; then
            echo
            echo "== $t: $build/fuzz-runs/$t.log"
            grep -m1 -A40 -E 'ERROR: |runtime error:|deadly signal' "$build/fuzz-runs/$t.log" || true
            echo "inputs: $(ls "$artifacts" 2>/dev/null | sed "s|^|$artifacts/|" | tr '\n' ' ')"
            echo "keep each as tests/fuzz/regressions/$t/<name> once the fault is mended"
        fi
    done
    exit 1
fi
