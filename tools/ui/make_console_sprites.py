#!/usr/bin/env python3
"""Draws the pictures of the window widget and the developer console.

Writes into data/gui/ (relative to the repository root):
  background.png   the window's panel, stretched to the window's size
  titlebar.png     the title bar, stretched to the window's width
  maximize.png     the maximize button
  close.png        the close button
  text_input.png   the field behind the console's input line, drawn as the
                   input's backdrop; every column is alike, so it stretches
                   to any width without smearing
  text_cursor.png  the text cursor
  text_input.xml   the input line: a text sprite in the built-in font, as
                   the console above it, over the field

Run from anywhere: python3 tools/ui/make_console_sprites.py
Only the standard library is used.
"""

import os
import struct
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "data", "gui")


def save_png(path, width, height, pixel):
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        for x in range(width):
            rows.extend(pixel(x, y))

    def chunk(kind, data):
        body = kind + data
        return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    with open(path, "wb") as f:
        f.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b""))


def mix(a, b, t):
    return tuple(int(a[i] + (b[i] - a[i]) * t + 0.5) for i in range(3))


def framed(width, height, top, bottom, border):
    def pixel(x, y):
        if x in (0, width - 1) or y in (0, height - 1):
            return border
        return mix(top, bottom, y / max(1, height - 1))
    return pixel


def sunken_field(height):
    """A field pressed into the panel: shaded at the top, lit at the bottom,
    the same in every column."""
    def pixel(x, y):
        if y == 0:
            return (8, 9, 12)
        if y == height - 1:
            return (104, 114, 136)
        if y == height - 2:
            return (58, 64, 78)
        return mix((12, 13, 17), (24, 26, 32), (y - 1) / max(1, height - 4))
    return pixel


def button(width, height, glyph):
    base = framed(width, height, (120, 150, 200), (60, 80, 130), (30, 40, 70))

    def pixel(x, y):
        if glyph(x, y):
            return (245, 245, 245)
        return base(x, y)
    return pixel


def main():
    os.makedirs(OUT, exist_ok=True)
    save_png(os.path.join(OUT, "background.png"), 64, 64, framed(64, 64, (40, 44, 52), (28, 30, 36), (90, 100, 120)))
    save_png(os.path.join(OUT, "titlebar.png"), 64, 20, framed(64, 20, (90, 120, 180), (50, 70, 120), (30, 40, 70)))
    save_png(os.path.join(OUT, "maximize.png"), 20, 20,
             button(20, 20, lambda x, y: 5 <= x <= 14 and 5 <= y <= 14 and (x in (5, 14) or y in (5, 6, 14))))
    save_png(os.path.join(OUT, "close.png"), 20, 20,
             button(20, 20, lambda x, y: 5 <= x <= 14 and 5 <= y <= 14 and (abs(x - y) <= 0 or abs(x + y - 19) <= 0 or abs(x - y) == 1 or abs(x + y - 19) == 1)))
    save_png(os.path.join(OUT, "text_input.png"), 64, 20, sunken_field(20))
    save_png(os.path.join(OUT, "text_cursor.png"), 2, 16, lambda x, y: (250, 220, 120))
    with open(os.path.join(OUT, "text_input.xml"), "w") as f:
        # The text keeps 3 pixels off the field's edges; the widget fits the
        # rectangle's width and height to its own size.
        f.write("""<Sprite type="sprite_text">
  <ImageRect x="0" y="0" w="400" h="20"/>
  <Z>25</Z>
  <Alpha>255</Alpha>
  <FontStartPosition x="3" y="3"/>
  <FontRect x="3" y="3" w="394" h="15"/>
  <Text></Text>
  <FontFile>nothing</FontFile>
  <BackdropFile>data/gui/text_input.png</BackdropFile>
</Sprite>
""")


if __name__ == "__main__":
    main()
