#!/usr/bin/env python3
"""Draws the island map's star counter and the big star that flies into it.

The counter sits in the top-left corner of the screen: a small gold star
centred near (30, 30) and, beside it, a paper tag on which the text sprite
writes "x " and the player's star total in the game's font. The big star is
the picture that flies from a collected star to the counter, swelling on its
way, and that pulses over the counter when it arrives. It is drawn a little
below the middle of its picture: the counter places it by the point (33, 56)
and swells it from its top-left corner, so that low star stays nearer the
counter while it grows.

Writes, relative to the repository root:
  data/gfx/ui/small_display_star.png, .xml   the counter's star
  data/gfx/ui/small_display_back.png         the tag behind the number
  data/gfx/ui/small_display_text.xml         the number: a text sprite in
                                             data/fonts/quillo_font.ogf
  data/gfx/big_star.png, big_star.xml        the flying star, 66 x 63

Run from anywhere: python3 tools/ui/make_star_counter.py
Only the standard library is used.
"""

import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "paint"))

from handdrawn import (Picture, fill_of, glow_of, grown, hand_drawn, hatch_of, inked, draw_panel,  # noqa: E402
                       polygon, radial, rounded_box, scaled_coverage, star_points, stroke_of)
import handdrawn  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
GFX = os.path.join(ROOT, "data", "gfx")
UI = os.path.join(GFX, "ui")

GOLD_LIGHT = (255, 238, 138)
GOLD = (250, 200, 58)
GOLD_DEEP = (222, 142, 30)
TAG_TOP = (250, 246, 232)
TAG_BOTTOM = (232, 222, 196)

# Depths: lower is nearer. The counter lies over the map (its pictures from
# 40 on) and the level, but behind the in-game menu's darkening (27) and its
# faders (26); the flying stars are in front of it. A pinned counter is
# moved to 1 by the game.
COUNTER_Z = 30
BIG_STAR_Z = 2

STAR_SIZE = (44, 42)
STAR_POSITION = (8, 9)
TAG_RECT = (50, 10, 92, 44)
BIG_STAR_SIZE = (66, 63)
BIG_STAR_CENTRE = (33, 36)


def draw_star(picture, cx, cy, outer, inner, seed, glow=0.0):
    """A gold star lit from the top left, with a bevel on its tips, a little
    pencil shade and the wobbling ink line."""
    corners = star_points(cx, cy, outer, inner)
    body = hand_drawn(grown(polygon(corners), 1.2), seed, 0.35)
    if glow:
        picture.paint(glow_of(body, outer * 0.22, glow), (255, 214, 90))
    picture.paint(fill_of(body), radial(GOLD_LIGHT, GOLD, cx - outer * 0.35, cy - outer * 0.45, outer * 1.3, 3.0, seed))
    tips = corners[0::2]
    for i, (tx, ty) in enumerate(tips):
        left_inner = corners[(2 * i - 1) % len(corners)]
        facet = polygon([(cx, cy), (tx, ty), left_inner])
        picture.paint(lambda x, y, facet=facet: 0.28 * fill_of(facet)(x, y) * fill_of(body)(x, y), GOLD_DEEP)
    picture.paint(scaled_coverage(hatch_of(grown(body, -2.0), -0.9, 3.4, seed + 1.0, 0.8), 0.16), (170, 96, 20))
    ridges = [stroke_of([(cx, cy), (cx + 0.7 * (tx - cx), cy + 0.7 * (ty - cy))], [1.0, 0.4]) for tx, ty in tips]
    picture.paint(lambda x, y: 0.28 * max(r(x, y) for r in ridges), (150, 84, 20))
    inked(picture, body, seed, thickness=1.4 + outer / 40.0)


def plain_sprite(image, x, y, width, height, z):
    return "\n".join(['<Sprite type="sprite_base">',
                      "  <ImageFilename>%s</ImageFilename>" % image,
                      '  <ImageRect x="%d" y="%d" w="%d" h="%d"/>' % (x, y, width, height),
                      "  <Z>%d</Z>" % z,
                      "  <Alpha>255</Alpha>",
                      "</Sprite>"]) + "\n"


def make_counter_star():
    w, h = STAR_SIZE
    picture = Picture(w, h)
    draw_star(picture, w / 2.0, h / 2.0 + 1.5, 19.0, 8.0, 41)
    picture.save(os.path.join(UI, "small_display_star.png"))
    handdrawn.write_text(UI, "small_display_star.xml",
                         plain_sprite("data/gfx/ui/small_display_star.png", STAR_POSITION[0], STAR_POSITION[1], w, h,
                                      COUNTER_Z))


def make_counter_text():
    x, y, w, h = TAG_RECT
    picture = Picture(w, h)
    body = rounded_box(2.0, 2.0, w - 5.0, h - 5.0, 7.0)
    draw_panel(picture, body, 43, TAG_TOP, TAG_BOTTOM, 2.0, h - 5.0)
    picture.save(os.path.join(UI, "small_display_back.png"))
    # The text sprite lays its backdrop at its own place, one step behind
    # it; the number is written from the font start inside the tag.
    text = "\n".join(['<Sprite type="sprite_text">',
                      '  <ImageRect x="%d" y="%d" w="%d" h="%d"/>' % (x, y, w + 1, h),
                      "  <Z>%d</Z>" % COUNTER_Z,
                      "  <Alpha>255</Alpha>",
                      '  <FontStartPosition x="12" y="1"/>',
                      '  <FontRect x="12" y="1" w="%d" h="%d"/>' % (w - 18, h - 4),
                      "  <Text>x 0</Text>",
                      "  <FontFile>data/fonts/quillo_font.ogf</FontFile>",
                      "  <FontAlignment>left</FontAlignment>",
                      "  <BackdropFile>data/gfx/ui/small_display_back.png</BackdropFile>",
                      "</Sprite>"]) + "\n"
    handdrawn.write_text(UI, "small_display_text.xml", text)


def make_big_star():
    w, h = BIG_STAR_SIZE
    picture = Picture(w, h)
    cx, cy = BIG_STAR_CENTRE
    draw_star(picture, cx, cy, 25.0, 10.5, 47, glow=0.5)
    picture.save(os.path.join(GFX, "big_star.png"))
    handdrawn.write_text(GFX, "big_star.xml", plain_sprite("data/gfx/big_star.png", 0, 0, w, h, BIG_STAR_Z))


def main():
    os.makedirs(UI, exist_ok=True)
    make_counter_star()
    make_counter_text()
    make_big_star()


if __name__ == "__main__":
    main()
