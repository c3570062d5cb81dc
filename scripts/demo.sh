#!/usr/bin/env bash
# Builds the simulator and the card tool, makes the demo card from demo/card
# and boots the updater image on it. Extra arguments go to quor-sim (for
# example --realtime or --until 10s).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target quor-sim mkcard -j "$(nproc)"

card=build/demo-card.img
mkcard=build/tools/mkcard/mkcard
rm -f "$card"
"$mkcard" create "$card" 1G
for entry in demo/card/*; do
    [ -e "$entry" ] || continue
    "$mkcard" put "$card" "$entry" "/ext/$(basename "$entry")"
done
echo "demo: card $card holds:"
"$mkcard" ls -r "$card" /ext

status=0
build/sim/quor-sim --card "$card" --until 30s "$@" || status=$?
case $status in
    0) echo "demo: the image ran until the time limit" ;;
    10) echo "demo: the image reset the device" ;;
    12) echo "demo: the image is idle: every task waits and nothing more is due" ;;
    *) echo "demo: quor-sim ended with status $status"; exit "$status" ;;
esac
