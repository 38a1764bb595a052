#!/usr/bin/env python3
"""Draws the engine's widget sprites and writes their sprite files.

Writes into data/gui/ (relative to the repository root):
  button.png, button.xml        push button sheet with its looks
  checkbox.png, checkbox.xml    check box sheet with its looks
  slider_track.png              the track under a slider
  slider_knob.png, slider_knob.xml   the knob, with hover and press looks
  slider_bar.png                the filling bar of a progress slider
  slider.xml                    a knob slider
  slider_bar.xml                a filling-bar slider

Run from anywhere: python3 tools/gfx/make_widget_sprites.py
Only the standard library is used. Pixels of the colour key (255, 0, 255)
are transparent in the game.
"""

import math
import os
import struct
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "data", "gui")
KEY = (255, 0, 255)

CLICK_SOUND = "data/sfx/menu_click.wav"


class Picture:
    """An RGB picture filled with the colour key."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [list(KEY) for _ in range(width * height)]

    def put(self, x, y, colour):
        if 0 <= x < self.width and 0 <= y < self.height:
            self.pixels[y * self.width + x] = list(colour)

    def get(self, x, y):
        return tuple(self.pixels[y * self.width + x])

    def save(self, path):
        rows = bytearray()
        for y in range(self.height):
            rows.append(0)
            for x in range(self.width):
                rows.extend(bytes(self.pixels[y * self.width + x]))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 2, 0, 0, 0)
        data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
        with open(path, "wb") as handle:
            handle.write(data)


def mix(a, b, t):
    return tuple(int(round(a[i] + (b[i] - a[i]) * t)) for i in range(3))


def inside_rounded(x, y, left, top, width, height, radius):
    """Whether the pixel centre lies in the rounded rectangle."""
    px = x + 0.5
    py = y + 0.5
    cx = min(max(px, left + radius), left + width - radius)
    cy = min(max(py, top + radius), top + height - radius)
    return (px - cx) ** 2 + (py - cy) ** 2 <= radius * radius


def rounded_box(picture, left, top, width, height, radius, top_colour, bottom_colour, border, border_width=2):
    """A vertical gradient in a rounded rectangle with a border."""
    for y in range(top, top + height):
        shade = mix(top_colour, bottom_colour, (y - top) / max(1, height - 1))
        for x in range(left, left + width):
            if not inside_rounded(x, y, left, top, width, height, radius):
                continue
            inner = inside_rounded(x, y, left + border_width, top + border_width,
                                   width - 2 * border_width, height - 2 * border_width,
                                   max(0.5, radius - border_width))
            picture.put(x, y, shade if inner else border)


def line(picture, x0, y0, x1, y1, colour, thickness=2.0):
    """A thick line drawn as a run of discs."""
    steps = int(max(abs(x1 - x0), abs(y1 - y0)) * 2) + 1
    radius = thickness / 2.0
    for i in range(steps + 1):
        t = i / steps
        cx = x0 + (x1 - x0) * t
        cy = y0 + (y1 - y0) * t
        for y in range(int(cy - radius) - 1, int(cy + radius) + 2):
            for x in range(int(cx - radius) - 1, int(cx + radius) + 2):
                if (x + 0.5 - cx) ** 2 + (y + 0.5 - cy) ** 2 <= radius * radius:
                    picture.put(x, y, colour)


def disc(picture, cx, cy, radius, centre_colour, edge_colour, border):
    for y in range(int(cy - radius) - 1, int(cy + radius) + 2):
        for x in range(int(cx - radius) - 1, int(cx + radius) + 2):
            d = math.hypot(x + 0.5 - cx, y + 0.5 - cy)
            if d > radius:
                continue
            picture.put(x, y, border if d > radius - 2 else mix(centre_colour, edge_colour, d / radius))


def rect_frame(x, y, w, h, length):
    return ('<Frame type="frame_rect"><Rect x="%d" y="%d" w="%d" h="%d"/><FrameLength>%d</FrameLength></Frame>'
            % (x, y, w, h, length))


def rect_frame_with_sound(x, y, w, h, sound):
    """Shows the cell and plays the sound in the same visit; lasts no time."""
    return ('<Frame type="frame_rect"><Rect x="%d" y="%d" w="%d" h="%d"/><FrameLength>0</FrameLength>'
            '<Wrapped type="frame_sound" sound_file="%s"/></Frame>' % (x, y, w, h, sound))


# Every look is one cell that stays: the animation shows it once and stops,
# so a widget at rest costs the animation updater nothing.
def animation(name, frames, loop=False):
    lines = ['  <Animation name="%s" loop="%d">' % (name, 1 if loop else 0)]
    lines.extend("    " + frame for frame in frames)
    lines.append("  </Animation>")
    return lines


def animated_sprite(image, cell_w, cell_h, current, animations, z=100):
    lines = ['<Sprite type="sprite_animated">',
             "  <ImageFilename>%s</ImageFilename>" % image,
             '  <ImageRect x="0" y="0" w="%d" h="%d"/>' % (cell_w, cell_h),
             '  <ClipRect x="0" y="0" w="%d" h="%d"/>' % (cell_w, cell_h),
             "  <Z>%d</Z>" % z,
             "  <Alpha>255</Alpha>",
             "  <CurrentAnimation>%s</CurrentAnimation>" % current,
             "  <CurrentFrame>0</CurrentFrame>",
             "  <MiniumUpdateTime>250</MiniumUpdateTime>",
             "  <Play>1</Play>",
             "  <TimeMultiply>1</TimeMultiply>"]
    for lines_of_one in animations:
        lines.extend(lines_of_one)
    lines.append("</Sprite>")
    return "\n".join(lines) + "\n"


def write_text(name, text):
    with open(os.path.join(OUT, name), "w", newline="\n") as handle:
        handle.write(text)


# Button: a sheet of six looks stacked vertically.
BUTTON_W, BUTTON_H = 128, 32
BUTTON_LOOKS = [
    # name, top, bottom, border
    ("normal", (246, 238, 214), (214, 200, 166), (92, 70, 48)),
    ("hover", (255, 250, 228), (236, 220, 170), (140, 96, 40)),
    ("pressed", (200, 186, 150), (236, 226, 196), (60, 44, 30)),
    ("selected", (214, 236, 246), (160, 200, 222), (40, 80, 110)),
    ("selected_hover", (232, 246, 255), (182, 220, 240), (40, 100, 150)),
]


def make_button():
    sheet = Picture(BUTTON_W, BUTTON_H * len(BUTTON_LOOKS))
    for row, (_, top, bottom, border) in enumerate(BUTTON_LOOKS):
        inset = 1 if BUTTON_LOOKS[row][0] == "pressed" else 0
        rounded_box(sheet, inset, row * BUTTON_H + inset, BUTTON_W - 2 * inset, BUTTON_H - 2 * inset, 9, top, bottom, border)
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


# Check box: unchecked, checked, hover, pressed, side by side.
BOX = 24


def make_checkbox():
    sheet = Picture(BOX * 4, BOX)
    paper = ((250, 246, 232), (226, 216, 190))
    ink = (70, 50, 34)
    for column in range(4):
        left = column * BOX
        top_colour, bottom_colour = paper
        border = ink
        if column == 2:
            top_colour, bottom_colour, border = (255, 252, 236), (240, 226, 180), (140, 96, 40)
        if column == 3:
            top_colour, bottom_colour, border = (206, 194, 160), (236, 228, 202), (50, 36, 24)
        rounded_box(sheet, left + 1, 1, BOX - 2, BOX - 2, 5, top_colour, bottom_colour, border)
    # The tick of the checked look: two strokes.
    line(sheet, BOX + 6, 12, BOX + 10, 17, (40, 110, 40), 3.0)
    line(sheet, BOX + 10, 17, BOX + 18, 6, (40, 110, 40), 3.0)
    sheet.save(os.path.join(OUT, "checkbox.png"))

    def cell(column):
        return (column * BOX, 0, BOX, BOX)

    looks = [
        animation("check_false", [rect_frame(*cell(0), length=100)]),
        animation("check_true", [rect_frame(*cell(1), length=100)]),
        animation("mouse_out", [rect_frame(*cell(0), length=100)]),
        animation("mouse_over", [rect_frame(*cell(2), length=100)]),
        animation("mouse_button_down", [rect_frame_with_sound(*cell(3), sound=CLICK_SOUND)]),
        animation("mouse_button_up", [rect_frame(*cell(2), length=100)]),
    ]
    write_text("checkbox.xml", animated_sprite("data/gui/checkbox.png", BOX, BOX, "check_false", looks))


# Slider: a track, a knob with three looks and a filling bar.
TRACK_W, TRACK_H = 200, 24
KNOB_W, KNOB_H = 17, 24
BAR_W, BAR_H = 192, 12


def make_slider():
    track = Picture(TRACK_W, TRACK_H)
    rounded_box(track, 0, 7, TRACK_W, 10, 5, (190, 176, 146), (232, 222, 196), (92, 70, 48))
    track.save(os.path.join(OUT, "slider_track.png"))

    knob = Picture(KNOB_W * 3, KNOB_H)
    shades = [((252, 240, 210), (196, 160, 110), (92, 70, 48)),
              ((255, 250, 226), (226, 186, 120), (140, 96, 40)),
              ((220, 200, 160), (170, 136, 90), (60, 44, 30))]
    for column, (centre, edge, border) in enumerate(shades):
        disc(knob, column * KNOB_W + KNOB_W / 2.0, KNOB_H / 2.0, KNOB_W / 2.0 - 0.5, centre, edge, border)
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
    rounded_box(bar, 0, 0, BAR_W, BAR_H, 5, (150, 210, 120), (70, 150, 60), (40, 90, 34))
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


def main():
    os.makedirs(OUT, exist_ok=True)
    make_button()
    make_checkbox()
    make_slider()


if __name__ == "__main__":
    main()
