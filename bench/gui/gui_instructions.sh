#!/usr/bin/env bash
# Instructions the renderer spends per frame of the full-screen animation on
# each display, under callgrind (counting only inside the software
# renderer), where no hardware counter is available: the difference of a
# 3-second and a 1-second run over the difference of their frames. With the
# frame rate, at 160 MHz and one instruction per cycle, that is the share of
# the device's CPU rendering would take.
#   gui_instructions.sh <gui_bench binary>
set -euo pipefail
bench=$1
run() {  # seconds display -> "frames instructions"
    local out
    out=$(valgrind --tool=callgrind --toggle-collect='*render_areas*' \
        --callgrind-out-file=/dev/null "$bench" "$1" "$2" 2>&1)
    local frames ir
    frames=$(sed -n 's/.*: \([0-9]*\) frames in.*/\1/p' <<<"$out")
    ir=$(sed -n 's/.*Collected : \([0-9]*\).*/\1/p' <<<"$out" | sort -n | tail -1)
    echo "$frames $ir"
}
for d in front back; do
    read -r f1 i1 < <(run 1 "$d")
    read -r f3 i3 < <(run 3 "$d")
    per_frame=$(((i3 - i1) / (f3 - f1)))
    fps=$(awk -v f="$((f3 - f1))" 'BEGIN { printf "%.1f", f / 2 }')
    share=$(awk -v p="$per_frame" -v r="$fps" 'BEGIN { printf "%.2f", 100 * p * r / 160e6 }')
    echo "$d: $per_frame instructions per frame, $fps fps: $share % of a 160 MHz core"
done
