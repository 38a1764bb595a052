"""The game's own stroke font: every glyph is a few pen strokes.

Coordinates are in font units with y pointing down: capitals and digits
stand from y = 0 to the baseline at y = 7, small letters from y = 3, and
descenders reach y = 9.5. Each glyph has an advance width in units and a
list of strokes, each stroke a list of points. The fonts hold printable
ASCII, the Latin-1 Supplement and Latin Extended-A, a few common signs
past them and the missing-glyph mark (FONT_CODES).
"""

import math


def arc(cx, cy, rx, ry, start, end, steps=None):
    """Points along an ellipse from start to end degrees (0 = right,
    90 = down)."""
    span = end - start
    if steps is None:
        steps = max(4, int(abs(span) / 15))
    points = []
    for i in range(steps + 1):
        t = math.radians(start + span * i / steps)
        points.append((cx + rx * math.cos(t), cy + ry * math.sin(t)))
    return points


def dot(x, y):
    return [(x, y), (x + 0.05, y + 0.05)]


def ring(cx, cy, rx, ry):
    return arc(cx, cy, rx, ry, 0, 360, 24)


def _s_curve(cx, top, bottom, width):
    """An S between two heights."""
    middle = (top + bottom) / 2.0
    upper = arc(cx, (top + middle) / 2.0, width * 0.95, (middle - top) / 2.0, -20, -270)
    lower = arc(cx, (middle + bottom) / 2.0, width, (bottom - middle) / 2.0, -90, 160)
    return upper + lower


