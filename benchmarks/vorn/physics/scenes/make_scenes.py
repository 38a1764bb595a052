#!/usr/bin/env python3
"""Writes the benchmark scenes of the physics engine (plain text, one command
per line; see physics_benchmark.cpp for the format). The output is committed;
rerun only to change a scene."""

import math
import random

# The row falls 3 units and lands on the floor in step 46, the one timed.
LANDING_UNTIMED = 45
LANDING_TIMED = 1

# Rows of boxes fall for 45 steps and are timed until they rest (or sleep).
ROW_COUNTS = (50, 100, 200, 400)
ROW_STEPS = 150


def header(out, title, steps, untimed=0, half_width=60, sleep=1):
    out.write("# %s\n" % title)
    out.write("world %d 60 0 10 %d\n" % (half_width, sleep))
    if untimed:
        out.write("step 0.017 15 %d %d\n" % (steps, untimed))
    else:
        out.write("step 0.017 15 %d\n" % steps)


def pyramid():
    with open("pyramid.scene", "w") as out:
        header(out, "A pyramid of 20 rows of unit boxes on a floor (210 boxes)", 300)
        out.write("box 0 10.5 40 0.5 0 0 0.6 0\n")
        size = 1.0
        for row in range(20):
            count = 20 - row
            y = 10.0 - 0.5 * size - row * size
            x0 = -0.5 * (count - 1) * (size + 0.05)
            for i in range(count):
                out.write("box %.4f %.4f 0.5 0.5 0 1 0.6 0\n" % (x0 + i * (size + 0.05), y))


