#!/usr/bin/env python3
"""Draws the tutorial pages that a level shows over the play field.

Each page is a card of paper with a soft shadow, a small picture of what to
do and a line or two hand-lettered in the game's own stroke font: drawn on
its own paper, a page reads over any level. The card sits in the upper
middle of the screen, where the player seldom draws, and in front of the
level but behind the pointer and the fade to black.

Writes, relative to the repository root, under data/tutorials/:
  text_draw_a_box, text_use_right_click, text_use_esc_to,
  text_use_spacebar_to .png/.xml   the four pages of the draw-a-box tutorial
  text_draw_a_pin, text_draw_a_rope, text_click_the_ball .png/.xml
                                   pages of the pins-and-ropes tutorial
  text_draw_to_open_the_door, text_ramp_from_the_pin,
  text_draw_to_open_the_gate .png/.xml
                                   the pages of the trap door, the ramp on
                                   the pin and the magic gate, tricks that
                                   a level alone does not show
  tutorial_pins_and_ropes.xml, tutorial_trap_door.xml,
  tutorial_ramp_from_the_pin.xml, tutorial_magic_gate.xml
                                   those tutorials ("TutorialGeneric")

Run from anywhere: python3 tools/ui/make_tutorial_pages.py
Only the standard library is used.
"""

import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "paint"))

from handdrawn import (INK, Picture, capsule, disc, draw_panel, fill_of, hand_drawn, inked,  # noqa: E402
                       radial, rounded_box, segment_distance, clamp01)
import handdrawn  # noqa: E402
from strokefont import glyph_for_code  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "data", "tutorials")

PAGE_W = 560
PAGE_H = 150
# Centred in the upper part of the 1024 x 768 screen.
PAGE_X = (1024 - PAGE_W) // 2
PAGE_Y = 70
# Lower is nearer: in front of the level's pieces and drawings (80 and
# above), behind the in-game menu's darkening (26 and 27), so that a page
# shown when the menu opens is darkened with the level instead of lying over
# the menu, and behind the kick bar, the fade to black and the pointer.
PAGE_Z = 28

CARD_TOP = (252, 249, 238)
CARD_BOTTOM = (238, 229, 206)
LETTER_INK = (38, 42, 66)
ACCENT = (190, 60, 40)
KEY_TOP = (250, 250, 246)
KEY_BOTTOM = (214, 212, 204)

PICTURE_BOX = (18, 18, 130, 114)   # left, top, width, height of the picture
TEXT_LEFT = 168


# --- lettering ---------------------------------------------------------------

def text_width(text, unit):
    width = 0.0
    for ch in text:
        glyph = glyph_for_code(ord(ch))
        width += (glyph[0] if glyph else 3.0) * unit + 0.9 * unit
    return width


def letter(picture, text, left, top, unit, seed, ink=LETTER_INK, pen=1.5):
    """Writes text with the stroke font, capitals unit * 7 pixels tall, each
    point nudged a little as a hand would."""
    rng = random.Random(seed)
    x = left
    for ch in text:
        glyph = glyph_for_code(ord(ch))
        if glyph is None:
            x += 3.0 * unit
            continue
        advance, strokes = glyph
        segments = []
        for stroke in strokes:
            points = [(x + px * unit + rng.uniform(-0.3, 0.3), top + py * unit + rng.uniform(-0.3, 0.3))
                      for px, py in stroke]
            radius = pen * rng.uniform(0.92, 1.1)
            segments.extend((a, b, radius) for a, b in zip(points, points[1:]))
        if segments:
            xs = [p for (a, b, _) in segments for p in (a[0], b[0])]
            ys = [p for (a, b, _) in segments for p in (a[1], b[1])]
            bounds = dict(left=int(min(xs) - pen - 2), top=int(min(ys) - pen - 2),
                          right=int(max(xs) + pen + 3), bottom=int(max(ys) + pen + 3))

            def coverage(px, py, segments=segments):
                best = 0.0
                for (a, b, radius) in segments:
                    d = segment_distance(px, py, a[0], a[1], b[0], b[1])[0]
                    best = max(best, radius + 0.5 - d)
                return clamp01(best) * (0.86 + 0.14 * math.sin(0.9 * px + 1.3 * py))
            picture.paint(coverage, ink, **bounds)
        x += advance * unit + 0.9 * unit


