#!/usr/bin/env python3
"""Draws the game's brush pictures and writes their Brush files.

Only the alpha of a brush picture matters: the brush colour is stamped with
the picture's alpha through the brush's colour mixer. Writes, relative to
the repository root, under data/gfx/:
  quillo_brush_01.png ... quillo_brush_06.png and quillo_brush.xml
      the waxy, grainy hand-drawn look of every drawn stroke
  eraser_brush_01.png and eraser_brush.xml
  dashed_brush_01.png and dashed_brush.xml           selection outlines
  dashed_double_brush_01.png and dashed_double_brush.xml

Run from anywhere: python3 tools/paint/make_brushes.py
"""

import math
import os
import random
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import pngfile  # noqa: E402
from handdrawn import smoothstep  # noqa: E402

ROOT = os.path.abspath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
GFX = os.path.join(ROOT, "data", "gfx")


def value_noise(rng, size, cells):
    """A blotchy field in 0..1: random values on a coarse grid, smoothly
    interpolated."""
    grid = [[rng.random() for _ in range(cells + 2)] for _ in range(cells + 2)]
    field = []
    for y in range(size):
        row = []
        for x in range(size):
            gx = x * cells / float(size)
            gy = y * cells / float(size)
            ix, iy = int(gx), int(gy)
            fx = smoothstep(0, 1, gx - ix)
            fy = smoothstep(0, 1, gy - iy)
            top = grid[iy][ix] * (1 - fx) + grid[iy][ix + 1] * fx
            bottom = grid[iy + 1][ix] * (1 - fx) + grid[iy + 1][ix + 1] * fx
            row.append(top * (1 - fy) + bottom * fy)
        field.append(row)
    return field


def handdrawn_stamp(seed, size=16):
    """A ragged dab of wax: a lumpy outline, a soft rim, coarse blotches and
    fine paper tooth where the wax skipped."""
    rng = random.Random(seed)
    centre = (size - 1) / 2.0
    lumps = [(rng.uniform(0.4, 1.0), rng.uniform(0, 2 * math.pi), k) for k in (2, 3, 5)]
    blotches = value_noise(rng, size, 4)
    alpha = []
    for y in range(size):
        row = []
        for x in range(size):
            dx = x - centre
            dy = y - centre
            r = math.hypot(dx, dy)
            theta = math.atan2(dy, dx)
            radius = 5.4 + sum(0.45 * a * math.sin(k * theta + p) for a, p, k in lumps)
            body = 1.0 - smoothstep(radius - 1.8, radius + 0.6, r)
            wax = 0.55 + 0.45 * blotches[y][x]
            tooth = 0.25 if rng.random() < 0.14 else 1.0
            row.append(pngfile.clamp_byte(215 * body * wax * tooth + 0.5))
        alpha.append(row)
    return alpha


def soft_disc(size, radius, rim, strength):
    centre = (size - 1) / 2.0
    return [[pngfile.clamp_byte(strength * (1.0 - smoothstep(radius - rim, radius, math.hypot(x - centre, y - centre))) + 0.5)
             for x in range(size)] for y in range(size)]


def two_dots(width, height, margin):
    """Two small dots, one at each end of a vertical bar; turned toward the
    direction of travel they run beside the path. The transparent margin
    around them keeps their corners inside the picture when it is turned."""
    alpha = [[0] * (width + 2 * margin) for _ in range(height + 2 * margin)]
    for y in (0, 1, height - 2, height - 1):
        for x in range(width):
            alpha[margin + y][margin + x] = 255
    return alpha


def write_alpha_png(name, alpha):
    height = len(alpha)
    width = len(alpha[0])
    pixels = [[(255, 255, 255, a) for a in row] for row in alpha]
    pngfile.write_rgba(os.path.join(GFX, name), width, height, pixels)


def write_brush(name, mixer, pictures, scatter, jitter, repeat, spacing, rotate):
    lines = ['<Brush type="%s">' % mixer]
    for picture in pictures:
        lines.append('\t<BrushImage image_file="data/gfx/%s"/>' % picture)
    lines.append('\t<ScatterVector x="%g" y="%g"/>' % scatter)
    lines.append("\t<AngleJitter>%g</AngleJitter>" % jitter)
    lines.append("\t<Repeat>%g</Repeat>" % repeat)
    lines.append("\t<Spacing>%g</Spacing>" % spacing)
    lines.append("\t<RotateBasedOnVelocity>%d</RotateBasedOnVelocity>" % (1 if rotate else 0))
    lines.append("</Brush>")
    with open(os.path.join(GFX, name), "w", newline="\n") as out:
        out.write("\n".join(lines) + "\n")


def main():
    os.makedirs(GFX, exist_ok=True)
    stamps = []
    for i in range(1, 7):
        name = "quillo_brush_%02d.png" % i
        write_alpha_png(name, handdrawn_stamp(1000 + i))
        stamps.append(name)
    # A jitter of 0.0175 is read as radians times 360: any angle at all.
    write_brush("quillo_brush.xml", "brush_quillo", stamps, (0.75, 0.75), 0.0175, 2.5, 0, False)

    write_alpha_png("eraser_brush_01.png", soft_disc(20, 9.0, 3.0, 255))
    write_brush("eraser_brush.xml", "brush_eraser", ["eraser_brush_01.png"], (0, 0), 0, 3, 0, False)

    write_alpha_png("dashed_brush_01.png", soft_disc(5, 2.6, 1.0, 255))
    write_brush("dashed_brush.xml", "brush_normal_alpha", ["dashed_brush_01.png"], (0, 0), 0, 2, 6, False)

    write_alpha_png("dashed_double_brush_01.png", two_dots(3, 11, 2))
    write_brush("dashed_double_brush.xml", "brush_normal_alpha", ["dashed_double_brush_01.png"], (0, 0), 0, 2, 6, True)


if __name__ == "__main__":
    main()
