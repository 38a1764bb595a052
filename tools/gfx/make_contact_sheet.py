#!/usr/bin/env python3
"""Lays every picture of the data folder on one sheet of paper, so that
anyone can look at all of them at once as the player will see them.

Each picture is shown at its own size on the light paper of a level, with
its file name under it; small ones are shown again at twice their size.
Pictures the game tints are shown tinted as well, with colours of the
game's colour scheme, and the pointers with their colour parts laid over
them, as the game lays them.

    python3 tools/gfx/make_contact_sheet.py OUTPUT.png [DATA FOLDER]

The data folder defaults to data/ of the repository.
"""

import math
import os
import sys
import xml.etree.ElementTree as ElementTree

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "paint"))

import pngfile  # noqa: E402
from strokefont import glyph_for_code  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))

SHEET_W = 1600
PAPER = (236, 230, 214)
LABEL_INK = (54, 40, 30)
HEADING_INK = (40, 60, 110)
MARGIN = 16
GAP = 18
SMALL = 80          # pictures no larger than this are also shown doubled
LABEL_UNIT = 1.35   # label pixels per stroke-font unit
HEADING_UNIT = 2.4

# Pictures the game tints through the sprite's colour: the tint multiplies.
TINTED_PREFIXES = ("game_pin_00", "game_pin_04", "rope_piece_", "cursor_color", "cursor_rope_color",
                   "smoke_", "spark_")
# The colours the effects give their particles (red, green, blue), and the
# red of the single-axis pin.
EFFECT_TINTS = {"smoke_": [(40, 40, 40), (240, 140, 0)], "spark_": [(250, 220, 0)],
                "game_pin_04": [(190, 25, 24)]}
# Pointers drawn with a second, tinted sprite over them.
OVERLAYS = {"cursor_draw.png": "cursor_color.png", "cursor_rope.png": "cursor_rope_color.png"}