def write_lines(picture, lines, seed):
    """The page's words: a heading and a line under it, or two lines, fitted
    between the picture and the card's right edge."""
    room = PAGE_W - TEXT_LEFT - 24
    heading, rest = lines[0], lines[1:]
    unit = min(3.4, room / max(1.0, text_width(heading, 1.0)))
    y = 30 if rest else 56
    letter(picture, heading, TEXT_LEFT, y, unit, seed, pen=1.7)
    y += 7 * unit + 22
    for line in rest:
        small = min(2.5, room / max(1.0, text_width(line, 1.0)))
        letter(picture, line, TEXT_LEFT, y, small, seed + 7, pen=1.25)
        y += 7 * small + 18


def card(seed):
    picture = Picture(PAGE_W, PAGE_H)
    body = rounded_box(6.0, 6.0, PAGE_W - 14.0, PAGE_H - 14.0, 14.0)
    draw_panel(picture, body, seed, CARD_TOP, CARD_BOTTOM, 6.0, PAGE_H - 14.0, shadow=(3.0, 4.0), thickness=2.0)
    return picture


# --- pictures ----------------------------------------------------------------

def pencil_line(picture, points, seed, width=2.2, ink=INK):
    """A wobbling pencil stroke through the points."""
    rng = random.Random(seed)
    wobbled = [(x + rng.uniform(-0.6, 0.6), y + rng.uniform(-0.6, 0.6)) for x, y in points]
    xs = [p[0] for p in wobbled]
    ys = [p[1] for p in wobbled]
    bounds = dict(left=int(min(xs) - 4), top=int(min(ys) - 4), right=int(max(xs) + 5), bottom=int(max(ys) + 5))

    def coverage(px, py):
        best = 0.0
        for a, b in zip(wobbled, wobbled[1:]):
            d = segment_distance(px, py, a[0], a[1], b[0], b[1])[0]
            best = max(best, width / 2.0 + 0.5 - d)
        return clamp01(best)
    picture.paint(coverage, ink, **bounds)


def along(a, b, steps):
    return [(a[0] + (b[0] - a[0]) * i / steps, a[1] + (b[1] - a[1]) * i / steps) for i in range(steps + 1)]


def draw_box_picture(picture):
    # A box drawn in one go, its last side not yet closed, and the pencil.
    corners = [(40, 48), (118, 46), (120, 112), (38, 114), (40, 60)]
    points = []
    for a, b in zip(corners, corners[1:]):
        points.extend(along(a, b, 6)[:-1])
    points.append(corners[-1])
    pencil_line(picture, points, 5, width=3.2, ink=(150, 70, 36))
    pencil(picture, 40, 60)


def pencil(picture, tip_x, tip_y):
    """A yellow pencil leaning from the top right, its point at the tip."""
    angle = math.radians(-50)
    dx, dy = math.cos(angle), math.sin(angle)
    body_start = (tip_x + 12 * dx, tip_y + 12 * dy)
    body_end = (tip_x + 62 * dx, tip_y + 62 * dy)
    shaft = hand_drawn(capsule(body_start[0], body_start[1], body_end[0], body_end[1], 6.0), 13, 0.3)
    picture.paint(fill_of(shaft), radial((255, 226, 110), (236, 176, 40), body_start[0], body_start[1], 60.0))
    inked(picture, shaft, 13, thickness=1.5)
    cone = hand_drawn(capsule(tip_x + 2 * dx, tip_y + 2 * dy, body_start[0], body_start[1], 3.6), 17, 0.2)
    picture.paint(fill_of(cone), (236, 204, 160))
    inked(picture, cone, 17, thickness=1.2)
    picture.paint(fill_of(disc(tip_x + 1.5 * dx, tip_y + 1.5 * dy, 2.2)), (60, 50, 50))


