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
    python3 drawn_names.py match <snapshot> <font.ogf> <text> <x> <y> <width> <height>
        the text's glyphs laid on one line with their top left corner at
        each point of the rectangle, against the ink of the snapshot: "<x>
        <y> <missed> <stray> <inked>" of the point where they match best,
        where inked counts the glyphs' pixels that the sheet inks fully
        enough to count as ink, missed those of them that show no ink, and
        stray the pixels that the glyphs leave clear and that show ink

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
# The sheet's alpha from which the game's ink over the paper of a table or
# a box always comes out as ink: a text matched pixel for pixel must show
# these.
SHOWN_ALPHA = 200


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


def is_ink(colour):
    return max(colour) < 110


def ink_extent(shot, left, top, width, height):
    columns = [x for x in range(left, left + width) for y in range(top, top + height) if is_ink(pixel(shot, x, y))]
    if not columns:
        return None, None, 0
    return min(columns), max(columns), len(columns)


def text_mask(glyphs, sheet, text, least=INKED_ALPHA):
    """The text's glyphs on one line from (0, 0): the offsets of the pixels
    they ink (to an alpha above least) and of those they leave clear."""
    width, _, rgba = sheet
    inked, clear = [], []
    left = 0
    for ch in text:
        x0, y0, w, h = glyph_of(glyphs, ch)
        for y in range(h):
            for x in range(w):
                alpha = rgba[((y0 + y) * width + x0 + x) * 4 + 3]
                if alpha > least:
                    inked.append((left + x, y))
                elif alpha == 0:
                    clear.append((left + x, y))
        left += w
    return inked, clear


def text_ink(glyphs, sheet, text):
    return len(text_mask(glyphs, sheet, text)[0])


def best_match(shot, glyphs, sheet, text, left, top, width, height):
    inked, clear = text_mask(glyphs, sheet, text, SHOWN_ALPHA)
    best = None
    for y in range(top, top + height):
        for x in range(left, left + width):
            missed = sum(1 for dx, dy in inked if not is_ink(pixel(shot, x + dx, y + dy)))
            stray = sum(1 for dx, dy in clear if is_ink(pixel(shot, x + dx, y + dy)))
            if best is None or missed + stray < best[2] + best[3]:
                best = (x, y, missed, stray, len(inked))
    return best


def main(arguments):
    if len(arguments) == 3 and arguments[0] in ("width", "ink"):
        glyphs, sheet = read_font(arguments[1])
        print(text_width(glyphs, arguments[2]) if arguments[0] == "width" else text_ink(glyphs, sheet, arguments[2]))
    elif len(arguments) == 6 and arguments[0] == "extent":
        left, right, count = ink_extent(read_snapshot(arguments[1]), *(int(v) for v in arguments[2:6]))
        print("-" if left is None else left, "-" if right is None else right, count)
    elif len(arguments) == 8 and arguments[0] == "match":
        glyphs, sheet = read_font(arguments[2])
        print(*best_match(read_snapshot(arguments[1]), glyphs, sheet, arguments[3], *(int(v) for v in arguments[4:8])))
    else:
        sys.exit(__doc__)


if __name__ == "__main__":
    main(sys.argv[1:])
