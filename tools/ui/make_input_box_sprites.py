#!/usr/bin/env python3
"""Draws the pictures of the pop-up boxes with inputs and writes their
sprite files: the login, account registration, upload and options boxes.

Writes into data/gfx/ui/ (relative to the repository root), for each box
(prefix login_box_, register_, upload_, options_):
  *background.png/.xml    the box's paper card
  *title.png              its hand-lettered title
  label sprites (.xml)    texts in the game's small font: descriptions,
                          the names over the inputs, the resolution
  *input.xml and .png     a text input: its frame, the typed text in the
                          small font (upload_big_input: several lines)
  *button.xml, .png and _looks.xml
                          buttons: their label over hand-drawn looks for
                          rest, hover and press
  check boxes             an empty and a ticked box (register_checkbox),
                          with a label beside it (login_box_remember_me,
                          options_checkme)
  links                   underlined text that darkens under the pointer
                          (login_box_trouble, register_agree_terms)
  options_slider.xml      the volume and resolution slider: a pencil track
                          and a knob
  options_language_previous.png / options_language_next.png
                          the two language arrows
Texts are in the small size of the game's font (tools/paint/make_fonts.py),
which fits the boxes' 21-pixel lines. They are left empty: the boxes fill them in. Every picture shares the
hand-drawn look of tools/paint/handdrawn.py.

Run from anywhere: python3 tools/ui/make_input_box_sprites.py
Only the standard library is used.
"""

import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "paint"))

import handdrawn  # noqa: E402
from handdrawn import (INK, Picture, animated_sprite, animation, capsule, draw_panel, hand_drawn,  # noqa: E402
                       ink_of, inked, plain_sprite, polygon, rect_frame, rect_frame_with_sound, rounded_box,
                       sound_frame, stroke_of, union)
from strokefont import glyph_for_code  # noqa: E402

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "data", "gfx", "ui")
PREFIX = "data/gfx/ui/"

SMALL_FONT = "data/fonts/quillo_font_small.ogf"
CLICK_SOUND = "data/sfx/menu_click.wav"

# Paper of the cards and of the buttons.
CARD_TOP = (253, 249, 236)
CARD_BOTTOM = (236, 226, 198)
FIELD = (255, 253, 246)
# A blue-grey ink for the titles, as the font's.
TITLE_INK = (38, 42, 66)


def write_text(name, text):
    handdrawn.write_text(OUT, name, text)


# --- sprite files -----------------------------------------------------------------

def text_sprite(width, height, alignment, backdrop="", left=0, top=0, z=100):
    """A text sprite in the small font over the rectangle, with an optional
    backdrop behind it. A sprite read from a file ends one pixel narrower
    than its rectangle, so the rectangle is one wider. left and top move the
    text inside; a negative top starts the line above the rectangle, as the
    font leaves room above its capitals."""
    lines = ['<Sprite type="sprite_text">',
             '  <ImageRect x="0" y="0" w="%d" h="%d"/>' % (width + 1, height),
             "  <Z>%d</Z>" % z,
             "  <Alpha>255</Alpha>",
             '  <FontStartPosition x="%d" y="%d"/>' % (left, top),
             '  <FontRect x="%d" y="%d" w="%d" h="%d"/>' % (left, top, width - left - min(left, 4), height - top),
             "  <Text></Text>",
             "  <FontFile>%s</FontFile>" % SMALL_FONT,
             "  <FontAlignment>%s</FontAlignment>" % alignment]
    if backdrop:
        lines.append("  <BackdropFile>%s</BackdropFile>" % backdrop)
    lines.append("</Sprite>")
    return "\n".join(lines) + "\n"


def label(name, width, height, alignment="left"):
    # The first line's capitals sit in the middle of a 21-pixel line.
    write_text(name, text_sprite(width, height, alignment, top=-3))


# --- pictures -----------------------------------------------------------------------

