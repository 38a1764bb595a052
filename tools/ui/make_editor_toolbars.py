#!/usr/bin/env python3
"""Draws the level editor's desk, toolbars, buttons, hover-text tag and the
test play's stop window, and writes their sprite files.

Writes into data/gfx/editor/ (relative to the repository root):
  editor_background.png/.xml      the desk the level's paper lies on, where the
                                  toolbars lie (scene coordinates)
  editor_blackhole.png/.xml       a black square the editor keeps hidden
  editor_basic_background         the basic toolbar: wall pins, ball, star
  editor_advanced_background      the advanced toolbar: the level's own pins,
                                  rockets, force arrows
  editor_drawing_background       the drawing toolbar: draw, move, rope
  editor_play_background          the play button's paper
  editor_pins_button, editor_ball_button, editor_star_button,
  editor_userpins_button, editor_rocket_button, editor_force_button,
  editor_draw_icon, editor_move_icon, editor_rope_icon,
  editor_play_button, editor_menu_button
                                  the buttons (.png sheet and .xml sprite)
  editor_alt_text.xml, editor_alt_text_paper.png/.xml
                                  the hover text: a text sprite in the small
                                  font over a paper tag
  editor_stop_background.png/.xml, editor_stop_button.png/.xml
                                  the stop window of test play and its button

Every toolbar sprite stands where the editor shows it: in the scene below the
level (y 772 and lower), which the editor's camera shows. The places of the
pin pictures match the editor's hit points: wall pins at (42, 821), (77, 808)
and (75, 839), the level's pins at (468, 833), (449, 803) and (485, 803).

The sprite buttons have the animations "mouse_out", "mouse_over",
"mouse_down" and "mouse_up"; the tool icons also "selected_mouse_out" and
"selected_mouse_over" for the current tool. The stop button, an engine push
button, has "mouse_out", "mouse_over", "mouse_button_down" and
"mouse_button_up".

Run from anywhere: python3 tools/ui/make_editor_toolbars.py
Only the standard library is used.
"""

import math
import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "paint"))

from handdrawn import (INK, SHADOW, Picture, animated_sprite, animation, capsule, disc, draw_panel, fill_of,  # noqa: E402
                       hand_drawn, hatch_of, inked, masked, mix, paper, plain_sprite, polygon, radial,
                       rect_frame, rounded_box, scaled, shadow_of, shifted, star_points, stroke_of, union)
import handdrawn  # noqa: E402

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "data", "gfx", "editor")
DATA = "data/gfx/editor/"
SMALL_FONT = "data/fonts/quillo_font_small.ogf"

# Depths: the desk in front of the level (whose paper lies in its hole),
# toolbars on the desk, buttons on them, the hover text in front of all.
DESK_Z = 60
TOOLBAR_Z = 40
BUTTON_Z = 30
TOOLTIP_Z = 20
STOP_Z = 100

WOOD_TOP = (176, 128, 84)
WOOD_BOTTOM = (140, 96, 60)
PAPER_TOP = (250, 244, 228)
PAPER_BOTTOM = (232, 220, 192)
BUTTON_TOP = (255, 252, 240)
BUTTON_BOTTOM = (238, 228, 204)
SELECTED_TOP = (255, 238, 176)
SELECTED_BOTTOM = (244, 206, 120)
PIN_RED = (206, 60, 48)
PIN_GREY = (120, 118, 116)
GAME_PIN_BLUE = (64, 110, 196)
BALL_BLUE = (70, 120, 210)
STAR_GOLD = (246, 196, 52)
ROCKET_RED = (200, 60, 50)
FLAME = (240, 150, 40)
ARROW_RED = (226, 86, 52)
ROPE_BROWN = (150, 104, 58)
PLAY_GREEN = (72, 160, 72)
STOP_RED = (206, 56, 46)

