#!/usr/bin/env bash
# A tour of every control a player reaches, in the game as it ships: the
# repository's own start script and data, a new player's home, a virtual
# display, the mouse and the keys through xdotool at a person's pace. Each
# click and key is checked for what its label says (a log line, a box, a
# screen, a file), and a run logs no error line ("<!> ") but the empty level
# editor's own "couldn't find any reference to the ball".
#
# The tour comes in two parts, run as two tests:
#   menus   the welcome offer and its sign-up box, the logo, the main menu
#           (Options with Credits, Shared levels, Log in with its boxes, Load
#           Level with its strip), a level (Space, F7 and Escape's in-game
#           menu: Options with Credits, Restart Level, Close, End Level,
#           Quit to Menu), New Game, the island map (a level's solutions
#           window, the next level, the map's menu: Options with Credits,
#           Clear Maps, Close, Quit to Menu), Continue and Quit
#   editor  the sign-up box's Skip, the main menu's Level Editor, every key
#           of the editor (O, T, W, P, F, B, C, Ctrl+Z, Ctrl+Y, F7, F5,
#           Space, Escape, Ctrl+S with its save box, F6 and back), its menu
#           (Close, Clear Level, Load Level, Save Level, Upload Level,
#           Options, Quit to Menu) and Quit
# The snapshots are kept as PNG pictures in the artefact folder.
#
#   tour_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder> <menus|editor>
set -uo pipefail

part="$6"

source "$4/tests/e2e/e2e_lib.sh"
play_script "tour_$part" "$@"
need_tools identify convert
fail() { save_shots; e2e_fail "tour_$part" "$*"; }
shipped_game

# The action (its remaining arguments) leaves one more log line holding the
# text; "what" names the control in the failure message.
expect_line() {
  local what="$1" text="$2" before
  shift 2
  before="$(log_count "$text")"
  echo "[$SECONDS s] $what"
  "$@"
  wait_more "$text" "$before" 1200 || fail "$what did not log \"$text\""
}


# The action opens the named pop-up box and it comes to its place.
expect_box() {
  local what="$1" box="$2" before
  shift 2
  before="$(log_count "Pop-up in place")"
  expect_line "$what" "Pop-up asked for: $box" "$@"
  wait_more "Pop-up in place" "$before" 1200 || fail "the box $box did not come to its place after $what"
  sleep 0.6
}

# The action opens a message box with the text, and it comes to its place:
# Return pressed while it still slides in is taken by nothing.
expect_message() {
  local what="$1" text="$2" before
  shift 2
  before="$(log_count "Pop-up in place")"
  expect_line "$what" "Message box: $text" "$@"
  wait_more "Pop-up in place" "$before" 1200 || fail "the message box did not come to its place after $what"
  sleep 0.6
}

# Credits on the options box shown over a menu: each of the three cards is
# kept as it shows ("<name>_<card>"), Escape on the last one brings the
# options back, and every card is drawn whole over the menu it came from:
# the snapshot shows each opaque pixel of the card's picture in its own
# colour, none of the menu's rows, tabs or labels. A card shows for three
# and a half seconds by the clock, also on a busy machine: its snapshot is
# taken as it comes, and the pictures are written after the Escape, which
# must come before the show ends by itself.
credits_over() {
  local name="$1" card
  local -a before
  for card in 1 2 3; do before[$card]="$(log_count "Slide show: data/gfx/credits/credits_0$card.xml")"; done
  expect_line "Credits over $2" "Slide show: data/gfx/credits/credits_01.xml" hand_click 377 581
  for card in 1 2 3; do
    wait_more "Slide show: data/gfx/credits/credits_0$card.xml" "${before[$card]}" 1200 || fail "the credits over $2 did not show card $card"
    rm -f "$run_dir/shot_${name}_$card.rgba"
    snapshot "${name}_$card"
  done
  expect_box "Escape on the credits over $2" popup_options hand_key Escape
  for card in 1 2 3; do keep "${name}_$card"; done
  python3 - "$run_dir" "$repo" "$name" <<'CARDS' || fail "the credits' cards are not drawn whole over $2"
import sys
import xml.etree.ElementTree as ET

from snapshots import covered_pixels, picture, read_snapshot

folder, repo, name = sys.argv[1:4]
errors = []
for card in (1, 2, 3):
    sprite = ET.parse(f"{repo}/data/gfx/credits/credits_0{card}.xml").getroot()
    rect = sprite.find("ImageRect")
    covered = covered_pixels(read_snapshot(f"{folder}/shot_{name}_{card}.rgba"),
                             picture(f"{repo}/{sprite.find('ImageFilename').text.strip()}"),
                             int(rect.get("x")), int(rect.get("y")))
    if covered > 100:
        errors.append(f"{name}_{card}: {covered} pixels of the card show something else over it")
print("\n".join(errors))
sys.exit(1 if errors else 0)
CARDS
}

