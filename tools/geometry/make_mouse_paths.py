#!/usr/bin/env python3
"""Writes the recorded strokes that the shape recogniser's tests read.

Each stroke is drawn by a simulated hand: the pointer runs along an outline
in uneven steps with a slow wobble and a little tremor, arrives in whole
virtual-screen pixels (1024 x 768, y down) as the mouse reports them, and is
thinned the way the game's mouse path thins it (a fine and a coarse copy,
the bounding rectangle and the extreme points). Every stroke is written as a
"MousePath" XML file, as the game writes the strokes of a solution.

Writes, relative to the repository root, under tests/quillo_full/data/mousepaths/:
  box_upright.xml      a 200 x 120 box drawn clockwise from its top-left corner
  box_turned.xml       a 150 x 150 box turned by 25 degrees
  box_small.xml        a 40 x 30 box
  circle_large.xml     a circle of radius 90, overshooting its start
  circle_small.xml     a circle of radius 25
  triangle.xml         a triangle of 200 pixels base and 170 height
  open_line.xml        a gently bent stroke from left to right
  scribble.xml         a closed zig-zag scribble crossing itself many times
  tiny_scribble.xml    a closed scribble within four pixels

Run from anywhere: python3 tools/geometry/make_mouse_paths.py
"""

import math
import os
import random

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
OUT = os.path.join(ROOT, "tests", "quillo_full", "data", "mousepaths")

LARGEST = 3.4028235e38

# The gameplay options' defaults (squared pixels).
HIGH_DETAIL_PLOT = 3.0
HIGH_DETAIL_CHANGE = 0.15
LOW_DETAIL_PLOT = 9.0
LOW_DETAIL_CHANGE = 4.5


def distance_squared_to_segment(a, b, p):
    dx, dy = b[0] - a[0], b[1] - a[1]
    length = math.hypot(dx, dy)
    if length != 0:
        dx, dy = dx / length, dy / length
    t = (p[0] - a[0]) * dx + (p[1] - a[1]) * dy
    if t < 0:
        c = a
    elif t > length:
        c = b
    else:
        c = (a[0] + t * dx, a[1] + t * dy)
    return (c[0] - p[0]) ** 2 + (c[1] - p[1]) ** 2


def add_thinned(points, p, plot, change, scale_long_steps):
    if len(points) < 2:
        points.append(p)
        return
    last, before = points[-1], points[-2]
    step = (p[0] - last[0]) ** 2 + (p[1] - last[1]) ** 2
    if not step > plot:
        return
    off = distance_squared_to_segment(before, p, last)
    if scale_long_steps:
        f = plot * 90.0 / step
        if f < 1.0:
            change *= (f + 9.0) * 0.1
    if off > change:
        points.append(p)
    else:
        points[-1] = p


class MousePath:
    def __init__(self):
        self.points = []
        self.simplified = []
        self.left = (LARGEST, 0)
        self.right = (-LARGEST, 0)
        self.top = (0, LARGEST)
        self.bottom = (0, -LARGEST)
        self.rect_min = [LARGEST, LARGEST]
        self.rect_max = [-LARGEST, -LARGEST]

    def add(self, x, y):
        p = (int(x), int(y))  # toward zero, as the game cuts
        if p[0] < self.left[0]:
            self.left = p
        if p[0] >= self.right[0]:
            self.right = p
        if p[1] < self.top[1]:
            self.top = p
        if p[1] >= self.bottom[1]:
            self.bottom = p
        self.rect_min = [min(self.rect_min[0], p[0]), min(self.rect_min[1], p[1])]
        self.rect_max = [max(self.rect_max[0], p[0]), max(self.rect_max[1], p[1])]
        add_thinned(self.points, p, HIGH_DETAIL_PLOT, HIGH_DETAIL_CHANGE, False)
        add_thinned(self.simplified, p, LOW_DETAIL_PLOT, LOW_DETAIL_CHANGE, True)

    def xml(self):
        def point(name, p):
            return '  <%s x="%d" y="%d" />\n' % (name, p[0], p[1])

        def plist(name, points):
            text = "".join("%d,%d;" % (x, y) for x, y in points)
            return "  <%s>\n    <PData>%s</PData>\n  </%s>\n" % (name, text, name)

        return ("<MousePath>\n" + point("RectMin", self.rect_min) + point("RectMax", self.rect_max)
                + point("PLeft", self.left) + point("PRight", self.right) + point("PTop", self.top)
                + point("PBottom", self.bottom) + plist("PathPoints", self.points)
                + plist("SimplifiedPathPoints", self.simplified) + "</MousePath>\n")