def _glyphs():
    g = {}
    # Capitals.
    g["A"] = (4, [[(0, 7), (2, 0), (4, 7)], [(0.7, 4.6), (3.3, 4.6)]])
    g["B"] = (4, [[(0, 0), (0, 7)],
                  [(0, 0), (2.3, 0)] + arc(2.3, 1.75, 1.5, 1.75, -90, 90) + [(0, 3.5)],
                  [(2.5, 3.5)] + arc(2.5, 5.25, 1.5, 1.75, -90, 90) + [(0, 7)]])
    g["C"] = (4.4, [arc(2.2, 3.5, 2.2, 3.5, -40, -320)])
    g["D"] = (4, [[(0, 0), (0, 7)], [(0, 0), (1.5, 0)] + arc(1.5, 3.5, 2.5, 3.5, -90, 90) + [(0, 7)]])
    g["E"] = (4, [[(4, 0), (0, 0), (0, 7), (4, 7)], [(0, 3.5), (3, 3.5)]])
    g["F"] = (4, [[(4, 0), (0, 0), (0, 7)], [(0, 3.5), (3, 3.5)]])
    g["G"] = (4.4, [arc(2.2, 3.5, 2.2, 3.5, -40, -360) + [(2.4, 3.5)]])
    g["H"] = (4, [[(0, 0), (0, 7)], [(4, 0), (4, 7)], [(0, 3.5), (4, 3.5)]])
    g["I"] = (3, [[(0, 0), (3, 0)], [(1.5, 0), (1.5, 7)], [(0, 7), (3, 7)]])
    g["J"] = (4, [[(4, 0), (4, 5)] + arc(2, 5, 2, 2, 0, 180)])
    g["K"] = (4, [[(0, 0), (0, 7)], [(4, 0), (0, 4.2)], [(1.4, 3), (4, 7)]])
    g["L"] = (4, [[(0, 0), (0, 7), (4, 7)]])
    g["M"] = (5, [[(0, 7), (0, 0), (2.5, 5), (5, 0), (5, 7)]])
    g["N"] = (4, [[(0, 7), (0, 0), (4, 7), (4, 0)]])
    g["O"] = (4.4, [ring(2.2, 3.5, 2.2, 3.5)])
    g["P"] = (4, [[(0, 7), (0, 0), (2.3, 0)] + arc(2.3, 1.9, 1.6, 1.9, -90, 90) + [(0, 3.8)]])
    g["Q"] = (4.6, [ring(2.2, 3.5, 2.2, 3.5), [(2.6, 5), (4.6, 7.4)]])
    g["R"] = (4, [[(0, 7), (0, 0), (2.3, 0)] + arc(2.3, 1.9, 1.6, 1.9, -90, 90) + [(0, 3.8)], [(2, 3.8), (4, 7)]])
    g["S"] = (4, [_s_curve(2, 0, 7, 1.9)])
    g["T"] = (4, [[(0, 0), (4, 0)], [(2, 0), (2, 7)]])
    g["U"] = (4, [[(0, 0), (0, 5)] + arc(2, 5, 2, 2, 180, 0) + [(4, 0)]])
    g["V"] = (4, [[(0, 0), (2, 7), (4, 0)]])
    g["W"] = (5, [[(0, 0), (1.2, 7), (2.5, 2.5), (3.8, 7), (5, 0)]])
    g["X"] = (4, [[(0, 0), (4, 7)], [(4, 0), (0, 7)]])
    g["Y"] = (4, [[(0, 0), (2, 3.5), (4, 0)], [(2, 3.5), (2, 7)]])
    g["Z"] = (4, [[(0, 0), (4, 0), (0, 7), (4, 7)]])
    # Small letters.
    bowl = ring(1.8, 5, 1.8, 2)
    g["a"] = (3.6, [bowl, [(3.6, 3), (3.6, 7)]])
    g["b"] = (3.6, [[(0, 0), (0, 7)], bowl])
    g["c"] = (3.6, [arc(1.8, 5, 1.8, 2, -45, -315)])
    g["d"] = (3.6, [bowl, [(3.6, 0), (3.6, 7)]])
    g["e"] = (3.6, [[(0, 5), (3.6, 5)] + arc(1.8, 5, 1.8, 2, 0, -320)])
    g["f"] = (3.4, [[(3.4, 0.3), (2.6, 0), (1.8, 0.5), (1.5, 1.5), (1.5, 7)], [(0.2, 3), (3, 3)]])
    g["g"] = (3.6, [bowl, [(3.6, 3), (3.6, 8)] + arc(1.8, 8, 1.8, 1.3, 0, 160)])
    g["h"] = (3.6, [[(0, 0), (0, 7)], arc(1.8, 4.8, 1.8, 1.8, -180, 0) + [(3.6, 7)]])
    g["i"] = (1.2, [[(0.6, 3), (0.6, 7)], dot(0.6, 1.3)])
    g["j"] = (2.2, [[(1.8, 3), (1.8, 8)] + arc(0.9, 8, 0.9, 1.2, 0, 150), dot(1.8, 1.3)])
    g["k"] = (3.4, [[(0, 0), (0, 7)], [(3.2, 3), (0, 5.2)], [(1.1, 4.4), (3.4, 7)]])
    g["l"] = (1.2, [[(0.6, 0), (0.6, 7)]])
    g["m"] = (5, [[(0, 3), (0, 7)], arc(1.25, 4.4, 1.25, 1.4, -180, 0) + [(2.5, 7)],
                  arc(3.75, 4.4, 1.25, 1.4, -180, 0) + [(5, 7)]])
    g["n"] = (3.6, [[(0, 3), (0, 7)], arc(1.8, 4.8, 1.8, 1.8, -180, 0) + [(3.6, 7)]])
    g["o"] = (3.6, [bowl])
    g["p"] = (3.6, [[(0, 3), (0, 9.5)], bowl])
    g["q"] = (3.6, [bowl, [(3.6, 3), (3.6, 9.5)]])
    g["r"] = (3, [[(0, 3), (0, 7)], arc(1.8, 4.8, 1.8, 1.8, -180, -60)])
    g["s"] = (3.2, [_s_curve(1.6, 3, 7, 1.5)])
    g["t"] = (3, [[(1.2, 1), (1.2, 6.2)] + arc(2.2, 6.2, 1, 0.8, 180, 60), [(0, 3), (2.8, 3)]])
    g["u"] = (3.6, [[(0, 3), (0, 5.2)] + arc(1.8, 5.2, 1.8, 1.8, 180, 0) + [(3.6, 3)], [(3.6, 3), (3.6, 7)]])
    g["v"] = (3.4, [[(0, 3), (1.7, 7), (3.4, 3)]])
    g["w"] = (4.8, [[(0, 3), (1.1, 7), (2.4, 4), (3.7, 7), (4.8, 3)]])
    g["x"] = (3.4, [[(0, 3), (3.4, 7)], [(3.4, 3), (0, 7)]])
    g["y"] = (3.6, [[(0, 3), (1.8, 7)], [(3.6, 3), (1.5, 8.3), (0.9, 9.2), (0.2, 9.3)]])
    g["z"] = (3.4, [[(0, 3), (3.4, 3), (0, 7), (3.4, 7)]])
    # Digits.
    g["0"] = (4, [ring(2, 3.5, 1.9, 3.5)])
    g["1"] = (3.6, [[(0.6, 1.5), (2, 0), (2, 7)], [(0.6, 7), (3.4, 7)]])
    g["2"] = (4, [arc(2, 2, 1.9, 2, -160, 10) + [(0, 7), (4, 7)]])
    g["3"] = (4, [arc(2, 1.8, 1.8, 1.8, -160, 90), arc(2, 5.2, 2, 1.8, -90, 160)])
    g["4"] = (4, [[(3, 7), (3, 0), (0, 5), (4, 5)]])
    g["5"] = (4, [[(3.8, 0), (0.4, 0), (0.2, 3)] + arc(2, 4.9, 2, 2.1, -120, 150)])
    g["6"] = (4, [[(3.3, 0), (1.5, 1.2), (0.3, 3.2), (0, 5)] + arc(2, 5, 2, 2, 180, 540, 24)])
    g["7"] = (4, [[(0, 0), (4, 0), (1.5, 7)]])
    g["8"] = (4, [ring(2, 1.75, 1.7, 1.75), ring(2, 5.25, 2, 1.75)])
    # Its bowl as wide as the 0's: a pen that reached x = 4 twice left its
    # last faint edge a pixel past the other digits in the table's font.
    g["9"] = (4, [ring(2, 2, 1.9, 2), [(3.9, 2), (3.6, 4), (2.5, 6), (0.7, 7)]])
    # Punctuation and signs.
    g["!"] = (1.2, [[(0.6, 0), (0.6, 5)], dot(0.6, 6.8)])
    g['"'] = (2.2, [[(0.4, 0), (0.4, 1.8)], [(1.8, 0), (1.8, 1.8)]])
    g["#"] = (4, [[(1.2, 0.5), (0.8, 6.5)], [(3.2, 0.5), (2.8, 6.5)], [(0, 2.4), (4, 2.4)], [(0, 4.6), (4, 4.6)]])
    g["$"] = (4, [_s_curve(2, 0.5, 6.5, 1.9), [(2, -0.6), (2, 7.6)]])
    g["%"] = (4, [[(0, 7), (4, 0)], ring(0.9, 1.2, 0.9, 1.2), ring(3.1, 5.8, 0.9, 1.2)])
    g["&"] = (4, [[(4, 7), (1, 2.8), (0.8, 1.2), (1.6, 0), (2.6, 0.6), (2.4, 2), (0.3, 4.8), (0.5, 6.5), (1.8, 7), (3, 6.2), (4, 4.5)]])
    g["'"] = (1.2, [[(0.6, 0), (0.6, 1.8)]])
    g["("] = (2.2, [arc(2.2, 3.5, 2.0, 4.2, -115, -245)])
    g[")"] = (2.2, [arc(0, 3.5, 2.0, 4.2, -65, 65)])
    g["*"] = (3.6, [[(1.8, 1), (1.8, 4.6)], [(0.2, 1.9), (3.4, 3.7)], [(3.4, 1.9), (0.2, 3.7)]])
    g["+"] = (4, [[(0, 3.8), (4, 3.8)], [(2, 1.8), (2, 5.8)]])
    g[","] = (1.4, [[(0.8, 6.6), (0.9, 7.2), (0.3, 8.4)]])
    g["-"] = (3, [[(0, 4), (3, 4)]])
    g["."] = (1.2, [dot(0.6, 6.8)])
    g["/"] = (3, [[(0, 7.5), (3, -0.5)]])
    g[":"] = (1.2, [dot(0.6, 3.5), dot(0.6, 6.8)])
    g[";"] = (1.4, [dot(0.8, 3.5), [(0.8, 6.6), (0.9, 7.2), (0.3, 8.4)]])
    g["<"] = (4, [[(4, 1.5), (0, 3.8), (4, 6.1)]])
    g["="] = (4, [[(0, 2.8), (4, 2.8)], [(0, 4.8), (4, 4.8)]])
    g[">"] = (4, [[(0, 1.5), (4, 3.8), (0, 6.1)]])
    g["?"] = (4, [arc(2, 1.8, 1.8, 1.8, -170, 60) + [(2, 4.2), (2, 5)], dot(2, 6.8)])
    g["@"] = (5, [ring(2.5, 3.8, 1, 1.2), [(3.5, 2.6), (3.5, 4.6), (4.2, 5.1), (5, 3.8)] + arc(2.5, 3.8, 2.5, 3.2, 0, -300)])
    g["["] = (2.2, [[(2, -0.5), (0.4, -0.5), (0.4, 7.5), (2, 7.5)]])
    g["\\"] = (3, [[(0, -0.5), (3, 7.5)]])
    g["]"] = (2.2, [[(0.2, -0.5), (1.8, -0.5), (1.8, 7.5), (0.2, 7.5)]])
    g["^"] = (4, [[(0, 2.5), (2, 0), (4, 2.5)]])
    g["_"] = (4, [[(0, 8), (4, 8)]])
    g["`"] = (1.6, [[(0.2, 0), (1.2, 1.2)]])
    g["{"] = (2.6, [[(2.5, -0.5), (1.6, -0.2), (1.4, 3), (0.4, 3.5), (1.4, 4), (1.6, 7.2), (2.5, 7.5)]])
    g["|"] = (1.2, [[(0.6, -0.5), (0.6, 8.5)]])
    g["}"] = (2.6, [[(0.1, -0.5), (1.0, -0.2), (1.2, 3), (2.2, 3.5), (1.2, 4), (1.0, 7.2), (0.1, 7.5)]])
    g["~"] = (4, [[(0, 4.2), (0.8, 3.4), (1.6, 3.6), (2.4, 4.2), (3.2, 4.3), (4, 3.5)]])
    g[" "] = (2.2, [])
    return g


