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

e2e_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"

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
