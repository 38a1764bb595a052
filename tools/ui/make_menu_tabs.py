#!/usr/bin/env python3
"""Draws the menu tab that hangs from the top right corner of the play
screen (for players who use only the mouse) and writes its sprite files. The
stop tab that peeks up at the bottom right while a solution replays shows
the level editor's play paper and stop button
(tools/ui/make_editor_toolbars.py).

Writes (relative to the repository root):
  data/gfx/ui/openmenu_background.png/.xml   116 x 84 paper tab hanging from
                                             the top edge
  data/gfx/ui/openmenu_menu_button.png/.xml  its button: three pencil lines
                                             at rest, pointer over, pressed

The tab rests with its top 28 rows above the screen, so its mark sits in the
lower part. The button has the animations "mouse_out", "mouse_over",
"mouse_button_down" and "mouse_button_up" of the engine's push buttons; a
press clicks.

Run from anywhere: python3 tools/ui/make_menu_tabs.py
Only the standard library is used.
"""

import os
import sys

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "paint"))

from handdrawn import (INK, Picture, animated_sprite, animation, draw_panel, fill_of, hand_drawn,  # noqa: E402
                       plain_sprite, rect_frame, rect_frame_with_sound, rounded_box, stroke_of, write_text)

ROOT = os.path.normpath(os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", ".."))
CLICK_SOUND = "data/sfx/menu_click.wav"
LOOKS = ("rest", "over", "pressed")

TAB_TOP = (250, 244, 228)
TAB_BOTTOM = (230, 218, 190)


def out(folder, name):
    path = os.path.join(ROOT, "data", "gfx", folder)
    os.makedirs(path, exist_ok=True)
    return os.path.join(path, name)


def button_sprite(data_path, width, height):
    def cell(look):
        return (0, LOOKS.index(look) * height, width, height)
    looks = [
        animation("mouse_out", [rect_frame(*cell("rest"), length=100)]),
        animation("mouse_over", [rect_frame(*cell("over"), length=100)]),
        animation("mouse_button_down", [rect_frame_with_sound(*cell("pressed"), sound=CLICK_SOUND)]),
        animation("mouse_button_up", [rect_frame(*cell("over"), length=100)]),
    ]
    return animated_sprite(data_path, width, height, "mouse_out", looks)


def make_tab(folder, name, width, height, seed):
    """A paper tab whose top edge runs off the screen: the rounded end faces
    into the screen, the straight one lies beyond the edge."""
    sheet = Picture(width, height)
    overhang = 24.0
    body = rounded_box(4.0, -overhang, width - 10.0, height - 6.0 + overhang, 16.0)
    draw_panel(sheet, body, seed, TAB_TOP, TAB_BOTTOM, 0.0, float(height), INK, shadow=(2.0, 2.5), thickness=2.0)
    sheet.save(out(folder, name + ".png"))
    write_text(os.path.dirname(out(folder, name + ".xml")), name + ".xml",
               plain_sprite("data/gfx/%s/%s.png" % (folder, name), width, height))


def look_shift(look):
    return 1.0 if look == "pressed" else 0.0


def make_menu_button():
    """Three pencil lines, the sign of a menu, under where the screen edge
    cuts the tab; lit under the pointer, lower when pressed."""
    width, height = 116, 84
    sheet = Picture(width, height * len(LOOKS))
    for row, look in enumerate(LOOKS):
        y0 = row * height
        shift = look_shift(look)
        bounds = dict(top=y0, bottom=y0 + height)
        if look == "over":
            glow = rounded_box(24.0, y0 + 34.0, width - 52.0, 40.0, 10.0)
            sheet.paint(lambda x, y, s=fill_of(hand_drawn(glow, 40 + row)): 0.55 * s(x, y), (255, 250, 214), **bounds)
        ink = INK if look != "over" else (30, 22, 16)
        for i, line_y in enumerate((42.0, 53.0, 64.0)):
            y = y0 + line_y + shift
            points = [(34.0 + shift + 6.0 * k, y + 0.7 * ((k * 7 + i * 3 + row) % 3 - 1)) for k in range(9)]
            widths = [1.6, 2.6, 3.0, 3.1, 3.1, 3.0, 2.9, 2.5, 1.4]
            if look == "over":
                widths = [w + 0.5 for w in widths]
            sheet.paint(stroke_of(points, widths), ink, **bounds)
    sheet.save(out("ui", "openmenu_menu_button.png"))
    write_text(os.path.join(ROOT, "data", "gfx", "ui"), "openmenu_menu_button.xml",
               button_sprite("data/gfx/ui/openmenu_menu_button.png", width, height))


def main():
    make_tab("ui", "openmenu_background", 116, 84, 501)
    make_menu_button()
    print("wrote the menu tab")


if __name__ == "__main__":
    main()
