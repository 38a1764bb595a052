#!/usr/bin/env python3
"""Writes the data files of a level's look: the drawings of the ball and
the star for level thumbnails, the colour schemes of the player's hand-drawn strokes,
and the camera targets of the main menu and the level editor.

Writes, relative to the repository root:
  data/gfx/drawing_thestar.xml, data/gfx/drawing_theball.xml
      drawing collections ("DrawingData"): the star and the ball drawn with
      the hand-drawn brush, placed so that the collection's top-left corner is
      the top-left corner of the sprite they stand for
  data/gfx/game_colors.xml, data/editor/editor_colors.xml
      colour schemes ("ColorScheme") of the game and of the editor
  data/gfx/mainmenu_camera_start.xml, data/gfx/mainmenu_camera_ani.xml
      where the menu's camera starts and where it drifts to
  data/editor/camera_editor.xml, data/editor/camera_playable.xml
      the editor's view with its toolbars below the level, and the view of
      a test play

Run from anywhere: python3 tools/gfx/make_level_data.py
"""

import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, HERE)
sys.path.insert(0, os.path.join(HERE, "..", "paint"))

import handdrawn  # noqa: E402
import levelshapes  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
GFX = os.path.join(ROOT, "data", "gfx")
EDITOR = os.path.join(ROOT, "data", "editor")

DRAW_DATA_VERSION = "1.3.1"
BRUSH = "data/gfx/quillo_brush.xml"
# The drawings are laid out in screen pixels; the sprite's top-left corner
# stands here. Its place does not matter (the game moves the drawing onto
# the sprite), only that it is the drawing's top-left.
ORIGIN = (100, 100)
# Half the width of a hand-drawn line: the outline runs this far inside the
# sprite's edge, so that the drawn line ends where the picture does.
HAND_DRAWN_HALF = 5.0

# The player's hand-drawn colours: strong colours that read on light paper and keep
# clear of the ball's red and the stars' gold.
GAME_COLOURS = [
    (38, 84, 170),      # ink blue
    (46, 128, 62),      # forest green
    (122, 62, 148),     # plum
    (196, 94, 22),      # burnt orange
    (24, 128, 136),     # teal
    (84, 62, 46),       # walnut
]
# The editor draws a level's ground and scenery: earthy pencils.
EDITOR_COLOURS = [
    (58, 52, 48),       # graphite
    (120, 84, 50),      # earth
    (70, 120, 48),      # grass
    (62, 88, 128),      # slate
    (160, 72, 48),      # brick
]


def number(value):
    """A float as a C++ stream writes it by default (six significant
    digits)."""
    text = "%g" % value
    return "0" if text == "-0" else text


def colour_element(name, colour, indent):
    r, g, b, a = colour
    return '%s<%s r="%d" g="%d" b="%d" a="%d" _hex="%02X%02X%02X%02X"/>' % (indent, name, r, g, b, a, b, g, r, a)


def points_text(points):
    """Outline points as x,y; pairs, leaving out a point closer than one
    pixel to the one written before it, as the game writes them."""
    parts = []
    last = (0.0, 0.0)
    for x, y in points:
        if (x - last[0]) ** 2 + (y - last[1]) ** 2 < 1.0:
            continue
        parts.append("%s,%s;" % (number(x), number(y)))
        last = (x, y)
    return "".join(parts)


def draw_data(points, colour, centre, indent="\t"):
    lines = ['%s<DrawData version="%s" is_erasable="1">' % (indent, DRAW_DATA_VERSION),
             colour_element("Color", colour, indent + "\t"),
             "%s\t<BrushFile>%s</BrushFile>" % (indent, BRUSH),
             '%s\t<CenterPoint x="%d" y="%d"/>' % (indent, centre[0], centre[1]),
             "%s\t<Points>" % indent,
             "%s\t\t<DrawData>%s</DrawData>" % (indent, points_text(points)),
             "%s\t</Points>" % indent,
             "%s\t<UncompressedPoints>" % indent,
             "%s\t\t<Vertices></Vertices>" % indent,
             "%s\t</UncompressedPoints>" % indent,
             "%s</DrawData>" % indent]
    return lines


def drawing_collection(members):
    """A "DrawingData" element holding a collection. Its first member is a
    single invisible point at the sprite's top-left corner (as the game's
    own eraser points widen a drawing), so that the collection's top-left
    is the sprite's."""
    lines = ["<DrawingData>", '\t<MoveBy x="0" y="0"/>']
    lines.extend(draw_data([(float(ORIGIN[0]), float(ORIGIN[1]))], (0, 0, 0, 0), ORIGIN))
    for points, colour, centre in members:
        lines.extend(draw_data(points, colour, centre))
    lines.append("</DrawingData>")
    return "\n".join(lines) + "\n"


