#!/usr/bin/env python3
"""quillo_full/README.md lists every concern file of quillo_full/ and, for
each, the concerns its libraries link: the page a newcomer reads first must
not fall behind the tree.

    concerns_readme_test.py <repository folder>
"""
import glob
import os
import re
import sys


def concern_links(folder):
    """Concern name to the set of other concerns its libraries link."""
    owner = {}
    deps = {}
    for path in sorted(glob.glob(os.path.join(folder, "*.cmake"))):
        concern = os.path.basename(path)[:-len(".cmake")]
        text = open(path, encoding="utf-8").read()
        deps[concern] = set()
        for library in re.finditer(r"vorn_library\((\w+)(.*?)\n\)", text, re.S):
            owner[library.group(1)] = concern
            listed = re.search(r"\bDEPS\b(.*)", library.group(2), re.S)
            if listed:
                deps[concern].update(d for d in listed.group(1).split() if d.startswith("quillo_"))
    links = {}
    for concern, libraries in deps.items():
        unknown = sorted(d for d in libraries if d not in owner)
        if unknown:
            raise SystemExit("%s.cmake links libraries no concern file makes: %s" % (concern, ", ".join(unknown)))
        links[concern] = {owner[d] for d in libraries} - {concern}
    return links


def readme_entries(path):
    """Concern name to the set of concerns its "Uses:" line names."""
    entries = {}
    current = None
    for number, line in enumerate(open(path, encoding="utf-8"), 1):
        heading = re.match(r"### (\w+) \(`(\w+)\.cmake`\)\s*$", line)
        if heading:
            if heading.group(1) != heading.group(2):
                raise SystemExit("%s:%d: the heading names %s but the file %s.cmake" % (path, number, heading.group(1), heading.group(2)))
            current = heading.group(1)
            if current in entries:
                raise SystemExit("%s:%d: %s is listed twice" % (path, number, current))
            entries[current] = None
            continue
        uses = re.match(r"Uses: (.*)$", line.strip())
        if uses and current is not None:
            names = uses.group(1).strip()
            entries[current] = set() if names == "none" else {n.strip() for n in names.split(",")}
            current = None
    return entries


def main():
    repository = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    folder = os.path.join(repository, "quillo_full")
    readme = os.path.join(folder, "README.md")
    links = concern_links(folder)
    entries = readme_entries(readme)
    faults = []
    for concern in sorted(links):
        if concern not in entries:
            faults.append("%s.cmake is not listed in quillo_full/README.md" % concern)
        elif entries[concern] is None:
            faults.append("%s has no \"Uses:\" line in quillo_full/README.md" % concern)
        elif entries[concern] != links[concern]:
            missing = sorted(links[concern] - entries[concern])
            extra = sorted(entries[concern] - links[concern])
            faults.append("%s: README says it uses %s; its libraries link %s (missing: %s; not linked: %s)" % (
                concern, ", ".join(sorted(entries[concern])) or "none", ", ".join(sorted(links[concern])) or "none",
                ", ".join(missing) or "-", ", ".join(extra) or "-"))
    for concern in sorted(set(entries) - set(links)):
        faults.append("quillo_full/README.md lists %s, but there is no %s.cmake" % (concern, concern))
    for fault in faults:
        print(fault)
    if faults:
        return 1
    print("%d concerns listed with their uses" % len(links))
    return 0


if __name__ == "__main__":
    sys.exit(main())