def card(name, width, height, seed, paper_width=None):
    """The paper card of a box, with a second line drawn freehand inside.
    With a paper width the card is drawn that wide at the left of its
    picture, which stays as wide as the box."""
    picture = Picture(width, height)
    paper = paper_width or width
    body = rounded_box(4.5, 4.5, paper - 12.0, height - 12.0, 18.0)
    draw_panel(picture, body, seed, CARD_TOP, CARD_BOTTOM, 4.5, height - 12.0, thickness=2.0)
    inner = hand_drawn(rounded_box(14.5, 14.5, paper - 32.0, height - 32.0, 12.0), seed + 6, 0.7)
    picture.paint(lambda x, y: 0.28 * ink_of(inner, seed + 7, 1.0)(x, y), INK)
    picture.save(os.path.join(OUT, name + ".png"))
    write_text(name + ".xml", plain_sprite(PREFIX + name + ".png", width, height))


def lettering(text, unit):
    """The strokes of a text in the stroke font, in pixels from the origin,
    and its width."""
    x = 0.0
    strokes = []
    for ch in text:
        advance, glyph = glyph_for_code(ord(ch))
        for stroke in glyph:
            strokes.append([(x + px * unit, py * unit) for px, py in stroke])
        x += (advance + 1.3) * unit
    return strokes, x - 1.3 * unit


# The card's ink edge lies 4.5 pixels inside its picture and its pencil line
# 14.5 pixels: a title at the box's corner is lettered inside both.
TITLE_LEFT = 24.0
TITLE_TOP = 20.0


def title(name, text, width, height, seed):
    """A hand-lettered title: the stroke font drawn large with a pen that
    presses and lifts, over a pencil underline. Its capitals start at
    TITLE_TOP and its descenders end in the picture."""
    picture = Picture(width, height)
    unit = min(4.4, (height - TITLE_TOP - 2.0) / 9.5,
               (width - TITLE_LEFT - 8.0) / max(1.0, lettering(text, 1.0)[1]))
    strokes, text_w = lettering(text, unit)
    left = TITLE_LEFT
    top = TITLE_TOP
    rng = random.Random(seed)
    underline = [(left - 4 + i * (text_w + 10) / 12.0, top + 7.6 * unit + rng.uniform(-0.8, 0.8)) for i in range(13)]
    picture.paint(stroke_of(underline, [0.8 + 0.5 * math.sin(i * 0.7) ** 2 for i in range(13)]),
                  (220, 150, 60))
    for stroke in strokes:
        points = [(left + x + rng.uniform(-0.3, 0.3), top + y + rng.uniform(-0.3, 0.3)) for x, y in stroke]
        if len(points) == 1:
            points.append((points[0][0] + 0.1, points[0][1] + 0.1))
        widths = [unit * 0.38 * (0.8 + 0.4 * math.sin(i * 1.3 + seed) ** 2) for i in range(len(points))]
        picture.paint(stroke_of(points, widths), TITLE_INK)
    picture.save(os.path.join(OUT, name + ".png"))


BUTTON_LOOKS = [
    ("normal", (252, 247, 230), (230, 216, 182), INK),
    ("hover", (255, 251, 234), (245, 224, 164), (84, 56, 28)),
    ("pressed", (224, 210, 174), (243, 235, 210), INK),
]


# A button that stands on the box's bottom edge: its body is lower than its
# rectangle, so that it ends above the card's ink edge.
BOTTOM_BUTTON_BODY = 26.0


