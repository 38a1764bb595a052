#!/usr/bin/env python3
"""README.md names every island's levels the game ships (the folder's first
and last level file), and every start-script line it gives in the form
"Game::debug_<option> = <value>" sets a variable the game binds: a player
who follows the README finds the levels and a switch that works.

    readme_levels_test.py <repository folder>
"""
import os
import re
import sys


def level_number(name):
    found = re.fullmatch(r"level(\d+)\.xml", name)
    return int(found.group(1)) if found else None


def island_levels(levels_dir):
    """Island folder name to its level files, in level order."""
    islands = {}
    for entry in sorted(os.listdir(levels_dir)):
        folder = os.path.join(levels_dir, entry)
        if not os.path.isdir(folder):
            continue
        files = [f for f in os.listdir(folder) if level_number(f) is not None]
        if files:
            islands[entry] = sorted(files, key=level_number)
    return islands


def main(repo):
    readme = open(os.path.join(repo, "README.md"), encoding="utf-8").read()
    failures = []
    islands = island_levels(os.path.join(repo, "data", "levels"))
    if not islands:
        failures.append("no island folder with levels under data/levels/")
    for island, files in islands.items():
        for name in (f"data/levels/{island}/{files[0]}", files[-1]):
            if name not in readme:
                failures.append(f"README.md does not name {name} ({island}'s levels)")

    console = open(os.path.join(repo, "quillo_full", "quillomanagerconsole.cpp"), encoding="utf-8").read()
    bound = set(re.findall(r'BindVariable\(\s*"(debug_\w+)"', console))
    given = set(re.findall(r"Game::(debug_\w+)\s*=", readme))
    if not given:
        failures.append("README.md gives no Game::debug_ line (how map editing is turned on and off)")
    for variable in sorted(given - bound):
        failures.append(f"README.md gives Game::{variable}, which the game does not bind")

    for failure in failures:
        print("FAIL:", failure)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1] if len(sys.argv) > 1 else "."))
