#!/usr/bin/env python3
"""Draws the pictures of a level and writes their sprite files.

Everything is drawn in the look of the widgets and the hand-drawn brush: warm
ink outlines that wobble and swell, a faint pencil line beside them, pencil
hatching for shade, soft shadows, and colours that read on light paper.
Pictures that the game tints (the player's pin, the single-axis pin, the
rope pieces, the colour parts of the drawing cursors) are drawn light and
neutral: the tint multiplies them, so white takes the colour and the grey
shading and ink stay darker than it. The particle pictures are light for
the same reason.

Writes, relative to the repository root, under data/gfx/:
  the_ball.png, the_ball.xml          the ball: "default" and "highlight"
  collectable.png, collectable.xml    the star: a twinkling "default" and a
                                      glowing "highlight"
  game_pin_00 ... game_pin_04 .png/.xml
                                      user pins: 00 and 04 neutral for the
                                      tint, 01 to 03 brass, steel and copper
  pin_01 ... pin_05 .png/.xml         wall pins, "normal" and "on_drag"
  single_axis_pin_01.png/.xml, cross_pin_01.png/.xml
                                      the looks of a wall pin that holds one
                                      body on the background
  rope_piece_01.png ... _05.png       twisted cord; pieces show 40-pixel
                                      windows of them
  rope_highlight.png                  the editor's glow over a rope piece
  ballkick_bar.xml with ballkick_bar_frame.png/.xml and
  ballkick_bar_fill.png/.xml          the slider that runs down after a kick
  cursor_draw, cursor_color, cursor_kickball, cursor_cantkickball,
  cursor_arrow, cursor_rope, cursor_rope_color .png/.xml
                                      the pointers, each with "default",
                                      "mouse_down" and "mouse_up"
  smoke_01 ... smoke_05.png           48 x 48 puffs (smoke, flames)
  spark_01 ... spark_05.png           12 x 36 streaks; the head points down
                                      (+y), the way a spark flies once turned
  zetor.png                           64 x 64 grey exhaust puff, shown
                                      untinted

Run from anywhere: python3 tools/gfx/make_level_sprites.py
"""

import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "paint"))

from handdrawn import (GRAPHITE, INK, SHADOW, Picture, animated_sprite, animation, capsule, clamp01,  # noqa: E402
                       disc, ellipse, fill_of, glow_of, grown, hand_drawn, hatch_of, ink_of, inked,
                       intersection, masked, mix, polygon, radial, rect_frame, rounded_box, scaled,
                       scaled_coverage, segment_distance, shadow_of, shifted, smoothstep, soft_fill_of, star_points,
                       stroke_of, subtract, union)
import handdrawn  # noqa: E402
import levelshapes  # noqa: E402
import pngfile  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
GFX = os.path.join(ROOT, "data", "gfx")

# Depths: lower is nearer. Drawn bodies lie at 110; the ball and stars in
# front of them, pins on top of what they hold, the kick bar over the scene
# and the pointer over everything, the fader included.
BALL_Z = 100
STAR_Z = 100
WALL_PIN_Z = 95
USER_PIN_Z = 90
KICK_BAR_Z = 20
CURSOR_Z = -100


def save(picture, name):
    picture.save(os.path.join(GFX, name))


def write(name, text):
    handdrawn.write_text(GFX, name, text)


def sheet_of(cells, cell_w, cell_h):
    """One picture with the cells side by side."""
    sheet = Picture(cell_w * len(cells), cell_h)
    for i, cell in enumerate(cells):
        sheet.copy_cell(cell, 0, 0, cell_w, cell_h, i * cell_w, 0)
    return sheet


def cell_rect(index, cell_w, cell_h):
    return (index * cell_w, 0, cell_w, cell_h)


# --- the ball ----------------------------------------------------------------

BALL_RED = (214, 72, 50)
BALL_LIGHT = (246, 132, 96)
BALL_DEEP = (140, 36, 30)
CREAM = (250, 238, 208)


def draw_ball(glow):
    """The ball turns with its body, so nothing in it hints at a light from
    one side except a small glint; the cream swirl shows it rolling."""
    size = levelshapes.BALL_CELL
    c = size / 2.0
    radius = levelshapes.BALL_RADIUS
    cell = Picture(size, size)
    body = hand_drawn(disc(c, c, radius), 7, 0.35)
    if glow:
        cell.paint(glow_of(disc(c, c, radius + 1.0), 6.5, 0.75), (255, 214, 92))
        cell.paint(ink_of(hand_drawn(disc(c, c, radius + 4.2), 19, 0.4), 19, 1.1), (236, 150, 30))
    # A soft rim of shade all round keeps it round whichever way it turns.
    cell.paint(fill_of(body), radial(BALL_LIGHT, BALL_RED, c - 6.0, c - 7.0, radius * 1.15, 4.0, 7))
    cell.paint(lambda x, y: 0.55 * smoothstep(radius - 9.0, radius, math.hypot(x - c, y - c)) * fill_of(body)(x, y),
               BALL_DEEP)
    # The swirl: a cream band from one side to the other, bent like a seam.
    swirl = [(c + radius * 1.2 * math.cos(a), c + 0.42 * radius * math.sin(2.0 * a) + 0.12 * radius * math.sin(a))
             for a in [math.pi * (1.0 + i / 20.0) for i in range(21)]]
    band = stroke_of(swirl, [7.5] * len(swirl))
    cell.paint(masked(band, grown(body, -0.6)), lambda x, y: mix(CREAM, (236, 196, 160),
                                                                 smoothstep(radius - 10.0, radius, math.hypot(x - c, y - c))))
    seam_edges = stroke_of(swirl, [9.6] * len(swirl))
    cell.paint(masked(lambda x, y: 0.55 * clamp01(seam_edges(x, y) - band(x, y)), grown(body, -0.6)), (120, 40, 30))
    # Pencil hatching for the shade, and a glint.
    cell.paint(scaled_coverage(hatch_of(grown(body, -1.5), 0.8, 3.2, 3.0, 0.8), 0.22), (96, 24, 20))
    cell.paint(soft_fill_of(ellipse(c - 8.0, c - 9.5, 4.6, 3.0), 1.4), (255, 246, 232))
    cell.paint(scaled_coverage(soft_fill_of(ellipse(c - 3.5, c - 12.5, 1.5, 1.2), 0.8), 0.8), (255, 246, 232))
    inked(cell, body, 7, thickness=1.9)
    return cell


