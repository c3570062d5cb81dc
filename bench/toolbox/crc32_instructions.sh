#!/bin/sh
# Instructions per byte of crc32_calc_buffer and of zlib's crc32, counted by
# callgrind over one pass of N bytes (only inside the CRC function itself).
#   crc32_instructions.sh <crc32_bench binary> [bytes]
set -eu
bench=$1
bytes=${2:-1048576}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT

count() {
    valgrind --tool=callgrind --callgrind-out-file="$out/$1.out" \
        --toggle-collect="$2" "$bench" --once "$1" "$bytes" >/dev/null 2>&1
    # The "summary:" line is the Ir total of what was collected.
    sed -n 's/^summary: *\([0-9]*\).*/\1/p' "$out/$1.out"
}

ours=$(count ours crc32_calc_buffer)
zlib=$(count zlib crc32)
awk -v o="$ours" -v z="$zlib" -v n="$bytes" 'BEGIN {
    printf "bytes                %d\n", n
    printf "crc32_calc_buffer    %d instructions, %.2f per byte\n", o, o / n
    printf "zlib crc32           %d instructions, %.2f per byte\n", z, z / n
}'
