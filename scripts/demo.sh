#!/usr/bin/env bash
# Builds the simulator and its demo cards (the example package in
# demo/package, staged by mkupdate) and runs the update on the virtual board,
# writing pictures of both displays into a folder named at the end.
#   scripts/demo.sh [--broken] [--live] [quor-sim options...]
# --broken  the second demo card, whose package fails its firmware check
# --live    show both displays in the terminal as the update runs, paced to
#           the wall clock (only when stdout is a terminal)
# --web     serve a page of the running board on http://127.0.0.1:8917/ (both
#           displays, the log, controls); the run starts when the page opens
# Other arguments go to quor-sim (for example --quiet).
set -euo pipefail
cd "$(dirname "$0")/.."

usage() {
    cat <<'EOF'
usage: scripts/demo.sh [--broken] [--live] [--web] [quor-sim options...]
Builds the simulator and its demo cards and runs the demo update on the
virtual board, writing pictures of both displays into build/demo/.
  --broken   the second demo card, whose package fails its firmware check
  --live     both displays in the terminal as the update runs, paced to the
             wall clock (only when stdout is a terminal)
  --web      serve a page of the running board on http://127.0.0.1:8917/ (both
             displays, the log, controls); the run starts when the page opens
  -h, --help this text (build/sim/quor-sim --help lists the simulator's options)
Other arguments go to quor-sim as they are (for example --quiet).
EOF
}

card=build/demo/demo-card.img
live=0
args=()
for arg in "$@"; do
    case $arg in
        --broken) card=build/demo/demo-card-broken.img ;;
        --live) live=1 ;;
        --web) args+=(--web) ;;
        -h | --help)
            usage
            exit 0
            ;;
        *) args+=("$arg") ;;
    esac
done

scripts/setup.sh
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build --target quor-sim -j "${QUOR_JOBS:-4}"

screens=build/demo/screens-$(basename "$card" .img)
rm -rf "$screens"
if [ "$live" = 1 ]; then
    if [ -t 1 ]; then
        args+=(--view --realtime)
    else
        echo "demo: --live needs a terminal on stdout; running without it" >&2
    fi
fi

status=0
# The run works on a copy: the demo card stays as built.
build/sim/quor-sim --card "$card" --card-out "$screens.img" --screens "$screens" \
    ${args[@]+"${args[@]}"} || status=$?
rm -f "$screens.img"
case $status in
    0) echo "demo: the update completed and the device restarted" ;;
    2) echo "demo: quor-sim refused its options (build/sim/quor-sim --help lists them)" ;;
    3) echo "demo: the update failed; the device stays on its failure screen" ;;
    4) echo "demo: the power was cut before the update ended" ;;
    5) echo "demo: the time limit came before the update ended" ;;
    *) echo "demo: quor-sim ended with status $status (see README)" ;;
esac
if [ -f "$screens/front.png" ]; then
    echo "demo: pictures of both displays are in $screens"
fi
exit "$status"