# The action closes the pause menu, which leaves its line; the menu goes
# 0.8 s after it began to close, by the game's clock, and an Escape before
# that takes nothing: the step waits until it has gone, which a busy
# machine's slow frames put off.
menu_closes() {
  local what="$1" line="$2" gone
  shift 2
  gone="$(log_count "CQuilloTask - the menu is gone")"
  expect_line "$what" "$line" "$@"
  wait_more "CQuilloTask - the menu is gone" "$gone" 1200 || fail "the pause menu did not go after $what"
  sleep 0.5
}

# How many pixels of the rectangle differ between two snapshots: every
# pixel, so that a line of one pixel shows.
changed() {
  python3 - "$run_dir/shot_$1.rgba" "$run_dir/shot_$2.rgba" "$3" "$4" "$5" "$6" <<'CHANGED'
import sys
from snapshots import read_snapshot
(width, _, a), (_, _, b) = read_snapshot(sys.argv[1]), read_snapshot(sys.argv[2])
x0, y0, w, h = map(int, sys.argv[3:7])
count = 0
for y in range(y0, y0 + h):
    start, end = (y * width + x0) * 4, (y * width + x0 + w) * 4
    row_a, row_b = a[start:end], b[start:end]
    if row_a == row_b:
        continue
    count += sum(1 for i in range(0, end - start, 4)
                 if abs(row_a[i] - row_b[i]) + abs(row_a[i + 1] - row_b[i + 1]) + abs(row_a[i + 2] - row_b[i + 2]) > 40)
print(count)
CHANGED
}

# The rectangle differs (more than $7 samples) or not (fewer than $7)
# between two snapshots.
expect_changed() {
  local n
  n="$(changed "$1" "$2" "$3" "$4" "$5" "$6")" || fail "no comparison of $1 and $2"
  [ "$n" -gt "$7" ] || fail "$8 ($n samples of $1 and $2 differ)"
}
# expect_same takes snapshot $2 again, for up to 15 s, while the rectangle
# still differs: a toolbar sliding back or a strip scrolling back comes to
# rest at its own pace on a busy machine.
expect_same() {
  local n
  for _ in $(seq 1 30); do
    n="$(changed "$1" "$2" "$3" "$4" "$5" "$6")" || fail "no comparison of $1 and $2"
    [ "$n" -lt "$7" ] && return 0
    sleep 0.5
    rm -f "$run_dir/shot_$2.rgba"
    snapshot "$2"
  done
  fail "$8 ($n samples of $1 and $2 differ)"
}

# The main menu's buttons (their middles), as a person finds them.
continue_y=378
new_game_y=443
editor_y=503
options_y=570
load_level_y=633
quit_y=695
menu_x=535

# The pause menus' rows and their Close button.
pause_x=511
close_x=656
close_y=592

# No error line but the empty editor's own.
check_errors() {
  python3 - "$log" <<'ERRORS' || fail "the run logged error lines"
import sys
allowed = "couldn't find any reference to the ball"
bad = [line for line in open(sys.argv[1], errors="replace").read().splitlines()
       if line.startswith("<!> ") and allowed not in line]
if bad:
    print("error lines:\n  " + "\n  ".join(bad[:20]))
    sys.exit(1)
ERRORS
}

