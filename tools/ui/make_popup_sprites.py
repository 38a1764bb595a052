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
  message_box_long_background.png/.xml  the card of the long message box,
                                     taller by two lines (521 x 231)
  message_box_long_text.xml          its text, up to four lines
  message_box_button.png             the looks of its button
  message_box_button_looks.xml       the button's looks as an animated sprite
  message_box_button.xml             the button: its label in the small font
                                     over those looks
  message_box_question_button.png/_looks.xml/.xml
                                     a question's answer: the button, wider
  message_box_default_button.png/_looks.xml/.xml
                                     the answer of a question that Return
                                     gives: as wide, green, in a bolder
                                     line, with the Return key's arrow at
                                     its right and its label beside the
                                     arrow
  login_box_text_cursor.png/.xml     the blinking cursor of the boxes' text
                                     inputs
  offline_background.png/.xml        the offline box's card (472 x 261)
  offline_text.xml                   its text, up to three lines
  offline_remember_me.png/.xml       its check box with the label beside it
  offline_wide_button.png/.xml       its play-offline button
  offline_small_button.png/.xml      its cancel button
  new_star_background.png/.xml       the new-star box's card with a gold star
  new_star_descrition.xml            its first line (the name keeps that
                                     spelling)
  new_star_small.xml                 its second line
  new_star_close.xml                 its button, in the message box's looks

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

from handdrawn import (INK, Picture, animated_sprite, animation, draw_panel, fill_of, hand_drawn,  # noqa: E402
                       ink_of, inked, plain_sprite, polygon, radial, rect_frame, rect_frame_with_sound,
                       rounded_box, sound_frame, star_points, stroke_of)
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


def text_sprite(width, height, alignment, backdrop="", z=100, top=0, font=FONT, label_width=None):
    """A text sprite in the game's font over the whole rectangle, with an
    optional backdrop sprite behind it. A sprite read from a file ends one
    pixel narrower than its rectangle, so the rectangle is one wider. The
    text starts top pixels below the rectangle's top (above it when
    negative): the fonts leave room above the capitals (7 pixels in the
    regular font, 4 in the small one) and below the baseline for
    descenders. With a label width the text keeps to that many pixels from
    the left."""
    label_width = width if label_width is None else label_width
    lines = ['<Sprite type="sprite_text">',
             '  <ImageRect x="0" y="0" w="%d" h="%d"/>' % (width + 1, height),
             "  <Z>%d</Z>" % z,
             "  <Alpha>255</Alpha>",
             '  <FontStartPosition x="0" y="%d"/>' % top,
             '  <FontRect x="0" y="%d" w="%d" h="%d"/>' % (top, label_width, height - top),
             "  <Text></Text>",
             "  <FontFile>%s</FontFile>" % font,
             "  <FontAlignment>%s</FontAlignment>" % alignment]
    if backdrop:
        lines.append("  <BackdropFile>%s</BackdropFile>" % backdrop)
    lines.append("</Sprite>")
    return "\n".join(lines) + "\n"


# The card of the connecting and message boxes; the long message box's is
# two lines of small text taller.
CARD_W, CARD_H = 521, 171
LONG_CARD_H = CARD_H + 60


def draw_card(width, height, seed):
    card = Picture(width, height)
    body = rounded_box(4.5, 4.5, width - 12.0, height - 12.0, 18.0)
    draw_panel(card, body, seed, (253, 249, 236), (236, 226, 198), 4.5, height - 12.0, thickness=2.0)
    # A second, inner line drawn freehand, as on a card cut from a notebook.
    inner = hand_drawn(rounded_box(14.5, 14.5, width - 32.0, height - 32.0, 12.0), seed + 6, 0.7)
    card.paint(lambda x, y: 0.28 * ink_of(inner, seed + 7, 1.0)(x, y), INK)
    return card


def save_card(card, name):
    card.save(os.path.join(OUT, name + ".png"))
    write_text(name + ".xml", plain_sprite(PREFIX + name + ".png", card.width, card.height))


def make_card():
    save_card(draw_card(CARD_W, CARD_H, 61), "connecting_to_background")
    save_card(draw_card(CARD_W, LONG_CARD_H, 62), "message_box_long_background")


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