def make_ball():
    size = levelshapes.BALL_CELL
    sheet = sheet_of([draw_ball(False), draw_ball(True)], size, size)
    save(sheet, "the_ball.png")
    looks = [
        animation("default", [rect_frame(*cell_rect(0, size, size), length=100)]),
        animation("highlight", [rect_frame(*cell_rect(1, size, size), length=100)]),
    ]
    write("the_ball.xml", animated_sprite("data/gfx/the_ball.png", size, size, "default", looks, z=BALL_Z))


# --- the star ----------------------------------------------------------------

GOLD_LIGHT = (255, 238, 138)
GOLD = (250, 200, 58)
GOLD_DEEP = (222, 142, 30)


def sparkle(cx, cy, size):
    """A four-pointed glint: two crossing strokes that taper to nothing."""
    if size <= 0.0:
        return lambda x, y: 0.0
    long_arm = 8.0 * size
    arms = [
        stroke_of([(cx - long_arm, cy), (cx, cy), (cx + long_arm, cy)], [0.3, 2.2 * size + 0.8, 0.3]),
        stroke_of([(cx, cy - long_arm), (cx, cy), (cx, cy + long_arm)], [0.3, 2.2 * size + 0.8, 0.3]),
    ]
    halo = soft_fill_of(disc(cx, cy, 1.6 * size), 2.2 * size)
    return lambda x, y: max(arms[0](x, y), arms[1](x, y), 0.7 * halo(x, y))


def draw_sparkle(cell, cx, cy, size):
    """A white glint with a warm rim, so that it shows on the gold and on
    the paper alike."""
    if size <= 0.0:
        return
    core = sparkle(cx, cy, size)
    rim = sparkle(cx, cy, size * 1.15)
    cell.paint(lambda x, y: 0.9 * clamp01(1.6 * rim(x + 0.0, y) + 0.0), (236, 150, 36))
    cell.paint(core, (255, 255, 236))


def draw_star(twinkle, glow, highlight):
    size = levelshapes.STAR_CELL
    cx, cy = levelshapes.STAR_CENTRE
    outer, inner = levelshapes.STAR_OUTER, levelshapes.STAR_INNER
    cell = Picture(size, size)
    corners = star_points(cx, cy, outer - 1.5, inner - 0.6)
    body = hand_drawn(grown(polygon(corners), 1.5), 23, 0.35)
    if highlight:
        cell.paint(glow_of(body, 7.5, 0.55 + 0.3 * glow), (255, 206, 70))
    elif glow > 0.0:
        cell.paint(glow_of(body, 5.0, 0.30 * glow), (255, 222, 110))
    # Gold lit from the top left, and the bevel: each tip lighter on one
    # side of its ridge than on the other.
    cell.paint(fill_of(body), radial(GOLD_LIGHT, GOLD, cx - 8.0, cy - 10.0, outer * 1.25, 3.0, 23))
    tips = corners[0::2]
    for i, (tx, ty) in enumerate(tips):
        left_inner = corners[(2 * i - 1) % len(corners)]
        facet = polygon([(cx, cy), (tx, ty), left_inner])
        cell.paint(lambda x, y, facet=facet: 0.28 * fill_of(facet)(x, y) * fill_of(body)(x, y), GOLD_DEEP)
    cell.paint(scaled_coverage(hatch_of(grown(body, -2.0), -0.9, 3.4, 5.0, 0.8), 0.18), (170, 96, 20))
    ridges = [stroke_of([(cx, cy), (cx + 0.72 * (tx - cx), cy + 0.72 * (ty - cy))], [1.1, 0.4]) for tx, ty in tips]
    cell.paint(lambda x, y: 0.30 * max(r(x, y) for r in ridges), (150, 84, 20))
    inked(cell, body, 23, thickness=1.8)
    # The twinkle runs from the top tip's left shoulder; a smaller one at the
    # right-hand tip follows it.
    draw_sparkle(cell, cx - 11.0, cy - 14.0, twinkle)
    draw_sparkle(cell, cx + 17.0, cy - 5.0, 0.6 * max(0.0, twinkle - 0.3))
    return cell


# The twinkle: a long rest, then a glint that flares and fades.
STAR_TWINKLE = [(0.0, 0.0, 1400), (0.45, 0.35, 90), (1.0, 0.8, 110), (0.75, 1.0, 110), (0.35, 0.6, 90),
                (0.1, 0.25, 90)]


def make_star():
    size = levelshapes.STAR_CELL
    cells = [draw_star(t, g, False) for t, g, _ in STAR_TWINKLE]
    cells += [draw_star(0.0, 0.0, True), draw_star(0.5, 1.0, True)]
    sheet = sheet_of(cells, size, size)
    save(sheet, "collectable.png")
    twinkle = [rect_frame(*cell_rect(i, size, size), length=length) for i, (_, _, length) in enumerate(STAR_TWINKLE)]
    first_highlight = len(STAR_TWINKLE)
    looks = [
        animation("default", twinkle, loop=True),
        animation("highlight", [rect_frame(*cell_rect(first_highlight, size, size), length=260),
                                rect_frame(*cell_rect(first_highlight + 1, size, size), length=260)], loop=True),
    ]
    write("collectable.xml", animated_sprite("data/gfx/collectable.png", size, size, "default", looks, z=STAR_Z))


# --- pins --------------------------------------------------------------------

NEUTRAL = ((255, 255, 255), (206, 206, 204))
BRASS = ((252, 226, 140), (176, 124, 44))
STEEL = ((236, 240, 244), (120, 130, 142))
COPPER = ((250, 190, 150), (160, 84, 48))
IRON = ((170, 168, 166), (74, 70, 68))


