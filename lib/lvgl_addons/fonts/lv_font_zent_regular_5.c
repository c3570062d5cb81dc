/*******************************************************************************
 * Size: 5 px
 * Bpp: 1
 * Opts: made by tools/fonts/make_fonts.sh
 ******************************************************************************/

#ifdef LV_LVGL_H_INCLUDE_SIMPLE
#include "lvgl.h"
#else
#include "lvgl/lvgl.h"
#endif

#ifndef LV_FONT_ZENT_REGULAR_5
#define LV_FONT_ZENT_REGULAR_5 1
#endif

#if LV_FONT_ZENT_REGULAR_5

/*-----------------
 *    BITMAPS
 *----------------*/

/*Store the image of the glyphs*/
static LV_ATTRIBUTE_LARGE_CONST const uint8_t glyph_bitmap[] = {
    /* U+0020 " " */
    0x0,

    /* U+0021 "!" */
    0xf0,

    /* U+0022 "\"" */
    0xc0,

    /* U+0023 "#" */
    0x7, 0xf2,

    /* U+0024 "$" */
    0x79, 0xf4,

    /* U+0025 "%" */
    0xd1, 0x10, 0xb0,

    /* U+0026 "&" */
    0x88, 0xce,

    /* U+0027 "'" */
    0x80,

    /* U+0028 "(" */
    0x70,

    /* U+0029 ")" */
    0x70,

    /* U+002A "*" */
    0x10,

    /* U+002B "+" */
    0x5d, 0x0,

    /* U+002C "," */
    0x0,

    /* U+002D "-" */
    0xc0,

    /* U+002E "." */
    0x0,

    /* U+002F "/" */
    0x6a, 0x0,

    /* U+0030 "0" */
    0xd6, 0xe0,

    /* U+0031 "1" */
    0xc9, 0x20,

    /* U+0032 "2" */
    0xda,

    /* U+0033 "3" */
    0xec, 0xf0,

    /* U+0034 "4" */
    0x7d,

    /* U+0035 "5" */
    0x25,

    /* U+0036 "6" */
    0x7a, 0xe0,

    /* U+0037 "7" */
    0x5a,

    /* U+0038 "8" */
    0xfa, 0xe0,

    /* U+0039 "9" */
    0xd5, 0xe0,

    /* U+003A ":" */
    0x0,

    /* U+003B ";" */
    0x0,

    /* U+003C "<" */
    0x39, 0x80,

    /* U+003D "=" */
    0xfc,

    /* U+003E ">" */
    0xc7, 0x0,

    /* U+003F "?" */
    0xd0,

    /* U+0040 "@" */
    0x27, 0xb7, 0x66, 0x0,

    /* U+0041 "A" */
    0x55, 0xc0,

    /* U+0042 "B" */
    0xfa, 0xf0,

    /* U+0043 "C" */
    0x72, 0x30,

    /* U+0044 "D" */
    0xe9, 0x9e,

    /* U+0045 "E" */
    0xda, 0x60,

    /* U+0046 "F" */
    0xba,

    /* U+0047 "G" */
    0x78, 0xb7,

    /* U+0048 "H" */
    0xbe, 0xd0,

    /* U+0049 "I" */
    0xf0,

    /* U+004A "J" */
    0x55, 0x40,

    /* U+004B "K" */
    0xbb, 0x50,

    /* U+004C "L" */
    0x92, 0x60,

    /* U+004D "M" */
    0x9f, 0xf9,

    /* U+004E "N" */
    0xbf, 0xd0,

    /* U+004F "O" */
    0x69, 0x96,

    /* U+0050 "P" */
    0xf7, 0x40,

    /* U+0051 "Q" */
    0x69, 0x96, 0x0,

    /* U+0052 "R" */
    0xf7, 0xd0,

    /* U+0053 "S" */
    0x91, 0x60,

    /* U+0054 "T" */
    0x49, 0x20,

    /* U+0055 "U" */
    0xb6, 0xe0,

    /* U+0056 "V" */
    0xb6, 0xa0,

    /* U+0057 "W" */
    0xaf, 0xbc, 0xa0,

    /* U+0058 "X" */
    0xa9, 0x50,

    /* U+0059 "Y" */
    0xb9, 0x20,

    /* U+005A "Z" */
    0x6a, 0x60,

    /* U+005B "[" */
    0xf8,

    /* U+005C "\\" */
    0xaa, 0x40,

    /* U+005D "]" */
    0xf8,

    /* U+005E "^" */
    0x18,

    /* U+005F "_" */
    0xe0,

    /* U+0061 "a" */
    0xde, 0x80,

    /* U+0062 "b" */
    0x9a, 0xe0,

    /* U+0063 "c" */
    0xa8,

    /* U+0064 "d" */
    0x3e, 0xf0,

    /* U+0065 "e" */
    0xde, 0x0,

    /* U+0066 "f" */
    0xaa,

    /* U+0067 "g" */
    0xf6, 0xa0,

    /* U+0068 "h" */
    0x9e, 0xd0,

    /* U+0069 "i" */
    0xf0,

    /* U+006A "j" */
    0xf8,

    /* U+006B "k" */
    0x9a, 0x60,

    /* U+006C "l" */
    0xf0,

    /* U+006D "m" */
    0xfd, 0x6a,

    /* U+006E "n" */
    0xf6, 0x80,

    /* U+006F "o" */
    0xd7, 0x0,

    /* U+0070 "p" */
    0xd7, 0x40,

    /* U+0071 "q" */
    0xf6, 0xb0,

    /* U+0072 "r" */
    0xa8,

    /* U+0073 "s" */
    0xb4,

    /* U+0074 "t" */
    0xaa,

    /* U+0075 "u" */
    0xb7, 0x80,

    /* U+0076 "v" */
    0xb9, 0x0,

    /* U+0077 "w" */
    0xd7, 0x60,

    /* U+0078 "x" */
    0xcb, 0x0,

    /* U+0079 "y" */
    0xb9, 0x40,

    /* U+007A "z" */
    0x68,

    /* U+007B "{" */
    0xf8,

    /* U+007C "|" */
    0xfc,

    /* U+007D "}" */
    0xa6, 0x80,

    /* U+007E "~" */
    0xe0,

    /* U+00A0 " " */
    0x0,

    /* U+00A1 "¡" */
    0xf0,

    /* U+00A3 "£" */
    0xae,

    /* U+00A5 "¥" */
    0xb7, 0xa0,

    /* U+00A6 "¦" */
    0xd8,

    /* U+00A7 "§" */
    0x9d, 0xc0,

    /* U+00A9 "©" */
    0x4a, 0xda, 0x60,

    /* U+00AB "«" */
    0x24,

    /* U+00AE "®" */
    0x46, 0xd6, 0x60,

    /* U+00B0 "°" */
    0xb0,

    /* U+00B1 "±" */
    0xe9, 0x0,

    /* U+00B2 "²" */
    0x80,

    /* U+00B3 "³" */
    0x10,

    /* U+00B6 "¶" */
    0xfd, 0xb0,

    /* U+00B7 "·" */
    0x0,

    /* U+00B9 "¹" */
    0x80,

    /* U+00BB "»" */
    0x30,

    /* U+00BF "¿" */
    0xb,

    /* U+00D7 "×" */
    0xca, 0x80,

    /* U+00F7 "÷" */
    0x1c, 0x0,

    /* U+0401 "Ё" */
    0x1b, 0x4c,

    /* U+0410 "А" */
    0x55, 0xc0,

    /* U+0411 "Б" */
    0xda, 0xf0,

    /* U+0412 "В" */
    0xfa, 0xf0,

    /* U+0413 "Г" */
    0xd2, 0x40,

    /* U+0414 "Д" */
    0x75, 0x59, 0xe0,

    /* U+0415 "Е" */
    0xda, 0x60,

    /* U+0416 "Ж" */
    0xab, 0xad, 0x50,

    /* U+0417 "З" */
    0xe8, 0xe0,

    /* U+0418 "И" */
    0xbf, 0xd0,

    /* U+0419 "Й" */
    0x57, 0xfa,

    /* U+041A "К" */
    0xbb, 0x50,

    /* U+041B "Л" */
    0x75, 0x59,

    /* U+041C "М" */
    0x9f, 0xf9,

    /* U+041D "Н" */
    0xbe, 0xd0,

    /* U+041E "О" */
    0x69, 0x96,

    /* U+041F "П" */
    0xf6, 0xd0,

    /* U+0420 "Р" */
    0xf7, 0x40,

    /* U+0421 "С" */
    0x72, 0x30,

    /* U+0422 "Т" */
    0x49, 0x20,

    /* U+0423 "У" */
    0xb9, 0x20,

    /* U+0424 "Ф" */
    0x37, 0x6a, 0xe0,

    /* U+0425 "Х" */
    0xa9, 0x50,

    /* U+0426 "Ц" */
    0xb6, 0xd4,

    /* U+0427 "Ч" */
    0xb5, 0x90,

    /* U+0428 "Ш" */
    0xad, 0x6b, 0xf0,

    /* U+0429 "Щ" */
    0xad, 0x6b, 0x55, 0x0,

    /* U+042A "Ъ" */
    0x46, 0x57,

    /* U+042B "Ы" */
    0x9d, 0xbf,

    /* U+042C "Ь" */
    0x9a, 0xf0,

    /* U+042D "Э" */
    0xcc, 0xf0,

    /* U+042E "Ю" */
    0xb6, 0x73, 0x60,

    /* U+042F "Я" */
    0xf5, 0xd0,

    /* U+0430 "а" */
    0xde, 0x80,

    /* U+0431 "б" */
    0x5a, 0xe0,

    /* U+0432 "в" */
    0xec,

    /* U+0433 "г" */
    0xa8,

    /* U+0434 "д" */
    0xfc,

    /* U+0435 "е" */
    0xde, 0x0,

    /* U+0436 "ж" */
    0x73, 0x88,

    /* U+0437 "з" */
    0x74,

    /* U+0438 "и" */
    0xbe, 0x80,

    /* U+0439 "й" */
    0x57, 0xd0,

    /* U+043A "к" */
    0xdb, 0x0,

    /* U+043B "л" */
    0xfc,

    /* U+043C "м" */
    0xb7, 0x80,

    /* U+043D "н" */
    0xbe, 0x80,

    /* U+043E "о" */
    0xd7, 0x0,

    /* U+043F "п" */
    0xf6, 0x80,

    /* U+0440 "р" */
    0xd7, 0x40,

    /* U+0441 "с" */
    0xa8,

    /* U+0442 "т" */
    0x49, 0x0,

    /* U+0443 "у" */
    0xb9, 0x40,

    /* U+0444 "ф" */
    0x27, 0xab, 0x66, 0x0,

    /* U+0445 "х" */
    0xcb, 0x0,

    /* U+0446 "ц" */
    0xb6, 0xa0,

    /* U+0447 "ч" */
    0xac, 0x80,

    /* U+0448 "ш" */
    0xad, 0x7e,

    /* U+0449 "щ" */
    0xbb, 0xb4,

    /* U+044A "ъ" */
    0xf, 0x80,

    /* U+044B "ы" */
    0x9d, 0xf0,

    /* U+044C "ь" */
    0xbc,

    /* U+044D "э" */
    0x74,

    /* U+044E "ю" */
    0xed, 0xe0,

    /* U+044F "я" */
    0xf4,

    /* U+0451 "ё" */
    0x1b, 0xc0,

    /* U+200A " " */
    0x0,

    /* U+2013 "–" */
    0xc0,

    /* U+2014 "—" */
    0xf8,

    /* U+2018 "‘" */
    0x0,

    /* U+2019 "’" */
    0x80,

    /* U+201A "‚" */
    0x80,

    /* U+201C "“" */
    0x0,

    /* U+201D "”" */
    0xc0,

    /* U+201E "„" */
    0xc0,

    /* U+2020 "†" */
    0x49, 0x20,

    /* U+2021 "‡" */
    0x49, 0x70,

    /* U+2022 "•" */
    0xc0,

    /* U+2026 "…" */
    0x40,

    /* U+2039 "‹" */
    0x40,

    /* U+203A "›" */
    0x40,

    /* U+205F " " */
    0x0,

    /* U+2070 "⁰" */
    0xc0,

    /* U+2074 "⁴" */
    0x80,

    /* U+2075 "⁵" */
    0x10,

    /* U+2076 "⁶" */
    0xb0,

    /* U+2077 "⁷" */
    0x40,

    /* U+2078 "⁸" */
    0x10,

    /* U+2079 "⁹" */
    0x40,

    /* U+2080 "₀" */
    0xfc,

    /* U+2081 "₁" */
    0xe0,

    /* U+2082 "₂" */
    0x68,

    /* U+2083 "₃" */
    0x5c,

    /* U+2084 "₄" */
    0x5c,

    /* U+2085 "₅" */
    0x20,

    /* U+2086 "₆" */
    0xac,

    /* U+2087 "₇" */
    0x50,

    /* U+2088 "₈" */
    0xec,

    /* U+2089 "₉" */
    0xb8,

    /* U+20AC "€" */
    0x7b, 0x30,

    /* U+20BD "₽" */
    0xf7, 0x60,

    /* U+2122 "™" */
    0xe0,

    /* U+2190 "←" */
    0xf, 0x0,

    /* U+2191 "↑" */
    0x49, 0x0,

    /* U+2192 "→" */
    0xf, 0x0,

    /* U+2193 "↓" */
    0x49, 0x0,

    /* U+2194 "↔" */
    0xf, 0x0,

    /* U+2195 "↕" */
    0x49, 0x0,

    /* U+2196 "↖" */
    0xd8, 0x80,

    /* U+2197 "↗" */
    0x6e, 0x0,

    /* U+2198 "↘" */
    0x8d, 0x80,

    /* U+2199 "↙" */
    0x3b, 0x0,

    /* U+2211 "∑" */
    0xf1, 0x4e,

    /* U+2212 "−" */
    0xe0,

    /* U+221A "√" */
    0x25, 0x64,

    /* U+221E "∞" */
    0xfd, 0xf0,

    /* U+2248 "≈" */
    0xab, 0x0,

    /* U+2260 "≠" */
    0x2b, 0xc0,

    /* U+2264 "≤" */
    0xcf, 0x80,

    /* U+2265 "≥" */
    0x7b, 0x80,

    /* U+25B6 "▶" */
    0x8e, 0xc0,

    /* U+25C0 "◀" */
    0x3f, 0x30,

    /* U+FF0F "／" */
    0x29, 0x40
};