# The level's paper in the scene (the levels' background picture), and the
# desk around it: x, y, width, height. The editor's camera shows the scene
# from x -77 to 1101 and from y 0 to 883.
PAPER = (0, 0, 1024, 768)
DESK = (-100, -16, 1224, 906)
# Toolbar places in the scene: x, y, width, height.
BASIC = (0, 772, 254, 100)
DRAWING = (262, 772, 154, 100)
ADVANCED = (424, 772, 222, 100)
PLAY = (660, 772, 120, 100)
# Buttons: name, place, draggable looks only (no selected looks).
PINS_BUTTON = (18, 786, 80, 72)
BALL_BUTTON = (106, 788, 68, 68)
STAR_BUTTON = (178, 788, 68, 68)
DRAW_ICON = (270, 790, 44, 62)
MOVE_ICON = (317, 790, 44, 62)
ROPE_ICON = (364, 790, 44, 62)
USERPINS_BUTTON = (430, 784, 76, 72)
ROCKET_BUTTON = (510, 786, 64, 68)
FORCE_BUTTON = (576, 786, 64, 68)
PLAY_BUTTON = (682, 780, 80, 80)
MENU_BUTTON = (906, 792, 96, 60)
# The hover text is drawn on the display, without the camera: just above the
# toolbars as the editor's zoomed-out view shows them.
ALT_TEXT = (192, 626, 640, 34)

LOOKS = ["rest", "over", "pressed"]
TOOL_LOOKS = LOOKS + ["selected", "selected_over"]


def write_text(name, text):
    handdrawn.write_text(OUT, name, text)


def placed(sprite_text, x, y):
    """Moves a sprite file's picture to its place in the scene."""
    first = sprite_text.index("<ImageRect")
    end = sprite_text.index("/>", first)
    rect = sprite_text[first:end]
    w = rect.split('w="')[1].split('"')[0]
    h = rect.split('h="')[1].split('"')[0]
    return sprite_text[:first] + '<ImageRect x="%d" y="%d" w="%s" h="%s"' % (x, y, w, h) + sprite_text[end:]


def panel(picture, w, h, seed, top=PAPER_TOP, bottom=PAPER_BOTTOM, y0=0, left=0, radius=12.0, thickness=1.6):
    body = rounded_box(left + 3.0, y0 + 3.0, w - 8.0, h - 8.0, radius)
    draw_panel(picture, body, seed, top, bottom, y0 + 3.0, h - 8.0, INK, shadow=(2.0, 2.5), thickness=thickness)
    return body


# --- the desk and the toolbars ---------------------------------------------

def make_desk():
    """The wooden desk the level's paper lies on: it frames the paper on
    every side the editor's zoomed-out view shows (the toolbars lie on its
    bottom edge), with a pencil line and a faint shadow where the paper
    ends. It lies in front of the level, so that nothing the level draws
    past its paper (hills, ground) shows on the desk, and leaves the paper
    itself clear."""
    w, h = DESK[2], DESK[3]
    left, top = PAPER[0] - DESK[0], PAPER[1] - DESK[1]
    right, bottom = left + PAPER[2], top + PAPER[3]
    sheet = Picture(w, h)
    line = scaled(WOOD_BOTTOM, 0.55)
    for y in range(h):
        base = mix(WOOD_TOP, WOOD_BOTTOM, max(0.0, y - bottom) / float(h - bottom))
        for x in range(w):
            if left <= x < right and top <= y < bottom:
                continue
            # How far the pixel lies from the paper's edge.
            dx = max(left - x - 1, 0, x - right)
            dy = max(top - y - 1, 0, y - bottom)
            d = math.hypot(dx, dy)
            streak = 6.0 * math.sin(0.021 * x + 0.9 * math.sin(0.05 * y + 0.003 * x)) + 3.0 * handdrawn.grain(x, y, 11)
            colour = [base[0] + streak, base[1] + streak * 0.8, base[2] + streak * 0.6]
            shade = 0.82 + 0.18 * min(1.0, d / 9.0)
            colour = [c * shade for c in colour]
            pen = 1.6 + 0.5 * math.sin((x + y) * 0.05)
            if d < pen:
                colour = mix(colour, line, min(1.0, pen - d))
            sheet.pixels[y * w + x] = [colour[0], colour[1], colour[2], 1.0]
    sheet.save(os.path.join(OUT, "editor_background.png"))
    write_text("editor_background.xml", placed(plain_sprite(DATA + "editor_background.png", w, h, z=DESK_Z), DESK[0], DESK[1]))


def make_black_hole():
    w, h = 64, 48
    sheet = Picture(w, h)
    sheet.paint(lambda x, y: 1.0, (0, 0, 0))
    sheet.save(os.path.join(OUT, "editor_blackhole.png"))
    write_text("editor_blackhole.xml", plain_sprite(DATA + "editor_blackhole.png", w, h, z=2000))


