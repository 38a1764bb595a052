#!/usr/bin/env python3
"""Draws the title screen: the welcome offer, the logo, the new-game message,
the main menu's animated scene and sprite buttons, and the load-level menu,
and writes their sprite files.

Writes, relative to the repository root:
  data/gfx/welcome_message.png/.xml      the welcome text on a sheet of paper,
                                         left of where the sign-up box opens
  data/gfx/ui/skip_registeration.*       the welcome offer's skip button
  data/gfx/logo_background.png/.xml      the logo's paper (stretched to the
                                         screen by the game)
  data/gfx/logo_text.png/.xml            the game's name, centred
  data/gfx/new_game_message.png/.xml     the sheet shown as a new game begins
  data/gfx/ui/main_menu_background.*     the scene: sky, hills and a tree
  data/gfx/ui/main_menu_branch_01..04.*  four branches (the last three sway)
  data/gfx/ui/main_menu_cloud_01..04.*   four clouds (the game moves them)
  data/gfx/ui/main_menu_ripped_left/right.*  torn paper edges at both sides
  data/gfx/ui/main_menu_apple.*          the apple that swings on its branch
  data/gfx/ui/main_menu_blackhole.*      the black hole on the hill
  data/gfx/ui/main_menu_playground.*     button: the level-sharing site
  data/gfx/ui/main_menu_login.*          button: log in
  data/gfx/ui/main_menu_welcome.*        button: a text sprite with the name
                                         of the player logged in
  data/gfx/ui/loadmenu_background.*      the load-level menu's sheet
  data/gfx/ui/loadmenu_levelnum.*        a level button: a text sprite
                                         writing the level's number
  data/gfx/ui/loadmenu_prev_button.*, loadmenu_next_button.*,
  data/gfx/ui/loadmenu_exit_button.*     its arrows and exit button

Depths (lower is nearer): the fader -55, the new-game message 4, the logo 6
and 8, the load-level menu 10 and 15, the sprite buttons 20, the menu's
text buttons 25, the torn edges 50, the welcome sheet 150 (the sign-up box
lies in front of it), the scene 580 to 900.

Run from anywhere: python3 tools/ui/make_main_menu_sprites.py
Only the standard library is used.
"""

import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "paint"))
sys.path.insert(0, HERE)

from handdrawn import (INK, Picture, animation, capsule, disc, draw_panel, ellipse, fill_of, grain,  # noqa: E402
                       hand_drawn, hatch_of, ink_of, inked, masked, mix, paper, polygon, rect_frame,
                       rect_frame_with_sound, rounded_box, scaled, stroke_of, union)
from strokefont import glyph_for_code  # noqa: E402
import handdrawn  # noqa: E402
import pngfile  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
GFX = os.path.join(ROOT, "data", "gfx")
UI = os.path.join(GFX, "ui")

CLICK_SOUND = "data/sfx/menu_click.wav"
FONT = "data/fonts/quillo_font.ogf"
FONT_HEIGHT = 40

SCREEN_W, SCREEN_H = 1024, 768
PAPER_TOP = (250, 246, 234)
PAPER_BOTTOM = (234, 224, 200)
TITLE_INK = (40, 62, 120)
ACCENT = (196, 84, 54)

LOOKS = ("rest", "over", "pressed")


# --- small helpers -----------------------------------------------------------

def sprite_xml(kind_lines, image, x, y, w, h, z, animations=None, current="mouse_out"):
    if animations is None:
        lines = ['<Sprite type="sprite_base">',
                 "  <ImageFilename>%s</ImageFilename>" % image,
                 '  <ImageRect x="%d" y="%d" w="%d" h="%d"/>' % (x, y, w, h),
                 "  <Z>%d</Z>" % z,
                 "  <Alpha>255</Alpha>"]
    else:
        lines = ['<Sprite type="sprite_animated">',
                 "  <ImageFilename>%s</ImageFilename>" % image,
                 '  <ImageRect x="%d" y="%d" w="%d" h="%d"/>' % (x, y, w, h),
                 '  <ClipRect x="0" y="0" w="%d" h="%d"/>' % (w, h),
                 "  <Z>%d</Z>" % z,
                 "  <Alpha>255</Alpha>",
                 "  <CurrentAnimation>%s</CurrentAnimation>" % current,
                 "  <CurrentFrame>0</CurrentFrame>",
                 "  <MiniumUpdateTime>250</MiniumUpdateTime>",
                 "  <Play>1</Play>",
                 "  <TimeMultiply>1</TimeMultiply>"]
        for one in animations:
            lines.extend(one)
    lines.extend(kind_lines)
    lines.append("</Sprite>")
    return "\n".join(lines) + "\n"