quit_game() {
  settled_snapshot before_quit
  expect_line "Quit" "CQuilloMainMenuTask - leaving: Quit()" hand_click "$menu_x" "$quit_y"
  program_end "Quit"
  check_errors
}

# Under a loaded machine a part takes up to ten minutes: the program lives
# nearly as long as the test may run.
start_game 1150
wait_log "CQuilloMainMenuTask - welcome offer" || fail "no welcome offer at the first start"
settled_snapshot welcome
keep welcome

tour_menus() {
  # --- the welcome offer's sign-up box ----------------------------------
  expect_message "the sign-up box's Submit" "Error: - Please enter an e-mail address." hand_click 951 662
  keep_shot signup_error
  expect_box "Return on the message box" popup_register hand_key Return
  # Without a service the terms of use show the offline box, as logging in
  # does; its Play offline declines the offer: the welcome picture, whose
  # text points at the sign-up box on its right, goes with the box, and the
  # logo comes as after Skip for now.
  expect_box "the terms of use" popup_offline hand_click 800 608
  keep_shot offline_over_welcome
  expect_line "the offline box's Play offline" "CQuilloMainMenuTask - logo" hand_click 638 485
  settled_snapshot after_play_offline
  keep after_play_offline
  # The welcome picture's text fills the left half of the screen.
  expect_changed welcome after_play_offline 40 100 440 560 20000 \
    "the welcome picture stayed after Play offline, pointing at a sign-up box that went"
  to_main_menu menu
  keep menu

  # --- Options and Credits ----------------------------------------------
  expect_box "Options" popup_options hand_click "$menu_x" "$options_y"
  keep_shot options
  expect_line "the options' Close" "Pop-ups closed" hand_click 656 581
  expect_box "Options" popup_options hand_click "$menu_x" "$options_y"
  # One Escape answers one box: the credits end and the options come back.
  credits_over credits "the main menu"
  keep_shot options_after_credits
  expect_line "the options' Close after the credits" "Pop-ups closed" hand_click 656 581

  # --- the online service: Shared levels and Log in -----------------------
  expect_box "Shared levels" popup_offline hand_click 178 720
  keep_shot shared_levels
  expect_line "the offline box's Play offline" "Pop-ups closed" hand_click 638 485
  expect_box "Log in" popup_login hand_click 840 45
  keep_shot login
  expect_message "the login box's Log in with nothing typed" "Error: - Please enter an e-mail address." hand_click 653 487
  expect_box "Return on the message box" popup_login hand_key Return
  expect_box "Trouble signing in?" popup_offline hand_click 443 443
  expect_box "the offline box's Cancel" popup_login hand_click 500 485
  # Typed into the inputs, Return is the input's own and logs in.
  hand_click 422 377
  hand_type "ann@example.org"
  hand_click 600 377
  hand_type "secret"
  expect_box "Return in the password input" popup_offline hand_key Return
  grep -qF "CWebInterface::Login - no level-sharing service is configured" "$log" || fail "Return did not log in"
  keep_shot offline
  expect_box "the offline box's Cancel" popup_login hand_click 500 485
  expect_box "Register" popup_register hand_click 540 487
  keep_shot register
  expect_box "the sign-up box's Skip" popup_login hand_click 555 541
  expect_box "Play offline" popup_offline hand_click 405 487
  expect_line "the offline box's Play offline" "Pop-ups closed" hand_click 638 485

  # --- Load Level: its strip, arrows and Back -----------------------------
  expect_line "Load Level" "CQuilloMainMenuTask - load-level menu" hand_click "$menu_x" "$load_level_y"
  settled_snapshot strip
  keep strip
  # The strip moves by one button at an arrow's click.
  hand_click 972 537
  sleep 1
  snapshot strip_right
  expect_changed strip strip_right 90 600 930 120 200 "the right arrow did not move the strip"
  hand_click 48 537
  sleep 1
  snapshot strip_left
  expect_same strip strip_left 90 600 930 120 40 "the left arrow did not move the strip back"
  # The main menu's sky, even while it fades in, where the strip has paper.
  hand_click 90 150
  sleep 1.5
  snapshot back_to_menu
  expect_changed strip back_to_menu 0 0 1024 300 500 "Back did not leave the strip"
  first="$(level_file 1)"
  expect_line "Load Level" "CQuilloMainMenuTask - load-level menu" hand_click "$menu_x" "$load_level_y"
  settled_snapshot strip_again
  expect_line "the strip's level 1" "Loaded level: $first" hand_click 146 662

  # --- a level: Space, F7 and the in-game menu -------------------------
  sleep 4
  xdotool mousemove --window "$window" 700 300
  keep_shot level
  expect_line "Space" "Loaded level: $first" hand_key space
  sleep 2
  snapshot f7_off
  hand_key F7
  snapshot f7_on
  # Below the tutorial's page, which may come meanwhile.
  expect_changed f7_off f7_on 0 240 1024 528 40 "F7 showed no collision shapes"
  keep f7_on
  hand_key F7
  sleep 1
  expect_line "Escape in a level" "CGameMenu - open" hand_key Escape
  pause_menu_in_place menu_probe || fail "the menu in the level did not come to rest"
  keep_shot level_menu
  expect_box "the in-game Options" popup_options hand_click "$pause_x" 344
  credits_over credits_level "the in-game menu"
  expect_line "the options' Close" "Pop-ups closed" hand_click 656 581
  menu_closes "Restart Level" "Loaded level: $first" hand_click "$pause_x" 294
  expect_line "Escape in a level" "CGameMenu - open" hand_key Escape
  pause_menu_in_place menu_probe || fail "the menu in the level did not come to rest"
  menu_closes "the in-game Close" "CGameMenu - closing" hand_click "$close_x" "$close_y"
  expect_line "Escape in a level" "CGameMenu - open" hand_key Escape
  pause_menu_in_place menu_probe || fail "the menu in the level did not come to rest"
  expect_line "Quit to Menu" "CQuilloTask - Game::StartSubTask( Menu )" hand_click "$pause_x" 494
  wait_more "CQuilloMainMenuTask - menu" 1 || fail "Quit to Menu did not show the main menu"

  # --- New Game, a won level and the island map ---------------------------
  settled_snapshot menu_before_new_game
  expect_line "New Game" "CQuilloMainMenuTask - leaving: Game::StartSubTask( Game, " hand_click "$menu_x" "$new_game_y"
  wait_more "Loaded level: $first" 3 || fail "New Game did not start the first level"
  sleep 6
  # A box over the ball, a little to its left: it falls and pushes the ball
  # down to the star.
  hand_stroke 214 411 259 411 259 456 214 456 214 414
  wait_log "CLevelMapWidget::DoStarAnimation - called" || fail "the map did not follow the won level"
  sleep 4
  keep_shot map
  read -r bx by < <(map_ball map) || fail "no map ball after the level"
  placed="$(log_count "Pop-up in place")"
  expect_line "the won level's box" "Solutions for << $first" hand_click "$bx" "$((by + 14))"
  # Escape takes no window that still slides in.
  wait_more "Pop-up in place" "$placed" 1200 || fail "the solutions window did not come to its place"
  sleep 1
  keep_shot solutions
  expect_line "Escape on the solutions window" "Map pop-up closed" hand_key Escape
  sleep 1
  expect_line "Escape on the map" "CGameMenu - open" hand_key Escape
  pause_menu_in_place menu_probe || fail "the menu on the map did not come to rest"
  keep_shot map_menu
  expect_box "the map's Options" popup_options hand_click "$pause_x" 344
  credits_over credits_map "the map's menu"
  expect_line "the options' Close" "Pop-ups closed" hand_click 656 581
  menu_closes "Clear Maps" "CGameMenu - closing" hand_click "$pause_x" 419
  expect_line "Escape on the map" "CGameMenu - open" hand_key Escape
  pause_menu_in_place menu_probe || fail "the menu on the map did not come to rest"
  menu_closes "the map's Close" "CGameMenu - closing" hand_click "$close_x" "$close_y"
  # The next level lies 180 pixels right of and 60 above the first.
  second="$(level_file 2)"
  hand_glide "$bx" "$((by + 14))" "$((bx + 180))" "$((by + 14 - 60))"
  sleep 1
  expect_line "the next level's box" "Loaded level: $second" xdotool click 1
  sleep 4
  expect_line "Escape in a level" "CGameMenu - open" hand_key Escape
  pause_menu_in_place menu_probe || fail "the menu in the level did not come to rest"
  keep_shot level_menu_with_stars
  menu_closes "End Level" "CQuilloTask - island map at: $second" hand_click "$pause_x" 444
  sleep 2.5
  expect_line "Escape on the map" "CGameMenu - open" hand_key Escape
  pause_menu_in_place menu_probe || fail "the menu on the map did not come to rest"
  expect_line "the map's Quit to Menu" "CQuilloTask - Game::StartSubTask( Menu )" hand_click "$pause_x" 494
  wait_more "CQuilloMainMenuTask - menu" 2 || fail "Quit to Menu did not show the main menu"
  settled_snapshot menu_with_continue
  keep menu_with_continue
  # The menu with Continue has one row more, laid deeper than the first's.
  expect_box "Options" popup_options hand_click "$menu_x" "$options_y"
  credits_over credits_with_continue "the main menu with Continue"
  expect_line "the options' Close" "Pop-ups closed" hand_click 656 581
  expect_line "Continue" 'CQuilloMainMenuTask - leaving: Game::StartSubTask( Game, "?open_map?");' hand_click "$menu_x" "$continue_y"
  settled_snapshot continued
  keep continued
  expect_line "Escape on the map" "CGameMenu - open" hand_key Escape
  pause_menu_in_place menu_probe || fail "the menu on the map did not come to rest"
  expect_line "the map's Quit to Menu" "CQuilloTask - Game::StartSubTask( Menu )" hand_click "$pause_x" 494
  wait_more "CQuilloMainMenuTask - menu" 3 || fail "Quit to Menu did not show the main menu"
  continue_y=378
  new_game_y=443
}

