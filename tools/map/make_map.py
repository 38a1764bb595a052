"""The island map's data and pictures, drawn from scratch.

Writes the first island: the level list "data/level_list.xml" (version 2,
positions from 1: the draw-a-box level, island 1's ten levels, island 2's
five, and last an entry with no file: the level list's end, which the
load-level menu and the map never show as a level), the map
data "data/map/map_data.xml" (the levels along a path up the island and the
harbour at its top), the island cameras with their "MouseMoveCamera" files,
the map's colour scheme, the island's scenery drawing, the map hints with
their picture, and the sprites of data/gfx/ui/ that the map shows: the map
background, the ball and its shadow, the level boxes, the handle that map
editing lays over them, the arrow, the hover card and text, the big star
and the solution flags.

Only the standard library is used; pictures go through tools/paint.
"""

import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "paint"))

import handdrawn  # noqa: E402
from handdrawn import (INK, Picture, animated_sprite, animation, disc, draw_panel, fill_of, grain,  # noqa: E402
                       hand_drawn, ink_of, inked, mix, plain_sprite, polygon, radial, rect_frame, rounded_box,
                       shadow_of, shifted, star_points, stroke_of)
import pngfile  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
UI = os.path.join(ROOT, "data", "gfx", "ui")
MAP = os.path.join(ROOT, "data", "map")
TUTORIALS = os.path.join(ROOT, "data", "tutorials")

# The first island's map: 1024 x 1280 map pixels, scrolled up and down.
MAP_W, MAP_H = 1024, 1280

TUTORIAL_LEVEL = "data/levels/tutorial_draw_a_box.xml"
LEVELS = [(TUTORIAL_LEVEL, "Draw a Box")] + [
    ("data/levels/island1/level%d.xml" % i, name) for i, name in enumerate([
        "A Little Push", "Up the Step", "Round and Round", "Pin the Plank", "Mind the Gap",
        "Rope Bridge", "Rocket Cart", "Trap Door", "Not So Fast", "Fill the Hole"], start=1)]

# Where each level sits, from the beach at the bottom up to the harbour.
POSITIONS = [(200, 1130), (380, 1070), (570, 1120), (770, 1030), (820, 870), (620, 790),
             (400, 750), (230, 610), (420, 490), (640, 460), (800, 320)]
HARBOUR = (590, 170)
ISLAND2_HARBOUR = (2115, 1750)

# The second island (its map covers (1900, 600) - (2924, 1880)): its levels
# from the harbour on its south-western beach up to the hills in the north.
ISLAND2_LEVELS = [("data/levels/island2/level%d.xml" % i, name) for i, name in enumerate([
    "Back Kick", "Rocket Road", "Rope Down", "Up and Away", "Magic Gate"], start=11)]
