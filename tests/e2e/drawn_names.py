"""Names as the game's fonts draw them, for the end-to-end checks of names
with letters past ASCII: what a text takes on a line, read from the font's
own files, and where the ink of a snapshot lies.

    python3 drawn_names.py width <font.ogf> <text>
        the text's width in pixels on one line, from the glyph widths of
        the font's description (a character the font lacks as its mark)
    python3 drawn_names.py ink <font.ogf> <text>
        the pixels of the text's glyphs that the font's sheet inks fully
        enough to count as ink on paper
    python3 drawn_names.py extent <snapshot> <x> <y> <width> <height>
        "<left> <right> <count>" of the ink in the rectangle of the snapshot
        ("- - 0" for none)

The font's files are read as the game reads them: the characters field in
UTF-8, two digits of width per character in 64ths of a cell.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "tools", "paint"))

import pngfile  # noqa: E402
from snapshots import pixel, read_snapshot  # noqa: E402

MISSING = 0xFFFD
# The sheet's alpha above which a glyph's pixel shows as ink on the paper
# (max(r, g, b) < 110 over the paper, as the snapshots' ink counts).
INKED_ALPHA = 180


def read_font(path):
    """(glyphs, sheet): glyphs by code point as (x, y, width, height) in the
    sheet, and the sheet as (width, height, RGBA bytes)."""
    with open(path, encoding="utf-8") as source:
        fields = source.readline().rstrip("\r\n").split(";")
    columns, rows, count = int(fields[1]), int(fields[2]), int(fields[5])
    # The character list may hold ";" itself.
    characters = fields[7]
    rest = fields[8:]
    while len(characters) < count and rest:
        characters += ";" + rest.pop(0)
    widths, image = rest[0], rest[1]
    root = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(path))))
    sheet = pngfile.read_rgba(os.path.join(root, image))
    cell_w, cell_h = sheet[0] // columns, sheet[1] // rows
    glyphs = {}
    for j, ch in enumerate(characters):
        v = int(widths[2 * j:2 * j + 2])
        glyphs[ord(ch)] = ((j % columns) * cell_w, (j // columns) * cell_h, int(v / 64.0 * cell_w + 0.5), cell_h)
    return glyphs, sheet


def glyph_of(glyphs, ch):
    if ord(ch) in glyphs:
        return glyphs[ord(ch)]
    if MISSING in glyphs:
        return glyphs[MISSING]
    sys.exit("the font holds neither U+%04X nor the missing-glyph mark" % ord(ch))


def text_width(glyphs, text):
    return sum(glyph_of(glyphs, ch)[2] for ch in text)


def text_ink(glyphs, sheet, text):
    width, _, rgba = sheet
    ink = 0
    for ch in text:
        if ch == " ":
            continue
        x0, y0, w, h = glyph_of(glyphs, ch)
        ink += sum(1 for y in range(y0, y0 + h) for x in range(x0, x0 + w) if rgba[(y * width + x) * 4 + 3] > INKED_ALPHA)
    return ink


def ink_extent(shot, left, top, width, height):
    columns = [x for x in range(left, left + width) for y in range(top, top + height) if max(pixel(shot, x, y)) < 110]
    if not columns:
        return None, None, 0
    return min(columns), max(columns), len(columns)


def main(arguments):
    if len(arguments) == 3 and arguments[0] in ("width", "ink"):
        glyphs, sheet = read_font(arguments[1])
        print(text_width(glyphs, arguments[2]) if arguments[0] == "width" else text_ink(glyphs, sheet, arguments[2]))
    elif len(arguments) == 6 and arguments[0] == "extent":
        left, right, count = ink_extent(read_snapshot(arguments[1]), *(int(v) for v in arguments[2:6]))
        print("-" if left is None else left, "-" if right is None else right, count)
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
