#!/usr/bin/env python3
"""Writes the thumbnails the island map shows on its level cards, and the
levels' drawing caches, into cache/ of the repository: the game draws them
itself with its developer command "DevCreateThumbnails" (every level of
data/level_list.xml: cache/NAME_dd.xml, NAME_big_thumb.png and
NAME_small_thumb.png).

The program runs once in the repository's folder (its installation) with a
start script of its own and a throw-away home, so the player's files are
never touched; without a display it runs on a virtual one (xvfb-run).

Run it after a level changes:
    python3 tools/map/make_thumbnails.py [path of the quillo program]
The program defaults to build/quillo.
"""

import os
import shutil
import subprocess
import sys
import tempfile

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.abspath(os.path.join(HERE, "..", ".."))
DEFAULT_PROGRAM = os.path.join(ROOT, "build", "quillo")

SCRIPT = """taskload(opengl)
starttask(window, Window, 1000, 1024, 768, 0, 0, 0, "QuillomatThumbnails")
starttask(event, Event, 10)
starttask(gfx, Gfx, 900)
starttask(quillo, Game, 50, Game, "?open_map?")
Game::DevCreateThumbnails()
quit()
"""


def level_names():
    """The cached names the level list asks for: each level file's name
    without folder and extension."""
    import xml.etree.ElementTree as tree
    names = []
    for level in tree.parse(os.path.join(ROOT, "data", "level_list.xml")).getroot().iter("Level"):
        name = level.get("filename", "")
        if name:
            names.append(os.path.splitext(os.path.basename(name))[0])
    return names


def main():
    program = os.path.abspath(sys.argv[1] if len(sys.argv) > 1 else DEFAULT_PROGRAM)
    if not os.access(program, os.X_OK):
        sys.exit("no program at %s: build it first (cmake --build build --target quillo)" % program)
    work = tempfile.mkdtemp(prefix="quillo_thumbnails_")
    try:
        script = os.path.join(work, "thumbnails.txt")
        with open(script, "w") as handle:
            handle.write(SCRIPT)
        env = dict(os.environ, HOME=work, SDL_AUDIODRIVER="dummy", LIBGL_ALWAYS_SOFTWARE="1")
        command = [program, script]
        if not env.get("DISPLAY"):
            command = ["xvfb-run", "-a", "-s", "-screen 0 1024x768x24"] + command
        subprocess.run(command, cwd=ROOT, env=env, timeout=300, check=False,
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        missing = [n for n in level_names()
                   if not os.path.isfile(os.path.join(ROOT, "cache", n + "_small_thumb.png"))]
        if missing:
            sys.exit("no thumbnails for %s" % ", ".join(missing))
        print("thumbnails of %d levels in %s" % (len(level_names()), os.path.join(ROOT, "cache")))
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
