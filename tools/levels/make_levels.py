#!/usr/bin/env python3
"""Writes the first island's levels: data/levels/tutorial_draw_a_box.xml,
the first level a new game plays, and data/levels/island1/level1.xml ...,
the level editor's new level, data/editor/empty_level.xml (ground and
scenery only), and its object files data/editor/force_object.xml and
rocket_object.xml.

Each level is a small puzzle that teaches one thing, in this order: a box
that pushes the ball, a ramp, a circle, a pinned lever, a bridge, a rope, a
rocket, a scripted trap door, a level where the obvious stroke is not
enough, and a hole to fill.

A level is described here in world units (x to the right, y down, 32 screen
pixels a unit, the screen's top-left corner at (-16, -18.25)) and written in
the game's level format ("Level" version 1.8.0). Its ground is a static body
whose collision shapes follow a drawn profile and whose picture is a
hand-drawn collection of strokes; its scenery (hills, clouds, sun,
grass) is a drawing of the level's background, laid on the sheet of paper
of tools/gfx/make_paper.py (the level's background file). The strokes
wobble as a hand draws them, with a fixed seed per level, so a run writes the
same files.

Every level starts with the ball at rest: it waits on flat ground, against a
chock or on a trap door until the player starts it (a push, a kick, a chock
rubbed out, a drawing that opens the door), so that nothing is lost before
the player has looked at the level.

The draw-a-box level starts the game's draw-a-box tutorial and level 6 the
pins-and-ropes tutorial of data/tutorials/ as they start (event_startup);
levels 8, 14 and 15, whose trick the level alone does not show (a drawing
opens the trap door, the ramp must start at the pin, a drawing opens the
gate), start a tutorial page of their own.

Run from anywhere: python3 tools/levels/make_levels.py
"""

import math
import os
import random
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
sys.path.insert(0, os.path.join(HERE, "..", "gfx"))
sys.path.insert(0, os.path.join(HERE, "..", "paint"))

import handdrawn  # noqa: E402
import levelshapes  # noqa: E402
import make_level_data  # noqa: E402

ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
LEVELS_DIR = os.path.join(ROOT, "data", "levels")
ISLAND = os.path.join(LEVELS_DIR, "island1")
EDITOR = os.path.join(ROOT, "data", "editor")

SCALE = 32.0
OFFSET = (512.0, 584.0)
# Below the screen's bottom edge (768 pixels): where the ground's shapes end.
GROUND_BOTTOM = 6.5
BALL_RADIUS = levelshapes.BALL_RADIUS / SCALE
GAME_VERSION = "01.08.00"
# The sheet of paper every level is drawn on (tools/gfx/make_paper.py).
PAPER = "data/gfx/paper_01.xml"
AUTHOR = "Quillomat"

# The level's own pencils: earth and grass for the ground, wood for the
# level's moving parts, and pale tones for the scenery, which must stay
# behind the player's strong hand-drawn colours.
EARTH = (112, 78, 48, 255)
EARTH_HATCH = (150, 116, 80, 255)
GRASS = (78, 132, 52, 255)
STONE = (96, 92, 88, 255)
WOOD = (150, 96, 50, 255)
METAL = (70, 84, 104, 255)
HILL = (176, 196, 160, 255)
CLOUD = (168, 186, 206, 255)
SUN = (236, 196, 92, 255)
FLOWER = (210, 120, 130, 255)
ROCKET = (200, 60, 50, 255)
FLAME = (240, 150, 40, 255)


def number(value):
    return make_level_data.number(value)


def to_screen(point):
    return (point[0] * SCALE + OFFSET[0], point[1] * SCALE + OFFSET[1])


def signed_area(points):
    area = 0.0
    for i, (ax, ay) in enumerate(points):
        bx, by = points[(i + 1) % len(points)]
        area += ax * by - ay * bx
    return area / 2.0


def positive(points):
    """The outline in the winding the physics engine expects (positive
    cross products in its y-down frame)."""
    return list(points) if signed_area(points) > 0 else list(reversed(points))


def wobble_line(points, rng, step=6.0, amount=1.2):
    """A polyline in screen pixels as a hand draws it: a point every step
    pixels, with a slow drift across the line and a little tremor."""
    out = []
    phase = rng.uniform(0, 6.28)
    walked = 0.0
    for i in range(len(points) - 1):
        (ax, ay), (bx, by) = points[i], points[i + 1]
        length = math.hypot(bx - ax, by - ay)
        n = max(1, int(length / step))
        nx, ny = (-(by - ay) / length, (bx - ax) / length) if length > 0 else (0.0, 0.0)
        for k in range(n):
            t = k / float(n)
            drift = amount * math.sin(walked * 0.045 + phase) + rng.uniform(-0.3, 0.3)
            out.append((round(ax + (bx - ax) * t + nx * drift, 2), round(ay + (by - ay) * t + ny * drift, 2)))
            walked += step
    out.append((round(points[-1][0], 2), round(points[-1][1], 2)))
    return out


def closed(points):
    return list(points) + [points[0], points[1 % len(points)]]


def circle_points(cx, cy, r, start=200.0, turn=390.0, count=40):
    return [(cx + r * math.cos(math.radians(start + turn * i / count)),
             cy + r * math.sin(math.radians(start + turn * i / count))) for i in range(count + 1)]