/*---------------------
 *  GLYPH DESCRIPTION
 *--------------------*/

static const lv_font_fmt_txt_glyph_dsc_t glyph_dsc[] = {
    {.bitmap_index = 0, .adv_w = 0, .box_w = 0, .box_h = 0, .ofs_x = 0, .ofs_y = 0} /* id = 0 reserved */,
    {.bitmap_index = 0, .adv_w = 25, .box_w = 1, .box_h = 1, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 1, .adv_w = 32, .box_w = 1, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 2, .adv_w = 37, .box_w = 2, .box_h = 1, .ofs_x = 0, .ofs_y = 3},
    {.bitmap_index = 3, .adv_w = 67, .box_w = 4, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 5, .adv_w = 51, .box_w = 3, .box_h = 5, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 7, .adv_w = 76, .box_w = 5, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 10, .adv_w = 62, .box_w = 4, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 12, .adv_w = 22, .box_w = 1, .box_h = 1, .ofs_x = 0, .ofs_y = 3},
    {.bitmap_index = 13, .adv_w = 31, .box_w = 1, .box_h = 5, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 14, .adv_w = 31, .box_w = 1, .box_h = 5, .ofs_x = 1, .ofs_y = -1},
    {.bitmap_index = 15, .adv_w = 40, .box_w = 2, .box_h = 2, .ofs_x = 0, .ofs_y = 2},
    {.bitmap_index = 16, .adv_w = 67, .box_w = 3, .box_h = 3, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 18, .adv_w = 25, .box_w = 1, .box_h = 1, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 19, .adv_w = 29, .box_w = 2, .box_h = 1, .ofs_x = 0, .ofs_y = 1},
    {.bitmap_index = 20, .adv_w = 25, .box_w = 1, .box_h = 1, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 21, .adv_w = 27, .box_w = 2, .box_h = 5, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 23, .adv_w = 51, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 25, .adv_w = 51, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 27, .adv_w = 51, .box_w = 2, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 28, .adv_w = 51, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 30, .adv_w = 51, .box_w = 2, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 31, .adv_w = 51, .box_w = 2, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 32, .adv_w = 51, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 34, .adv_w = 51, .box_w = 2, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 35, .adv_w = 51, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 37, .adv_w = 51, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 39, .adv_w = 27, .box_w = 1, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 40, .adv_w = 27, .box_w = 1, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 41, .adv_w = 67, .box_w = 3, .box_h = 3, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 43, .adv_w = 67, .box_w = 3, .box_h = 2, .ofs_x = 1, .ofs_y = 1},
    {.bitmap_index = 44, .adv_w = 67, .box_w = 3, .box_h = 3, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 46, .adv_w = 42, .box_w = 2, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 47, .adv_w = 80, .box_w = 5, .box_h = 5, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 51, .adv_w = 55, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 53, .adv_w = 55, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 55, .adv_w = 56, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 57, .adv_w = 62, .box_w = 4, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 59, .adv_w = 51, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 61, .adv_w = 46, .box_w = 2, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 62, .adv_w = 62, .box_w = 4, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 64, .adv_w = 60, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 66, .adv_w = 24, .box_w = 1, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 67, .adv_w = 24, .box_w = 2, .box_h = 5, .ofs_x = -1, .ofs_y = -1},
    {.bitmap_index = 69, .adv_w = 52, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 71, .adv_w = 45, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 73, .adv_w = 69, .box_w = 4, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 75, .adv_w = 60, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 77, .adv_w = 63, .box_w = 4, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 79, .adv_w = 48, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 81, .adv_w = 63, .box_w = 4, .box_h = 5, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 84, .adv_w = 56, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 86, .adv_w = 51, .box_w = 3, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 88, .adv_w = 49, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 90, .adv_w = 59, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 92, .adv_w = 55, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 94, .adv_w = 79, .box_w = 5, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 97, .adv_w = 55, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 99, .adv_w = 49, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 101, .adv_w = 55, .box_w = 3, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 103, .adv_w = 31, .box_w = 1, .box_h = 5, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 104, .adv_w = 27, .box_w = 2, .box_h = 5, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 106, .adv_w = 31, .box_w = 1, .box_h = 5, .ofs_x = 1, .ofs_y = -1},
    {.bitmap_index = 107, .adv_w = 67, .box_w = 3, .box_h = 2, .ofs_x = 1, .ofs_y = 2},
    {.bitmap_index = 108, .adv_w = 40, .box_w = 3, .box_h = 1, .ofs_x = 0, .ofs_y = -2},
    {.bitmap_index = 109, .adv_w = 49, .box_w = 3, .box_h = 3, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 111, .adv_w = 51, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 113, .adv_w = 44, .box_w = 2, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 114, .adv_w = 51, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 116, .adv_w = 49, .box_w = 3, .box_h = 3, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 118, .adv_w = 28, .box_w = 2, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 119, .adv_w = 51, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 121, .adv_w = 51, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 123, .adv_w = 22, .box_w = 1, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 124, .adv_w = 22, .box_w = 1, .box_h = 5, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 125, .adv_w = 46, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 127, .adv_w = 22, .box_w = 1, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 128, .adv_w = 78, .box_w = 5, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 130, .adv_w = 51, .box_w = 3, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 132, .adv_w = 49, .box_w = 3, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 134, .adv_w = 51, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 136, .adv_w = 51, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 138, .adv_w = 33, .box_w = 2, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 139, .adv_w = 42, .box_w = 2, .box_h = 3, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 140, .adv_w = 31, .box_w = 2, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 141, .adv_w = 51, .box_w = 3, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 143, .adv_w = 47, .box_w = 3, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 145, .adv_w = 65, .box_w = 4, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 147, .adv_w = 47, .box_w = 3, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 149, .adv_w = 47, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 151, .adv_w = 42, .box_w = 2, .box_h = 3, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 152, .adv_w = 51, .box_w = 1, .box_h = 5, .ofs_x = 1, .ofs_y = -1},
    {.bitmap_index = 153, .adv_w = 27, .box_w = 1, .box_h = 6, .ofs_x = 0, .ofs_y = -2},
    {.bitmap_index = 154, .adv_w = 51, .box_w = 2, .box_h = 5, .ofs_x = 1, .ofs_y = -1},
    {.bitmap_index = 156, .adv_w = 67, .box_w = 3, .box_h = 1, .ofs_x = 1, .ofs_y = 1},
    {.bitmap_index = 157, .adv_w = 25, .box_w = 1, .box_h = 1, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 158, .adv_w = 32, .box_w = 1, .box_h = 4, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 159, .adv_w = 51, .box_w = 2, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 160, .adv_w = 51, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 162, .adv_w = 27, .box_w = 1, .box_h = 5, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 163, .adv_w = 40, .box_w = 2, .box_h = 5, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 165, .adv_w = 80, .box_w = 4, .box_h = 5, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 168, .adv_w = 49, .box_w = 2, .box_h = 3, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 169, .adv_w = 80, .box_w = 4, .box_h = 5, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 172, .adv_w = 40, .box_w = 2, .box_h = 2, .ofs_x = 0, .ofs_y = 2},
    {.bitmap_index = 173, .adv_w = 67, .box_w = 3, .box_h = 3, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 175, .adv_w = 32, .box_w = 1, .box_h = 1, .ofs_x = 1, .ofs_y = 2},
    {.bitmap_index = 176, .adv_w = 32, .box_w = 2, .box_h = 2, .ofs_x = 0, .ofs_y = 2},
    {.bitmap_index = 177, .adv_w = 51, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 179, .adv_w = 25, .box_w = 1, .box_h = 1, .ofs_x = 0, .ofs_y = 1},
    {.bitmap_index = 180, .adv_w = 32, .box_w = 1, .box_h = 1, .ofs_x = 1, .ofs_y = 2},
    {.bitmap_index = 181, .adv_w = 49, .box_w = 2, .box_h = 3, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 182, .adv_w = 42, .box_w = 2, .box_h = 4, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 183, .adv_w = 67, .box_w = 3, .box_h = 3, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 185, .adv_w = 67, .box_w = 3, .box_h = 3, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 187, .adv_w = 51, .box_w = 3, .box_h = 5, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 189, .adv_w = 55, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 191, .adv_w = 55, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 193, .adv_w = 55, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 195, .adv_w = 49, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 197, .adv_w = 63, .box_w = 4, .box_h = 5, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 200, .adv_w = 51, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 202, .adv_w = 86, .box_w = 5, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 205, .adv_w = 51, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 207, .adv_w = 60, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 209, .adv_w = 60, .box_w = 3, .box_h = 5, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 211, .adv_w = 57, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 213, .adv_w = 60, .box_w = 4, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 215, .adv_w = 69, .box_w = 4, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 217, .adv_w = 60, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 219, .adv_w = 63, .box_w = 4, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 221, .adv_w = 60, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 223, .adv_w = 48, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 225, .adv_w = 56, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 227, .adv_w = 49, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 229, .adv_w = 49, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 231, .adv_w = 69, .box_w = 5, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 234, .adv_w = 55, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 236, .adv_w = 62, .box_w = 3, .box_h = 5, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 238, .adv_w = 55, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 240, .adv_w = 86, .box_w = 5, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 243, .adv_w = 88, .box_w = 5, .box_h = 5, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 247, .adv_w = 67, .box_w = 4, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 249, .adv_w = 71, .box_w = 4, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 251, .adv_w = 55, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 253, .adv_w = 56, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 255, .adv_w = 86, .box_w = 5, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 258, .adv_w = 56, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 260, .adv_w = 49, .box_w = 3, .box_h = 3, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 262, .adv_w = 49, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 264, .adv_w = 47, .box_w = 2, .box_h = 3, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 265, .adv_w = 42, .box_w = 2, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 266, .adv_w = 55, .box_w = 2, .box_h = 4, .ofs_x = 1, .ofs_y = -1},
    {.bitmap_index = 267, .adv_w = 49, .box_w = 3, .box_h = 3, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 269, .adv_w = 72, .box_w = 5, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 271, .adv_w = 43, .box_w = 2, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 272, .adv_w = 52, .box_w = 3, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 274, .adv_w = 52, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 276, .adv_w = 48, .box_w = 3, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 278, .adv_w = 51, .box_w = 2, .box_h = 3, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 279, .adv_w = 60, .box_w = 3, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 281, .adv_w = 52, .box_w = 3, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 283, .adv_w = 49, .box_w = 3, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 285, .adv_w = 52, .box_w = 3, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 287, .adv_w = 51, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 289, .adv_w = 44, .box_w = 2, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 290, .adv_w = 47, .box_w = 3, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 292, .adv_w = 47, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 294, .adv_w = 68, .box_w = 5, .box_h = 5, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 298, .adv_w = 47, .box_w = 3, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 300, .adv_w = 54, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 302, .adv_w = 47, .box_w = 3, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 304, .adv_w = 73, .box_w = 5, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 306, .adv_w = 75, .box_w = 4, .box_h = 4, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 308, .adv_w = 57, .box_w = 3, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 310, .adv_w = 63, .box_w = 4, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 312, .adv_w = 47, .box_w = 2, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 313, .adv_w = 44, .box_w = 2, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 314, .adv_w = 67, .box_w = 4, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 316, .adv_w = 48, .box_w = 2, .box_h = 3, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 317, .adv_w = 49, .box_w = 3, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 319, .adv_w = 8, .box_w = 1, .box_h = 1, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 320, .adv_w = 40, .box_w = 2, .box_h = 1, .ofs_x = 0, .ofs_y = 1},
    {.bitmap_index = 321, .adv_w = 80, .box_w = 5, .box_h = 1, .ofs_x = 0, .ofs_y = 1},
    {.bitmap_index = 322, .adv_w = 25, .box_w = 1, .box_h = 1, .ofs_x = 0, .ofs_y = 3},
    {.bitmap_index = 323, .adv_w = 25, .box_w = 1, .box_h = 1, .ofs_x = 0, .ofs_y = 3},
    {.bitmap_index = 324, .adv_w = 25, .box_w = 1, .box_h = 1, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 325, .adv_w = 41, .box_w = 2, .box_h = 1, .ofs_x = 0, .ofs_y = 3},
    {.bitmap_index = 326, .adv_w = 41, .box_w = 2, .box_h = 1, .ofs_x = 0, .ofs_y = 3},
    {.bitmap_index = 327, .adv_w = 41, .box_w = 2, .box_h = 1, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 328, .adv_w = 40, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 330, .adv_w = 40, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 332, .adv_w = 47, .box_w = 1, .box_h = 2, .ofs_x = 1, .ofs_y = 1},
    {.bitmap_index = 333, .adv_w = 80, .box_w = 3, .box_h = 1, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 334, .adv_w = 32, .box_w = 1, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 335, .adv_w = 32, .box_w = 1, .box_h = 3, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 336, .adv_w = 18, .box_w = 1, .box_h = 1, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 337, .adv_w = 32, .box_w = 2, .box_h = 1, .ofs_x = 1, .ofs_y = 2},
    {.bitmap_index = 338, .adv_w = 32, .box_w = 1, .box_h = 1, .ofs_x = 1, .ofs_y = 2},
    {.bitmap_index = 339, .adv_w = 32, .box_w = 2, .box_h = 2, .ofs_x = 0, .ofs_y = 2},
    {.bitmap_index = 340, .adv_w = 32, .box_w = 2, .box_h = 2, .ofs_x = 0, .ofs_y = 2},
    {.bitmap_index = 341, .adv_w = 32, .box_w = 2, .box_h = 1, .ofs_x = 0, .ofs_y = 2},
    {.bitmap_index = 342, .adv_w = 32, .box_w = 2, .box_h = 2, .ofs_x = 0, .ofs_y = 2},
    {.bitmap_index = 343, .adv_w = 32, .box_w = 2, .box_h = 1, .ofs_x = 0, .ofs_y = 2},
    {.bitmap_index = 344, .adv_w = 32, .box_w = 2, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 345, .adv_w = 32, .box_w = 1, .box_h = 3, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 346, .adv_w = 32, .box_w = 2, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 347, .adv_w = 32, .box_w = 2, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 348, .adv_w = 32, .box_w = 2, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 349, .adv_w = 32, .box_w = 2, .box_h = 3, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 350, .adv_w = 32, .box_w = 2, .box_h = 3, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 351, .adv_w = 32, .box_w = 2, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 352, .adv_w = 32, .box_w = 2, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 353, .adv_w = 32, .box_w = 2, .box_h = 3, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 354, .adv_w = 51, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 356, .adv_w = 51, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 358, .adv_w = 80, .box_w = 3, .box_h = 1, .ofs_x = 1, .ofs_y = 2},
    {.bitmap_index = 359, .adv_w = 67, .box_w = 4, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 361, .adv_w = 67, .box_w = 3, .box_h = 3, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 363, .adv_w = 67, .box_w = 4, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 365, .adv_w = 67, .box_w = 3, .box_h = 3, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 367, .adv_w = 67, .box_w = 4, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 369, .adv_w = 67, .box_w = 3, .box_h = 3, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 371, .adv_w = 67, .box_w = 3, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 373, .adv_w = 67, .box_w = 3, .box_h = 3, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 375, .adv_w = 67, .box_w = 3, .box_h = 3, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 377, .adv_w = 67, .box_w = 3, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 379, .adv_w = 54, .box_w = 3, .box_h = 5, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 381, .adv_w = 67, .box_w = 3, .box_h = 1, .ofs_x = 1, .ofs_y = 1},
    {.bitmap_index = 382, .adv_w = 51, .box_w = 3, .box_h = 5, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 384, .adv_w = 67, .box_w = 4, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 386, .adv_w = 67, .box_w = 3, .box_h = 3, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 388, .adv_w = 67, .box_w = 3, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 390, .adv_w = 67, .box_w = 3, .box_h = 3, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 392, .adv_w = 67, .box_w = 3, .box_h = 3, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 394, .adv_w = 62, .box_w = 4, .box_h = 4, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 396, .adv_w = 62, .box_w = 4, .box_h = 4, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 398, .adv_w = 80, .box_w = 3, .box_h = 4, .ofs_x = 1, .ofs_y = 0}
};

