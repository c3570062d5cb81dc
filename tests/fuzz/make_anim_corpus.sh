#!/usr/bin/env bash
# Makes the seed corpus of the animation fuzz target: small ".anim" files
# from quor-assets anim (every colour format, with sections), over PNG
# frames written here, stored gzip-compressed in corpus/anim_file/.
#   make_anim_corpus.sh <path to quor-assets>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
assets=$(realpath "${1:?usage: make_anim_corpus.sh <quor-assets>}")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# frames DIR W H COUNT: a moving bar over a gradient, some pixels half transparent.
frames() {
    mkdir -p "$1"
    python3 - "$@" <<'PY'
import struct, sys, zlib
d, w, h, n = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), int(sys.argv[4])
def chunk(t, b):
    return struct.pack('>I', len(b)) + t + b + struct.pack('>I', zlib.crc32(t + b) & 0xffffffff)
for f in range(n):
    rows = b''
    for y in range(h):
        row = b'\0'
        for x in range(w):
            bar = (x - f) % w < 2
            row += bytes([255 if bar else x * 255 // w, y * 255 // h, 0 if bar else 128,
                          128 if (x + y + f) % 7 == 0 else 255])
        rows += row
    png = (b'\x89PNG\r\n\x1a\n' + chunk(b'IHDR', struct.pack('>IIBBBBB', w, h, 8, 6, 0, 0, 0)) +
           chunk(b'IDAT', zlib.compress(rows)) + chunk(b'IEND', b''))
    open(f'{d}/f{f:03d}.png', 'wb').write(png)
PY
}

out=$here/corpus/anim_file
mkdir -p "$out"
frames "$work/small" 8 8 6
frames "$work/wide" 72 16 4
"$assets" anim "$work/small" "$work/spinner_bgra.anim" --format BGRA8888 --fps 10 \
    --section start:0-1 --section spin:2-5
"$assets" anim "$work/small" "$work/spinner_gray.anim" --format GRAY4 --fps 0 --section spin:1-5
"$assets" anim "$work/wide" "$work/wave_bgr.anim" --format BGR888 --fps 30
for f in "$work"/*.anim; do
    gzip -9nc "$f" >"$out/$(basename "$f").gz"
done