GLYPHS = _glyphs()

# --- Letters past ASCII ------------------------------------------------------
#
# A letter with a diacritic is its base letter and the mark drawn as strokes
# of the same pen. A line holds only a little room above the capitals, so a
# capital (or a small letter with an ascender) that carries a mark above is
# drawn a little shorter, from y = CAP_SQUASH_TOP down to the baseline, and
# its mark stands between that top and the top of the cell.

CAP_SQUASH_TOP = 0.6
# Where marks above stand: the bottom of the mark and its height, over
# capitals and over small letters.
CAP_MARK_BOTTOM = -0.25
CAP_MARK_HEIGHT = 1.0
SMALL_MARK_BOTTOM = 2.15
SMALL_MARK_HEIGHT = 1.2


def _squashed(strokes):
    """The strokes of a capital drawn from CAP_SQUASH_TOP to the baseline."""
    factor = (7.0 - CAP_SQUASH_TOP) / 7.0
    return [[(x, CAP_SQUASH_TOP + y * factor) for x, y in stroke] for stroke in strokes]


def _shifted(strokes, dx, dy=0.0):
    return [[(x + dx, y + dy) for x, y in stroke] for stroke in strokes]


def _mark_above(name, cx, bottom, h):
    """The strokes of a mark above a letter, centred on cx, from bottom up
    to bottom - h."""
    top = bottom - h
    middle = bottom - h / 2.0
    if name == "grave":
        return [[(cx - 0.55, top), (cx + 0.45, bottom)]]
    if name == "acute":
        return [[(cx + 0.55, top), (cx - 0.45, bottom)]]
    if name == "doubleacute":
        return [[(cx - 0.05, top), (cx - 0.8, bottom)], [(cx + 1.0, top), (cx + 0.25, bottom)]]
    if name == "circumflex":
        return [[(cx - 1.0, bottom), (cx, top), (cx + 1.0, bottom)]]
    if name == "caron":
        return [[(cx - 1.0, top), (cx, bottom), (cx + 1.0, top)]]
    if name == "tilde":
        return [[(cx - 1.2, bottom - 0.15 * h), (cx - 0.6, top), (cx + 0.55, bottom - 0.1 * h), (cx + 1.2, top + 0.1 * h)]]
    if name == "diaeresis":
        return [dot(cx - 0.85, middle), dot(cx + 0.85, middle)]
    if name == "dot":
        return [dot(cx, middle)]
    if name == "ring":
        return [ring(cx, middle, 0.6, h / 2.0)]
    if name == "macron":
        return [[(cx - 1.1, middle), (cx + 1.1, middle)]]
    if name == "breve":
        return [arc(cx, top, 0.95, h, 180, 0, 8)]
    if name == "turnedcomma":
        return [[(cx - 0.1, bottom), (cx - 0.2, middle), (cx + 0.3, top)]]
    raise KeyError(name)


