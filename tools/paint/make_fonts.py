#!/usr/bin/env python3
"""Draws the game's fonts from the stroke font in strokefont.py.

Writes, relative to the repository root:
  data/fonts/quillo_font.png  the glyph sheet of the hand-drawn font
  data/fonts/quillo_font.ogf  its OGF description
  data/fonts/quillo_font_small.png/.ogf  the same hand in a smaller size
                              (lines 26 pixels apart) for the texts of
                              small boxes, where two lines must fit in 60
                              pixels
  data/fonts/quillo_font_table.png/.ogf  smaller still (lines 20 pixels
                              apart), for the columns of the solutions
                              table, where a time must fit in 70 pixels
  vorn/gfx/font/systemfontstrip.cpp  the built-in font's 1789 x 15 strip as
                              run-length text

Run from anywhere: python3 tools/paint/make_fonts.py
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import pngfile  # noqa: E402
from strokefont import glyph_for_code  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# The hand-drawn font: 16 x 6 cells of 24 x 40 pixels, drawn at exactly
# the size the game shows them.
COLUMNS = 16
ROWS = 6
INK = (38, 42, 66)  # dark blue-grey ink


class FontSize:
    def __init__(self, name, cell_w, cell_h, unit, origin_x, origin_y, pen):
        self.name = name            # file name without extension
        self.cell_w = cell_w
        self.cell_h = cell_h        # also the line height
        self.unit = unit            # pixels per font unit
        self.origin_x = origin_x    # left margin of a glyph in its cell
        self.origin_y = origin_y    # cap top in the cell
        self.pen = pen              # pen radius in pixels


# Capitals stand 7 units tall and descenders reach 9.5 units below the cap
# top, so a cell holds origin_y + 9.5 * unit plus the pen.
REGULAR = FontSize("quillo_font", 24, 40, 3.2, 3.0, 7.0, 1.35)
SMALL = FontSize("quillo_font_small", 16, 26, 2.1, 2.0, 4.5, 0.95)
TABLE = FontSize("quillo_font_table", 12, 20, 1.6, 1.5, 3.4, 0.8)

# The built-in font strip.
STRIP_W = 1789
STRIP_H = 15
STRIP_LEFT = 6
STRIP_CELL = 8


def distance_to_segment(px, py, ax, ay, bx, by):
    dx = bx - ax
    dy = by - ay
    length2 = dx * dx + dy * dy
    t = 0.0 if length2 == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length2))
    cx = ax + t * dx - px
    cy = ay + t * dy - py
    return math.sqrt(cx * cx + cy * cy)


def wobbled_segments(strokes, rng, to_pixels, pen):
    """Pen segments in pixels, each point nudged a little, as a hand would."""
    segments = []
    for stroke in strokes:
        points = [to_pixels(x, y) for x, y in stroke]
        points = [(x + rng.uniform(-0.35, 0.35), y + rng.uniform(-0.35, 0.35)) for x, y in points]
        radius = pen * rng.uniform(0.9, 1.12)
        for a, b in zip(points, points[1:]):
            segments.append((a, b, radius))
    return segments


def draw_sheet(characters, size):
    width = COLUMNS * size.cell_w
    height = ROWS * size.cell_h
    pixels = [[(0, 0, 0, 0)] * width for _ in range(height)]
    advances = []
    rng = random.Random(11)
    for index, ch in enumerate(characters):
        advance, strokes = glyph_for_code(ord(ch))
        advance_px = min(size.cell_w, int(round(advance * size.unit + 2 * size.origin_x)))
        advances.append(advance_px)
        left = (index % COLUMNS) * size.cell_w
        top = (index // COLUMNS) * size.cell_h

        def to_pixels(x, y):
            return (size.origin_x + x * size.unit, size.origin_y + y * size.unit)

        segments = wobbled_segments(strokes, rng, to_pixels, size.pen)
        for y in range(size.cell_h):
            for x in range(size.cell_w):
                cx = x + 0.5
                cy = y + 0.5
                coverage = 0.0
                for (a, b, radius) in segments:
                    d = distance_to_segment(cx, cy, a[0], a[1], b[0], b[1])
                    coverage = max(coverage, radius + 0.5 - d)
                if coverage <= 0:
                    continue
                # Wax grain: the pen leaves a little less here and there.
                grain = 0.78 + 0.22 * rng.random()
                alpha = min(1.0, coverage) * grain
                pixels[top + y][left + x] = INK + (pngfile.clamp_byte(alpha * 255 + 0.5),)
    return width, height, pixels, advances


def write_ogf_font(size):
    characters = "".join(chr(c) for c in range(32, 127))
    width, height, pixels, advances = draw_sheet(characters, size)
    fonts = os.path.join(ROOT, "data", "fonts")
    os.makedirs(fonts, exist_ok=True)
    pngfile.write_rgba(os.path.join(fonts, size.name + ".png"), width, height, pixels)

    # Widths in 64ths of a cell, two digits each; 64 fills the cell.
    widths = "".join("%02d" % min(64, int(round(a * 64.0 / size.cell_w))) for a in advances)
    line = ";".join(["OGF", str(COLUMNS), str(ROWS), str(size.cell_w), str(size.cell_h), str(len(characters)), "888",
                     characters, widths, "data/fonts/" + size.name + ".png"])
    with open(os.path.join(fonts, size.name + ".ogf"), "w", newline="\n") as out:
        out.write(line + "\n")


def draw_strip():
    strip = [[0] * STRIP_W for _ in range(STRIP_H)]
    scale_x = 1.25
    scale_y = 1.2
    for code in range(33, 255):
        glyph = glyph_for_code(code)
        if glyph is None:
            continue
        advance, strokes = glyph
        left = STRIP_LEFT + STRIP_CELL * (code - 33)
        offset = left + (STRIP_CELL - advance * scale_x) / 2.0
        for stroke in strokes:
            points = [(offset + x * scale_x, (y + 2.5) * scale_y) for x, y in stroke]
            for (ax, ay), (bx, by) in zip(points, points[1:]):
                steps = max(1, int(max(abs(bx - ax), abs(by - ay)) * 4))
                for i in range(steps + 1):
                    x = int(math.floor(ax + (bx - ax) * i / steps))
                    y = int(math.floor(ay + (by - ay) * i / steps))
                    x = max(left, min(left + STRIP_CELL - 1, x))
                    if 0 <= y < STRIP_H:
                        strip[y][x] = 1
    return strip


def encode_runs(strip):
    """Stretches alternate transparent and white from the first pixel; the
    first run is the length of its stretch, every later run one less."""
    flat = [value for row in strip for value in row]
    stretches = []
    current = 0
    length = 0
    for value in flat:
        if value == current:
            length += 1
        else:
            stretches.append(length)
            current = value
            length = 1
    stretches.append(length)
    runs = [stretches[0]] + [s - 1 for s in stretches[1:]]
    text = []
    for run in runs:
        text.append("~" * (run // 94) + chr(32 + run % 94))
    return "".join(text)


def write_system_font():
    text = encode_runs(draw_strip())
    lines = []
    for start in range(0, len(text), 96):
        piece = text[start:start + 96]
        piece = piece.replace("\\", "\\\\").replace('"', '\\"').replace("?", "\\?")
        lines.append('\t"' + piece + '"')
    source = (
        "// Generated by tools/paint/make_fonts.py from the game's stroke font; do not edit.\n"
        "// The built-in font's glyph strip, 1789 x 15 pixels, as run-length text.\n\n"
        "namespace vorn {\n\n"
        "extern const char* const SYSTEM_FONT_STRIP_TEXT;\n"
        "const char* const SYSTEM_FONT_STRIP_TEXT =\n" + "\n".join(lines) + ";\n\n"
        "} // end of namespace vorn\n")
    with open(os.path.join(ROOT, "vorn", "gfx", "font", "systemfontstrip.cpp"), "w", newline="\n") as out:
        out.write(source)


if __name__ == "__main__":
    write_ogf_font(REGULAR)
    write_ogf_font(SMALL)
    write_ogf_font(TABLE)
    write_system_font()
