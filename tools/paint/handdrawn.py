"""The game's hand-drawn look, shared by every script that paints pictures.

Shapes are signed distance functions of a pixel centre (negative inside):
they wobble as if drawn by hand (hand_drawn), are filled (fill_of), outlined
in ink whose width swells and thins (ink_of), cast soft shadows (shadow_of),
or are hatched with pencil (hatch_of). A Picture lays colours over each
other with straight alpha and writes itself as an RGBA PNG, so what lies
outside a shape stays transparent and soft edges blend with whatever paper
the sprite sits on.

The module also writes the sprite files (sprite XML) that show cells of a
picture sheet as animations.

Only the standard library is used.
"""

import math
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

import pngfile  # noqa: E402

# A warm, nearly black ink, and the brown of shadows on paper.
INK = (54, 40, 30)
SHADOW = (60, 44, 24)
# Graphite, for the pencil's second line and hatching.
GRAPHITE = (70, 66, 62)


class Picture:
    """An RGBA picture, transparent at first, painted with straight alpha."""

    def __init__(self, width, height):
        self.width = width
        self.height = height
        self.pixels = [[0.0, 0.0, 0.0, 0.0] for _ in range(width * height)]

    def blend(self, x, y, colour, alpha):
        """Lays colour with the given opacity (0..1) over the pixel."""
        if alpha <= 0.0 or not (0 <= x < self.width and 0 <= y < self.height):
            return
        alpha = min(1.0, alpha)
        pixel = self.pixels[y * self.width + x]
        below = pixel[3] * (1.0 - alpha)
        out = alpha + below
        for i in range(3):
            pixel[i] = (colour[i] * alpha + pixel[i] * below) / out
        pixel[3] = out

    def paint(self, coverage, colour, left=0, top=0, right=None, bottom=None):
        """coverage(x, y) gives the opacity of the pixel centre (x, y);
        colour is one colour or a function of the centre."""
        right = self.width if right is None else min(right, self.width)
        bottom = self.height if bottom is None else min(bottom, self.height)
        for y in range(max(0, top), bottom):
            for x in range(max(0, left), right):
                cx, cy = x + 0.5, y + 0.5
                a = coverage(cx, cy)
                if a > 0.0:
                    self.blend(x, y, colour(cx, cy) if callable(colour) else colour, a)

    def copy_cell(self, source, sx, sy, w, h, dx, dy):
        """Copies a w x h block of another picture."""
        for y in range(h):
            for x in range(w):
                self.pixels[(dy + y) * self.width + dx + x] = list(source.pixels[(sy + y) * source.width + sx + x])

    def save(self, path):
        rows = bytearray()
        for y in range(self.height):
            rows.append(0)
            for x in range(self.width):
                r, g, b, a = self.pixels[y * self.width + x]
                if a <= 0.0:
                    rows.extend((0, 0, 0, 0))
                else:
                    rows.extend((byte(r), byte(g), byte(b), byte(a * 255.0)))
        pngfile.write_raw(path, self.width, self.height, rows)


def byte(value):
    return max(0, min(255, int(value + 0.5)))


def mix(a, b, t):
    t = max(0.0, min(1.0, t))
    return tuple(a[i] + (b[i] - a[i]) * t for i in range(3))


def scaled(colour, factor):
    return tuple(c * factor for c in colour)


def clamp01(value):
    return max(0.0, min(1.0, value))


def smoothstep(edge0, edge1, x):
    t = clamp01((x - edge0) / (edge1 - edge0))
    return t * t * (3 - 2 * t)


def grain(x, y, seed):
    """A steady speckle in -1..1 for paper fibres."""
    n = (int(x) * 374761393 + int(y) * 668265263 + seed * 2147483647) & 0xFFFFFFFF
    n = ((n ^ (n >> 13)) * 1274126177) & 0xFFFFFFFF
    return ((n ^ (n >> 16)) & 0xFFFF) / 32767.5 - 1.0


def wobble(x, y, seed, amount):
    """How far a hand-drawn edge strays from the true one at (x, y)."""
    return amount * (0.5 * math.sin(0.23 * x + 0.07 * y + seed) + 0.3 * math.sin(0.61 * x - 0.19 * y + 1.7 * seed) +
                     0.2 * math.sin(0.11 * y + 0.05 * x + 2.9 * seed) + 0.25 * math.sin(0.47 * y - 0.3 * x + 0.6 * seed))


# --- shapes: signed distances, negative inside ------------------------------

def rounded_box(left, top, width, height, radius):
    """The signed distance to a rounded rectangle: negative inside."""
    cx = left + width / 2.0
    cy = top + height / 2.0
    hx = width / 2.0 - radius
    hy = height / 2.0 - radius

    def distance(x, y):
        qx = abs(x - cx) - hx
        qy = abs(y - cy) - hy
        outside = math.hypot(max(qx, 0.0), max(qy, 0.0))
        return outside + min(max(qx, qy), 0.0) - radius
    return distance


def disc(cx, cy, radius):
    return lambda x, y: math.hypot(x - cx, y - cy) - radius


