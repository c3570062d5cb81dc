#!/bin/sh
# Builds the simulator and the card tool, makes the demo card and boots the
# updater image on it. Extra arguments go to quor-sim (e.g. --realtime).
set -eu
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
ninja -C build quor-sim mkcard
card=build/demo-card.img
rm -f "$card"
build/tools/mkcard/mkcard create "$card" 1G
if [ -d demo/card ]; then
    for entry in demo/card/*; do
        build/tools/mkcard/mkcard put "$card" "$entry" "/ext/$(basename "$entry")"
    done
fi
build/sim/quor-sim --card "$card" --until 30s "$@"
