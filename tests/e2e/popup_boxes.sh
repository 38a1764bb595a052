#!/usr/bin/env bash
# The small pop-up boxes and the slide show in the game as it ships: the
# repository's own start script and data, on a virtual display driven by
# xdotool at a person's pace. A fake "xdg-open" first on PATH notes what it
# is asked to open.
#
# - The boxes a player opens are reached by their controls: the main menu's
#   Log in, the login box's Log in with nothing typed (a message box, whose
#   button brings the login box back), its Play offline (the offline box),
#   and Options' Credits (the slide show).
# - The boxes no control of an offline game opens (the connecting box, a
#   message box with a link as the service sends it, the new-star and
#   time-played boxes) come from keys the test appends to the start script.
# - Each box is kept as a picture once it has slid in; a click on its button
#   closes it: it slides out and the pop-up handler finishes ("Pop-ups
#   closed" in the log).
# - A message box with an https link opens it through the fake when its text
#   is clicked; one with a "file:" link opens nothing and says so in the log.
# - The offline box with "always offline" ticked keeps playOffline at exit.
# - The credits name each card in the log as they come (the first is kept
#   as a picture), and after the last one the options box comes back.
# - Quit ends the game.
#
#   popup_boxes.sh <quillo> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script popup_boxes "$@"
shipped_game 'Keyboard::Bind("f1", "load(https_link.txt)", 5)' \
  'Keyboard::Bind("f2", "load(connecting.txt)", 5)' \
  'Keyboard::Bind("f3", "load(file_link.txt)", 5)' \
  'Keyboard::Bind("f4", "Game::OpenPopUp(popup_newstarbox)", 5)' \
  'Keyboard::Bind("f8", "Game::OpenPopUp(popup_timeplayed)", 5)'
mkdir -p "$work/bin"

fail() {
  echo "--- opened ---"; cat "$work/opened" 2>/dev/null
  e2e_fail popup_boxes "$*"
}

# The browser: notes each address it is given.
cat > "$work/bin/xdg-open" <<FAKE
#!/bin/sh
printf '%s\n' "\$*" >> "$work/opened"
FAKE
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

cd "$run_dir"
cat > connecting.txt <<'LINE'
Game::OpenPopUp("popup_connecting", "Connecting...", "player@example.org")
LINE
cat > https_link.txt <<'LINE'
Game::OpenPopUp("popup_messagebox", "Your level is shared: click here to see it.", "Game::OpenPopUp(popup_offline)", "Shared", "https://example.org/level/7")
LINE
cat > file_link.txt <<'LINE'
Game::OpenPopUp("popup_messagebox", "Click here for the file.", "Game::OpenPopUp(popup_offline)", "A file", "file:///etc/passwd")
LINE

# A window, not the whole screen; the player has not chosen to play offline.
options_file="$user_folder/data/dev/gameoptions.xml"
game_options fullscreen=0 showWelcomeMessage=0 playOffline=0

start_game 450
to_main_menu

# How often the pop-up handler had finished when the last box came.
closed=0
# Waits until the pop-up handler has finished once more.
expect_closed() {
  wait_until 300 more_lines "Pop-ups closed" "$closed" || fail "$1 did not close"
}

# Opens a box by the action (its remaining arguments), keeps its picture,
# checks there is ink where its texts are.
open_box() {
  local name="$1" x="$2" y="$3" w="$4" h="$5"
  shift 5
  next_box "$@"
  closed="$(log_count "Pop-ups closed")"
  keep_shot "$name"
  [ "$(ink_in "$name" "$x" "$y" "$w" "$h")" -gt 100 ] || fail "$name shows no text at $x,$y $w x $h"
}

# The main menu's Log in: the login box.
next_box hand_click 840 45
grep -qF "Pop-up asked for: popup_login" "$log" || fail "Log in opened no login box"
# Its Log in with nothing typed: a message box (251, 250), its button at
# (208, 124) 109 x 43, which brings the login box back.
logins="$(log_count "Pop-up asked for: popup_login")"
open_box message_box 299 276 424 100 hand_click 653 487
grep -qF "Message box: Error: - Please enter an e-mail address." "$log" || fail "the login box's Log in showed no message"
next_box hand_click 513 395
more_lines "Pop-up asked for: popup_login" "$logins" || fail "the message box's button did not bring the login box back"

