#!/usr/bin/env bash
# The small pop-up boxes and the slide show in the real program, on a
# virtual display driven by xdotool at a person's pace. Keys of the test's
# start script send the pop-up lines (through little scripts, so that texts
# can be quoted); a fake "xdg-open" first on PATH notes what it is asked to
# open.
#
# - Each box is kept as a picture once it has slid in; a click on its button
#   closes it: it slides out and the pop-up handler finishes ("Pop-ups
#   closed" in the log).
# - A message box with an https link opens it through the fake when its text
#   is clicked; one with a "file:" link opens nothing and says so in the log.
# - The offline box with "always offline" ticked keeps playOffline at exit.
# - The slide show names each card in the log as it comes (the first is kept
#   as a picture); it closes itself after the last one.
#
#   popup_boxes.sh <quillo> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

program="$1"
preload="$2"
probe="$3"
repo="$4"
artefacts="$5"

source "$repo/tests/e2e/e2e_lib.sh"
play_setup popup_boxes "$probe" "$@"
cp -R "$repo/data" "$run_dir/data"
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
cat > message.txt <<'LINE'
Game::OpenPopUp("popup_messagebox", "Could not reach the server.", "", "Sorry")
LINE
cat > connecting.txt <<'LINE'
Game::OpenPopUp("popup_connecting", "Connecting...", "player@example.org")
LINE
cat > https_link.txt <<'LINE'
Game::OpenPopUp("popup_messagebox", "Your level is shared: click here to see it.", "Game::OpenPopUp(popup_offline)", "Shared", "https://example.org/level/7")
LINE
cat > file_link.txt <<'LINE'
Game::OpenPopUp("popup_messagebox", "Click here for the file.", "Game::OpenPopUp(popup_offline)", "A file", "file:///etc/passwd")
LINE
cat > slides.txt <<'LINE'
Game::OpenPopUp("popup_slideshow", "data/e2e_slides.xml")
LINE
# The credits' cards, the first long enough to be caught by a snapshot.
cat > data/e2e_slides.xml <<'SHOW'
<SlideShow>
  <CommandAtEnd>Game::ClosePopUp()</CommandAtEnd>
  <Slide filename="data/gfx/credits/credits_01.xml" wait_time="5000"/>
  <Slide filename="data/gfx/credits/credits_02.xml" wait_time="5000"/>
  <Slide filename="data/gfx/credits/credits_03.xml" wait_time="5000"/>
</SlideShow>
SHOW

cat > autoexec.txt <<'SCRIPT'
setfocuslose(0)
taskload(opengl)
taskload(sdl_mixer)
starttask(window, Window, 1000, 1024, 768, 0, 0, 0, "QuillomatPopUpBoxes")
starttask(event, Event, 10)
starttask(keyboard, Keys, 20)
starttask(mouse, Mouse, 30)
starttask(ui, UI, 40)
starttask(audio, Audio, 80)
starttask(gfx, Gfx, 900)
starttask(quillo, Game, 100)
Game::ApplyGameOptions()
Keys::Bind(f1, "load(message.txt)", 4)
Keys::Bind(f2, "load(connecting.txt)", 4)
Keys::Bind(f3, "Game::OpenPopUp(popup_offline)", 4)
Keys::Bind(f4, "Game::OpenPopUp(popup_newstarbox)", 4)
Keys::Bind(f5, "load(https_link.txt)", 4)
Keys::Bind(f6, "load(file_link.txt)", 4)
Keys::Bind(f7, "Game::OpenPopUp(popup_timeplayed)", 4)
Keys::Bind(f8, "load(slides.txt)", 4)
Keys::Bind(f9, "Game::ClosePopUp()", 4)
Keys::Bind(escape, "Game::EscPressed()", 4)
Keys::Bind(return, "Game::EnterPressed()", 4)
Keys::Bind(f12, "quit()", 4)
SCRIPT

options_file="$user_folder/data/dev/gameoptions.xml"
# A window, not the whole screen.
mkdir -p "$user_folder/data/dev"
printf '<GameOptions>\n  <fullscreen>0</fullscreen>\n</GameOptions>\n' > "$options_file"

