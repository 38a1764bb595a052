#!/usr/bin/env python3
"""Draws the text buttons of the main menu and the pause menus, and the
pause menus' paper, title and close button, and writes their sprite files.

Writes into data/gfx/ui/ (relative to the repository root):
  mainmenu_text_button_<colour>.png       522 x 60 looks of a main menu button:
                                          rest, pointer over, pressed
  mainmenu_text_button_<colour>_paper.xml the looks as animations
  mainmenu_text_button_<colour>.xml       the button: a text sprite in the
                                          game's font over that paper
  pause_text_button_<colour>.png/.xml     the same at 475 x 50 for the pause
  pause_text_button_<colour>_paper.xml    menus
  pause_close_button.png/.xml             the pause menus' small Close button
  pause_close_button_paper.xml
  pause_background.png, pause_background.xml   the sheet the pause menu lies on
  pause_title.png                         the tag at the top of that sheet

Colours: blue, green, yellow and red. The papers are light, so the dark ink
of the font reads on every look. Each button has the animations
"mouse_out", "mouse_over", "mouse_down", "mouse_up" of the sprite buttons and
"mouse_button_down", "mouse_button_up" of the engine's push buttons; a press
clicks.

Run from anywhere: python3 tools/ui/make_menu_sprites.py
Only the standard library is used.
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "paint"))

from handdrawn import (INK, SHADOW, Picture, animated_sprite, animation, capsule, draw_panel, fill_of,  # noqa: E402
                       hand_drawn, hatch_of, ink_of, inked, masked, mix, paper, plain_sprite, rect_frame,
                       rect_frame_with_sound, rounded_box, scaled, shadow_of, shifted, stroke_of)
from strokefont import glyph_for_code  # noqa: E402
import handdrawn  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "data", "gfx", "ui")
DATA = "data/gfx/ui/"

CLICK_SOUND = "data/sfx/menu_click.wav"
FONT = "data/fonts/quillo_font.ogf"
# The font's cells are 40 pixels high.
FONT_HEIGHT = 40

# Per colour: the paper's top and bottom at rest; pointer over and pressed
# are made from them.
COLOURS = {
    "blue": ((232, 240, 249), (196, 214, 236)),
    "green": ((236, 247, 226), (202, 228, 184)),
    "yellow": ((253, 248, 222), (244, 227, 160)),
    "red": ((252, 234, 226), (238, 198, 184)),
}
CLOSE_PAPER = ((246, 240, 226), (224, 210, 182))

LOOKS = ("rest", "over", "pressed")


# How far a pause menu row's strip stays inside each end of its picture.
PAUSE_ROW_INSET = 18


def write_text(name, text):
    handdrawn.write_text(OUT, name, text)


def look_colours(top, bottom, look):
    if look == "over":
        return mix(top, (255, 255, 255), 0.45), mix(bottom, top, 0.15), (30, 22, 16)
    if look == "pressed":
        return scaled(bottom, 0.93), scaled(top, 0.97), INK
    return top, bottom, INK


def draw_button_sheet(path, width, height, top, bottom, seed, inset=0, top_inset=0):
    """Three looks stacked: the paper strip at rest, lit under the pointer
    (a bolder line and a pencil underline), and pressed (lower, darker,
    nearer its shadow). With an inset the strip leaves that many pixels
    free at both ends of its picture, with a top inset above it."""
    sheet = Picture(width, height * len(LOOKS))
    left_edge = 2.0 + inset
    strip = width - 6.5 - 2 * inset
    for row, look in enumerate(LOOKS):
        y0 = row * height
        ptop, pbottom, ink = look_colours(top, bottom, look)
        pressed = look == "pressed"
        offset = 1.2 if pressed else 0.0
        body = rounded_box(left_edge + offset, y0 + 2.0 + top_inset + offset, strip, height - 7.0 - top_inset,
                           min(14.0, (height - top_inset) * 0.3))
        bounds = dict(top=y0, bottom=y0 + height)
        if pressed:
            sheet.paint(shadow_of(shifted(body, 0.6, 0.8), 1.4, 0.25), SHADOW, **bounds)
        else:
            sheet.paint(shadow_of(shifted(body, 2.0, 2.6), 1.8, 0.32), SHADOW, **bounds)
        drawn = hand_drawn(body, seed + row)
        sheet.paint(fill_of(drawn), paper(ptop, pbottom, y0, height, seed + row), **bounds)
        if look == "over":
            # A pencil underline swung under where the label sits.
            left, right = inset + (width - 2 * inset) * 0.18, inset + (width - 2 * inset) * 0.82
            base = y0 + height - 11.0
            points = [(left + (right - left) * i / 8.0, base + 1.2 * math.sin(i * 1.3 + seed)) for i in range(9)]
            widths = [0.6, 1.6, 2.0, 2.2, 2.2, 2.0, 1.8, 1.4, 0.5]
            sheet.paint(lambda x, y, s=stroke_of(points, widths): 0.55 * s(x, y), scaled(pbottom, 0.55),
                        top=int(base - 4), bottom=int(base + 5))
        # Soft hatching at both ends, as a hand shades a strip of paper.
        for end in (0, 1):
            cap = rounded_box(left_edge + offset + (strip - 40.0) * end, y0 + 2.0 + top_inset + offset, 40.0,
                              height - 7.0 - top_inset, 10.0)
            shade = masked(hatch_of(cap, 0.9, 5.0, seed + 7 * row + end, 0.8, 0.18), drawn)
            left = int(inset + (width - 2 * inset - 48) * end)
            sheet.paint(shade, scaled(pbottom, 0.6), left=left, right=left + 48, **bounds)
        inked(sheet, drawn, seed + row, ink, 2.1 if look == "over" else 1.6, **bounds)
    sheet.save(os.path.join(OUT, path))


def paper_sprite(image, width, height):
    def cell(look):
        return (0, LOOKS.index(look) * height, width, height)
    looks = [
        animation("mouse_out", [rect_frame(*cell("rest"), length=100)]),
        animation("mouse_over", [rect_frame(*cell("over"), length=100)]),
        animation("mouse_down", [rect_frame_with_sound(*cell("pressed"), sound=CLICK_SOUND)]),
        animation("mouse_up", [rect_frame(*cell("over"), length=100)]),
        animation("mouse_button_down", [rect_frame_with_sound(*cell("pressed"), sound=CLICK_SOUND)]),
        animation("mouse_button_up", [rect_frame(*cell("over"), length=100)]),
    ]
    return animated_sprite(DATA + image, width, height, "mouse_out", looks)


def text_sprite(backdrop, width, height, margin, lower=0):
    """A text sprite whose label is centred on the paper of the backdrop,
    which lies lower by that much."""
    top = (height - FONT_HEIGHT + lower) // 2 - 1
    return "\n".join([
        '<Sprite type="sprite_text">',
        '  <ImageRect x="0" y="0" w="%d" h="%d"/>' % (width, height),
        "  <Z>25</Z>",
        "  <Alpha>255</Alpha>",
        '  <FontStartPosition x="%d" y="%d"/>' % (margin, top),
        '  <FontRect x="%d" y="%d" w="%d" h="%d"/>' % (margin, top, width - 2 * margin, FONT_HEIGHT),
        "  <Text></Text>",
        "  <FontFile>%s</FontFile>" % FONT,
        "  <FontAlignment>center</FontAlignment>",
        "  <BackdropFile>%s</BackdropFile>" % (DATA + backdrop),
        "</Sprite>"]) + "\n"


def make_button(name, width, height, top, bottom, seed, margin, inset=0, top_inset=0):
    draw_button_sheet(name + ".png", width, height, top, bottom, seed, inset, top_inset)
    write_text(name + "_paper.xml", paper_sprite(name + ".png", width, height))
    write_text(name + ".xml", text_sprite(name + "_paper.xml", width, height, margin + inset, top_inset))


def make_background():
    """The sheet a pause menu lies on: a large hand-drawn panel of paper with
    a pencil frame inside it and shaded corners."""
    w, h = 475, 529
    sheet = Picture(w, h)
    body = rounded_box(4.0, 22.0, w - 12.0, h - 30.0, 18.0)
    draw_panel(sheet, body, 301, (250, 246, 234), (232, 222, 198), 22.0, h - 30.0, INK, shadow=(3.0, 4.0),
               thickness=2.2)
    inner = rounded_box(18.0, 40.0, w - 40.0, h - 64.0, 12.0)
    sheet.paint(lambda x, y, s=ink_of(hand_drawn(inner, 305, 0.7), 306, 1.0): 0.35 * s(x, y), INK)
    for cx, cy in ((4.0, 22.0), (w - 8.0 - 60.0, 22.0), (4.0, h - 8.0 - 60.0), (w - 8.0 - 60.0, h - 8.0 - 60.0)):
        corner = rounded_box(cx, cy, 60.0, 60.0, 18.0)
        sheet.paint(masked(hatch_of(corner, -0.8, 6.0, int(cx + cy), 0.8, 0.16), body), (150, 132, 100),
                    left=int(cx), right=int(cx) + 62, top=int(cy), bottom=int(cy) + 62)
    sheet.save(os.path.join(OUT, "pause_background.png"))
    write_text("pause_background.xml", plain_sprite(DATA + "pause_background.png", w, h, z=30))


def word_strokes(text, unit, left, base):
    """The pen strokes of a word in the game's stroke font."""
    strokes = []
    x = left
    for ch in text:
        advance, glyph = glyph_for_code(ord(ch))
        for stroke in glyph:
            strokes.append([(x + px * unit, base + py * unit) for px, py in stroke])
        x += (advance + 1.6) * unit
    return strokes, x - left - 1.6 * unit


