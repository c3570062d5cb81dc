/*******************************************************************************
 * Size: 7 px
 * Bpp: 1
 * Opts: made by tools/fonts/make_fonts.sh
 ******************************************************************************/

#ifdef LV_LVGL_H_INCLUDE_SIMPLE
#include "lvgl.h"
#else
#include "lvgl/lvgl.h"
#endif

#ifndef LV_FONT_ZENT_REGULAR_7
#define LV_FONT_ZENT_REGULAR_7 1
#endif

#if LV_FONT_ZENT_REGULAR_7

/*-----------------
 *    BITMAPS
 *----------------*/

/*Store the image of the glyphs*/
static LV_ATTRIBUTE_LARGE_CONST const uint8_t glyph_bitmap[] = {
    /* U+0020 " " */
    0x0,

    /* U+0021 "!" */
    0xf8,

    /* U+0022 "\"" */
    0xf0,

    /* U+0023 "#" */
    0x6f, 0xaf, 0xa0,

    /* U+0024 "$" */
    0x7a, 0x63, 0xf2,

    /* U+0025 "%" */
    0xe2, 0xc6, 0x8d, 0x1c,

    /* U+0026 "&" */
    0x62, 0x2b, 0x37, 0x80,

    /* U+0027 "'" */
    0xc0,

    /* U+0028 "(" */
    0x6a, 0xa4,

    /* U+0029 ")" */
    0x95, 0x68,

    /* U+002A "*" */
    0x49, 0x0,

    /* U+002B "+" */
    0x27, 0xc8, 0x40,

    /* U+002C "," */
    0xc0,

    /* U+002D "-" */
    0xc0,

    /* U+002E "." */
    0x0,

    /* U+002F "/" */
    0x56, 0xa0,

    /* U+0030 "0" */
    0x69, 0x99, 0x60,

    /* U+0031 "1" */
    0xc9, 0x2e,

    /* U+0032 "2" */
    0x71, 0x24, 0xf0,

    /* U+0033 "3" */
    0xf1, 0x61, 0xf0,

    /* U+0034 "4" */
    0x32, 0x95, 0xf1, 0x0,

    /* U+0035 "5" */
    0xd8, 0x9e,

    /* U+0036 "6" */
    0x7e, 0x99, 0x60,

    /* U+0037 "7" */
    0xe5, 0x28,

    /* U+0038 "8" */
    0xf5, 0x5e,

    /* U+0039 "9" */
    0xe9, 0x71, 0xe0,

    /* U+003A ":" */
    0x90,

    /* U+003B ";" */
    0x98,

    /* U+003C "<" */
    0x17, 0x18, 0x30,

    /* U+003D "=" */
    0xff,

    /* U+003E ">" */
    0xc1, 0xc9, 0x80,

    /* U+003F "?" */
    0xe5, 0x24,

    /* U+0040 "@" */
    0x31, 0x3b, 0xf3, 0xb9, 0x3, 0x0,

    /* U+0041 "A" */
    0x23, 0x14, 0xe8, 0x80,

    /* U+0042 "B" */
    0xf9, 0xe9, 0xf0,

    /* U+0043 "C" */
    0x78, 0x88, 0x70,

    /* U+0044 "D" */
    0xe9, 0x99, 0xe0,

    /* U+0045 "E" */
    0xf8, 0xe8, 0xf0,

    /* U+0046 "F" */
    0xf3, 0xc8,

    /* U+0047 "G" */
    0x7c, 0x27, 0x17, 0x80,

    /* U+0048 "H" */
    0x99, 0xf9, 0x90,

    /* U+0049 "I" */
    0xf8,

    /* U+004A "J" */
    0x55, 0x70,

    /* U+004B "K" */
    0x9a, 0xca, 0x90,

    /* U+004C "L" */
    0x92, 0x4e,

    /* U+004D "M" */
    0xde, 0xfb, 0x58, 0x80,

    /* U+004E "N" */
    0x9d, 0xdb, 0x90,

    /* U+004F "O" */
    0x74, 0x63, 0x17, 0x0,

    /* U+0050 "P" */
    0xf7, 0x48,

    /* U+0051 "Q" */
    0x74, 0x63, 0x17, 0x8,

    /* U+0052 "R" */
    0xea, 0xca, 0xa0,

    /* U+0053 "S" */
    0xf8, 0x61, 0xf0,

    /* U+0054 "T" */
    0xf9, 0x8, 0x42, 0x0,

    /* U+0055 "U" */
    0x99, 0x99, 0xf0,

    /* U+0056 "V" */
    0x8c, 0x94, 0xc2, 0x0,

    /* U+0057 "W" */
    0x93, 0x69, 0xd3, 0x66, 0xc0,

    /* U+0058 "X" */
    0x53, 0x8, 0xa9, 0x0,

    /* U+0059 "Y" */
    0x92, 0x88, 0x42, 0x0,

    /* U+005A "Z" */
    0xf2, 0x44, 0xf0,

    /* U+005B "[" */
    0xea, 0xac,

    /* U+005C "\\" */
    0xa9, 0x50,

    /* U+005D "]" */
    0xd5, 0x5c,

    /* U+005E "^" */
    0x69,

    /* U+005F "_" */
    0xf0,

    /* U+0061 "a" */
    0xfe, 0xf0,

    /* U+0062 "b" */
    0x8e, 0x99, 0xe0,

    /* U+0063 "c" */
    0x72, 0x30,

    /* U+0064 "d" */
    0x17, 0x99, 0x70,

    /* U+0065 "e" */
    0x6f, 0x86,

    /* U+0066 "f" */
    0x7d, 0x24,

    /* U+0067 "g" */
    0x79, 0x97, 0x70,

    /* U+0068 "h" */
    0x9e, 0xda,

    /* U+0069 "i" */
    0xf8,

    /* U+006A "j" */
    0x55, 0x70,

    /* U+006B "k" */
    0x8a, 0xcc, 0xa0,

    /* U+006C "l" */
    0xf8,

    /* U+006D "m" */
    0xfd, 0x6b, 0x50,

    /* U+006E "n" */
    0xf6, 0xd0,

    /* U+006F "o" */
    0x69, 0x96,

    /* U+0070 "p" */
    0xe9, 0x9e, 0x80,

    /* U+0071 "q" */
    0x79, 0x97, 0x10,

    /* U+0072 "r" */
    0xf2, 0x40,

    /* U+0073 "s" */
    0xf1, 0xf0,

    /* U+0074 "t" */
    0xba, 0xc0,

    /* U+0075 "u" */
    0xb6, 0xf0,

    /* U+0076 "v" */
    0x9a, 0x66,

    /* U+0077 "w" */
    0xad, 0xd6, 0x90,

    /* U+0078 "x" */
    0xa6, 0x69,

    /* U+0079 "y" */
    0x96, 0x64, 0x40,

    /* U+007A "z" */
    0xea, 0x70,

    /* U+007B "{" */
    0x69, 0x44, 0x98,

    /* U+007C "|" */
    0xfe,

    /* U+007D "}" */
    0xc9, 0x14, 0xb0,

    /* U+007E "~" */
    0xf0,

    /* U+00A0 " " */
    0x0,

    /* U+00A1 "¡" */
    0xf8,

    /* U+00A3 "£" */
    0x74, 0xe4, 0xf0,

    /* U+00A5 "¥" */
    0x92, 0x94, 0xe2, 0x0,

    /* U+00A6 "¦" */
    0xfc,

    /* U+00A7 "§" */
    0xd3, 0xd5, 0x80,

    /* U+00A9 "©" */
    0x27, 0xf3, 0x9a, 0xb8,

    /* U+00AB "«" */
    0x5e, 0xa0,

    /* U+00AE "®" */
    0x27, 0xfb, 0xdc, 0x98,

    /* U+00B0 "°" */
    0x70,

    /* U+00B1 "±" */
    0x27, 0xc9, 0xf0,

    /* U+00B2 "²" */
    0x68,

    /* U+00B3 "³" */
    0x74,

    /* U+00B6 "¶" */
    0x77, 0x73, 0x33,

    /* U+00B7 "·" */
    0x0,

    /* U+00B9 "¹" */
    0xd4,

    /* U+00BB "»" */
    0x56, 0xa0,

    /* U+00BF "¿" */
    0x49, 0x4e,

    /* U+00D7 "×" */
    0x96, 0x69,

    /* U+00F7 "÷" */
    0xf, 0x0,

    /* U+0401 "Ё" */
    0x60, 0xf8, 0xe8, 0xf0,

    /* U+0410 "А" */
    0x23, 0x14, 0xe8, 0x80,

    /* U+0411 "Б" */
    0xf8, 0xe9, 0xf0,

    /* U+0412 "В" */
    0xf9, 0xe9, 0xf0,

    /* U+0413 "Г" */
    0xf2, 0x48,

    /* U+0414 "Д" */
    0x72, 0x94, 0xaf, 0xc4,

    /* U+0415 "Е" */
    0xf8, 0xe8, 0xf0,

    /* U+0416 "Ж" */
    0x92, 0xa9, 0xf4, 0xa9, 0x20,

    /* U+0417 "З" */
    0xf1, 0x61, 0xf0,

    /* U+0418 "И" */
    0x9b, 0xdd, 0x90,

    /* U+0419 "Й" */
    0x60, 0x9b, 0xdd, 0x90,

    /* U+041A "К" */
    0x9a, 0xea, 0x90,

    /* U+041B "Л" */
    0x75, 0x55, 0x90,

    /* U+041C "М" */
    0xde, 0xfb, 0x58, 0x80,

    /* U+041D "Н" */
    0x99, 0xf9, 0x90,

    /* U+041E "О" */
    0x74, 0x63, 0x17, 0x0,

    /* U+041F "П" */
    0xf9, 0x99, 0x90,

    /* U+0420 "Р" */
    0xf7, 0x48,

    /* U+0421 "С" */
    0x78, 0x88, 0x70,

    /* U+0422 "Т" */
    0xf9, 0x8, 0x42, 0x0,

    /* U+0423 "У" */
    0x95, 0x62, 0x40,

    /* U+0424 "Ф" */
    0x27, 0xeb, 0x57, 0x0,

    /* U+0425 "Х" */
    0x53, 0x8, 0xa9, 0x0,

    /* U+0426 "Ц" */
    0x94, 0xa5, 0x2f, 0x84,

    /* U+0427 "Ч" */
    0x99, 0x71, 0x10,

    /* U+0428 "Ш" */
    0x93, 0x26, 0x4c, 0x9f, 0xe0,

    /* U+0429 "Щ" */
    0x95, 0x2a, 0x54, 0xaf, 0xe0, 0x40,

    /* U+042A "Ъ" */
    0xe0, 0x83, 0x89, 0x3c,

    /* U+042B "Ы" */
    0x8c, 0x7b, 0x3f, 0x80,

    /* U+042C "Ь" */
    0x88, 0xe9, 0xf0,

    /* U+042D "Э" */
    0xe1, 0x71, 0xe0,

    /* U+042E "Ю" */
    0x9d, 0x47, 0x8d, 0x19, 0xc0,

    /* U+042F "Я" */
    0xf9, 0x75, 0x90,

    /* U+0430 "а" */
    0xfe, 0xf0,

    /* U+0431 "б" */
    0x68, 0xe9, 0x96,

    /* U+0432 "в" */
    0xfa, 0xf0,

    /* U+0433 "г" */
    0xf2, 0x40,

    /* U+0434 "д" */
    0x75, 0x5f, 0x80,

    /* U+0435 "е" */
    0x6f, 0x86,

    /* U+0436 "ж" */
    0x54, 0x71, 0x54, 0xa0,

    /* U+0437 "з" */
    0xec, 0xf0,

    /* U+0438 "и" */
    0xbf, 0xd0,

    /* U+0439 "й" */
    0xa, 0xff, 0x40,

    /* U+043A "к" */
    0xac, 0xaa,

    /* U+043B "л" */
    0x75, 0x59,

    /* U+043C "м" */
    0x9f, 0xd9,

    /* U+043D "н" */
    0xbe, 0xd0,

    /* U+043E "о" */
    0x69, 0x96,

    /* U+043F "п" */
    0xf6, 0xd0,

    /* U+0440 "р" */
    0xe9, 0x9e, 0x80,

    /* U+0441 "с" */
    0x72, 0x30,

    /* U+0442 "т" */
    0xf9, 0x8, 0x40,

    /* U+0443 "у" */
    0x96, 0x64, 0x40,

    /* U+0444 "ф" */
    0x27, 0xeb, 0x5f, 0x90,

    /* U+0445 "х" */
    0xa6, 0x69,

    /* U+0446 "ц" */
    0xaa, 0xaf, 0x10,

    /* U+0447 "ч" */
    0xb5, 0x90,

    /* U+0448 "ш" */
    0xad, 0x6b, 0xf0,

    /* U+0449 "щ" */
    0xaa, 0xaa, 0xbf, 0x4,

    /* U+044A "ъ" */
    0xc6, 0x57,

    /* U+044B "ы" */
    0x87, 0xad, 0xc0,

    /* U+044C "ь" */
    0x9a, 0xf0,

    /* U+044D "э" */
    0xdc, 0xe0,

    /* U+044E "ю" */
    0xf6, 0x73, 0x60,

    /* U+044F "я" */
    0x79, 0x79,

    /* U+0451 "ё" */
    0x60, 0x6f, 0x86,

    /* U+200A " " */
    0x0,

    /* U+2013 "–" */
    0xe0,

    /* U+2014 "—" */
    0xfe,

    /* U+2018 "‘" */
    0xc0,

    /* U+2019 "’" */
    0x80,

    /* U+201A "‚" */
    0xc0,

    /* U+201C "“" */
    0xf0,

    /* U+201D "”" */
    0xc0,

    /* U+201E "„" */
    0xf0,

    /* U+2020 "†" */
    0x5d, 0x24, 0x80,

    /* U+2021 "‡" */
    0x5d, 0x74, 0x80,

    /* U+2022 "•" */
    0xf0,

    /* U+2026 "…" */
    0xa8,

    /* U+2039 "‹" */
    0x69,

    /* U+203A "›" */
    0x28,

    /* U+205F " " */
    0x0,

    /* U+2070 "⁰" */
    0xd7, 0x0,

    /* U+2074 "⁴" */
    0x7c,

    /* U+2075 "⁵" */
    0x24,

    /* U+2076 "⁶" */
    0xdb, 0x0,

    /* U+2077 "⁷" */
    0x60,

    /* U+2078 "⁸" */
    0xcb, 0x80,

    /* U+2079 "⁹" */
    0xcd, 0x0,

    /* U+2080 "₀" */
    0xd7, 0x0,

    /* U+2081 "₁" */
    0xd4,

    /* U+2082 "₂" */
    0x68,

    /* U+2083 "₃" */
    0x74,

    /* U+2084 "₄" */
    0x7c,

    /* U+2085 "₅" */
    0xb4,

    /* U+2086 "₆" */
    0x9b, 0x0,

    /* U+2087 "₇" */
    0x60,

    /* U+2088 "₈" */
    0xcb, 0x80,

    /* U+2089 "₉" */
    0xdd, 0x0,

    /* U+20AC "€" */
    0x7e, 0xe4, 0x30,

    /* U+20BD "₽" */
    0x75, 0xee, 0x40,

    /* U+2122 "™" */
    0x29, 0xc0,

    /* U+2190 "←" */
    0x87, 0xe0,

    /* U+2191 "↑" */
    0x5d, 0x24,

    /* U+2192 "→" */
    0x17, 0xc4,

    /* U+2193 "↓" */
    0x49, 0x2e,

    /* U+2194 "↔" */
    0x97, 0xe4,

    /* U+2195 "↕" */
    0x5d, 0x2e,

    /* U+2196 "↖" */
    0xec, 0xa1,

    /* U+2197 "↗" */
    0x73, 0x58,

    /* U+2198 "↘" */
    0x85, 0x37,

    /* U+2199 "↙" */
    0x1a, 0xce,

    /* U+2211 "∑" */
    0xfa, 0x8, 0x22, 0x23, 0xe0,

    /* U+2212 "−" */
    0xf0,

    /* U+221A "√" */
    0x11, 0x1a, 0x64,

    /* U+221E "∞" */
    0xfd, 0x76,

    /* U+2248 "≈" */
    0xc3, 0xf0,

    /* U+2260 "≠" */
    0x2d, 0xf8,

    /* U+2264 "≤" */
    0x7, 0xc3, 0xf0,

    /* U+2265 "≥" */
    0xe, 0x3c, 0xf0,

    /* U+25B6 "▶" */
    0x6, 0x3d, 0xfe, 0x40,

    /* U+25C0 "◀" */
    0x0, 0xde, 0xf1, 0x80,

    /* U+FF0F "／" */
    0x29, 0x48
};


