#!/usr/bin/env bash
# Builds the fuzz preset and runs every record-reader fuzzer for a bounded
# time (FUZZ_SECONDS in total, 30 by default), starting from a seed corpus of
# valid images. Fails on any crash, leak or sanitizer report.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --preset fuzz >/dev/null
cmake --build --preset fuzz -j "$(nproc)"

bin=build/fuzz/bin/fuzz
work=build/fuzz/corpus
read -r -a readers <"$bin/readers.txt"
total=${FUZZ_SECONDS:-30}
each=$(( total / ${#readers[@]} ))
[ "$each" -ge 1 ] || each=1

rm -rf "$work"
"$bin/fuzz_seed_corpus" "$work"

export ASAN_OPTIONS=detect_leaks=1:abort_on_error=1
export UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
for reader in "${readers[@]}"; do
    mkdir -p "$work/$reader"
    echo "=== fuzz ${reader} (${each} s) ==="
    "$bin/fuzz_${reader}" -max_total_time="$each" -timeout=10 -rss_limit_mb=2048 \
        -print_final_stats=0 "$work/$reader" 2>"$work/$reader.log" || {
        tail -n 60 "$work/$reader.log" >&2
        echo "fuzzer ${reader} failed" >&2
        exit 1
    }
done
echo "all ${#readers[@]} fuzzers ran clean"