def draw_pin_head(cell, cx, cy, radius, colours, seed, lift=0.0, kind="dome"):
    """A pin seen from above: its shadow on the paper, the head shaded as a
    dome lit from the top left, a rim, and the ink line. kind "dome" is a
    push pin, "nail" a flat nail head with hammer marks, "slot" a screw,
    "cross" a rivet with a cross."""
    light, deep = colours
    head = hand_drawn(disc(cx, cy, radius), seed, 0.25)
    # Lifted pins (being dragged) throw their shadow further.
    shadow_offset = 1.4 + 2.6 * lift
    cell.paint(shadow_of(shifted(disc(cx, cy, radius - 0.5), shadow_offset, shadow_offset * 1.2), 1.6 + lift,
                         0.38 - 0.1 * lift), SHADOW)
    cell.paint(fill_of(head), radial(light, deep, cx - radius * 0.35, cy - radius * 0.4, radius * 1.5, 2.0, seed))
    if kind == "dome":
        cell.paint(ink_of(hand_drawn(disc(cx, cy, radius * 0.52), seed + 2, 0.2), seed + 2, 0.9),
                   scaled(deep, 0.75))
        cell.paint(soft_fill_of(ellipse(cx - radius * 0.38, cy - radius * 0.42, radius * 0.28, radius * 0.2), 0.9),
                   (255, 255, 255))
    elif kind == "nail":
        cell.paint(scaled_coverage(hatch_of(grown(head, -1.0), 0.5, 2.6, seed, 0.7), 0.25), scaled(deep, 0.7))
        cell.paint(scaled_coverage(soft_fill_of(ellipse(cx - radius * 0.3, cy - radius * 0.35, radius * 0.3,
                                                        radius * 0.18), 0.9), 0.7), (255, 255, 255))
    elif kind in ("slot", "cross"):
        span = radius * 0.62
        slot = stroke_of([(cx - span, cy - span * 0.25), (cx + span, cy + span * 0.25)], [1.6, 1.8])
        cuts = [slot]
        if kind == "cross":
            cuts.append(stroke_of([(cx + span * 0.25, cy - span), (cx - span * 0.25, cy + span)], [1.6, 1.8]))
        cell.paint(lambda x, y: 0.8 * max(c(x, y) for c in cuts), scaled(deep, 0.45))
        cell.paint(scaled_coverage(soft_fill_of(ellipse(cx - radius * 0.45, cy - radius * 0.45, radius * 0.22,
                                                        radius * 0.16), 0.8), 0.8), (255, 255, 255))
    inked(cell, head, seed, thickness=1.3, pencil=0.18)


USER_PIN_CELL = 28
# Which look each user pin file has; 00 and 04 are tinted by the game.
USER_PINS = [
    ("game_pin_00", NEUTRAL, "dome"),
    ("game_pin_01", BRASS, "dome"),
    ("game_pin_02", STEEL, "dome"),
    ("game_pin_03", COPPER, "dome"),
    ("game_pin_04", NEUTRAL, "slot"),
]


def make_user_pins():
    for index, (name, colours, kind) in enumerate(USER_PINS):
        cell = Picture(USER_PIN_CELL, USER_PIN_CELL)
        c = USER_PIN_CELL / 2.0
        draw_pin_head(cell, c, c, 8.2 if kind == "dome" else 7.6, colours, 41 + index, kind=kind)
        save(cell, name + ".png")
        write(name + ".xml", handdrawn.plain_sprite("data/gfx/%s.png" % name, USER_PIN_CELL, USER_PIN_CELL,
                                                     z=USER_PIN_Z))


WALL_PIN_CELL = 26
WALL_PINS = [
    ("pin_01", STEEL, "nail", 6.6),
    ("pin_02", BRASS, "nail", 6.8),
    ("pin_03", IRON, "cross", 6.4),
    ("pin_04", STEEL, "slot", 6.6),
    ("pin_05", COPPER, "dome", 6.6),
]


def wall_pin_sprite(name, cells, cell_w, cell_h):
    """Two looks side by side: resting and lifted by the editor's drag."""
    save(sheet_of(cells, cell_w, cell_h), name + ".png")
    looks = [
        animation("normal", [rect_frame(*cell_rect(0, cell_w, cell_h), length=100)]),
        animation("on_drag", [rect_frame(*cell_rect(1, cell_w, cell_h), length=100)]),
    ]
    write(name + ".xml", animated_sprite("data/gfx/%s.png" % name, cell_w, cell_h, "normal", looks, z=WALL_PIN_Z))


def make_wall_pins():
    c = WALL_PIN_CELL / 2.0
    for index, (name, colours, kind, radius) in enumerate(WALL_PINS):
        cells = []
        for lift in (0.0, 1.0):
            cell = Picture(WALL_PIN_CELL, WALL_PIN_CELL)
            draw_pin_head(cell, c, c, radius + 0.6 * lift, colours, 61 + index, lift=lift, kind=kind)
            cells.append(cell)
        wall_pin_sprite(name, cells, WALL_PIN_CELL, WALL_PIN_CELL)


AXIS_CELL = 36


def make_single_axis_pin():
    """A pin about which its body turns: a steel pin with a curved arrow
    round it."""
    c = AXIS_CELL / 2.0
    cells = []
    for lift in (0.0, 1.0):
        cell = Picture(AXIS_CELL, AXIS_CELL)
        arc = [(c + 12.5 * math.cos(a), c + 12.5 * math.sin(a))
               for a in [math.radians(200 + 230 * i / 16.0) for i in range(17)]]
        cell.paint(stroke_of(arc, [0.8] + [1.7] * 15 + [1.5]), INK)
        end = arc[-1]
        tangent = math.radians(200 + 230) + math.pi / 2.0
        head = [(end[0] + 4.2 * math.cos(tangent + 2.6), end[1] + 4.2 * math.sin(tangent + 2.6)), end,
                (end[0] + 4.2 * math.cos(tangent - 2.6), end[1] + 4.2 * math.sin(tangent - 2.6))]
        cell.paint(stroke_of(head, [1.2, 1.7, 1.2]), INK)
        draw_pin_head(cell, c, c, 6.8 + 0.6 * lift, STEEL, 81, lift=lift, kind="cross")
        cells.append(cell)
    wall_pin_sprite("single_axis_pin_01", cells, AXIS_CELL, AXIS_CELL)