def button(name, width, height, seed, body_h=None):
    """A button: its label in the small font over three looks stacked in
    one picture, each body_h pixels high from the top of its cell (the
    whole cell by default)."""
    body_h = height - 7.5 if body_h is None else body_h
    sheet = Picture(width, height * len(BUTTON_LOOKS))
    for row, (look, top, bottom, ink) in enumerate(BUTTON_LOOKS):
        y0 = row * height
        offset = 1.0 if look == "pressed" else 0.0
        body = rounded_box(2.5 + offset, y0 + 2.5 + offset, width - 7.0, body_h, 11.0)
        draw_panel(sheet, body, seed + row, top, bottom, y0 + 2.5 + offset, body_h, ink,
                   shadow=(0.6, 0.8) if offset else (1.5, 2.0), thickness=1.8)
    sheet.save(os.path.join(OUT, name + ".png"))

    def cell(look):
        row = [entry[0] for entry in BUTTON_LOOKS].index(look)
        return (0, row * height, width, height)

    looks = [
        animation("mouse_out", [rect_frame(*cell("normal"), length=100)]),
        animation("mouse_over", [rect_frame(*cell("hover"), length=100)]),
        animation("mouse_button_down", [rect_frame_with_sound(*cell("pressed"), sound=CLICK_SOUND)]),
        animation("mouse_button_up", [rect_frame(*cell("hover"), length=100)]),
    ]
    write_text(name + "_looks.xml", animated_sprite(PREFIX + name + ".png", width, height, "mouse_out", looks))
    # The small font's capitals stand 4 to 19 pixels below the line's top
    # and its descenders reach 24.5: the label is centred on the body.
    write_text(name + ".xml", text_sprite(width, height, "center", backdrop=PREFIX + name + "_looks.xml",
                                          top=int(round(2.5 + body_h / 2.0 - 14.5))))


def input_frame(name, width, height, seed, several_lines=False):
    """A text input: a sheet of white paper pressed into the card, and its
    text in the small font a little inside the frame."""
    picture = Picture(width, height)
    body = rounded_box(1.5, 1.5, width - 3.0, height - 3.0, 5.0)
    picture.paint(handdrawn.fill_of(body), FIELD)
    inked(picture, hand_drawn(body, seed, 0.35), seed, thickness=1.2, pencil=0.18)
    picture.save(os.path.join(OUT, name + ".png"))
    top = 3 if several_lines else (height - 26) // 2 - 1
    write_text(name + ".xml", text_sprite(width, height, "left", backdrop=PREFIX + name + ".png", left=5, top=top))


BOX = 22


def check_cells(seed, width, height, top):
    """Two cells of width x height: an empty box at the left, its top at
    top, then the same box with a tick."""
    sheet = Picture(width * 2, height)
    for cell in range(2):
        x0 = cell * width + 2.5
        body = rounded_box(x0, top, BOX - 1.0, BOX - 1.0, 3.5)
        picture_fill = handdrawn.fill_of(body)
        sheet.paint(picture_fill, FIELD, left=cell * width, right=(cell + 1) * width)
        inked(sheet, hand_drawn(body, seed + cell, 0.4), seed + cell, thickness=1.3,
              left=cell * width, right=(cell + 1) * width)
        if cell == 1:
            tick = [(x0 + 4, top + 11), (x0 + 8.5, top + 17), (x0 + 20, top + 1)]
            sheet.paint(stroke_of(tick, [1.2, 1.9, 0.9]), (40, 96, 52), left=width, right=2 * width)
    return sheet


def checkbox(name, width, height, seed, text=True, top=None):
    """A check box, with its label beside the box when text is set. The
    label's backdrop is stretched to the label, so the cells are as large
    as the whole sprite."""
    cell_w = width
    top = (height - BOX) / 2.0 if top is None else top
    sheet = check_cells(seed, cell_w, height, top)
    sheet.save(os.path.join(OUT, name + ".png"))
    looks = [
        animation("check_false", [rect_frame(0, 0, cell_w, height, 100)]),
        animation("check_true", [rect_frame(cell_w, 0, cell_w, height, 100)]),
        animation("mouse_out", [sound_frame()]),
        animation("mouse_over", [sound_frame()]),
        animation("mouse_button_down", [sound_frame(CLICK_SOUND)]),
        animation("mouse_button_up", [sound_frame()]),
    ]
    if not text:
        write_text(name + ".xml", animated_sprite(PREFIX + name + ".png", cell_w, height, "check_false", looks))
        return
    write_text(name + "_looks.xml", animated_sprite(PREFIX + name + ".png", cell_w, height, "check_false", looks))
    write_text(name + ".xml", text_sprite(width, height, "left", backdrop=PREFIX + name + "_looks.xml",
                                          left=BOX + 12, top=int(top + (BOX - 26) / 2.0)))