def shrink(points, amount):
    """The closed outline moved towards its centre by amount pixels, so
    the hand-drawn line's width lies inside the body's edge."""
    cx = sum(p[0] for p in points) / len(points)
    cy = sum(p[1] for p in points) / len(points)
    out = []
    for x, y in points:
        d = math.hypot(x - cx, y - cy)
        f = max(0.0, d - amount) / d if d > 0 else 0.0
        out.append((cx + (x - cx) * f, cy + (y - cy) * f))
    return out


class Drawing:
    """Hand-drawn strokes in screen pixels, written as a drawing collection."""

    def __init__(self, seed):
        self.rng = random.Random(seed)
        self.strokes = []

    def add(self, points, colour, wobble=1.2):
        self.strokes.append((wobble_line(points, self.rng, amount=wobble), colour))

    def element(self, name, centre, indent):
        lines = ["%s<%s>" % (indent, name), '%s\t<MoveBy x="0" y="0"/>' % indent]
        for points, colour in self.strokes:
            lines.extend(line.replace('is_erasable="1"', 'is_erasable="0"') for line in make_level_data.draw_data(points, colour, centre, indent + "\t"))
        lines.append("%s</%s>" % (indent, name))
        return lines


class Body:
    """A body of the level: shapes (circles or convex polygons of at most
    eight corners, in the body's frame) and a drawing."""

    def __init__(self, name, position, static, seed, density=1.0, friction=0.5, restitution=0.0, kind=2):
        self.name = name
        self.position = position
        self.static = static
        self.density = 0.0 if static else density
        self.friction = friction
        self.restitution = restitution
        self.kind = kind
        self.shapes = []
        self.drawing = Drawing(seed)
        self.listener = None

    def polygon(self, points):
        assert 3 <= len(points) <= 8
        self.shapes.append(("polygon", positive(points)))

    def box(self, cx, cy, hw, hh):
        self.polygon([(cx - hw, cy - hh), (cx + hw, cy - hh), (cx + hw, cy + hh), (cx - hw, cy + hh)])

    def circle(self, cx, cy, r):
        self.shapes.append(("circle", (cx, cy, r)))

    def screen(self, local):
        return to_screen((local[0] + self.position[0], local[1] + self.position[1]))

    def stroke(self, local_points, colour, wobble=1.2):
        self.drawing.add([self.screen(p) for p in local_points], colour, wobble)

    def outline(self, local_points, colour, inset=5.0, wobble=0.8):
        """The closed outline drawn just inside the edge."""
        pts = shrink([self.screen(p) for p in local_points], inset)
        self.drawing.add(closed(pts), colour, wobble)

    def lines(self):
        out = ['\t\t\t<Body linearDamping="0" angularDamping="0">',
               '\t\t\t\t<Position x="%s" y="%s"/>' % (number(self.position[0]), number(self.position[1])),
               "\t\t\t\t<Rotation>0</Rotation>",
               "\t\t\t\t<Shapes>"]
        for kind, data in self.shapes:
            out.append('\t\t\t\t\t<Shape shape_type="%d">' % (0 if kind == "circle" else 2))
            lx, ly = (data[0], data[1]) if kind == "circle" else (0.0, 0.0)
            out += ['\t\t\t\t\t\t<LocalPosition x="%s" y="%s"/>' % (number(lx), number(ly)),
                    "\t\t\t\t\t\t<LocalRotation>0</LocalRotation>",
                    "\t\t\t\t\t\t<Friction>%s</Friction>" % number(self.friction),
                    "\t\t\t\t\t\t<Restitution>%s</Restitution>" % number(self.restitution),
                    "\t\t\t\t\t\t<Density>%s</Density>" % number(self.density),
                    "\t\t\t\t\t\t<GroupIndex>0</GroupIndex>"]
            if kind == "circle":
                out.append("\t\t\t\t\t\t<Radius>%s</Radius>" % number(data[2]))
            else:
                out.append("\t\t\t\t\t\t<Vertices>")
                for x, y in data:
                    out.append('\t\t\t\t\t\t\t<Vertex x="%s" y="%s"/>' % (number(x), number(y)))
                out.append("\t\t\t\t\t\t</Vertices>")
            out.append("\t\t\t\t\t</Shape>")
        out.append("\t\t\t\t</Shapes>")
        out.append('\t\t\t\t<Gfx shape="%d" type="drawing_collection">' % self.kind)
        out.append("\t\t\t\t\t<GameSpecificData>%s</GameSpecificData>" % self.name)
        if self.listener:
            out.extend("\t\t\t\t\t" + line for line in self.listener)
        out.append("\t\t\t\t\t<InitialRotation>0</InitialRotation>")
        centre = tuple(int(round(v)) for v in to_screen(self.position))
        out.extend(self.drawing.element("DrawingData", centre, "\t\t\t\t\t"))
        out.append("\t\t\t\t</Gfx>")
        out.append("\t\t\t</Body>")
        return out


