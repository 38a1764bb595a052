"""Writes a player's progress for an end-to-end test: the shipped level list
with the levels named done (or every level of an island but one), the map
last at a given level, and a star for each level named.

    player_progress.py <shipped level list> <player level list> --last <level>
        [--done <level>...] [--island <id> --except <level>] [--stars <level>...]

Ends with an error when no level of the list was marked done.
"""

import argparse
import re
import sys


def main():
    parser = argparse.ArgumentParser(usage=__doc__)
    parser.add_argument("shipped")
    parser.add_argument("target")
    parser.add_argument("--last", required=True)
    parser.add_argument("--done", nargs="*", default=[])
    parser.add_argument("--island")
    parser.add_argument("--except", dest="undone")
    parser.add_argument("--stars", nargs="*", default=[])
    args = parser.parse_args()
    with open(args.shipped) as source:
        text = source.read()

    def is_done(entry):
        name = re.search(r'filename="([^"]*)"', entry)
        name = name.group(1) if name else ""
        if name in args.done:
            return True
        return args.island is not None and f'island_id="{args.island}"' in entry and name != args.undone

    marked = 0

    def done(match):
        nonlocal marked
        entry = match.group(0)
        if is_done(entry):
            marked += 1
            entry = entry.replace('completed="0"', 'completed="1"')
        return entry

    text = re.sub(r"<Level\b[^>]*/>", done, text)
    if marked == 0:
        sys.exit("no level of the list was marked done")
    text = text.replace("<LastPlayedLevel></LastPlayedLevel>", f"<LastPlayedLevel>{args.last}</LastPlayedLevel>")
    if args.stars:
        stars = "".join(f'<StarData id="{s}_s0" value="1"/>' for s in args.stars)
        text = text.replace("<StarManager/>", f"<StarManager>{stars}</StarManager>")
    with open(args.target, "w") as out:
        out.write(text)


if __name__ == "__main__":
    main()