def ellipse(cx, cy, rx, ry):
    """Close to a signed distance near the rim, which is all the painting
    needs."""
    scale = min(rx, ry)
    return lambda x, y: (math.hypot((x - cx) / rx, (y - cy) / ry) - 1.0) * scale


def capsule(ax, ay, bx, by, radius):
    """A segment with round ends, as a thick pen stroke."""
    return lambda x, y: segment_distance(x, y, ax, ay, bx, by)[0] - radius


def polygon(points):
    """A closed polygon given by its corners in order."""
    count = len(points)

    def distance(x, y):
        best = float("inf")
        inside = False
        for i in range(count):
            ax, ay = points[i]
            bx, by = points[(i + 1) % count]
            best = min(best, segment_distance(x, y, ax, ay, bx, by)[0])
            if (ay > y) != (by > y) and x < ax + (bx - ax) * (y - ay) / (by - ay):
                inside = not inside
        return -best if inside else best
    return distance


def star_points(cx, cy, outer, inner, tips=5, turn=-math.pi / 2.0):
    """The corners of a star, the first tip at the angle turn (straight up
    by default), going clockwise on the screen."""
    points = []
    for i in range(tips * 2):
        radius = outer if i % 2 == 0 else inner
        angle = turn + math.pi * i / tips
        points.append((cx + radius * math.cos(angle), cy + radius * math.sin(angle)))
    return points


def union(*shapes):
    return lambda x, y: min(shape(x, y) for shape in shapes)


def intersection(*shapes):
    return lambda x, y: max(shape(x, y) for shape in shapes)


def subtract(shape, cut):
    return lambda x, y: max(shape(x, y), -cut(x, y))


def grown(shape, amount):
    return lambda x, y: shape(x, y) - amount


def shifted(shape, dx, dy):
    return lambda x, y: shape(x - dx, y - dy)


def hand_drawn(shape, seed, amount=0.45):
    return lambda x, y: shape(x, y) + wobble(x, y, seed, amount)


# --- coverages: opacity of a pixel centre, 0..1 -----------------------------

def fill_of(shape):
    return lambda x, y: clamp01(0.5 - shape(x, y))


def soft_fill_of(shape, softness):
    return lambda x, y: 1.0 - smoothstep(-softness, softness, shape(x, y))


def ink_of(shape, seed, thickness=1.6):
    """A line along the shape's edge whose width swells and thins."""
    def coverage(x, y):
        t = thickness * (1.0 + 0.22 * math.sin(0.21 * x + 0.17 * y + seed))
        d = shape(x, y)
        return clamp01(0.5 - (abs(d + t / 2.0) - t / 2.0))
    return coverage


def shadow_of(shape, blur, strength):
    return lambda x, y: strength * (1.0 - smoothstep(-blur, blur, shape(x, y)))


def glow_of(shape, reach, strength):
    """A soft light spreading outwards from the shape's edge."""
    def coverage(x, y):
        d = shape(x, y)
        if d >= reach:
            return 0.0
        return strength * (1.0 - smoothstep(0.0, reach, max(d, 0.0)))
    return coverage


def segment_distance(x, y, ax, ay, bx, by):
    """Distance to the segment a-b and how far along it the nearest point is."""
    dx, dy = bx - ax, by - ay
    length = dx * dx + dy * dy
    t = clamp01(((x - ax) * dx + (y - ay) * dy) / length) if length else 0.0
    return math.hypot(x - (ax + t * dx), y - (ay + t * dy)), t


def stroke_of(points, widths):
    """A pen stroke through the points, its width running through widths
    (one per point): thick where the pen pressed, thin where it lifted."""
    def coverage(x, y):
        best = 0.0
        for i in range(len(points) - 1):
            (ax, ay), (bx, by) = points[i], points[i + 1]
            d, t = segment_distance(x, y, ax, ay, bx, by)
            w = widths[i] + (widths[i + 1] - widths[i]) * t
            best = max(best, clamp01(0.5 - (d - w / 2.0)))
        return best
    return coverage


def hatch_of(shape, angle, spacing, seed, width=0.9, strength=1.0):
    """Parallel pencil lines across the inside of the shape, each wavering
    a little and pressing unevenly, as a hand hatches a shade."""
    c, s = math.cos(angle), math.sin(angle)

    def coverage(x, y):
        if shape(x, y) > 0.5:
            return 0.0
        across = -s * x + c * y
        along = c * x + s * y
        across += 0.6 * math.sin(0.19 * along + seed) + 0.3 * math.sin(0.53 * along + 2.1 * seed)
        offset = (across / spacing) % 1.0
        d = min(offset, 1.0 - offset) * spacing
        pressure = 0.55 + 0.45 * math.sin(0.13 * along + 0.7 * math.floor(across / spacing) + seed)
        return strength * clamp01(pressure) * clamp01(0.5 - (d - width / 2.0)) * fill_of(shape)(x, y)
    return coverage


def scaled_coverage(coverage, factor):
    return lambda x, y: factor * coverage(x, y)


