#!/usr/bin/env python3
"""Writes the sheet of paper the levels are drawn on:

  data/gfx/paper_01.png, data/gfx/paper_01.xml
      a warm drawing paper the size of the screen (1024 x 768): a light
      cream with fibres, a little tooth, faint long fibres here and there
      and edges that darken softly, as a sheet under a lamp. The sprite file
      puts it behind everything else of a level (depth 1000); levels name it
      as their background file.

The paper's colour is the one the game's hand-drawn strokes and pictures are checked
against (PAPER below): every colour of the drawing colour scheme must stand
out on it, and the pale scenery of the levels must stay behind them.

Run from anywhere: python3 tools/gfx/make_paper.py
"""

import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "paint"))

import handdrawn  # noqa: E402
import pngfile  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
GFX = os.path.join(ROOT, "data", "gfx")

WIDTH = 1024
HEIGHT = 768
PAPER = (236, 230, 214)
# The shade the sheet takes towards its corners.
EDGE = (226, 218, 198)
FIBRE = (206, 196, 176)
SEED = 1201


def fibres(rng, count):
    """Long thin fibres in the paper: short gently bent lines, each a list
    of pixel centres with how much it darkens the paper there."""
    marks = {}
    for _ in range(count):
        x, y = rng.uniform(0, WIDTH), rng.uniform(0, HEIGHT)
        angle = rng.uniform(0, math.pi)
        bend = rng.uniform(-0.04, 0.04)
        length = rng.randint(8, 26)
        strength = rng.uniform(0.2, 0.5)
        for k in range(length):
            px, py = int(x), int(y)
            if 0 <= px < WIDTH and 0 <= py < HEIGHT:
                fade = math.sin(math.pi * (k + 0.5) / length)
                marks[(px, py)] = max(marks.get((px, py), 0.0), strength * fade)
            x += math.cos(angle)
            y += math.sin(angle)
            angle += bend
    return marks


def paper_rows():
    rng = random.Random(SEED)
    marks = fibres(rng, 420)
    rows = bytearray()
    cx, cy = WIDTH / 2.0, HEIGHT / 2.0
    reach = math.hypot(cx, cy)
    for y in range(HEIGHT):
        rows.append(0)
        for x in range(WIDTH):
            # The lamp's light falls off gently towards the corners.
            d = math.hypot((x - cx) * 0.9, y - cy) / reach
            base = handdrawn.mix(PAPER, EDGE, handdrawn.smoothstep(0.55, 1.05, d))
            # Fine fibres and a coarser tooth a few pixels across.
            speck = 2.2 * handdrawn.grain(x, y, SEED) + 1.4 * handdrawn.grain(x // 3, y // 3, SEED + 7)
            fibre = marks.get((x, y), 0.0)
            colour = handdrawn.mix(base, FIBRE, fibre)
            rows.extend((handdrawn.byte(colour[0] + speck), handdrawn.byte(colour[1] + speck),
                         handdrawn.byte(colour[2] + speck * 0.8), 255))
    return rows


def main():
    pngfile.write_raw(os.path.join(GFX, "paper_01.png"), WIDTH, HEIGHT, paper_rows())
    handdrawn.write_text(GFX, "paper_01.xml", handdrawn.plain_sprite("data/gfx/paper_01.png", WIDTH, HEIGHT, z=1000))


if __name__ == "__main__":
    main()