def link(name, width, height, seed):
    """Text that reads as a link: a pencil underline, inked under the
    pointer."""
    sheet = Picture(width, height * 2)
    rng = random.Random(seed)
    for row, strength in enumerate((0.35, 1.0)):
        y = row * height + height - 3.0
        points = [(4 + i * (width - 8) / 10.0, y + rng.uniform(-0.5, 0.5)) for i in range(11)]
        sheet.paint(lambda px, py, s=stroke_of(points, [0.7] * 11): strength * s(px, py), (60, 80, 150),
                    top=row * height, bottom=(row + 1) * height)
    sheet.save(os.path.join(OUT, name + ".png"))
    looks = [
        animation("mouse_out", [rect_frame(0, 0, width, height, 100)]),
        animation("mouse_over", [rect_frame(0, height, width, height, 100)]),
        animation("mouse_button_down", [rect_frame_with_sound(0, height, width, height, sound=CLICK_SOUND)]),
        animation("mouse_button_up", [rect_frame(0, height, width, height, 100)]),
    ]
    write_text(name + "_looks.xml", animated_sprite(PREFIX + name + ".png", width, height, "mouse_out", looks))
    write_text(name + ".xml", text_sprite(width, height, "left", backdrop=PREFIX + name + "_looks.xml",
                                          left=4, top=-4))


SLIDER_W, SLIDER_H = 167, 34
KNOB_W, KNOB_H = 18, 28