class Level:
    def __init__(self, number_, title, description, seed, path=None):
        self.number = number_
        # Where the level goes, relative to data/levels/.
        self.path = path or os.path.join("island1", "level%d.xml" % number_)
        self.title = title
        self.description = description
        self.seed = seed
        self.rng = random.Random(seed)
        self.bodies = []
        self.ball = None
        self.stars = []
        self.wall_pins = []
        self.forces = []
        self.user_pins = []
        self.events = []
        self.scenery = Drawing(seed + 1000)
        self.ground = Body("ground", (0.0, 0.0), True, seed + 2000)
        self.ground_top = 100.0
        self.bodies.append(self.ground)

    # Ground ...........................................................

    def profile(self, points, grass=True):
        """Ground below a surface line through the world points, left to
        right: one four-cornered shape per piece (a vertical step needs no
        shape of its own), the surface drawn in earth with grass on top and
        hatching below."""
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            if bx - ax < 1e-3:
                continue
            self.ground.polygon([(ax, ay), (bx, by), (bx, GROUND_BOTTOM), (ax, GROUND_BOTTOM)])
            self.ground_top = min(self.ground_top, ay, by)
        self.draw_surface(points, grass)

    def end_wall(self, left, right):
        """A stone wall at the screen's right edge on ground as high as left
        at x = 16 and right at x = 17, so that the ball stays on the
        screen after the star."""
        self.block([(16, min(left, right) - 5.0), (17, min(left, right) - 5.0), (17, right), (16, left)])

    def block(self, corners, colour=STONE, grass=False):
        """A static convex block of the ground (a shelf, a post, a wall)."""
        self.ground.polygon(corners)
        self.ground.outline(positive(corners), colour, inset=6.0)
        if grass:
            top = sorted(corners, key=lambda p: p[1])[:2]
            top.sort()
            self.grass_along(top)

    def draw_surface(self, points, grass):
        # The ink lies just below the surface, so that what stands on the
        # ground stands on the line.
        inked = [to_screen((x, y)) for x, y in points]
        inked = [(x, y + 5.0) for x, y in inked]
        self.ground.drawing.add(inked, EARTH, 1.0)
        if grass:
            self.grass_along(points)
        # Pencil hatching under the surface line.
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            length = math.hypot(bx - ax, by - ay)
            if bx - ax < 1e-3:
                continue
            n = int(length / 1.6)
            for k in range(n):
                t = (k + 0.5) / n
                x, y = ax + (bx - ax) * t, ay + (by - ay) * t
                sx, sy = to_screen((x, y))
                depth = self.rng.uniform(14, 26)
                self.ground.drawing.add([(sx - 6, sy + 18), (sx + 6, sy + 18 + depth)], EARTH_HATCH, 0.6)

    def grass_along(self, points):
        """Tufts of three blades standing on the line, every few units."""
        for (ax, ay), (bx, by) in zip(points, points[1:]):
            length = math.hypot(bx - ax, by - ay)
            if bx - ax < 1e-3:
                continue
            n = int(length / 2.6)
            for k in range(n):
                t = (k + self.rng.uniform(0.3, 0.7)) / max(1, n)
                sx, sy = to_screen((ax + (bx - ax) * t, ay + (by - ay) * t))
                h = self.rng.uniform(15, 20)
                for lean in (-7.0, 0.0, 7.0):
                    self.ground.drawing.add([(sx + lean * 0.3, sy + 3), (sx + lean * 0.8, sy - h * 0.55), (sx + lean * 1.4, sy - h + abs(lean) * 0.5)],
                                            GRASS, 0.2)

    # Things ...........................................................

    def add_body(self, body):
        self.bodies.append(body)
        return body

    def set_ball(self, x, y):
        self.ball = (x, y)

    def star(self, x, y):
        self.stars.append((x, y))

    def wall_pin(self, x, y, sprite="data/gfx/pin_02.xml"):
        self.wall_pins.append((x, y, sprite))

    def force(self, x, y, dx, dy):
        self.forces.append((x, y, dx, dy))

    def user_pin(self, x, y, removeable):
        self.user_pins.append((x, y, removeable))

    def event(self, name, script):
        self.events.append((name, script))

    # Scenery ..........................................................

    def hills(self):
        """One rolling line of far hills across the screen, above the
        highest ground, so that it never crosses the ground's lines."""
        y = min(self.ground_top, -2.0) - 0.6
        pts = []
        phase = self.rng.uniform(0, 6.28)
        for k in range(97):
            x = -16.5 + 33.0 * k / 96.0
            h = 1.4 + 0.9 * math.sin(x * 0.55 + phase) + 0.5 * math.sin(x * 1.3 + 2.0 * phase)
            pts.append(to_screen((x, y - h)))
        self.scenery.add(pts, HILL, 1.0)

    def cloud(self, x, y, size=1.0):
        sx, sy = to_screen((x, y))
        r = 18 * size
        pts = []
        bumps = [(-2.2, 0.2, 0.8), (-1.1, -0.6, 1.0), (0.3, -0.9, 1.15), (1.6, -0.4, 0.9), (2.4, 0.3, 0.7)]
        for bx, by, br in bumps:
            arc = circle_points(sx + bx * r, sy + by * r, br * r, start=150, turn=240, count=10)
            pts.extend(arc)
        pts.append((sx + 2.4 * r, sy + 0.9 * r))
        pts.append((sx - 2.2 * r, sy + 0.9 * r))
        pts.append(pts[0])
        self.scenery.add(pts, CLOUD, 0.8)

    def sun(self, x, y):
        sx, sy = to_screen((x, y))
        self.scenery.add(circle_points(sx, sy, 26, count=36), SUN, 0.8)
        for k in range(9):
            a = math.radians(k * 40 + self.rng.uniform(-6, 6))
            self.scenery.add([(sx + 38 * math.cos(a), sy + 38 * math.sin(a)), (sx + 54 * math.cos(a), sy + 54 * math.sin(a))], SUN, 0.3)

    def flower(self, x, y):
        sx, sy = to_screen((x, y))
        self.scenery.add([(sx, sy), (sx + 2, sy - 14), (sx, sy - 24)], GRASS, 0.3)
        self.scenery.add(circle_points(sx, sy - 29, 5, count=12), FLOWER, 0.2)

    def sky(self):
        self.sun(self.rng.choice([-12.5, 12.5]), -15.0)
        self.cloud(self.rng.uniform(-6, -2), -14.5, 1.0)
        self.cloud(self.rng.uniform(3, 8), -13.9, 0.8)

    # Writing ..........................................................

    def ball_lines(self):
        x, y = self.ball
        return ['\t\t\t<Body linearDamping="0" angularDamping="0">',
                '\t\t\t\t<Position x="%s" y="%s"/>' % (number(x), number(y)),
                "\t\t\t\t<Rotation>0</Rotation>",
                "\t\t\t\t<Shapes>",
                '\t\t\t\t\t<Shape shape_type="0">',
                '\t\t\t\t\t\t<LocalPosition x="0" y="0"/>',
                "\t\t\t\t\t\t<LocalRotation>0</LocalRotation>",
                "\t\t\t\t\t\t<Friction>0.3</Friction>",
                "\t\t\t\t\t\t<Restitution>0.3</Restitution>",
                "\t\t\t\t\t\t<Density>1</Density>",
                "\t\t\t\t\t\t<GroupIndex>0</GroupIndex>",
                "\t\t\t\t\t\t<Radius>0.75</Radius>",
                "\t\t\t\t\t</Shape>",
                "\t\t\t\t</Shapes>",
                '\t\t\t\t<Gfx shape="1" reset_phys_pos="1" type="file">',
                "\t\t\t\t\t<GameSpecificData>da_ball</GameSpecificData>",
                "\t\t\t\t\t<InitialRotation>0</InitialRotation>",
                "\t\t\t\t\t<GfxFilename>data/gfx/the_ball.xml</GfxFilename>",
                "\t\t\t\t</Gfx>",
                "\t\t\t</Body>"]

    def text(self, editable=False):
        # Only the editor's empty level goes without a ball and stars.
        assert editable or (self.ball is not None and self.stars)
        escape = lambda s: (s.replace("&", "&amp;").replace("<", "&lt;").replace(">", "&gt;")
                            .replace("'", "&apos;").replace('"', "&quot;"))
        out = ['<Level version="1.8.0">',
               '\t<MetaData full_version="1" is_editable="%d">' % (1 if editable else 0),
               "\t\t<UID></UID>",
               "\t\t<Author>%s</Author>" % ("" if editable else AUTHOR),
               "\t\t<DateCreated>Sun,Dec 13,02:00 AM</DateCreated>",
               "\t\t<GameVersion>%s</GameVersion>" % GAME_VERSION,
               "\t\t<LevelName>%s</LevelName>" % escape(self.title),
               "\t\t<LevelDescription>%s</LevelDescription>" % escape(self.description),
               "\t</MetaData>"]
        if self.events:
            out.append("\t<Events>")
            for name, script in self.events:
                out += ['\t\t<OnEvent event="%s">' % name,
                        "\t\t\t<ExecuteScript>%s</ExecuteScript>" % script,
                        "\t\t</OnEvent>"]
            out.append("\t</Events>")
        else:
            out.append("\t<Events/>")
        out.append("\t<Background>")
        out.extend(self.scenery.element("BackgroundDrawingData", (0, 0), "\t\t"))
        out += ["\t\t<BackgroundFile>%s</BackgroundFile>" % PAPER, "\t\t<BackgroundHandler/>", "\t</Background>"]
        out.append("\t<Collectables>")
        for x, y in self.stars:
            out += ['\t\t<Collectable gfx_file="data/gfx/collectable.xml">',
                    '\t\t\t<Position x="%s" y="%s"/>' % (number(x), number(y)),
                    "\t\t\t<Radius>1</Radius>",
                    "\t\t</Collectable>"]
        out.append("\t</Collectables>")
        out.append("\t<WallPins>")
        for x, y, sprite in self.wall_pins:
            out += ['\t\t<WallPin gfx_file="%s">' % sprite,
                    '\t\t\t<Position x="%s" y="%s"/>' % (number(x), number(y)),
                    "\t\t\t<Radius>0.25</Radius>",
                    "\t\t</WallPin>"]
        out.append("\t</WallPins>")
        out.append("\t<ForceObjects>")
        for x, y, dx, dy in self.forces:
            out += ["\t\t<ForceObject>",
                    '\t\t\t<ForcePosition x="%s" y="%s"/>' % (number(x), number(y)),
                    '\t\t\t<ForceDirection x="%s" y="%s"/>' % (number(dx), number(dy)),
                    "\t\t</ForceObject>"]
        out.append("\t</ForceObjects>")
        out.append("\t<UserPins>")
        for x, y, removeable in self.user_pins:
            out += ['\t\t<UserPin gfx_file="data/gfx/game_pin_01.xml" removeable="%d">' % (1 if removeable else 0),
                    '\t\t\t<Position x="%s" y="%s"/>' % (number(x), number(y)),
                    "\t\t\t<Radius>0.4</Radius>",
                    "\t\t</UserPin>"]
        out.append("\t</UserPins>")
        out += ["\t<World>", "\t\t<Bodies>"]
        for body in self.bodies:
            out.extend(body.lines())
        if self.ball is not None:
            out.extend(self.ball_lines())
        out += ["\t\t</Bodies>", "\t</World>", "\t<Ropes/>", "</Level>"]
        return "\n".join(out) + "\n"

    def write(self):
        self.hills()
        folder, name = os.path.split(os.path.join(LEVELS_DIR, self.path))
        os.makedirs(folder, exist_ok=True)
        handdrawn.write_text(folder, name, self.text())


