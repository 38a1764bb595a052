#!/usr/bin/env python3
"""README.md's key table lists every key the start script autoexec.txt binds,
and no key it does not bind: a player reads the table, not the script.

    readme_keys_test.py <repository folder>
"""
import os
import re
import sys

# Key names of the bindings as the table writes them; a letter or F-key is
# written in capitals, both Ctrl keys are one, and so are both Shift keys.
NAMES = {"left_ctrl": "Ctrl", "right_ctrl": "Ctrl", "left_shift": "Shift", "right_shift": "Shift", "escape": "Escape",
         "return": "Return", "space": "Space"}


def table_name(binding):
    """"left_ctrl z" -> "Ctrl+Z", "f5" -> "F5", "escape" -> "Escape"."""
    return "+".join(NAMES.get(part, part.upper()) for part in binding.split())


def bound_keys(path):
    """Table name to the script lines that bind it."""
    keys = {}
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        line = line.strip()
        if line.startswith("//") or not re.search(r"::Bind(OnDown|OnUp)?\(", line):
            continue
        found = re.match(r'\w+::Bind(?:OnDown|OnUp)?\(\s*"([^"]+)"', line)
        if not found:
            raise SystemExit("%s:%d: a binding whose key cannot be read: %s" % (path, number, line))
        keys.setdefault(table_name(found.group(1)), []).append(number)
    return keys


def table_keys(path):
    """The first cells of the table under the "### Keys" heading."""
    keys = set()
    in_section = False
    for line in open(path, encoding="utf-8"):
        if line.startswith("#"):
            in_section = line.strip() == "### Keys"
            continue
        if in_section and line.startswith("|"):
            cell = line.split("|")[1].strip()
            if cell and cell != "Key" and not set(cell) <= set("- "):
                keys.add(cell)
    return keys


def main():
    folder = sys.argv[1]
    bound = bound_keys(os.path.join(folder, "autoexec.txt"))
    listed = table_keys(os.path.join(folder, "README.md"))
    if not bound:
        raise SystemExit("autoexec.txt binds no key")
    if not listed:
        raise SystemExit('README.md has no key table under "### Keys"')
    faults = ["%s (autoexec.txt line %s) is missing from README.md's key table" % (key, ", ".join(map(str, lines)))
              for key, lines in sorted(bound.items()) if key not in listed]
    faults += ["%s is in README.md's key table but autoexec.txt binds no such key" % key
               for key in sorted(listed - set(bound))]
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print("%d keys bound and listed" % len(bound))
    return 0


if __name__ == "__main__":
    sys.exit(main())