def make_cross_pin():
    """The mark on the background under a body's single pin: four pencil
    ticks round a ring, the red pin of the game sits in the middle."""
    c = AXIS_CELL / 2.0
    cells = []
    for lift in (0.0, 1.0):
        cell = Picture(AXIS_CELL, AXIS_CELL)
        ring = hand_drawn(disc(c, c, 11.0 + lift), 91, 0.3)
        cell.paint(scaled_coverage(fill_of(ring), 0.10), SHADOW)
        cell.paint(scaled_coverage(ink_of(ring, 91, 1.1), 0.75), GRAPHITE)
        for k in range(4):
            a = math.pi / 4.0 + k * math.pi / 2.0
            inner, outer = 8.5, 16.5 + lift
            tick = stroke_of([(c + inner * math.cos(a), c + inner * math.sin(a)),
                              (c + outer * math.cos(a), c + outer * math.sin(a))], [2.0, 1.0])
            cell.paint(tick, INK)
        cells.append(cell)
    wall_pin_sprite("cross_pin_01", cells, AXIS_CELL, AXIS_CELL)


# --- ropes -------------------------------------------------------------------

ROPE_W = 128
ROPE_H = 16


def strand_value(along, across, pitch, seed):
    """The grey of a twisted cord at a point given by its distance along
    the cord and its place across it (-1 at one edge, 1 at the other):
    three strands wind round the cord, each seen as a slanted bulge whose
    edges bend like an S (a helix seen from the side), bright on its crown
    and dark in the grooves between strands, with fibres along it."""
    across = max(-0.999, min(0.999, across))
    turn = along / pitch - math.asin(across) / (2.0 * math.pi)
    t = (turn * 3.0) % 1.0
    crown = math.sin(math.pi * t) ** 0.6
    facing = math.sqrt(1.0 - across * across)
    fibre = 0.06 * math.sin(2.0 * math.pi * (turn * 3.0 * 4.0) + 7.0 * across + seed) + 0.04 * handdrawn.grain(
        along * 2.0, across * 9.0, seed)
    return 0.52 + 0.48 * crown * (0.55 + 0.45 * facing) + fibre


def make_rope_pieces():
    """A cord of twisted strands, light for the tint. Any window of the
    picture shows whole twists."""
    for index in range(1, 6):
        rng = random.Random(300 + index)
        pitch = rng.uniform(19.0, 23.0)
        phase = rng.uniform(0, pitch)
        thickness = rng.uniform(5.0, 5.6)
        picture = Picture(ROPE_W, ROPE_H)
        mid = ROPE_H / 2.0 - 0.3

        def edge(x):
            return thickness + 0.3 * math.sin(2 * math.pi * x / ROPE_W * 3 + index) + 0.2 * math.sin(0.7 * x + index)

        def cord(x, y):
            return abs(y - mid) - edge(x)

        def shade(x, y):
            value = 255.0 * strand_value(x + phase, (y - mid) / edge(x), pitch, index)
            return (value, value, value)

        picture.paint(shadow_of(shifted(cord, 0.0, 1.3), 1.3, 0.22), SHADOW)
        picture.paint(fill_of(cord), shade)
        picture.paint(scaled_coverage(ink_of(hand_drawn(cord, 301 + index, 0.2), 301 + index, 1.0), 0.8), (70, 70, 70))
        save(picture, "rope_piece_%02d.png" % index)


def make_rope_highlight():
    """The editor's glow over a selected rope piece; neighbouring pieces'
    glows overlap into one."""
    w, h = 48, 24
    picture = Picture(w, h)
    capsule_shape = capsule(12.0, h / 2.0, w - 12.0, h / 2.0, 5.0)
    picture.paint(glow_of(capsule_shape, 6.5, 0.7), (255, 206, 70))
    picture.paint(scaled_coverage(fill_of(capsule_shape), 0.35), (255, 232, 150))
    save(picture, "rope_highlight.png")


# --- the kick bar ------------------------------------------------------------

KICK_FRAME_W, KICK_FRAME_H = 220, 40
KICK_FILL_W, KICK_FILL_H = 164, 14
KICK_FILL_X, KICK_FILL_Y = 46, 13
# The bar sits at the top of the screen, in the middle; the controller
# leaves its place to the sprite file.
KICK_X, KICK_Y = (1024 - KICK_FRAME_W) // 2, 14


