"""The sea between the islands, drawn from scratch.

Writes the sea view's data and pictures: "data/map/island_data.xml" (each
island's picture, the stars it needs, where its lock and name sit),
"data/map/sea_routes.xml" (the boat's ways between the islands and each
island's exit route), "data/map/sea_drawing.xml" (waves and a sea monster),
the sea's camera record, and the sprites of data/gfx/ui/ that the sea view
shows: the islands seen from afar, the sea behind them, the star locks, the
numbers and names, and the second island's own map picture.

The sea lies in the map's own coordinates: the first island's map covers
(0, 0) - (1024, 1280) and the second island's (1900, 600) - (2924, 1880);
an island's sea picture lies exactly over its map, so that the boat leaves
from the harbour the player clicked. The sea is drawn small (the sea view
stretches its pictures by 1 / 0.2925), so its pictures are a fraction of
the size they cover.

Only the standard library is used; pictures go through tools/paint.
Run after tools/map/make_map.py (it reads nothing of it).
"""

import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "paint"))

import handdrawn  # noqa: E402
from handdrawn import (INK, Picture, disc, fill_of, grain, hand_drawn, inked, mix, plain_sprite, polygon,  # noqa: E402
                       radial, star_points, stroke_of)
import pngfile  # noqa: E402
from strokefont import glyph_for_code  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
UI = os.path.join(ROOT, "data", "gfx", "ui")
MAP = os.path.join(ROOT, "data", "map")

SMALL = 0.2925
STRETCH = 1.0 / SMALL

