"""Sizes and places that the level's pictures and the drawings of them
share, so that a thumbnail's drawn ball and star lie where the sprites are.

All values are pixels of a sprite cell, x to the right and y down.
"""

# The ball: 0.75 world units at 32 pixels a unit, in a cell with room for
# the glow of its highlight.
BALL_CELL = 64
BALL_RADIUS = 24.0

# The star: the player collects it within one world unit (32 pixels) of
# its centre; the picture stays a little inside that.
STAR_CELL = 64
STAR_CENTRE = (32.0, 33.5)
STAR_OUTER = 26.5
STAR_INNER = 11.8
