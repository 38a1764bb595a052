#!/usr/bin/env python3
"""Draws the pictures of the particle effects (smoke, fire, explosion and
exhaust puffs).

The effects tint their sprites: the colour of a particle multiplies the
picture, so smoke and spark pictures are light (near white) and carry their
shape in the alpha, with a few greyer pencil lines that stay darker than
the tint. Everything is drawn as with a soft pencil: lumpy outlines, hatched
fill with paper showing through, strokes that wobble.

Writes, relative to the repository root, under data/gfx/:
  smoke_01.png ... smoke_05.png   48 x 48 puffs (smoke, flames)
  spark_01.png ... spark_05.png   12 x 36 streaks; the head points down
                                  (+y), the way a spark flies once turned
  zetor.png                       64 x 64 grey exhaust puff, shown untinted

Run from anywhere: python3 tools/gfx/make_particles.py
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


def smoothstep(edge0, edge1, x):
    t = max(0.0, min(1.0, (x - edge0) / (edge1 - edge0)))
    return t * t * (3 - 2 * t)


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
                wobble = 0.8 * math.sin(5 * math.atan2(y - dy, x - dx) + dx)
                value = max(value, 1.0 - smoothstep(radius - 7.0, radius + 1.0 + wobble, d))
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
        pencil_line(field, rng, x, y, x + math.cos(a) * length, y + math.sin(a) * length, rng.uniform(0.5, 1.0), size, size)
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


def main():
    os.makedirs(GFX, exist_ok=True)
    for index in range(1, 6):
        w, h, rows = smoke(index)
        pngfile.write_rgba(os.path.join(GFX, "smoke_%02d.png" % index), w, h, rows)
        w, h, rows = spark(index)
        pngfile.write_rgba(os.path.join(GFX, "spark_%02d.png" % index), w, h, rows)
    w, h, rows = zetor()
    pngfile.write_rgba(os.path.join(GFX, "zetor.png"), w, h, rows)


if __name__ == "__main__":
    main()
