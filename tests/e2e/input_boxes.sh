#!/usr/bin/env bash
# The pop-up boxes with inputs in the game as it ships: the repository's own
# start script and data, on a virtual display driven by xdotool at a
# person's pace. The main menu's Log in opens the login box, whose Register
# opens the registration box; its Options opens the options box. The upload
# box, which an offline game never opens (Upload Level says the game plays
# offline), comes from a key (F4) the test appends to the start script. A
# fake "xdg-open" first on PATH notes what it is asked to open, and the
# mixer trace (audio_mixer_trace.cpp) notes the volumes the program sets.
#
# - Login: an address and a password typed, remember-me ticked, Escape: the
#   per-user "updates/userinfo.xml" is readable by the player alone and
#   holds remember-me, the address and a password, both scrambled; opened
#   again, the box shows the address (closed untouched, it writes the same
#   address again); the trouble link without a service address opens
#   nothing in the browser but the offline box.
# - Options: a dragged music slider sets the music volume at once;
#   fullscreen ticked and closed turns the window to mode 2, which the
#   options file keeps, and after a restart the box opens ticked.
# - Registration: different passwords give the error message, whose button
#   brings the box back with everything typed still there.
# Each run ends with the main menu's Quit. Snapshots of each box are kept as
# PNG pictures in the artefact folder.
#
#   input_boxes.sh <quillo> <snapshot preload> <mixer trace> <display probe> <repo> <artefact folder>
set -uo pipefail

program="$1"
preload="$2"
trace_lib="$3"
probe="$4"
repo="$5"
artefacts="$6"

source "$repo/tests/e2e/e2e_lib.sh"
play_setup input_boxes "$probe" "$@"
shipped_game 'Keyboard::Bind("f4", "Game::OpenPopUp(popup_upload, levels/mine.png)", 5)'
mkdir -p "$work/bin"

fail() {
  echo "--- opened ---"; cat "$work/opened" 2>/dev/null
  echo "--- mixer calls ---"; tail -n 20 "$work/trace.txt" 2>/dev/null
  e2e_fail input_boxes "$*"
}

# The browser: notes each address it is given.
cat > "$work/bin/xdg-open" <<FAKE
#!/bin/sh
printf '%s\n' "\$*" >> "$work/opened"
FAKE
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

export AUDIO_TRACE="$work/trace.txt"
user_info="$user_folder/updates/userinfo.xml"
options_file="$user_folder/data/dev/gameoptions.xml"

start() {
  rm -f "$work/trace.txt"
  start_game 560 "$trace_lib"
  # The start script sets the window's mode again from the options, and
  # the music volume last: the window is looked up again once the menu has
  # come, as it may be replaced until then.
  wait_until 600 grep -qs "VolumeMusic" "$work/trace.txt" || fail "the options were never applied"
  to_main_menu
  window="$(wait_window '^Quillomat$')" || fail "the window is gone"
}

# Clicks the point of the virtual 1024 x 768 screen, letterboxed into the
# window at 4:3 (the window fills the display in fullscreen).
screen_click() {
  local x y
  read -r x y < <(python3 - "$1" "$2" "$(xdotool getwindowgeometry --shell "$window")" <<'AT'
import sys
geometry = dict(line.split("=", 1) for line in sys.argv[3].split())
w, h = int(geometry["WIDTH"]), int(geometry["HEIGHT"])
scale = min(w / 1024.0, h / 768.0)
left, top = (w - 1024 * scale) / 2.0, (h - 768 * scale) / 2.0
print(int(left + int(sys.argv[1]) * scale), int(top + int(sys.argv[2]) * scale))
AT
) || fail "no window geometry"
  hand_click "$x" "$y"
}

# The main menu's Quit.
stop() {
  settled_snapshot before_quit
  screen_click 535 695
  wait_log "CQuilloMainMenuTask - leaving: Quit()" || fail "Quit did not end the game"
  program_end "Quit"
}

# A box slides out for about 18 steps of 17 ms; under load the frames come
# slower: a generous pause.
settle() { sleep 2; }

# A window, not the whole screen, to begin with.
game_options fullscreen=0 showWelcomeMessage=0

start

# --- login ---------------------------------------------------------------
next_box hand_click 840 45
keep_shot login_box
# The cursor is in the e-mail input.
hand_type "anna@example.com"
hand_key Tab
hand_type "secret words"
# Remember me: the box at (276 + 74, 250 + 146), its square at the left.
hand_click 362 421
keep_shot login_filled
hand_key Escape
settle
wait_until 300 test -f "$user_info" || fail "no user-info file after the login box went"
[ "$(stat -c %a "$user_info")" = "600" ] || fail "the user-info file is not readable by the player alone: $(stat -c %a "$user_info")"
[ "$(element_text "$user_info" @remember_me)" = "1" ] || fail "remember_me is not 1: $(cat "$user_info")"
address="$(element_text "$user_info" EmailAddress)"
password="$(element_text "$user_info" Password)"
[ -n "$address" ] && [ "$address" != "<none>" ] || fail "no e-mail address in the user-info file"
[ -n "$password" ] && [ "$password" != "<none>" ] || fail "no password in the user-info file"
grep -q "anna@example.com\|secret words" "$user_info" && fail "the user-info file holds the address or the password in the clear"
grep -q "anna@example.com\|secret words" "$log" && fail "log.txt holds the address or the password"

