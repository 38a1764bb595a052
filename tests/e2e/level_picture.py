"""The level a level picture carries, as the end-to-end tests read it back.

    level_text(path)        the level XML of the picture's "QuilloLevel" text
                            chunk, or None
    level_objects(path)     (bodies, stars, drawings) of that level: bodies as
                            sorted (name, x, y, rotation, kind) tuples (kind
                            is the Gfx type, "drawing..." for a drawn body),
                            stars as sorted (x, y), background drawings as
                            (points, stamps, places) of their dense stamps
                            (stamps an eraser took collapse onto the one
                            before: fewer places than stamps)
    editor_display(x, y)    the display point where the level editor shows a
    played_display(x, y)    world point while editing, and in a test run or
                            the game (the cameras of data/editor/, 32 pixels
                            a unit)
    editor_screen(x, y)     the same for a point of the virtual screen (1024
    played_screen(x, y)     x 768), in which drawings keep their points

    python3 level_picture.py objects <picture>
        prints the objects, one a line ("-" for a body without a name)
"""
import struct
import sys
import xml.etree.ElementTree as ET

# The world origin on the virtual 1024 x 768 screen, and its pixels a unit.
WORLD_OFFSET = (512.0, 584.0)
WORLD_SCALE = 32.0
SCREEN_CENTRE = (512.0, 384.0)
# data/editor/camera_editor.xml and camera_playable.xml.
EDITOR_CAMERA = (0.87, (512.0, 334.0))
PLAYED_CAMERA = (1.0, (512.0, 384.0))


def level_text(path):
    data = open(path, "rb").read()
    at = 8
    while at + 12 <= len(data):
        length, kind = struct.unpack(">I4s", data[at:at + 8])
        body = data[at + 8:at + 8 + length]
        if kind == b"tEXt":
            key, _, text = body.partition(b"\0")
            if key == b"QuilloLevel":
                return text.decode("latin-1")
        at += 12 + length
    return None


def _points(text):
    out = []
    for pair in (text or "").split(";"):
        if "," in pair:
            x, y = pair.split(",")[:2]
            out.append((float(x), float(y)))
    return out


def level_objects(path):
    text = level_text(path)
    if text is None:
        raise ValueError(f"{path} carries no level")
    level = ET.fromstring(text)
    bodies = []
    for body in level.iter("Body"):
        at = body.find("Position")
        gfx = body.find("Gfx")
        name = (gfx.findtext("GameSpecificData") or "").strip() if gfx is not None else ""
        kind = gfx.get("type", "") if gfx is not None else ""
        bodies.append((name, round(float(at.get("x")), 1), round(float(at.get("y")), 1),
                       round(float(body.findtext("Rotation") or "0"), 2), kind))
    stars = []
    for star in level.iter("Collectable"):
        at = star.find("Position")
        stars.append((round(float(at.get("x")), 1), round(float(at.get("y")), 1)))
    drawings = []
    background = level.find("Background")
    if background is not None:
        for drawing in background.iter("DrawData"):
            points = drawing.find("Points")
            if points is None:
                continue
            dense = _points(drawing.findtext("UncompressedPoints/Vertices"))
            places = sum(1 for i, p in enumerate(dense) if i == 0 or p != dense[i - 1])
            drawings.append((len(_points(points.findtext("DrawData"))), len(dense), places))
    return sorted(bodies), sorted(stars), drawings


def _shown(camera, screen):
    zoom, offset = camera
    return tuple(c + zoom * (s - c) + (o - c) for s, c, o in zip(screen, SCREEN_CENTRE, offset))


def _display(camera, x, y):
    return _shown(camera, (WORLD_SCALE * x + WORLD_OFFSET[0], WORLD_SCALE * y + WORLD_OFFSET[1]))


def editor_display(x, y):
    return _display(EDITOR_CAMERA, x, y)


def played_display(x, y):
    return _display(PLAYED_CAMERA, x, y)


def editor_screen(x, y):
    return _shown(EDITOR_CAMERA, (x, y))


def played_screen(x, y):
    return _shown(PLAYED_CAMERA, (x, y))


if __name__ == "__main__":
    if len(sys.argv) != 3 or sys.argv[1] != "objects":
        sys.exit(__doc__)
    bodies, stars, drawings = level_objects(sys.argv[2])
    for body in bodies:
        print("body", body[0] or "-", *body[1:])
    for star in stars:
        print("star", *star)
    for drawing in drawings:
        print("drawing", *drawing)
