# Shared by the end-to-end scripts, which source it.
#
#   on_own_display <display probe> "$@"
#       runs the sourcing script again, with the same arguments, under
#       with_display.sh, unless it already runs there; call it before
#       e2e_home, since the script is replaced and its exit trap never runs
#   e2e_home
#       a scratch folder "$work", removed at exit (after the script's own
#       on_exit function, when it defines one), holding the program's home
#       with its data and documents folders, and the working folder
#       "$run_dir"; the dummy audio driver; "$user_folder" and "$log" are
#       where the program keeps its files and writes its log
#   first_missing_line <file> <line>...
#       answers 0 when the file holds the lines, each after the previous one;
#       otherwise prints the first line not found in its place and answers 1
#   need_tools <command>...
#       ends the script when a command it needs is not installed
#   e2e_fail <case> <message>
#       prints the message, the program's log and its output ("$work/output")
#       and ends the script with status 1
#   wait_until <tries> <command>...
#       runs the command every tenth of a second until it succeeds (answers
#       0), the program "$runner" has ended or the tries are used (answers 1)
#   snapshot <name>
#       asks the program "$runner", started with the snapshot preload
#       (opengl_snapshot_preload.cpp) and VORN_SNAPSHOT_PREFIX="$run_dir/shot_",
#       for its next finished frame and waits until it is written as
#       "$run_dir/shot_<name>.rgba"; ends the script through its own fail
#       function when the program ends first or no picture comes
#
# The checks written in Python find tests/e2e/snapshots.py on their path.

e2e_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
export PYTHONPATH="$e2e_dir${PYTHONPATH:+:$PYTHONPATH}"

on_own_display() {
  local probe="$1"
  shift
  if [ -z "${E2E_DISPLAY:-}" ] || [ "$E2E_DISPLAY" != "${DISPLAY:-}" ]; then
    exec bash "$e2e_dir/with_display.sh" "$probe" bash "$0" "$@"
  fi
}

e2e_home() {
  work="$(mktemp -d)"
  trap e2e_cleanup EXIT
  export HOME="$work/home"
  export XDG_DATA_HOME="$HOME/.local/share"
  export XDG_DOCUMENTS_DIR="$HOME/Documents"
  export SDL_AUDIODRIVER=dummy
  run_dir="$work/run"
  mkdir -p "$HOME" "$run_dir"
  user_folder="$XDG_DATA_HOME/Quillomat"
  log="$user_folder/log.txt"
}

e2e_cleanup() {
  if declare -F on_exit > /dev/null; then
    on_exit || true
  fi
  rm -rf "$work"
}

first_missing_line() {
  local file="$1" from=0 want found
  shift
  for want in "$@"; do
    found="$(tail -n +"$((from + 1))" "$file" | grep -nxF -- "$want" | head -n 1 | cut -d: -f1 || true)"
    if [ -z "$found" ]; then
      printf '%s\n' "$want"
      return 1
    fi
    from=$((from + found))
  done
}

need_tools() {
  local tool
  for tool in "$@"; do
    command -v "$tool" > /dev/null || { echo "FAIL: $tool is not installed (scripts/setup.sh installs it)"; exit 1; }
  done
}

e2e_fail() {
  echo "FAIL [$1]: $2"
  echo "--- log.txt ---"; cat "$log" 2>/dev/null || echo "(no log.txt)"
  echo "--- output ---"; cat "$work/output" 2>/dev/null
  exit 1
}

wait_until() {
  local tries="$1"
  shift
  for _ in $(seq 1 "$tries"); do
    "$@" && return 0
    kill -0 "$runner" 2>/dev/null || return 1
    sleep 0.1
  done
  return 1
}

snapshot() {
  echo "$1" > "$work/request.tmp"
  mv "$work/request.tmp" "$VORN_SNAPSHOT_REQUEST"
  for _ in $(seq 1 300); do
    [ -f "$run_dir/shot_$1.rgba" ] && [ ! -f "$VORN_SNAPSHOT_REQUEST" ] && { sleep 0.2; return 0; }
    kill -0 "$runner" 2>/dev/null || fail "the program ended before the snapshot $1"
    sleep 0.1
  done
  fail "no snapshot $1"
}
