"""The level-solutions window's pictures, drawn from scratch.

Writes the "data/gfx/ui/solutions_*" sprites: the window's card, its two
tabs in both views, the summary's boxes, check boxes and kind rows, the
table's grid, column headers (selectable), row highlight and cells, and the
close, play, replay and mark buttons. Labels are text sprites in the small
font over hand-drawn backdrops, so that the window's own texts (the kinds,
the mark button) can be set by the game.

Only the standard library is used; pictures go through tools/paint.
"""

import math
import os
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "paint"))

import handdrawn  # noqa: E402
from handdrawn import (INK, Picture, animated_sprite, animation, draw_panel, hand_drawn, inked,  # noqa: E402
                       plain_sprite, polygon, rect_frame, rect_frame_with_sound, rounded_box, star_points, stroke_of)

ROOT = os.path.normpath(os.path.join(HERE, "..", ".."))
OUT = os.path.join(ROOT, "data", "gfx", "ui")
PREFIX = "data/gfx/ui/"
SMALL_FONT = "data/fonts/quillo_font_small.ogf"
# The table's headers and cells: a time must fit in its 70 pixel column.
TABLE_FONT = "data/fonts/quillo_font_table.ogf"
TABLE_FONT_HEIGHT = 20
CLICK_SOUND = "data/sfx/menu_click.wav"

CARD_TOP = (253, 249, 236)
CARD_BOTTOM = (236, 226, 198)
FIELD = (255, 253, 246)
TAB_ACTIVE = ((255, 251, 236), (244, 232, 200))
TAB_IDLE = ((226, 216, 190), (208, 196, 166))
GOLD = (236, 176, 56)

TABLE_X, TABLE_Y = 55, 85
ROW_TOP = 56
ROW_H = 20


def write(name, text):
    handdrawn.write_text(OUT, name, text)


def text_sprite(width, height, alignment, text="", backdrop="", left=0, top=-3, z=100, font=SMALL_FONT):
    lines = ['<Sprite type="sprite_text">',
             '  <ImageRect x="0" y="0" w="%d" h="%d"/>' % (width + 1, height),
             "  <Z>%d</Z>" % z,
             "  <Alpha>255</Alpha>",
             '  <FontStartPosition x="%d" y="%d"/>' % (left, top),
             '  <FontRect x="%d" y="%d" w="%d" h="%d"/>' % (left, top, width - left - min(left, 4), height - top),
             "  <Text>%s</Text>" % text,
             "  <FontFile>%s</FontFile>" % font,
             "  <FontAlignment>%s</FontAlignment>" % alignment]
    if backdrop:
        lines.append("  <BackdropFile>%s</BackdropFile>" % backdrop)
    lines.append("</Sprite>")
    return "\n".join(lines) + "\n"


def card():
    w, h = 467, 609
    pic = Picture(w, h)
    body = rounded_box(4.5, 50.5, w - 12.0, h - 62.0, 18.0)
    draw_panel(pic, body, 201, CARD_TOP, CARD_BOTTOM, 50.5, h - 62.0, thickness=2.0)
    inner = hand_drawn(rounded_box(14.5, 60.5, w - 32.0, h - 82.0, 12.0), 207, 0.7)
    pic.paint(lambda x, y: 0.28 * handdrawn.ink_of(inner, 208, 1.0)(x, y), INK)
    pic.save(os.path.join(OUT, "solutions_background.png"))
    write("solutions_background.xml", plain_sprite(PREFIX + "solutions_background.png", w, h))


def looks_sheet(name, width, height, seed, rows):
    """A picture of stacked looks, one row each: (top colour, bottom colour,
    ink) or None for a transparent row."""
    sheet = Picture(width, height * len(rows))
    for row, look in enumerate(rows):
        if look is None:
            continue
        top, bottom, ink = look
        y0 = row * height
        body = rounded_box(2.5, y0 + 2.5, width - 7.0, height - 7.5, min(11.0, height / 3.0))
        draw_panel(sheet, body, seed + row, top, bottom, y0 + 2.5, height - 7.5, ink, thickness=1.6)
    sheet.save(os.path.join(OUT, name + ".png"))


