#!/usr/bin/env python3
"""Draws the engine's widget sprites and writes their sprite files.

Writes into data/gui/ (relative to the repository root):
  button.png, button.xml        push button sheet with its looks
  checkbox.png, checkbox.xml    check box sheet: unchecked and checked
  slider_track.png              the track under a slider
  slider_knob.png, slider_knob.xml   the knob, with hover and press looks
  slider_bar.png                the filling bar of a progress slider
  slider.xml                    a knob slider
  slider_bar.xml                a filling-bar slider
  paper_panel.png               a light paper panel for windows of widgets

Every picture is RGBA: what lies outside a widget is transparent, and the
soft edges and shadows blend with whatever paper the widget sits on. The
outlines are drawn as if by hand in ink: they wobble a little, swell and thin
along their way, and a faint second pencil line runs beside them.

Run from anywhere: python3 tools/gfx/make_widget_sprites.py
Only the standard library is used.
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "paint"))

from handdrawn import (INK, SHADOW, Picture, animated_sprite, animation, disc, draw_panel, fill_of,  # noqa: E402
                       grain, hand_drawn, ink_of, mix, paper, rect_frame, rect_frame_with_sound, rounded_box,
                       shadow_of, shifted, smoothstep, sound_frame, stroke_of)
import handdrawn  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "data", "gui")

CLICK_SOUND = "data/sfx/menu_click.wav"


def write_text(name, text):
    handdrawn.write_text(OUT, name, text)


# Button: a sheet of five looks stacked vertically.
BUTTON_W, BUTTON_H = 128, 32
BUTTON_LOOKS = [
    # name, top, bottom, ink
    ("normal", (252, 247, 230), (230, 216, 182), INK),
    ("hover", (255, 251, 234), (245, 224, 164), (84, 56, 28)),
    ("pressed", (224, 210, 174), (243, 235, 210), INK),
    ("selected", (234, 243, 246), (184, 212, 226), (30, 56, 80)),
    ("selected_hover", (242, 249, 252), (200, 228, 242), (30, 64, 96)),
]


def make_button():
    sheet = Picture(BUTTON_W, BUTTON_H * len(BUTTON_LOOKS))
    for row, (look, top, bottom, ink) in enumerate(BUTTON_LOOKS):
        y0 = row * BUTTON_H
        pressed = look == "pressed"
        # A pressed button sits lower, nearer its shadow.
        offset = 1.0 if pressed else 0.0
        body = rounded_box(1.5 + offset, y0 + 1.5 + offset, BUTTON_W - 5.0, BUTTON_H - 5.5, 8.0)
        draw_panel(sheet, body, 11 + row, top, bottom, y0 + 1.5 + offset, BUTTON_H - 5.5, ink,
                   shadow=(0.6, 0.8) if pressed else (1.5, 2.0))
    sheet.save(os.path.join(OUT, "button.png"))

    def cell(look):
        row = [entry[0] for entry in BUTTON_LOOKS].index(look)
        return (0, row * BUTTON_H, BUTTON_W, BUTTON_H)

    looks = [
        animation("mouse_out", [rect_frame(*cell("normal"), length=100)]),
        animation("mouse_over", [rect_frame(*cell("hover"), length=100)]),
        animation("mouse_button_down", [rect_frame_with_sound(*cell("pressed"), sound=CLICK_SOUND)]),
        animation("mouse_button_up", [rect_frame(*cell("hover"), length=100)]),
        animation("select_mouse_out", [rect_frame(*cell("selected"), length=100)]),
        animation("select_mouse_over", [rect_frame(*cell("selected_hover"), length=100)]),
    ]
    write_text("button.xml", animated_sprite("data/gui/button.png", BUTTON_W, BUTTON_H, "mouse_out", looks))


# Check box: unchecked and checked, side by side.
BOX = 24
TICK = (36, 110, 52)


def make_checkbox():
    sheet = Picture(BOX * 2, BOX)
    for column in range(2):
        left = column * BOX
        # Room at the top right for the tick to run out of the box.
        body = rounded_box(left + 2.5, 5.0, 16.0, 16.0, 3.5)
        draw_panel(sheet, body, 31 + column, (255, 252, 242), (238, 229, 204), 5.0, 16.0, shadow=(1.0, 1.4), thickness=1.5)
    # The tick of the checked look, one pen stroke: pressed into the corner,
    # lifting as it flicks out past the box.
    tick = [(BOX + 6.0, 12.5), (BOX + 10.2, 17.4), (BOX + 15.5, 9.0), (BOX + 21.2, 2.6)]
    sheet.paint(stroke_of(tick, [2.0, 3.0, 2.2, 1.2]), TICK)
    sheet.save(os.path.join(OUT, "checkbox.png"))

    def cell(column):
        return (column * BOX, 0, BOX, BOX)

    # The box shows its state and nothing else: the pointer's looks keep
    # the state's cell (a press only clicks), so a checked box stays checked
    # to the eye while the pointer passes over it.
    looks = [
        animation("check_false", [rect_frame(*cell(0), length=100)]),
        animation("check_true", [rect_frame(*cell(1), length=100)]),
        animation("mouse_out", [sound_frame()]),
        animation("mouse_over", [sound_frame()]),
        animation("mouse_button_down", [sound_frame(CLICK_SOUND)]),
        animation("mouse_button_up", [sound_frame()]),
    ]
    write_text("checkbox.xml", animated_sprite("data/gui/checkbox.png", BOX, BOX, "check_false", looks))


# Slider: a track, a knob with three looks and a filling bar.
TRACK_W, TRACK_H = 200, 24
KNOB_W, KNOB_H = 17, 24
# The slider uncovers the bar from its left end up to the value: the
# picture is as long as the full bar.
BAR_W, BAR_H = 192, 12


def make_slider():
    track = Picture(TRACK_W, TRACK_H)
    groove = rounded_box(2.5, 8.0, TRACK_W - 5.0, 8.0, 4.0)
    # A groove pressed into the paper: its shade lies inside, at the top.
    draw_panel(track, groove, 41, (196, 180, 148), (228, 217, 192), 8.0, 8.0, shadow=None, thickness=1.3)
    track.paint(lambda x, y: 0.35 * fill_of(shifted(groove, 0.0, 1.0))(x, y), (255, 253, 244), top=16)
    track.save(os.path.join(OUT, "slider_track.png"))

    knob = Picture(KNOB_W * 3, KNOB_H)
    shades = [((255, 250, 232), (214, 184, 134), INK),
              ((255, 252, 238), (240, 196, 118), (84, 56, 28)),
              ((230, 212, 174), (186, 152, 102), INK)]
    for column, (centre, edge, ink) in enumerate(shades):
        cx = column * KNOB_W + KNOB_W / 2.0
        cy = KNOB_H / 2.0 - 0.5
        body = disc(cx, cy, 7.0)
        knob.paint(shadow_of(shifted(body, 0.8, 1.4), 1.4, 0.32), SHADOW, left=column * KNOB_W, right=(column + 1) * KNOB_W)
        drawn = hand_drawn(body, 51 + column, 0.3)

        def shade(x, y, cx=cx, cy=cy, centre=centre, edge=edge):
            # Lit from the top left.
            return mix(centre, edge, math.hypot(x - (cx - 2.0), y - (cy - 2.5)) / 9.0)
        knob.paint(fill_of(drawn), shade, left=column * KNOB_W, right=(column + 1) * KNOB_W)
        knob.paint(ink_of(drawn, 51 + column, 1.5), ink, left=column * KNOB_W, right=(column + 1) * KNOB_W)
        # A grip notch across the knob's middle.
        notch = stroke_of([(cx - 0.2, cy - 3.2), (cx + 0.2, cy + 3.4)], [1.1, 1.3])
        knob.paint(lambda x, y, notch=notch: 0.65 * notch(x, y), ink, left=column * KNOB_W, right=(column + 1) * KNOB_W)
    knob.save(os.path.join(OUT, "slider_knob.png"))

    def cell(column):
        return (column * KNOB_W, 0, KNOB_W, KNOB_H)

    looks = [
        animation("mouse_out", [rect_frame(*cell(0), length=100)]),
        animation("mouse_over", [rect_frame(*cell(1), length=100)]),
        animation("mouse_button_down", [rect_frame(*cell(2), length=100)]),
        animation("mouse_button_up", [rect_frame(*cell(1), length=100)]),
    ]
    write_text("slider_knob.xml", animated_sprite("data/gui/slider_knob.png", KNOB_W, KNOB_H, "mouse_out", looks, z=99))

    bar = Picture(BAR_W, BAR_H)
    body = rounded_box(0.5, 0.5, BAR_W - 1.0, BAR_H - 1.0, 5.0)
    drawn = hand_drawn(body, 61, 0.3)
    bar.paint(fill_of(drawn), paper((168, 220, 136), (88, 158, 72), 0.5, BAR_H - 1.0, 61, 4.0))
    # A wet shine along the top of the wash.
    shine = stroke_of([(5.0, 3.4), (BAR_W - 5.0, 3.0)], [1.6, 1.2])
    bar.paint(lambda x, y: 0.35 * shine(x, y), (250, 255, 240))
    bar.paint(ink_of(drawn, 61, 1.3), (38, 80, 34))
    bar.save(os.path.join(OUT, "slider_bar.png"))

    # The knob's middle runs along the track's inner part.
    knob_slider = "\n".join([
        '<Sprite type="sprite_slider" resize_rect="0">',
        '  <BottomRect x="0" y="0" w="%d" h="%d"/>' % (TRACK_W, TRACK_H),
        '  <TopRect x="%d" y="0" w="%d" h="%d"/>' % (KNOB_W // 2, TRACK_W - 2 * (KNOB_W // 2), KNOB_H),
        "  <TopSprite>data/gui/slider_knob.xml</TopSprite>",
        "  <BottomSprite>data/gui/slider_track.png</BottomSprite>",
        "  <Value>1</Value>",
        "</Sprite>"]) + "\n"
    write_text("slider.xml", knob_slider)

    bar_slider = "\n".join([
        '<Sprite type="sprite_slider" resize_rect="1">',
        '  <BottomRect x="0" y="0" w="%d" h="%d"/>' % (TRACK_W, TRACK_H),
        '  <TopRect x="%d" y="%d" w="%d" h="%d"/>' % ((TRACK_W - BAR_W) // 2, (TRACK_H - BAR_H) // 2, BAR_W, BAR_H),
        "  <TopSprite>data/gui/slider_bar.png</TopSprite>",
        "  <BottomSprite>data/gui/slider_track.png</BottomSprite>",
        "  <Value>1</Value>",
        "</Sprite>"]) + "\n"
    write_text("slider_bar.xml", bar_slider)


# A window's panel is stretched to the window's size: no sharp line in it,
# only paper darkening softly towards its edges.
PANEL_W, PANEL_H = 256, 192


def make_paper_panel():
    panel = Picture(PANEL_W, PANEL_H)

    def colour(x, y):
        edge = min(x, y, PANEL_W - x, PANEL_H - y)
        base = mix((226, 212, 178), (248, 241, 222), smoothstep(0.0, 18.0, edge))
        g = 3.0 * grain(x, y, 71) + 2.0 * math.sin(0.05 * x + 0.9 * math.sin(0.03 * y))
        return tuple(c + g for c in base)
    panel.paint(lambda x, y: 1.0, colour)
    panel.save(os.path.join(OUT, "paper_panel.png"))


def main():
    os.makedirs(OUT, exist_ok=True)
    make_button()
    make_checkbox()
    make_slider()
    make_paper_panel()


if __name__ == "__main__":
    main()