# The levels ..............................................................


def plank(name, centre, half_length, half_thickness, seed, colour=WOOD, density=1.0):
    body = Body(name, centre, False, seed, density=density, friction=0.6, kind=0)
    corners = [(-half_length, -half_thickness), (half_length, -half_thickness),
               (half_length, half_thickness), (-half_length, half_thickness)]
    body.polygon(corners)
    body.outline(corners, colour, inset=4.0)
    # Wood grain along the plank.
    body.stroke([(-half_length * 0.8, 0.0), (half_length * 0.7, 0.02)], colour, 0.5)
    return body


def chock(x, ground, seed):
    """A heavy wooden wedge that the player rubs out, standing at x on the
    ground (a function of x giving the surface's height there): its upright
    face on the left, where what it holds leans, its foot along the ground.
    Wedged: what leans on it cannot shift it."""
    slope = ground(x + 0.5) - ground(x - 0.5)
    body = Body("removeable_chock", (x, ground(x) - 0.5), False, seed, density=15.0, friction=1.0, kind=2)
    corners = [(-0.45, 0.5 - 0.45 * slope), (0.75, 0.5 + 0.75 * slope), (-0.45, -0.9)]
    body.polygon(corners)
    body.outline(corners, WOOD, inset=4.0)
    return body


def line_height(a, b):
    """The height of the straight ground from a to b, as a function of x."""
    (ax, ay), (bx, by) = a, b
    return lambda x: ay + (by - ay) * (x - ax) / (bx - ax)


