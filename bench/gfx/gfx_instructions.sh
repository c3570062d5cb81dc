#!/usr/bin/env bash
# Instructions per full frame of each display under callgrind, where no
# hardware counter is available: the difference of 101 and 1 frames, / 100.
#   gfx_instructions.sh <gfx_bench binary>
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
