#!/usr/bin/env bash
# Makes the seed corpora of the package library's fuzz targets, stored
# gzip-compressed in corpus/<target>/:
#   heatshrink          4 parameter bytes (window, look-ahead, two piece sizes)
#                       and a stream from the independent encoder's vectors;
#   resource_manifest   manifest texts;
#   tar                 a mode byte ('r', 'g', 'h' or auto by value % 4) and
#                       an archive by GNU tar, gzip or the heatshrink vectors.
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
vectors=$here/../fixtures/heatshrink
for tool in tar gzip head; do
    command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

seed() { # <target> <name>, content on stdin
    mkdir -p "$here/corpus/$1"
    gzip -9 -n -c > "$here/corpus/$1/$2.gz"
}
body() { tail -c +8 "$1"; } # the compressed tar after the 7-byte header

printf '\x08\x04\x07\x10' | cat - "$vectors/small_w8_l4.hs" | seed heatshrink small_w8_l4
printf '\x08\x04\x01\x7f' | cat - "$vectors/zeros1000_w8_l4.hs" | seed heatshrink zeros_w8_l4
printf '\x0a\x05\x3f\x20' | cat - <(body "$vectors/res_ustar_w10_l5.tar.hs" | head -c 3000) |
    seed heatshrink ustar_w10_l5_head
printf '\x0d\x06\x11\x05' | cat - <(body "$vectors/res_ustar_w13_l6.tar.hs" | head -c 3000) |
    seed heatshrink ustar_w13_l6_head

hash=00112233445566778899aabbccddeeff
printf 'V:1.0\nT:1700000000\nD:apps_assets\nD:apps_assets/shared\nF:%s:12:apps_assets/shared/a.bin\nF:%s:0:top.txt\n' \
    $hash $hash | seed resource_manifest plain
printf '\n# comment\r\nV:2\r\n\r\nD:a\r\nF:%s:7\r\nF:%s:x:bad size\r\nD:after\r\n' \
    ${hash:1} $hash | seed resource_manifest odd_lines
printf 'D:only' | seed resource_manifest no_line_feed

long=$(printf 'L%.0s' {1..60})/$(printf 'M%.0s' {1..60})  # beyond the 100-byte name field
mkdir -p "$work/tree/dir/sub" "$work/tree/$long"
echo hello > "$work/tree/dir/sub/hello.txt"
head -c 3000 /dev/zero > "$work/tree/dir/zeros.bin"
: > "$work/tree/empty"
echo deep > "$work/tree/$long/deep.txt"
ln -s dir/sub/hello.txt "$work/tree/link"
(cd "$work/tree" && tar --format=ustar -cf "$work/ustar.tar" . &&
    tar --format=gnu -cf "$work/gnu.tar" dir empty link L*)
gzip -9 -n -c "$work/ustar.tar" > "$work/ustar.tar.gz"
{ printf 'r'; cat "$work/ustar.tar"; } | seed tar ustar
{ printf 'a'; cat "$work/gnu.tar"; } | seed tar gnu_auto
{ printf 'g'; cat "$work/ustar.tar.gz"; } | seed tar ustar_gzip
{ printf 'h'; head -c 6000 "$vectors/res_ustar_w8_l4.tar.hs"; } | seed tar heatshrink_w8_head
{ printf 'a'; cat "$vectors/res_gnu_w12_l4.tar.hs"; } | seed tar heatshrink_gnu_w12