def tutorial_draw_a_box():
    lv = Level(0, "Draw a Box", "Draw a box above the ball and let it fall: the ball rolls down the slope to the star.", 11,
               path="tutorial_draw_a_box.xml")
    lv.sky()
    lv.profile([(-17, -2.0), (-7, -2.0), (2, 2.5), (17, 2.5)])
    lv.block([(16, -6), (17, -6), (17, 2.5), (16, 2.5)], grass=False)
    lv.set_ball(-7.6, -2.0 - BALL_RADIUS)
    lv.star(9, 2.5 - 1.1)
    lv.flower(-13, -2.0)
    lv.flower(12, 2.5)
    lv.event("event_startup", "Game::TutorialStart()")
    return lv


def level1():
    lv = Level(1, "A Little Push", "The ball waits at the edge. Draw a box above it, a little to the left, and let it fall: the ball rolls down to the star.", 101)
    lv.sky()
    lv.profile([(-17, -1), (-6, -1), (3, 3.2), (17, 3.2)])
    lv.block([(16, -6), (17, -6), (17, 3.2), (16, 3.2)], grass=False)
    lv.set_ball(-6.6, -1 - BALL_RADIUS)
    lv.star(10, 3.2 - 1.1)
    lv.flower(-12, -1)
    lv.flower(13, 3.2)
    return lv


def level2():
    lv = Level(2, "Up the Step", "The ball waits on the hilltop; below is a step it cannot climb. Draw a ramp against the step, then click the ball to kick it.", 202)
    lv.sky()
    lv.profile([(-17, -8), (-12.5, -8), (-4, 2.5), (4, 2.5), (4, 1.0), (17, 1.0)])
    lv.end_wall(1.0, 1.0)
    lv.set_ball(-14.5, -8 - BALL_RADIUS)
    lv.star(11, 1.0 - 1.2)
    lv.flower(8, 1.0)
    return lv


def level3():
    lv = Level(3, "Round and Round", "A box will not roll, but a circle will. Draw a circle at the top of the hill and let it knock the ball off its shelf.", 303)
    lv.sky()
    lv.profile([(-17, -7), (-14, -7), (-7, -4), (-2, -4), (7, 3.0), (17, 3.0)])
    lv.block([(16, -5), (17, -5), (17, 3), (16, 3)])
    lv.set_ball(-2.9, -4 - BALL_RADIUS)
    lv.star(11, 3.0 - 1.1)
    return lv


def level4():
    lv = Level(4, "Pin the Plank", "Lay a plank from under the shelf over the stump to the far step, pin it to the stump with a tiny scribble, then click the ball.", 404)
    lv.sky()
    # The ball's shelf, high on the left, flat where the ball waits and
    # leaning gently to the right after; a pit below it and a step on the
    # right.
    lv.profile([(-17, -6), (-13, -6), (-9, -5.6), (-9, 4.0), (3, 4.0), (3, 1.0), (17, 1.0)])
    lv.end_wall(1.0, 1.0)
    # The stump in the pit.
    lv.block([(-8.4, 4.0), (-7.8, 4.0), (-7.8, -2.5), (-8.4, -2.5)], colour=WOOD)
    lv.set_ball(-14.8, -6 - BALL_RADIUS)
    lv.star(8, 1.0 - 1.1)
    return lv


