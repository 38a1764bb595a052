"""xdotool commands that move the pointer at a person's pace.

    hand_moves.py stroke <window> <x> <y> <x> <y> ...
        a stroke through the window's points: the pointer rests on the first
        one, the button goes down, and at least 60 moves a 60th of a second
        apart (no more than 6 pixels each) follow the points to the last
        one, where the button comes up
    hand_moves.py rub <window> <x> <y> <x> <y> ...
        the same stroke with the right button (the game's eraser)
    hand_moves.py drag <window> <x> <y> <x> <y> ...
        the same stroke with the left button that first takes hold: the
        pointer nudges a few pixels while still on what it grabbed and
        rests there, as a hand does (a loaded program samples the pointer
        once a frame)
    hand_moves.py drag <window> <x> <y> <x> <y> ... -- <xdotool command>...
        the same drag, with the commands (the wheel, for example) at the
        middle of the way, a pause before and after them
    hand_moves.py glide <window> <from x> <from y> <x> <y>
        the pointer glides from one point to another in 20 moves a 50th of a
        second apart, as a hand moves it
    hand_moves.py flick <window> <from x> <from y> <x> <y>
        the same in 8 moves, as a hand moves it in haste

The commands are printed on one line, for one xdotool run: starting a
program for every move takes long on a busy machine.
"""
import math
import sys


def stroke(window, points, button=1, hold=False, middle=()):
    along = [0.0]
    for (ax, ay), (bx, by) in zip(points, points[1:]):
        along.append(along[-1] + math.hypot(bx - ax, by - ay))
    count = max(60, math.ceil(along[-1] / 6))
    out = [f"mousemove --window {window} {round(points[0][0])} {round(points[0][1])}", "sleep 0.3", f"mousedown {button}", "sleep 0.017"]
    if hold:
        (ax, ay), (bx, by) = points[0], points[1]
        first = math.hypot(bx - ax, by - ay) or 1.0
        out += ["sleep 0.1", f"mousemove --window {window} {round(ax + 3 * (bx - ax) / first)} {round(ay + 3 * (by - ay) / first)}",
                "sleep 0.4"]
    piece = 1
    for k in range(1, count + 1):
        if middle and k == count // 2:
            out += ["sleep 0.3", " ".join(middle), "sleep 0.3"]
        at = along[-1] * k / count
        while piece + 1 < len(points) and along[piece] < at:
            piece += 1
        length = along[piece] - along[piece - 1]
        t = min(1.0, max(0.0, (at - along[piece - 1]) / length)) if length > 0 else 1.0
        (ax, ay), (bx, by) = points[piece - 1], points[piece]
        out += [f"mousemove --window {window} {round(ax + (bx - ax) * t)} {round(ay + (by - ay) * t)}", "sleep 0.017"]
    out.append(f"mouseup {button}")
    return out


def glide(window, start, end, moves=20):
    out = []
    for k in range(1, moves + 1):
        t = k / moves
        x = start[0] + (end[0] - start[0]) * t
        y = start[1] + (end[1] - start[1]) * t
        out += [f"mousemove --window {window} {round(x)} {round(y)}", "sleep 0.02"]
    return out


def main(args):
    if len(args) < 2 or args[0] not in ("stroke", "rub", "drag", "glide", "flick"):
        sys.exit(__doc__)
    window = args[1]
    middle = []
    if "--" in args:
        middle = args[args.index("--") + 1:]
        args = args[:args.index("--")]
        if args[0] != "drag" or not middle:
            sys.exit(__doc__)
    numbers = [float(a) for a in args[2:]]
    points = list(zip(numbers[0::2], numbers[1::2]))
    if len(numbers) % 2 or len(points) < 2 or (args[0] in ("glide", "flick") and len(points) != 2):
        sys.exit(__doc__)
    if args[0] in ("glide", "flick"):
        out = glide(window, points[0], points[1], 20 if args[0] == "glide" else 8)
    else:
        out = stroke(window, points, 3 if args[0] == "rub" else 1, args[0] == "drag", middle)
    print(" ".join(out))


if __name__ == "__main__":
    main(sys.argv[1:])