start_program 450
# The start script sets the window's mode again from the options: the
# window is looked up once that is done, as it may be replaced until then.
wait_until 600 grep -qs "Reloading CGlobalOptions done" "$log" || fail "the options were never read"
sleep 2
window="$(wait_window QuillomatPopUpBoxes)" || fail "the window did not appear"

# Answers 0 when the log holds the line more than the given number of times.

closed=0
# Waits until the pop-up handler has finished once more.
expect_closed() {
  closed=$((closed + 1))
  wait_until 300 more_lines "Pop-ups closed" "$((closed - 1))" || fail "$1 did not close"
}

# Opens a box, keeps its picture, checks there is ink where its texts are.
open_box() {
  local name="$1" keyname="$2" x="$3" y="$4" w="$5" h="$6"
  next_box hand_key "$keyname"
  keep_shot "$name"
  [ "$(ink_in "$name" "$x" "$y" "$w" "$h")" -gt 100 ] || fail "$name shows no text at $x,$y $w x $h"
}

# The message box (251, 250), its button at (208, 124) 109 x 43.
open_box message_box F1 299 276 424 100
hand_click 513 395
expect_closed "the message box"

open_box connecting_box F2 367 301 344 63
# No controls: Escape closes it once it has stopped sliding (a busy
# machine slides slowly, so Escape is pressed again until it has gone).
for _ in 1 2 3 4 5; do
  hand_key Escape
  wait_until 30 more_lines "Pop-ups closed" "$closed" && break
done
expect_closed "the connecting box"

# The time played: a message box with the play time.
open_box time_played F7 299 276 424 100
hand_click 513 395
expect_closed "the time-played box"

# The new-star box: its OK button.
open_box new_star_box F4 423 301 315 63
hand_click 513 395
expect_closed "the new-star box"

# The offline box (276, 250): tick "always offline", play offline.
open_box offline_box F3 340 301 365 90
hand_click 362 448
keep_shot offline_ticked
hand_click 640 482
expect_closed "the offline box"

# A message box with an https link: clicking its text opens the link, and
# its command (which would open the offline box) does not run.
open_box message_https F5 299 276 424 100
hand_click 511 330
expect_closed "the message box with an https link"
wait_until 50 grep -qxF "https://example.org/level/7" "$work/opened" || fail "the https link was not opened"

# A "file:" link opens nothing; the box still closes, its command not run.
open_box message_file F6 299 276 424 100
hand_click 511 330
expect_closed "the message box with a file link"
[ "$(grep -c . "$work/opened")" = "1" ] || fail "something more was opened: $(cat "$work/opened")"
grep -q "file:///etc/passwd" "$log" || fail "the refused link left no log line"

# The slide show: each card in turn, then it closes by itself. The log
# names each card as it comes; the first card is kept as a picture.
hand_key F8
wait_log "Slide show: data/gfx/credits/credits_01.xml" 300 || fail "the slide show did not start"
keep_shot slide_1
[ "$(ink_in slide_1 250 220 520 320)" -gt 1000 ] || fail "the first card shows nothing"
expect_closed "the slide show"
first_missing_line "$log" "(d) Slide show: data/gfx/credits/credits_01.xml" "(d) Slide show: data/gfx/credits/credits_02.xml" \
  "(d) Slide show: data/gfx/credits/credits_03.xml" "(d) Pop-ups closed" > /dev/null || fail "the cards did not come in order before the show closed"

hand_key F12
wait "$runner"
code=$?
runner=""
[ "$code" -eq 0 ] || fail "the program ended with $code"
[ "$(python3 -c 'import sys, xml.etree.ElementTree as t; print(t.parse(sys.argv[1]).getroot().findtext("playOffline", "").strip())' "$options_file")" = "1" ] || fail "playOffline was not kept: $(cat "$options_file")"
# Only the offline box's button changed the option, and no command of a
# message box with a link ran: no offline box was opened by them.
exit 0