def level5():
    lv = Level(5, "Mind the Gap", "A gap lies between the ball and the star. Draw a bridge across it, then click the ball to send it over.", 505)
    lv.sky()
    lv.profile([(-17, -4.2), (-12.5, -4.2), (-4, -2.5), (-4, 5.0), (1, 5.0), (1, -2.3), (17, -1.3)])
    lv.end_wall(-2.3 + 15.0 / 16.0, -1.3)
    lv.set_ball(-14.5, -4.2 - BALL_RADIUS)
    lv.star(10, -1.6 - 1.1)
    return lv


def level6():
    lv = Level(6, "Rope Bridge", "Pin both edges of the chasm with a tiny scribble, draw a line from pin to pin for a rope, then click the ball.", 606)
    lv.sky()
    lv.profile([(-17, -5.5), (-12.5, -5.5), (-5, -2.5), (-5, 5.0), (4, 5.0), (4, -2.0), (17, -1.3)])
    lv.end_wall(-2.0 + 0.7 * 12.0 / 13.0, -1.3)
    lv.set_ball(-14.5, -5.5 - BALL_RADIUS)
    lv.star(11, -1.6 - 1.1)
    lv.event("event_startup", "Game::TutorialStart(data/tutorials/tutorial_pins_and_ropes.xml)")
    return lv


def level7():
    lv = Level(7, "Rocket Cart", "The cart carries a rocket that pushes all the time. The wooden chock holds it back: rub the chock out with the right mouse button and the rocket does the rest.", 707)
    lv.sky()
    lv.profile([(-17, 2.0), (17, 2.0)])
    lv.block([(16, -4), (17, -4), (17, 2), (16, 2)])
    cart = Body("rocket_cart", (-12.0, 1.4), False, 7071, density=2.0, friction=0.05, kind=0)
    corners = [(-1.5, -0.6), (1.5, -0.6), (1.5, 0.6), (-1.5, 0.6)]
    cart.polygon(corners)
    cart.outline(corners, METAL, inset=4.0)
    # Wheels, and the rocket strapped on its back with its flame.
    cart.stroke(circle_points(-0.85, 0.42, 0.3, count=16), METAL, 0.2)
    cart.stroke(circle_points(0.85, 0.42, 0.3, count=16), METAL, 0.2)
    cart.stroke([(-1.2, -0.15), (0.7, -0.15), (1.2, -0.05), (0.7, 0.05), (-1.2, 0.05)], ROCKET, 0.2)
    cart.stroke([(-1.3, -0.25), (-2.0, -0.05), (-1.6, 0.0), (-2.1, 0.1), (-1.3, 0.15)], FLAME, 0.3)
    lv.add_body(cart)
    # The chock in front of the cart, which the player rubs out.
    # A heavy wedge, wedged: the rocket cannot shift it.
    chock = Body("removeable_chock", (-9.95, 1.5), False, 7072, density=15.0, friction=1.0, kind=2)
    corners = [(-0.45, 0.5), (0.75, 0.5), (-0.45, -0.9)]
    chock.polygon(corners)
    chock.outline(corners, WOOD, inset=4.0)
    lv.add_body(chock)
    lv.wall_pin(-11.5, 1.1, "data/gfx/pin_03.xml")
    lv.force(-12.0, 1.1, 1.0, 0.0)
    lv.set_ball(-5.0, 2.0 - BALL_RADIUS)
    lv.star(10, 2.0 - 1.1)
    return lv


def level8():
    lv = Level(8, "Trap Door", "The ball sits on a trap door. Something happens when you draw... try a little box anywhere.", 808)
    lv.sky()
    # A shaft under the trap door, a slide from its bottom to the star.
    lv.profile([(-17, -3.0), (-9, -3.0), (-9, 0.0), (-6, 0.0), (9, 3.0), (17, 3.0)])
    # The door rests on the shelf's edge and hangs from one pin at its
    # other end (two pins would hold it fast for good).
    door = plank("trapdoor", (-7.5, -3.15), 2.0, 0.15, 8081)
    lv.add_body(door)
    lv.wall_pin(-5.8, -3.15, "data/gfx/pin_04.xml")
    lv.block([(16, -4), (17, -4), (17, 3), (16, 3)])
    lv.set_ball(-7.3, -3.3 - BALL_RADIUS)
    lv.star(12, 3.0 - 1.1)
    lv.event("event_drawanobject", 'Game::PhysicsRemoveAllJoints(trapdoor)')
    lv.event("event_startup", "Game::TutorialStart(data/tutorials/tutorial_trap_door.xml)")
    return lv


def level9():
    lv = Level(9, "Not So Fast", "A push is what the ball needs, but a push alone drops it into the hole. Think before you draw.", 909)
    lv.sky()
    lv.profile([(-17, -1.0), (-6, -1.0), (-2, 0.0), (-2, 5.0), (2, 5.0), (2, 0.3), (17, 0.9)])
    lv.block([(16, -5), (17, -5), (17, 0.9), (16, 0.9)])
    lv.set_ball(-6.6, -1 - BALL_RADIUS)
    lv.star(11, 0.7 - 1.1)
    return lv


