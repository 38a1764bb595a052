#!/usr/bin/env python3
"""Draws the credits: a few hand-lettered cards that the slide show shows one
after the other, and the slide-show file that names them.

Writes, relative to the repository root:
  data/gfx/credits/credits_NN.png/.xml  one card per slide (720 x 440),
                                        placed in the middle of the screen
  data/gfx/credits.xml                  the slide show: the cards in order,
                                        then back to the options box

The lettering is the game's stroke font (tools/paint/strokefont.py) drawn
with a pen that presses and lifts, on the paper card of the pop-up boxes.

Run from anywhere: python3 tools/ui/make_credits.py
Only the standard library is used.
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "paint"))

from handdrawn import INK, Picture, draw_panel, hand_drawn, ink_of, rounded_box, stroke_of  # noqa: E402
from strokefont import glyph_for_code  # noqa: E402
import handdrawn  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "data", "gfx", "credits")
PREFIX = "data/gfx/credits/"

CARD_W, CARD_H = 720, 440
# In the middle of the 1024 x 768 screen, in front of the game and its
# pop-up boxes (smaller depths are drawn in front).
CARD_X, CARD_Y = (1024 - CARD_W) // 2, (768 - CARD_H) // 2
CARD_Z = 20
SLIDE_TIME = 3500
COMMAND_AT_END = "Game::OpenPopUp(popup_options)"

TITLE_INK = (52, 44, 92)
ACCENT = (220, 150, 60)

# Each slide: lines of (text, font unit in pixels, colour), centred, from
# the top down.
SLIDES = [
    [("Quillomat", 11.0, TITLE_INK),
     ("", 3.0, INK),
     ("a game of drawn things", 4.2, INK),
     ("that roll, swing and fly", 4.2, INK)],
    [("Made by", 7.0, TITLE_INK),
     ("", 2.0, INK),
     ("the Quillomat team", 4.6, INK),
     ("", 1.5, INK),
     ("game, engine and levels", 3.4, INK),
     ("pictures, font and sounds", 3.4, INK),
     ("all drawn here, by hand and by script", 3.4, INK)],
    [("Thanks", 7.0, TITLE_INK),
     ("", 2.0, INK),
     ("to SDL, libpng, zlib, libcurl,", 3.6, INK),
     ("Mesa and GLEW", 3.6, INK),
     ("", 1.5, INK),
     ("and to you, for playing!", 4.6, TITLE_INK)],
]


def lettering(text, unit):
    """The strokes of a text in pixels from its top left corner, and its
    width."""
    x = 0.0
    strokes = []
    for ch in text:
        glyph = glyph_for_code(ord(ch))
        if glyph is None:
            continue
        advance, glyph_strokes = glyph
        for stroke in glyph_strokes:
            strokes.append([(x + px * unit, py * unit) for px, py in stroke])
        x += (advance + 1.3) * unit
    return strokes, max(0.0, x - 1.3 * unit)


def paint_stroke(picture, points, widths, colour):
    """Paints one pen stroke, looking only at the pixels near it."""
    reach = max(widths) + 2.0
    left = int(min(x for x, _ in points) - reach)
    right = int(max(x for x, _ in points) + reach) + 1
    top = int(min(y for _, y in points) - reach)
    bottom = int(max(y for _, y in points) + reach) + 1
    picture.paint(stroke_of(points, widths), colour, left=left, top=top, right=right, bottom=bottom)


def write_line(picture, text, unit, colour, top, rng, underline=False):
    strokes, width = lettering(text, unit)
    left = (CARD_W - width) / 2.0
    pen = max(1.3, unit * 0.34)
    if underline:
        y = top + 7.9 * unit
        points = [(left - 8 + i * (width + 16) / 16.0, y + rng.uniform(-1.0, 1.0)) for i in range(17)]
        paint_stroke(picture, points, [1.0 + 0.9 * math.sin(i * 0.6) ** 2 for i in range(17)], ACCENT)
    for stroke in strokes:
        points = [(left + x + rng.uniform(-0.25, 0.25) * unit / 4.0, top + y + rng.uniform(-0.25, 0.25) * unit / 4.0)
                  for x, y in stroke]
        if len(points) == 1:
            points.append((points[0][0] + 0.1, points[0][1] + 0.1))
        widths = [pen * (0.8 + 0.4 * math.sin(i * 1.3 + len(text)) ** 2) for i in range(len(points))]
        paint_stroke(picture, points, widths, colour)


def make_slide(index, lines):
    picture = Picture(CARD_W, CARD_H)
    body = rounded_box(6.5, 6.5, CARD_W - 16.0, CARD_H - 16.0, 24.0)
    draw_panel(picture, body, 300 + index, (253, 249, 236), (236, 226, 198), 6.5, CARD_H - 16.0, thickness=2.4)
    inner = hand_drawn(rounded_box(20.5, 20.5, CARD_W - 44.0, CARD_H - 44.0, 16.0), 310 + index, 0.8)
    picture.paint(lambda x, y: 0.28 * ink_of(inner, 320 + index, 1.0)(x, y), INK)

    # Lines are 10 font units apart (capitals are 7 tall, descenders 9.5).
    height = sum(10.0 * unit for _, unit, _ in lines)
    top = (CARD_H - height) / 2.0 + 4.0
    rng = random.Random(330 + index)
    for number, (text, unit, colour) in enumerate(lines):
        if text:
            write_line(picture, text, unit, colour, top, rng, underline=number == 0)
        top += 10.0 * unit

    name = "credits_%02d" % (index + 1)
    picture.save(os.path.join(OUT, name + ".png"))
    sprite = "\n".join(['<Sprite type="sprite_base">',
                        "  <ImageFilename>%s</ImageFilename>" % (PREFIX + name + ".png"),
                        '  <ImageRect x="%d" y="%d" w="%d" h="%d"/>' % (CARD_X, CARD_Y, CARD_W, CARD_H),
                        "  <Z>%d</Z>" % CARD_Z,
                        "  <Alpha>255</Alpha>",
                        "</Sprite>"]) + "\n"
    handdrawn.write_text(OUT, name + ".xml", sprite)
    return PREFIX + name + ".xml"


def main():
    os.makedirs(OUT, exist_ok=True)
    files = [make_slide(index, lines) for index, lines in enumerate(SLIDES)]
    show = ["<SlideShow>", "  <CommandAtEnd>%s</CommandAtEnd>" % COMMAND_AT_END]
    show.extend('  <Slide filename="%s" wait_time="%d"/>' % (name, SLIDE_TIME) for name in files)
    show.append("</SlideShow>")
    handdrawn.write_text(os.path.join(ROOT, "data", "gfx"), "credits.xml", "\n".join(show) + "\n")


if __name__ == "__main__":
    main()