# The login box's Play offline: the offline box (276, 250); tick "always
# offline", play offline.
open_box offline_box 340 301 365 90 hand_click 405 487
grep -qF "Pop-up asked for: popup_offline" "$log" || fail "Play offline opened no offline box"
hand_click 362 448
keep_shot offline_ticked
hand_click 640 482
expect_closed "the offline box"

open_box connecting_box 367 301 344 63 hand_key F2
# No controls: Escape closes it once it has stopped sliding (a busy
# machine slides slowly, so Escape is pressed again until it has gone).
for _ in 1 2 3 4 5; do
  hand_key Escape
  wait_until 30 more_lines "Pop-ups closed" "$closed" && break
done
expect_closed "the connecting box"

# The time played: a message box with the play time.
open_box time_played 299 276 424 100 hand_key F8
hand_click 513 395
expect_closed "the time-played box"

# The new-star box: its OK button.
open_box new_star_box 423 301 315 63 hand_key F4
hand_click 513 395
expect_closed "the new-star box"

# A message box with an https link: clicking its text opens the link, and
# its command (which would open the offline box) does not run.
open_box message_https 299 276 424 100 hand_key F1
hand_click 511 330
expect_closed "the message box with an https link"
wait_until 300 grep -qxF "https://example.org/level/7" "$work/opened" || fail "the https link was not opened"

# A "file:" link opens nothing; the box still closes, its command not run.
open_box message_file 299 276 424 100 hand_key F3
hand_click 511 330
expect_closed "the message box with a file link"
[ "$(grep -c . "$work/opened")" = "1" ] || fail "something more was opened: $(cat "$work/opened")"
grep -q "file:///etc/passwd" "$log" || fail "the refused link left no log line"

# The credits: Options, then its Credits. The log names each card as it
# comes; the first card is kept as a picture. After the last card the
# options box comes back, and its Close ends the pop-ups.
options="$(log_count "Pop-up asked for: popup_options")"
next_box hand_click 535 570
more_lines "Pop-up asked for: popup_options" "$options" || fail "Options opened no options box"
hand_click 377 581
wait_log "Slide show: data/gfx/credits/credits_01.xml" 300 || fail "Credits did not start the slide show"
keep_shot slide_1
[ "$(ink_in slide_1 250 220 520 320)" -gt 1000 ] || fail "the first card shows nothing"
wait_until 600 more_lines "Pop-up asked for: popup_options" "$((options + 1))" || fail "the options box did not come back after the credits"
first_missing_line "$log" "(d) Slide show: data/gfx/credits/credits_01.xml" "(d) Slide show: data/gfx/credits/credits_02.xml" \
  "(d) Slide show: data/gfx/credits/credits_03.xml" "(d) Pop-up asked for: popup_options" > /dev/null || fail "the cards did not come in order before the options came back"
back="$(grep -nF "Pop-up asked for: popup_options" "$log" | sed -n "$((options + 2))p" | cut -d: -f1)"
wait_until 600 logged_after "$back" "Pop-up in place" || fail "the options box did not come to its place after the credits"
closed="$(log_count "Pop-ups closed")"
sleep 0.8
hand_click 656 581
expect_closed "the options box after the credits"

# The main menu's Quit.
settled_snapshot before_quit
hand_click 535 695
wait_log "CQuilloMainMenuTask - leaving: Quit()" || fail "Quit did not end the game"
program_end "Quit"
[ "$(python3 -c 'import sys, xml.etree.ElementTree as t; print(t.parse(sys.argv[1]).getroot().findtext("playOffline", "").strip())' "$options_file")" = "1" ] || fail "playOffline was not kept: $(cat "$options_file")"
# Only the offline box's button changed the option, and no command of a
# message box with a link ran: no offline box was opened by them.
exit 0