def make_kick_bar():
    frame = Picture(KICK_FRAME_W, KICK_FRAME_H)
    panel = rounded_box(2.5, 4.0, KICK_FRAME_W - 6.0, KICK_FRAME_H - 9.0, 11.0)
    handdrawn.draw_panel(frame, panel, 121, (252, 247, 230), (232, 219, 186), 4.0, KICK_FRAME_H - 9.0,
                         shadow=(1.5, 2.0))
    trough = rounded_box(KICK_FILL_X - 2.5, KICK_FILL_Y - 2.5, KICK_FILL_W + 5.0, KICK_FILL_H + 5.0, 7.0)
    frame.paint(fill_of(hand_drawn(trough, 123, 0.3)), (214, 200, 168))
    frame.paint(scaled_coverage(hatch_of(trough, 0.7, 3.0, 12.0, 0.7), 0.2), GRAPHITE)
    frame.paint(ink_of(hand_drawn(trough, 123, 0.3), 123, 1.2), INK)
    # A little ball with a motion line: what the bar is about.
    bx, by = 24.0, KICK_FRAME_H / 2.0 - 0.5
    ball = hand_drawn(disc(bx, by, 9.0), 125, 0.25)
    frame.paint(fill_of(ball), radial(BALL_LIGHT, BALL_RED, bx - 3.0, by - 3.0, 11.0, 3.0, 125))
    frame.paint(masked(stroke_of([(bx - 11, by + 1), (bx - 2, by - 3), (bx + 11, by + 2)], [3, 3.5, 3]), ball), CREAM)
    frame.paint(ink_of(ball, 125, 1.4), INK)
    save(frame, "ballkick_bar_frame.png")

    fill = Picture(KICK_FILL_W, KICK_FILL_H)
    body = hand_drawn(rounded_box(0.5, 0.5, KICK_FILL_W - 1.0, KICK_FILL_H - 1.0, 6.0), 127, 0.3)
    fill.paint(fill_of(body), handdrawn.paper((255, 190, 96), (226, 96, 42), 0.5, KICK_FILL_H - 1.0, 127, 4.0))
    shine = stroke_of([(5.0, 3.6), (KICK_FILL_W - 5.0, 3.2)], [1.8, 1.2])
    fill.paint(scaled_coverage(shine, 0.4), (255, 246, 220))
    fill.paint(ink_of(body, 127, 1.3), (120, 46, 20))
    save(fill, "ballkick_bar_fill.png")

    write("ballkick_bar_frame.xml", handdrawn.plain_sprite("data/gfx/ballkick_bar_frame.png", KICK_FRAME_W,
                                                             KICK_FRAME_H, z=KICK_BAR_Z + 1))
    write("ballkick_bar_fill.xml", handdrawn.plain_sprite("data/gfx/ballkick_bar_fill.png", KICK_FILL_W, KICK_FILL_H,
                                                            z=KICK_BAR_Z))
    # The fill shrinks from the right as the time runs out.
    write("ballkick_bar.xml", "\n".join([
        '<Sprite type="sprite_slider" resize_rect="1">',
        '  <BottomRect x="%d" y="%d" w="%d" h="%d"/>' % (KICK_X, KICK_Y, KICK_FRAME_W, KICK_FRAME_H),
        '  <TopRect x="%d" y="%d" w="%d" h="%d"/>' % (KICK_X + KICK_FILL_X, KICK_Y + KICK_FILL_Y, KICK_FILL_W,
                                                     KICK_FILL_H),
        "  <TopSprite>data/gfx/ballkick_bar_fill.xml</TopSprite>",
        "  <BottomSprite>data/gfx/ballkick_bar_frame.xml</BottomSprite>",
        "  <Value>1</Value>",
        "</Sprite>"]) + "\n")


# --- cursors -----------------------------------------------------------------

def cursor_sprite(name, cells, cell_w, cell_h):
    """A pointer's sheet: at rest, and while a button is held."""
    save(sheet_of(cells, cell_w, cell_h), name + ".png")
    looks = [
        animation("default", [rect_frame(*cell_rect(0, cell_w, cell_h), length=100)]),
        animation("mouse_down", [rect_frame(*cell_rect(1, cell_w, cell_h), length=100)]),
        animation("mouse_up", [rect_frame(*cell_rect(0, cell_w, cell_h), length=100)]),
    ]
    write(name + ".xml", animated_sprite("data/gfx/%s.png" % name, cell_w, cell_h, "default", looks, z=CURSOR_Z))


PENCIL_W, PENCIL_H = 64, 72
# The drawing point lies at (1, 70) of the picture: the pointer's place.
PENCIL_TIP = (1.5, 70.0)


def pencil_parts(pressed):
    """The shapes of the drawing pencil, lying from its point at the bottom
    left up to its end at the top right."""
    angle = math.atan2(-(70.0 - 8.0), 58.0 - 1.5)
    ux, uy = math.cos(angle), math.sin(angle)
    tx, ty = PENCIL_TIP
    # A pressed pencil bends its point a touch; the tip stays put.
    if pressed:
        ux, uy = math.cos(angle + 0.05), math.sin(angle + 0.05)

    def along(d, side=0.0):
        return (tx + ux * d - uy * side, ty + uy * d + ux * side)

    half = 6.2
    lead = polygon([along(0.0), along(9.0, -2.2), along(9.0, 2.2)])
    wood = polygon([along(0.0), along(21.0, -half), along(21.0, half)])
    barrel = polygon([along(21.0, -half), along(68.0, -half), along(68.0, half), along(21.0, half)])
    ferrule = polygon([along(68.0, -half - 0.4), along(76.0, -half - 0.4), along(76.0, half + 0.4),
                       along(68.0, half + 0.4)])
    rubber_end = union(polygon([along(76.0, -half), along(82.0, -half), along(82.0, half), along(76.0, half)]),
                       disc(*along(82.0), half))
    stripe = stroke_of([along(23.0, 1.6), along(66.0, 1.6)], [1.6, 1.6])
    return lead, wood, barrel, ferrule, rubber_end, stripe


