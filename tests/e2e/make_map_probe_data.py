#!/usr/bin/env python3
"""Writes what the map probe of the map end-to-end test shows.

    make_map_probe_data.py <data folder>

Into <data folder>/map_probe/:
- picture.png: a 2048 x 1536 picture, twice the screen each way, so that
  the mouse-move camera has somewhere to go. Its colour tells where a pixel
  of it lies: red grows from left to right, green from top to bottom, blue
  is 120 (never the magenta of a missing texture); dark grid lines every
  128 pixels.
- ball.png (a 40 px orange ball) and shadow.png (a soft dark ellipse).
- hint.png: a screen-sized picture, transparent but for a blue panel of
  400 x 200 in its middle: the hint page.
- camera.xml: the camera's settings: allowed offsets from (-512, -384) to
  (512, 384), which keep the 2048 x 1536 picture on the whole screen.
- map.xml: six levels in the middle of the picture joined in a chain that
  runs to the left, 0 - 1 - 2 - 3 - 4, and 1 - 5 as a branch; levels 3 and
  4 need stars (closed), so the ball can reach 3 (next to an open level)
  but not 4. The camera starts on level 0, with level 4 beyond the left edge
  of the screen.
- hints.xml: one hint for the probe's level with one page that waits for
  event_select_island.
"""
import os
import struct
import sys
import zlib


def write_png(path, width, height, rows, alpha):
    """rows: one bytes object per row, RGB or RGBA."""
    raw = b"".join(b"\x00" + row for row in rows)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    colour_type = 6 if alpha else 2
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n"
                  + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, colour_type, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(raw, 6)) + chunk(b"IEND", b""))


def picture(path):
    width, height = 2048, 1536
    rows = []
    for y in range(height):
        g = y * 255 // (height - 1)
        if y % 128 < 3:
            rows.append(bytes((40, 40, 40)) * width)
            continue
        row = bytearray()
        for x in range(width):
            if x % 128 < 3:
                row += b"\x28\x28\x28"
            else:
                row += bytes((x * 255 // (width - 1), g, 120))
        rows.append(bytes(row))
    write_png(path, width, height, rows, False)


def disc(path, width, height, colour, edge):
    rows = []
    cx, cy = (width - 1) / 2, (height - 1) / 2
    for y in range(height):
        row = bytearray()
        for x in range(width):
            d = ((x - cx) / (width / 2)) ** 2 + ((y - cy) / (height / 2)) ** 2
            if d <= 1:
                c = edge if d > 0.8 else colour
                row += bytes(c)
            else:
                row += b"\x00\x00\x00\x00"
        rows.append(bytes(row))
    write_png(path, width, height, rows, True)


def hint(path):
    width, height = 1024, 768
    empty = b"\x00\x00\x00\x00"
    rows = []
    for y in range(height):
        if 284 <= y < 484:
            border = y < 290 or y >= 478
            row = empty * 312
            for x in range(312, 712):
                row += b"\xf0\xf0\xf0\xff" if border or x < 318 or x >= 706 else b"\x28\x50\xc8\xff"
            row += empty * (width - 712)
            rows.append(row)
        else:
            rows.append(empty * width)
    write_png(path, width, height, rows, True)


LEVELS = [
    # id, x, y, stars needed
    (0, 1100, 800, 0),
    (1, 950, 760, 0),
    (2, 800, 840, 0),
    (3, 640, 800, 2),
    (4, 500, 880, 3),
    (5, 920, 950, 0),
]
CONNECTIONS = [(0, 1), (1, 2), (2, 3), (3, 4), (1, 5)]


def main():
    folder = os.path.join(sys.argv[1], "map_probe")
    os.makedirs(folder, exist_ok=True)
    picture(os.path.join(folder, "picture.png"))
    disc(os.path.join(folder, "ball.png"), 40, 40, (235, 120, 20, 255), (120, 50, 10, 255))
    disc(os.path.join(folder, "shadow.png"), 44, 16, (20, 20, 20, 110), (20, 20, 20, 60))
    hint(os.path.join(folder, "hint.png"))
    with open(os.path.join(folder, "camera.xml"), "w") as out:
        out.write('<MouseMoveCamera>\n'
                  '  <WindowSize x="1024" y="768"/>\n'
                  '  <MoveBuffer x="80" y="65"/>\n'
                  '  <MaxSpeed x="6" y="6"/>\n'
                  '  <Acceleration x="0.6" y="0.6"/>\n'
                  '  <CameraRectLow x="-512" y="-384"/>\n'
                  '  <CameraRectHigh x="512" y="384"/>\n'
                  '  <CameraScale>1</CameraScale>\n'
                  '</MouseMoveCamera>\n')
    with open(os.path.join(folder, "map.xml"), "w") as out:
        out.write("<MapData>\n")
        for level, x, y, stars in LEVELS:
            out.write(f'  <LevelEntry id="{level}" type="0" island_id="1">\n'
                      f'    <LevelFilename>data/levels/map_probe_{level}.xml</LevelFilename>\n'
                      f'    <GfxPosition x="{x}" y="{y}"/>\n'
                      f'    <StarAmount>{stars}</StarAmount>\n'
                      '  </LevelEntry>\n')
        for first, second in CONNECTIONS:
            out.write(f'  <Connection id_first="{first}" id_second="{second}"/>\n')
        out.write("</MapData>\n")
    with open(os.path.join(folder, "hints.xml"), "w") as out:
        out.write('<MapHints>\n'
                  '  <MapHint level_filename="data/levels/map_probe.xml" operator_and_or="1" star_amount="99">\n'
                  '    <TutorialPage image_filename="data/map_probe/hint.png" event_trigger="event_select_island"'
                  ' timeout="0" use_timeout="0" allow_mouseovers="0"/>\n'
                  '  </MapHint>\n'
                  '</MapHints>\n')


if __name__ == "__main__":
    main()
