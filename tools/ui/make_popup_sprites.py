#!/usr/bin/env python3
"""Draws the pictures of the small pop-up boxes and writes their sprite files.

Writes into data/gfx/ui/ (relative to the repository root):
  connecting_to_background.png/.xml  the paper card of the connecting and
                                     message boxes (521 x 171)
  connecting_to_description.xml      first line of the connecting box: a text
                                     sprite in the game's font
  connecting_to_email.xml            its second line, in the small font
  connecting_to_spiral.png/.xml      a pencil spiral turning round, looped
  message_box_title.xml              the message box's title, centred
  message_box_text.xml               its text, centred, wrapping to a second
                                     line, in the small font
  message_box_button.png             the looks of its button
  message_box_button_looks.xml       the button's looks as an animated sprite
  message_box_button.xml             the button: its label in the game's font
                                     over those looks
  login_box_text_cursor.png/.xml     the blinking cursor of the boxes' text
                                     inputs

Texts are left empty: the boxes fill them in. The pictures share the
hand-drawn look of tools/paint/handdrawn.py: paper, a wobbling ink line
with a faint pencil line beside it, a soft shadow.

Run from anywhere: python3 tools/ui/make_popup_sprites.py
Only the standard library is used.
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "paint"))

from handdrawn import (INK, Picture, animated_sprite, animation, draw_panel, hand_drawn,  # noqa: E402
                       ink_of, plain_sprite, rect_frame, rect_frame_with_sound, rounded_box, stroke_of)
import handdrawn  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "data", "gfx", "ui")
PREFIX = "data/gfx/ui/"

FONT = "data/fonts/quillo_font.ogf"
# Lines 26 pixels apart instead of 40: two of them fit in 60 pixels.
SMALL_FONT = "data/fonts/quillo_font_small.ogf"
CLICK_SOUND = "data/sfx/menu_click.wav"


def write_text(name, text):
    handdrawn.write_text(OUT, name, text)


def text_sprite(width, height, alignment, backdrop="", z=100, top=0, font=FONT):
    """A text sprite in the game's font over the whole rectangle, with an
    optional backdrop sprite behind it. A sprite read from a file ends one
    pixel narrower than its rectangle, so the rectangle is one wider. The
    text starts top pixels below the rectangle's top (above it when
    negative): the fonts leave room above the capitals (7 pixels in the
    regular font, 4 in the small one) and below the baseline for
    descenders."""
    lines = ['<Sprite type="sprite_text">',
             '  <ImageRect x="0" y="0" w="%d" h="%d"/>' % (width + 1, height),
             "  <Z>%d</Z>" % z,
             "  <Alpha>255</Alpha>",
             '  <FontStartPosition x="0" y="%d"/>' % top,
             '  <FontRect x="0" y="%d" w="%d" h="%d"/>' % (top, width, height - top),
             "  <Text></Text>",
             "  <FontFile>%s</FontFile>" % font,
             "  <FontAlignment>%s</FontAlignment>" % alignment]
    if backdrop:
        lines.append("  <BackdropFile>%s</BackdropFile>" % backdrop)
    lines.append("</Sprite>")
    return "\n".join(lines) + "\n"


# The card of the connecting and message boxes.
CARD_W, CARD_H = 521, 171


def make_card():
    card = Picture(CARD_W, CARD_H)
    body = rounded_box(4.5, 4.5, CARD_W - 12.0, CARD_H - 12.0, 18.0)
    draw_panel(card, body, 61, (253, 249, 236), (236, 226, 198), 4.5, CARD_H - 12.0, thickness=2.0)
    # A second, inner line drawn freehand, as on a card cut from a notebook.
    inner = hand_drawn(rounded_box(14.5, 14.5, CARD_W - 32.0, CARD_H - 32.0, 12.0), 67, 0.7)
    card.paint(lambda x, y: 0.28 * ink_of(inner, 68, 1.0)(x, y), INK)
    card.save(os.path.join(OUT, "connecting_to_background.png"))
    write_text("connecting_to_background.xml",
               plain_sprite(PREFIX + "connecting_to_background.png", CARD_W, CARD_H))


# The spiral: a pencil spiral drawn once per turn step, looped.
SPIRAL = 32
SPIRAL_FRAMES = 8


def spiral_points(turn):
    centre = SPIRAL / 2.0
    points = []
    steps = 48
    for i in range(steps + 1):
        t = i / float(steps)
        angle = turn + t * 2.6 * 2.0 * math.pi
        radius = 1.5 + t * (SPIRAL / 2.0 - 4.0)
        points.append((centre + radius * math.cos(angle), centre + radius * math.sin(angle)))
    return points


def make_spiral():
    sheet = Picture(SPIRAL * SPIRAL_FRAMES, SPIRAL)
    for frame in range(SPIRAL_FRAMES):
        turn = frame * 2.0 * math.pi / SPIRAL_FRAMES
        points = [(x + frame * SPIRAL, y) for x, y in spiral_points(turn)]
        # The pen presses harder towards the outside of the spiral.
        widths = [0.5 + 1.1 * i / (len(points) - 1) for i in range(len(points))]
        sheet.paint(stroke_of(points, widths), INK, left=frame * SPIRAL, right=(frame + 1) * SPIRAL)
    sheet.save(os.path.join(OUT, "connecting_to_spiral.png"))
    frames = [rect_frame(frame * SPIRAL, 0, SPIRAL, SPIRAL, 90) for frame in range(SPIRAL_FRAMES)]
    write_text("connecting_to_spiral.xml",
               animated_sprite(PREFIX + "connecting_to_spiral.png", SPIRAL, SPIRAL, "spin",
                               [animation("spin", frames, loop=True)]))


# The message box's button: looks stacked vertically.
BUTTON_W, BUTTON_H = 109, 43
BUTTON_LOOKS = [
    ("normal", (252, 247, 230), (230, 216, 182), INK),
    ("hover", (255, 251, 234), (245, 224, 164), (84, 56, 28)),
    ("pressed", (224, 210, 174), (243, 235, 210), INK),
]


def make_button():
    sheet = Picture(BUTTON_W, BUTTON_H * len(BUTTON_LOOKS))
    for row, (look, top, bottom, ink) in enumerate(BUTTON_LOOKS):
        y0 = row * BUTTON_H
        pressed = look == "pressed"
        offset = 1.0 if pressed else 0.0
        body = rounded_box(2.5 + offset, y0 + 2.5 + offset, BUTTON_W - 7.0, BUTTON_H - 7.5, 11.0)
        draw_panel(sheet, body, 71 + row, top, bottom, y0 + 2.5 + offset, BUTTON_H - 7.5, ink,
                   shadow=(0.6, 0.8) if pressed else (1.5, 2.0), thickness=1.8)
    sheet.save(os.path.join(OUT, "message_box_button.png"))

    def cell(look):
        row = [entry[0] for entry in BUTTON_LOOKS].index(look)
        return (0, row * BUTTON_H, BUTTON_W, BUTTON_H)

    looks = [
        animation("mouse_out", [rect_frame(*cell("normal"), length=100)]),
        animation("mouse_over", [rect_frame(*cell("hover"), length=100)]),
        animation("mouse_button_down", [rect_frame_with_sound(*cell("pressed"), sound=CLICK_SOUND)]),
        animation("mouse_button_up", [rect_frame(*cell("hover"), length=100)]),
    ]
    write_text("message_box_button_looks.xml",
               animated_sprite(PREFIX + "message_box_button.png", BUTTON_W, BUTTON_H, "mouse_out", looks))
    write_text("message_box_button.xml",
               text_sprite(BUTTON_W, BUTTON_H, "center", backdrop=PREFIX + "message_box_button_looks.xml"))


# The text cursor: an ink bar that blinks.
CURSOR_W, CURSOR_H = 4, 28


def make_cursor():
    sheet = Picture(CURSOR_W * 2, CURSOR_H)
    bar = [(2.0, 2.5), (2.0, CURSOR_H - 2.5)]
    sheet.paint(stroke_of(bar, [1.1, 0.9]), INK, right=CURSOR_W)
    sheet.save(os.path.join(OUT, "login_box_text_cursor.png"))
    blink = [rect_frame(0, 0, CURSOR_W, CURSOR_H, 530), rect_frame(CURSOR_W, 0, CURSOR_W, CURSOR_H, 530)]
    write_text("login_box_text_cursor.xml",
               animated_sprite(PREFIX + "login_box_text_cursor.png", CURSOR_W, CURSOR_H, "blink",
                               [animation("blink", blink, loop=True)], z=90))


def make_labels():
    # The connecting box: what is going on in the regular font, its capitals
    # level with the spiral's middle; below it the address or the level in
    # the small font, which holds about 30 characters on the line.
    write_text("connecting_to_description.xml", text_sprite(344, 30, "left", top=-4))
    write_text("connecting_to_email.xml", text_sprite(344, 30, "left", top=2, font=SMALL_FONT))
    # The message box: the title in the regular font, then up to two lines
    # of text in the small font, which end 9 pixels above the button; the
    # title sits a little higher so that its descenders stay clear of them.
    write_text("message_box_title.xml", text_sprite(424, 30, "center", top=-3))
    write_text("message_box_text.xml", text_sprite(424, 60, "center", top=2, font=SMALL_FONT))


def main():
    os.makedirs(OUT, exist_ok=True)
    make_card()
    make_spiral()
    make_button()
    make_cursor()
    make_labels()


if __name__ == "__main__":
    main()