# The texts of a level picture's text chunks, as one text.
level_xml() {
  python3 - "$1" <<'TEXTS'
import struct, sys, zlib
data = open(sys.argv[1], "rb").read()
at, texts = 8, []
while at + 8 <= len(data):
    size, kind = struct.unpack(">I4s", data[at:at + 8])
    body = data[at + 8:at + 8 + size]
    if kind == b"tEXt":
        texts.append(body.split(b"\0", 1)[1])
    elif kind == b"zTXt":
        texts.append(zlib.decompress(body.split(b"\0", 1)[1][1:]))
    elif kind == b"iTXt":
        key, rest = body.split(b"\0", 1)
        compressed = rest[0]
        text = rest[2:].split(b"\0", 2)[2]
        texts.append(zlib.decompress(text) if compressed else text)
    at += 12 + size
print(b"\n".join(texts).decode("utf-8", "replace"))
TEXTS
}

# The pencil's colour shows the drawing colour: snapshots until the area
# under the pointer differs from the snapshot $1 ($2 tries of C).
colour_changes() {
  local i
  for i in $(seq 1 "$2"); do
    hand_key c
    rm -f "$run_dir/shot_colour.rgba"
    snapshot colour
    [ "$(changed "$1" colour 500 380 120 120)" -gt 10 ] && return 0
  done
  return 1
}