/*---------------------
 *  CHARACTER MAPPING
 *--------------------*/

static const uint16_t unicode_list_2[] = {
    0x0, 0x1, 0x3, 0x5, 0x6, 0x7, 0x9, 0xb,
    0xe, 0x10, 0x11, 0x12, 0x13, 0x16, 0x17, 0x19,
    0x1b, 0x1f, 0x37, 0x57, 0x361
};

static const uint16_t unicode_list_4[] = {
    0x0, 0x1bb9, 0x1bc2, 0x1bc3, 0x1bc7, 0x1bc8, 0x1bc9, 0x1bcb,
    0x1bcc, 0x1bcd, 0x1bcf, 0x1bd0, 0x1bd1, 0x1bd5, 0x1be8, 0x1be9,
    0x1c0e, 0x1c1f, 0x1c23, 0x1c24, 0x1c25, 0x1c26, 0x1c27, 0x1c28,
    0x1c2f, 0x1c30, 0x1c31, 0x1c32, 0x1c33, 0x1c34, 0x1c35, 0x1c36,
    0x1c37, 0x1c38, 0x1c5b, 0x1c6c, 0x1cd1, 0x1d3f, 0x1d40, 0x1d41,
    0x1d42, 0x1d43, 0x1d44, 0x1d45, 0x1d46, 0x1d47, 0x1d48, 0x1dc0,
    0x1dc1, 0x1dc9, 0x1dcd, 0x1df7, 0x1e0f, 0x1e13, 0x1e14, 0x2165,
    0x216f, 0xfabe
};

