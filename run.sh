#!/usr/bin/env bash
# Installs what is missing, builds Kinetra and Notara (Release, in build/),
# lays out the program folder and starts Kinetra from it.
#   ./run.sh             build and start Kinetra
#   ./run.sh --no-start  build only; the last line printed is the program folder
set -euo pipefail
cd "$(dirname "$0")"

start=1
if [ "${1:-}" = "--no-start" ]; then
    start=0
fi

scripts/install-deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DKINETRA_TESTS=OFF -DKINETRA_BENCH=ON >/dev/null
cmake --build build --parallel "$(nproc)"

appdir="$(cd build/dist && pwd)"
if [ "$start" -eq 0 ]; then
    echo "$appdir"
    exit 0
fi

if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
    echo "No display found: run it under a virtual X server with: xvfb-run ./run.sh"
    exit 1
fi
cd "$appdir"
exec ./Kinetra