# The message box's button: looks stacked vertically. It stands on the
# box's bottom edge, as the offline box's buttons do: its body is lower than
# its 43 pixels, so that it ends above the card's ink edge.
BUTTON_W, BUTTON_H = 109, 43
# A question's two answers side by side: wide enough for a label and the
# Return key's arrow.
QUESTION_BUTTON_W = 133
BOTTOM_BUTTON_BODY = 26.0
BUTTON_LOOKS = [
    ("normal", (252, 247, 230), (230, 216, 182), INK),
    ("hover", (255, 251, 234), (245, 224, 164), (84, 56, 28)),
    ("pressed", (224, 210, 174), (243, 235, 210), INK),
]


# The answer that Return gives stands out in green, as the menus' buttons
# that lead on, in a bolder line, with the Return key's arrow at its right.
DEFAULT_BUTTON_LOOKS = [
    ("normal", (236, 248, 222), (196, 226, 176), INK),
    ("hover", (242, 252, 228), (212, 238, 160), (84, 56, 28)),
    ("pressed", (204, 226, 184), (232, 244, 218), INK),
]
# Room the arrow takes at the right of the body; the label is centred on
# the rest.
RETURN_ARROW_ROOM = 20


def return_arrow(right, middle):
    """The Return key's arrow: down from the top at the right, then left
    to a head, ending right - 13 pixels from the body's right edge."""
    x = right - 6.0
    down = [(x, middle - 5.5), (x, middle + 2.0), (x - 9.0, middle + 2.0)]
    head = [(x - 5.5, middle - 1.5), (x - 9.5, middle + 2.0), (x - 5.5, middle + 5.5)]
    return down, head


def make_button(name, width, height, seed, body_h=None, marked=False):
    """A button: three looks stacked in one picture, each body_h pixels
    high from the top of its cell (the whole cell by default), and its
    label in the small font in the middle of the body. A marked button is
    the answer that Return gives."""
    body_h = height - 7.5 if body_h is None else body_h
    sheet = Picture(width, height * len(BUTTON_LOOKS))
    for row, (look, top, bottom, ink) in enumerate(DEFAULT_BUTTON_LOOKS if marked else BUTTON_LOOKS):
        y0 = row * height
        pressed = look == "pressed"
        offset = 1.0 if pressed else 0.0
        body = rounded_box(2.5 + offset, y0 + 2.5 + offset, width - 7.0, body_h, 11.0)
        draw_panel(sheet, body, seed + row, top, bottom, y0 + 2.5 + offset, body_h, ink,
                   shadow=(0.6, 0.8) if pressed else (1.5, 2.0), thickness=2.6 if marked else 1.8)
        if marked:
            down, head = return_arrow(2.5 + offset + width - 7.0, y0 + 2.5 + offset + body_h / 2.0)
            bounds = {"top": y0, "bottom": y0 + height}
            sheet.paint(stroke_of(down, [1.1, 1.1, 1.1]), ink, **bounds)
            sheet.paint(stroke_of(head, [1.0, 1.1, 1.0]), ink, **bounds)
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
    label_top = int(round(2.5 + body_h / 2.0 - 14.5))
    write_text(name + ".xml", text_sprite(width, height, "center", backdrop=PREFIX + name + "_looks.xml",
                                          top=label_top, font=SMALL_FONT,
                                          label_width=width - RETURN_ARROW_ROOM if marked else None))


# The offline box's check box: an empty and a ticked box side by side in
# one picture, each cell as large as the whole control, the box near the
# top of its cell so that the row stays above the buttons, and the label in
# the small font beside the box.
CHECK_W, CHECK_H = 200, 50
CHECK_BOX = 22
CHECK_TOP = 5.5
FIELD = (255, 253, 245)