def rain():
    rng = random.Random(20)
    with open("rain.scene", "w") as out:
        header(out, "300 circles and boxes raining into a container", 300)
        out.write("box 0 20.5 15 0.5 0 0 0.5 0\n")
        out.write("box -15.5 10 0.5 11 0 0 0.5 0\n")
        out.write("box 15.5 10 0.5 11 0 0 0.5 0\n")
        for i in range(300):
            x = -13.0 + (i % 20) * 1.35 + rng.uniform(-0.1, 0.1)
            y = 15.0 - (i // 20) * 1.6
            if i % 2 == 0:
                out.write("circle %.4f %.4f %.3f 1 0.4 0.2\n" % (x, y, rng.uniform(0.3, 0.55)))
            else:
                out.write("box %.4f %.4f %.3f %.3f %.3f 1 0.4 0.1\n"
                          % (x, y, rng.uniform(0.25, 0.5), rng.uniform(0.25, 0.5), rng.uniform(0, 3.1)))


def rope():
    with open("rope.scene", "w") as out:
        header(out, "A rope of 100 pieces, pinned at one end, swinging down", 300)
        length = 0.35
        for i in range(100):
            x = (i + 0.5) * length - 20.0
            out.write("box %.4f -30 %.4f 0.06 0 1 0.2 0\n" % (x, 0.5 * length))
        # Each link is two identical breakable joints, as the game builds them.
        out.write("revolute -1 0 -20 -30 0\n")
        for i in range(1, 100):
            ax = i * length - 20.0
            out.write("revolute %d %d %.4f -30 1\n" % (i - 1, i, ax))
            out.write("revolute %d %d %.4f -30 1\n" % (i - 1, i, ax))


def stroke_triangles(cx, cy, k, width, radius, start, sweep):
    """A thick arc drawn as a strip: 2 (k - 1) counter-clockwise triangles."""
    inner, outer = [], []
    for i in range(k):
        a = start + sweep * i / (k - 1)
        inner.append((cx + (radius - width) * math.cos(a), cy + (radius - width) * math.sin(a)))
        outer.append((cx + (radius + width) * math.cos(a), cy + (radius + width) * math.sin(a)))
    tris = []
    for i in range(k - 1):
        for t in ((inner[i], outer[i], outer[i + 1]), (inner[i], outer[i + 1], inner[i + 1])):
            (x1, y1), (x2, y2), (x3, y3) = t
            if (x2 - x1) * (y3 - y1) - (y2 - y1) * (x3 - x1) < 0:
                t = (t[0], t[2], t[1])
            tris.append(t)
    return tris


def drawn():
    with open("drawn.scene", "w") as out:
        header(out, "8 drawn bodies of 30 to 60 triangles each falling on a floor", 300)
        out.write("box 0 12.5 40 0.5 0 0 0.5 0\n")
        counts = [30, 34, 38, 42, 46, 50, 56, 60]
        for n, tris in enumerate(counts):
            k = tris // 2 + 1
            cx = -21.0 + n * 6.0
            cy = 4.0 - (n % 2) * 3.0
            out.write("body %.3f %.3f 1 0.5 0\n" % (cx, cy))
            for t in stroke_triangles(0.0, 0.0, k, 0.25, 2.0, 0.2 * n, 3.5 + 0.2 * n)[:tris]:
                out.write("tri %.4f %.4f %.4f %.4f %.4f %.4f\n" % (t[0] + t[1] + t[2]))
            out.write("end\n")


def pile():
    rng = random.Random(400)
    with open("pile.scene", "w") as out:
        header(out, "A pile of 300 circles and 100 boxes at rest in a container, sleep off "
               "(timed once it has settled)", 200, untimed=500, sleep=0)
        out.write("box 0 15.5 13 0.5 0 0 0.5 0\n")
        out.write("box -12.5 4 0.5 11 0 0 0.5 0\n")
        out.write("box 12.5 4 0.5 11 0 0 0.5 0\n")
        for i in range(400):
            x = -10.9 + (i % 20) * 1.15 + rng.uniform(-0.05, 0.05)
            y = 14.4 - (i // 20) * 1.1
            if i % 4 != 3:
                out.write("circle %.4f %.4f %.3f 1 0.6 0\n" % (x, y, rng.uniform(0.3, 0.5)))
            else:
                out.write("box %.4f %.4f %.3f %.3f %.3f 1 0.6 0\n"
                          % (x, y, rng.uniform(0.3, 0.5), rng.uniform(0.3, 0.5), rng.uniform(0, 3.1)))


def landing():
    with open("landing.scene", "w") as out:
        header(out, "A row of 400 boxes landing on a floor in the same step "
               "(only that step is timed)", LANDING_TIMED,
               untimed=LANDING_UNTIMED, half_width=150)
        out.write("box 0 10.5 125 0.5 0 0 0.5 0\n")
        for i in range(400):
            out.write("box %.4f 6.75 0.25 0.25 0 1 0.5 0\n" % (-119.7 + i * 0.6))


def row(count):
    """Boxes in one row falling 3 units and landing together, then coming to
    rest: every box moves in the same steps with equal bounds along y."""
    with open("row%d.scene" % count, "w") as out:
        header(out, "A row of %d boxes falling, landing together and coming to rest" % count,
               ROW_STEPS, half_width=150)
        out.write("box 0 10.5 125 0.5 0 0 0.5 0\n")
        for i in range(count):
            out.write("box %.4f 6.75 0.25 0.25 0 1 0.5 0\n" % (-0.3 * (count - 1) + i * 0.6))


def stacks():
    with open("stacks.scene", "w") as out:
        header(out, "Ten stacks of ten unit boxes on a floor, coming to rest", 400)
        out.write("box 0 10.5 40 0.5 0 0 0.6 0\n")
        for column in range(10):
            x = -22.5 + column * 5.0
            for level in range(10):
                out.write("box %.4f %.4f 0.5 0.5 0 1 0.6 0\n" % (x, 9.5 - level * 1.0))


def settled():
    rng = random.Random(100)
    with open("settled.scene", "w") as out:
        header(out, "A pile of 75 circles and 25 boxes in a container, sleep on "
               "(timed once it has settled)", 200, untimed=400)
        out.write("box 0 15.5 7 0.5 0 0 0.5 0\n")
        out.write("box -6.5 8 0.5 7 0 0 0.5 0\n")
        out.write("box 6.5 8 0.5 7 0 0 0.5 0\n")
        for i in range(100):
            x = -4.95 + (i % 10) * 1.1 + rng.uniform(-0.05, 0.05)
            y = 14.4 - (i // 10) * 1.1
            if i % 4 != 3:
                out.write("circle %.4f %.4f %.3f 1 0.6 0\n" % (x, y, rng.uniform(0.3, 0.5)))
            else:
                out.write("box %.4f %.4f %.3f %.3f %.3f 1 0.6 0\n"
                          % (x, y, rng.uniform(0.3, 0.5), rng.uniform(0.3, 0.5), rng.uniform(0, 3.1)))


# Piles with sleep on, timed in steps 401-500: by then a pile that follows the
# sleep rules has come to rest and should be asleep.
REST_UNTIMED = 400
REST_TIMED = 100


def rest(count):
    """A pile of circles and boxes (three to one) dropped into a container of
    ten (100 bodies) or twenty bodies a row, sleep on."""
    rng = random.Random(count)
    per_row = 10 if count <= 100 else 20
    half = 0.55 * per_row + 1.0
    rows = count // per_row
    floor = 15.5
    wall = 0.5 * (1.1 * rows + 3.0)
    with open("rest%d.scene" % count, "w") as out:
        header(out, "A pile of %d circles and boxes in a container, sleep on "
               "(steps %d to %d timed)" % (count, REST_UNTIMED + 1, REST_UNTIMED + REST_TIMED),
               REST_TIMED, untimed=REST_UNTIMED)
        out.write("box 0 %.1f %.2f 0.5 0 0 0.5 0\n" % (floor, half + 1.0))
        out.write("box %.2f %.2f 0.5 %.2f 0 0 0.5 0\n" % (-half - 0.5, floor - wall, wall))
        out.write("box %.2f %.2f 0.5 %.2f 0 0 0.5 0\n" % (half + 0.5, floor - wall, wall))
        for i in range(count):
            x = -0.55 * (per_row - 1) + (i % per_row) * 1.1 + rng.uniform(-0.05, 0.05)
            y = floor - 1.1 - (i // per_row) * 1.1
            if i % 4 != 3:
                out.write("circle %.4f %.4f %.3f 1 0.6 0\n" % (x, y, rng.uniform(0.3, 0.5)))
            else:
                out.write("box %.4f %.4f %.3f %.3f %.3f 1 0.6 0\n"
                          % (x, y, rng.uniform(0.3, 0.5), rng.uniform(0.3, 0.5), rng.uniform(0, 3.1)))


def rain400():
    """400 circles and boxes raining into a container, sleep on, timed from the
    first step on; by the last step the heap has come to rest and sleeps."""
    rng = random.Random(401)
    with open("rain400.scene", "w") as out:
        header(out, "400 circles and boxes raining into a container, sleep on (the whole run)", 700)
        out.write("box 0 20.5 15 0.5 0 0 0.5 0\n")
        out.write("box -15.5 8 0.5 13 0 0 0.5 0\n")
        out.write("box 15.5 8 0.5 13 0 0 0.5 0\n")
        for i in range(400):
            x = -13.0 + (i % 20) * 1.35 + rng.uniform(-0.1, 0.1)
            y = 15.0 - (i // 20) * 1.6
            if i % 2 == 0:
                out.write("circle %.4f %.4f %.3f 1 0.4 0.2\n" % (x, y, rng.uniform(0.3, 0.55)))
            else:
                out.write("box %.4f %.4f %.3f %.3f %.3f 1 0.4 0.1\n"
                          % (x, y, rng.uniform(0.25, 0.5), rng.uniform(0.25, 0.5), rng.uniform(0, 3.1)))


pyramid()
rain()
rope()
drawn()
pile()
landing()
for n in ROW_COUNTS:
    row(n)
stacks()
settled()
for n in (100, 200, 400):
    rest(n)
rain400()