def mouse_picture(picture, lit):
    """A mouse seen from above; the button lit ("left" or "right") in red."""
    cx, top, w, h = 78, 22, 64, 96
    body = hand_drawn(rounded_box(cx - w / 2, top, w, h, 28.0), 21, 0.4)
    picture.paint(fill_of(body), radial((250, 250, 246), (200, 198, 192), cx - 10, top + 30, 80.0))
    if lit:
        half = (lambda x, y: max(body(x, y), (cx - x) if lit == "right" else (x - cx), y - (top + 40)))
        picture.paint(lambda x, y: 0.85 * fill_of(half)(x, y), ACCENT)
    inked(picture, body, 21, thickness=1.8)
    pencil_line(picture, [(cx, top + 2), (cx, top + 40)], 22, width=1.8)
    pencil_line(picture, [(cx - w / 2 + 3, top + 40), (cx + w / 2 - 3, top + 40)], 23, width=1.8)
    pencil_line(picture, [(cx, top), (cx + 4, top - 8), (cx + 14, top - 14)], 24, width=1.6)


def key_picture(picture, label, width):
    """A key cap with its label, drawn as if lit from the top left."""
    cx, cy, h = 78, 66, 60
    left = cx - width / 2
    base = hand_drawn(rounded_box(left, cy - h / 2 + 4, width, h, 10.0), 31, 0.35)
    picture.paint(fill_of(base), (170, 166, 156))
    inked(picture, base, 31, thickness=1.6)
    top = hand_drawn(rounded_box(left + 5, cy - h / 2, width - 10, h - 12, 8.0), 33, 0.3)
    picture.paint(fill_of(top), radial(KEY_TOP, KEY_BOTTOM, left + 14, cy - h / 2 + 6, width))
    inked(picture, top, 33, thickness=1.3)
    unit = min(3.2, (width - 24) / max(1.0, text_width(label, 1.0)))
    letter(picture, label, cx - text_width(label, unit) / 2 + 0.45 * unit, cy - h / 2 + (h - 12) / 2 - 3.5 * unit,
           unit, 35, ink=LETTER_INK, pen=1.5)


def pin_picture(picture):
    # A plank with a pin dot drawn on it.
    plank = hand_drawn(rounded_box(22, 56, 112, 22, 4.0), 41, 0.4)
    picture.paint(fill_of(plank), (214, 170, 110))
    inked(picture, plank, 41, thickness=1.6)
    pin = hand_drawn(disc(78, 67, 7.0), 43, 0.3)
    picture.paint(fill_of(pin), (200, 40, 34))
    inked(picture, pin, 43, thickness=1.4)
    pencil(picture, 84, 60)


def rope_picture(picture):
    # Two pins with a sagging rope drawn between them.
    for x, seed in ((34, 45), (122, 47)):
        pin = hand_drawn(disc(x, 50, 7.0), seed, 0.3)
        picture.paint(fill_of(pin), (200, 40, 34))
        inked(picture, pin, seed, thickness=1.4)
    sag = [(34 + 88 * i / 16, 50 + 34 * math.sin(math.pi * i / 16)) for i in range(17)]
    pencil_line(picture, sag, 49, width=3.0, ink=(120, 84, 40))


def ball_picture(picture):
    ball = hand_drawn(disc(70, 72, 26.0), 51, 0.4)
    picture.paint(fill_of(ball), radial((255, 120, 100), (196, 34, 30), 60, 62, 34.0))
    inked(picture, ball, 51, thickness=1.8)
    # The pointer clicking it.
    arrow = [(96, 84), (96, 118), (104, 110), (110, 124), (116, 121), (110, 108), (121, 108)]
    shape = hand_drawn(handdrawn.polygon(arrow), 53, 0.25)
    picture.paint(fill_of(shape), (252, 252, 250))
    inked(picture, shape, 53, thickness=1.4)
    for i, angle in enumerate((200, 235, 270)):
        a = math.radians(angle)
        pencil_line(picture, [(96 + 10 * math.cos(a), 84 + 10 * math.sin(a)),
                              (96 + 18 * math.cos(a), 84 + 18 * math.sin(a))], 55 + i, width=1.8)


EARTH = (150, 110, 70)
WOOD = (214, 170, 110)
STONE = (170, 166, 158)
PIN = (200, 40, 34)
# The brass of the game's own pins that a level sets in the ground.
BRASS = (222, 176, 70)
GLINT = (200, 140, 40)