def masked(coverage, shape):
    """The coverage only inside the shape."""
    inside = fill_of(shape)
    return lambda x, y: coverage(x, y) * inside(x, y)


def paper(top, bottom, y0, height, seed, speckle=3.0):
    """A paper fill shading from top to bottom, with fibres."""
    def colour(x, y):
        base = mix(top, bottom, (y - y0) / max(1.0, height))
        g = speckle * grain(x, y, seed)
        return tuple(c + g for c in base)
    return colour


def radial(centre, edge, cx, cy, radius, speckle=0.0, seed=0):
    """A colour brightest at (cx, cy) and deepening outwards, as a round
    thing lit from one side."""
    def colour(x, y):
        base = mix(centre, edge, math.hypot(x - cx, y - cy) / radius)
        if not speckle:
            return base
        g = speckle * grain(x, y, seed)
        return tuple(c + g for c in base)
    return colour


def draw_panel(picture, body, seed, top, bottom, y0, height, ink=INK, shadow=(1.5, 2.0), thickness=1.6):
    """A hand-drawn box: soft shadow, paper fill, a faint pencil line and the
    ink line over it."""
    if shadow:
        picture.paint(shadow_of(shifted(body, shadow[0], shadow[1]), 1.6, 0.30), SHADOW)
    drawn = hand_drawn(body, seed)
    picture.paint(fill_of(drawn), paper(top, bottom, y0, height, seed))
    pencil = shifted(hand_drawn(body, seed + 5, 0.6), 0.7, -0.5)
    picture.paint(lambda x, y: 0.22 * ink_of(pencil, seed + 3, 1.0)(x, y), ink)
    picture.paint(ink_of(drawn, seed, thickness), ink)


def inked(picture, shape, seed, ink=INK, thickness=1.6, pencil=0.22, **bounds):
    """The ink line of a shape with the faint pencil line the hand drew
    first beside it."""
    sketch = shifted(hand_drawn(shape, seed + 5, 0.6), 0.6, -0.45)
    if pencil:
        picture.paint(lambda x, y: pencil * ink_of(sketch, seed + 3, 1.0)(x, y), ink, **bounds)
    picture.paint(ink_of(shape, seed, thickness), ink, **bounds)


# --- sprite files ------------------------------------------------------------

def rect_frame(x, y, w, h, length):
    return ('<Frame type="frame_rect"><Rect x="%d" y="%d" w="%d" h="%d"/><FrameLength>%d</FrameLength></Frame>'
            % (x, y, w, h, length))


def rect_frame_with_sound(x, y, w, h, sound):
    """Shows the cell and plays the sound in the same visit; lasts no time."""
    return ('<Frame type="frame_rect"><Rect x="%d" y="%d" w="%d" h="%d"/><FrameLength>0</FrameLength>'
            '<Wrapped type="frame_sound" sound_file="%s"/></Frame>' % (x, y, w, h, sound))


def sound_frame(sound=""):
    """Plays the sound (nothing when empty) and leaves the cell shown before;
    lasts no time."""
    return '<Frame type="frame_sound" sound_file="%s"/>' % sound


# A look of one cell that stays: the animation shows it once and stops, so a
# sprite at rest costs the animation updater nothing.
def animation(name, frames, loop=False):
    lines = ['  <Animation name="%s" loop="%d">' % (name, 1 if loop else 0)]
    lines.extend("    " + frame for frame in frames)
    lines.append("  </Animation>")
    return lines


def animated_sprite(image, cell_w, cell_h, current, animations, z=100):
    lines = ['<Sprite type="sprite_animated">',
             "  <ImageFilename>%s</ImageFilename>" % image,
             '  <ImageRect x="0" y="0" w="%d" h="%d"/>' % (cell_w, cell_h),
             '  <ClipRect x="0" y="0" w="%d" h="%d"/>' % (cell_w, cell_h),
             "  <Z>%d</Z>" % z,
             "  <Alpha>255</Alpha>",
             "  <CurrentAnimation>%s</CurrentAnimation>" % current,
             "  <CurrentFrame>0</CurrentFrame>",
             "  <MiniumUpdateTime>250</MiniumUpdateTime>",
             "  <Play>1</Play>",
             "  <TimeMultiply>1</TimeMultiply>"]
    for lines_of_one in animations:
        lines.extend(lines_of_one)
    lines.append("</Sprite>")
    return "\n".join(lines) + "\n"


def plain_sprite(image, width, height, z=100, x=0, y=0):
    """A sprite of the whole image; (x, y) is where its file puts it."""
    return "\n".join(['<Sprite type="sprite_base">',
                      "  <ImageFilename>%s</ImageFilename>" % image,
                      '  <ImageRect x="%d" y="%d" w="%d" h="%d"/>' % (x, y, width, height),
                      "  <Z>%d</Z>" % z,
                      "  <Alpha>255</Alpha>",
                      "</Sprite>"]) + "\n"


def write_text(folder, name, text):
    with open(os.path.join(folder, name), "w", newline="\n") as handle:
        handle.write(text)