def button_looks(w, h):
    def cell(look):
        return (0, LOOKS.index(look) * h, w, h)
    return [
        animation("mouse_out", [rect_frame(*cell("rest"), length=100)]),
        animation("mouse_over", [rect_frame(*cell("over"), length=100)]),
        animation("mouse_down", [rect_frame_with_sound(*cell("pressed"), sound=CLICK_SOUND)]),
        animation("mouse_up", [rect_frame(*cell("over"), length=100)]),
        animation("mouse_button_down", [rect_frame_with_sound(*cell("pressed"), sound=CLICK_SOUND)]),
        animation("mouse_button_up", [rect_frame(*cell("over"), length=100)]),
    ]


def write(folder, name, text):
    handdrawn.write_text(folder, name, text)


def lettering(text, unit):
    """The strokes of a text from its top-left corner, and its width."""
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


def paint_stroke(picture, points, widths, colour, strength=1.0):
    reach = max(widths) + 2.0
    left = int(min(x for x, _ in points) - reach)
    right = int(max(x for x, _ in points) + reach) + 1
    top = int(min(y for _, y in points) - reach)
    bottom = int(max(y for _, y in points) + reach) + 1
    coverage = stroke_of(points, widths)
    if strength < 1.0:
        picture.paint(lambda px, py: strength * coverage(px, py), colour, left=left, top=top, right=right,
                      bottom=bottom)
    else:
        picture.paint(coverage, colour, left=left, top=top, right=right, bottom=bottom)


def write_line(picture, text, unit, colour, left, top, rng, centre=False, underline=False):
    strokes, width = lettering(text, unit)
    if centre:
        left = left - width / 2.0
    pen = max(1.3, unit * 0.34)
    if underline:
        y = top + 7.9 * unit
        points = [(left - 8 + i * (width + 16) / 16.0, y + rng.uniform(-1.0, 1.0)) for i in range(17)]
        paint_stroke(picture, points, [1.0 + 0.9 * math.sin(i * 0.6) ** 2 for i in range(17)], ACCENT)
    for stroke in strokes:
        points = [(left + x + rng.uniform(-0.06, 0.06) * unit, top + y + rng.uniform(-0.06, 0.06) * unit)
                  for x, y in stroke]
        if len(points) == 1:
            points.append((points[0][0] + 0.1, points[0][1] + 0.1))
        widths = [pen * (0.8 + 0.4 * math.sin(i * 1.3 + len(text)) ** 2) for i in range(len(points))]
        paint_stroke(picture, points, widths, colour)
    return width


def fast_sheet(width, height, top, bottom, seed, vignette=0.10):
    """A full sheet of paper painted straight into its rows (the shape
    painter is too slow for whole screens): a vertical wash from top to
    bottom, fibres and darker corners."""
    picture = Picture(width, height)
    cx, cy = width / 2.0, height / 2.0
    for y in range(height):
        t = y / max(1.0, height - 1.0)
        base = mix(top, bottom, t)
        row = y * width
        for x in range(width):
            dx, dy = (x - cx) / cx, (y - cy) / cy
            shade = 1.0 - vignette * min(1.0, (dx * dx + dy * dy) * 0.5)
            speck = 1.0 + 0.015 * grain(x, y, seed)
            f = shade * speck
            picture.pixels[row + x] = [base[0] * f, base[1] * f, base[2] * f, 1.0]
    return picture


