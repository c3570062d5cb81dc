#!/usr/bin/env bash
# Builds the simulator and its bundled demo card (the example package in
# demo/package, staged by mkupdate) and runs the update on the virtual board.
# Extra arguments go to quor-sim (for example --realtime or --quiet).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target quor-sim -j "$(nproc)"

status=0
build/sim/quor-sim "$@" || status=$?
case $status in
    0) echo "demo: the update completed and the device restarted" ;;
    *) echo "demo: quor-sim ended with status $status (see README)"; exit "$status" ;;
esac