# The first-visit hint's page: screen pixels, clear of the star counter in
# the top left corner, in front of everything on the map (the level boxes
# lie at depth 57, their cards and names up to 51) and behind the pause
# menu's darkening (27) and the windows.
HINT_W, HINT_H = 360, 120
HINT_AT = ((1024 - HINT_W) // 2, 12)
HINT_Z = 40

# Where the second island's scenery drawing has its origin.
ISLAND2_DRAWING_ORIGIN = (1024, 0)
ISLAND2_POSITIONS = [(2280, 1660), (2500, 1600), (2660, 1440), (2460, 1300), (2320, 1120)]


def write(path, text):
    os.makedirs(os.path.dirname(path), exist_ok=True)
    with open(path, "w", newline="\n") as handle:
        handle.write(text)


# --- data files ---------------------------------------------------------------

def level_list():
    lines = ['<LevelList show_map="1" version="2">', "\t<LastPlayedLevel></LastPlayedLevel>"]
    for position, (file, name) in enumerate(LEVELS, start=1):
        lines.append('\t<Level completed="0" filename="%s" island_id="1" level_name="%s" position="%d"/>'
                     % (file, name, position))
    for position, (file, name) in enumerate(ISLAND2_LEVELS, start=len(LEVELS) + 1):
        lines.append('\t<Level completed="0" filename="%s" island_id="2" level_name="%s" position="%d"/>'
                     % (file, name, position))
    # The end of the list: the load-level menu gives the last entry no
    # button, as it gives none to the empty entry 0, and the game after the
    # last level finds no next one.
    lines.append('\t<Level completed="0" filename="" island_id="0" level_name="" position="%d"/>'
                 % (len(LEVELS) + len(ISLAND2_LEVELS) + 1))
    lines.append("\t<StarManager/>")
    lines.append("</LevelList>")
    write(os.path.join(ROOT, "data", "level_list.xml"), "\n".join(lines) + "\n")


def level_entry(id_, type_, file, position, island=1):
    return ("\t<LevelEntry id=\"%d\" type=\"%d\" island_id=\"%d\">\n"
            "\t\t<LevelFilename>%s</LevelFilename>\n"
            "\t\t<GfxPosition x=\"%d\" y=\"%d\"/>\n"
            "\t\t<StarAmount>0</StarAmount>\n"
            "\t</LevelEntry>\n" % (id_, type_, island, file, position[0], position[1]))


def map_data():
    text = "<MapData>\n"
    for id_, ((file, _), position) in enumerate(zip(LEVELS, POSITIONS)):
        text += level_entry(id_, 0, file, position)
    harbour = len(LEVELS)
    text += level_entry(harbour, 1, "", HARBOUR)
    # The second island's harbour, where the boat from the first lands
    # (its map and sea are drawn by make_sea.py).
    text += level_entry(harbour + 1, 1, "", ISLAND2_HARBOUR, 2)
    # The second island's levels follow its harbour.
    first2 = harbour + 2
    for id_, ((file, _), position) in enumerate(zip(ISLAND2_LEVELS, ISLAND2_POSITIONS), start=first2):
        text += level_entry(id_, 0, file, position, 2)
    for id_ in range(harbour):
        text += '\t<Connection id_first="%d" id_second="%d"/>\n' % (id_, id_ + 1)
    text += '\t<Connection id_first="%d" id_second="%d"/>\n' % (harbour + 1, first2)
    for id_ in range(first2, first2 + len(ISLAND2_LEVELS) - 1):
        text += '\t<Connection id_first="%d" id_second="%d"/>\n' % (id_, id_ + 1)
    text += "</MapData>\n"
    write(os.path.join(MAP, "map_data.xml"), text)


def camera_file(name, low, high, scale):
    write(os.path.join(MAP, name),
          "<MouseMoveCamera>\n"
          "\t<WindowSize x=\"1024\" y=\"768\"/>\n"
          "\t<MoveBuffer x=\"0\" y=\"60\"/>\n"
          "\t<MaxSpeed x=\"0\" y=\"9\"/>\n"
          "\t<Acceleration x=\"0\" y=\"0.6\"/>\n"
          "\t<CameraRectLow x=\"%d\" y=\"%d\"/>\n"
          "\t<CameraRectHigh x=\"%d\" y=\"%d\"/>\n"
          "\t<CameraScale>%s</CameraScale>\n"
          "</MouseMoveCamera>\n" % (low[0], low[1], high[0], high[1], scale))


def cameras():
    # The camera offset that centres a map point p is 1024 - p.x, 768 - p.y
    # at scale 1: the island scrolls from its top (offset 384) to its
    # bottom (offset 1152 - MAP_H).
    camera_file("island1_camera.xml", (512, 1152 - MAP_H), (512, 384), "1")
    # The second island's map lies at (1900, 600); the sea's camera is
    # written by make_sea.py.
    camera_file("island2_camera.xml", (1024 - 2412, 768 - 600 - 1280 + 384), (1024 - 2412, 768 - 600 - 384), "1")
    write(os.path.join(MAP, "islands_and_cameras.xml"),
          "<IslandsAndCameras>\n"
          "\t<IslandCameraData island_id=\"0\" camera_filename=\"data/map/sea_camera.xml\" stars_low=\"0\" stars_high=\"100000\"/>\n"
          "\t<IslandCameraData island_id=\"1\" camera_filename=\"data/map/island1_camera.xml\" stars_low=\"0\" stars_high=\"100000\"/>\n"
          "\t<IslandCameraData island_id=\"2\" camera_filename=\"data/map/island2_camera.xml\" stars_low=\"0\" stars_high=\"100000\"/>\n"
          "</IslandsAndCameras>\n")


def colours():
    scheme = [(40, 36, 32), (176, 52, 44), (46, 92, 168), (52, 132, 64), (170, 100, 20), (130, 70, 150)]
    lines = ["<ColorScheme>", "\t<CurrentColor>0</CurrentColor>"]
    for r, g, b in scheme:
        lines.append('\t<Color r="%d" g="%d" b="%d" a="255" _hex="%02X%02X%02XFF"/>' % (r, g, b, b, g, r))
    lines.append("</ColorScheme>")
    write(os.path.join(MAP, "map_colors.xml"), "\n".join(lines) + "\n")


def drawing_element(points, colour, brush="data/gfx/quillo_brush.xml", origin=(0, 0)):
    """A stroke through the map points, written relative to the origin of
    its collection (the collection's MoveBy)."""
    points = [(x - origin[0], y - origin[1]) for x, y in points]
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


def wobbly(points, rng, amount=1.5, step=6.0):
    out = []
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        n = max(1, int(math.hypot(bx - ax, by - ay) / step))
        for i in range(n):
            t = i / n
            out.append((ax + (bx - ax) * t + rng.uniform(-amount, amount), ay + (by - ay) * t + rng.uniform(-amount, amount)))
    out.append(points[-1])
    return out


def scenery():
    """Trees, hills and waves drawn on the island, in the player's ink."""
    rng = random.Random(11)
    text = "<DrawingData>\n\t<MoveBy x=\"0\" y=\"0\"/>\n"
    green = (58, 104, 52, 255)
    brown = (104, 72, 44, 255)
    blue = (70, 110, 160, 200)
    for x, y in [(110, 960), (300, 900), (900, 700), (120, 430), (880, 560), (300, 300), (470, 640), (720, 620)]:
        crown = [(x + 22 * math.cos(a / 10.0 * 2 * math.pi), y - 34 + 18 * math.sin(a / 10.0 * 2 * math.pi)) for a in range(11)]
        text += drawing_element(wobbly(crown, rng, 1.2, 5.0), green)
        text += drawing_element(wobbly([(x, y - 16), (x + 1, y + 12)], rng, 0.8), brown)
    for x, y, w in [(480, 260, 120), (200, 200, 90), (850, 1150, 110)]:
        hill = [(x - w / 2 + w * i / 20.0, y - 40 * math.sin(math.pi * i / 20.0)) for i in range(21)]
        text += drawing_element(wobbly(hill, rng, 1.0, 6.0), (90, 120, 70, 255))
    for x, y in [(80, 1230), (420, 1240), (760, 1230), (960, 80), (60, 90), (960, 1000)]:
        wave = [(x + i * 6.0, y + 5 * math.sin(i * 0.9)) for i in range(10)]
        text += drawing_element(wobbly(wave, rng, 0.6, 4.0), blue)
    text += "</DrawingData>\n"
    write(os.path.join(MAP, "island01_drawing.xml"), text)


def scenery2():
    """The second island's scenery: palms, rocks of the reef and waves,
    drawn in the player's ink around its levels."""
    rng = random.Random(22)
    # The second island lies right of x = 2048, beyond which the drawing
    # reader takes a drawing for damaged: its strokes are written from an
    # origin that the collection's MoveBy adds back.
    origin = ISLAND2_DRAWING_ORIGIN
    text = "<DrawingData>\n\t<MoveBy x=\"%d\" y=\"%d\"/>\n" % origin
    green = (58, 110, 60, 255)
    brown = (110, 76, 46, 255)
    stone = (96, 92, 88, 230)
    blue = (70, 110, 160, 200)
    for x, y in [(2080, 1480), (2760, 1620), (2240, 880), (2680, 1060), (2150, 1260), (2560, 760)]:
        # A palm: a bent trunk and four fronds.
        trunk = [(x + 6 * math.sin(i / 6.0 * 1.4), y - i * 9.0) for i in range(7)]
        text += drawing_element(wobbly(trunk, rng, 0.8, 4.0), brown, origin=origin)
        top = trunk[-1]
        for angle in (-150, -110, -70, -30):
            a = math.radians(angle)
            frond = [(top[0] + 28 * t * math.cos(a), top[1] + 28 * t * math.sin(a) + 10 * t * t) for t in (k / 8.0 for k in range(9))]
            text += drawing_element(wobbly(frond, rng, 0.6, 4.0), green, origin=origin)
    for x, y, r in [(2400, 1460, 26), (2780, 1300, 20), (2380, 960, 18), (2600, 1200, 14)]:
        rock = [(x + r * math.cos(a / 9.0 * 2 * math.pi) * (1.0 + 0.15 * math.sin(3 * a)), y + 0.6 * r * math.sin(a / 9.0 * 2 * math.pi))
                for a in range(10)]
        text += drawing_element(wobbly(rock, rng, 1.0, 5.0), stone, origin=origin)
    for x, y in [(1960, 1820), (2460, 1850), (2840, 1780), (2880, 700), (1950, 680), (2880, 1200)]:
        wave = [(x + i * 6.0, y + 5 * math.sin(i * 0.9)) for i in range(10)]
        text += drawing_element(wobbly(wave, rng, 0.6, 4.0), blue, origin=origin)
    text += "</DrawingData>\n"
    write(os.path.join(MAP, "island02_drawing.xml"), text)


def map_hints():
    write(os.path.join(TUTORIALS, "map_hints.xml"),
          "<MapHints>\n"
          "\t<MapHint level_filename=\"%s\" operator_and_or=\"1\" star_amount=\"-1\">\n"
          "\t\t<TutorialPage allow_mouseovers=\"1\" event_trigger=\"event_none\" image_filename=\"data/tutorials/map_hint_first_visit.xml\" timeout=\"6000\" use_timeout=\"1\"/>\n"
          "\t</MapHint>\n"
          "</MapHints>\n" % TUTORIAL_LEVEL)


# --- pictures -----------------------------------------------------------------

def island_shape():
    """The first island's outline: a rounded, uneven blob over most of the
    map, a bay at the harbour."""
    outline = []
    rng = random.Random(5)
    for i in range(48):
        a = 2 * math.pi * i / 48
        r = 1.0 + 0.06 * math.sin(3 * a + 0.7) + 0.04 * math.sin(7 * a) + rng.uniform(-0.015, 0.015)
        outline.append((512 + 470 * r * math.cos(a), 660 + 600 * r * math.sin(a)))
    return polygon(outline)


def map_background():
    """Sea, sand and grass, painted straight into the pixels (the map is
    large, so the shared shape painter would be slow here)."""
    shape = hand_drawn(island_shape(), 3, 1.2)
    rows = bytearray()
    sea_top, sea_bottom = (150, 190, 214), (118, 164, 196)
    sand = (232, 214, 170)
    grass_top, grass_bottom = (176, 204, 134), (150, 186, 112)
    for y in range(MAP_H):
        rows.append(0)
        sea = mix(sea_top, sea_bottom, y / MAP_H)
        grass = mix(grass_top, grass_bottom, y / MAP_H)
        for x in range(MAP_W):
            d = shape(x + 0.5, y + 0.5)
            g = 4.0 * grain(x, y, 17)
            if d > 6.0:
                colour = sea
                wave = 0.5 + 0.5 * math.sin(x * 0.05 + math.sin(y * 0.02) * 3.0)
                colour = tuple(c - 10.0 * wave * min(1.0, (d - 6.0) / 40.0) for c in colour)
            elif d > -18.0:
                colour = sand if d < 4.0 else mix(sand, INK, 0.55)
            else:
                colour = grass
            rows.extend(max(0, min(255, int(c + g))) for c in colour)
            rows.append(255)
    pngfile.write_raw(os.path.join(UI, "quillo_map_background.png"), MAP_W, MAP_H, rows)
    write(os.path.join(UI, "quillo_map_background.xml"), plain_sprite("data/gfx/ui/quillo_map_background.png", MAP_W, MAP_H, 1000))


def ball():
    pic = Picture(56, 56)
    body = hand_drawn(disc(28, 28, 20), 41, 0.5)
    pic.paint(fill_of(body), radial((250, 120, 90), (186, 52, 40), 22, 20, 24, 4.0, 9))
    pic.paint(lambda x, y: 0.6 * fill_of(disc(21, 20, 5))(x, y), (255, 236, 220))
    inked(pic, body, 41, thickness=1.8)
    pic.save(os.path.join(UI, "map_ball.png"))
    write(os.path.join(UI, "map_ball.xml"), plain_sprite("data/gfx/ui/map_ball.png", 56, 56, 40))
    shadow = Picture(56, 24)
    shadow.paint(handdrawn.soft_fill_of(handdrawn.ellipse(28, 12, 20, 7), 4.0), (40, 30, 20))
    for p in shadow.pixels:
        p[3] *= 0.45
    shadow.save(os.path.join(UI, "map_ball_shadow.png"))
    write(os.path.join(UI, "map_ball_shadow.xml"), plain_sprite("data/gfx/ui/map_ball_shadow.png", 56, 24, 41))


BOX = 58


def level_box(name, top, bottom, mark):
    """A square of paper with a tick (done), a dot (next) or a lock."""
    pic = Picture(BOX, BOX)
    body = rounded_box(5, 5, BOX - 12, BOX - 12, 7)
    draw_panel(pic, body, 61 + len(name), top, bottom, 5, BOX - 12, thickness=1.8)
    if mark == "tick":
        pic.paint(stroke_of([(18, 30), (26, 38), (41, 19)], [2.4, 3.2, 1.8]), (46, 118, 56))
    elif mark == "dot":
        pic.paint(fill_of(hand_drawn(disc(29, 29, 9), 7, 0.4)), (206, 86, 52))
        inked(pic, hand_drawn(disc(29, 29, 9), 7, 0.4), 7, thickness=1.2)
    elif mark == "lock":
        inked(pic, hand_drawn(rounded_box(20, 27, 18, 14, 2), 8, 0.3), 8, ink=(90, 84, 78), thickness=1.4)
        pic.paint(stroke_of([(23, 27), (23, 20), (29, 16), (35, 20), (35, 27)], [1.4] * 5), (90, 84, 78))
    pic.save(os.path.join(UI, name + ".png"))
    looks = [animation(look, [rect_frame(0, 0, BOX, BOX, 100)]) for look in ("default", "mouse_over", "mouse_out", "mouse_down", "mouse_up")]
    write(os.path.join(UI, name + ".xml"), animated_sprite("data/gfx/ui/%s.png" % name, BOX, BOX, "default", looks, 57))


def edit_handle():
    """The handle that map editing lays over every level box: red pencil
    corners and four small arrows that say it can be moved, the box itself
    showing through."""
    pic = Picture(BOX, BOX)
    red = (178, 52, 38)
    # Thick enough to show on the sea's view, where the map is a third of
    # its size.
    arm = 14
    for (cx, cy, dx, dy) in ((3, 3, 1, 1), (BOX - 3, 3, -1, 1), (3, BOX - 3, 1, -1), (BOX - 3, BOX - 3, -1, -1)):
        pic.paint(stroke_of([(cx + dx * arm, cy), (cx, cy), (cx, cy + dy * arm)], [3.4, 4.0, 3.4]), red)
    mid = BOX / 2.0
    for (tx, ty, ux, uy) in ((mid, 1, 0, 1), (mid, BOX - 1, 0, -1), (1, mid, 1, 0), (BOX - 1, mid, -1, 0)):
        # An arrowhead at the edge's middle, pointing out of the box.
        base = (tx + ux * 7, ty + uy * 7)
        side = (uy * 5, ux * 5)
        tip = hand_drawn(polygon([(tx, ty), (base[0] + side[0], base[1] + side[1]), (base[0] - side[0], base[1] - side[1])]), 91, 0.2)
        pic.paint(fill_of(tip), red)
    pic.save(os.path.join(UI, "map_unreachables.png"))


def boat():
    """The boat at the harbour, facing left and right."""
    w, h = 72, 58
    pic = Picture(w * 2, h)
    for column in range(2):
        left = column * w
        flip = -1 if column == 0 else 1

        def fx(x):
            return left + w / 2 + flip * (x - w / 2)
        hull = hand_drawn(polygon([(fx(8), 36), (fx(64), 36), (fx(54), 50), (fx(16), 50)]), 71 + column, 0.5)
        pic.paint(fill_of(hull), (150, 96, 56))
        inked(pic, hull, 71 + column, thickness=1.6)
        sail = hand_drawn(polygon([(fx(34), 6), (fx(34), 32), (fx(56), 32)]), 73 + column, 0.5)
        pic.paint(fill_of(sail), (250, 246, 232))
        inked(pic, sail, 73 + column, thickness=1.4)
        pic.paint(stroke_of([(fx(33), 4), (fx(33), 37)], [1.8, 1.8]), INK)
    pic.save(os.path.join(UI, "map_select_seastuff.png"))
    looks = [animation("swim_left", [rect_frame(0, 0, w, h, 100)]), animation("swim_right", [rect_frame(w, 0, w, h, 100)])]
    looks += [animation(look, [rect_frame(w, 0, w, h, 100)]) for look in ("default", "mouse_over", "mouse_out", "mouse_down", "mouse_up")]
    write(os.path.join(UI, "map_select_seastuff.xml"), animated_sprite("data/gfx/ui/map_select_seastuff.png", w, h, "default", looks, 57))
    # The sea picture that a harbour shows on hover.
    sea = Picture(96, 72)
    sea.paint(lambda x, y: 1.0, lambda x, y: mix((170, 206, 226), (120, 166, 198), y / 72.0))
    sea.paint(stroke_of([(10, 50), (25, 45), (40, 50), (55, 45), (70, 50), (85, 45)], [1.4] * 6), (255, 255, 255))
    sea.copy_cell(pic, w, 0, w, h, 12, 6)
    sea.save(os.path.join(UI, "sea_thumb.png"))


def arrow():
    pic = Picture(40, 52)
    shape = hand_drawn(polygon([(14, 4), (26, 4), (26, 28), (36, 28), (20, 48), (4, 28), (14, 28)]), 81, 0.6)
    pic.paint(shadow_of(shifted(shape, 1.5, 2.0), 1.6, 0.3), handdrawn.SHADOW)
    pic.paint(fill_of(shape), (236, 188, 64))
    inked(pic, shape, 81, thickness=1.8)
    pic.save(os.path.join(UI, "map_arrow.png"))
    write(os.path.join(UI, "map_arrow.xml"), plain_sprite("data/gfx/ui/map_arrow.png", 40, 52, 56))


def hover_card_and_text():
    w, h = 207, 159
    pic = Picture(w, h)
    draw_panel(pic, rounded_box(3, 3, w - 8, h - 8, 9), 91, (255, 252, 240), (238, 228, 200), 3, h - 8, thickness=1.8)
    pic.save(os.path.join(UI, "map_alt_background.png"))
    write(os.path.join(UI, "map_alt_background.xml"), plain_sprite("data/gfx/ui/map_alt_background.png", w, h, 53))
    # The name of the level under the pointer, on one line: wide enough for
    # the longest level name ("Round and Round") with room to spare, and tall
    # enough for the font's whole line, from its accents to the tails of p, y
    # and g (the regular font's cell of 40 pixels starts 2 pixels down).
    tw, th, top = 320, 48, 2
    plate = Picture(tw, th)
    draw_panel(plate, rounded_box(2, 2, tw - 6, th - 6, 10), 93, (255, 250, 232), (240, 226, 190), 2, th - 6, thickness=1.5)
    plate.save(os.path.join(UI, "map_alt_text_plate.png"))
    write(os.path.join(UI, "map_alt_text.xml"),
          "<Sprite type=\"sprite_text\">\n"
          "  <ImageRect x=\"0\" y=\"0\" w=\"%d\" h=\"%d\"/>\n"
          "  <Z>51</Z>\n"
          "  <Alpha>255</Alpha>\n"
          "  <FontStartPosition x=\"0\" y=\"%d\"/>\n"
          "  <FontRect x=\"0\" y=\"0\" w=\"%d\" h=\"%d\"/>\n"
          "  <Text></Text>\n"
          "  <BackdropFile>data/gfx/ui/map_alt_text_plate.png</BackdropFile>\n"
          "  <FontFile>data/fonts/quillo_font.ogf</FontFile>\n"
          "  <FontAlignment>center</FontAlignment>\n"
          "</Sprite>\n" % (tw, th, top, tw, th))


def big_star():
    w, h = 160, 152
    pic = Picture(w, h)
    shape = hand_drawn(polygon(star_points(80, 80, 72, 30)), 101, 1.0)
    pic.paint(glow(shape), (255, 236, 150))
    pic.paint(fill_of(shape), radial((255, 236, 120), (236, 170, 40), 70, 60, 80))
    inked(pic, shape, 101, thickness=2.4)
    pic.save(os.path.join(UI, "map_big_star.png"))
    write(os.path.join(UI, "map_big_star.xml"), plain_sprite("data/gfx/ui/map_big_star.png", w, h, 50))


def glow(shape):
    return handdrawn.glow_of(shape, 8.0, 0.5)


def flags():
    """Little pennants on a pin, one colour per kind of solution."""
    kinds = [("map_flag_single", (66, 130, 200)), ("map_flag_no_pins", (90, 160, 80)),
             ("map_flag_awesome", (210, 70, 60)), ("map_flag_all", (232, 176, 40))]
    for seed, (name, colour) in enumerate(kinds):
        w, h = 110, 100
        pic = Picture(w, h)
        pic.paint(stroke_of([(55, 92), (55, 30)], [1.8, 1.6]), INK)
        cloth = hand_drawn(polygon([(56, 30), (86, 40), (56, 52)]), 111 + seed, 0.5)
        pic.paint(fill_of(cloth), colour)
        inked(pic, cloth, 111 + seed, thickness=1.3)
        if name == "map_flag_all":
            pic.paint(fill_of(polygon(star_points(67, 41, 6, 2.5))), (255, 255, 255))
        pic.save(os.path.join(UI, name + ".png"))
        write(os.path.join(UI, name + ".xml"), plain_sprite("data/gfx/ui/%s.png" % name, w, h, 56))


def compass():
    """The island background: a compass rose in the sea at the top right,
    left of the wave there and away from the star counter, which stays in
    the screen's top left corner while the map scrolls."""
    pic = Picture(96, 96)
    ring = hand_drawn(disc(48, 48, 30), 121, 0.5)
    inked(pic, ring, 121, thickness=1.4)
    needle = hand_drawn(polygon([(48, 8), (56, 48), (48, 88), (40, 48)]), 122, 0.4)
    pic.paint(fill_of(needle), (236, 226, 200))
    inked(pic, needle, 122, thickness=1.5)
    pic.paint(fill_of(polygon([(48, 10), (55, 46), (41, 46)])), (186, 60, 48))
    pic.save(os.path.join(UI, "map_island1_background.png"))
    text = plain_sprite("data/gfx/ui/map_island1_background.png", 96, 96, 60, 800, 14)
    write(os.path.join(UI, "map_island1_background.xml"), text)


def hint_picture():
    w, h = HINT_W, HINT_H
    pic = Picture(w, h)
    draw_panel(pic, rounded_box(4, 4, w - 10, h - 10, 12), 131, (255, 251, 236), (240, 228, 196), 4, h - 10, thickness=2.0)
    # A pointer clicking a box, and the ball rolling to it.
    inked(pic, hand_drawn(rounded_box(40, 40, 40, 40, 6), 132, 0.4), 132)
    pic.paint(fill_of(hand_drawn(disc(150, 62, 14), 133, 0.4)), (206, 70, 50))
    pic.paint(stroke_of([(170, 62), (200, 58), (230, 64), (260, 60)], [1.2, 2.0, 2.0, 1.2]), INK)
    pic.paint(fill_of(polygon([(262, 50), (280, 60), (262, 70)])), INK)
    pointer = hand_drawn(polygon([(60, 52), (60, 82), (68, 74), (74, 88), (79, 86), (73, 72), (84, 72)]), 134, 0.3)
    pic.paint(fill_of(pointer), (255, 255, 255))
    inked(pic, pointer, 134, thickness=1.4)
    pic.save(os.path.join(TUTORIALS, "map_hint_first_visit.png"))
    write(os.path.join(TUTORIALS, "map_hint_first_visit.xml"),
          plain_sprite("data/tutorials/map_hint_first_visit.png", w, h, HINT_Z, *HINT_AT))


def main():
    os.makedirs(UI, exist_ok=True)
    os.makedirs(MAP, exist_ok=True)
    os.makedirs(TUTORIALS, exist_ok=True)
    level_list()
    map_data()
    cameras()
    colours()
    scenery()
    scenery2()
    map_hints()
    ball()
    level_box("map_select_empty", (255, 252, 240), (236, 226, 198), "tick")
    level_box("map_select_filled", (255, 246, 214), (246, 214, 150), "dot")
    level_box("map_select_unreachable", (226, 222, 214), (204, 198, 188), "lock")
    edit_handle()
    boat()
    arrow()
    hover_card_and_text()
    big_star()
    flags()
    compass()
    hint_picture()
    if "--no-background" not in sys.argv:
        map_background()


if __name__ == "__main__":
    main()
