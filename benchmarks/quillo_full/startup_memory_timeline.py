#!/usr/bin/env python3
"""The resident memory of a process over time from its start, beside its log.

    startup_memory_timeline.py <folder> <log file> <output>

Python takes longer to start than the game takes to its menu, so this is
started first: once it runs it makes the file "ready" in the folder and
waits (up to a minute) for the process id in the file "pid" there. Then it
reads the process's resident set (VmRSS, split into RssAnon and RssFile) and
its peak (VmHWM) from /proc every few milliseconds until the process ends or
the file "stop" appears in the folder, and the log's new lines at each
reading. A line is written for every
reading after which the resident set moved by a quarter of a megabyte or
more since the last line written, and for every reading that found new log
lines (the first of them is quoted). Then a summary: when the peak was first
reached, the last log line before it, and the resident set at the last
reading. startup_memory_compare.sh runs it beside the game with TIMELINE=1,
to tell whether the peak is a passing moment of the start or what stays
resident at the main menu.
"""
import os
import sys
import time

INTERVAL = 0.004
STEP_KB = 256


def status(pid):
    """{field: kB} of the process, None once it has ended."""
    try:
        with open("/proc/%d/status" % pid) as f:
            text = f.read()
    except OSError:
        return None
    fields = {}
    for line in text.splitlines():
        name, _, value = line.partition(":")
        if name in ("VmRSS", "VmHWM", "RssAnon", "RssFile"):
            fields[name] = int(value.split()[0])
    # A process that is exiting has no memory figures left.
    return fields if "VmRSS" in fields else None


def main():
    if len(sys.argv) != 4:
        print(__doc__.strip().splitlines()[2].strip(), file=sys.stderr)
        return 2
    folder, log, output = sys.argv[1:4]
    stop = os.path.join(folder, "stop")
    open(os.path.join(folder, "ready"), "w").close()
    pid = None
    for _ in range(int(60 / INTERVAL)):
        try:
            with open(os.path.join(folder, "pid")) as f:
                pid = int(f.read())
            break
        except (OSError, ValueError):
            time.sleep(INTERVAL)
    if pid is None:
        print("no process id came", file=sys.stderr)
        return 1
    start = time.monotonic()
    log_at = 0
    pending = b""
    last_line = "(before the first log line)"
    written_rss = None
    peak = (0, 0.0, last_line)
    rows = []
    last = None
    while True:
        fields = status(pid)
        if fields is None or os.path.exists(stop):
            break
        now = time.monotonic() - start
        lines = []
        try:
            with open(log, "rb") as f:
                f.seek(log_at)
                chunk = f.read()
            log_at += len(chunk)
            pending += chunk
            *complete, pending = pending.split(b"\n")
            lines = [line.decode("utf-8", "replace").strip() for line in complete if line.strip()]
        except OSError:
            pass
        if lines:
            last_line = lines[-1]
        rss = fields["VmRSS"]
        if fields["VmHWM"] > peak[0]:
            peak = (fields["VmHWM"], now, last_line)
        if lines or written_rss is None or abs(rss - written_rss) >= STEP_KB:
            rows.append("%8.3f %8.1f %8.1f %8.1f %8.1f  %s" % (
                now, rss / 1024, fields["VmHWM"] / 1024, fields.get("RssAnon", 0) / 1024,
                fields.get("RssFile", 0) / 1024, lines[0][:90] if lines else ""))
            written_rss = rss
        last = (now, fields)
        time.sleep(INTERVAL)

    with open(output, "w") as out:
        out.write("%8s %8s %8s %8s %8s  %s\n" % ("s", "now MB", "peak MB", "anon MB", "file MB", "first new log line"))
        out.write("\n".join(rows) + "\n")
        if last is None:
            out.write("the process had ended before the first reading\n")
            return 1
        out.write("peak %.1f MB first reached at %.3f s, after the log line: %s\n" % (peak[0] / 1024, peak[1], peak[2][:90]))
        out.write("resident at the last reading (%.3f s): %.1f MB\n" % (last[0], last[1]["VmRSS"] / 1024))
    return 0


if __name__ == "__main__":
    sys.exit(main())