def make_toolbar(name, place, seed):
    x, y, w, h = place
    sheet = Picture(w, h)
    body = panel(sheet, w, h, seed)
    # A faint pencil frame inside, as on the other paper cards.
    inner = rounded_box(10.0, 10.0, w - 22.0, h - 22.0, 8.0)
    sheet.paint(lambda px, py, s=handdrawn.ink_of(hand_drawn(inner, seed + 3, 0.6), seed + 4, 0.9): 0.3 * s(px, py), INK)
    sheet.paint(masked(hatch_of(rounded_box(3.0, h - 30.0, w - 8.0, 25.0, 10.0), -0.7, 6.0, seed, 0.8, 0.12), body),
                scaled(PAPER_BOTTOM, 0.6), top=h - 32)
    sheet.save(os.path.join(OUT, name + ".png"))
    write_text(name + ".xml", placed(plain_sprite(DATA + name + ".png", w, h, z=TOOLBAR_Z), x, y))


# --- button pictures ----------------------------------------------------------

def draw_pin_head(sheet, cx, cy, colour, seed, bounds):
    sheet.paint(shadow_of(disc(cx + 1.5, cy + 2.0, 7.0), 1.5, 0.35), SHADOW, **bounds)
    head = hand_drawn(disc(cx, cy, 7.0), seed, 0.3)
    sheet.paint(fill_of(head), radial(mix(colour, (255, 255, 255), 0.45), colour, cx - 2.5, cy - 2.5, 9.0), **bounds)
    inked(sheet, head, seed, INK, 1.2, **bounds)
    sheet.paint(fill_of(disc(cx - 2.5, cy - 2.5, 1.8)), (255, 255, 255), **bounds)


def draw_pins(sheet, ox, oy, centres, colour, seed, bounds):
    for i, (cx, cy) in enumerate(centres):
        draw_pin_head(sheet, ox + cx, oy + cy, colour, seed + i, bounds)


def draw_ball(sheet, ox, oy, w, h, seed, bounds):
    cx, cy, r = ox + w / 2.0, oy + h / 2.0, min(w, h) * 0.32
    sheet.paint(shadow_of(disc(cx + 2.0, cy + 3.0, r), 2.0, 0.3), SHADOW, **bounds)
    ball = hand_drawn(disc(cx, cy, r), seed, 0.4)
    sheet.paint(fill_of(ball), radial(mix(BALL_BLUE, (255, 255, 255), 0.5), BALL_BLUE, cx - r * 0.4, cy - r * 0.4, r * 1.4), **bounds)
    inked(sheet, ball, seed, INK, 1.5, **bounds)


def draw_star(sheet, ox, oy, w, h, seed, bounds):
    cx, cy = ox + w / 2.0, oy + h / 2.0 + 1.0
    shape = hand_drawn(polygon(star_points(cx, cy, min(w, h) * 0.36, min(w, h) * 0.16)), seed, 0.4)
    sheet.paint(shadow_of(shifted(shape, 2.0, 2.5), 1.8, 0.3), SHADOW, **bounds)
    sheet.paint(fill_of(shape), radial(mix(STAR_GOLD, (255, 255, 255), 0.5), STAR_GOLD, cx - 4.0, cy - 5.0, 20.0), **bounds)
    inked(sheet, shape, seed, INK, 1.4, **bounds)


def draw_rocket(sheet, ox, oy, w, h, seed, bounds):
    cx, cy = ox + w / 2.0, oy + h / 2.0
    body = hand_drawn(polygon([(cx - 16, cy - 6), (cx + 8, cy - 6), (cx + 18, cy), (cx + 8, cy + 6), (cx - 16, cy + 6)]), seed, 0.3)
    fins = hand_drawn(union(polygon([(cx - 16, cy - 6), (cx - 10, cy - 6), (cx - 18, cy - 13)]),
                            polygon([(cx - 16, cy + 6), (cx - 10, cy + 6), (cx - 18, cy + 13)])), seed + 1, 0.3)
    flame = hand_drawn(polygon([(cx - 16, cy - 4), (cx - 26, cy - 2), (cx - 22, cy), (cx - 27, cy + 2), (cx - 16, cy + 4)]), seed + 2, 0.4)
    sheet.paint(fill_of(flame), FLAME, **bounds)
    sheet.paint(fill_of(fins), scaled(ROCKET_RED, 0.75), **bounds)
    sheet.paint(fill_of(body), radial(mix(ROCKET_RED, (255, 255, 255), 0.35), ROCKET_RED, cx, cy - 3.0, 18.0), **bounds)
    inked(sheet, union(body, fins), seed, INK, 1.3, **bounds)
    sheet.paint(fill_of(disc(cx + 4.0, cy, 2.6)), (230, 240, 250), **bounds)