def hand(outline, rng, step=(3.0, 7.0), wobble=1.2, tremor=0.4):
    """Pointer positions along the polyline, as a hand moves a mouse."""
    positions = []
    phase = rng.uniform(0, 2 * math.pi)
    travelled = 0.0
    for (ax, ay), (bx, by) in zip(outline, outline[1:]):
        length = math.hypot(bx - ax, by - ay)
        if length == 0:
            continue
        nx, ny = -(by - ay) / length, (bx - ax) / length
        s = 0.0
        while s < length:
            t = s / length
            off = wobble * math.sin(phase + (travelled + s) / 23.0)
            x = ax + (bx - ax) * t + nx * off + rng.uniform(-tremor, tremor)
            y = ay + (by - ay) * t + ny * off + rng.uniform(-tremor, tremor)
            positions.append((x, y))
            s += rng.uniform(*step)
        travelled += length
    positions.append(outline[-1])
    return positions


def turned(points, centre, degrees):
    a = math.radians(degrees)
    c, s = math.cos(a), math.sin(a)
    return [(centre[0] + c * (x - centre[0]) - s * (y - centre[1]),
             centre[1] + s * (x - centre[0]) + c * (y - centre[1])) for x, y in points]


def box(x, y, w, h, overshoot=12):
    return [(x + 8, y), (x + w, y), (x + w, y + h), (x, y + h), (x, y), (x + 8 + overshoot, y)]


def circle(cx, cy, r, overshoot_degrees=20, start_degrees=-90):
    steps = 72
    total = 360 + overshoot_degrees
    return [(cx + r * math.cos(math.radians(start_degrees + total * i / steps)),
             cy + r * math.sin(math.radians(start_degrees + total * i / steps))) for i in range(steps + 1)]


def scribble(rng, cx, cy, size, strokes):
    points = [(cx, cy)]
    for _ in range(strokes):
        points.append((cx + rng.uniform(-size, size), cy + rng.uniform(-size, size)))
    points.append((cx + 2, cy + 1))
    return points


def write(name, positions):
    path = MousePath()
    for x, y in positions:
        path.add(x, y)
    with open(os.path.join(OUT, name), "w", newline="\n") as f:
        f.write(path.xml())


def main():
    os.makedirs(OUT, exist_ok=True)
    rng = random.Random(2026)
    write("box_upright.xml", hand(box(400, 300, 200, 120), rng))
    write("box_turned.xml", hand(turned(box(430, 300, 150, 150), (505, 375), 25), rng))
    write("box_small.xml", hand(box(600, 200, 40, 30, overshoot=4), rng, step=(2.0, 4.0), wobble=0.6))
    write("circle_large.xml", hand(circle(512, 380, 90), rng))
    write("circle_small.xml", hand(circle(300, 250, 25), rng, step=(2.0, 4.0), wobble=0.6))
    write("triangle.xml", hand([(310, 500), (500, 500), (400, 330), (300, 505), (320, 500)], rng))
    write("open_line.xml", hand([(200, 600), (450, 570), (700, 590)], rng))
    write("scribble.xml", hand(scribble(rng, 520, 400, 70, 40), rng, step=(4.0, 9.0)))
    write("tiny_scribble.xml", [(700 + dx, 600 + dy) for dx, dy in
                                [(0, 0), (3, 1), (1, 3), (3, 3), (0, 2), (2, 0), (3, 2), (0, 1), (1, 0)]])


if __name__ == "__main__":
    main()