def _mark_below(name, x):
    """The strokes of a mark under the baseline at x."""
    if name == "cedilla":
        return [[(x, 7), (x + 0.45, 7.8), (x - 0.4, 8.7)]]
    if name == "commabelow":
        return [[(x + 0.15, 7.9), (x + 0.2, 8.3), (x - 0.35, 9.2)]]
    if name == "ogonek":
        return [[(x, 7)] + arc(x - 0.1, 8.0, 0.7, 1.0, -90, -225, 6) + [(x + 0.35, 9.3)]]
    raise KeyError(name)


def _fitted(width, strokes):
    """The glyph moved right and widened so that all of its strokes lie
    within its advance, as the ASCII glyphs do."""
    xs = [x for stroke in strokes for x, _ in stroke]
    shift = max(0.0, -min(xs)) if xs else 0.0
    strokes = _shifted(strokes, shift) if shift else strokes
    return (max(width + shift, max(xs) + shift if xs else 0.0), strokes)


# Base letters that are not ASCII letters themselves.
def _extra_bases():
    b = {}
    b["dotless i"] = (1.2, [[(0.6, 3), (0.6, 7)]])
    b["dotless j"] = (2.2, [[(1.8, 3), (1.8, 8)] + arc(0.9, 8, 0.9, 1.2, 0, 150)])
    return b


_EXTRA_BASES = _extra_bases()

# Where a mark above a letter is centred, for letters whose middle is not
# the middle of their advance; and where the marks below stand.
_MARK_X = {"dotless j": 1.8, "l": 0.6, "h": 1.8, "J": 2.6}
_OGONEK_X = {"A": 3.8, "a": 3.5, "E": 3.4, "e": 2.6, "I": 1.9, "dotless i": 0.9, "U": 2.6, "u": 3.5}
_BELOW_X = {"t": 1.3}


def _base(name):
    return _EXTRA_BASES[name] if name in _EXTRA_BASES else GLYPHS[name]


