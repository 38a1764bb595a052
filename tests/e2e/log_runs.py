#!/usr/bin/env python3
"""Checks that runs of lines stand unbroken in a log, one run after another.

    log_runs.py <log.txt> <exact.txt>

exact.txt holds runs of lines separated by lines of exactly "...". Each run
must stand in the log as consecutive lines, exactly (trailing blanks
included), after the previous run. Prints what is missing and answers 1 when
a run is not found.
"""
import sys


def read_lines(path):
    with open(path, encoding="latin-1", newline="") as f:
        return [line.rstrip("\r\n") for line in f.read().split("\n")]


def runs_of(lines):
    runs, run = [], []
    for line in lines:
        if line == "...":
            if run:
                runs.append(run)
            run = []
        else:
            run.append(line)
    while run and run[-1] == "":
        run.pop()
    if run:
        runs.append(run)
    return runs


def main():
    log = read_lines(sys.argv[1])
    start = 0
    for number, run in enumerate(runs_of(read_lines(sys.argv[2])), 1):
        found = next((i for i in range(start, len(log) - len(run) + 1) if log[i:i + len(run)] == run), None)
        if found is None:
            best, at = 0, start
            for i in range(start, len(log)):
                if log[i] == run[0]:
                    same = 0
                    while same < len(run) and i + same < len(log) and log[i + same] == run[same]:
                        same += 1
                    if same > best:
                        best, at = same, i
            want = run[best] if best < len(run) else run[-1]
            seen = log[at + best] if best and at + best < len(log) else "(no such run)"
            print("run %d of exact.txt is not in the log: line %d of the run, '%s', found '%s'" % (number, best + 1, want, seen))
            return 1
        start = found + len(run)
    return 0


if __name__ == "__main__":
    sys.exit(main())