# Escape in the editor brings its menu, which is clicked once it has come to
# rest (snapshot $1), as the pause menus are: a second and a half is not
# enough on a busy machine.
editor_menu() {
  local menus
  menus="$(log_count "CEditorMenu - in place")"
  hand_key Escape
  wait_more "CEditorMenu - in place" "$menus" 1200 || fail "Escape did not open the editor's menu"
  pause_menu_in_place "$1" editor || fail "the editor's menu did not come to rest"
}

tour_editor() {
  expect_line "the sign-up box's Skip" "CQuilloMainMenuTask - logo" hand_click 833 662
  to_main_menu menu
  expect_line "Level Editor" 'CQuilloMainMenuTask - leaving: Game::StartSubTask( Editor, "data/editor/empty_level.xml" );' \
    hand_click "$menu_x" "$editor_y"
  wait_log "UndoQueue size: 0" || fail "the editor did not open its level"
  sleep 2
  xdotool mousemove --window "$window" 200 200
  keep_shot editor

  # --- the keys that put things at the pointer ----------------------------
  expect_line "O" "UndoQueue size: 1" hand_key o
  xdotool mousemove --window "$window" 700 450
  expect_line "T" "UndoQueue size: 2" hand_key t
  snapshot star_in
  hand_key ctrl+z
  snapshot star_undone
  expect_changed star_in star_undone 660 410 80 80 20 "Ctrl+Z did not take the star away"
  hand_key ctrl+y
  snapshot star_redone
  expect_changed star_undone star_redone 660 410 80 80 20 "Ctrl+Y did not bring the star back"

  # --- F static, B background, C colour -----------------------------------
  hand_key f
  expect_line "a stroke with F" "UndoQueue size: 3" hand_stroke 150 300 300 345 450 390
  hand_key f
  expect_line "a stroke" "UndoQueue size: 4" hand_stroke 600 200 650 200 650 250 600 250 600 203
  hand_key b
  hand_stroke 780 150 830 130 880 150 930 130
  hand_key b
  xdotool mousemove --window "$window" 560 440
  sleep 0.5
  snapshot colour_before
  colour_changes colour_before 6 || fail "C did not change the drawing colour"
  keep colour
  xdotool mousemove --window "$window" 300 345
  expect_line "W" "UndoQueue size: " hand_key w
  xdotool mousemove --window "$window" 400 375
  expect_line "P" "UndoQueue size: " hand_key p
  keep_shot built

  # --- F7 and the test run: F5, Space, Escape -----------------------------
  snapshot before_run
  expect_line "F5" "Resetting reset positions" hand_key F5
  sleep 3
  keep_shot test_run
  expect_changed before_run test_run 0 660 1024 108 200 "F5 did not start a test run"
  # The collision shapes show over the ground at the bottom left, where
  # nothing of the run moves: more changes there than the run's own.
  snapshot run_a
  sleep 0.4
  snapshot run_b
  hand_key F7
  snapshot f7_on
  moved="$(changed run_a run_b 0 600 500 160)" || fail "no comparison of the run"
  expect_changed run_b f7_on 0 600 500 160 "$((moved + 10))" "F7 showed no collision shapes in the test run"
  keep f7_on
  hand_key F7
  expect_line "Space in the test run" "Resetting reset positions" hand_key space
  hand_key Escape
  sleep 1
  snapshot after_run
  expect_same before_run after_run 60 670 400 90 40 "Escape did not end the test run"

  # --- Ctrl+S: the save box for a new level, then in place ------------------
  saved="$XDG_DOCUMENTS_DIR/Quillomat/My Levels/tour level.png"
  expect_line "Ctrl+S on a new level" "SaveFileDialog" hand_key ctrl+s
  sleep 1.5
  keep_shot save_box
  hand_type "tour level"
  gone="$(log_count "CLevelEditorTask - the menu is gone")"
  hand_key Return
  wait_until 300 test -s "$saved" || fail "the save box did not save $saved"
  # The menu that held the save box slides away before the editor takes
  # Escape again.
  wait_more "CLevelEditorTask - the menu is gone" "$gone" 1200 || fail "the save box's menu did not go"
  level_xml "$saved" > "$work/saved.xml" || fail "no level in $saved"
  cp "$work/saved.xml" "$artefacts/saved_level.xml"
  python3 - "$work/saved.xml" "$run_dir/data/editor/empty_level.xml" <<'SAVED' || fail "the saved level lacks what the keys made"
import re, sys
saved, empty = (open(f, errors="replace").read() for f in sys.argv[1:3])
def count(text, tag):
    return len(re.findall(r"<%s\b" % tag, text))
errors = []
for tag in ("Collectable", "WallPin"):
    if count(saved, tag) != 1:
        errors.append("%d %s, one expected" % (count(saved, tag), tag))
background = lambda text: len(re.findall(r"<DrawData\s", text.split("</Background>")[0]))
if background(saved) != background(empty) + 1:
    errors.append("background drawings %d, %d expected" % (background(saved), background(empty) + 1))
# O put the ball; the stroke drawn with F is static (no density), the
# other one falls.
bodies = re.findall(r"<Body\b.*?</Body>", saved, re.S)
if sum(1 for body in bodies if "<GameSpecificData>da_ball<" in body) != 1:
    errors.append("no ball")
drawn = sorted(float(re.search(r"<Density>([^<]*)", body).group(1)) for body in bodies
               if not re.search(r"<GameSpecificData>[^<]+<", body))
if len(drawn) != 2 or drawn[0] != 0 or drawn[1] <= 0:
    errors.append("the drawn bodies' densities are %s, one static and one not expected" % drawn)
print("\n".join(errors))
sys.exit(1 if errors else 0)
SAVED
  touch -d '2000-01-01' "$saved"
  dialogs="$(log_count "SaveFileDialog")"
  hand_key ctrl+s
  wait_until 300 test "$saved" -nt "$work/saved.xml" || fail "Ctrl+S did not save the player's level in place"
  [ "$(log_count "SaveFileDialog")" = "$dialogs" ] || fail "Ctrl+S asked for a name again"

  # --- the editor's menu ----------------------------------------------------
  editor_menu editor_menu
  keep editor_menu
  expect_box "the editor's Options" popup_options hand_click "$pause_x" 494
  expect_line "the options' Close" "Pop-ups closed" hand_click 656 581
  placed="$(log_count "Pop-up in place")"
  expect_line "Upload Level" "no level-sharing service is configured" hand_click "$pause_x" 394
  wait_log "Pop-up asked for: popup_offline" || fail "Upload Level showed no offline box"
  wait_more "Pop-up in place" "$placed" 1200 || fail "the offline box did not come to its place after Upload Level"
  sleep 0.6
  # The box came over the menu, which stays once the box is closed.
  expect_line "the offline box's Play offline" "Pop-ups closed" hand_click 638 485
  sleep 1.5
  expect_line "Save Level" "SaveFileDialog" hand_click "$pause_x" 344
  sleep 1
  hand_key Escape
  expect_line "Load Level" "OpenFileDialog" hand_click "$pause_x" 294
  sleep 1.5
  keep_shot load_box
  hand_key Escape
  hand_click "$close_x" "$close_y"
  sleep 1

  # --- F6: the level in the game and back -----------------------------------
  expect_line "F6 in the editor" "Loaded level: $saved" hand_key F6
  sleep 3
  keep_shot played
  expect_line "F6 in the game" "UndoQueue size: 0" hand_key F6
  sleep 2

  # --- Clear Level and Quit to Menu -----------------------------------------
  editor_menu before_clear
  gone="$(log_count "CLevelEditorTask - the menu is gone")"
  hand_click "$pause_x" 244
  wait_more "CLevelEditorTask - the menu is gone" "$gone" 1200 || fail "Clear Level did not close the editor's menu"
  sleep 1
  keep_shot cleared
  expect_changed before_clear cleared 100 100 850 500 100 "Clear Level left the level"
  editor_menu before_quit_to_menu
  expect_line "the editor's Quit to Menu" "CLevelEditorTask - Game::StartSubTask( Menu )" hand_click "$pause_x" 544
  wait_more "CQuilloMainMenuTask - menu" 1 || fail "Quit to Menu did not show the main menu"
}

"tour_$part"
quit_game
save_shots
echo "PASS [tour_$part]: snapshots in $artefacts"