/*Collect the unicode lists and glyph_id offsets*/
static const lv_font_fmt_txt_cmap_t cmaps[] =
{
    {
        .range_start = 32, .range_length = 64, .glyph_id_start = 1,
        .unicode_list = NULL, .glyph_id_ofs_list = NULL, .list_length = 0, .type = LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY
    },
    {
        .range_start = 97, .range_length = 30, .glyph_id_start = 65,
        .unicode_list = NULL, .glyph_id_ofs_list = NULL, .list_length = 0, .type = LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY
    },
    {
        .range_start = 160, .range_length = 866, .glyph_id_start = 95,
        .unicode_list = unicode_list_2, .glyph_id_ofs_list = NULL, .list_length = 21, .type = LV_FONT_FMT_TXT_CMAP_SPARSE_TINY
    },
    {
        .range_start = 1040, .range_length = 64, .glyph_id_start = 116,
        .unicode_list = NULL, .glyph_id_ofs_list = NULL, .list_length = 0, .type = LV_FONT_FMT_TXT_CMAP_FORMAT0_TINY
    },
    {
        .range_start = 1105, .range_length = 64191, .glyph_id_start = 180,
        .unicode_list = unicode_list_4, .glyph_id_ofs_list = NULL, .list_length = 58, .type = LV_FONT_FMT_TXT_CMAP_SPARSE_TINY
    }
};