def button(name, width, height, text, seed, looks=None):
    """A push button: a label over its normal, hovered and pressed looks."""
    rows = looks or [((252, 247, 230), (230, 216, 182), INK), ((255, 251, 234), (245, 224, 164), (84, 56, 28)),
                     ((224, 210, 174), (243, 235, 210), INK)]
    looks_sheet(name + "_looks", width, height, seed, rows)
    frames = [
        animation("mouse_out", [rect_frame(0, 0, width, height, 100)]),
        animation("mouse_over", [rect_frame(0, height, width, height, 100)]),
        animation("mouse_button_down", [rect_frame_with_sound(0, 2 * height, width, height, sound=CLICK_SOUND)]),
        animation("mouse_button_up", [rect_frame(0, height, width, height, 100)]),
    ]
    write(name + "_looks.xml", animated_sprite(PREFIX + name + "_looks.png", width, height, "mouse_out", frames))
    write(name + ".xml", text_sprite(width, height, "center", text, PREFIX + name + "_looks.xml", top=(height - 26) // 2))


def selectable(name, width, height, text, seed, plain=None, selected=None, transparent_idle=False, font=SMALL_FONT):
    """A button with a selected state: mouse_out / mouse_over and their
    "select_" forms."""
    idle = None if transparent_idle else (plain or ((250, 244, 226), (236, 226, 198), INK))
    hover = ((255, 250, 228), (246, 230, 180), (84, 56, 28))
    chosen = selected or ((252, 228, 160), GOLD, (84, 56, 28))
    looks_sheet(name + "_looks", width, height, seed, [idle, hover, chosen, chosen])
    frames = [
        animation("mouse_out", [rect_frame(0, 0, width, height, 100)]),
        animation("mouse_over", [rect_frame(0, height, width, height, 100)]),
        animation("select_mouse_out", [rect_frame(0, 2 * height, width, height, 100)]),
        animation("select_mouse_over", [rect_frame(0, 3 * height, width, height, 100)]),
    ]
    write(name + "_looks.xml", animated_sprite(PREFIX + name + "_looks.png", width, height, "mouse_out", frames))
    if text is None:
        write(name + ".xml", animated_sprite(PREFIX + name + "_looks.png", width, height, "mouse_out", frames))
    else:
        top = (height - (TABLE_FONT_HEIGHT if font == TABLE_FONT else 26)) // 2
        write(name + ".xml", text_sprite(width, height, "center", text, PREFIX + name + "_looks.xml", top=top, font=font))


def tab(name, width, height, text, active, seed):
    top, bottom = TAB_ACTIVE if active else TAB_IDLE
    pic = Picture(width, height)
    body = rounded_box(3.5, 10.5, width - 9.0, height - 8.0, 12.0)
    draw_panel(pic, body, seed, top, bottom, 10.5, height - 8.0, thickness=1.8)
    if active:
        pic.paint(stroke_of([(18, height - 14), (width - 22, height - 15)], [1.2, 1.2]), GOLD)
    pic.save(os.path.join(OUT, name + "_back.png"))
    write(name + ".xml", text_sprite(width, height, "center", text, PREFIX + name + "_back.png", top=(height - 26) // 2 + 3))


def panel(name, width, height, text, seed):
    pic = Picture(width, height)
    body = rounded_box(2.5, 2.5, width - 7.0, height - 7.0, 10.0)
    draw_panel(pic, body, seed, FIELD, (246, 238, 214), 2.5, height - 7.0, thickness=1.3)
    pic.save(os.path.join(OUT, name + "_back.png"))
    write(name + ".xml", text_sprite(width, height, "left", text, PREFIX + name + "_back.png", left=14, top=6))


def checkbox():
    w, h = 49, 56
    sheet = Picture(w * 2, h)
    for cell in range(2):
        x0 = cell * w
        body = rounded_box(x0 + 9.5, 14.5, 28.0, 28.0, 4.0)
        sheet.paint(handdrawn.fill_of(body), FIELD, left=x0, right=x0 + w)
        inked(sheet, hand_drawn(body, 221 + cell, 0.4), 221 + cell, thickness=1.5, left=x0, right=x0 + w)
        if cell == 1:
            sheet.paint(stroke_of([(x0 + 14, 28), (x0 + 22, 38), (x0 + 40, 10)], [2.6, 3.4, 2.0]), (46, 118, 56))
    sheet.save(os.path.join(OUT, "solutions_checkbox.png"))
    frames = [animation("check_false", [rect_frame(0, 0, w, h, 100)]),
              animation("check_true", [rect_frame(w, 0, w, h, 100)])]
    write("solutions_checkbox.xml", animated_sprite(PREFIX + "solutions_checkbox.png", w, h, "check_false", frames))


def description():
    """A kind's row: its name, and a question mark that tells it explains
    itself on a click."""
    w, h = 294, 56
    rows = []
    for look, fill in enumerate([None, (255, 248, 224)]):
        rows.append(fill)
    sheet = Picture(w, h * 2)
    for row in range(2):
        y0 = row * h
        if row == 1:
            body = rounded_box(2.5, y0 + 6.5, w - 7.0, h - 15.0, 10.0)
            sheet.paint(handdrawn.fill_of(body), (255, 246, 216))
        ring = hand_drawn(handdrawn.disc(w - 26, y0 + 26, 11), 231, 0.4)
        inked(sheet, ring, 231, thickness=1.3)
        sheet.paint(stroke_of([(w - 30, y0 + 22), (w - 27, y0 + 18), (w - 22, y0 + 20), (w - 24, y0 + 25), (w - 26, y0 + 29)],
                              [1.4] * 5), INK)
        sheet.paint(handdrawn.fill_of(handdrawn.disc(w - 26, y0 + 33, 1.5)), INK)
    sheet.save(os.path.join(OUT, "solutions_desc_looks.png"))
    frames = [animation("mouse_out", [rect_frame(0, 0, w, h, 100)]),
              animation("mouse_over", [rect_frame(0, h, w, h, 100)]),
              animation("mouse_button_down", [rect_frame_with_sound(0, h, w, h, sound=CLICK_SOUND)]),
              animation("mouse_button_up", [rect_frame(0, h, w, h, 100)])]
    write("solutions_desc_looks.xml", animated_sprite(PREFIX + "solutions_desc_looks.png", w, h, "mouse_out", frames))
    write("solutions_desc.xml", text_sprite(w, h, "left", "", PREFIX + "solutions_desc_looks.xml", left=10, top=(h - 26) // 2))


def sum_box():
    """Below the kinds: the bonus star that all three earn."""
    w, h = 386, 85
    pic = Picture(w, h)
    body = rounded_box(2.5, 8.5, w - 7.0, h - 20.0, 12.0)
    draw_panel(pic, body, 241, FIELD, (248, 238, 206), 8.5, h - 20.0, thickness=1.2)
    star = hand_drawn(polygon(star_points(34, 40, 20, 8.5)), 242, 0.5)
    pic.paint(handdrawn.fill_of(star), GOLD)
    inked(pic, star, 242, thickness=1.3)
    pic.save(os.path.join(OUT, "solutions_sum_back.png"))
    write("solutions_sum.xml", text_sprite(w, h, "left", "All three earn a bonus star", PREFIX + "solutions_sum_back.png",
                                           left=66, top=(h - 26) // 2 - 2))


def ways_solved():
    w, h = 372, 95
    pic = Picture(w, h)
    pic.paint(stroke_of([(12, 34), (140, 32), (260, 35), (360, 33)], [1.0, 1.4, 1.4, 1.0]), GOLD)
    pic.save(os.path.join(OUT, "solutions_ways_solved_back.png"))
    write("solutions_ways_solved.xml", text_sprite(w, h, "left", "Ways you solved it:", PREFIX + "solutions_ways_solved_back.png",
                                                   left=12, top=2))


def grid():
    """The table: a paper sheet with the header band and ruled rows."""
    w, h = 383, 427
    pic = Picture(w, h)
    body = rounded_box(1.5, 1.5, w - 4.0, h - 4.0, 8.0)
    pic.paint(handdrawn.fill_of(body), FIELD)
    inked(pic, hand_drawn(body, 251, 0.4), 251, thickness=1.2)
    for row in range(18):
        y = ROW_TOP + row * ROW_H - 1
        pic.paint(stroke_of([(6, y), (w - 8, y + 0.5)], [0.5, 0.5]), (170, 190, 214))
    for x in (70, 160, 224, 299):
        pic.paint(stroke_of([(x, 8), (x, h - 10)], [0.5, 0.5]), (214, 150, 140))
    pic.save(os.path.join(OUT, "solutions_grid.png"))


def cells():
    """A row's texts, each as wide as its column of the grid, with the text
    kept off the column's lines."""
    columns = [("awesome", 20, 2), ("time", 72, 4), ("objects", 90, 2), ("pins", 64, 2), ("ropes", 75, 2), ("nudges", 81, 2)]
    for name, width, left in columns:
        write("solutions_item_%s.xml" % name, text_sprite(width, ROW_H, "center", "", left=left, top=-2, z=-30, font=TABLE_FONT))


def main():
    os.makedirs(OUT, exist_ok=True)
    card()
    tab("solutions_play_button", 147, 71, "Play", True, 211)
    tab("solutions_solutions_button", 186, 71, "Solutions", False, 212)
    tab("solutions_s_play_button", 147, 71, "Play", False, 213)
    tab("solutions_s_solutions_button", 186, 71, "Solutions", True, 214)
    button("solutions_close_button", 123, 54, "Close", 215)
    button("solutions_play_level_button", 123, 54, "Play level", 216)
    button("solutions_view_level_button", 123, 54, "Replay", 217)
    selectable("solutions_mark_awesome", 340, 30, "", 218)
    checkbox()
    description()
    sum_box()
    ways_solved()
    grid()
    for i, (name, width, label) in enumerate([("time", 70, "Time"), ("objects", 90, "Objects"), ("pins", 64, "Pins"),
                                                ("ropes", 75, "Ropes"), ("nudges", 81, "Nudges")]):
        selectable("solutions_text_" + name, width, 49, label, 260 + i, plain=((250, 244, 226), (240, 230, 204), INK),
                   font=TABLE_FONT)
    selectable("solutions_select_highlight", 377, 18, None, 270, selected=((252, 236, 180), (246, 214, 130), GOLD),
               transparent_idle=True)
    cells()


if __name__ == "__main__":
    main()
