#!/usr/bin/env bash
# Instructions per frame under callgrind, where no hardware counter is
# available.
#   gfx_instructions.sh <gfx_bench binary>
# First the whole-display scene of gfx_bench (the difference of 101 and 1
# frames, / 100), then one frame of each scene below, counted inside
# lv_refr_now only: cold (the first render) and warm (rendered again). The
# reference frames are the library's own figures' scenes (README of
# testdata/lvgl-ref).
set -euo pipefail
bench=$1
ir() {  # frames display
    valgrind --tool=callgrind --callgrind-out-file=/dev/null "$bench" "$1" "$2" 2>&1 |
        sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
for d in front back; do
    one=$(ir 1 "$d")
    many=$(ir 101 "$d")
    echo "$d: $(((many - one) / 100)) instructions per frame"
done
frame() {  # scene cold|warm
    valgrind --tool=callgrind --collect-atstart=no --callgrind-out-file=/dev/null \
        "$bench" frame "$1" "$2" 2>&1 | sed -n 's/.*Collected : \([0-9]*\).*/\1/p'
}
printf '%-20s %12s %12s\n' scene cold warm
for s in bench_full_back update_front update_back s01_both_back s01_text_front s03_bars_back \
    s05_gradient_back s06_plain_back s08_all_back; do
    printf '%-20s %12s %12s\n' "$s" "$(frame "$s" cold)" "$(frame "$s" warm)"
done
