"""Reads a PNG file strictly with the standard library alone, as a program
other than ours would: the signature, every chunk's length and CRC, the
header first and the end chunk last, the picture data present and of the
size the header asks for, and tEXt keys of 1 to 79 Latin-1 characters
ended by a zero byte.

    python3 check_png.py FILE [X,Y ...]

Prints "WIDTH HEIGHT", one line "KEY LENGTH" per text chunk in file order,
then "X,Y R G B A" for each pixel asked for. Exits with 1 and a reason on
stderr when the file breaks any rule."""

import os
import struct
import sys
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(__file__), "..", "..", "tools", "paint"))
import pngfile  # noqa: E402


def fail(reason):
    sys.stderr.write(reason + "\n")
    sys.exit(1)


def main():
    if len(sys.argv) < 2:
        fail("usage: check_png.py FILE [X,Y ...]")
    path = sys.argv[1]
    with open(path, "rb") as handle:
        data = handle.read()
    if not data.startswith(pngfile.SIGNATURE):
        fail("no PNG signature")

    offset = len(pngfile.SIGNATURE)
    kinds = []
    texts = []
    header = None
    packed = b""
    while offset < len(data):
        if offset + 12 > len(data):
            fail("a chunk is cut short at byte %d" % offset)
        length, kind = struct.unpack(">I4s", data[offset:offset + 8])
        end = offset + 8 + length
        if end + 4 > len(data):
            fail("chunk %r runs past the end of the file" % kind)
        body = data[offset + 8:end]
        (crc,) = struct.unpack(">I", data[end:end + 4])
        if zlib.crc32(kind + body) & 0xFFFFFFFF != crc:
            fail("chunk %r has a wrong CRC" % kind)
        kinds.append(kind)
        if kind == b"IHDR":
            if len(body) != 13:
                fail("the header chunk has %d bytes" % len(body))
            header = struct.unpack(">IIBBBBB", body)
        elif kind == b"IDAT":
            packed += body
        elif kind == b"tEXt":
            key, zero, text = body.partition(b"\0")
            if not zero or not 1 <= len(key) <= 79:
                fail("a text chunk has no proper key")
            texts.append((key.decode("latin-1"), len(text)))
        offset = end + 4

    if not kinds or kinds[0] != b"IHDR":
        fail("the first chunk is not the header")
    if kinds[-1] != b"IEND" or kinds.count(b"IEND") != 1:
        fail("the end chunk is missing or not last")
    if b"IDAT" not in kinds:
        fail("no picture data")
    width, height, depth, colour, _, _, interlace = header
    channels = {2: 3, 6: 4}.get(colour)
    if depth != 8 or channels is None or interlace != 0:
        fail("not 8-bit RGB or RGBA without interlacing")
    if len(zlib.decompress(packed)) != height * (1 + width * channels):
        fail("the picture data do not fit the header's size")

    width, height, pixels = pngfile.read_rgba(path)
    print("%d %d" % (width, height))
    for key, length in texts:
        print("%s %d" % (key, length))
    for point in sys.argv[2:]:
        x, y = (int(v) for v in point.split(","))
        at = (y * width + x) * 4
        print("%d,%d %d %d %d %d" % ((x, y) + tuple(pixels[at:at + 4])))


if __name__ == "__main__":
    main()
