#!/usr/bin/env python3
"""Draws the pictures of the black fader that covers the display when the
game changes screens.

The fader stretches a picture over the whole 1024 x 768 display and fades
its alpha, so the pictures are small and dark: a night-blue black, worked
over with faint diagonal hand-drawn hatching so that even the dark reads as
drawn by hand, and a slightly deeper rim. The fader shows frame 0 while the
display is darkest and frame 1 as it clears; frames 2 to 7 are preloaded for
longer sequences and continue the same hatching a little lighter each.

Writes, relative to the repository root:
  data/gfx/title_fader_00.png ... data/gfx/title_fader_07.png

Run from anywhere: python3 tools/gfx/make_fader.py
"""

import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "paint"))

import pngfile  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
GFX = os.path.join(ROOT, "data", "gfx")

WIDTH = 256
HEIGHT = 192
FRAMES = 8
BASE = (9, 9, 16)


def hatching(rng, strokes):
    """A field of faint hand-drawn strokes: short diagonal lines of varying
    weight, each with a ragged edge."""
    field = [[0.0] * WIDTH for _ in range(HEIGHT)]
    for _ in range(strokes):
        x0 = rng.uniform(-20, WIDTH)
        y0 = rng.uniform(-20, HEIGHT)
        length = rng.uniform(18, 60)
        angle = math.radians(rng.uniform(35, 55))
        weight = rng.uniform(0.3, 1.0)
        steps = int(length)
        for s in range(steps):
            x = int(x0 + math.cos(angle) * s + rng.uniform(-0.6, 0.6))
            y = int(y0 + math.sin(angle) * s + rng.uniform(-0.6, 0.6))
            if 0 <= x < WIDTH and 0 <= y < HEIGHT and rng.random() > 0.2:
                field[y][x] = max(field[y][x], weight)
    return field


def frame(index):
    rng = random.Random(1000 + index)
    lines = hatching(rng, 260 + 40 * index)
    lift = 1.0 + 0.35 * index
    rows = []
    for y in range(HEIGHT):
        row = []
        for x in range(WIDTH):
            # A deeper rim: distance from the centre, 0 in the middle and 1
            # in the corners.
            dx = (x - WIDTH / 2.0) / (WIDTH / 2.0)
            dy = (y - HEIGHT / 2.0) / (HEIGHT / 2.0)
            rim = min(1.0, math.hypot(dx, dy) / math.sqrt(2))
            shade = 1.0 - 0.45 * rim * rim
            ink = lines[y][x] * 7 * lift
            grain = 0
            r = BASE[0] * shade + ink * 0.8 + grain
            g = BASE[1] * shade + ink * 0.8 + grain
            b = BASE[2] * shade + ink * 1.3 + grain
            row.append((pngfile.clamp_byte(r), pngfile.clamp_byte(g), pngfile.clamp_byte(b), 255))
        rows.append(row)
    return rows


def main():
    os.makedirs(GFX, exist_ok=True)
    for index in range(FRAMES):
        path = os.path.join(GFX, "title_fader_%02d.png" % index)
        pngfile.write_rgba(path, WIDTH, HEIGHT, frame(index))
        print("wrote", os.path.relpath(path, ROOT))


if __name__ == "__main__":
    main()