def draw_arrow(sheet, ox, oy, w, h, seed, bounds):
    cx, cy = ox + w / 2.0, oy + h / 2.0
    shaft = [(cx - 20.0, cy + 6.0), (cx - 6.0, cy + 2.0), (cx + 8.0, cy - 3.0)]
    sheet.paint(stroke_of(shaft, [3.0, 4.5, 5.0]), ARROW_RED, **bounds)
    head = hand_drawn(polygon([(cx + 20.0, cy - 8.0), (cx + 4.0, cy - 12.0), (cx + 10.0, cy + 4.0)]), seed, 0.3)
    sheet.paint(fill_of(head), ARROW_RED, **bounds)
    inked(sheet, head, seed, scaled(ARROW_RED, 0.6), 1.1, **bounds)


def draw_pencil(sheet, ox, oy, w, h, seed, bounds):
    cx, cy = ox + w / 2.0, oy + h / 2.0
    ax, ay, bx, by = cx - 10.0, cy + 14.0, cx + 9.0, cy - 14.0
    wood = hand_drawn(capsule(ax + 3.0, ay - 4.5, bx, by, 5.0), seed, 0.3)
    sheet.paint(fill_of(wood), (236, 186, 72), **bounds)
    tip = polygon([(ax, ay), (ax + 7.0, ay - 5.5), (ax + 1.5, ay - 9.5)])
    sheet.paint(fill_of(tip), (64, 52, 44), **bounds)
    inked(sheet, wood, seed, INK, 1.2, **bounds)


def draw_move(sheet, ox, oy, w, h, seed, bounds):
    cx, cy = ox + w / 2.0, oy + h / 2.0
    for dx, dy in ((1, 0), (-1, 0), (0, 1), (0, -1)):
        end = (cx + dx * 15.0, cy + dy * 15.0)
        sheet.paint(stroke_of([(cx, cy), end], [2.6, 2.6]), INK, **bounds)
        px, py = -dy, dx
        head = polygon([(end[0] + dx * 4.0, end[1] + dy * 4.0), (end[0] + px * 5.0, end[1] + py * 5.0),
                        (end[0] - px * 5.0, end[1] - py * 5.0)])
        sheet.paint(fill_of(head), INK, **bounds)


def draw_rope(sheet, ox, oy, w, h, seed, bounds):
    cx, cy = ox + w / 2.0, oy + h / 2.0
    points = [(cx - 14.0 + 28.0 * t / 10.0, cy - 12.0 + 24.0 * t / 10.0 + 5.0 * math.sin(t * 1.2)) for t in range(11)]
    sheet.paint(stroke_of(points, [3.6] * len(points)), ROPE_BROWN, **bounds)
    for px, py in (points[0], points[-1]):
        draw_pin_head(sheet, px, py, PIN_GREY, seed, bounds)


def draw_play(sheet, ox, oy, w, h, seed, bounds):
    cx, cy = ox + w / 2.0 + 3.0, oy + h / 2.0
    shape = hand_drawn(polygon([(cx - 14.0, cy - 18.0), (cx + 18.0, cy), (cx - 14.0, cy + 18.0)]), seed, 0.4)
    sheet.paint(shadow_of(shifted(shape, 2.0, 2.5), 1.8, 0.3), SHADOW, **bounds)
    sheet.paint(fill_of(shape), radial(mix(PLAY_GREEN, (255, 255, 255), 0.4), PLAY_GREEN, cx - 5.0, cy - 6.0, 24.0), **bounds)
    inked(sheet, shape, seed, INK, 1.5, **bounds)


def draw_menu(sheet, ox, oy, w, h, seed, bounds):
    cx, cy = ox + w / 2.0, oy + h / 2.0
    for i in (-1, 0, 1):
        y = cy + i * 9.0
        sheet.paint(stroke_of([(cx - 20.0, y + 0.5), (cx, y - 0.5), (cx + 20.0, y + 0.6)], [3.0, 3.4, 2.8]), INK, **bounds)