def slider():
    """A pencil groove and a knob that rides along it."""
    track = Picture(SLIDER_W, SLIDER_H)
    groove = rounded_box(8.5, SLIDER_H / 2.0 - 3.0, SLIDER_W - 17.0, 6.0, 3.0)
    track.paint(handdrawn.fill_of(hand_drawn(groove, 81, 0.3)), (226, 212, 178))
    inked(track, hand_drawn(groove, 82, 0.3), 82, thickness=1.1)
    for i in range(5):
        x = 9.0 + i * (SLIDER_W - 18.0) / 4.0
        track.paint(stroke_of([(x, SLIDER_H / 2.0 + 6), (x, SLIDER_H / 2.0 + 10)], [0.6, 0.5]), INK)
    track.save(os.path.join(OUT, "options_slider_track.png"))

    looks = [("normal", (250, 244, 226)), ("hover", (255, 236, 180)), ("pressed", (240, 214, 150))]
    knobs = Picture(KNOB_W * len(looks), KNOB_H)
    for i, (_, colour) in enumerate(looks):
        body = rounded_box(i * KNOB_W + 2.5, 2.5, KNOB_W - 5.0, KNOB_H - 5.0, 5.0)
        draw_panel(knobs, body, 90 + i, colour, handdrawn.scaled(colour, 0.9), 2.5, KNOB_H - 5.0,
                   thickness=1.3, shadow=(1.0, 1.2))
    knobs.save(os.path.join(OUT, "options_slider_knob.png"))
    knob_looks = [
        animation("mouse_out", [rect_frame(0, 0, KNOB_W, KNOB_H, 100)]),
        animation("mouse_over", [rect_frame(KNOB_W, 0, KNOB_W, KNOB_H, 100)]),
        animation("mouse_button_down", [rect_frame(2 * KNOB_W, 0, KNOB_W, KNOB_H, 100)]),
        animation("mouse_button_up", [rect_frame(KNOB_W, 0, KNOB_W, KNOB_H, 100)]),
    ]
    write_text("options_slider_knob.xml",
               animated_sprite(PREFIX + "options_slider_knob.png", KNOB_W, KNOB_H, "mouse_out", knob_looks, z=99))
    write_text("options_slider.xml", "\n".join([
        '<Sprite type="sprite_slider" resize_rect="0">',
        '  <BottomRect x="0" y="0" w="%d" h="%d"/>' % (SLIDER_W, SLIDER_H),
        '  <TopRect x="9" y="%d" w="%d" h="%d"/>' % ((SLIDER_H - KNOB_H) // 2, SLIDER_W - 18, KNOB_H),
        "  <TopSprite>%soptions_slider_knob.xml</TopSprite>" % PREFIX,
        "  <BottomSprite>%soptions_slider_track.png</BottomSprite>" % PREFIX,
        "  <Value>1</Value>",
        "</Sprite>"]) + "\n")


def arrow(name, pointing_left, seed):
    """A round paper button with an inked arrow head."""
    size = 52
    picture = Picture(size, size)
    body = rounded_box(8.5, 8.5, size - 18.0, size - 18.0, 17.0)
    draw_panel(picture, body, seed, (252, 247, 230), (230, 216, 182), 8.5, size - 18.0, thickness=1.5)
    c = size / 2.0 - 0.5
    if pointing_left:
        head = polygon([(c - 7, c), (c + 5, c - 9), (c + 5, c + 9)])
    else:
        head = polygon([(c + 7, c), (c - 5, c - 9), (c - 5, c + 9)])
    picture.paint(handdrawn.fill_of(hand_drawn(head, seed + 2, 0.4)), INK)
    picture.save(os.path.join(OUT, name))


def make_login_box():
    card("login_box_background", 472, 261, 101)
    title("login_box_title", "Log in", 130, 51, 102)
    label("login_box_description.xml", 365, 30)
    label("login_box_input_desc.xml", 145, 21)
    input_frame("login_box_input", 148, 26, 103)
    button("login_box_wide_button", 148, 43, 104, BOTTOM_BUTTON_BODY)
    button("login_box_small_button", 109, 43, 107, BOTTOM_BUTTON_BODY)
    checkbox("login_box_remember_me", 200, 50, 110)
    link("login_box_trouble", 341, 21, 112)


# The sign-up box of the welcome offer lies at x 543: its paper ends within
# the screen's 1024 pixels, though the box is 493 wide.
REGISTER_PAPER_WIDTH = 1024 - 543 - 4


def make_register_box():
    card("register_background", 493, 314, 121, REGISTER_PAPER_WIDTH)
    title("register_title", "New account", 204, 52, 122)
    write_text("register_description.xml", text_sprite(340, 60, "left", top=-5))
    label("register_input_desc.xml", 145, 21)
    input_frame("register_input", 148, 26, 123)
    checkbox("register_checkbox", 200, 25, 125, text=False)
    link("register_agree_terms", 318, 21, 127)
    button("register_small_button", 109, 43, 129, BOTTOM_BUTTON_BODY)


def make_upload_box():
    card("upload_background", 477, 487, 141)
    title("upload_title", "Share your level", 313, 59, 142)
    write_text("upload_description.xml", text_sprite(337, 69, "left", top=-3))
    label("upload_input_desc.xml", 337, 21)
    input_frame("upload_input", 321, 26, 143)
    input_frame("upload_big_input", 320, 108, 145, several_lines=True)
    button("upload_small_button", 109, 43, 147, BOTTOM_BUTTON_BODY)


def make_options_box():
    card("options_background", 475, 529, 161)
    title("options_title", "Options", 190, 46, 162)
    write_text("options_slider_text.xml", text_sprite(167, 35, "left", top=2))
    label("options_small_desc.xml", 220, 21)
    label("options_slider_desc.xml", 167, 21)
    button("options_language_button", 160, 52, 163)
    arrow("options_language_previous.png", True, 166)
    arrow("options_language_next.png", False, 168)
    slider()
    checkbox("options_checkme", 288, 92, 170, top=4)
    button("options_close_button", 123, 54, 172)
    button("options_credits_button", 158, 52, 175)


def main():
    os.makedirs(OUT, exist_ok=True)
    make_login_box()
    make_register_box()
    make_upload_box()
    make_options_box()


if __name__ == "__main__":
    main()