MAP_W, MAP_H = 1024, 1280
# Each island: id, the corner of its map, the stars it needs, its name.
ISLANDS = [(1, (0, 0), 0, "Pencil Isle"), (2, (1900, 600), 8, "Rope Reef")]
# What the sea view shows: its middle and its zoom.
SEA_CENTRE = (1462, 940)
SEA_VIEW = (int(1024 / SMALL) + 2, int(768 / SMALL) + 2)
SEA_CORNER = (SEA_CENTRE[0] - SEA_VIEW[0] // 2, SEA_CENTRE[1] - SEA_VIEW[1] // 2)

# Harbours: where the boat lies on each island's map (the map data's
# harbour entries use the same points).
HARBOURS = {1: (590, 170), 2: (1900 + 215, 600 + 1150)}
# Where the boat leaves an island's map for the open sea.
EXITS = {1: (430, -120), 2: (1900 + 60, 600 + 1300)}

SEA_TOP, SEA_BOTTOM = (150, 190, 214), (118, 164, 196)


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as handle:
        handle.write(text)


def island_shape(seed, cx, cy, rx, ry):
    """An island's outline in map pixels around (cx, cy)."""
    rng = random.Random(seed)
    outline = []
    for i in range(48):
        a = 2 * math.pi * i / 48
        r = 1.0 + 0.06 * math.sin(3 * a + seed) + 0.04 * math.sin(7 * a + 2 * seed) + rng.uniform(-0.015, 0.015)
        outline.append((cx + rx * r * math.cos(a), cy + ry * r * math.sin(a)))
    return polygon(outline)


def shape_of(island_id):
    if island_id == 1:
        return island_shape(5, 512, 660, 470, 600)
    return island_shape(9, 520, 640, 440, 560)


def paint_island(width, height, scale, island_id, with_sea):
    """The island's map picture at a scale (1: the island view's picture;
    SMALL: its picture on the sea); the sea around it only with with_sea."""
    shape = hand_drawn(shape_of(island_id), 3 + island_id, 1.2)
    sand = (232, 214, 170)
    grass_top, grass_bottom = ((176, 204, 134), (150, 186, 112)) if island_id == 1 else ((190, 196, 128), (160, 176, 104))
    rows = bytearray()
    for py in range(height):
        rows.append(0)
        y = (py + 0.5) / scale
        sea = mix(SEA_TOP, SEA_BOTTOM, y / MAP_H)
        grass = mix(grass_top, grass_bottom, y / MAP_H)
        for px in range(width):
            x = (px + 0.5) / scale
            d = shape(x, y)
            g = 4.0 * grain(px, py, 17 + island_id)
            alpha = 255
            if d > 6.0:
                if not with_sea:
                    rows.extend((0, 0, 0, 0))
                    continue
                colour = sea
                wave = 0.5 + 0.5 * math.sin(x * 0.05 + math.sin(y * 0.02) * 3.0)
                colour = tuple(c - 10.0 * wave * min(1.0, (d - 6.0) / 40.0) for c in colour)
            elif d > -18.0:
                colour = sand if d < 4.0 else mix(sand, INK, 0.55)
                if not with_sea and d > 4.0:
                    alpha = 200
            else:
                colour = grass
            rows.extend(max(0, min(255, int(c + g))) for c in colour)
            rows.append(alpha)
    return rows


def positioned_sprite(image, x, y, width, height, z):
    """A sprite whose file puts it at (x, y)."""
    return "\n".join(['<Sprite type="sprite_base">',
                      "  <ImageFilename>%s</ImageFilename>" % image,
                      '  <ImageRect x="%d" y="%d" w="%d" h="%d"/>' % (x, y, width, height),
                      '  <ClipRect x="0" y="0" w="%d" h="%d"/>' % (width, height),
                      "  <Z>%d</Z>" % z,
                      "  <Alpha>255</Alpha>",
                      "</Sprite>"]) + "\n"


def text_sprite(width, height, z, text, font="data/fonts/quillo_font.ogf", align="left"):
    return ("<Sprite type=\"sprite_text\">\n"
            "  <ImageRect x=\"0\" y=\"0\" w=\"%d\" h=\"%d\"/>\n"
            "  <Z>%d</Z>\n"
            "  <Alpha>255</Alpha>\n"
            "  <FontStartPosition x=\"0\" y=\"0\"/>\n"
            "  <FontRect x=\"0\" y=\"0\" w=\"%d\" h=\"%d\"/>\n"
            "  <Text>%s</Text>\n"
            "  <FontFile>%s</FontFile>\n"
            "  <FontAlignment>%s</FontAlignment>\n"
            "</Sprite>\n" % (width, height, z, width, height, text, font, align))


# --- pictures -----------------------------------------------------------------

def island_pictures():
    small_w, small_h = int(round(MAP_W * SMALL)), int(round(MAP_H * SMALL))
    for island_id, (x, y), _, _ in ISLANDS:
        rows = paint_island(small_w, small_h, SMALL, island_id, False)
        pngfile.write_raw(os.path.join(UI, "map_island%d.png" % island_id), small_w, small_h, rows)
        write(os.path.join(UI, "map_island%d.xml" % island_id),
              positioned_sprite("data/gfx/ui/map_island%d.png" % island_id, x, y, small_w, small_h, 59))


def island2_background():
    """The second island's map as the island view shows it."""
    x, y = ISLANDS[1][1]
    rows = paint_island(MAP_W, MAP_H, 1.0, 2, True)
    pngfile.write_raw(os.path.join(UI, "map_island2_map.png"), MAP_W, MAP_H, rows)
    write(os.path.join(UI, "map_island2_background.xml"),
          positioned_sprite("data/gfx/ui/map_island2_map.png", x, y, MAP_W, MAP_H, 60))


def sea_background():
    """The open sea behind the islands, small; the sea view stretches it."""
    w, h = int(SEA_VIEW[0] * SMALL) + 4, int(SEA_VIEW[1] * SMALL) + 4
    rows = bytearray()
    for py in range(h):
        rows.append(0)
        colour = mix(SEA_TOP, SEA_BOTTOM, py / float(h))
        for px in range(w):
            wave = 0.5 + 0.5 * math.sin(px * 0.2 + math.sin(py * 0.08) * 3.0)
            g = 3.0 * grain(px, py, 41)
            rows.extend(max(0, min(255, int(c - 8.0 * wave + g))) for c in colour)
            rows.append(255)
    pngfile.write_raw(os.path.join(UI, "map_sea_background.png"), w, h, rows)
    write(os.path.join(UI, "map_sea_background.xml"),
          positioned_sprite("data/gfx/ui/map_sea_background.png", SEA_CORNER[0], SEA_CORNER[1], w, h, 61))


def lock(name, open_):
    """A padlock with a star: shut, or with its shackle sprung open."""
    w, h = 44, 52
    pic = Picture(w, h)
    body = hand_drawn(handdrawn.rounded_box(6, 22, 32, 26, 5), 151, 0.4)
    if open_:
        pic.paint(stroke_of([(12, 22), (12, 10), (22, 3), (32, 8), (33, 12)], [3.0] * 5), (110, 100, 92))
    else:
        pic.paint(stroke_of([(12, 23), (12, 12), (22, 5), (32, 12), (32, 23)], [3.0] * 5), (110, 100, 92))
    pic.paint(fill_of(body), radial((250, 214, 110), (214, 160, 50), 20, 30, 24))
    inked(pic, body, 151, thickness=1.5)
    pic.paint(fill_of(polygon(star_points(22, 35, 8, 3.4))), (255, 250, 230))
    pic.save(os.path.join(UI, name + ".png"))
    write(os.path.join(UI, name + ".xml"), plain_sprite("data/gfx/ui/%s.png" % name, w, h, 58))


def lettering(pic, text, left, top, unit, colour, width):
    x = left
    for ch in text:
        glyph = glyph_for_code(ord(ch))
        if glyph is None:
            continue
        advance, strokes = glyph
        for stroke in strokes:
            points = [(x + px * unit, top + py * unit) for px, py in stroke]
            if len(points) == 1:
                points = points * 2
            pic.paint(stroke_of(points, [width] * len(points)), colour)
        x += (advance + 1.3) * unit
    return x - left


def island_names():
    """Each island's name, hand-lettered on a scrap of paper."""
    for island_id, _, _, name in ISLANDS:
        unit = 2.2
        probe = Picture(1, 1)
        text_w = lettering(probe, name, 0, 0, unit, INK, 1.0)
        w, h = int(text_w + 16), 34
        pic = Picture(w, h)
        handdrawn.draw_panel(pic, handdrawn.rounded_box(2, 2, w - 5, h - 5, 6), 160 + island_id,
                             (255, 250, 232), (240, 226, 190), 2, h - 5, thickness=1.2)
        lettering(pic, name, 8, 6, unit, (52, 44, 92), 1.3)
        pic.save(os.path.join(UI, "island_text_%d.png" % island_id))
        write(os.path.join(UI, "island_text_%d.xml" % island_id),
              plain_sprite("data/gfx/ui/island_text_%d.png" % island_id, w, h, 58))


def texts():
    write(os.path.join(UI, "map_icon_text.xml"), text_sprite(80, 34, 58, ""))
    write(os.path.join(UI, "island_x_of_x_text.xml"), text_sprite(200, 34, 58, ""))


# --- data ---------------------------------------------------------------------

def drawing_element(points, colour, brush="data/gfx/quillo_brush.xml"):
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    centre = (int((min(xs) + max(xs)) / 2), int((min(ys) + max(ys)) / 2))
    r, g, b, a = colour
    data = "".join("%g,%g;" % (round(x, 2), round(y, 2)) for x, y in points)
    return ("\t<DrawData version=\"1.3.1\" is_erasable=\"0\">\n"
            "\t\t<Color r=\"%d\" g=\"%d\" b=\"%d\" a=\"%d\" _hex=\"%02X%02X%02X%02X\"/>\n"
            "\t\t<BrushFile>%s</BrushFile>\n"
            "\t\t<CenterPoint x=\"%d\" y=\"%d\"/>\n"
            "\t\t<Points>\n\t\t\t<DrawData>%s</DrawData>\n\t\t</Points>\n"
            "\t\t<UncompressedPoints>\n\t\t\t<Vertices></Vertices>\n\t\t</UncompressedPoints>\n"
            "\t</DrawData>\n" % (r, g, b, a, b, g, r, a, brush, centre[0], centre[1], data))


def wobbly(points, rng, amount, step):
    out = []
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        n = max(1, int(math.hypot(bx - ax, by - ay) / step))
        for i in range(n):
            t = i / n
            out.append((ax + (bx - ax) * t + rng.uniform(-amount, amount), ay + (by - ay) * t + rng.uniform(-amount, amount)))
    out.append(points[-1])
    return out


def curve(a, b, bend, count=24):
    """A gentle arc from a to b, bent sideways by bend pixels."""
    (ax, ay), (bx, by) = a, b
    dx, dy = bx - ax, by - ay
    length = math.hypot(dx, dy) or 1.0
    nx, ny = -dy / length, dx / length
    return [(ax + dx * t + nx * bend * math.sin(math.pi * t), ay + dy * t + ny * bend * math.sin(math.pi * t))
            for t in (i / float(count) for i in range(count + 1))]


def sea_routes():
    rng = random.Random(21)
    colour = (60, 70, 110, 230)
    routes = [(1, 2, curve(HARBOURS[1], HARBOURS[2], -500, 40)),
              (12, 1, curve(EXITS[1], HARBOURS[1], 60, 12)),
              (22, 2, curve(EXITS[2], HARBOURS[2], -60, 12))]
    text = "<SeaRoutesHandler>\n"
    for a, b, points in routes:
        element = drawing_element(wobbly(points, rng, 6.0, 40.0), colour)
        element = element.replace("\t<DrawData ", "\t\t<DrawData ", 1)
        text += "\t<SeaRoute island1=\"%d\" island2=\"%d\">\n%s\t</SeaRoute>\n" % (a, b, element.replace("\n\t", "\n\t\t"))
    text += "</SeaRoutesHandler>\n"
    write(os.path.join(MAP, "sea_routes.xml"), text)


def sea_drawing():
    """Waves, a gull and a sea serpent on the open sea, in pale ink."""
    rng = random.Random(23)
    text = "<DrawingData>\n\t<MoveBy x=\"0\" y=\"0\"/>\n"
    blue = (70, 110, 160, 210)
    for _ in range(26):
        while True:
            x = rng.uniform(SEA_CORNER[0] + 150, SEA_CORNER[0] + SEA_VIEW[0] - 250)
            y = rng.uniform(SEA_CORNER[1] + 150, SEA_CORNER[1] + SEA_VIEW[1] - 150)
            inside = any(ix - 40 < x < ix + MAP_W + 40 and iy - 40 < y < iy + MAP_H + 40 for _, (ix, iy), _, _ in ISLANDS)
            if not inside:
                break
        wave = [(x + i * 22.0, y + 16 * math.sin(i * 0.9)) for i in range(8)]
        text += drawing_element(wobbly(wave, rng, 2.0, 16.0), blue)
    # The serpent's humps between the islands.
    x, y = 1200, 1700
    for i in range(3):
        hump = [(x + i * 150 + 110 * t, y - 90 * math.sin(math.pi * t)) for t in (k / 12.0 for k in range(13))]
        text += drawing_element(wobbly(hump, rng, 2.0, 14.0), (70, 120, 80, 230))
    text += "</DrawingData>\n"
    write(os.path.join(MAP, "sea_drawing.xml"), text)


def island_data():
    text = "<IslandData>\n"
    for island_id, (x, y), stars, _ in ISLANDS:
        # Lock and name in the small picture's pixels, near the island's
        # middle.
        text += ("\t<IslandEntry island_id=\"%d\" star_amount=\"%d\">\n"
                 "\t\t<ImageFile>data/gfx/ui/map_island%d.xml</ImageFile>\n"
                 "\t\t<GfxPosition x=\"%d\" y=\"%d\"/>\n"
                 "\t\t<LockPosition x=\"%g\" y=\"%g\"/>\n"
                 "\t\t<TextPosition x=\"%g\" y=\"%g\"/>\n"
                 "\t</IslandEntry>\n" % (island_id, stars, island_id, x, y, 180, 170, 70, 90))
    text += "</IslandData>\n"
    write(os.path.join(MAP, "island_data.xml"), text)


def sea_camera():
    """The camera of island 0: the whole sea at the sea view's zoom. An
    offset o shows the point p in the middle of the screen at zoom z when
    o = c (1 + z) - z p, c the screen's middle."""
    ox = 512 * (1 + SMALL) - SMALL * SEA_CENTRE[0]
    oy = 384 * (1 + SMALL) - SMALL * SEA_CENTRE[1]
    write(os.path.join(MAP, "sea_camera.xml"),
          "<MouseMoveCamera>\n"
          "\t<WindowSize x=\"1024\" y=\"768\"/>\n"
          "\t<MoveBuffer x=\"0\" y=\"0\"/>\n"
          "\t<MaxSpeed x=\"0\" y=\"0\"/>\n"
          "\t<Acceleration x=\"0\" y=\"0\"/>\n"
          "\t<CameraRectLow x=\"%g\" y=\"%g\"/>\n"
          "\t<CameraRectHigh x=\"%g\" y=\"%g\"/>\n"
          "\t<CameraScale>%g</CameraScale>\n"
          "</MouseMoveCamera>\n" % (round(ox, 2), round(oy, 2), round(ox, 2), round(oy, 2), SMALL))


def main():
    os.makedirs(UI, exist_ok=True)
    os.makedirs(MAP, exist_ok=True)
    island_data()
    sea_routes()
    sea_drawing()
    sea_camera()
    lock("map_star_lock", False)
    lock("map_star_lock_open", True)
    island_names()
    texts()
    island_pictures()
    sea_background()
    if "--no-background" not in sys.argv:
        island2_background()


if __name__ == "__main__":
    main()
