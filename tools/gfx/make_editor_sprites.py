#!/usr/bin/env python3
"""Draws the level editor's handles and force arrows and writes their sprite
files, in the hand-drawn look of the level pictures.

Writes, relative to the repository root, under data/gfx/:
  forcearrow.png, forcearrow.xml      a new force arrow, before its length is
                                      first changed
  forcearrow_01 ... forcearrow_10 .png/.xml
                                      the arrows by length, shortest first;
                                      each turns about its tail (the force's
                                      position), pointing along +x at angle 0
  editor/center_point.png/.xml        the selection's centre handle
  editor/rotation_point.png/.xml      the selection's rotation handle:
                                      "mouse_out" and "mouse_over"

The game picks arrow NN for a strength L when L x 40 - 10 falls in its band
(below 117, 117..137, ... 270 and above); each picture is about as long as
the middle of its band, so that the tip sits near the force's true end
(40 pixels per unit).

Run from anywhere: python3 tools/gfx/make_editor_sprites.py
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "paint"))

from handdrawn import (SHADOW, Picture, animated_sprite, animation, disc, ellipse, fill_of, hand_drawn,  # noqa: E402
                       inked, polygon, radial, rect_frame, scaled_coverage, shadow_of, shifted, soft_fill_of,
                       stroke_of, subtract, union)
import handdrawn  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
GFX = os.path.join(ROOT, "data", "gfx")
EDITOR = os.path.join(GFX, "editor")

# The editor's marks lie over the level: arrows over bodies and pins, the
# selection's handles over everything but the pointer.
ARROW_Z = 80
HANDLE_Z = 10

ARROW_RED = (226, 86, 52)
ARROW_DEEP = (150, 44, 28)
NEW_ARROW = (236, 150, 48)
NEW_ARROW_DEEP = (164, 92, 24)
HANDLE_BLUE = (86, 140, 224)
HANDLE_BLUE_DEEP = (40, 74, 150)
HANDLE_GLOW = (255, 214, 90)
HANDLE_GLOW_DEEP = (196, 130, 30)
CREAM = (250, 238, 208)

ARROW_HEIGHT = 30
# The tail's centre in the picture: the force's position.
TAIL_X = 6
# Picture lengths of arrows 01 to 10.
ARROW_LENGTHS = [100, 127, 148, 168, 189, 208, 226, 244, 261, 280]


def write_sprite(folder, name, text):
    handdrawn.write_text(folder, name, text)


def arrow_sprite(image, width, height, z):
    """A one-look sprite that turns about the arrow's tail."""
    lines = ['<Sprite type="sprite_base">',
             "  <ImageFilename>%s</ImageFilename>" % image,
             '  <ImageRect x="0" y="0" w="%d" h="%d"/>' % (width, height),
             '  <CenterPoint x="%d" y="%d"/>' % (TAIL_X, height // 2),
             "  <Z>%d</Z>" % z,
             "  <Alpha>255</Alpha>",
             "</Sprite>"]
    return "\n".join(lines) + "\n"


def shaft_of(mid, head_back):
    """The shaft: a bar 7 pixels high from the tail to the head (a signed
    distance, as the other shapes)."""
    def distance(x, y):
        across = abs(y - mid) - 3.5
        if x < TAIL_X:
            return max(TAIL_X - x, across)
        if x > head_back + 2.0:
            return max(x - head_back - 2.0, across)
        return across
    return distance


def draw_arrow(length, colours, seed):
    light, deep = colours
    picture = Picture(length, ARROW_HEIGHT)
    mid = ARROW_HEIGHT / 2.0
    head_length = min(26.0, length * 0.3)
    head_back = length - 2.5 - head_length
    # A round tail, the shaft and a broad head, drawn as one shape so the
    # ink runs round it all.
    tail = disc(TAIL_X, mid, 5.0)
    head = polygon([(head_back, mid - 11.0), (length - 2.5, mid), (head_back, mid + 11.0),
                    (head_back + 4.0, mid)])
    arrow = hand_drawn(union(tail, shaft_of(mid, head_back), head), seed, 0.35)
    picture.paint(shadow_of(shifted(arrow, 1.5, 2.0), 1.5, 0.30), SHADOW)
    picture.paint(fill_of(arrow), radial(light, deep, length * 0.35, mid - 6.0, length * 0.8, 2.0, seed))
    # A light streak along the shaft, as on the ball and the pins.
    picture.paint(scaled_coverage(soft_fill_of(ellipse(length * 0.45, mid - 1.6, length * 0.3, 1.1), 0.8), 0.55),
                  (255, 255, 255))
    # The tail's mark: the point where the force acts.
    picture.paint(fill_of(disc(TAIL_X, mid, 2.0)), CREAM)
    inked(picture, arrow, seed, thickness=1.3, pencil=0.18)
    return picture


def make_arrows():
    for index, length in enumerate(ARROW_LENGTHS):
        name = "forcearrow_%02d" % (index + 1)
        picture = draw_arrow(length, (ARROW_RED, ARROW_DEEP), 301 + index)
        picture.save(os.path.join(GFX, name + ".png"))
        write_sprite(GFX, name + ".xml", arrow_sprite("data/gfx/%s.png" % name, length, ARROW_HEIGHT, ARROW_Z))
    # A new arrow is strength 5; its own colour says it was just placed.
    picture = draw_arrow(ARROW_LENGTHS[4], (NEW_ARROW, NEW_ARROW_DEEP), 330)
    picture.save(os.path.join(GFX, "forcearrow.png"))
    write_sprite(GFX, "forcearrow.xml", arrow_sprite("data/gfx/forcearrow.png", ARROW_LENGTHS[4], ARROW_HEIGHT, ARROW_Z))


CENTRE_CELL = 22
ROTATION_CELL = 26


def draw_centre_handle():
    c = CENTRE_CELL / 2.0
    picture = Picture(CENTRE_CELL, CENTRE_CELL)
    ring = hand_drawn(subtract(disc(c, c, 7.5), disc(c, c, 4.0)), 401, 0.2)
    picture.paint(shadow_of(shifted(ring, 1.2, 1.5), 1.3, 0.3), SHADOW)
    picture.paint(fill_of(ring), radial(HANDLE_BLUE, HANDLE_BLUE_DEEP, c - 3, c - 3, 10.0, 1.5, 401))
    picture.paint(stroke_of([(c - 3.0, c), (c + 3.0, c)], [1.2, 1.2]), HANDLE_BLUE_DEEP)
    picture.paint(stroke_of([(c, c - 3.0), (c, c + 3.0)], [1.2, 1.2]), HANDLE_BLUE_DEEP)
    inked(picture, ring, 401, thickness=1.1, pencil=0.15)
    return picture


def draw_rotation_handle(lit):
    c = ROTATION_CELL / 2.0
    light, deep = (HANDLE_GLOW, HANDLE_GLOW_DEEP) if lit else (HANDLE_BLUE, HANDLE_BLUE_DEEP)
    picture = Picture(ROTATION_CELL, ROTATION_CELL)
    knob = hand_drawn(disc(c, c, 8.5 if lit else 7.5), 411, 0.25)
    picture.paint(shadow_of(shifted(knob, 1.3, 1.6), 1.4, 0.32), SHADOW)
    picture.paint(fill_of(knob), radial(light, deep, c - 3, c - 3.5, 12.0, 1.5, 411))
    # A curved arrow round the knob's middle: this one turns.
    turn = stroke_of([(c - 3.6, c + 1.8), (c - 3.4, c - 1.6), (c - 1.2, c - 3.6), (c + 1.8, c - 3.4),
                      (c + 3.6, c - 1.2)], [1.0, 1.1, 1.1, 1.1, 1.0])
    tip = polygon([(c + 2.0, c - 0.6), (c + 5.4, c - 0.2), (c + 4.4, c - 3.6)])
    picture.paint(turn, CREAM)
    picture.paint(fill_of(tip), CREAM)
    inked(picture, knob, 411, thickness=1.1, pencil=0.15)
    return picture


def make_handles():
    os.makedirs(EDITOR, exist_ok=True)
    draw_centre_handle().save(os.path.join(EDITOR, "center_point.png"))
    write_sprite(EDITOR, "center_point.xml",
                 handdrawn.plain_sprite("data/gfx/editor/center_point.png", CENTRE_CELL, CENTRE_CELL, HANDLE_Z))

    sheet = Picture(ROTATION_CELL * 2, ROTATION_CELL)
    for i, lit in enumerate((False, True)):
        sheet.copy_cell(draw_rotation_handle(lit), 0, 0, ROTATION_CELL, ROTATION_CELL, i * ROTATION_CELL, 0)
    sheet.save(os.path.join(EDITOR, "rotation_point.png"))
    write_sprite(EDITOR, "rotation_point.xml", animated_sprite(
        "data/gfx/editor/rotation_point.png", ROTATION_CELL, ROTATION_CELL, "mouse_out",
        [animation("mouse_out", [rect_frame(0, 0, ROTATION_CELL, ROTATION_CELL, 100)]),
         animation("mouse_over", [rect_frame(ROTATION_CELL, 0, ROTATION_CELL, ROTATION_CELL, 100)])],
        z=HANDLE_Z))


def main():
    make_arrows()
    make_handles()


if __name__ == "__main__":
    main()