def make_title():
    """The tag pinned over the top of the pause sheet, with the word Paused."""
    w, h = 146, 53
    sheet = Picture(w, h)
    body = rounded_box(3.0, 3.0, w - 9.0, h - 9.0, 10.0)
    draw_panel(sheet, body, 311, (255, 250, 232), (240, 226, 184), 3.0, h - 9.0, INK, thickness=1.8)
    unit = 2.6
    _, width = word_strokes("Paused", unit, 0.0, 0.0)
    strokes, _ = word_strokes("Paused", unit, (w - 6.0 - width) / 2.0, 9.0)
    for stroke in strokes:
        if len(stroke) == 1:
            stroke = [stroke[0], (stroke[0][0] + 0.01, stroke[0][1])]
        sheet.paint(stroke_of(stroke, [2.6] * len(stroke)), INK)
    sheet.save(os.path.join(OUT, "pause_title.png"))


def main():
    os.makedirs(OUT, exist_ok=True)
    for index, (colour, (top, bottom)) in enumerate(sorted(COLOURS.items())):
        make_button("mainmenu_text_button_" + colour, 522, 60, top, bottom, 200 + 10 * index, 24)
        # The pause menus' rows are as wide as their sheet: their strips lie
        # inside the sheet's pencil frame.
        make_button("pause_text_button_" + colour, 475, 50, top, bottom, 250 + 10 * index, 20, PAUSE_ROW_INSET)
    # The editor's pause menu has a row just above the Close button: the
    # button's paper starts a little lower in its picture.
    make_button("pause_close_button", 123, 54, CLOSE_PAPER[0], CLOSE_PAPER[1], 290, 6, top_inset=4)
    make_background()
    make_title()
    print("wrote", OUT)


if __name__ == "__main__":
    main()