def level10():
    lv = Level(10, "Fill the Hole", "A chock holds the ball above a hole. Fill the hole with a drawing, then rub the chock out with the right mouse button.", 1010)
    lv.sky()
    top, edge = (-17, -2.0), (-3, 0.5)
    lv.profile([top, edge, (-3, 3.0), (0, 3.0), (0, 0.6), (17, 1.2)])
    lv.block([(16, -5), (17, -5), (17, 1.2), (16, 1.2)])
    ground = line_height(top, edge)
    held = lv.add_body(chock(-12.0, ground, 10101))
    # The ball leans on the chock's upright face, resting on the slope.
    x = held.position[0] - 0.45 - BALL_RADIUS - 0.02
    slope = ground(x + 0.5) - ground(x - 0.5)
    lv.set_ball(x, ground(x) - BALL_RADIUS * math.sqrt(1.0 + slope * slope))
    lv.star(10, 0.9 - 1.1)
    return lv


# The second island's levels: each turns on one of the player's tools
# used in a new way (a kick to the left, a rocket that needs a road, a
# rope downhill, a ramp held up by pins, a level script that opens a gate).
# They are numbered on from the first island's, so that no two levels share
# a file name (the map's caches are named after it).


def island2(number_, title, description, seed):
    return Level(number_, title, description, seed, path=os.path.join("island2", "level%d.xml" % number_))


def level11():
    lv = island2(11, "Back Kick", "The star lies behind the ball. A click with the right mouse button on the ball kicks it the other way.", 1111)
    lv.sky()
    lv.profile([(-17, 2.0), (3.5, 2.0), (5.0, 1.35), (6.5, 2.0), (17, 2.0)])
    lv.block([(-17, -4), (-16, -4), (-16, 2), (-17, 2)])
    lv.block([(16, -4), (17, -4), (17, 2), (16, 2)])
    lv.set_ball(9.0, 2.0 - BALL_RADIUS)
    lv.star(-10, 2.0 - 1.1)
    lv.flower(12, 2.0)
    lv.flower(-6, 2.0)
    return lv


def level12():
    lv = island2(12, "Rocket Road", "The rocket cart is ready to go, but its road has a hole. Fill the hole, then rub out the chock with the right mouse button.", 1212)
    lv.sky()
    # The road steps down past the hole: a cart can go on over a filled
    # hole, never out of an empty one.
    lv.profile([(-17, 2.0), (-6.5, 2.0), (-6.5, 3.5), (-2.9, 3.5), (-2.9, 2.4), (0.0, 2.4), (1.0, 2.7), (2.0, 2.4), (17, 2.4)])
    lv.block([(16, -4), (17, -4), (17, 2.4), (16, 2.4)])
    cart = Body("rocket_cart", (-12.0, 1.4), False, 12121, density=2.0, friction=0.05, kind=0)
    corners = [(-1.5, -0.6), (1.5, -0.6), (1.5, 0.6), (-1.5, 0.6)]
    cart.polygon(corners)
    cart.outline(corners, METAL, inset=4.0)
    cart.stroke(circle_points(-0.85, 0.42, 0.3, count=16), METAL, 0.2)
    cart.stroke(circle_points(0.85, 0.42, 0.3, count=16), METAL, 0.2)
    cart.stroke([(-1.2, -0.15), (0.7, -0.15), (1.2, -0.05), (0.7, 0.05), (-1.2, 0.05)], ROCKET, 0.2)
    cart.stroke([(-1.3, -0.25), (-2.0, -0.05), (-1.6, 0.0), (-2.1, 0.1), (-1.3, 0.15)], FLAME, 0.3)
    lv.add_body(cart)
    held = chock(-9.95, lambda x: 2.0, 12122)
    lv.add_body(held)
    lv.wall_pin(-11.5, 1.1, "data/gfx/pin_03.xml")
    lv.force(-12.0, 1.1, 1.0, 0.0)
    # The ball waits in a dip that no falling drawing pushes it out of.
    lv.set_ball(1.0, 2.7 - BALL_RADIUS * math.sqrt(1.0 + 0.3 * 0.3))
    lv.star(10, 2.4 - 1.1)
    return lv


def level13():
    lv = island2(13, "Rope Down", "The far side is lower. Pin both edges with a tiny scribble, draw a rope from pin to pin, then click the ball.", 1313)
    lv.sky()
    lv.profile([(-17, -6.5), (-12.5, -6.5), (-5, -3.8), (-5, 5.0), (4, 5.0), (4, -1.2), (17, -0.4)])
    lv.end_wall(-1.2 + 0.8 * 12.0 / 13.0, -0.4)
    lv.set_ball(-14.5, -6.5 - BALL_RADIUS)
    lv.star(11, -0.77 - 1.1)
    return lv


