# Sourced by the scripts that start the game in a folder of their own: makes
# that folder as $work, and when the script ends, for whatever reason, ends
# the game started as $pid (if one was) and removes the folder.
work="$(mktemp -d)"
pid=""
cleanup() {
  [ -z "$pid" ] || kill "$pid" 2>/dev/null || true
  [ -z "$pid" ] || wait "$pid" 2>/dev/null || true
  rm -rf "$work"
}
trap cleanup EXIT