def make_button(folder, name, w, h, top, bottom, seed, label=None, unit=3.0, art=None):
    """A sheet of three looks (rest, pointer over, pressed) with an optional
    hand-lettered label or picture, for a sprite button or an engine push
    button."""
    sheet = Picture(w, h * len(LOOKS))
    rng = random.Random(seed)
    for row, look in enumerate(LOOKS):
        y0 = row * h
        ptop, pbottom = top, bottom
        if look == "over":
            ptop, pbottom = mix(top, (255, 255, 255), 0.45), mix(bottom, top, 0.2)
        elif look == "pressed":
            ptop, pbottom = scaled(bottom, 0.93), scaled(top, 0.97)
        off = 1.2 if look == "pressed" else 0.0
        body = rounded_box(3.0 + off, y0 + 3.0 + off, w - 9.0, h - 9.0, min(14.0, h * 0.3))
        draw_panel(sheet, body, seed + row, ptop, pbottom, y0 + 3.0, h - 9.0, INK,
                   thickness=2.1 if look == "over" else 1.6)
        if label:
            _, width = lettering(label, unit)
            write_line(sheet, label, unit, INK, (w - 6.0) / 2.0 + off, y0 + (h - 8.0 * unit) / 2.0 + off, rng,
                       centre=True)
        if art:
            art(sheet, y0, off)
    sheet.save(os.path.join(folder, name + ".png"))
    return sheet


# --- the welcome offer, the logo and the new-game message ------------------

def make_welcome():
    picture = fast_sheet(SCREEN_W, SCREEN_H, PAPER_TOP, PAPER_BOTTOM, 501)
    rng = random.Random(502)
    write_line(picture, "Welcome to Quillomat!", 4.6, TITLE_INK, 270, 100, rng, centre=True, underline=True)
    lines = ["Everything you draw comes to life:",
             "boxes fall, pins hold, ropes swing.",
             "Roll the ball to the stars!",
             "",
             "With an account you can share",
             "your levels and play the levels",
             "of other players.",
             "Sign up on the right, or skip",
             "it and start playing at once."]
    top = 200
    for text in lines:
        if text:
            write_line(picture, text, 3.3, INK, 40, top, rng)
        top += 40
    picture.save(os.path.join(GFX, "welcome_message.png"))
    write(GFX, "welcome_message.xml",
          sprite_xml([], "data/gfx/welcome_message.png", 0, 0, SCREEN_W, SCREEN_H, 150))

    w, h = 300, 64
    make_button(UI, "skip_registeration", w, h, (236, 247, 226), (202, 228, 184), 511, "Skip for now", 3.2)
    write(UI, "skip_registeration.xml",
          sprite_xml([], "data/gfx/ui/skip_registeration.png", 120, 620, w, h, 140, button_looks(w, h)))


