#!/usr/bin/env python3
"""Cuts the Japanese and Chinese report faces out of the Noto Sans CJK collections as TrueType.

Each subset holds printable ASCII (numbers, dates, version labels and English fallbacks) plus
every other character of that language's report texts, and nothing else; the build stops when
a subset lacks any character it must draw.

usage: make-report-fonts.py LOCALES.json REGULAR.ttc BOLD.ttc OUTDIR
"""
import json
import sys

from fontTools import subset
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.ttLib import TTFont, newTable

# Face of the collection and column of the translations file, per language.
LANGUAGES = {"JP": (0, 2), "SC": (2, 3)}


def report_texts(locales, column):
    texts = list(locales.keys())
    texts += [values[column] for values in locales.values()]
    return texts


def to_truetype(font):
    """Redraws the cubic CFF outlines as quadratic TrueType ones, so the files are TrueType."""
    glyph_order = font.getGlyphOrder()
    glyph_set = font.getGlyphSet()
    glyphs = {}
    for name in glyph_order:
        pen = TTGlyphPen(glyph_set)
        glyph_set[name].draw(Cu2QuPen(pen, max_err=1.0, reverse_direction=True))
        glyphs[name] = pen.glyph()
    font["loca"] = newTable("loca")
    glyf = font["glyf"] = newTable("glyf")
    glyf.glyphOrder = glyph_order
    glyf.glyphs = glyphs
    del font["CFF "]
    if "VORG" in font:
        del font["VORG"]
    font["maxp"].tableVersion = 0x00010000
    for attr in ("maxZones", "maxTwilightPoints", "maxStorage", "maxFunctionDefs", "maxInstructionDefs",
                 "maxStackElements", "maxSizeOfInstructions", "maxComponentElements"):
        setattr(font["maxp"], attr, 0)
    font["maxp"].maxZones = 1
    font["head"].indexToLocFormat = 0
    font["head"].glyphDataFormat = 0
    post = font["post"]
    post.formatType = 2.0
    post.extraNames = []
    post.mapping = {}
    post.glyphOrder = glyph_order
    font.sfntVersion = "\x00\x01\x00\x00"


def make(source, face, chars, out):
    font = TTFont(source, fontNumber=face, lazy=False)
    options = subset.Options()
    options.name_IDs = ["*"]
    options.notdef_outline = True
    # cairo draws one glyph per character: no substitutions, so no alternates to carry along.
    options.layout_features = []
    options.hinting = False
    subsetter = subset.Subsetter(options)
    subsetter.populate(unicodes=[ord(c) for c in chars])
    subsetter.subset(font)
    cmap = font.getBestCmap()
    missing = [c for c in chars if ord(c) not in cmap]
    if missing:
        sys.exit(f"{out}: no glyph for {''.join(missing)!r}")
    to_truetype(font)
    font.save(out)
    return len(font.getGlyphOrder())


def main():
    locales_path, regular, bold, outdir = sys.argv[1:5]
    with open(locales_path, encoding="utf-8") as f:
        locales = json.load(f)
    ascii_chars = {chr(c) for c in range(0x20, 0x7F)}
    for name, (face, column) in LANGUAGES.items():
        chars = set(ascii_chars)
        for text in report_texts(locales, column):
            chars.update(text)
        chars = sorted(chars)
        for weight, source in (("400", regular), ("700", bold)):
            make(source, face, chars, f"{outdir}/{name}-{weight}.ttf")


if __name__ == "__main__":
    main()