def _is_tall(name):
    """Whether the base letter reaches the cap height."""
    return name[0].isupper() or name in ("h", "l", "b", "d", "k", "f")


def _composed(base, marks):
    width, strokes = _base(base)
    strokes = [list(stroke) for stroke in strokes]
    above = [m for m in marks if m not in ("cedilla", "commabelow", "ogonek")]
    below = [m for m in marks if m in ("cedilla", "commabelow", "ogonek")]
    if above and _is_tall(base):
        strokes = _squashed(strokes)
        bottom, height = CAP_MARK_BOTTOM, CAP_MARK_HEIGHT
    else:
        bottom, height = SMALL_MARK_BOTTOM, SMALL_MARK_HEIGHT
    for mark in above:
        strokes += _mark_above(mark, _MARK_X.get(base, width / 2.0), bottom, height)
    for mark in below:
        x = _OGONEK_X.get(base, width * 0.8) if mark == "ogonek" else _BELOW_X.get(base, width / 2.0)
        strokes += _mark_below(mark, x)
    return _fitted(width, strokes)


# Code point: (base letter, marks).
_COMPOSED = {}


def _add(code, base, *marks):
    _COMPOSED[code] = (base, marks)


_add(0xC0, "A", "grave")
_add(0xC1, "A", "acute")
_add(0xC2, "A", "circumflex")
_add(0xC3, "A", "tilde")
_add(0xC4, "A", "diaeresis")
_add(0xC5, "A", "ring")
_add(0xC7, "C", "cedilla")
_add(0xC8, "E", "grave")
_add(0xC9, "E", "acute")
_add(0xCA, "E", "circumflex")
_add(0xCB, "E", "diaeresis")
_add(0xCC, "I", "grave")
_add(0xCD, "I", "acute")
_add(0xCE, "I", "circumflex")
_add(0xCF, "I", "diaeresis")
_add(0xD1, "N", "tilde")
_add(0xD2, "O", "grave")
_add(0xD3, "O", "acute")
_add(0xD4, "O", "circumflex")
_add(0xD5, "O", "tilde")
_add(0xD6, "O", "diaeresis")
_add(0xD9, "U", "grave")
_add(0xDA, "U", "acute")
_add(0xDB, "U", "circumflex")
_add(0xDC, "U", "diaeresis")
_add(0xDD, "Y", "acute")
for _code in range(0xE0, 0x100):
    if _code - 0x20 in _COMPOSED:
        _capital, _marks = _COMPOSED[_code - 0x20]
        _small = "dotless i" if _capital == "I" else _capital.lower()
        _add(_code, _small, *_marks)
_add(0xFF, "y", "diaeresis")


def _add_pairs(first, capital, small, *marks):
    """The capital and the small letter with each mark in turn, from the
    code point first on, as Latin Extended-A orders them."""
    for i, mark in enumerate(marks):
        _add(first + 2 * i, capital, mark)
        _add(first + 2 * i + 1, small, mark)


_add_pairs(0x100, "A", "a", "macron", "breve", "ogonek")
_add_pairs(0x106, "C", "c", "acute", "circumflex", "dot", "caron")
_add(0x10E, "D", "caron")
_add_pairs(0x112, "E", "e", "macron", "breve", "dot", "ogonek", "caron")
_add_pairs(0x11C, "G", "g", "circumflex", "breve", "dot")
_add(0x122, "G", "commabelow")
_add(0x123, "g", "turnedcomma")
_add_pairs(0x124, "H", "h", "circumflex")
_add_pairs(0x128, "I", "dotless i", "tilde", "macron", "breve", "ogonek")
_add(0x130, "I", "dot")
_add_pairs(0x134, "J", "dotless j", "circumflex")
_add_pairs(0x136, "K", "k", "commabelow")
_add_pairs(0x139, "L", "l", "acute", "commabelow")
_add_pairs(0x143, "N", "n", "acute", "commabelow", "caron")
_add_pairs(0x14C, "O", "o", "macron", "breve", "doubleacute")
_add_pairs(0x154, "R", "r", "acute", "commabelow", "caron")
_add_pairs(0x15A, "S", "s", "acute", "circumflex", "cedilla", "caron")
_add_pairs(0x162, "T", "t", "cedilla")
_add(0x164, "T", "caron")
_add_pairs(0x168, "U", "u", "tilde", "macron", "breve", "ring", "doubleacute", "ogonek")
_add_pairs(0x174, "W", "w", "circumflex")
_add_pairs(0x176, "Y", "y", "circumflex")
_add(0x178, "Y", "diaeresis")
_add_pairs(0x179, "Z", "z", "acute", "dot", "caron")
_add_pairs(0x218, "S", "s", "commabelow")
_add_pairs(0x21A, "T", "t", "commabelow")


