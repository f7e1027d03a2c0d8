#!/usr/bin/env python3
"""Builds the font every rendering test draws with.

Each glyph is a box filling the whole em (advance 1 em, ascent 0.8 em, descent 0.2 em), so at a
pixel size that is a multiple of 5 every metric is a whole number of pixels and a drawn run is a
row of solid rectangles that a test can probe pixel by pixel. The space is blank and the combining
marks have no advance. Usage: make_test_font.py OUTPUT.ttf [dual | proportional]

Two variants serve the fixed-font test, which loads them into its own process only:
  dual          "Orvel Test Dual": the same boxes, but the CJK and full-width characters two ems wide, as
                in a monospace family that the font database does not count as fixed-pitch;
  proportional  "Orvel Test Proportional": a few ASCII characters half an em wide.
"""

import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.pens.ttGlyphPen import TTGlyphPen

FAMILY = "Orvel Test"
EM = 1000
ASCENT = 800
DESCENT = 200


def box_glyph():
    pen = TTGlyphPen(None)
    pen.moveTo((0, -DESCENT))
    pen.lineTo((0, ASCENT))
    pen.lineTo((EM, ASCENT))
    pen.lineTo((EM, -DESCENT))
    pen.closePath()
    return pen.glyph()


def empty_glyph():
    return TTGlyphPen(None).glyph()


def ranges(*spans):
    for first, last in spans:
        yield from range(first, last + 1)


# Characters drawn as a full-em box.
BOX_CHARS = list(ranges(
    (0x21, 0x7E),      # printable ASCII
    (0xA1, 0xAC), (0xAE, 0xFF),  # Latin-1 (no-break space and soft hyphen apart)
    (0x100, 0x17F),    # Latin Extended-A
    (0x5D0, 0x5EA),    # Hebrew letters
    (0x621, 0x64A),    # Arabic letters
    (0x660, 0x669),    # Arabic-Indic digits
    (0xE01, 0xE30), (0xE32, 0xE33), (0xE3F, 0xE46), (0xE4F, 0xE5B),  # Thai (spacing)
    (0x2010, 0x2015),  # hyphens and dashes
    (0x3001, 0x3002), (0x3008, 0x3011),  # CJK punctuation and brackets
    (0x3041, 0x3096),  # Hiragana
    (0x4E00, 0x4E3F),  # the first CJK ideographs
    (0xFF01, 0xFF5E),  # full-width forms
))
# Characters with no advance and no outline.
MARK_CHARS = list(ranges(
    (0x300, 0x36F),    # combining diacritical marks
    (0x591, 0x5BD),    # Hebrew points
    (0x64B, 0x652),    # Arabic vowel marks
    (0xE31, 0xE31), (0xE34, 0xE3A), (0xE47, 0xE4E),  # Thai combining vowels and tones
    (0x200B, 0x200F),  # zero-width space, joiners, marks
    (0x202A, 0x202E),  # embedding and override controls
))
SPACE_CHARS = [0x20, 0xA0, 0x3000]


# The characters the variants draw at another width.
WIDE_CHARS = list(ranges((0x3001, 0x3002), (0x3008, 0x3011), (0x3041, 0x3096), (0x4E00, 0x4E3F), (0xFF01, 0xFF5E)))
NARROW_CHARS = [ord(c) for c in "il.,:;'!|"]
VARIANTS = {"dual": FAMILY + " Dual", "proportional": FAMILY + " Proportional"}


def main():
    if len(sys.argv) not in (2, 3) or (len(sys.argv) == 3 and sys.argv[2] not in VARIANTS):
        sys.stderr.write("usage: make_test_font.py OUTPUT.ttf [dual | proportional]\n")
        return 2
    variant = sys.argv[2] if len(sys.argv) == 3 else None
    # The base font keeps exactly its own glyphs; a variant adds the one glyph it draws at another width.
    extra = {"dual": ("wide", 2 * EM), "proportional": ("narrow", EM // 2)}.get(variant)
    order = [".notdef", "box", "space", "mark"] + ([extra[0]] if extra else [])
    fb = FontBuilder(EM, isTTF=True)
    fb.setupGlyphOrder(order)
    cmap = {}
    for c in BOX_CHARS:
        cmap[c] = "box"
    for c in MARK_CHARS:
        cmap[c] = "mark"
    for c in SPACE_CHARS:
        cmap[c] = "space"
    cmap[0xAD] = "mark"  # soft hyphen: no advance; a line end shows it as "-"
    if variant == "dual":
        for c in WIDE_CHARS:
            cmap[c] = "wide"
    elif variant == "proportional":
        for c in NARROW_CHARS:
            cmap[c] = "narrow"
    fb.setupCharacterMap(cmap)
    glyphs = {".notdef": box_glyph(), "box": box_glyph(), "space": empty_glyph(), "mark": empty_glyph()}
    metrics = {".notdef": (EM, 0), "box": (EM, 0), "space": (EM, 0), "mark": (0, 0)}
    if extra:
        glyphs[extra[0]] = box_glyph()
        metrics[extra[0]] = (extra[1], 0)
    fb.setupGlyf(glyphs)
    fb.setupHorizontalMetrics(metrics)
    fb.setupHorizontalHeader(ascent=ASCENT, descent=-DESCENT, lineGap=0)
    fb.setupNameTable({"familyName": VARIANTS.get(variant, FAMILY), "styleName": "Regular"})
    fb.setupOS2(
        version=4, sTypoAscender=ASCENT, sTypoDescender=-DESCENT, sTypoLineGap=0,
        usWinAscent=ASCENT, usWinDescent=DESCENT, sxHeight=500, sCapHeight=ASCENT,
        fsSelection=0x40 | 0x80,  # regular, use the typographic metrics
        ulUnicodeRange1=0xFFFFFFFF, ulUnicodeRange2=0xFFFFFFFF, ulUnicodeRange3=0xFFFFFFFF,
        ulUnicodeRange4=0x0FFFFFFF)
    fb.setupPost(underlinePosition=-100, underlineThickness=50)
    fb.save(sys.argv[1])
    return 0


if __name__ == "__main__":
    sys.exit(main())
