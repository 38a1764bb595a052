#!/usr/bin/env bash
# A new player's first start whose per-user folder may not be written (its
# data/ may), in the game as it ships (the repository's own start script and
# data), in a home of its own, on a virtual display, driven by xdotool at a
# person's pace. For each start the folder is made read-only where only the
# game sees it (a mount namespace; needs root or user namespaces).
#
# The game can take no lock and write no log file there: "Please note" says
# so first, and the New account box of the welcome page waits behind it.
# Once "Please note" is closed, the New account box comes in and takes its
# buttons and the page's as if it had come first: one click on its Skip, or
# on the page's Skip for now, ends the welcome page. The box of the player
# id that could not be saved comes next; Return closes it and Escape leads
# from the logo to the main menu. Three starts close "Please note" each in
# another way (its Close button, Escape, Return) and skip by one of the two
# buttons. The first start's boxes are kept as pictures.
#
#   first_start_boxes_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script first_start_boxes_play "$@"
fail() { save_shots; e2e_fail first_start_boxes_play "$*"; }
need_tools unshare
shipped_game

# The folder read-only, data/ in it writable, for the game alone.
if [ "$(id -u)" = 0 ]; then
  namespace=(unshare --mount --propagation private)
else
  namespace=(unshare --map-root-user --mount --propagation private)
fi
"${namespace[@]}" true 2> /dev/null ||
  { echo "SKIP [first_start_boxes_play]: no mount namespace for a read-only folder here"; exit 0; }
read_only="$work/read_only_program"
cat > "$read_only" <<SCRIPT
#!/usr/bin/env bash
set -e
[ "\${1:-}" = inside ] || exec ${namespace[*]} "\$0" inside
mount --bind "$user_folder" "$user_folder"
mount -o remount,bind,ro "$user_folder"
mount --bind "$user_folder/data" "$user_folder/data"
exec "$program"
SCRIPT
chmod +x "$read_only"
game="$program"
program="$read_only"
# The log goes to the standard error.
log="$work/output"

# Places on the 1024 x 768 window: the long message box's button, the New
# account box's Skip, the welcome page's Skip for now.
box_button_x=513
box_button_y=419
account_skip_x=834
account_skip_y=657
read -r page_skip_x page_skip_y <<< "$(sprite_centre data/gfx/ui/skip_registeration.xml)"

# One start: "Please note" closed by $2, the welcome offer skipped by $3;
# with $1 "keep" the boxes are kept as pictures.
first_start() {
  local keep="$1" close="$2" skip="$3" placed
  rm -rf "$user_folder"
  game_options fullscreen=0
  start_game
  wait_log "Message box: Please note - " || fail "no box said that the folder is unguarded"
  wait_log "Pop-up in place" 1200 || fail "Please note did not come to its place"
  grep -qF "Pop-up asked for: popup_register" "$log" || fail "the welcome page asked for no New account box"
  [ "$(log_count "Pop-up waits for the one shown")" -ge 1 ] || fail "the New account box did not wait behind Please note"
  sleep 1
  [ "$keep" = keep ] && keep_shot please_note
  case "$close" in
    button) next_box hand_click "$box_button_x" "$box_button_y" ;;
    *) next_box hand_key "$close" ;;
  esac
  [ "$keep" = keep ] && keep_shot new_account_after_please_note
  [ "$(log_count "CQuilloMainMenuTask - logo")" = 0 ] || fail "the welcome page ended before it was skipped"
  placed="$(log_count "Pop-up in place")"
  if [ "$skip" = box ]; then
    hand_click "$account_skip_x" "$account_skip_y"
  else
    hand_click "$page_skip_x" "$page_skip_y"
  fi
  wait_log "CQuilloMainMenuTask - logo" 300 ||
    fail "one click on the $skip's Skip after Please note closed by $close did not end the welcome page"
  # The box of the player id comes in its turn, over the logo.
  wait_log "Message box: Not saved - Your player id could not be saved." ||
    fail "the box of the player id did not come after the welcome page"
  wait_more "Pop-up in place" "$placed" 1200 || fail "the box of the player id did not come to its place"
  sleep 1
  [ "$keep" = keep ] && keep_shot not_saved_after_welcome
  hand_key Return
  wait_log "Pop-ups closed" || fail "Return did not close the box of the player id"
  sleep 0.5
  hand_key Escape
  wait_log "CQuilloMainMenuTask - menu" || fail "Escape did not end the logo in the main menu"
  [ "$keep" = keep ] && settled_snapshot menu && keep menu
  kill -TERM "$runner" 2> /dev/null
  program_end "the start that closed Please note by $close"
}

first_start keep button box
first_start no Escape page
first_start no Return box

save_shots
python3 - "$run_dir" <<'CHECK' || fail "the boxes did not look as expected"
import sys

from snapshots import pixels, read_snapshot

folder = sys.argv[1]
errors = []
def ink(name, x, y, w, h):
    return sum(1 for c in pixels(read_snapshot(f"{folder}/shot_{name}.rgba"), x, y, w, h) if max(c) < 110)
# The New account box at (543, 371) beside the welcome page's text.
if ink("new_account_after_please_note", 560, 380, 440, 300) < 500:
    errors.append("no New account box after Please note")
if ink("new_account_after_please_note", 30, 190, 500, 360) < 2000:
    errors.append("no welcome text beside the New account box")
# The box of the player id in the middle of the screen.
if ink("not_saved_after_welcome", 300, 270, 420, 110) < 300:
    errors.append("no box of the player id")
print("\n".join(errors))
sys.exit(1 if errors else 0)
CHECK
echo "PASS [first_start_boxes_play]: pictures in $artefacts"