def make_draw_cursors():
    """The drawing pencil and, over it, its colour parts (the lead and the
    painted barrel) drawn white for the tint of the drawing colour."""
    base_cells, colour_cells = [], []
    for pressed in (False, True):
        lead, wood, barrel, ferrule, rubber_end, stripe = pencil_parts(pressed)
        everything = union(wood, barrel, ferrule, rubber_end)
        base = Picture(PENCIL_W, PENCIL_H)
        base.paint(shadow_of(shifted(everything, 2.0, 2.5), 1.8, 0.3), SHADOW)
        base.paint(fill_of(subtract(wood, lead)), (236, 204, 160))
        base.paint(scaled_coverage(hatch_of(subtract(wood, lead), 1.2, 2.4, 4.0, 0.6), 0.35), (160, 110, 60))
        base.paint(fill_of(ferrule), radial((236, 236, 228), (150, 150, 146), 40, 10, 12))
        base.paint(scaled_coverage(hatch_of(ferrule, 0.25, 2.0, 8.0, 0.7), 0.5), (90, 90, 86))
        base.paint(fill_of(rubber_end), (240, 150, 150))
        for shape, seed in ((everything, 131), (ferrule, 133), (barrel, 135)):
            base.paint(ink_of(hand_drawn(shape, seed, 0.25), seed, 1.3), INK)
        if pressed:
            # Small strokes at the point: pressing on the paper.
            for a, r0, r1 in ((-2.3, 4.0, 8.0), (-1.7, 4.5, 9.0), (-2.9, 4.0, 7.5)):
                tick = stroke_of([(PENCIL_TIP[0] + 2 + r0 * math.cos(a), PENCIL_TIP[1] + r0 * math.sin(a)),
                                  (PENCIL_TIP[0] + 2 + r1 * math.cos(a), PENCIL_TIP[1] + r1 * math.sin(a))],
                                 [1.2, 0.6])
                base.paint(scaled_coverage(tick, 0.7), INK)
        base_cells.append(base)

        colour = Picture(PENCIL_W, PENCIL_H)
        lit = radial((255, 255, 255), (196, 196, 196), 30, 30, 40)
        colour.paint(fill_of(barrel), lit)
        colour.paint(scaled_coverage(stripe, 0.6), (255, 255, 255))
        colour.paint(fill_of(lead), (210, 210, 210))
        colour.paint(ink_of(hand_drawn(barrel, 135, 0.25), 135, 1.3), INK)
        colour_cells.append(colour)
    cursor_sprite("cursor_draw", base_cells, PENCIL_W, PENCIL_H)
    cursor_sprite("cursor_color", colour_cells, PENCIL_W, PENCIL_H)


HAND_W, HAND_H = 40, 46
SKIN = ((255, 244, 226), (226, 196, 160))


def pointing_hand():
    """A hand pointing up, the fingertip at (9, 10): the pointer's place."""
    finger = capsule(9.5, 12.5, 9.5, 26.0, 3.6)
    palm = rounded_box(5.5, 22.0, 22.0, 17.0, 6.5)
    knuckles = union(disc(16.0, 23.5, 3.7), disc(21.5, 24.5, 3.6), disc(26.0, 26.5, 3.3))
    thumb = capsule(6.0, 30.0, 2.8, 24.5, 3.1)
    cuff = rounded_box(8.0, 37.5, 18.0, 7.0, 2.0)
    return finger, palm, knuckles, thumb, cuff


def make_kick_cursors():
    finger, palm, knuckles, thumb, cuff = pointing_hand()
    hand = union(finger, palm, knuckles, thumb)
    cells = []
    for pressed in (False, True):
        cell = Picture(HAND_W, HAND_H)
        cell.paint(shadow_of(shifted(union(hand, cuff), 2.0, 2.4), 1.6, 0.3), SHADOW)
        cell.paint(fill_of(cuff), radial((255, 255, 255), (214, 222, 236), 14, 38, 14))
        cell.paint(ink_of(hand_drawn(cuff, 141, 0.2), 141, 1.2), INK)
        cell.paint(fill_of(hand), radial(SKIN[0], SKIN[1], 11, 22, 22, 2.0, 143))
        for part, seed in ((finger, 145), (knuckles, 147), (thumb, 149)):
            cell.paint(scaled_coverage(ink_of(hand_drawn(part, seed, 0.2), seed, 0.9), 0.45), INK)
        cell.paint(ink_of(hand_drawn(hand, 151, 0.2), 151, 1.4), INK)
        # The kick: little lines bursting from the fingertip.
        burst = [(-2.4, 4.5, 8.5), (-1.57, 5.0, 9.5), (-0.75, 4.5, 8.5)]
        for a, r0, r1 in burst:
            scale = 1.25 if pressed else 1.0
            line = stroke_of([(9.5 + r0 * scale * math.cos(a), 9.5 + r0 * scale * math.sin(a)),
                              (9.5 + r1 * scale * math.cos(a), 9.5 + r1 * scale * math.sin(a))], [1.6, 0.8])
            cell.paint(line, (226, 96, 42))
        cells.append(cell)
    cursor_sprite("cursor_kickball", cells, HAND_W, HAND_H)


GLASS_W, GLASS_H = 24, 32


def make_wait_cursor():
    """The ball cannot be kicked yet: an hourglass, its waist at (10, 15),
    the pointer's place."""
    cx, cy = 10.5, 15.5
    cells = []
    for running in (False, True):
        cell = Picture(GLASS_W, GLASS_H)
        glass = polygon([(cx - 7.0, cy - 12.0), (cx + 7.0, cy - 12.0), (cx + 1.6, cy), (cx + 7.0, cy + 12.0),
                         (cx - 7.0, cy + 12.0), (cx - 1.6, cy)])
        glass = grown(glass, 1.2)
        cell.paint(shadow_of(shifted(glass, 1.8, 2.2), 1.4, 0.28), SHADOW)
        cell.paint(fill_of(glass), (236, 244, 250))
        top_sand = intersection(glass, lambda x, y: (cy - 6.0 + (2.0 if running else 0.0)) - y)
        heap = union(ellipse(cx, cy + 12.0, 6.5, 5.5 if running else 4.0))
        bottom_sand = intersection(glass, heap)
        cell.paint(fill_of(top_sand), (232, 180, 84))
        cell.paint(fill_of(bottom_sand), (232, 180, 84))
        cell.paint(stroke_of([(cx, cy - 1.0), (cx, cy + 9.0)], [1.0, 1.0]), (214, 150, 60))
        cell.paint(ink_of(hand_drawn(glass, 161, 0.2), 161, 1.2), INK)
        for y0 in (cy - 13.5, cy + 13.5):
            cap = rounded_box(cx - 9.5, y0 - 2.0, 19.0, 4.0, 1.5)
            cell.paint(fill_of(cap), (170, 116, 70))
            cell.paint(ink_of(cap, 163, 1.1), INK)
        cells.append(cell)
    cursor_sprite("cursor_cantkickball", cells, GLASS_W, GLASS_H)


ARROW_W, ARROW_H = 24, 32