def look_paper(look):
    if look.startswith("selected"):
        top, bottom = SELECTED_TOP, SELECTED_BOTTOM
    else:
        top, bottom = BUTTON_TOP, BUTTON_BOTTOM
    if look in ("over", "selected_over"):
        top, bottom = mix(top, (255, 255, 255), 0.5), mix(bottom, top, 0.3)
    elif look == "pressed":
        top, bottom = scaled(bottom, 0.95), scaled(top, 0.97)
    return top, bottom


def make_button(name, place, draw, seed, looks=LOOKS, card=True):
    """One button: a sheet of its looks side by side, each a card of paper
    (or nothing) with the picture drawn on it."""
    _, _, w, h = place
    sheet = Picture(w * len(looks), h)
    for i, look in enumerate(looks):
        ox = i * w
        bounds = dict(left=ox, right=ox + w)
        shift = 1.0 if look == "pressed" else 0.0
        if card:
            top, bottom = look_paper(look)
            body = rounded_box(ox + 3.0 + shift, 3.0 + shift, w - 8.0, h - 8.0, 10.0)
            sheet.paint(shadow_of(shifted(body, 1.5, 2.0), 1.5, 0.25), SHADOW, **bounds)
            drawn = hand_drawn(body, seed + i)
            sheet.paint(fill_of(drawn), paper(top, bottom, 3.0, h - 8.0, seed + i), **bounds)
            inked(sheet, drawn, seed + i, INK, 2.0 if look.endswith("over") else 1.3, **bounds)
        elif look.endswith("over"):
            glow = rounded_box(ox + 2.0, 2.0, w - 4.0, h - 4.0, 12.0)
            sheet.paint(lambda x, y, f=fill_of(glow): 0.35 * f(x, y), (255, 250, 220), **bounds)
        draw(sheet, ox + shift, shift, w, h, seed + 10 * i, bounds)
    sheet.save(os.path.join(OUT, name + ".png"))

    def cell(look):
        return (looks.index(look) * w, 0, w, h)
    animations = [
        animation("mouse_out", [rect_frame(*cell("rest"), length=100)]),
        animation("mouse_over", [rect_frame(*cell("over"), length=100)]),
        animation("mouse_down", [rect_frame(*cell("pressed"), length=100)]),
        animation("mouse_up", [rect_frame(*cell("over"), length=100)]),
    ]
    if "selected" in looks:
        animations.append(animation("selected_mouse_out", [rect_frame(*cell("selected"), length=100)]))
        animations.append(animation("selected_mouse_over", [rect_frame(*cell("selected_over"), length=100)]))
    sprite = animated_sprite(DATA + name + ".png", w, h, "mouse_out", animations, z=BUTTON_Z)
    write_text(name + ".xml", placed(sprite, place[0], place[1]))


def pins_drawer(centres, colour):
    def draw(sheet, ox, oy, w, h, seed, bounds):
        draw_pins(sheet, ox, oy, centres, colour, seed, bounds)
    return draw


# --- the hover text and the stop window ----------------------------------------

def make_alt_text():
    x, y, w, h = ALT_TEXT
    sheet = Picture(w, h)
    body = rounded_box(2.0, 2.0, w - 6.0, h - 6.0, 8.0)
    sheet.paint(shadow_of(shifted(body, 1.5, 2.0), 1.5, 0.25), SHADOW)
    drawn = hand_drawn(body, 901)
    sheet.paint(fill_of(drawn), paper((255, 253, 236), (246, 236, 200), 2.0, h - 6.0, 901))
    inked(sheet, drawn, 901, INK, 1.2)
    sheet.save(os.path.join(OUT, "editor_alt_text_paper.png"))
    write_text("editor_alt_text_paper.xml", plain_sprite(DATA + "editor_alt_text_paper.png", w, h, z=TOOLTIP_Z + 1))
    write_text("editor_alt_text.xml", "\n".join([
        '<Sprite type="sprite_text">',
        '  <ImageRect x="%d" y="%d" w="%d" h="%d"/>' % (x, y, w, h),
        "  <Z>%d</Z>" % TOOLTIP_Z,
        "  <Alpha>255</Alpha>",
        '  <FontStartPosition x="10" y="2"/>',
        '  <FontRect x="10" y="2" w="%d" h="28"/>' % (w - 20),
        "  <Text></Text>",
        "  <FontFile>%s</FontFile>" % SMALL_FONT,
        "  <FontAlignment>center</FontAlignment>",
        "  <BackdropFile>%s</BackdropFile>" % (DATA + "editor_alt_text_paper.xml"),
        "</Sprite>"]) + "\n")


