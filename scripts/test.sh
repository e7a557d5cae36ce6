#!/usr/bin/env bash
# Checks the include layering, then builds and runs every test: release,
# then under AddressSanitizer and UndefinedBehaviorSanitizer, then the tests
# labelled "threaded" under ThreadSanitizer, then each fuzzer for a bounded
# time.
set -euo pipefail
cd "$(dirname "$0")/.."
# KORV_SKIP_LAYERING=1 lets a work branch run the tests while an include it
# does not own still crosses a layer; CI never sets it.
[ -n "${KORV_SKIP_LAYERING:-}" ] || scripts/check-layering.sh
scripts/install-deps.sh

jobs=${KORV_JOBS:-$(nproc)} # a shared machine may ask for fewer
summary=$(mktemp)
trap 'rm -f "$summary"' EXIT

build_preset() {
    echo "=== ${1} ==="
    cmake --preset "$1" >/dev/null
    cmake --build --preset "$1" -j "$jobs"
}

# Runs CTest for a preset and keeps its counts for the closing line.
test_preset() {
    local preset=$1
    shift
    local log
    log=$(mktemp)
    set +e
    ctest --preset "$preset" -j "$jobs" "$@" 2>&1 | tee "$log"
    local rc=${PIPESTATUS[0]}
    set -e
    grep -Eo '[0-9]+ tests failed out of [0-9]+' "$log" | awk -v p="$preset" '{print p, $1, $6}' >>"$summary" || true
    rm -f "$log"
    return "$rc"
}

build_preset release
test_preset release

build_preset asan
ASAN_OPTIONS=detect_leaks=1 UBSAN_OPTIONS=print_stacktrace=1 test_preset asan

build_preset tsan
TSAN_OPTIONS=halt_on_error=1 test_preset tsan --no-tests=ignore

if [ -x scripts/fuzz.sh ]; then
    scripts/fuzz.sh
fi

awk '{failed += $2; total += $3} END {printf "all suites: %d passed, %d failed\n", total - failed, failed}' "$summary"
