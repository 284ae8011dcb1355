#!/usr/bin/env python3
"""Cuts the Japanese and Chinese report faces out of the Noto Sans CJK collections.

Each subset holds printable ASCII (numbers, dates, version labels and English fallbacks) plus
every other character of that language's report texts, and nothing else; the build stops when
a subset lacks any character it must draw.

usage: make-report-fonts.py LOCALES.json REGULAR.ttc BOLD.ttc OUTDIR
"""
import json
import sys

from fontTools import subset
from fontTools.ttLib import TTFont

# Face of the collection and column of the translations file, per language.
LANGUAGES = {"JP": (0, 2), "SC": (2, 3)}


def report_texts(locales, column):
    texts = list(locales.keys())
    texts += [values[column] for values in locales.values()]
    return texts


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