# Opened again: the address is there; the trouble link opens nothing in
# the browser without a service address but the offline box; closing that
# box writes the same address again.
next_box hand_click 840 45
keep_shot login_again
[ "$(ink_in login_again 351 367 146 24)" -gt 20 ] || fail "the e-mail input is empty when the box opens again"
# The trouble link: (276 + 64, 250 + 186), 341 x 21.
offline="$(log_count "Pop-up asked for: popup_offline")"
next_box hand_click 420 446
more_lines "Pop-up asked for: popup_offline" "$offline" || fail "the trouble link showed no offline box"
[ -s "$work/opened" ] && fail "the trouble link opened something without a service address: $(cat "$work/opened")"
hand_key Escape
settle
# The scrambler salts every writing: the same texts come back as long as
# they were.
[ "$(element_text "$user_info" EmailAddress | wc -c)" = "$(printf '%s\n' "$address" | wc -c)" ] || fail "the address changed when the box was closed untouched"
[ "$(element_text "$user_info" Password | wc -c)" = "$(printf '%s\n' "$password" | wc -c)" ] || fail "the remembered password changed when none was typed"

# --- registration ----------------------------------------------------------
# The login box's Register.
next_box hand_click 840 45
next_box hand_click 540 487
grep -qF "Pop-up asked for: popup_register" "$log" || fail "Register opened no registration box"
keep_shot register_box
hand_type "anna@example.com"
hand_key Tab
hand_type "anna"
hand_key Tab
hand_type "first"
hand_key Tab
hand_type "second"
# The terms box at (265 + 83, 250 + 229), its square at the left.
hand_click 359 491
keep_shot register_filled
# Submit: (265 + 356, 250 + 272), 109 x 43.
next_box hand_click 675 543
keep_shot register_error
# The message box's button: (251 + 208, 250 + 124), 109 x 43.
next_box hand_click 513 395
keep_shot register_again
for input in "349 374" "525 374" "349 431" "525 431"; do
  set -- $input
  [ "$(ink_in register_again "$1" "$2" 146 24)" -gt 10 ] || fail "an input at $input is empty when the box comes back"
done
hand_key Escape
settle

# --- options ---------------------------------------------------------------
next_box hand_click 535 570
keep_shot options_box
before=$(grep -c "VolumeMusic" "$work/trace.txt" 2>/dev/null || true)
# Drag the music slider from its right end to its middle: the slider at
# (276 + 247, 110 + 154), 167 x 34.
xdotool mousemove --window "$window" 685 281
sleep 0.3
xdotool mousedown 1
for x in 670 650 630 610 606; do
  xdotool mousemove --window "$window" $x 281
  sleep 0.15
done
xdotool mouseup 1
music_set() { [ "$(grep -c "VolumeMusic" "$work/trace.txt" 2>/dev/null || true)" -gt "$before" ]; }
wait_until 600 music_set || fail "dragging the music slider set no music volume"
# Fullscreen: the box at (276 + 93, 110 + 251), its square at the left.
hand_click 385 376
keep_shot options_ticked
# Close: (276 + 321, 110 + 446), 123 x 54.
hand_click 658 583
settle
stop
[ "$(element_text "$options_file" fullscreen)" = "2" ] || fail "the window mode kept at exit is not 2: $(cat "$options_file")"
music="$(element_text "$options_file" musicVolume)"
python3 -c "import sys; v = float(sys.argv[1]); sys.exit(0 if 0.2 < v < 0.8 else 1)" "$music" || fail "the dragged music volume was not kept: $music"

# After a restart the box opens ticked.
start
next_box screen_click 535 570
keep_shot options_after_restart
python3 - "$run_dir/shot_options_after_restart.rgba" <<'TICK' || fail "the fullscreen box does not open ticked after the restart"
import sys
from snapshots import pixels, read_snapshot
shot = read_snapshot(sys.argv[1])
# The window fills the screen now; the virtual screen is letterboxed into it.
w, h, _ = shot
scale = min(w / 1024.0, h / 768.0)
left, top = (w - 1024 * scale) / 2.0, (h - 768 * scale) / 2.0
# The tick's green in the square at (369, 365) of the virtual screen.
x, y, size = int(left + 367 * scale), int(top + 363 * scale), int(28 * scale)
green = sum(1 for r, g, b in pixels(shot, x, y, size, size) if g > r + 25 and g > b + 25)
sys.exit(0 if green > 10 else 1)
TICK
hand_key Escape
settle
next_box hand_key F4
keep_shot upload_box
hand_key Escape
settle
stop
grep "^<!> " "$log" | grep -q "userinfo\|gameoptions\|Box\|CUpload" && fail "the boxes left error lines in the log"
echo "PASS [input_boxes]: snapshots in $artefacts"
