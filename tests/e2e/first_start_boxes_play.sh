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
# buttons and the page's as if it had come first: one click on its Skip, on
# the page's Skip for now, or Escape declines the offer. The page fades out
# and the logo fades in, the box of the player id that could not be saved
# over it; every frame from the decline on until then is looked at: after
# the page has gone, the logo's paper is plain beside and below the box, with
# neither the page's text nor the main menu's buttons on it. The box closes
# by Return, its Close button or Escape, and Escape leads from the logo to
# the main menu. Three starts close "Please note" each in another way (its
# Close button, Escape, Return), decline the offer each in another way, and
# close the box of the player id each in another way, read longer than the
# logo lasts: the logo waits under the box and shows its name after it. The
# first start's boxes are kept as pictures, and a few frames of each
# decline.
#
#   first_start_boxes_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script first_start_boxes_play "$@"
# A failed start leaves no series of frames to be kept whole.
fail() { rm -f "$run_dir"/shot_declined_*.rgba; save_shots; e2e_fail first_start_boxes_play "$*"; }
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

# Places on the 1024 x 768 window: the long message box's button, the
# message box's, the New account box's Skip, the welcome page's Skip for now.
box_button_x=513
box_button_y=419
message_button_x=512
message_button_y=387
account_skip_x=834
account_skip_y=657
read -r page_skip_x page_skip_y <<< "$(sprite_centre data/gfx/ui/skip_registeration.xml)"

# The frames of a decline, at half size: the page fading out, the logo
# fading in and the box of the player id over it. A column of ink beside
# the box or below it has more than one run of pixels far darker than the
# column's middle: the page's text and its sign-up box, or the main menu's
# buttons. The first frame shows the page; from the darkest frame on, the
# logo's paper is plain there, up to the last frame, the logo in full.
# Prints the numbers of the frames worth keeping.
check_decline_frames() {
  python3 - "$run_dir" "$1" <<'FRAMES'
import glob
import sys

from snapshots import mean_brightness, pixel, read_snapshot

folder, name = sys.argv[1:3]
files = sorted(glob.glob(f"{folder}/shot_{name}_*.rgba"))
if len(files) < 20:
    sys.exit(f"only {len(files)} frames of the decline")
shots = [read_snapshot(f) for f in files]
scale = 1024 // shots[0][0]


def inked_columns(shot):
    # Beside the box (x < 250 and x > 780, all the way down), and below it
    # where the menu's buttons stand (y 420 to 716); full-size places.
    columns = [(x, 20, 748) for x in list(range(20, 250, 20)) + list(range(800, 1010, 20))]
    columns += [(x, 420, 716) for x in range(280, 770, 20)]
    inked = 0
    for x, top, bottom in columns:
        values = [sum(pixel(shot, x // scale, y // scale)) for y in range(top, bottom, scale)]
        middle = sorted(values)[len(values) // 2]
        if middle < 45:
            continue
        runs, dark = 0, False
        for v in values:
            if v < 0.6 * middle and not dark:
                runs += 1
            dark = v < 0.6 * middle
        inked += runs > 1
    return inked


brightness = [mean_brightness(s) for s in shots]
darkest = min(range(len(shots)), key=lambda i: brightness[i])
errors = []
if darkest == 0 or inked_columns(shots[0]) < 3:
    errors.append("the frames did not begin on the page")
if brightness[-1] < 150:
    errors.append(f"the last frame is not the logo's paper (brightness {brightness[-1]:.0f})")
shown = [i for i in range(darkest, len(shots)) if inked_columns(shots[i]) >= 3]
if shown:
    errors.append(f"{len(shown)} of the {len(shots) - darkest} frames after the page show ink beside or below the box "
                  f"(frames {shown[0] + 1} to {shown[-1] + 1})")
keep = {0, darkest, (darkest + len(shots)) // 2, len(shots) - 1}
keep.update(shown[:1] + shown[len(shown) // 2:len(shown) // 2 + 1])
print(" ".join(f"{i + 1:04d}" for i in sorted(keep)))
for error in errors:
    print(error, file=sys.stderr)
sys.exit(1 if errors else 0)
FRAMES
}

# One start: "Please note" closed by $2, the welcome offer declined by $3
# (the box's Skip, the page's Skip for now, Escape), the box of the player
# id closed by $4 (Return, its button, Escape); with $1 "keep" the boxes are
# kept as pictures.
first_start() {
  local keep="$1" close="$2" skip="$3" answer="$4" placed frames logo_came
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
  case "$skip" in
    box) hand_click "$account_skip_x" "$account_skip_y" ;;
    page) hand_click "$page_skip_x" "$page_skip_y" ;;
    *) hand_key "$skip" ;;
  esac
  frames_start "declined_$skip" 900
  wait_log "CQuilloMainMenuTask - logo" 300 ||
    fail "declining by $skip after Please note closed by $close did not end the welcome page"
  logo_came=$SECONDS
  # The box of the player id comes in its turn, over the logo.
  wait_log "Message box: Not saved - Your player id could not be saved." ||
    fail "the box of the player id did not come after the welcome page"
  wait_more "Pop-up in place" "$placed" 1200 || fail "the box of the player id did not come to its place"
  sleep 1
  frames_end "declined_$skip"
  frames="$(check_decline_frames "declined_$skip")" ||
    { keep_frames "declined_$skip" $frames; fail "declining by $skip did not fade from the page to the logo alone"; }
  keep_frames "declined_$skip" $frames
  [ "$keep" = keep ] && keep_shot not_saved_after_welcome
  # The player reads the box for longer than the logo lasts: the logo waits
  # under it, and shows its name once the box has gone.
  while [ $((SECONDS - logo_came)) -lt 5 ]; do sleep 0.5; done
  case "$answer" in
    button) hand_click "$message_button_x" "$message_button_y" ;;
    *) hand_key "$answer" ;;
  esac
  wait_log "Pop-ups closed" || fail "$answer did not close the box of the player id over the logo"
  sleep 1.5
  [ "$(log_count "CQuilloMainMenuTask - menu")" = 0 ] || fail "the logo went by under the box of the player id"
  [ "$keep" = keep ] && keep_shot logo_after_box
  hand_key Escape
  wait_log "CQuilloMainMenuTask - menu" || fail "Escape did not end the logo in the main menu"
  [ "$keep" = keep ] && settled_snapshot menu && keep menu
  kill -TERM "$runner" 2> /dev/null
  program_end "the start that closed Please note by $close"
}

first_start keep button box Return
first_start no Escape page button
first_start no Return Escape Escape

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
# The logo's name in dark blue ink across the middle once the box has gone.
logo = read_snapshot(f"{folder}/shot_logo_after_box.rgba")
if sum(1 for c in pixels(logo, 200, 300, 624, 120) if sum(c) < 400) < 600:
    errors.append("no name of the logo after the box of the player id")
print("\n".join(errors))
sys.exit(1 if errors else 0)
CHECK
echo "PASS [first_start_boxes_play]: pictures in $artefacts"
