#!/usr/bin/env python3
"""Turns bitmap fonts (BDF) into one TrueType font whose outlines are the
bitmaps' pixels as squares, so that lv_font_conv renders them back pixel for
pixel at --size EM (EM printed on stdout).

  bdf_to_ttf.py OUT.ttf SOURCE.bdf [MORE.bdf ...] [--space CP=PIXELS ...]

A code point comes from the first source that has it; later sources only
fill gaps. --space adds an empty glyph of the given advance (the typographic
spaces the sources lack).
"""
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

UNITS_PER_PIXEL = 64


def read_bdf(path):
    """Returns (ascent, descent, {code point: (advance, bbx, rows)})."""
    glyphs = {}
    ascent = descent = None
    with open(path, encoding="latin-1") as f:
        lines = iter(f.read().splitlines())
    for line in lines:
        key = line.split(" ", 1)[0]
        if key == "FONT_ASCENT":
            ascent = int(line.split()[1])
        elif key == "FONT_DESCENT":
            descent = int(line.split()[1])
        elif key == "STARTCHAR":
            enc, adv, bbx = -1, 0, (0, 0, 0, 0)
            for line in lines:
                parts = line.split()
                if parts[0] == "ENCODING":
                    enc = int(parts[1])
                elif parts[0] == "DWIDTH":
                    adv = int(parts[1])
                elif parts[0] == "BBX":
                    bbx = tuple(int(p) for p in parts[1:5])
                elif parts[0] == "BITMAP":
                    break
            rows = []
            for line in lines:
                if line.startswith("ENDCHAR"):
                    break
                rows.append(int(line, 16) if line else 0)
            if enc >= 0:
                glyphs[enc] = (adv, bbx, rows)
    if ascent is None or descent is None:
        sys.exit(f"{path}: no FONT_ASCENT/FONT_DESCENT")
    return ascent, descent, glyphs


def outline(bbx, rows):
    """Draws each horizontal run of set pixels as one clockwise rectangle."""
    w, h, x0, y0 = bbx
    row_bits = (w + 7) // 8 * 8
    pen = TTGlyphPen(None)
    x_min = None
    for r, bits in enumerate(rows[:h]):
        y = y0 + h - 1 - r  # BDF rows run top-down from y0 + h - 1
        x = 0
        while x < w:
            if not (bits >> (row_bits - 1 - x)) & 1:
                x += 1
                continue
            start = x
            while x < w and (bits >> (row_bits - 1 - x)) & 1:
                x += 1
            left, right = (x0 + start) * UNITS_PER_PIXEL, (x0 + x) * UNITS_PER_PIXEL
            bottom, top = y * UNITS_PER_PIXEL, (y + 1) * UNITS_PER_PIXEL
            pen.moveTo((left, bottom))
            pen.lineTo((left, top))
            pen.lineTo((right, top))
            pen.lineTo((right, bottom))
            pen.closePath()
            x_min = left if x_min is None else min(x_min, left)
    return pen.glyph(), x_min or 0


def main(argv):
    out, sources, spaces = None, [], {}
    args = iter(argv)
    for a in args:
        if a == "--space":
            cp, px = next(args).split("=")
            spaces[int(cp, 16)] = int(px)
        elif out is None:
            out = a
        else:
            sources.append(a)
    if out is None or not sources:
        sys.exit(__doc__)

    fonts = [read_bdf(p) for p in sources]
    ascent, descent = fonts[0][0], fonts[0][1]
    chosen = {}
    for _, _, glyphs in fonts:
        for cp, g in glyphs.items():
            chosen.setdefault(cp, g)
    for cp, px in spaces.items():
        chosen.setdefault(cp, (px, (0, 0, 0, 0), []))

    order = [".notdef"] + [f"uni{cp:04X}" for cp in sorted(chosen)]
    glyf, metrics = {}, {}
    glyf[".notdef"] = TTGlyphPen(None).glyph()
    metrics[".notdef"] = (0, 0)
    for cp in sorted(chosen):
        adv, bbx, rows = chosen[cp]
        name = f"uni{cp:04X}"
        glyf[name], x_min = outline(bbx, rows)
        metrics[name] = (adv * UNITS_PER_PIXEL, x_min)

    em = ascent + descent
    fb = FontBuilder(em * UNITS_PER_PIXEL, isTTF=True)
    fb.setupGlyphOrder(order)
    fb.setupCharacterMap({cp: f"uni{cp:04X}" for cp in chosen})
    fb.setupGlyf(glyf)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=ascent * UNITS_PER_PIXEL, descent=-descent * UNITS_PER_PIXEL)
    fb.setupNameTable({"familyName": "Pixel", "styleName": "Regular"})
    fb.setupOS2(sTypoAscender=ascent * UNITS_PER_PIXEL, sTypoDescender=-descent * UNITS_PER_PIXEL,
                sTypoLineGap=0, usWinAscent=ascent * UNITS_PER_PIXEL,
                usWinDescent=descent * UNITS_PER_PIXEL)
    fb.setupPost()
    fb.save(out)
    print(em)


if __name__ == "__main__":
    main(sys.argv[1:])