def make_arrow_cursor():
    """The move arrow, its point at (1, 1): the pointer's place."""
    arrow = polygon([(1.6, 1.6), (1.6, 22.0), (6.6, 17.4), (10.6, 26.4), (14.2, 24.8), (10.4, 16.0), (17.2, 15.6)])
    cells = []
    for pressed in (False, True):
        cell = Picture(ARROW_W, ARROW_H)
        cell.paint(shadow_of(shifted(arrow, 1.8, 2.2), 1.5, 0.3), SHADOW)
        fill = (252, 247, 230) if not pressed else (245, 224, 164)
        cell.paint(fill_of(arrow), fill)
        cell.paint(ink_of(hand_drawn(arrow, 171, 0.2), 171, 1.3), INK)
        cells.append(cell)
    cursor_sprite("cursor_arrow", cells, ARROW_W, ARROW_H)


ROPE_CURSOR_W, ROPE_CURSOR_H = 44, 44
ROPE_CURSOR_HALF = 2.6


def rope_cursor_path():
    """The free end of a rope at (6, 10), the pointer's place, running down
    into a coil of one and a half turns at the bottom right. Later points lie on top."""
    points = [(6.0, 10.0), (9.0, 13.5), (13.0, 17.5), (17.0, 21.0)]
    cx, cy = 28.5, 29.5
    start = math.atan2(21.0 - cy, 17.0 - cx)
    steps = 48
    for i in range(1, steps + 1):
        a = start + 2.0 * math.pi * 1.6 * i / steps
        r = 12.0 - 5.5 * i / steps
        points.append((cx + r * math.cos(a), cy + 0.82 * r * math.sin(a)))
    return points


def rope_along(points, half):
    """For a pixel centre: (distance to the cord's middle line, distance
    along the cord, place across it from -1 to 1). Where the cord crosses
    itself the later turn wins, as it lies on top."""
    lengths = [0.0]
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        lengths.append(lengths[-1] + math.hypot(bx - ax, by - ay))

    def at(x, y):
        near = []
        nearest = float("inf")
        for i in range(len(points) - 1):
            (ax, ay), (bx, by) = points[i], points[i + 1]
            d, t = segment_distance(x, y, ax, ay, bx, by)
            nearest = min(nearest, d)
            if d < half + 1.5:
                near.append((i, d, t))
        if not near:
            return (nearest, 0.0, 0.0)
        top = max(i for i, _, _ in near)
        i, d, t = min((entry for entry in near if entry[0] >= top - 6), key=lambda entry: entry[1])
        (ax, ay), (bx, by) = points[i], points[i + 1]
        length = math.hypot(bx - ax, by - ay) or 1.0
        side = ((bx - ax) * (y - ay) - (by - ay) * (x - ax)) / length
        return (d, lengths[i] + t * length, side / half)
    return at


def make_rope_cursors():
    path = rope_cursor_path()
    half = ROPE_CURSOR_HALF
    at = rope_along(path, half)
    samples = {}
    for y in range(ROPE_CURSOR_H):
        for x in range(ROPE_CURSOR_W):
            samples[(x, y)] = at(x + 0.5, y + 0.5)

    def cord(x, y):
        sample = samples.get((int(math.floor(x)), int(math.floor(y))))
        return clamp01(half + 0.5 - sample[0]) if sample else 0.0

    def rim(x, y):
        d = samples[(int(x), int(y))][0]
        return clamp01(half + 1.6 - d) * (1.0 - clamp01(half - 0.2 - d)) if d > half - 1.2 else 0.0

    def shade(x, y):
        _, along, across = samples[(int(x), int(y))]
        value = 255.0 * strand_value(along, across, 9.0, 3)
        return (value, value, value)

    base_cells, colour_cells = [], []
    for pressed in (False, True):
        base = Picture(ROPE_CURSOR_W, ROPE_CURSOR_H)
        base.paint(lambda x, y: 0.3 * cord(x - 2.0, y - 2.0), SHADOW)
        base.paint(rim, INK)
        # The end at the pointer is whipped with thread.
        knot = capsule(5.6, 9.6, 8.0, 12.4, 2.9 if not pressed else 3.4)
        base.paint(fill_of(knot), (92, 70, 52))
        base.paint(ink_of(knot, 181, 1.0), INK)
        base_cells.append(base)

        colour = Picture(ROPE_CURSOR_W, ROPE_CURSOR_H)
        colour.paint(lambda x, y: cord(x, y) * (1.0 - fill_of(grown(knot, 0.6))(x, y)), shade)
        colour_cells.append(colour)
    cursor_sprite("cursor_rope", base_cells, ROPE_CURSOR_W, ROPE_CURSOR_H)
    cursor_sprite("cursor_rope_color", colour_cells, ROPE_CURSOR_W, ROPE_CURSOR_H)


# --- particles ---------------------------------------------------------------
# The effects tint their sprites: the colour of a particle multiplies the
# picture, so smoke and spark pictures are light (near white) and carry
# their shape in the alpha, with a few greyer pencil lines that stay darker
# than the tint.

def blank(width, height):
    return [[0.0] * width for _ in range(height)]


def pencil_line(field, rng, x0, y0, x1, y1, weight, width, height):
    """A wobbly pencil stroke: dots along the line with a little sideways
    jitter; some dots skip, as graphite does on rough paper."""
    length = max(1, int(math.hypot(x1 - x0, y1 - y0) * 2))
    for s in range(length + 1):
        t = s / float(length)
        x = x0 + (x1 - x0) * t + rng.uniform(-0.35, 0.35)
        y = y0 + (y1 - y0) * t + rng.uniform(-0.35, 0.35)
        if rng.random() < 0.15:
            continue
        ix, iy = int(round(x)), int(round(y))
        if 0 <= ix < width and 0 <= iy < height:
            field[iy][ix] = max(field[iy][ix], weight * rng.uniform(0.6, 1.0))


