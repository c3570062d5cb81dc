#!/usr/bin/env bash
# Regenerates the compiled-in fonts (lib/lvgl_addons/fonts) and the ".font"
# files the themes load (assets/fonts) from DejaVu Sans (fonts-dejavu-core),
# with U+FF0F, which DejaVu lacks, from Droid Sans Fallback
# (fonts-droid-fallback). Licences:
# assets/fonts/LICENSE.md. Needs lv_font_conv (scripts/setup.sh installs it).
set -euo pipefail
cd "$(dirname "$0")/../.."

conv=tools/assets/node_modules/.bin/lv_font_conv
dejavu=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
dejavu_bold=/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf
fallback=/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf

# Printable ASCII without the backtick, Latin-1 signs, Cyrillic, signs.
ranges="0x20-0x5F,0x61-0x7E,0xA0,0xA1,0xA3,0xA5,0xA6,0xA7,0xA9,0xAB,0xAE,0xB0,0xB1,0xB2,0xB3"
ranges+=",0xB6,0xB7,0xB9,0xBB,0xBF,0xD7,0xF7,0x401,0x410-0x44F,0x451"
ranges+=",0x200A,0x2013,0x2014,0x2018,0x2019,0x201A,0x201C,0x201D,0x201E,0x2020,0x2021"
ranges+=",0x2022,0x2026,0x2039,0x203A,0x205F,0x2070,0x2074-0x2079,0x2080-0x2089,0x20AC"
ranges+=",0x20BD,0x2122,0x2190-0x2199,0x2211,0x2212,0x221A,0x221E,0x2248,0x2260,0x2264"
ranges+=",0x2265,0x25B6,0x25C0"

# size line_height: the compiled fonts' metrics are fixed, base line 2.
for spec in "5 9" "7 11" "9 13"; do
    set -- $spec
    name=lv_font_zent_regular_$1
    out=lib/lvgl_addons/fonts/$name.c
    "$conv" --font "$dejavu" -r "$ranges" --font "$fallback" -r 0xFF0F --size "$1" --bpp 1 \
        --no-compress --no-kerning --format lvgl --lv-font-name "$name" -o "$out" >/dev/null
    sed -i -e "s/^\(    \.line_height = \)[0-9]*,/\1$2,/" -e "s/^\(    \.base_line = \)[0-9]*,/\12,/" \
        -e "s|^ \* Opts: .*| * Opts: made by tools/fonts/make_fonts.sh|" "$out"
done

bin() {  # font size bpp output
    "$conv" --font "$1" -r "$ranges" --font "$fallback" -r 0xFF0F --size "$2" --bpp "$3" \
        --no-compress --no-kerning --format bin -o "$4" >/dev/null
}
bin "$dejavu" 14 4 assets/fonts/zent_regular_14.font
bin "$dejavu_bold" 10 4 assets/fonts/zent_bold_10.font

# Test fonts: the other bit depths, and one monospaced font in both formats
# (its advance is whole pixels in both, so both render the same).
for bpp in 2 8; do
    bin "$dejavu" 12 "$bpp" platform/gfx/testdata/dejavu_12_bpp$bpp.font
done
mono=/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
"$conv" --font "$mono" -r "$ranges" --size 9 --bpp 4 --no-compress --no-kerning --format bin \
    -o platform/gfx/testdata/mono_9.font >/dev/null
"$conv" --font "$mono" -r "$ranges" --size 9 --bpp 4 --no-compress --no-kerning --format lvgl \
    --lv-font-name lv_font_test_mono_9 -o platform/gfx/testdata/lv_font_test_mono_9.c >/dev/null
sed -i "s|^ \* Opts: .*| * Opts: made by tools/fonts/make_fonts.sh|" platform/gfx/testdata/lv_font_test_mono_9.c
