#!/usr/bin/env bash
# Regenerates the compiled-in fonts (image/lib/lvgl_addons/fonts), the ".font"
# files the screens and themes load (assets/fonts) and the test fonts
# (image/platform/gfx/testdata).
#
# The 5 px font is our own proportional pixel font, assets/fonts/zent_regular_5.bdf
# (the LED matrix's 72 columns need narrow letters); the others are the
# misc-fixed pixel fonts of xfonts-base (public domain). Each bitmap is traced
# into a TrueType font of pixel squares (bdf_to_ttf.py), which lv_font_conv
# renders back pixel for pixel. Gaps of the misc-fixed faces:
# U+20BD from DejaVu Sans (fonts-dejavu-core), U+FF0F drawn as the font's own
# solidus, U+200A and U+205F as narrow spaces. Licences: assets/fonts/LICENSE.md.
# Needs pcf2bdf, python3-fonttools, xfonts-base, fonts-dejavu-core and
# lv_font_conv (scripts/setup.sh installs it).
set -euo pipefail
cd "$(dirname "$0")/../../.."

conv=host/tools/assets/node_modules/.bin/lv_font_conv
misc=/usr/share/fonts/X11/misc
dejavu=/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf
for tool in "$conv" pcf2bdf /usr/bin/python3; do
    command -v "$tool" >/dev/null || { echo "make_fonts: $tool missing" >&2; exit 1; }
done

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT

# Printable ASCII without the backtick, Latin-1 signs, Cyrillic, signs.
ranges="0x20-0x5F,0x61-0x7E,0xA0,0xA1,0xA3,0xA5,0xA6,0xA7,0xA9,0xAB,0xAE,0xB0,0xB1,0xB2,0xB3"
ranges+=",0xB6,0xB7,0xB9,0xBB,0xBF,0xD7,0xF7,0x401,0x410-0x44F,0x451"
ranges+=",0x200A,0x2013,0x2014,0x2018,0x2019,0x201A,0x201C,0x201D,0x201E,0x2020,0x2021"
ranges+=",0x2022,0x2026,0x2039,0x203A,0x205F,0x2070,0x2074-0x2079,0x2080-0x2089,0x20AC"
ranges+=",0x2122,0x2190-0x2199,0x2211,0x2212,0x221A,0x221E,0x2248,0x2260,0x2264"
ranges+=",0x2265,0x25B6,0x25C0"

# pixel_ttf OUT.ttf FACE [FILL...]: prints the em size in pixels. A FACE
# ending in .bdf is taken as it is, any other is a misc-fixed face.
pixel_ttf() {
    local out=$1
    shift
    local bdfs=()
    for face in "$@"; do
        if [[ $face == *.bdf ]]; then
            bdfs+=("$face")
            continue
        fi
        zcat "$misc/$face.pcf.gz" >"$work/$face.pcf"
        pcf2bdf -o "$work/$face.bdf" "$work/$face.pcf"
        bdfs+=("$work/$face.bdf")
    done
    /usr/bin/python3 host/tools/fonts/bdf_to_ttf.py "$out" "${bdfs[@]}" --space 200A=1 --space 205F=2
}

# convert FORMAT TTF EM OUT [lv_font_conv options...]: a misc-fixed face,
# which lacks U+20BD and U+FF0F.
convert() {
    local format=$1 ttf=$2 em=$3 out=$4
    shift 4
    "$conv" --font "$ttf" -r "$ranges" -r '0x2F=>0xFF0F' --autohint-off \
        --font "$dejavu" -r 0x20BD --size "$em" --bpp 1 --no-compress --no-kerning \
        --format "$format" -o "$out" "$@" >/dev/null
}

# convert_own FORMAT TTF EM OUT [options...]: our own face has every glyph.
convert_own() {
    local format=$1 ttf=$2 em=$3 out=$4
    shift 4
    "$conv" --font "$ttf" -r "$ranges,0x20BD,0xFF0F" --autohint-off --size "$em" --bpp 1 \
        --no-compress --no-kerning --format "$format" -o "$out" "$@" >/dev/null
}

# size line_height faces: the compiled fonts' metrics are fixed, base line 2.
for spec in "5 9 assets/fonts/zent_regular_5.bdf" "7 11 6x10 6x9" "9 13 6x13"; do
    set -- $spec
    size=$1 line=$2
    shift 2
    name=lv_font_zent_regular_$size
    out=image/lib/lvgl_addons/fonts/$name.c
    em=$(pixel_ttf "$work/$name.ttf" "$@")
    how=convert
    [[ $1 == *.bdf ]] && how=convert_own
    $how lvgl "$work/$name.ttf" "$em" "$out" --lv-font-name "$name"
    # The same font as a file, for the screens that load it from the card.
    $how bin "$work/$name.ttf" "$em" "assets/fonts/zent_regular_$size.font"
    sed -i -e "s/^\(    \.line_height = \)[0-9]*,/\1$line,/" -e "s/^\(    \.base_line = \)[0-9]*,/\12,/" \
        -e "s|^ \* Opts: .*| * Opts: made by host/tools/fonts/make_fonts.sh|" "$out"
done

# Glyphs the bold face lacks come from the regular face of the same size.
em=$(pixel_ttf "$work/regular_14.ttf" 7x14 7x13)
convert bin "$work/regular_14.ttf" "$em" assets/fonts/zent_regular_14.font
em=$(pixel_ttf "$work/bold_10.ttf" 6x13B 6x13)
convert bin "$work/bold_10.ttf" "$em" assets/fonts/zent_bold_10.font

# Test fonts: anti-aliased bit depths (U+FF0F from Droid Sans Fallback,
# fonts-droid-fallback), and one monospaced font in both formats (its advance
# is whole pixels in both, so both render the same).
fallback=/usr/share/fonts/truetype/droid/DroidSansFallbackFull.ttf
outline_ranges="$ranges,0x20BD"
for bpp in 2 8; do
    "$conv" --font "$dejavu" -r "$outline_ranges" --font "$fallback" -r 0xFF0F --size 12 \
        --bpp "$bpp" --no-compress --no-kerning --format bin \
        -o image/platform/gfx/testdata/dejavu_12_bpp$bpp.font >/dev/null
done
mono=/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf
for format in bin lvgl; do
    out=image/platform/gfx/testdata/mono_9.font
    [ "$format" = lvgl ] && out=image/platform/gfx/testdata/lv_font_test_mono_9.c
    "$conv" --font "$mono" -r "$outline_ranges" --size 9 --bpp 4 --no-compress --no-kerning \
        --format "$format" --lv-font-name lv_font_test_mono_9 -o "$out" >/dev/null
done
sed -i "s|^ \* Opts: .*| * Opts: made by host/tools/fonts/make_fonts.sh|" image/platform/gfx/testdata/lv_font_test_mono_9.c