/*---------------------
 *  GLYPH DESCRIPTION
 *--------------------*/

static const lv_font_fmt_txt_glyph_dsc_t glyph_dsc[] = {
    {.bitmap_index = 0, .adv_w = 0, .box_w = 0, .box_h = 0, .ofs_x = 0, .ofs_y = 0} /* id = 0 reserved */,
    {.bitmap_index = 0, .adv_w = 36, .box_w = 1, .box_h = 1, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 1, .adv_w = 45, .box_w = 1, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 2, .adv_w = 52, .box_w = 2, .box_h = 2, .ofs_x = 1, .ofs_y = 3},
    {.bitmap_index = 3, .adv_w = 94, .box_w = 4, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 6, .adv_w = 71, .box_w = 4, .box_h = 6, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 9, .adv_w = 106, .box_w = 6, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 13, .adv_w = 87, .box_w = 5, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 17, .adv_w = 31, .box_w = 1, .box_h = 2, .ofs_x = 1, .ofs_y = 3},
    {.bitmap_index = 18, .adv_w = 44, .box_w = 2, .box_h = 7, .ofs_x = 1, .ofs_y = -2},
    {.bitmap_index = 20, .adv_w = 44, .box_w = 2, .box_h = 7, .ofs_x = 0, .ofs_y = -2},
    {.bitmap_index = 22, .adv_w = 56, .box_w = 3, .box_h = 3, .ofs_x = 1, .ofs_y = 2},
    {.bitmap_index = 24, .adv_w = 94, .box_w = 5, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 27, .adv_w = 36, .box_w = 1, .box_h = 2, .ofs_x = 1, .ofs_y = -1},
    {.bitmap_index = 28, .adv_w = 40, .box_w = 2, .box_h = 1, .ofs_x = 0, .ofs_y = 1},
    {.bitmap_index = 29, .adv_w = 36, .box_w = 1, .box_h = 1, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 30, .adv_w = 38, .box_w = 2, .box_h = 6, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 32, .adv_w = 71, .box_w = 4, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 35, .adv_w = 71, .box_w = 3, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 37, .adv_w = 71, .box_w = 4, .box_h = 5, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 40, .adv_w = 71, .box_w = 4, .box_h = 5, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 43, .adv_w = 71, .box_w = 5, .box_h = 5, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 47, .adv_w = 71, .box_w = 3, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 49, .adv_w = 71, .box_w = 4, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 52, .adv_w = 71, .box_w = 3, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 54, .adv_w = 71, .box_w = 3, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 56, .adv_w = 71, .box_w = 4, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 59, .adv_w = 38, .box_w = 1, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 60, .adv_w = 38, .box_w = 1, .box_h = 5, .ofs_x = 1, .ofs_y = -1},
    {.bitmap_index = 61, .adv_w = 94, .box_w = 5, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 64, .adv_w = 94, .box_w = 4, .box_h = 2, .ofs_x = 1, .ofs_y = 1},
    {.bitmap_index = 65, .adv_w = 94, .box_w = 5, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 68, .adv_w = 59, .box_w = 3, .box_h = 5, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 70, .adv_w = 112, .box_w = 6, .box_h = 7, .ofs_x = 1, .ofs_y = -1},
    {.bitmap_index = 76, .adv_w = 77, .box_w = 5, .box_h = 5, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 80, .adv_w = 77, .box_w = 4, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 83, .adv_w = 78, .box_w = 4, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 86, .adv_w = 86, .box_w = 4, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 89, .adv_w = 71, .box_w = 4, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 92, .adv_w = 64, .box_w = 3, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 94, .adv_w = 87, .box_w = 5, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 98, .adv_w = 84, .box_w = 4, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 101, .adv_w = 33, .box_w = 1, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 102, .adv_w = 33, .box_w = 2, .box_h = 6, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 104, .adv_w = 73, .box_w = 4, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 107, .adv_w = 62, .box_w = 3, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 109, .adv_w = 97, .box_w = 5, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 113, .adv_w = 84, .box_w = 4, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 116, .adv_w = 88, .box_w = 5, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 120, .adv_w = 68, .box_w = 3, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 122, .adv_w = 88, .box_w = 5, .box_h = 6, .ofs_x = 1, .ofs_y = -1},
    {.bitmap_index = 126, .adv_w = 78, .box_w = 4, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 129, .adv_w = 71, .box_w = 4, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 132, .adv_w = 68, .box_w = 5, .box_h = 5, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 136, .adv_w = 82, .box_w = 4, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 139, .adv_w = 77, .box_w = 5, .box_h = 5, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 143, .adv_w = 111, .box_w = 7, .box_h = 5, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 148, .adv_w = 77, .box_w = 5, .box_h = 5, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 152, .adv_w = 68, .box_w = 5, .box_h = 5, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 156, .adv_w = 77, .box_w = 4, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 159, .adv_w = 44, .box_w = 2, .box_h = 7, .ofs_x = 1, .ofs_y = -2},
    {.bitmap_index = 161, .adv_w = 38, .box_w = 2, .box_h = 6, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 163, .adv_w = 44, .box_w = 2, .box_h = 7, .ofs_x = 0, .ofs_y = -2},
    {.bitmap_index = 165, .adv_w = 94, .box_w = 4, .box_h = 2, .ofs_x = 1, .ofs_y = 3},
    {.bitmap_index = 166, .adv_w = 56, .box_w = 4, .box_h = 1, .ofs_x = 0, .ofs_y = -2},
    {.bitmap_index = 167, .adv_w = 69, .box_w = 3, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 169, .adv_w = 71, .box_w = 4, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 172, .adv_w = 62, .box_w = 3, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 174, .adv_w = 71, .box_w = 4, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 177, .adv_w = 69, .box_w = 4, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 179, .adv_w = 39, .box_w = 3, .box_h = 5, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 181, .adv_w = 71, .box_w = 4, .box_h = 5, .ofs_x = 1, .ofs_y = -1},
    {.bitmap_index = 184, .adv_w = 71, .box_w = 3, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 186, .adv_w = 31, .box_w = 1, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 187, .adv_w = 31, .box_w = 2, .box_h = 6, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 189, .adv_w = 65, .box_w = 4, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 192, .adv_w = 31, .box_w = 1, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 193, .adv_w = 109, .box_w = 5, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 196, .adv_w = 71, .box_w = 3, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 198, .adv_w = 69, .box_w = 4, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 200, .adv_w = 71, .box_w = 4, .box_h = 5, .ofs_x = 1, .ofs_y = -1},
    {.bitmap_index = 203, .adv_w = 71, .box_w = 4, .box_h = 5, .ofs_x = 1, .ofs_y = -1},
    {.bitmap_index = 206, .adv_w = 46, .box_w = 3, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 208, .adv_w = 58, .box_w = 3, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 210, .adv_w = 44, .box_w = 2, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 212, .adv_w = 71, .box_w = 3, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 214, .adv_w = 66, .box_w = 4, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 216, .adv_w = 92, .box_w = 5, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 219, .adv_w = 66, .box_w = 4, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 221, .adv_w = 66, .box_w = 4, .box_h = 5, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 224, .adv_w = 59, .box_w = 3, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 226, .adv_w = 71, .box_w = 3, .box_h = 7, .ofs_x = 1, .ofs_y = -2},
    {.bitmap_index = 229, .adv_w = 38, .box_w = 1, .box_h = 7, .ofs_x = 1, .ofs_y = -2},
    {.bitmap_index = 230, .adv_w = 71, .box_w = 3, .box_h = 7, .ofs_x = 1, .ofs_y = -2},
    {.bitmap_index = 233, .adv_w = 94, .box_w = 4, .box_h = 1, .ofs_x = 1, .ofs_y = 2},
    {.bitmap_index = 234, .adv_w = 36, .box_w = 1, .box_h = 1, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 235, .adv_w = 45, .box_w = 1, .box_h = 5, .ofs_x = 1, .ofs_y = -1},
    {.bitmap_index = 236, .adv_w = 71, .box_w = 4, .box_h = 5, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 239, .adv_w = 71, .box_w = 5, .box_h = 5, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 243, .adv_w = 38, .box_w = 1, .box_h = 6, .ofs_x = 1, .ofs_y = -1},
    {.bitmap_index = 244, .adv_w = 56, .box_w = 3, .box_h = 6, .ofs_x = 1, .ofs_y = -1},
    {.bitmap_index = 247, .adv_w = 112, .box_w = 5, .box_h = 6, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 251, .adv_w = 69, .box_w = 3, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 253, .adv_w = 112, .box_w = 5, .box_h = 6, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 257, .adv_w = 56, .box_w = 2, .box_h = 3, .ofs_x = 1, .ofs_y = 3},
    {.bitmap_index = 258, .adv_w = 94, .box_w = 5, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 261, .adv_w = 45, .box_w = 2, .box_h = 3, .ofs_x = 1, .ofs_y = 3},
    {.bitmap_index = 262, .adv_w = 45, .box_w = 2, .box_h = 3, .ofs_x = 0, .ofs_y = 3},
    {.bitmap_index = 263, .adv_w = 71, .box_w = 4, .box_h = 6, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 266, .adv_w = 36, .box_w = 1, .box_h = 1, .ofs_x = 1, .ofs_y = 2},
    {.bitmap_index = 267, .adv_w = 45, .box_w = 2, .box_h = 3, .ofs_x = 0, .ofs_y = 3},
    {.bitmap_index = 268, .adv_w = 69, .box_w = 3, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 270, .adv_w = 59, .box_w = 3, .box_h = 5, .ofs_x = 1, .ofs_y = -1},
    {.bitmap_index = 272, .adv_w = 94, .box_w = 4, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 274, .adv_w = 94, .box_w = 4, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 276, .adv_w = 71, .box_w = 4, .box_h = 7, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 280, .adv_w = 77, .box_w = 5, .box_h = 5, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 284, .adv_w = 77, .box_w = 4, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 287, .adv_w = 77, .box_w = 4, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 290, .adv_w = 68, .box_w = 3, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 292, .adv_w = 88, .box_w = 5, .box_h = 6, .ofs_x = 1, .ofs_y = -1},
    {.bitmap_index = 296, .adv_w = 71, .box_w = 4, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 299, .adv_w = 121, .box_w = 7, .box_h = 5, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 304, .adv_w = 72, .box_w = 4, .box_h = 5, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 307, .adv_w = 84, .box_w = 4, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 310, .adv_w = 84, .box_w = 4, .box_h = 7, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 314, .adv_w = 80, .box_w = 4, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 317, .adv_w = 84, .box_w = 4, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 320, .adv_w = 97, .box_w = 5, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 324, .adv_w = 84, .box_w = 4, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 327, .adv_w = 88, .box_w = 5, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 331, .adv_w = 84, .box_w = 4, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 334, .adv_w = 68, .box_w = 3, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 336, .adv_w = 78, .box_w = 4, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 339, .adv_w = 68, .box_w = 5, .box_h = 5, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 343, .adv_w = 68, .box_w = 4, .box_h = 5, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 346, .adv_w = 96, .box_w = 5, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 350, .adv_w = 77, .box_w = 5, .box_h = 5, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 354, .adv_w = 87, .box_w = 5, .box_h = 6, .ofs_x = 1, .ofs_y = -1},
    {.bitmap_index = 358, .adv_w = 77, .box_w = 4, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 361, .adv_w = 120, .box_w = 7, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 366, .adv_w = 123, .box_w = 7, .box_h = 6, .ofs_x = 1, .ofs_y = -1},
    {.bitmap_index = 372, .adv_w = 93, .box_w = 6, .box_h = 5, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 376, .adv_w = 99, .box_w = 5, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 380, .adv_w = 77, .box_w = 4, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 383, .adv_w = 78, .box_w = 4, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 386, .adv_w = 121, .box_w = 7, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 391, .adv_w = 78, .box_w = 4, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 394, .adv_w = 69, .box_w = 3, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 396, .adv_w = 69, .box_w = 4, .box_h = 6, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 399, .adv_w = 66, .box_w = 3, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 401, .adv_w = 59, .box_w = 3, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 403, .adv_w = 77, .box_w = 4, .box_h = 5, .ofs_x = 1, .ofs_y = -1},
    {.bitmap_index = 406, .adv_w = 69, .box_w = 4, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 408, .adv_w = 101, .box_w = 7, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 412, .adv_w = 60, .box_w = 3, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 414, .adv_w = 73, .box_w = 3, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 416, .adv_w = 73, .box_w = 3, .box_h = 6, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 419, .adv_w = 68, .box_w = 4, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 421, .adv_w = 72, .box_w = 4, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 423, .adv_w = 84, .box_w = 4, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 425, .adv_w = 73, .box_w = 3, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 427, .adv_w = 69, .box_w = 4, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 429, .adv_w = 73, .box_w = 3, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 431, .adv_w = 71, .box_w = 4, .box_h = 5, .ofs_x = 1, .ofs_y = -1},
    {.bitmap_index = 434, .adv_w = 62, .box_w = 3, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 436, .adv_w = 65, .box_w = 5, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 439, .adv_w = 66, .box_w = 4, .box_h = 5, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 442, .adv_w = 96, .box_w = 5, .box_h = 6, .ofs_x = 1, .ofs_y = -1},
    {.bitmap_index = 446, .adv_w = 66, .box_w = 4, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 448, .adv_w = 76, .box_w = 4, .box_h = 5, .ofs_x = 1, .ofs_y = -1},
    {.bitmap_index = 451, .adv_w = 66, .box_w = 3, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 453, .adv_w = 102, .box_w = 5, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 456, .adv_w = 105, .box_w = 6, .box_h = 5, .ofs_x = 1, .ofs_y = -1},
    {.bitmap_index = 460, .adv_w = 79, .box_w = 4, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 462, .adv_w = 88, .box_w = 5, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 465, .adv_w = 66, .box_w = 3, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 467, .adv_w = 61, .box_w = 3, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 469, .adv_w = 94, .box_w = 5, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 472, .adv_w = 67, .box_w = 4, .box_h = 4, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 474, .adv_w = 69, .box_w = 4, .box_h = 6, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 477, .adv_w = 11, .box_w = 1, .box_h = 1, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 478, .adv_w = 56, .box_w = 3, .box_h = 1, .ofs_x = 0, .ofs_y = 1},
    {.bitmap_index = 479, .adv_w = 112, .box_w = 7, .box_h = 1, .ofs_x = 0, .ofs_y = 1},
    {.bitmap_index = 480, .adv_w = 36, .box_w = 1, .box_h = 2, .ofs_x = 1, .ofs_y = 3},
    {.bitmap_index = 481, .adv_w = 36, .box_w = 1, .box_h = 2, .ofs_x = 1, .ofs_y = 3},
    {.bitmap_index = 482, .adv_w = 36, .box_w = 1, .box_h = 2, .ofs_x = 1, .ofs_y = -1},
    {.bitmap_index = 483, .adv_w = 58, .box_w = 2, .box_h = 2, .ofs_x = 1, .ofs_y = 3},
    {.bitmap_index = 484, .adv_w = 58, .box_w = 2, .box_h = 2, .ofs_x = 1, .ofs_y = 3},
    {.bitmap_index = 485, .adv_w = 58, .box_w = 2, .box_h = 2, .ofs_x = 1, .ofs_y = -1},
    {.bitmap_index = 486, .adv_w = 56, .box_w = 3, .box_h = 6, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 489, .adv_w = 56, .box_w = 3, .box_h = 6, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 492, .adv_w = 66, .box_w = 2, .box_h = 2, .ofs_x = 1, .ofs_y = 2},
    {.bitmap_index = 493, .adv_w = 112, .box_w = 5, .box_h = 1, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 494, .adv_w = 45, .box_w = 2, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 495, .adv_w = 45, .box_w = 2, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 496, .adv_w = 25, .box_w = 1, .box_h = 1, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 497, .adv_w = 45, .box_w = 3, .box_h = 3, .ofs_x = 0, .ofs_y = 3},
    {.bitmap_index = 499, .adv_w = 45, .box_w = 2, .box_h = 3, .ofs_x = 0, .ofs_y = 3},
    {.bitmap_index = 500, .adv_w = 45, .box_w = 2, .box_h = 3, .ofs_x = 1, .ofs_y = 3},
    {.bitmap_index = 501, .adv_w = 45, .box_w = 3, .box_h = 3, .ofs_x = 1, .ofs_y = 3},
    {.bitmap_index = 503, .adv_w = 45, .box_w = 2, .box_h = 3, .ofs_x = 0, .ofs_y = 3},
    {.bitmap_index = 504, .adv_w = 45, .box_w = 3, .box_h = 3, .ofs_x = 0, .ofs_y = 3},
    {.bitmap_index = 506, .adv_w = 45, .box_w = 3, .box_h = 3, .ofs_x = 1, .ofs_y = 3},
    {.bitmap_index = 508, .adv_w = 45, .box_w = 3, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 510, .adv_w = 45, .box_w = 2, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 511, .adv_w = 45, .box_w = 2, .box_h = 3, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 512, .adv_w = 45, .box_w = 2, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 513, .adv_w = 45, .box_w = 2, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 514, .adv_w = 45, .box_w = 2, .box_h = 3, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 515, .adv_w = 45, .box_w = 3, .box_h = 3, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 517, .adv_w = 45, .box_w = 2, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 518, .adv_w = 45, .box_w = 3, .box_h = 3, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 520, .adv_w = 45, .box_w = 3, .box_h = 3, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 522, .adv_w = 71, .box_w = 4, .box_h = 5, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 525, .adv_w = 71, .box_w = 4, .box_h = 5, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 528, .adv_w = 112, .box_w = 5, .box_h = 2, .ofs_x = 1, .ofs_y = 3},
    {.bitmap_index = 530, .adv_w = 94, .box_w = 5, .box_h = 3, .ofs_x = 0, .ofs_y = 1},
    {.bitmap_index = 532, .adv_w = 94, .box_w = 3, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 534, .adv_w = 94, .box_w = 5, .box_h = 3, .ofs_x = 0, .ofs_y = 1},
    {.bitmap_index = 536, .adv_w = 94, .box_w = 3, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 538, .adv_w = 94, .box_w = 5, .box_h = 3, .ofs_x = 0, .ofs_y = 1},
    {.bitmap_index = 540, .adv_w = 94, .box_w = 3, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 542, .adv_w = 94, .box_w = 4, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 544, .adv_w = 94, .box_w = 4, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 546, .adv_w = 94, .box_w = 4, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 548, .adv_w = 94, .box_w = 4, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 550, .adv_w = 75, .box_w = 5, .box_h = 7, .ofs_x = 0, .ofs_y = -2},
    {.bitmap_index = 555, .adv_w = 94, .box_w = 4, .box_h = 1, .ofs_x = 1, .ofs_y = 2},
    {.bitmap_index = 556, .adv_w = 71, .box_w = 4, .box_h = 6, .ofs_x = 0, .ofs_y = 0},
    {.bitmap_index = 559, .adv_w = 93, .box_w = 5, .box_h = 3, .ofs_x = 0, .ofs_y = 1},
    {.bitmap_index = 561, .adv_w = 94, .box_w = 4, .box_h = 3, .ofs_x = 1, .ofs_y = 1},
    {.bitmap_index = 563, .adv_w = 94, .box_w = 4, .box_h = 4, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 565, .adv_w = 94, .box_w = 4, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 568, .adv_w = 94, .box_w = 4, .box_h = 5, .ofs_x = 1, .ofs_y = 0},
    {.bitmap_index = 571, .adv_w = 86, .box_w = 5, .box_h = 6, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 575, .adv_w = 86, .box_w = 5, .box_h = 6, .ofs_x = 0, .ofs_y = -1},
    {.bitmap_index = 579, .adv_w = 112, .box_w = 3, .box_h = 5, .ofs_x = 2, .ofs_y = 0}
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
const lv_font_t lv_font_zent_regular_7 = {
#else
lv_font_t lv_font_zent_regular_7 = {
#endif
    .get_glyph_dsc = lv_font_get_glyph_dsc_fmt_txt,    /*Function pointer to get glyph's data*/
    .get_glyph_bitmap = lv_font_get_bitmap_fmt_txt,    /*Function pointer to get glyph's bitmap*/
    .line_height = 11,          /*The maximum line height required by the font*/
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



#endif /*#if LV_FONT_ZENT_REGULAR_7*/

