#!/usr/bin/env python3
"""Writes the level the gameplay end-to-end test plays, and its paper.

    make_gameplay_level.py <level.xml> <paper.png> <paper name in the level>

The paper is a picture and a sprite file beside it (the same name ending in
".xml") that puts the picture behind everything else of the level.

The level (world units; the screen point of a world point is
(512 + 32 x, 584 + 32 y)): a ground along the bottom, a shelf high up on the
left that the player pins to, a ramp on the right that a drawn circle rolls down, the
ball resting on the ground at the left and a star on the ground to its right.
Each static body shows a hand-drawn outline in dark ink.
"""
import math
import random
import struct
import sys
import zlib

from snapshots import PAPER

INK = (70, 58, 48)


def screen(x, y):
    return 512 + 32 * x, 584 + 32 * y


def outline(cx, cy, hx, hy, angle, rng):
    """The box's outline in screen pixels, as a hand goes round it."""
    corners = [(-hx, -hy), (hx, -hy), (hx, hy), (-hx, hy), (-hx, -hy)]
    c, s = math.cos(angle), math.sin(angle)
    points = []
    for (ax, ay), (bx, by) in zip(corners, corners[1:]):
        length = math.hypot(bx - ax, by - ay) * 32
        steps = max(2, int(length / 6))
        for i in range(steps):
            t = i / steps
            lx, ly = ax + (bx - ax) * t, ay + (by - ay) * t
            wx, wy = cx + lx * c - ly * s, cy + lx * s + ly * c
            sx, sy = screen(wx, wy)
            points.append((sx + rng.uniform(-0.6, 0.6), sy + rng.uniform(-0.6, 0.6)))
    points.append(points[0])
    return points


def static_box(name, cx, cy, hx, hy, angle, rng):
    sx, sy = screen(cx, cy)
    text = "".join(f"{x:.2f},{y:.2f};" for x, y in outline(cx, cy, hx, hy, angle, rng))
    return f"""      <Body linearDamping="0" angularDamping="0">
        <Position x="{cx}" y="{cy}"/>
        <Rotation>{angle}</Rotation>
        <Shapes>
          <Shape shape_type="2">
            <LocalPosition x="0" y="0"/>
            <LocalRotation>0</LocalRotation>
            <Friction>0.6</Friction>
            <Restitution>0</Restitution>
            <Density>0</Density>
            <GroupIndex>0</GroupIndex>
            <Vertices>
              <Vertex x="{-hx}" y="{-hy}"/>
              <Vertex x="{hx}" y="{-hy}"/>
              <Vertex x="{hx}" y="{hy}"/>
              <Vertex x="{-hx}" y="{hy}"/>
            </Vertices>
          </Shape>
        </Shapes>
        <Gfx shape="0" type="drawing">
          <GameSpecificData>{name}</GameSpecificData>
          <InitialRotation>{angle}</InitialRotation>
          <DrawingData version="1.3.1" is_erasable="0">
            <Color r="{INK[0]}" g="{INK[1]}" b="{INK[2]}" a="255"/>
            <BrushFile>data/gfx/quillo_brush.xml</BrushFile>
            <CenterPoint x="{int(sx)}" y="{int(sy)}"/>
            <Points><DrawData>{text}</DrawData></Points>
          </DrawingData>
        </Gfx>
      </Body>
"""


def level(paper_name):
    rng = random.Random(7)
    bodies = (static_box("ground", 0, 5, 16, 0.5, 0, rng)
              + static_box("shelf", -9, -9, 5, 0.25, 0, rng)
              + static_box("ramp", 10.5, 1.5, 4.5, 0.25, -0.3, rng))
    ball = """      <Body linearDamping="0" angularDamping="0">
        <Position x="-12" y="3.75"/>
        <Rotation>0</Rotation>
        <Shapes>
          <Shape shape_type="0">
            <LocalPosition x="0" y="0"/>
            <LocalRotation>0</LocalRotation>
            <Friction>0.3</Friction>
            <Restitution>0.2</Restitution>
            <Density>1</Density>
            <GroupIndex>0</GroupIndex>
            <Radius>0.75</Radius>
          </Shape>
        </Shapes>
        <Gfx shape="1" type="file" reset_phys_pos="1">
          <GameSpecificData>da_ball</GameSpecificData>
          <GfxFilename>data/gfx/the_ball.xml</GfxFilename>
        </Gfx>
      </Body>
"""
    return f"""<Level version="1.8.0">
  <MetaData full_version="1" is_editable="0">
    <UID>e2e-gameplay</UID>
    <Author>Quillomat tests</Author>
    <GameVersion>01.08.00</GameVersion>
    <LevelName>Drawing test</LevelName>
    <LevelDescription>A ground, a shelf, a ramp, the ball and a star.</LevelDescription>
  </MetaData>
  <Events/>
  <Background>
    <BackgroundFile>{paper_name[:-4]}.xml</BackgroundFile>
  </Background>
  <Collectables>
    <Collectable gfx_file="data/gfx/collectable.xml">
      <Position x="-7" y="3.5"/>
      <Radius>1</Radius>
    </Collectable>
  </Collectables>
  <WallPins/>
  <ForceObjects/>
  <UserPins/>
  <World>
    <Bodies>
{bodies}{ball}    </Bodies>
  </World>
  <Ropes/>
</Level>
"""


def paper_png(path, width=1024, height=768):
    rng = random.Random(3)
    rows = bytearray()
    for _ in range(height):
        rows.append(0)
        for _ in range(width):
            grain = rng.randint(-3, 3)
            rows.extend(max(0, min(255, c + grain)) for c in PAPER)

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b""))


if __name__ == "__main__":
    level_file, paper_file, paper_name = sys.argv[1:4]
    with open(level_file, "w") as out:
        out.write(level(paper_name))
    paper_png(paper_file)
    with open(paper_file[:-4] + ".xml", "w") as out:
        out.write(f"<Sprite type=\"sprite_base\"><ImageFilename>{paper_name}</ImageFilename><Z>1000</Z></Sprite>\n")
