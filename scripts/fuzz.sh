#!/usr/bin/env bash
# Builds the libFuzzer targets (tests/fuzz) with clang++-14 and runs each for a fixed
# time, starting from the seed corpus in tests/fuzz/corpus. Fails on any crash,
# sanitizer report, leak, or an input that runs longer than the time allowed.
#   scripts/fuzz.sh [seconds per target, default 30] [build folder, default build-fuzz] [targets...]
# With KX_FUZZ_GROW=1 the inputs found that add coverage to tests/fuzz/corpus are
# merged into it (the seeds stay as they are), so that a long run leaves its gain behind.
# KX_FUZZ_TIMEOUT (seconds, default 10) is the longest one input may take; a long run in
# the background of a loaded machine needs more, as its inputs wait for the processor.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-30}
build=${2:-build-fuzz}
shift $(( $# > 2 ? 2 : $# ))
targets=${*:-inflate explode unshrink unreduce stored archive registry paths}

cmake -S tests/fuzz -B "$build" -G Ninja -DCMAKE_CXX_COMPILER=clang++-14 >/dev/null
cmake --build "$build"

status=0
for t in $targets; do
    work=$(mktemp -d)
    cp -r "tests/fuzz/corpus/$t/." "$work/" 2>/dev/null || true
    log="$build/fuzz_$t.log"
    # The path rules' folder caches grow with the folders each input makes, as they should,
    # and libFuzzer runs every input that ends with more memory held a second time to look
    # for a leak: for this target that costs 7 or 8 per cent of its executions. A leak still
    # fails the run, reported when it ends.
    flags=()
    [ "$t" = paths ] && flags=(-detect_leaks=0)
    if (cd "$build" && ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=halt_on_error=1:print_stacktrace=1 \
        "./fuzz_$t" "${flags[@]}" -max_total_time="$seconds" -timeout="${KX_FUZZ_TIMEOUT:-10}" -rss_limit_mb=2048 -max_len=16384 \
        -print_final_stats=1 "$work" >"fuzz_$t.log" 2>&1); then
        runs=$(grep -o 'stat::number_of_executed_units: *[0-9]*' "$log" | grep -o '[0-9]*$' || echo "?")
        features=$(grep -o 'ft: [0-9]*' "$log" | tail -1 | grep -o '[0-9]*' || echo "?")
        echo "fuzz_$t: ok, $runs executions in ${seconds}s, $features features"
        if [ "${KX_FUZZ_GROW:-0}" = 1 ]; then
            mkdir -p "tests/fuzz/corpus/$t"
            "$build/fuzz_$t" -merge=1 -max_len=16384 "tests/fuzz/corpus/$t" "$work" >"$build/merge_$t.log" 2>&1
            echo "fuzz_$t: corpus now $(ls "tests/fuzz/corpus/$t" | wc -l) inputs"
        fi
    else
        echo "fuzz_$t: FAILED (see $log)"
        grep -E 'ERROR|SUMMARY|Test unit written' "$log" | head -5 || true
        status=1
    fi
    rm -rf "$work"
done
exit $status
