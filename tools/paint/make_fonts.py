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
                              table, where a time must fit in the 64
                              pixels of its cell: its digits are all 9
                              pixels wide
  vorn/gfx/font/systemfontstrip.cpp  the built-in font's strip of 8 x 15
                              pixel cells as run-length text, with the list
                              of its characters

Every font holds the characters of strokefont.FONT_CODES: printable ASCII,
the Latin-1 Supplement, Latin Extended-A, a few common signs and the
missing-glyph mark (U+FFFD), which the game draws for a character that no
font holds. The OGF character lists are UTF-8.

Run from anywhere: python3 tools/paint/make_fonts.py
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import pngfile  # noqa: E402
from strokefont import FONT_CODES, glyph_for_code  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))

# The hand-drawn font: 16 cells a row of 24 x 40 pixels, drawn at exactly
# the size the game shows them, as many rows as the characters need.
COLUMNS = 16
ROWS = (len(FONT_CODES) + COLUMNS - 1) // COLUMNS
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

# The built-in font strip: every character but the space, which the font
# leaves to its space width, in a cell of its own.
STRIP_CODES = [code for code in FONT_CODES if code != 32]
STRIP_H = 15
STRIP_LEFT = 6
STRIP_CELL = 8
STRIP_W = STRIP_LEFT + STRIP_CELL * len(STRIP_CODES) + 7

# A glyph's pen may wobble by this much beyond its strokes (wobbled_segments).
WOBBLE = 0.35
WIDEST_PEN = 1.12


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


def check_fits(code, strokes, size):
    """Fails when a glyph's ink would reach beyond the top or the bottom of
    its cell, where the sheet would cut it off."""
    reach = size.pen * WIDEST_PEN + WOBBLE
    for stroke in strokes:
        for _, y in stroke:
            py = size.origin_y + y * size.unit
            if py - reach < 0 or py + reach > size.cell_h:
                sys.exit("U+%04X does not fit the %d pixels of a cell of %s" % (code, size.cell_h, size.name))


def draw_sheet(codes, size):
    width = COLUMNS * size.cell_w
    height = ROWS * size.cell_h
    pixels = [[(0, 0, 0, 0)] * width for _ in range(height)]
    advances = []
    rng = random.Random(11)
    for index, code in enumerate(codes):
        advance, strokes = glyph_for_code(code)
        check_fits(code, strokes, size)
        advance_px = min(size.cell_w, int(round(advance * size.unit + 2 * size.origin_x)))
        advances.append(advance_px)
        left = (index % COLUMNS) * size.cell_w
        top = (index // COLUMNS) * size.cell_h

        def to_pixels(x, y):
            return (size.origin_x + x * size.unit, size.origin_y + y * size.unit)

        segments = wobbled_segments(strokes, rng, to_pixels, size.pen)
        # A segment farther from a pixel than its pen leaves no ink there.
        boxes = [(min(a[0], b[0]) - radius - 0.5, max(a[0], b[0]) + radius + 0.5,
                  min(a[1], b[1]) - radius - 0.5, max(a[1], b[1]) + radius + 0.5) for (a, b, radius) in segments]
        for y in range(size.cell_h):
            for x in range(size.cell_w):
                cx = x + 0.5
                cy = y + 0.5
                coverage = 0.0
                for (a, b, radius), (x0, x1, y0, y1) in zip(segments, boxes):
                    if cx < x0 or cx > x1 or cy < y0 or cy > y1:
                        continue
                    d = distance_to_segment(cx, cy, a[0], a[1], b[0], b[1])
                    coverage = max(coverage, radius + 0.5 - d)
                if coverage <= 0:
                    continue
                # Wax grain: the pen leaves a little less here and there.
                grain = 0.78 + 0.22 * rng.random()
                alpha = min(1.0, coverage) * grain
                pixels[top + y][left + x] = INK + (pngfile.clamp_byte(alpha * 255 + 0.5),)
                # The advance takes in the pen's last faint edge, so that no
                # ink of a glyph lies under the next one.
                if pixels[top + y][left + x][3] and x + 1 > advances[-1]:
                    advances[-1] = min(size.cell_w, x + 1)
    return width, height, pixels, advances


def write_ogf_font(size):
    characters = "".join(chr(c) for c in FONT_CODES)
    width, height, pixels, advances = draw_sheet(FONT_CODES, size)
    fonts = os.path.join(ROOT, "data", "fonts")
    os.makedirs(fonts, exist_ok=True)
    pngfile.write_rgba(os.path.join(fonts, size.name + ".png"), width, height, pixels)

    # Widths in 64ths of a cell, two digits each; 64 fills the cell.
    widths = "".join("%02d" % min(64, int(round(a * 64.0 / size.cell_w))) for a in advances)
    line = ";".join(["OGF", str(COLUMNS), str(ROWS), str(size.cell_w), str(size.cell_h), str(len(characters)), "888",
                     characters, widths, "data/fonts/" + size.name + ".png"])
    with open(os.path.join(fonts, size.name + ".ogf"), "w", encoding="utf-8", newline="\n") as out:
        out.write(line + "\n")


def draw_strip():
    strip = [[0] * STRIP_W for _ in range(STRIP_H)]
    scale_x = 1.25
    scale_y = 1.2
    for index, code in enumerate(STRIP_CODES):
        advance, strokes = glyph_for_code(code)
        left = STRIP_LEFT + STRIP_CELL * index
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


def c_string_lines(text):
    """The text as lines of a C string literal of at most 96 characters
    each, ASCII only: other bytes as octal escapes, which never take a
    following digit with them."""
    lines = []
    line = ""
    for ch in text:
        if ord(ch) >= 0x80:
            piece = "".join("\\%03o" % byte for byte in ch.encode("utf-8"))
        elif ch in '\\"?':
            piece = "\\" + ch
        else:
            piece = ch
        if len(line) + len(piece) > 96:
            lines.append('\t"' + line + '"')
            line = ""
        line += piece
    if line:
        lines.append('\t"' + line + '"')
    return "\n".join(lines)


def write_system_font():
    text = encode_runs(draw_strip())
    characters = "".join(chr(code) for code in STRIP_CODES)
    source = (
        "// Generated by tools/paint/make_fonts.py from the game's stroke font; do not edit.\n"
        "// The built-in font's glyph strip, %d x %d pixels, as run-length text, and\n"
        "// the characters of its cells from left to right, in UTF-8.\n\n"
        "namespace vorn {\n\n"
        "extern const int SYSTEM_FONT_STRIP_WIDTH;\n"
        "const int SYSTEM_FONT_STRIP_WIDTH = %d;\n\n"
        "extern const char* const SYSTEM_FONT_CHARACTERS;\n"
        "const char* const SYSTEM_FONT_CHARACTERS =\n" % (STRIP_W, STRIP_H, STRIP_W)
        + c_string_lines(characters) + ";\n\n"
        "extern const char* const SYSTEM_FONT_STRIP_TEXT;\n"
        "const char* const SYSTEM_FONT_STRIP_TEXT =\n" + c_string_lines(text) + ";\n\n"
        "} // end of namespace vorn\n")
    with open(os.path.join(ROOT, "vorn", "gfx", "font", "systemfontstrip.cpp"), "w", newline="\n") as out:
        out.write(source)


if __name__ == "__main__":
    write_ogf_font(REGULAR)
    write_ogf_font(SMALL)
    write_ogf_font(TABLE)
    write_system_font()