def make_logo():
    w, h = 256, 192
    picture = Picture(w, h)
    for y in range(h):
        for x in range(w):
            dx, dy = (x - w / 2.0) / (w / 2.0), (y - h / 2.0) / (h / 2.0)
            f = 1.0 - 0.22 * min(1.0, (dx * dx + dy * dy) * 0.5)
            picture.pixels[y * w + x] = [250 * f, 244 * f, 228 * f, 1.0]
    picture.save(os.path.join(GFX, "logo_background.png"))
    write(GFX, "logo_background.xml", sprite_xml([], "data/gfx/logo_background.png", 0, 0, w, h, 8))

    tw, th = 720, 230
    text = Picture(tw, th)
    rng = random.Random(521)
    # A quill's sweep under the name.
    points = [(60 + i * 600 / 24.0, 180 + 16 * math.sin(i * 0.26) - i * 0.8) for i in range(25)]
    paint_stroke(text, points, [1.0 + 4.0 * math.sin(math.pi * i / 24.0) for i in range(25)], ACCENT)
    write_line(text, "Quillomat", 12.0, TITLE_INK, tw / 2.0, 40, rng, centre=True)
    write_line(text, "draw it, and it will roll", 3.0, INK, tw / 2.0, 196, rng, centre=True)
    text.save(os.path.join(GFX, "logo_text.png"))
    write(GFX, "logo_text.xml",
          sprite_xml([], "data/gfx/logo_text.png", (SCREEN_W - tw) // 2, (SCREEN_H - th) // 2, tw, th, 6))


def make_new_game_message():
    picture = fast_sheet(SCREEN_W, SCREEN_H, PAPER_TOP, PAPER_BOTTOM, 531)
    rng = random.Random(532)
    write_line(picture, "A new game begins", 6.5, TITLE_INK, SCREEN_W / 2.0, 250, rng, centre=True, underline=True)
    write_line(picture, "Draw with the mouse and help", 3.6, INK, SCREEN_W / 2.0, 380, rng, centre=True)
    write_line(picture, "the ball to every star.", 3.6, INK, SCREEN_W / 2.0, 425, rng, centre=True)
    picture.save(os.path.join(GFX, "new_game_message.png"))
    write(GFX, "new_game_message.xml",
          sprite_xml([], "data/gfx/new_game_message.png", 0, 0, SCREEN_W, SCREEN_H, 4))


# --- the animated scene ------------------------------------------------------

SKY_TOP = (200, 222, 240)
SKY_BOTTOM = (246, 238, 214)
HILL = (160, 196, 120)
HILL_DARK = (120, 160, 90)
BARK = (120, 86, 56)
LEAF = (104, 156, 78)


def hill_height(x):
    return 560 + 40 * math.sin(x * 0.006 + 0.8) + 18 * math.sin(x * 0.019 + 2.0)


def make_background():
    w, h = SCREEN_W, SCREEN_H
    picture = Picture(w, h)
    for y in range(h):
        t = y / (h - 1.0)
        sky = mix(SKY_TOP, SKY_BOTTOM, min(1.0, t * 1.4))
        for x in range(w):
            ground = hill_height(x)
            speck = 1.0 + 0.015 * grain(x, y, 541)
            if y >= ground:
                depth = min(1.0, (y - ground) / 220.0)
                colour = mix(HILL, HILL_DARK, depth)
                # Pencil hatching on the hill, short diagonal strokes.
                if (x + 2 * y) % 9 == 0 and grain(x // 6, y // 6, 542) > 0.1:
                    colour = scaled(colour, 0.88)
                # The ink line along the hill's top.
                if y - ground < 2.2:
                    colour = mix(colour, INK, 0.8 - 0.3 * (y - ground))
            else:
                colour = sky
            picture.pixels[y * w + x] = [colour[0] * speck, colour[1] * speck, colour[2] * speck, 1.0]
    # The tree's trunk on the left, rising from the hill into the branches.
    trunk = hand_drawn(polygon([(70, 768), (150, 768), (138, 420), (118, 250), (96, 250), (88, 420)]), 543, 1.2)
    picture.paint(fill_of(trunk), lambda x, y: mix(BARK, scaled(BARK, 0.8), (x - 70) / 80.0),
                  left=60, right=170, top=240, bottom=768)
    picture.paint(masked(hatch_of(trunk, 1.3, 6.0, 544, 0.9, 0.35), trunk), scaled(BARK, 0.6),
                  left=60, right=170, top=240, bottom=768)
    inked(picture, trunk, 545, thickness=1.8, left=60, right=170, top=240, bottom=768)
    picture.save(os.path.join(UI, "main_menu_background.png"))
    write(UI, "main_menu_background.xml",
          sprite_xml([], "data/gfx/ui/main_menu_background.png", 0, 0, w, h, 900))


# x, y, w, h, reach of the branch: (start, end) in its own picture, leaves.
BRANCHES = [
    (40, 150, 330, 150, ((8, 120), (320, 30)), 7),
    (90, 230, 300, 120, ((10, 100), (290, 40)), 5),
    (700, 120, 324, 140, ((318, 110), (10, 40)), 6),
    (760, 300, 264, 120, ((258, 90), (10, 50)), 5),
]


def make_branch(index, spec):
    x, y, w, h, ((ax, ay), (bx, by)), leaves = spec
    picture = Picture(w, h)
    rng = random.Random(550 + index)
    mid = ((ax + bx) / 2.0, (ay + by) / 2.0 - 18)
    points = [((1 - t) ** 2 * ax + 2 * (1 - t) * t * mid[0] + t * t * bx,
               (1 - t) ** 2 * ay + 2 * (1 - t) * t * mid[1] + t * t * by) for t in [i / 12.0 for i in range(13)]]
    widths = [9.0 - 7.0 * i / 12.0 for i in range(13)]
    paint_stroke(picture, points, [wd + 1.6 for wd in widths], INK)
    paint_stroke(picture, points, widths, BARK)
    for n in range(leaves):
        px, py = points[2 + int(n * 10 / max(1, leaves))]
        lx = px + rng.uniform(-10, 10)
        ly = py + rng.choice((-1, 1)) * rng.uniform(14, 26)
        leaf = hand_drawn(ellipse(lx, ly, rng.uniform(16, 24), rng.uniform(9, 13)), 560 + n, 0.5)
        bounds = dict(left=int(lx - 30), right=int(lx + 30), top=int(ly - 20), bottom=int(ly + 20))
        picture.paint(fill_of(leaf), mix(LEAF, (200, 220, 140), rng.uniform(0.0, 0.4)), **bounds)
        inked(picture, leaf, 570 + n, thickness=1.3, **bounds)
    name = "main_menu_branch_%02d" % (index + 1)
    picture.save(os.path.join(UI, name + ".png"))
    write(UI, name + ".xml", sprite_xml([], "data/gfx/ui/%s.png" % name, x, y, w, h, 600 + index))


CLOUD_SIZES = [(220, 96), (180, 84), (250, 104), (160, 76)]


def make_cloud(index):
    w, h = CLOUD_SIZES[index]
    picture = Picture(w, h)
    rng = random.Random(580 + index)
    puffs = []
    count = 5
    for n in range(count):
        cx = 26 + (w - 52) * n / (count - 1.0)
        cy = h * 0.58 - math.sin(math.pi * n / (count - 1.0)) * h * 0.18 + rng.uniform(-4, 4)
        r = h * (0.24 + 0.12 * math.sin(math.pi * n / (count - 1.0))) + rng.uniform(-3, 3)
        puffs.append(disc(cx, cy, r))
    puffs.append(rounded_box(18, h * 0.5, w - 36, h * 0.34, h * 0.16))
    body = hand_drawn(union(*puffs), 590 + index, 0.8)
    picture.paint(fill_of(body), lambda x, y: mix((255, 255, 255), (226, 232, 242), y / h))
    picture.paint(masked(hatch_of(body, -0.6, 7.0, 595 + index, 0.7, 0.12), body), (150, 160, 190))
    inked(picture, body, 599 + index, ink=(90, 96, 120), thickness=1.3)
    name = "main_menu_cloud_%02d" % (index + 1)
    picture.save(os.path.join(UI, name + ".png"))
    write(UI, name + ".xml", sprite_xml([], "data/gfx/ui/%s.png" % name, 0, 0, w, h, 800 + index))


def make_torn_edges():
    w, h = 40, SCREEN_H
    for side in ("left", "right"):
        picture = Picture(w, h)
        rng = random.Random(610 if side == "left" else 611)
        edge = []
        x = 20.0
        for y in range(h):
            x += rng.uniform(-1.6, 1.6)
            x = max(10.0, min(30.0, x))
            edge.append(x)
        for y in range(h):
            e = edge[y]
            for xx in range(w):
                inside = xx < e if side == "left" else xx > w - 1 - e
                distance = (e - xx) if side == "left" else (xx - (w - 1 - e))
                if inside:
                    shade = 1.0 - 0.04 * grain(xx, y, 612)
                    colour = (244 * shade, 236 * shade, 216 * shade)
                    if distance < 2.0:
                        colour = mix(colour, (210, 196, 168), 0.7)
                    picture.pixels[y * w + xx] = [colour[0], colour[1], colour[2], 1.0]
                elif -3.0 < distance <= 0.0:
                    picture.pixels[y * w + xx] = [60, 44, 24, 0.25 * (1.0 + distance / 3.0)]
        name = "main_menu_ripped_" + side
        picture.save(os.path.join(UI, name + ".png"))
        x0 = 0 if side == "left" else SCREEN_W - w
        write(UI, name + ".xml", sprite_xml([], "data/gfx/ui/%s.png" % name, x0, 0, w, h, 50))


def make_apple():
    w, h = 44, 64
    picture = Picture(w, h)
    # The stalk runs from the top; the apple hangs below it.
    paint_stroke(picture, [(22, 0), (23, 10), (21, 20)], [1.6, 1.8, 1.6], BARK)
    body = hand_drawn(union(disc(16, 40, 14), disc(28, 40, 14), disc(22, 46, 15)), 621, 0.5)
    picture.paint(fill_of(body), lambda x, y: mix((236, 72, 50), (168, 30, 26), (x + y - 40) / 60.0))
    picture.paint(fill_of(ellipse(15, 36, 4, 6)), (255, 190, 170))
    inked(picture, body, 622, thickness=1.4)
    leaf = hand_drawn(ellipse(30, 20, 8, 4), 623, 0.3)
    picture.paint(fill_of(leaf), LEAF)
    inked(picture, leaf, 624, thickness=1.0)
    picture.save(os.path.join(UI, "main_menu_apple.png"))
    # It hangs under the second branch.
    write(UI, "main_menu_apple.xml", sprite_xml([], "data/gfx/ui/main_menu_apple.png", 262, 258, w, h, 590))


def make_black_hole():
    size = 120
    picture = Picture(size, size)
    c = size / 2.0
    for y in range(size):
        for x in range(size):
            dx, dy = x + 0.5 - c, y + 0.5 - c
            r = math.hypot(dx, dy) / c
            if r >= 1.0:
                continue
            angle = math.atan2(dy, dx)
            swirl = 0.5 + 0.5 * math.sin(angle * 3.0 + r * 9.0)
            dark = 1.0 - r
            colour = mix((80, 60, 110), (14, 10, 22), min(1.0, dark * 1.6 + 0.25 * swirl))
            alpha = min(1.0, (1.0 - r) * 6.0) * (0.75 + 0.25 * swirl)
            picture.pixels[y * size + x] = [colour[0], colour[1], colour[2], alpha]
    picture.save(os.path.join(UI, "main_menu_blackhole.png"))
    write(UI, "main_menu_blackhole.xml",
          sprite_xml([], "data/gfx/ui/main_menu_blackhole.png", 830, 520, size, size, 580))


# --- sprite buttons of the menu ---------------------------------------------

def make_menu_buttons():
    w, h = 240, 64
    make_button(UI, "main_menu_playground", w, h, (232, 240, 249), (196, 214, 236), 631, "Shared levels", 2.9)
    # Bottom left, clear of the menu's column of buttons (from x 261).
    write(UI, "main_menu_playground.xml",
          sprite_xml([], "data/gfx/ui/main_menu_playground.png", 16, 690, w, h, 20, button_looks(w, h)))
    make_button(UI, "main_menu_login", w, h, (253, 248, 222), (244, 227, 160), 641, "Log in", 3.2)
    write(UI, "main_menu_login.xml",
          sprite_xml([], "data/gfx/ui/main_menu_login.png", 724, 14, w, h, 20, button_looks(w, h)))

    # Welcome back: the player's name is written by the text sprite after
    # the drawn greeting.
    ww = 300

    def greeting(sheet, y0, off):
        write_line(sheet, "Hi,", 2.8, TITLE_INK, 18 + off, y0 + (h - 22.4) / 2.0 + off, random.Random(652))

    make_button(UI, "main_menu_welcome_paper", ww, h, (253, 248, 222), (244, 227, 160), 651, art=greeting)
    write(UI, "main_menu_welcome_paper.xml",
          sprite_xml([], "data/gfx/ui/main_menu_welcome_paper.png", 0, 0, ww, h, 20, button_looks(ww, h)))
    top = (h - FONT_HEIGHT) // 2 - 2
    text = ['  <FontStartPosition x="%d" y="%d"/>' % (64, top),
            '  <FontRect x="%d" y="%d" w="%d" h="%d"/>' % (64, top, ww - 80, FONT_HEIGHT),
            "  <Text></Text>",
            "  <FontFile>%s</FontFile>" % FONT,
            "  <FontAlignment>left</FontAlignment>",
            "  <BackdropFile>data/gfx/ui/main_menu_welcome_paper.xml</BackdropFile>"]
    write(UI, "main_menu_welcome.xml",
          "\n".join(['<Sprite type="sprite_text">',
                     '  <ImageRect x="%d" y="%d" w="%d" h="%d"/>' % (SCREEN_W - ww - 16, 14, ww, h),
                     "  <Z>20</Z>",
                     "  <Alpha>255</Alpha>"] + text + ["</Sprite>"]) + "\n")


# --- the load-level menu -----------------------------------------------------

def make_load_menu():
    picture = fast_sheet(SCREEN_W, SCREEN_H, PAPER_TOP, PAPER_BOTTOM, 701)
    rng = random.Random(702)
    write_line(picture, "Load a level", 6.0, TITLE_INK, SCREEN_W / 2.0, 120, rng, centre=True, underline=True)
    write_line(picture, "Pick a level by its number.", 3.4, INK, SCREEN_W / 2.0, 300, rng, centre=True)
    write_line(picture, "The arrows show more levels.", 3.4, INK, SCREEN_W / 2.0, 345, rng, centre=True)
    # A pencil shelf the numbers stand on.
    points = [(30 + i * 964 / 20.0, 738 + rng.uniform(-1.0, 1.0)) for i in range(21)]
    paint_stroke(picture, points, [1.4] * 21, (120, 100, 80))
    picture.save(os.path.join(UI, "loadmenu_background.png"))
    write(UI, "loadmenu_background.xml",
          sprite_xml([], "data/gfx/ui/loadmenu_background.png", 0, 0, SCREEN_W, SCREEN_H, 15))

    w, h = 112, 125
    make_button(UI, "loadmenu_levelnum_paper", w, h, (232, 240, 249), (196, 214, 236), 711)
    write(UI, "loadmenu_levelnum_paper.xml",
          sprite_xml([], "data/gfx/ui/loadmenu_levelnum_paper.png", 0, 0, w, h, 10, button_looks(w, h)))
    top = (h - FONT_HEIGHT) // 2 - 2
    write(UI, "loadmenu_levelnum.xml",
          "\n".join(['<Sprite type="sprite_text">',
                     '  <ImageRect x="0" y="0" w="%d" h="%d"/>' % (w, h),
                     "  <Z>10</Z>",
                     "  <Alpha>255</Alpha>",
                     '  <FontStartPosition x="%d" y="%d"/>' % (10, top),
                     '  <FontRect x="%d" y="%d" w="%d" h="%d"/>' % (10, top, w - 20, FONT_HEIGHT),
                     "  <Text></Text>",
                     "  <FontFile>%s</FontFile>" % FONT,
                     "  <FontAlignment>center</FontAlignment>",
                     "  <BackdropFile>data/gfx/ui/loadmenu_levelnum_paper.xml</BackdropFile>",
                     "</Sprite>"]) + "\n")

    aw, ah = 60, 86
    for name, direction in (("loadmenu_prev_button", -1), ("loadmenu_next_button", 1)):
        def arrow(sheet, y0, off, direction=direction):
            cx, cy = aw / 2.0 - 2 + off, y0 + ah / 2.0 - 2 + off
            tip = (cx + 14 * direction, cy)
            shape = hand_drawn(polygon([(cx - 12 * direction, cy - 22), tip, (cx - 12 * direction, cy + 22),
                                        (cx - 4 * direction, cy)]), 720 + direction, 0.4)
            sheet.paint(fill_of(shape), ACCENT, top=int(y0), bottom=int(y0 + ah))
            inked(sheet, shape, 722 + direction, thickness=1.4, top=int(y0), bottom=int(y0 + ah))
        make_button(UI, name, aw, ah, (253, 248, 222), (244, 227, 160), 730 + direction, art=arrow)
        write(UI, name + ".xml", sprite_xml([], "data/gfx/ui/%s.png" % name, 0, 0, aw, ah, 10, button_looks(aw, ah)))

    ew, eh = 143, 132

    def back(sheet, y0, off):
        cx, cy = ew / 2.0 - 2 + off, y0 + 52 + off
        points = [(cx + 34, cy + 14), (cx + 30, cy - 10), (cx + 4, cy - 16), (cx - 26, cy - 12)]
        paint_stroke(sheet, points, [3.2, 3.6, 3.6, 3.0], ACCENT)
        head = hand_drawn(polygon([(cx - 40, cy - 12), (cx - 20, cy - 28), (cx - 20, cy + 4)]), 741, 0.3)
        sheet.paint(fill_of(head), ACCENT, top=int(y0), bottom=int(y0 + eh))
        write_line(sheet, "Back", 3.2, INK, ew / 2.0 - 2 + off, y0 + 80 + off, random.Random(742), centre=True)

    make_button(UI, "loadmenu_exit_button", ew, eh, (252, 234, 226), (238, 198, 184), 740, art=back)
    write(UI, "loadmenu_exit_button.xml",
          sprite_xml([], "data/gfx/ui/loadmenu_exit_button.png", 0, 0, ew, eh, 10, button_looks(ew, eh)))


def main():
    os.makedirs(UI, exist_ok=True)
    only = set(sys.argv[1:])

    def want(name):
        return not only or name in only

    if want("welcome"):
        make_welcome()
    if want("logo"):
        make_logo()
    if want("newgame"):
        make_new_game_message()
    if want("scene"):
        make_background()
        for index, spec in enumerate(BRANCHES):
            make_branch(index, spec)
        for index in range(4):
            make_cloud(index)
        make_torn_edges()
        make_apple()
        make_black_hole()
    if want("buttons"):
        make_menu_buttons()
    if want("loadmenu"):
        make_load_menu()


if __name__ == "__main__":
    main()