def level14():
    lv = island2(14, "Up and Away", "The star hangs by the cliff. Lean a ramp against the cliff from the pin in the ground, so that it cannot slip, then click the ball.", 1414)
    lv.sky()
    # The valley floor falls away from the cliff: an unpinned ramp slips.
    lv.profile([(-17, -6.0), (-12.0, -6.0), (-4.0, 2.5), (12.0, 1.7), (17.0, 1.7)])
    # The pin in the floor holds a ramp drawn from it the moment it is
    # drawn: a pin scribbled on a ramp already lying there holds nothing, as
    # it lies in no second body.
    lv.user_pin(2.4, 2.25, False)
    # The cliff is a rock of its own: a ramp pinned to the ground still
    # leans on it.
    cliff = Body("cliff", (14.5, -3.65), True, 14141, kind=2)
    corners = [(-2.5, -5.35), (2.5, -5.35), (2.5, 5.35), (-2.5, 5.35)]
    cliff.polygon(corners)
    cliff.outline(corners, STONE, inset=6.0)
    lv.add_body(cliff)
    # The far hills stay above the cliff.
    lv.ground_top = -9.0
    lv.block([(-17, -12), (-16, -12), (-16, -6), (-17, -6)])
    lv.set_ball(-14.5, -6.0 - BALL_RADIUS)
    lv.star(10.6, -4.3)
    lv.flower(-14, -6.0)
    lv.event("event_startup", "Game::TutorialStart(data/tutorials/tutorial_ramp_from_the_pin.xml)")
    return lv


def level15():
    lv = island2(15, "Magic Gate", "A stone gate bars the way. It opens by magic when you draw something; then click the ball.", 1515)
    lv.sky()
    lv.profile([(-17, -4.0), (-12.5, -4.0), (-4.0, 1.5), (17, 1.5)])
    lv.block([(16, -5), (17, -5), (17, 1.5), (16, 1.5)])
    # The gate stands on the ground, held fast by two wall pins.
    gate = Body("magic_gate", (1.4, -1.0), False, 15151, density=3.0, friction=0.5, kind=0)
    corners = [(-0.4, -2.5), (0.4, -2.5), (0.4, 2.45), (-0.4, 2.45)]
    gate.polygon(corners)
    gate.outline(corners, STONE, inset=5.0)
    gate.stroke([(-0.25, -1.0), (0.25, -1.0)], STONE, 0.3)
    gate.stroke([(-0.25, 0.7), (0.25, 0.7)], STONE, 0.3)
    lv.wall_pin(1.4, -3.0, "data/gfx/pin_03.xml")
    lv.wall_pin(1.4, 0.8, "data/gfx/pin_03.xml")
    lv.add_body(gate)
    lv.set_ball(-14.5, -4.0 - BALL_RADIUS)
    lv.star(10, 1.5 - 1.1)
    lv.event("event_drawanobject", "Game::PhysicsSetCollisionBetween(magic_gate, da_ball, 0)")
    lv.event("event_startup", "Game::TutorialStart(data/tutorials/tutorial_magic_gate.xml)")
    return lv


LEVELS = [tutorial_draw_a_box, level1, level2, level3, level4, level5, level6, level7, level8, level9, level10,
          level11, level12, level13, level14, level15]


def empty_level():
    """The editor's new level: flat ground with grass under a sky, nothing
    else; the player adds the ball and the stars."""
    lv = Level(0, "", "", 1001)
    lv.sky()
    lv.profile([(-17, 4.0), (17, 4.0)])
    lv.hills()
    handdrawn.write_text(EDITOR, "empty_level.xml", lv.text(editable=True))


def object_files():
    """The editor's object files, each one "Draggable" element that the
    editor imports under the pointer: a force arrow, and a rocket (a small
    body named da_rocket with a wall pin on it and a force arrow over the
    pin, which the level turns into a rocket's push)."""
    force = ['<Draggable type="4">',
             "\t<ForceObject>",
             '\t\t<ForcePosition x="0" y="0"/>',
             '\t\t<ForceDirection x="1" y="0"/>',
             "\t</ForceObject>",
             "</Draggable>"]
    handdrawn.write_text(EDITOR, "force_object.xml", "\n".join(force) + "\n")

    rocket = Body("da_rocket", (0.0, 0.0), False, 1101, density=1.0, friction=0.3, kind=0)
    corners = [(-0.8, -0.25), (0.5, -0.25), (0.8, 0.0), (0.5, 0.25), (-0.8, 0.25)]
    rocket.polygon(corners)
    rocket.outline(corners, ROCKET, inset=3.0)
    rocket.stroke([(-0.8, -0.15), (-1.25, -0.05), (-1.0, 0.0), (-1.3, 0.08), (-0.8, 0.15)], FLAME, 0.3)
    cx, cy = to_screen((0.0, 0.0))
    lines = ['<Draggable type="6">',
             '\t<CenterPoint x="%s" y="%s"/>' % (number(cx), number(cy)),
             '\t<RotateSpritePoint x="%s" y="%s"/>' % (number(cx + 60.0), number(cy)),
             '\t<Draggable type="3">']
    # The body's lines without their level indentation.
    lines.extend("\t\t" + line[3:] for line in rocket.lines()[:-1])
    lines += ["\t\t</Body>",
              "\t</Draggable>",
              '\t<Draggable type="1">',
              '\t\t<WallPin gfx_file="data/gfx/pin_03.xml">',
              '\t\t\t<Position x="-0.3" y="0"/>',
              "\t\t\t<Radius>0.25</Radius>",
              "\t\t</WallPin>",
              "\t</Draggable>"]
    lines += ["\t" + line for line in force]
    lines.append("</Draggable>")
    text = "\n".join(lines) + "\n"
    text = text.replace('<ForcePosition x="0" y="0"/>', '<ForcePosition x="-0.3" y="0"/>')
    handdrawn.write_text(EDITOR, "rocket_object.xml", text)


def main():
    for make in LEVELS:
        make().write()
    empty_level()
    object_files()


if __name__ == "__main__":
    main()
