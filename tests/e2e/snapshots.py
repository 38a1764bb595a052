"""Frame snapshots as the snapshot preload writes them: a "<width> <height>"
line, then the frame's RGBA bytes, top row first. The end-to-end checks read
them here and keep them as PNG pictures for a look."""

import struct
import zlib


def read_snapshot(path):
    """The snapshot as (width, height, RGBA bytes)."""
    with open(path, "rb") as source:
        data = source.read()
    end = data.index(b"\n")
    width, height = map(int, data[:end].split())
    return width, height, data[end + 1:]


def save_png(shot, path):
    """Writes the snapshot's colours (no alpha) as a PNG picture."""
    width, height, px = shot
    # Whole-frame slices: a loop over the pixels takes seconds in Python.
    rgb = bytearray(width * height * 3)
    for channel in range(3):
        rgb[channel::3] = px[channel:width * height * 4:4]
    rows = bytearray()
    for y in range(height):
        rows.append(0)
        rows.extend(rgb[y * width * 3:(y + 1) * width * 3])

    def chunk(kind, body):
        return struct.pack(">I", len(body)) + kind + body + struct.pack(">I", zlib.crc32(kind + body) & 0xFFFFFFFF)
    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(bytes(rows), 6)) + chunk(b"IEND", b""))


def pixel(shot, x, y):
    """The (red, green, blue) of one pixel."""
    width, _, px = shot
    i = (y * width + x) * 4
    return px[i], px[i + 1], px[i + 2]


# The colour of a level's paper, and how far a pixel of it may lie from that
# (its grain and the window's fewer bits per colour).
PAPER = (236, 230, 214)
PAPER_TOLERANCE = 45


def distance(colour, want):
    """How far one colour lies from another: the sum of the red, green and
    blue differences."""
    return sum(abs(a - b) for a, b in zip(colour[:3], want[:3]))


def is_paper(colour):
    """Whether the colour is a level's paper."""
    return distance(colour, PAPER) < PAPER_TOLERANCE


def is_quit_rose(colour):
    """Whether the colour is the rose of the menus' Quit buttons."""
    r, g, b = colour[:3]
    return r > 235 and 200 <= g <= 232 and 188 <= b <= 222 and r - g > 14 and g - b > 4


def picture(path):
    """A picture file (PNG and the others ImageMagick reads) as (width,
    height, RGBA bytes), as a snapshot is."""
    import subprocess
    size = subprocess.run(["identify", "-format", "%w %h", path], capture_output=True, text=True, check=True)
    width, height = map(int, size.stdout.split())
    data = subprocess.run(["convert", path, "-depth", "8", "rgba:-"], capture_output=True, check=True).stdout
    return width, height, data


def covered_pixels(shot, card, left, top):
    """How many opaque pixels of the picture card, drawn with its corner at
    (left, top), the snapshot shows in another colour: 0 when the card lies
    over everything there."""
    width, _, px = shot
    card_width, card_height, card_px = card
    covered = 0
    for y in range(card_height):
        row = (top + y) * width + left
        for x in range(card_width):
            i = (y * card_width + x) * 4
            if card_px[i + 3] < 255:
                continue
            j = (row + x) * 4
            if distance(px[j:j + 3], card_px[i:i + 3]) > 30:
                covered += 1
    return covered


def pixels(shot, left, top, width, height):
    """The colours of a rectangle, row by row."""
    return [pixel(shot, x, y) for y in range(top, top + height) for x in range(left, left + width)]


def box_text_ink(shot, top=300, bottom=460):
    """The dark pixels of a message box's text in the middle of the screen,
    counted on every other pixel between the rows top and bottom."""
    return sum(1 for x in range(300, 724, 2) for y in range(top, bottom, 2) if max(pixel(shot, x, y)[:3]) < 110)


def boxes_without_text(folder, names, least=50):
    """A line for each snapshot shot_<name>.rgba of the folder whose message
    box shows less ink of text than least."""
    errors = []
    for name in names:
        ink = box_text_ink(read_snapshot(f"{folder}/shot_{name}.rgba"))
        if ink < least:
            errors.append(f"{name}: no text in the middle of the screen ({ink} ink pixels)")
    return errors


def mean_brightness(shot):
    """The mean of the red, green and blue values over every seventh pixel
    (enough to follow a fade, and quick on a whole frame)."""
    width, height, px = shot
    end = width * height * 4
    step = 4 * 7
    count = len(range(0, end, step))
    if count == 0:
        return 0.0
    total = sum(px[0:end:step]) + sum(px[1:end:step]) + sum(px[2:end:step])
    return total / (3.0 * count)


def save_pngs(folder, artefacts):
    """Keeps every snapshot "shot_<name>.rgba" of the folder as the picture
    "<name>.png" in the artefact folder."""
    import glob
    import os
    for path in sorted(glob.glob(os.path.join(folder, "shot_*.rgba"))):
        name = os.path.basename(path)[len("shot_"):-len(".rgba")]
        save_png(read_snapshot(path), os.path.join(artefacts, name + ".png"))


USAGE = """usage: snapshots.py brightness <snapshot>   prints its mean brightness
       snapshots.py png <snapshot> <picture>  keeps it as a PNG picture
       snapshots.py pngs <folder> <artefacts> keeps every shot_*.rgba as a picture"""

if __name__ == "__main__":
    import sys
    if len(sys.argv) == 3 and sys.argv[1] == "brightness":
        print(f"{mean_brightness(read_snapshot(sys.argv[2])):.3f}")
    elif len(sys.argv) == 4 and sys.argv[1] == "png":
        save_png(read_snapshot(sys.argv[2]), sys.argv[3])
    elif len(sys.argv) == 4 and sys.argv[1] == "pngs":
        save_pngs(sys.argv[2], sys.argv[3])
    else:
        sys.exit(USAGE)
