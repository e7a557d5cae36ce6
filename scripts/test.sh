#!/usr/bin/env bash
# Builds and runs every test: release, then under AddressSanitizer and
# UndefinedBehaviorSanitizer, then the threaded tests under ThreadSanitizer,
# then each fuzzer for a bounded time.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh

jobs=$(nproc)
run_preset() {
    local preset=$1
    echo "=== ${preset} ==="
    cmake --preset "$preset" >/dev/null
    cmake --build --preset "$preset" -j "$jobs"
}

run_preset release
ctest --preset release -j "$jobs"

run_preset asan
ASAN_OPTIONS=detect_leaks=1:abort_on_error=0 UBSAN_OPTIONS=print_stacktrace=1 \
    ctest --preset asan -j "$jobs"

run_preset tsan
TSAN_OPTIONS=halt_on_error=1 ctest --preset tsan -j "$jobs" --no-tests=ignore

if [ -x scripts/fuzz.sh ]; then
    scripts/fuzz.sh
fi
