#!/usr/bin/env bash
# Makes the seed corpus of the file-system fuzz target: small card images
# (MBR + partitions) formatted by mkfs.fat / mkfs.exfat and filled by mtools
# (FAT) or by seed_populate checked with fsck.exfat (exFAT). Each image is
# cut after its last non-zero sector (the target reads the rest as zeros)
# and stored gzip-compressed in corpus/fatfs_mount/.
#   make_corpus.sh <path to the seed_populate program>
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
populate=$(realpath "${1:?usage: make_corpus.sh <seed_populate>}")
for tool in mkfs.fat mkfs.exfat fsck.exfat mcopy mmd mdel mattrib gzip; do
    command -v "$tool" >/dev/null || { echo "missing $tool" >&2; exit 1; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
export MTOOLS_SKIP_CHECK=1

le32() { # value -> 4 little-endian bytes as printf escapes
    printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) \
        $(($1 >> 16 & 255)) $(($1 >> 24 & 255))
}

# disk <image> <sectors> then pairs of <type> <first> <count> per partition.
disk() {
    local img=$1 sectors=$2 i=0
    shift 2
    rm -f "$img"
    truncate -s $((sectors * 512)) "$img"
    while [ $# -ge 3 ]; do
        printf "\\x00\\x00\\x02\\x00\\x$1\\xfe\\xff\\xff$(le32 "$2")$(le32 "$3")" |
            dd of="$img" bs=1 seek=$((446 + 16 * i)) conv=notrunc status=none
        shift 3
        i=$((i + 1))
    done
    printf '\x55\xaa' | dd of="$img" bs=1 seek=510 conv=notrunc status=none
}

place() { # <disk> <partition image> <first sector>
    dd if="$2" of="$1" bs=512 seek="$3" conv=notrunc status=none
}

fill_fat() { # <partition image>: a small tree through mtools
    local p=$1
    printf 'hello\n' >readme.txt
    head -c 3000 /dev/zero | tr '\0' 'q' >big.bin
    : >empty
    mmd -i "$p" ::/docs ::/d1 ::/d1/d2 ::/d1/d2/d3
    mcopy -i "$p" readme.txt ::/docs/README.TXT
    mcopy -i "$p" big.bin "::/a rather long file name with spaces.data"
    mcopy -i "$p" readme.txt "::/grüße ✓.txt"
    mcopy -i "$p" readme.txt ::/Mixed.Case
    mcopy -i "$p" empty ::/empty
    mcopy -i "$p" big.bin ::/d1/d2/d3/deep.bin
    mcopy -i "$p" readme.txt ::/gone.tmp
    mdel -i "$p" ::/gone.tmp
    mattrib -i "$p" +h +r ::/docs/README.TXT
}

cut_and_store() { # <disk> <name>
    local last
    last=$(python3 - "$1" <<'PY'
import sys
d = open(sys.argv[1], 'rb').read()
print(max(i for i in range(0, len(d), 512) if any(d[i:i + 512])) // 512 + 1)
PY
)
    head -c $((last * 512)) "$1" | gzip -9n >"$here/corpus/fatfs_mount/$2.img.gz"
}

mkdir -p "$here/corpus/fatfs_mount"

# FAT12 and FAT16 on one card.
truncate -s $((160 * 512)) p12
mkfs.fat -F 12 -s 1 -r 64 -n FUZZ12 -i 12121212 p12 >/dev/null
fill_fat p12
truncate -s $((4200 * 512)) p16
mkfs.fat -F 16 -s 1 -n FUZZ16 -i 16161616 p16 >/dev/null
fill_fat p16
disk fat12_fat16 4368 01 8 160 06 168 4200
place fat12_fat16 p12 8
place fat12_fat16 p16 168
cut_and_store fat12_fat16 fat12_fat16

# The smallest FAT32 volume (one-sector clusters, one FAT) keeps the seed small.
truncate -s $((66560 * 512)) p32
mkfs.fat -F 32 -s 1 -f 1 -n FUZZ32 -i 32323232 p32 >/dev/null
fill_fat p32
disk fat32 66568 0c 8 66560
place fat32 p32 8
cut_and_store fat32 fat32

# Two exFAT partitions, as on the device's card; different cluster sizes.
truncate -s $((512 * 512)) x1
mkfs.exfat -b 4K -c 512 -L EXT x1 >/dev/null
truncate -s $((512 * 512)) x2
mkfs.exfat -b 4K -c 4K -L BKP x2 >/dev/null
disk exfat2 1032 07 8 512 07 520 512
place exfat2 x1 8
place exfat2 x2 520
"$populate" exfat2
for part in "8 512" "520 512"; do
    set -- $part
    dd if=exfat2 of=check bs=512 skip="$1" count="$2" status=none
    fsck.exfat -n check >/dev/null || { echo "fsck.exfat rejects the seed" >&2; exit 1; }
done
cut_and_store exfat2 exfat2

ls -l "$here/corpus/fatfs_mount"
