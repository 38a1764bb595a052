#!/usr/bin/env bash
# Keeps every core busy, one spinning process per core, so that a test can be
# tried on a loaded machine: a test that passes only on a quiet one waits
# for time instead of for what it checks.
#
#   bash tests/load/busy_cores.sh [seconds] [processes per core]
#
# Runs for the seconds (default 600) or until it is ended; its children end
# with it. On a machine shared with others, run it and the test at the same
# nice level (e.g. both with nice -n 10): they then compete with each other
# as on a loaded machine, and both yield to everyone else. For example
#   nice -n 10 bash tests/load/busy_cores.sh 1800 &
#   (cd build && nice -n 10 ctest -R e2e_audio_fades --repeat until-fail:20)
set -uo pipefail
seconds="${1:-600}"
per_core="${2:-1}"

children=()
stop() {
  [ ${#children[@]} -gt 0 ] && kill "${children[@]}" 2> /dev/null
  exit 0
}
trap stop EXIT HUP INT TERM

for _ in $(seq 1 $(($(nproc) * per_core))); do
  bash -c 'while :; do :; done' &
  children+=($!)
done
# In the background, so that a signal ends the wait at once.
sleep "$seconds" &
children+=($!)
wait $!