def make_stop_window():
    w, h = 159, 107
    sheet = Picture(w, h)
    panel(sheet, w, h, 911, radius=14.0, thickness=1.8)
    sheet.save(os.path.join(OUT, "editor_stop_background.png"))
    write_text("editor_stop_background.xml", plain_sprite(DATA + "editor_stop_background.png", w, h, z=STOP_Z + 1))

    bw, bh = 110, 102
    looks = ["rest", "over", "pressed"]
    button = Picture(bw * len(looks), bh)
    for i, look in enumerate(looks):
        ox = i * bw
        bounds = dict(left=ox, right=ox + bw)
        shift = 1.5 if look == "pressed" else 0.0
        cx, cy = ox + bw / 2.0 + shift, bh / 2.0 + shift
        colour = mix(STOP_RED, (255, 255, 255), 0.2) if look == "over" else STOP_RED
        square = hand_drawn(rounded_box(cx - 26.0, cy - 30.0, 52.0, 52.0, 8.0), 920 + i, 0.5)
        if look != "pressed":
            button.paint(shadow_of(shifted(square, 2.5, 3.0), 2.0, 0.35), SHADOW, **bounds)
        button.paint(fill_of(square), radial(mix(colour, (255, 255, 255), 0.35), colour, cx - 8.0, cy - 14.0, 40.0), **bounds)
        inked(button, square, 920 + i, INK, 2.0 if look == "over" else 1.5, **bounds)
        # "STOP" in four pencil strokes under the square: a bar for each letter.
        base = cy + 33.0
        for k in range(4):
            lx = cx - 24.0 + k * 14.0
            button.paint(stroke_of([(lx, base), (lx + 9.0, base + 0.5)], [2.2, 2.2]), INK, **bounds)
    button.save(os.path.join(OUT, "editor_stop_button.png"))

    def cell(look):
        return (looks.index(look) * bw, 0, bw, bh)
    animations = [
        animation("mouse_out", [rect_frame(*cell("rest"), length=100)]),
        animation("mouse_over", [rect_frame(*cell("over"), length=100)]),
        animation("mouse_button_down", [rect_frame(*cell("pressed"), length=100)]),
        animation("mouse_button_up", [rect_frame(*cell("over"), length=100)]),
    ]
    write_text("editor_stop_button.xml", animated_sprite(DATA + "editor_stop_button.png", bw, bh, "mouse_out", animations, z=STOP_Z))


def main():
    os.makedirs(OUT, exist_ok=True)
    make_desk()
    make_black_hole()
    make_toolbar("editor_basic_background", BASIC, 801)
    make_toolbar("editor_drawing_background", DRAWING, 811)
    make_toolbar("editor_advanced_background", ADVANCED, 821)
    make_toolbar("editor_play_background", PLAY, 831)

    px, py = PINS_BUTTON[0], PINS_BUTTON[1]
    make_button("editor_pins_button", PINS_BUTTON,
                pins_drawer([(42 - px, 821 - py), (77 - px, 808 - py), (75 - px, 839 - py)], PIN_RED), 841)
    make_button("editor_ball_button", BALL_BUTTON, draw_ball, 851)
    make_button("editor_star_button", STAR_BUTTON, draw_star, 861)
    ux, uy = USERPINS_BUTTON[0], USERPINS_BUTTON[1]
    make_button("editor_userpins_button", USERPINS_BUTTON,
                pins_drawer([(468 - ux, 833 - uy), (449 - ux, 803 - uy), (485 - ux, 803 - uy)], GAME_PIN_BLUE), 871)
    make_button("editor_rocket_button", ROCKET_BUTTON, draw_rocket, 881)
    make_button("editor_force_button", FORCE_BUTTON, draw_arrow, 891)
    make_button("editor_draw_icon", DRAW_ICON, draw_pencil, 901, TOOL_LOOKS)
    make_button("editor_move_icon", MOVE_ICON, draw_move, 911, TOOL_LOOKS)
    make_button("editor_rope_icon", ROPE_ICON, draw_rope, 921, TOOL_LOOKS)
    make_button("editor_play_button", PLAY_BUTTON, draw_play, 931, card=False)
    make_button("editor_menu_button", MENU_BUTTON, draw_menu, 941)
    make_alt_text()
    make_stop_window()


if __name__ == "__main__":
    main()
