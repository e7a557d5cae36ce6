#!/usr/bin/env bash
# Builds the module and runs the stand-in host on a bundled example script:
# examples/desktop.kos unless the first argument names a script (a .kos
# file). Extra arguments go to the host (for example --cloud for cloud-model
# mode).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
script=examples/desktop.kos
if [ $# -gt 0 ] && [[ $1 == *.kos ]]; then
    script=$1
    shift
fi
exec build/release/bin/kohost --module build/release/bin/KoVelmir.zmx "$@" "$script"
