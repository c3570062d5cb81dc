#!/usr/bin/env bash
# Makes the seed corpora of the update package fuzz targets, gzip-compressed:
#   corpus/update_manifest/  manifests as a package builder writes them
#   corpus/dfu_file/         DfuSe files packed by dfuse-pack (dfu-util), with
#                            their image size and bcdDevice set as the device
#                            requires; each seed starts with the target's
#                            control byte (bit 0: recompute the CRC).
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
for tool in dfuse-pack python3 gzip; do
    command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"

out=$here/corpus/update_manifest
mkdir -p "$out"
cat >full.json <<'JSON'
{
    "version": 1,
    "target": 21,
    "updater_stage_crc32": 3735928559,
    "updater_stage": "updater.bin",
    "updater_resources": "resources.tar.gz",
    "updater_sil_fw": "siwx917_app.rps",
    "updater_sil_radio_fw": "siwx917_radio.rps",
    "updater_dfu": "firmware.dfu",
    "update_name": "release 1.4.2",
    "security_flags": 0
}
JSON
printf '{"version":1,"target":277,"updater_stage":"/a/../b.bin","updater_dfu":""}' >short.json
printf '{"version":2.5,"target":-1,"updater_stage_crc32":1e10,"updater_stage":null,"x":[{"y":{}}]}' >odd.json
for f in full short odd; do gzip -9n <"$f.json" >"$out/$f.json.gz"; done

out=$here/corpus/dfu_file
mkdir -p "$out"
python3 - <<'PY'
import os
def pattern(n, seed):
    x = seed * 2654435761 + 1
    out = bytearray()
    for _ in range(n):
        x = (x * 1103515245 + 12345) & 0xFFFFFFFF
        out.append(x >> 24)
    return bytes(out)
open("a.bin", "wb").write(pattern(8193, 1))
open("b.bin", "wb").write(pattern(300, 2))
open("c.bin", "wb").write(pattern(16, 3))
PY
dfuse-pack -b 0x08000000:a.bin single.dfu >/dev/null
dfuse-pack -b 0x08000000:a.bin -b 0x08006000:b.bin -b 0x20000000:c.bin multi.dfu >/dev/null
dfuse-pack -b 0x08000000:b.bin -b 0x08002000@1:c.bin targets.dfu >/dev/null
python3 - "$out" <<'PY'
import struct, sys, zlib, gzip
out = sys.argv[1]
def conform(data):
    data = bytearray(data)
    struct.pack_into("<I", data, 6, len(data) - 16)
    struct.pack_into("<H", data, len(data) - 16, 0xFFFF)
    crc = ~zlib.crc32(bytes(data[:-4])) & 0xFFFFFFFF
    struct.pack_into("<I", data, len(data) - 4, crc)
    return bytes(data)
seeds = {}
for name in ("single", "multi", "targets"):
    packed = open(name + ".dfu", "rb").read()
    seeds[name + "_as_packed"] = b"\x00" + packed
    seeds[name] = b"\x01" + conform(packed)
seeds["multi_card_fails"] = b"\x05" + conform(open("multi.dfu", "rb").read())
for name, data in seeds.items():
    with open(f"{out}/{name}.dfu.gz", "wb") as f:
        f.write(gzip.compress(data, 9, mtime=0))
PY
ls "$here/corpus/update_manifest" "$here/corpus/dfu_file"