def _with_apostrophe(base, x, top=0.0):
    """A small letter with an ascender and its caron written as an
    apostrophe beside it (d, l, t)."""
    width, strokes = GLYPHS[base]
    return _fitted(width, list(strokes) + [[(x + 0.35, top), (x + 0.3, top + 0.8), (x - 0.1, top + 1.7)]])


def _barred(base, y, left, right):
    width, strokes = _base(base)
    return _fitted(width, list(strokes) + [[(left, y), (right, y)]])


def _own_glyphs():
    """Letters and signs of their own, by code point."""
    g = {}
    bowl = ring(1.8, 5, 1.8, 2)
    g[0xA0] = GLYPHS[" "]
    g[0xA1] = (1.2, [dot(0.6, 3.2), [(0.6, 5), (0.6, 9.5)]])
    g[0xA2] = (3.6, [arc(1.8, 5, 1.8, 2, -45, -315), [(2.1, 2.2), (1.6, 7.8)]])
    g[0xA3] = (4, [[(3.6, 0.9), (3.0, 0.1), (2.0, 0), (1.2, 0.6), (1.0, 2), (1.1, 5), (0.6, 6.4), (0, 7), (4, 7)],
                   [(0, 3.8), (2.6, 3.8)]])
    g[0xA4] = (4, [ring(2, 3.8, 1.3, 1.3), [(0.2, 2.0), (1.0, 2.8)], [(3.8, 2.0), (3.0, 2.8)],
                   [(0.2, 5.6), (1.0, 4.8)], [(3.8, 5.6), (3.0, 4.8)]])
    g[0xA5] = (4, [[(0, 0), (2, 3.5), (4, 0)], [(2, 3.5), (2, 7)], [(0.6, 4.3), (3.4, 4.3)], [(0.6, 5.7), (3.4, 5.7)]])
    g[0xA6] = (1.2, [[(0.6, -0.5), (0.6, 3.2)], [(0.6, 4.8), (0.6, 8.5)]])
    g[0xA7] = (3.2, [_s_curve(1.6, -0.2, 4.4, 1.4), _s_curve(1.6, 2.6, 7.2, 1.4)])
    g[0xA8] = (2.6, [dot(0.45, 1.0), dot(2.15, 1.0)])
    g[0xA9] = (5.4, [ring(2.7, 3.5, 2.7, 3.5), arc(2.8, 3.5, 1.2, 1.5, -40, -320)])
    g[0xAA] = (2.6, [ring(1.1, 1.9, 1.0, 1.1), [(2.1, 0.8), (2.1, 3.0)], [(0.2, 4.1), (2.4, 4.1)]])
    g[0xAB] = (3.6, [[(1.6, 3.0), (0.2, 4.6), (1.6, 6.2)], [(3.4, 3.0), (2.0, 4.6), (3.4, 6.2)]])
    g[0xAC] = (4, [[(0, 3.8), (4, 3.8), (4, 5.4)]])
    g[0xAD] = GLYPHS["-"]
    g[0xAE] = (5.4, [ring(2.7, 3.5, 2.7, 3.5),
                     [(2.0, 5.3), (2.0, 1.6), (2.9, 1.6)] + arc(2.9, 2.4, 0.8, 0.8, -90, 90) + [(2.0, 3.2)],
                     [(2.7, 3.2), (3.6, 5.3)]])
    g[0xAF] = (3, [[(0, 0.3), (3, 0.3)]])
    g[0xB0] = (2.4, [ring(1.2, 1.2, 1.0, 1.0)])
    g[0xB1] = (4, [[(0, 3.2), (4, 3.2)], [(2, 1.4), (2, 5.0)], [(0, 6.6), (4, 6.6)]])
    g[0xB2] = (2.6, [arc(1.3, 1.0, 1.1, 1.0, -160, 10) + [(0.2, 3.6), (2.5, 3.6)]])
    g[0xB3] = (2.6, [arc(1.3, 0.85, 1.0, 0.85, -160, 90), arc(1.3, 2.65, 1.1, 0.95, -90, 160)])
    g[0xB4] = (1.6, [[(1.3, 0), (0.3, 1.2)]])
    g[0xB5] = (3.6, [[(0, 3), (0, 9.5)], [(0, 5.2)] + arc(1.8, 5.2, 1.8, 1.8, 180, 0) + [(3.6, 3)], [(3.6, 3), (3.6, 7)]])
    g[0xB6] = (4, [[(2.2, 0), (2.2, 7)], [(3.4, 0), (3.4, 7)],
                   [(3.6, 0), (1.6, 0)] + arc(1.6, 1.6, 1.6, 1.6, -90, -270) + [(2.2, 3.2)]])
    g[0xB7] = (1.2, [dot(0.6, 4.2)])
    g[0xB8] = (1.6, [[(0.7, 7), (1.2, 7.8), (0.3, 8.7)]])
    g[0xB9] = (2.2, [[(0.3, 0.7), (1.2, 0), (1.2, 3.6)]])
    g[0xBA] = (2.6, [ring(1.3, 1.9, 1.1, 1.1), [(0.2, 4.1), (2.4, 4.1)]])
    g[0xBB] = (3.6, [[(0.2, 3.0), (1.6, 4.6), (0.2, 6.2)], [(2.0, 3.0), (3.4, 4.6), (2.0, 6.2)]])
    small_one = [[(0.2, 0.7), (1.0, 0), (1.0, 3.3)]]
    slash = [[(0.9, 7.2), (4.5, -0.2)]]
    small_four = [[(4.9, 7), (4.9, 3.8), (3.2, 6.0), (5.4, 6.0)]]
    g[0xBC] = (5.4, small_one + slash + small_four)
    g[0xBD] = (5.4, small_one + slash + [arc(4.4, 4.6, 0.95, 0.85, -160, 10) + [(3.4, 7), (5.4, 7)]])
    g[0xBE] = (5.4, [arc(1.1, 0.8, 0.9, 0.8, -160, 90), arc(1.1, 2.5, 1.0, 0.9, -90, 160)] + slash + small_four)
    g[0xBF] = (4, [dot(2, 3.2)] + [[(2, 4.8), (2, 5.6)] + arc(2, 7.7, 1.8, 1.8, -120, 170)])
    g[0xC6] = (5.4, [[(0, 7), (2.7, 0), (5.4, 0)], [(2.7, 0), (2.7, 7), (5.4, 7)], [(2.7, 3.5), (4.8, 3.5)],
                     [(1.0, 4.6), (2.7, 4.6)]])
    g[0xD0] = _fitted(4.6, _shifted(GLYPHS["D"][1], 0.6) + [[(0, 3.5), (2.0, 3.5)]])
    g[0xD7] = (3.6, [[(0.4, 2.4), (3.2, 5.2)], [(3.2, 2.4), (0.4, 5.2)]])
    g[0xD8] = (4.4, [ring(2.2, 3.5, 2.2, 3.5), [(0.2, 7.4), (4.2, -0.4)]])
    g[0xDE] = (4, [[(0, 0), (0, 7)], [(0, 1.6), (2.3, 1.6)] + arc(2.3, 3.5, 1.6, 1.9, -90, 90) + [(0, 5.4)]])
    g[0xDF] = (3.8, [[(0, 7), (0, 1.5)] + arc(1.6, 1.5, 1.6, 1.5, -180, 0) + [(3.1, 2.4), (1.6, 3.4)]
                     + arc(1.9, 5.2, 1.8, 1.8, -90, 100) + [(0.9, 6.9)]])
    g[0xE6] = (5.4, [ring(1.35, 5, 1.35, 2), [(2.7, 3.4), (2.7, 7)], [(2.7, 5), (5.4, 5)] + arc(4.05, 5, 1.35, 2, 0, -320)])
    g[0xF0] = (3.6, [bowl, [(3.4, 4.2), (3.2, 2.2), (2.4, 0.9), (1.2, 0.2)], [(1.4, 1.6), (3.4, 0.6)]])
    g[0xF7] = (4, [[(0, 3.8), (4, 3.8)], dot(2, 2.2), dot(2, 5.4)])
    g[0xF8] = (3.6, [bowl, [(0.1, 7.5), (3.5, 2.5)]])
    g[0xFE] = (3.6, [[(0, 0), (0, 9.5)], bowl])
    g[0x10F] = _with_apostrophe("d", 4.6)
    g[0x110] = g[0xD0]
    g[0x111] = _barred("d", 1.4, 2.6, 4.4)
    g[0x126] = _barred("H", 1.7, -0.6, 4.6)
    g[0x127] = _barred("h", 1.4, -0.6, 1.4)
    g[0x131] = _EXTRA_BASES["dotless i"]
    g[0x132] = (4.4, [[(0.5, 0), (0.5, 7)], [(4.2, 0), (4.2, 5)] + arc(3.0, 5, 1.2, 2, 0, 160)])
    g[0x133] = (3.2, [[(0.6, 3), (0.6, 7)], dot(0.6, 1.3), [(2.6, 3), (2.6, 8)] + arc(1.7, 8, 0.9, 1.2, 0, 150), dot(2.6, 1.3)])
    g[0x138] = (3.4, [[(0, 3), (0, 7)], [(3.2, 3), (0, 5.2)], [(1.1, 4.4), (3.4, 7)]])
    g[0x13D] = _with_apostrophe("L", 2.4)
    g[0x13E] = _with_apostrophe("l", 1.8)
    g[0x13F] = (4, list(GLYPHS["L"][1]) + [dot(2.4, 3.8)])
    g[0x140] = (2.6, list(GLYPHS["l"][1]) + [dot(2.0, 4.2)])
    g[0x141] = _fitted(4.7, _shifted(GLYPHS["L"][1], 0.7) + [[(0, 4.6), (2.0, 3.0)]])
    g[0x142] = (2.4, [[(1.2, 0), (1.2, 7)], [(0.2, 4.4), (2.2, 2.8)]])
    g[0x149] = _fitted(4.8, [[(0.6, 0), (0.7, 0.8), (0.2, 1.8)]] + _shifted(GLYPHS["n"][1], 1.2))
    g[0x14A] = (4, [[(0, 7), (0, 0)], arc(2, 2.4, 2, 2.4, -180, 0) + [(4, 8)] + arc(3, 8, 1, 1.1, 0, 150)])
    g[0x14B] = (3.6, [[(0, 3), (0, 7)], arc(1.8, 4.8, 1.8, 1.8, -180, 0) + [(3.6, 8)] + arc(2.7, 8, 0.9, 1.2, 0, 150)])
    g[0x152] = (5.4, [arc(2.4, 3.5, 2.2, 3.5, -90, -270), [(2.6, 0), (2.6, 7)], [(2.4, 0), (5.4, 0)],
                      [(2.4, 7), (5.4, 7)], [(2.6, 3.5), (4.8, 3.5)]])
    g[0x153] = (5.4, [ring(1.35, 5, 1.35, 2), [(2.7, 5), (5.4, 5)] + arc(4.05, 5, 1.35, 2, 0, -320)])
    g[0x165] = _with_apostrophe("t", 2.9, 0.2)
    g[0x166] = _barred("T", 3.6, 0.9, 3.1)
    g[0x167] = _barred("t", 4.8, 0.2, 2.2)
    g[0x17F] = (2.4, [[(2.4, 0.3), (1.6, 0), (0.9, 0.5), (0.7, 1.5), (0.7, 7)]])
    # Common signs of typed and shared names.
    g[0x2013] = (4, [[(0, 4), (4, 4)]])
    g[0x2014] = (5.4, [[(0, 4), (5.4, 4)]])
    g[0x2018] = (1.2, [[(1.0, 0.0), (0.4, 0.9), (0.6, 1.7)]])
    g[0x2019] = (1.2, [[(0.6, 0.0), (0.8, 0.8), (0.2, 1.7)]])
    g[0x201A] = GLYPHS[","]
    g[0x201C] = (2.6, [[(1.0, 0.0), (0.4, 0.9), (0.6, 1.7)], [(2.4, 0.0), (1.8, 0.9), (2.0, 1.7)]])
    g[0x201D] = (2.6, [[(0.6, 0.0), (0.8, 0.8), (0.2, 1.7)], [(2.0, 0.0), (2.2, 0.8), (1.6, 1.7)]])
    g[0x201E] = (2.6, [[(0.8, 6.6), (0.9, 7.2), (0.3, 8.4)], [(2.2, 6.6), (2.3, 7.2), (1.7, 8.4)]])
    g[0x2022] = (2.4, [ring(1.2, 4.2, 0.6, 0.6), dot(1.2, 4.2)])
    g[0x2026] = (4.4, [dot(0.6, 6.8), dot(2.2, 6.8), dot(3.8, 6.8)])
    g[0x2039] = (1.8, [[(1.6, 3.0), (0.2, 4.6), (1.6, 6.2)]])
    g[0x203A] = (1.8, [[(0.2, 3.0), (1.6, 4.6), (0.2, 6.2)]])
    g[0x20AC] = (4.4, [arc(2.4, 3.5, 2.0, 3.5, -40, -320), [(0, 2.8), (2.8, 2.8)], [(0, 4.4), (2.6, 4.4)]])
    g[0x2122] = (5.4, [[(0, 0), (2.2, 0)], [(1.1, 0), (1.1, 3)], [(2.8, 3), (2.8, 0), (4.1, 2), (5.4, 0), (5.4, 3)]])
    # The mark of a character that no font holds: a small hollow box.
    g[MISSING] = (4, [[(0.4, 1.6), (3.6, 1.6), (3.6, 7), (0.4, 7), (0.4, 1.6)]])
    return g


MISSING = 0xFFFD
_OWN = _own_glyphs()

# Every character the game's fonts hold, in the order of their sheets.
FONT_CODES = (list(range(32, 127)) + list(range(0xA0, 0x180)) + [0x218, 0x219, 0x21A, 0x21B]
              + [0x2013, 0x2014, 0x2018, 0x2019, 0x201A, 0x201C, 0x201D, 0x201E, 0x2022, 0x2026, 0x2039, 0x203A,
                 0x20AC, 0x2122] + [MISSING])


def glyph_for_code(code):
    """(advance, strokes) of a code point, or None when the font has no
    glyph for it."""
    if 32 <= code <= 126:
        return GLYPHS[chr(code)]
    if code in _OWN:
        return _OWN[code]
    if code in _COMPOSED:
        base, marks = _COMPOSED[code]
        return _composed(base, marks)
    return None