class Sheet:
    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.rgb = bytearray(bytes(PAPER) * (width * height))

    def blit(self, picture, left, top, scale=1, tint=(255, 255, 255)):
        """Lays an RGBA picture (width, height, bytes) over the paper,
        multiplied by the tint; scale repeats each pixel."""
        width, height, pixels = picture
        tr, tg, tb = (t / 255.0 for t in tint)
        for y in range(height * scale):
            sy = top + y
            if not 0 <= sy < self.height:
                continue
            row = (y // scale) * width * 4
            for x in range(width * scale):
                sx = left + x
                if not 0 <= sx < self.width:
                    continue
                p = row + (x // scale) * 4
                a = pixels[p + 3]
                if a == 0:
                    continue
                alpha = a / 255.0
                d = (sy * self.width + sx) * 3
                self.rgb[d] = int(pixels[p] * tr * alpha + self.rgb[d] * (1.0 - alpha) + 0.5)
                self.rgb[d + 1] = int(pixels[p + 1] * tg * alpha + self.rgb[d + 1] * (1.0 - alpha) + 0.5)
                self.rgb[d + 2] = int(pixels[p + 2] * tb * alpha + self.rgb[d + 2] * (1.0 - alpha) + 0.5)

    def text(self, text, left, top, unit, ink):
        """Writes the text with the game's stroke font; returns its width."""
        pen = 0.55 * unit + 0.15
        x = float(left)
        for character in text:
            glyph = glyph_for_code(ord(character)) if ord(character) < 256 else None
            if glyph is None:
                glyph = glyph_for_code(ord("?"))
            advance, strokes = glyph
            for stroke in strokes:
                points = [(x + px * unit, top + py * unit) for px, py in stroke]
                for (ax, ay), (bx, by) in zip(points, points[1:] or points):
                    self._segment(ax, ay, bx, by, pen, ink)
            x += (advance + 1.4) * unit
        return int(x - left)

    def _segment(self, ax, ay, bx, by, radius, ink):
        x0, x1 = int(min(ax, bx) - radius - 1), int(max(ax, bx) + radius + 2)
        y0, y1 = int(min(ay, by) - radius - 1), int(max(ay, by) + radius + 2)
        dx, dy = bx - ax, by - ay
        length = dx * dx + dy * dy
        for y in range(max(0, y0), min(self.height, y1)):
            for x in range(max(0, x0), min(self.width, x1)):
                px, py = x + 0.5, y + 0.5
                t = 0.0 if length == 0 else max(0.0, min(1.0, ((px - ax) * dx + (py - ay) * dy) / length))
                d = math.hypot(px - (ax + t * dx), py - (ay + t * dy))
                cover = max(0.0, min(1.0, radius + 0.5 - d))
                if cover > 0.0:
                    i = (y * self.width + x) * 3
                    for c in range(3):
                        self.rgb[i + c] = int(ink[c] * cover + self.rgb[i + c] * (1.0 - cover) + 0.5)

    def save(self, path):
        raw = bytearray()
        for y in range(self.height):
            raw.append(0)
            row = self.rgb[y * self.width * 3:(y + 1) * self.width * 3]
            rgba = bytearray(self.width * 4)
            rgba[0::4] = row[0::3]
            rgba[1::4] = row[1::3]
            rgba[2::4] = row[2::3]
            rgba[3::4] = b"\xff" * self.width
            raw.extend(rgba)
        pngfile.write_raw(path, self.width, self.height, raw)


def scheme_colours(data):
    """The drawing colours of the game's colour scheme."""
    path = os.path.join(data, "gfx", "game_colors.xml")
    colours = []
    try:
        root = ElementTree.parse(path).getroot()
    except (OSError, ElementTree.ParseError):
        return [(40, 80, 170), (40, 130, 70)]
    for element in root.iter("Color"):
        colours.append(tuple(int(element.get(channel, "0")) for channel in ("r", "g", "b")))
    return colours or [(40, 80, 170)]


def tints_for(name, colours):
    for prefix, tints in EFFECT_TINTS.items():
        if name.startswith(prefix):
            return tints
    if name.startswith(TINTED_PREFIXES):
        return colours[:3]
    return []


class Item:
    """One picture on the sheet with its variants side by side."""

    def __init__(self, name, picture):
        self.name = name
        self.picture = picture
        self.shows = []     # (picture, scale, tint, overlay)

    def size(self):
        width = sum(p[0] * scale for p, scale, _, _ in self.shows) + GAP // 2 * (len(self.shows) - 1)
        height = max(p[1] * scale for p, scale, _, _ in self.shows)
        label = int(len(self.name) * 5.4 * LABEL_UNIT)
        return max(width, label), height + int(12 * LABEL_UNIT)


def collect(data):
    """Every picture under the data folder, by folder, in name order."""
    colours = scheme_colours(data)
    folders = []
    for folder, _, files in sorted(os.walk(data)):
        names = sorted(name for name in files if name.lower().endswith(".png"))
        if not names:
            continue
        pictures = {name: pngfile.read_rgba(os.path.join(folder, name)) for name in names}
        items = []
        for name in names:
            item = Item(name, pictures[name])
            small = max(pictures[name][0], pictures[name][1]) <= SMALL
            item.shows.append((pictures[name], 1, (255, 255, 255), None))
            overlay = pictures.get(OVERLAYS.get(name, ""))
            for tint in tints_for(name, colours):
                item.shows.append((pictures[name], 1, tint, None))
            if overlay is not None:
                for tint in colours[:3]:
                    item.shows.append((pictures[name], 1, (255, 255, 255), (overlay, tint)))
            if small:
                first_tint = (tints_for(name, colours) or [(255, 255, 255)])[0]
                item.shows.append((pictures[name], 2, first_tint,
                                   (overlay, colours[0]) if overlay is not None else None))
            items.append(item)
        folders.append((os.path.relpath(folder, os.path.dirname(os.path.abspath(data))), items))
    return folders


def layout(folders):
    """Places the items row by row; returns the places and the height."""
    places = []
    y = MARGIN
    for folder, items in folders:
        places.append(("heading", folder, MARGIN, y))
        y += int(12 * HEADING_UNIT)
        x = MARGIN
        row_height = 0
        for item in items:
            w, h = item.size()
            if x + w > SHEET_W - MARGIN and x > MARGIN:
                x = MARGIN
                y += row_height + GAP
                row_height = 0
            places.append(("item", item, x, y))
            x += w + GAP
            row_height = max(row_height, h)
        y += row_height + 2 * GAP
    return places, y


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    output = sys.argv[1]
    data = sys.argv[2] if len(sys.argv) > 2 else os.path.join(ROOT, "data")
    folders = collect(data)
    places, height = layout(folders)
    sheet = Sheet(SHEET_W, height)
    for kind, what, x, y in places:
        if kind == "heading":
            sheet.text(what + "/", x, y, HEADING_UNIT, HEADING_INK)
            continue
        left = x
        picture_height = max(p[1] * scale for p, scale, _, _ in what.shows)
        for picture, scale, tint, overlay in what.shows:
            sheet.blit(picture, left, y, scale, tint)
            if overlay is not None:
                sheet.blit(overlay[0], left, y, scale, overlay[1])
            left += picture[0] * scale + GAP // 2
        sheet.text(what.name, x, y + picture_height + 3, LABEL_UNIT, LABEL_INK)
    os.makedirs(os.path.dirname(os.path.abspath(output)), exist_ok=True)
    sheet.save(output)
    print("wrote", output)
    return 0


if __name__ == "__main__":
    sys.exit(main())