/*--------------------
 *  ALL CUSTOM DATA
 *--------------------*/

#if LVGL_VERSION_MAJOR == 8
/*Store all the custom data of the font*/
static  lv_font_fmt_txt_glyph_cache_t cache;
#endif

#if LVGL_VERSION_MAJOR >= 8
static const lv_font_fmt_txt_dsc_t font_dsc = {
#else
static lv_font_fmt_txt_dsc_t font_dsc = {
#endif
    .glyph_bitmap = glyph_bitmap,
    .glyph_dsc = glyph_dsc,
    .cmaps = cmaps,
    .kern_dsc = NULL,
    .kern_scale = 0,
    .cmap_num = 5,
    .bpp = 1,
    .kern_classes = 0,
    .bitmap_format = 0,
#if LVGL_VERSION_MAJOR == 8
    .cache = &cache
#endif
};



/*-----------------
 *  PUBLIC FONT
 *----------------*/

/*Initialize a public general font descriptor*/
#if LVGL_VERSION_MAJOR >= 8
const lv_font_t lv_font_zent_regular_5 = {
#else
lv_font_t lv_font_zent_regular_5 = {
#endif
    .get_glyph_dsc = lv_font_get_glyph_dsc_fmt_txt,    /*Function pointer to get glyph's data*/
    .get_glyph_bitmap = lv_font_get_bitmap_fmt_txt,    /*Function pointer to get glyph's bitmap*/
    .line_height = 9,          /*The maximum line height required by the font*/
    .base_line = 2,             /*Baseline measured from the bottom of the line*/
#if !(LVGL_VERSION_MAJOR == 6 && LVGL_VERSION_MINOR == 0)
    .subpx = LV_FONT_SUBPX_NONE,
#endif
#if LV_VERSION_CHECK(7, 4, 0) || LVGL_VERSION_MAJOR >= 8
    .underline_position = 0,
    .underline_thickness = 0,
#endif
    .dsc = &font_dsc,          /*The custom font data. Will be accessed by `get_glyph_bitmap/dsc` */
#if LV_VERSION_CHECK(8, 2, 0) || LVGL_VERSION_MAJOR >= 9
    .fallback = NULL,
#endif
    .user_data = NULL,
};



#endif /*#if LV_FONT_ZENT_REGULAR_5*/