def block(picture, left, top, width, height, colour, seed):
    shape = hand_drawn(rounded_box(left, top, width, height, 3.0), seed, 0.4)
    picture.paint(fill_of(shape), colour)
    inked(picture, shape, seed, thickness=1.5)


def plank_between(picture, a, b, seed, radius=4.0):
    shape = hand_drawn(capsule(a[0], a[1], b[0], b[1], radius), seed, 0.3)
    picture.paint(fill_of(shape), WOOD)
    inked(picture, shape, seed, thickness=1.5)


def pin_at(picture, x, y, seed, radius=5.5, colour=PIN):
    pin = hand_drawn(disc(x, y, radius), seed, 0.3)
    picture.paint(fill_of(pin), colour)
    inked(picture, pin, seed, thickness=1.3)


def small_ball(picture, x, y, seed, radius=9.0):
    ball = hand_drawn(disc(x, y, radius), seed, 0.3)
    picture.paint(fill_of(ball), radial((255, 120, 100), (196, 34, 30), x - 3, y - 3, radius * 1.3))
    inked(picture, ball, seed, thickness=1.5)


def glint(picture, x, y, seed):
    for line in ([(x - 5, y), (x + 5, y)], [(x, y - 5), (x, y + 5)]):
        pencil_line(picture, line, seed, width=1.6, ink=GLINT)


def trap_door_picture(picture):
    # A little box drawn anywhere, and the door under the ball swung open
    # from its pin: the ball drops down the shaft.
    corners = [(24, 28), (50, 27), (51, 52), (25, 53), (24, 32)]
    points = []
    for a, b in zip(corners, corners[1:]):
        points.extend(along(a, b, 4)[:-1])
    points.append(corners[-1])
    pencil_line(picture, points, 81, width=2.6, ink=(150, 70, 36))
    block(picture, 18, 86, 40, 44, EARTH, 82)
    block(picture, 104, 86, 44, 44, EARTH, 83)
    # Where the door lay, and how it swung.
    for i in range(3):
        a = math.radians(180 + 12 * i)
        b = math.radians(187 + 12 * i)
        pencil_line(picture, [(104 + 44 * math.cos(a), 88 - 44 * math.sin(a)),
                              (104 + 44 * math.cos(b), 88 - 44 * math.sin(b))], 84 + i, width=1.3)
    plank_between(picture, (104, 88), (76, 124), 88)
    pin_at(picture, 104, 88, 89)
    small_ball(picture, 80, 70, 90)
    for i, x in enumerate((74, 80, 86)):
        pencil_line(picture, [(x, 44), (x, 54)], 91 + i, width=1.3)


def ramp_from_the_pin_picture(picture):
    # The brass pin in the ground and a ramp drawn from it up to the cliff,
    # where it leans; an arrow points at the pin.
    ground = hand_drawn(handdrawn.polygon([(18, 114), (112, 120), (112, 132), (18, 132)]), 101, 0.3)
    picture.paint(fill_of(ground), EARTH)
    inked(picture, ground, 101, thickness=1.5)
    block(picture, 112, 30, 34, 102, STONE, 102)
    plank_between(picture, (46, 116), (112, 52), 103, radius=4.5)
    pin_at(picture, 46, 116, 104, radius=6.0, colour=BRASS)
    pencil_line(picture, [(22, 80), (38, 106)], 105, width=2.0, ink=ACCENT)
    pencil_line(picture, [(38, 106), (38, 96)], 106, width=2.0, ink=ACCENT)
    pencil_line(picture, [(38, 106), (29, 101)], 107, width=2.0, ink=ACCENT)


def magic_gate_picture(picture):
    # A scribble, and the stone gate glinting as it lets the ball through.
    scribble = [(24, 42), (30, 30), (36, 44), (42, 30), (48, 44), (54, 32)]
    pencil_line(picture, scribble, 121, width=2.4, ink=(150, 70, 36))
    ground = hand_drawn(handdrawn.polygon([(18, 114), (146, 114), (146, 132), (18, 132)]), 122, 0.3)
    picture.paint(fill_of(ground), EARTH)
    inked(picture, ground, 122, thickness=1.5)
    block(picture, 92, 40, 20, 74, STONE, 123)
    for y in (50, 100):
        dot = hand_drawn(disc(102, y, 3.0), 124 + y, 0.2)
        picture.paint(fill_of(dot), INK)
    for i, (x, y) in enumerate([(80, 34), (124, 30), (126, 72), (80, 78)]):
        glint(picture, x, y, 130 + i)
    small_ball(picture, 56, 104, 135)