def hand(points, rng, amount):
    """The points as a hand draws them: a slow drift and a little tremor."""
    drift_x = rng.uniform(0, 6.28)
    drift_y = rng.uniform(0, 6.28)
    out = []
    for i, (x, y) in enumerate(points):
        out.append((round(x + amount * math.sin(0.21 * i + drift_x) + rng.uniform(-0.25, 0.25), 2),
                    round(y + amount * math.sin(0.17 * i + drift_y) + rng.uniform(-0.25, 0.25), 2)))
    return out


def along_polygon(corners, step, overshoot):
    """Points every step pixels round the closed polygon, running on past
    the start by overshoot corners, as a stroke that closes on itself."""
    points = []
    count = len(corners)
    for i in range(count + overshoot):
        (ax, ay), (bx, by) = corners[i % count], corners[(i + 1) % count]
        n = max(1, int(math.hypot(bx - ax, by - ay) / step))
        for k in range(n):
            t = k / float(n)
            points.append((ax + (bx - ax) * t, ay + (by - ay) * t))
    return points


def make_star_drawing():
    rng = random.Random(34)
    cx, cy = levelshapes.STAR_CENTRE
    cx += ORIGIN[0]
    cy += ORIGIN[1]
    outer = levelshapes.STAR_OUTER - HAND_DRAWN_HALF
    inner = levelshapes.STAR_INNER - HAND_DRAWN_HALF * 0.45
    corners = handdrawn.star_points(cx, cy, outer, inner)
    outline = hand(along_polygon(corners, 3.0, 1), rng, 0.6)
    centre = (int(cx), int(cy))
    text = drawing_collection([(outline, (230, 160, 26, 255), centre)])
    handdrawn.write_text(GFX, "drawing_thestar.xml", text)


def make_ball_drawing():
    rng = random.Random(35)
    c = levelshapes.BALL_CELL / 2.0
    cx, cy = c + ORIGIN[0], c + ORIGIN[1]
    radius = levelshapes.BALL_RADIUS - HAND_DRAWN_HALF
    circle = [(cx + radius * math.cos(a), cy + radius * math.sin(a))
              for a in [math.radians(200 + 380 * i / 64.0) for i in range(65)]]
    # The ball's swirl, as the sprite has it.
    swirl = [(cx + 0.9 * radius * math.cos(a), cy + 0.45 * radius * math.sin(2.0 * a))
             for a in [math.pi * (1.0 + i / 24.0) for i in range(25)]]
    centre = (int(cx), int(cy))
    text = drawing_collection([(hand(circle, rng, 0.6), (206, 66, 46, 255), centre),
                               (hand(swirl, rng, 0.4), (250, 226, 190, 255), centre)])
    handdrawn.write_text(GFX, "drawing_theball.xml", text)


def colour_scheme(colours):
    lines = ["<ColorScheme>", "\t<CurrentColor>0</CurrentColor>"]
    lines.extend(colour_element("Color", colour + (255,), "\t") for colour in colours)
    lines.append("</ColorScheme>")
    return "\n".join(lines) + "\n"


def camera_target(angle, scale, offset, filters):
    """A camera target: filters are the easing codes of the angle, the zoom
    and the offset (1 eases in and out, 0 is linear)."""
    return "\n".join([
        '<CameraTarget angle_filter="%d" scale_filter="%d" offset_filter="%d">' % filters,
        "\t<Angle>%s</Angle>" % number(angle),
        "\t<Scale>%s</Scale>" % number(scale),
        '\t<Offset x="%s" y="%s"/>' % (number(offset[0]), number(offset[1])),
        "</CameraTarget>"]) + "\n"


# The editor's toolbars lie in the scene below the level, down to y 880;
# the editor's view shows the scene from y 0 to there: zoom 768 / 880 about
# the display's centre, with the offset that puts y 0 at the top.
EDITOR_ZOOM = 0.87
EDITOR_OFFSET = (512.0, round(384.0 * EDITOR_ZOOM))


def main():
    os.makedirs(GFX, exist_ok=True)
    os.makedirs(EDITOR, exist_ok=True)
    make_star_drawing()
    make_ball_drawing()
    handdrawn.write_text(GFX, "game_colors.xml", colour_scheme(GAME_COLOURS))
    handdrawn.write_text(EDITOR, "editor_colors.xml", colour_scheme(EDITOR_COLOURS))
    # The menu's scene drifts slowly closer over half a minute.
    handdrawn.write_text(GFX, "mainmenu_camera_start.xml", camera_target(0.0, 1.0, (512.0, 384.0), (0, 0, 0)))
    handdrawn.write_text(GFX, "mainmenu_camera_ani.xml", camera_target(-0.02, 1.08, (528.0, 376.0), (1, 1, 1)))
    handdrawn.write_text(EDITOR, "camera_editor.xml", camera_target(0.0, EDITOR_ZOOM, EDITOR_OFFSET, (1, 1, 1)))
    handdrawn.write_text(EDITOR, "camera_playable.xml", camera_target(0.0, 1.0, (512.0, 384.0), (1, 1, 1)))


if __name__ == "__main__":
    main()
