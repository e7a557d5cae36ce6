#!/usr/bin/env bash
# Builds the module and runs the stand-in host on the bundled example script.
# Extra arguments go to the host (for example --cloud for cloud-model mode).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build --preset release -j "$(nproc)"
exec build/release/bin/kohost --module build/release/bin/KoVelmir.zmx "$@" examples/desktop.kos