def make_checkbox(name, seed):
    sheet = Picture(CHECK_W * 2, CHECK_H)
    for cell in range(2):
        x0 = cell * CHECK_W + 2.5
        body = rounded_box(x0, CHECK_TOP, CHECK_BOX - 1.0, CHECK_BOX - 1.0, 3.5)
        bounds = {"left": cell * CHECK_W, "right": (cell + 1) * CHECK_W}
        sheet.paint(fill_of(body), FIELD, **bounds)
        inked(sheet, hand_drawn(body, seed + cell, 0.4), seed + cell, thickness=1.3, **bounds)
        if cell == 1:
            tick = [(x0 + 4, CHECK_TOP + 11), (x0 + 8.5, CHECK_TOP + 17), (x0 + 20, CHECK_TOP + 1)]
            sheet.paint(stroke_of(tick, [1.2, 1.9, 0.9]), (40, 96, 52), **bounds)
    sheet.save(os.path.join(OUT, name + ".png"))
    looks = [
        animation("check_false", [rect_frame(0, 0, CHECK_W, CHECK_H, 100)]),
        animation("check_true", [rect_frame(CHECK_W, 0, CHECK_W, CHECK_H, 100)]),
        animation("mouse_out", [sound_frame()]),
        animation("mouse_over", [sound_frame()]),
        animation("mouse_button_down", [sound_frame(CLICK_SOUND)]),
        animation("mouse_button_up", [sound_frame()]),
    ]
    write_text(name + "_looks.xml", animated_sprite(PREFIX + name + ".png", CHECK_W, CHECK_H, "check_false", looks))
    left = CHECK_BOX + 10
    top = int(round(CHECK_TOP + CHECK_BOX / 2.0 - 12.0))
    lines = ['<Sprite type="sprite_text">',
             '  <ImageRect x="0" y="0" w="%d" h="%d"/>' % (CHECK_W + 1, CHECK_H),
             "  <Z>100</Z>",
             "  <Alpha>255</Alpha>",
             '  <FontStartPosition x="%d" y="%d"/>' % (left, top),
             '  <FontRect x="%d" y="%d" w="%d" h="%d"/>' % (left, top, CHECK_W - left, CHECK_H - top),
             "  <Text></Text>",
             "  <FontFile>%s</FontFile>" % SMALL_FONT,
             "  <FontAlignment>left</FontAlignment>",
             "  <BackdropFile>%s</BackdropFile>" % (PREFIX + name + "_looks.xml"),
             "</Sprite>"]
    write_text(name + ".xml", "\n".join(lines) + "\n")


def make_offline_box():
    save_card(draw_card(472, 261, 81), "offline_background")
    # Up to three lines of the small font.
    write_text("offline_text.xml", text_sprite(365, 90, "left", top=-3, font=SMALL_FONT))
    make_checkbox("offline_remember_me", 84)
    make_button("offline_wide_button", 148, 43, 87, body_h=BOTTOM_BUTTON_BODY)
    make_button("offline_small_button", 109, 43, 91, body_h=BOTTOM_BUTTON_BODY)


def make_new_star_box():
    card = draw_card(CARD_W, CARD_H, 95)
    # A gold star drawn freehand at the left, where the lines leave room.
    cx, cy = 100.0, 82.0
    star = hand_drawn(polygon(star_points(cx, cy, 46.0, 20.0, turn=-math.pi / 2.0 - 0.08)), 96, 0.6)
    card.paint(fill_of(star), radial((255, 236, 140), (236, 170, 40), cx - 8.0, cy - 10.0, 50.0, 3.0, 97))
    inked(card, star, 98, thickness=1.8)
    # Little glints round it.
    for dx, dy in [(-62, -34), (58, -40), (60, 30)]:
        for line in ([(cx + dx - 5, cy + dy), (cx + dx + 5, cy + dy)],
                     [(cx + dx, cy + dy - 5), (cx + dx, cy + dy + 5)]):
            card.paint(stroke_of(line, [0.9, 0.9]), (200, 140, 40))
    save_card(card, "new_star_background")
    write_text("new_star_descrition.xml", text_sprite(315, 30, "left", top=2, font=SMALL_FONT))
    write_text("new_star_small.xml", text_sprite(315, 30, "left", top=2, font=SMALL_FONT))
    write_text("new_star_close.xml", text_sprite(BUTTON_W, BUTTON_H, "center",
                                                 backdrop=PREFIX + "message_box_button_looks.xml",
                                                 top=int(round(2.5 + BOTTOM_BUTTON_BODY / 2.0 - 14.5)),
                                                 font=SMALL_FONT))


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
    write_text("message_box_long_text.xml", text_sprite(424, 120, "center", top=2, font=SMALL_FONT))


def main():
    os.makedirs(OUT, exist_ok=True)
    make_card()
    make_spiral()
    make_button("message_box_button", BUTTON_W, BUTTON_H, 71, body_h=BOTTOM_BUTTON_BODY)
    make_button("message_box_question_button", QUESTION_BUTTON_W, BUTTON_H, 72, body_h=BOTTOM_BUTTON_BODY)
    make_button("message_box_default_button", QUESTION_BUTTON_W, BUTTON_H, 72, body_h=BOTTOM_BUTTON_BODY, marked=True)
    make_cursor()
    make_labels()
    make_offline_box()
    make_new_star_box()


if __name__ == "__main__":
    main()