# --- pages -------------------------------------------------------------------

PAGES = [
    ("text_draw_a_box", draw_box_picture, ["Draw a box!", "Hold the left button and draw around."]),
    ("text_use_right_click", lambda p: mouse_picture(p, "right"), ["Right click erases", "Click a drawing with the right button."]),
    ("text_use_esc_to", lambda p: key_picture(p, "Esc", 84), ["Esc opens the menu", "Press Esc to pause or to leave the level."]),
    ("text_use_spacebar_to", lambda p: key_picture(p, "space", 124), ["Space starts over", "Press the space bar to reset the level."]),
    ("text_draw_a_pin", pin_picture, ["Pin it!", "Draw a small dot on a shape to pin it."]),
    ("text_draw_a_rope", rope_picture, ["Tie a rope", "Draw a line from one pin to another."]),
    ("text_click_the_ball", ball_picture, ["Push the ball", "Click the ball to give it a little push."]),
    ("text_draw_to_open_the_door", trap_door_picture, ["Draw to open it", "Any drawing opens the trap door under the ball."]),
    ("text_ramp_from_the_pin", ramp_from_the_pin_picture, ["Start at the pin", "Draw the ramp from the pin in the ground to the cliff."]),
    ("text_draw_to_open_the_gate", magic_gate_picture, ["Draw to open it", "Any drawing opens the gate. Then click the ball."]),
]

# The tutorials of files. Pins and ropes: each page waits for its action;
# the last one also leaves by itself after a while. The trap door, the ramp
# on the pin and the magic gate: one page that leaves when the player draws.
GENERIC = {
    "tutorial_pins_and_ropes": [
        ("text_draw_a_pin", "event_draw_pin", 0, False),
        ("text_draw_a_rope", "event_draw_rope", 0, False),
        ("text_click_the_ball", "event_ball_click_left", 12000, True),
    ],
    "tutorial_trap_door": [("text_draw_to_open_the_door", "event_draw_object", 0, False)],
    "tutorial_ramp_from_the_pin": [("text_ramp_from_the_pin", "event_draw_object", 0, False)],
    "tutorial_magic_gate": [("text_draw_to_open_the_gate", "event_draw_object", 0, False)],
}


def sprite_file(name):
    return "\n".join(['<Sprite type="sprite_base">',
                      "  <ImageFilename>data/tutorials/%s.png</ImageFilename>" % name,
                      '  <ImageRect x="%d" y="%d" w="%d" h="%d"/>' % (PAGE_X, PAGE_Y, PAGE_W, PAGE_H),
                      "  <Z>%d</Z>" % PAGE_Z,
                      "  <Alpha>255</Alpha>",
                      "</Sprite>"]) + "\n"


def make_page(index, name, draw_picture, lines):
    picture = card(61 + index)
    draw_picture(picture)
    write_lines(picture, lines, 71 + index)
    picture.save(os.path.join(OUT, name + ".png"))
    handdrawn.write_text(OUT, name + ".xml", sprite_file(name))


def make_generic(tutorial, pages):
    lines = ["<TutorialGeneric>"]
    for name, event, timeout, use_timeout in pages:
        lines.append('  <TutorialPage image_filename="data/tutorials/%s.xml" event_trigger="%s" timeout="%d" use_timeout="%d"/>'
                     % (name, event, timeout, 1 if use_timeout else 0))
    lines.append("</TutorialGeneric>")
    handdrawn.write_text(OUT, tutorial + ".xml", "\n".join(lines) + "\n")


def main():
    os.makedirs(OUT, exist_ok=True)
    only = set(sys.argv[1:])
    for index, (name, draw_picture, lines) in enumerate(PAGES):
        if not only or name in only:
            make_page(index, name, draw_picture, lines)
    for tutorial, pages in GENERIC.items():
        make_generic(tutorial, pages)


if __name__ == "__main__":
    main()
