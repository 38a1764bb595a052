#!/usr/bin/env python3
"""Draws the two plain pieces of the game screen that the game task shows
over or under a level.

Depths count towards the viewer: the larger, the further back (a level's
paper lies at 1000, the fader at -55, the cursor at -100).

- The black hole: a night-black sheet behind everything (depth 2000), fixed
  to the screen and stretched to 1024 x 768, so that whatever a level's
  paper leaves uncovered reads as dark, not as the last frame's leftovers.
- The movie bar: a 1030 x 81 bar of the same black, worked over with faint
  hand-drawn hatching, with a ragged edge along its long sides, that slides in at
  the top and at the bottom of the screen for a level's scripted scenes
  (depth -40: over the level, under the fader and the cursor).

Writes, relative to the repository root:
  data/gfx/black_hole.png, data/gfx/black_hole.xml,
  data/gfx/movie_bar.png, data/gfx/movie_bar.xml

Run from anywhere: python3 tools/gfx/make_game_screen.py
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

BASE = (9, 9, 16)

SPRITE = """<Sprite type="sprite_base">
  <ImageFilename>data/gfx/{name}.png</ImageFilename>
  <ImageRect x="0" y="0" w="{w}" h="{h}"/>
  <Z>{z}</Z>
  <Alpha>255</Alpha>
</Sprite>
"""


def black_hole():
    width, height = 64, 48
    rows = [[BASE + (255,) for _ in range(width)] for _ in range(height)]
    return width, height, rows


def movie_bar():
    """Drawn at full size, so that the hatching and the edge keep their
    grain on the screen."""
    width, height = 1030, 81
    rng = random.Random(4711)
    ink = [[0.0] * width for _ in range(height)]
    for _ in range(900):
        x0, y0 = rng.uniform(-40, width), rng.uniform(-20, height)
        angle = math.radians(rng.uniform(30, 60))
        weight = rng.uniform(0.3, 1.0)
        for s in range(int(rng.uniform(14, 40))):
            x = int(x0 + math.cos(angle) * s)
            y = int(y0 + math.sin(angle) * s)
            if 0 <= x < width and 0 <= y < height and rng.random() > 0.25:
                ink[y][x] = max(ink[y][x], weight)
    # The ragged edge: each long side wanders by up to two pixels, as a
    # hand-drawn line follows a ruler loosely.
    phase = [rng.uniform(0, 6.28) for _ in range(4)]

    def edge(x, k):
        return 1.2 + 0.8 * math.sin(x / 37.0 + phase[k]) + 0.5 * math.sin(x / 11.0 + phase[k + 1])

    rows = []
    for y in range(height):
        row = []
        for x in range(width):
            inside = min(y - edge(x, 0) + 1.0, (height - 1 - y) - edge(x, 2) + 1.0)
            alpha = max(0.0, min(1.0, inside))
            lift = ink[y][x] * 9
            row.append((pngfile.clamp_byte(BASE[0] + lift * 0.8), pngfile.clamp_byte(BASE[1] + lift * 0.8),
                        pngfile.clamp_byte(BASE[2] + lift * 1.3), pngfile.clamp_byte(alpha * 255)))
        rows.append(row)
    return width, height, rows


def write(name, picture, z):
    width, height, rows = picture
    pngfile.write_rgba(os.path.join(GFX, name + ".png"), width, height, rows)
    with open(os.path.join(GFX, name + ".xml"), "w") as out:
        out.write(SPRITE.format(name=name, w=width, h=height, z=z))
    print("wrote", os.path.join("data", "gfx", name + ".png"), "and .xml")


def main():
    os.makedirs(GFX, exist_ok=True)
    write("black_hole", black_hole(), 2000)
    write("movie_bar", movie_bar(), -40)


if __name__ == "__main__":
    main()
