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
import struct
import zlib

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "data", "gui")

CLICK_SOUND = "data/sfx/menu_click.wav"

INK = (54, 40, 30)
SHADOW = (60, 44, 24)


class Picture:
    """An RGBA picture, transparent at first, painted with straight alpha."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def blend(self, x, y, colour, alpha):
        """Lays colour with the given opacity (0..1) over the pixel."""
        if alpha <= 0.0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        alpha = min(1.0, alpha)
        pixel = self.pixels[y * self.width + x]
        below = pixel[3] * (1.0 - alpha)
        out = alpha + below
        for i in range(3):
            pixel[i] = (colour[i] * alpha + pixel[i] * below) / out
        pixel[3] = out

    def paint(self, coverage, colour, left=0, top=0, right=None, bottom=None):
        """coverage(x, y) gives the opacity of the pixel centre (x, y);
        colour is one colour or a function of the centre."""
        right = self.width if right is None else min(right, self.width)
        bottom = self.height if bottom is None else min(bottom, self.height)
        for y in range(max(0, top), bottom):
            for x in range(max(0, left), right):
                cx, cy = x + 0.5, y + 0.5
                a = coverage(cx, cy)
                if a > 0.0:
                    self.blend(x, y, colour(cx, cy) if callable(colour) else colour, a)

    def save(self, path):
        rows = bytearray()
        for y in range(self.height):
            rows.append(0)
            for x in range(self.width):
                r, g, b, a = self.pixels[y * self.width + x]
                if a <= 0.0:
                    rows.extend((0, 0, 0, 0))
                else:
                    rows.extend((byte(r), byte(g), byte(b), byte(a * 255.0)))

        def chunk(kind, data):
            body = kind + data
            return struct.pack(">I", len(data)) + body + struct.pack(">I", zlib.crc32(body) & 0xFFFFFFFF)

        header = struct.pack(">IIBBBBB", self.width, self.height, 8, 6, 0, 0, 0)
        data = b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(bytes(rows), 9)) + chunk(b"IEND", b"")
        with open(path, "wb") as handle:
            handle.write(data)


def byte(value):
    return max(0, min(255, int(value + 0.5)))


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def clamp01(value):
    return max(0.0, min(1.0, value))


def smoothstep(edge0, edge1, x):
    t = clamp01((x - edge0) / (edge1 - edge0))
    return t * t * (3 - 2 * t)


def grain(x, y, seed):
    """A steady speckle in -1..1 for paper fibres."""
    n = (int(x) * 374761393 + int(y) * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 32767.5 - 1.0


def wobble(x, y, seed, amount):
    """How far a hand-drawn edge strays from the true one at (x, y)."""
    return amount * (0.5 * math.sin(0.23 * x + 0.07 * y + seed) + 0.3 * math.sin(0.61 * x - 0.19 * y + 1.7 * seed) +
                     0.2 * math.sin(0.11 * y + 0.05 * x + 2.9 * seed) + 0.25 * math.sin(0.47 * y - 0.3 * x + 0.6 * seed))


def rounded_box(left, top, width, height, radius):
    """The signed distance to a rounded rectangle: negative inside."""
    cx = left + width / 2.0
    cy = top + height / 2.0
    hx = width / 2.0 - radius
    hy = height / 2.0 - radius

    def distance(x, y):
        qx = abs(x - cx) - hx
        qy = abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius
    return distance


def disc(cx, cy, radius):
    return lambda x, y: math.hypot(x - cx, y - cy) - radius


def shifted(shape, dx, dy):
    return lambda x, y: shape(x - dx, y - dy)


def hand_drawn(shape, seed, amount=0.45):
    return lambda x, y: shape(x, y) + wobble(x, y, seed, amount)


def fill_of(shape):
    return lambda x, y: clamp01(0.5 - shape(x, y))


def ink_of(shape, seed, thickness=1.6):
    """A line along the shape's edge whose width swells and thins."""
    def coverage(x, y):
        t = thickness * (1.0 + 0.22 * math.sin(0.21 * x + 0.17 * y + seed))
        d = shape(x, y)
        return clamp01(0.5 - (abs(d + t / 2.0) - t / 2.0))
    return coverage


def shadow_of(shape, blur, strength):
    return lambda x, y: strength * (1.0 - smoothstep(-blur, blur, shape(x, y)))


def segment_distance(x, y, ax, ay, bx, by):
    """Distance to the segment a-b and how far along it the nearest point is."""
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = clamp01(((x - ax) * dx + (y - ay) * dy) / length) if length else 0.0
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy)), t


def stroke_of(points, widths):
    """A pen stroke through the points, its width running through widths
    (one per point): thick where the pen pressed, thin where it lifted."""
    def coverage(x, y):
        best = 0.0
        for i in range(len(points) - 1):
            (ax, ay), (bx, by) = points[i], points[i + 1]
            d, t = segment_distance(x, y, ax, ay, bx, by)
            w = widths[i] + (widths[i + 1] - widths[i]) * t
            best = max(best, clamp01(0.5 - (d - w / 2.0)))
        return best
    return coverage


def paper(top, bottom, y0, height, seed, speckle=3.0):
    """A paper fill shading from top to bottom, with fibres."""
    def colour(x, y):
        base = mix(top, bottom, (y - y0) / max(1.0, height))
        g = speckle * grain(x, y, seed)
        return tuple(c + g for c in base)
    return colour


def draw_panel(picture, body, seed, top, bottom, y0, height, ink=INK, shadow=(1.5, 2.0), thickness=1.6):
    """A hand-drawn box: soft shadow, paper fill, a faint pencil line and the
    ink line over it."""
    if shadow:
        picture.paint(shadow_of(shifted(body, shadow[0], shadow[1]), 1.6, 0.30), SHADOW)
    drawn = hand_drawn(body, seed)
    picture.paint(fill_of(drawn), paper(top, bottom, y0, height, seed))
    pencil = shifted(hand_drawn(body, seed + 5, 0.6), 0.7, -0.5)
    picture.paint(lambda x, y: 0.22 * ink_of(pencil, seed + 3, 1.0)(x, y), ink)
    picture.paint(ink_of(drawn, seed, thickness), ink)


def rect_frame(x, y, w, h, length):
    return ('<Frame type="frame_rect"><Rect x="%d" y="%d" w="%d" h="%d"/><FrameLength>%d</FrameLength></Frame>'
            % (x, y, w, h, length))


def rect_frame_with_sound(x, y, w, h, sound):
    """Shows the cell and plays the sound in the same visit; lasts no time."""
    return ('<Frame type="frame_rect"><Rect x="%d" y="%d" w="%d" h="%d"/><FrameLength>0</FrameLength>'
            '<Wrapped type="frame_sound" sound_file="%s"/></Frame>' % (x, y, w, h, sound))


def sound_frame(sound=""):
    """Plays the sound (nothing when empty) and leaves the cell shown before;
    lasts no time."""
    return '<Frame type="frame_sound" sound_file="%s"/>' % sound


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