def puff_mask(rng, size, lobes, fill):
    """A lumpy cloud: several soft discs round the middle, each with a
    ragged rim."""
    centre = (size - 1) / 2.0
    discs = []
    for k in range(lobes):
        angle = 2 * math.pi * k / lobes + rng.uniform(-0.4, 0.4)
        reach = size * rng.uniform(0.08, 0.17)
        radius = size * rng.uniform(0.17, 0.25) * fill
        discs.append((centre + math.cos(angle) * reach, centre + math.sin(angle) * reach, radius))
    discs.append((centre, centre, size * 0.24 * fill))
    mask = blank(size, size)
    for y in range(size):
        for x in range(size):
            value = 0.0
            for dx, dy, radius in discs:
                d = math.hypot(x - dx, y - dy)
                ragged = 0.8 * math.sin(5 * math.atan2(y - dy, x - dx) + dx)
                value = max(value, 1.0 - smoothstep(radius - 7.0, radius + 1.0 + ragged, d))
            mask[y][x] = value
    return mask


def hatch(rng, size, mask, strokes, angle_degrees):
    """Short parallel pencil strokes inside the mask."""
    field = blank(size, size)
    angle = math.radians(angle_degrees)
    for _ in range(strokes):
        x = rng.uniform(0, size - 1)
        y = rng.uniform(0, size - 1)
        if mask[int(y)][int(x)] < 0.3:
            continue
        length = rng.uniform(4, 11)
        a = angle + rng.uniform(-0.15, 0.15)
        pencil_line(field, rng, x, y, x + math.cos(a) * length, y + math.sin(a) * length, rng.uniform(0.5, 1.0),
                    size, size)
    return field


def outline(rng, size, mask, threshold):
    """Pencil dots where the mask crosses the threshold: the cloud's rim,
    drawn unevenly."""
    field = blank(size, size)
    for y in range(1, size - 1):
        for x in range(1, size - 1):
            inside = mask[y][x] >= threshold
            edge = any((mask[y + j][x + i] >= threshold) != inside for i, j in ((1, 0), (-1, 0), (0, 1), (0, -1)))
            if edge and inside and rng.random() < 0.55:
                field[y][x] = rng.uniform(0.5, 1.0)
    return field


def smoke(index):
    rng = random.Random(700 + index)
    size = 48
    mask = puff_mask(rng, size, 5 + index % 3, 1.0)
    lines = hatch(rng, size, mask, 170, 40 + 12 * index)
    cross = hatch(rng, size, mask, 60, -45 + 9 * index)
    rim = outline(rng, size, mask, 0.5)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            body = mask[y][x]
            pencil = max(lines[y][x], 0.7 * cross[y][x])
            # Soft paper-light inside, denser where the pencil went.
            alpha = body * (0.22 + 0.6 * pencil) + 0.3 * rim[y][x]
            grey = 255 - 55 * max(pencil * body, rim[y][x])
            row.append((pngfile.clamp_byte(grey), pngfile.clamp_byte(grey), pngfile.clamp_byte(grey + 4),
                        pngfile.clamp_byte(255 * min(1.0, alpha))))
        rows.append(row)
    return size, size, rows


def spark(index):
    rng = random.Random(900 + index)
    width, height = 12, 36
    cx = (width - 1) / 2.0
    head = height - 7.0 - rng.uniform(0, 2)
    tail = rng.uniform(1, 6)
    lines = blank(width, height)
    # Two or three quick strokes from the tail to the head, as a flick of
    # the pencil.
    for _ in range(rng.randint(2, 3)):
        pencil_line(lines, rng, cx + rng.uniform(-1.2, 1.2), tail + rng.uniform(0, 4),
                    cx + rng.uniform(-0.6, 0.6), head + rng.uniform(-1, 1), 1.0, width, height)
    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            along = smoothstep(tail, head, y)
            d_head = math.hypot(x - cx, (y - head) * 0.8)
            glow = 1.0 - smoothstep(1.0, 4.5, d_head)
            core = (1.0 - smoothstep(0.4, 2.2, abs(x - cx))) * along * (1.0 - smoothstep(head + 1, head + 5, y))
            alpha = max(glow, 0.8 * core, lines[y][x] * (0.35 + 0.65 * along))
            grey = 255 - 40 * lines[y][x]
            row.append((pngfile.clamp_byte(grey), pngfile.clamp_byte(grey), pngfile.clamp_byte(grey - 10),
                        pngfile.clamp_byte(255 * min(1.0, alpha))))
        rows.append(row)
    return width, height, rows


def zetor():
    rng = random.Random(4242)
    size = 64
    mask = puff_mask(rng, size, 6, 1.05)
    lines = hatch(rng, size, mask, 260, 30)
    cross = hatch(rng, size, mask, 120, -50)
    rim = outline(rng, size, mask, 0.5)
    rows = []
    for y in range(size):
        row = []
        for x in range(size):
            body = mask[y][x]
            pencil = max(lines[y][x], 0.8 * cross[y][x])
            alpha = body * (0.25 + 0.6 * pencil) + 0.6 * rim[y][x]
            grey = 150 - 70 * max(pencil * body, rim[y][x])
            row.append((pngfile.clamp_byte(grey), pngfile.clamp_byte(grey + 2), pngfile.clamp_byte(grey + 8),
                        pngfile.clamp_byte(255 * min(1.0, alpha))))
        rows.append(row)
    return size, size, rows


def make_particles():
    for index in range(1, 6):
        w, h, rows = smoke(index)
        pngfile.write_rgba(os.path.join(GFX, "smoke_%02d.png" % index), w, h, rows)
        w, h, rows = spark(index)
        pngfile.write_rgba(os.path.join(GFX, "spark_%02d.png" % index), w, h, rows)
    w, h, rows = zetor()
    pngfile.write_rgba(os.path.join(GFX, "zetor.png"), w, h, rows)


def main():
    os.makedirs(GFX, exist_ok=True)
    make_ball()
    make_star()
    make_user_pins()
    make_wall_pins()
    make_single_axis_pin()
    make_cross_pin()
    make_rope_pieces()
    make_rope_highlight()
    make_kick_bar()
    make_draw_cursors()
    make_kick_cursors()
    make_wait_cursor()
    make_arrow_cursor()
    make_rope_cursors()
    make_particles()


if __name__ == "__main__":
    main()
