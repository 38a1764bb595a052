#!/usr/bin/env python3
"""Every test of the build runs in a home of its own: its command starts with
the program vorn_test_home and the test's name (vorn_add_test in
cmake/Vorn.cmake). A test registered with a bare add_test would run with the
runner's HOME and write into the runner's own folders, or, given a home in
the build folder, be refused by the per-user folders' rule where the clone
lies in a folder that a group may write.

    test_homes_test.py <ctest> <build folder> <vorn_test_home>
"""
import json
import os
import subprocess
import sys


def main():
    ctest, build, launcher = sys.argv[1:4]
    listing = subprocess.run([ctest, "--show-only=json-v1"], cwd=build, check=True, capture_output=True, text=True)
    tests = json.loads(listing.stdout)["tests"]
    if not tests:
        sys.exit(f"ctest lists no test in {build}")
    wrong = []
    for test in tests:
        command = test.get("command", [])
        if len(command) < 3 or os.path.realpath(command[0]) != os.path.realpath(launcher) or command[1] != test["name"]:
            wrong.append(f"{test['name']}: {' '.join(command[:3])} ...")
    for line in wrong:
        print(f"not in a home of its own: {line}")
    if wrong:
        sys.exit(f"{len(wrong)} of {len(tests)} tests do not start with {launcher} <test name>")
    print(f"all {len(tests)} tests run in homes of their own")


if __name__ == "__main__":
    main()
