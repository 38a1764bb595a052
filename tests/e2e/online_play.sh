#!/usr/bin/env bash
# Online in the real program: the level-sharing service is the tests' own
# (tests/quillo_full/utils/webtestserver.py on a loopback port, named by the
# working folder's "updates/server.xml"), the player is xdotool at a
# person's pace on a virtual display, with a fake "xdg-open" first on PATH.
# The game starts as it ships, from the repository's start script with the
# test's keys appended: F1 and F3 open the login and registration boxes, F2
# drops a level on the window (as the desktop does), F8 to F11 ask for
# shared levels by id, F12 quits.
#
# - Main menu: with a service and no remembered account the login box comes
#   by itself. A wrong password gives the message box, whose button brings
#   the box back; the right one with remember-me logs in; the per-user
#   "updates/userinfo.xml" is readable by the player alone and holds
#   remember-me, the address and the password hash, both scrambled; log.txt
#   holds neither the address nor the hash.
# - Registration box: a new account is created and logs in by itself, and
#   the box announcing it comes.
# - A level whose start script hides a recording command and a quit inside
#   the arguments of level commands is dropped on the window and opens in
#   the level editor.
# - Upload from the editor's pause menu: the upload box names the level, the
#   uploading box the name typed, the service receives it (with its script)
#   and the shared box comes.
# - Download and play by id: the level comes from the service, opens in the
#   editor and is played; its script is refused where it hides other
#   commands and the program plays on. Again: it opens from the cache with
#   no request.
# - A download the service keeps waiting, given up (Escape), then an upload
#   that the service answers slowly: the shared box comes only once the
#   service has the level, the download's answer is dropped and opens
#   nothing.
# - A shared picture whose only text is its own id: one failure box, nothing
#   opens, and the frames keep coming.
# - A stopped service: a download ends in the failure box within the time-out.
# - Second run with no service in the server file: the login ends in the
#   offline box at once.
# Snapshots of each box are kept as PNG pictures in the artefact folder.
#
#   online_play.sh <quillo> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script online_play "$@"
shipped_game \
  'Keyboard::Bind("f1", "Game::OpenPopUp(popup_login)", 4)' \
  'Keyboard::Bind("f2", "Game::DragNDropFile(data/levels/online/shared.xml)", 4)' \
  'Keyboard::Bind("f3", "Game::OpenPopUp(popup_register)", 4)' \
  'Keyboard::Bind("f8", "Game::DownloadAndPlayLevel(L1)", 4)' \
  'Keyboard::Bind("f9", "Game::DownloadAndPlayLevel(L9)", 4)' \
  'Keyboard::Bind("f10", "Game::DownloadAndPlayLevel(L5)", 4)' \
  'Keyboard::Bind("f11", "Game::DownloadAndPlayLevel(L7)", 4)' \
  'Keyboard::Bind("f12", "quit()", 4)'
mkdir -p "$work/bin" "$work/server" "$run_dir/updates"

server_pid=""
# Whatever was snapshotted is kept as pictures, also when a step fails; the
# service goes with the test.
on_exit() {
  if [ -n "$server_pid" ]; then
    kill -CONT "$server_pid" 2>/dev/null
    kill "$server_pid" 2>/dev/null
  fi
  save_shots
}

fail() {
  echo "--- opened ---"; cat "$work/opened" 2>/dev/null
  echo "--- requests ---"; head -n 1 -q "$work"/server/requests/*.txt 2>/dev/null
  e2e_fail online_play "$*"
}

# The browser: notes each address it is given.
cat > "$work/bin/xdg-open" <<FAKE
#!/bin/sh
printf '%s\n' "\$*" >> "$work/opened"
FAKE
chmod +x "$work/bin/xdg-open"
export PATH="$work/bin:$PATH"

# --- The service -------------------------------------------------------------
# It stops when its standard input closes: a pipe held open by this script.
mkfifo "$work/server_in"
python3 "$repo/tests/quillo_full/utils/webtestserver.py" --dir "$work/server" --lifetime 1200 \
  < "$work/server_in" > "$work/server_out" 2>&1 &
server_pid=$!
exec 7> "$work/server_in"
for _ in $(seq 1 300); do
  grep -q "^PORT " "$work/server_out" 2>/dev/null && break
  sleep 0.1
done
port="$(sed -n 's/^PORT \([0-9]*\)$/\1/p' "$work/server_out")"
[ -n "$port" ] || fail "the test service did not start: $(cat "$work/server_out")"
service="http://127.0.0.1:$port/"
# The service is steered over bash's own connections: a Python started for
# each question takes seconds on a loaded machine, and some steps race the
# game's own 20 s.
service_get() {
  local reply
  exec 9<> "/dev/tcp/127.0.0.1/$port" || return 1
  printf 'GET /%s HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n' "$1" >&9
  reply="$(cat <&9)"
  exec 9<&-
  printf '%s' "${reply#*$'\r\n\r\n'}"
}
control() { [ "$(service_get "__control?$1")" = "ok" ] || fail "the service refused $1"; }
requests() { service_get "__count"; }

email="ada@example.com"
password="secret words"
hash="$(printf '%s' "$password" | md5sum | cut -d' ' -f1)"
control "account=$email,ada,$hash"

server_file() {
  printf '<Server crypted="0">\n  <ServerAddress>%s</ServerAddress>\n  <UpdateServer>%s</UpdateServer>\n</Server>\n' "$1" "$2" \
    > "$run_dir/updates/server.xml"
}
server_file "$service" "${service}web/"

# A window, no welcome offer, no automatic update.
game_options fullscreen=0 showWelcomeMessage=0 automaticUpdates=0

# The level to share: the first island's first level, editable, with a start
# script of one line: the level's own movie bars, then a recording command
# hidden in an argument, which stops the line, and a quit that must never
# run.
mkdir -p "$run_dir/data/levels/online"
python3 - "$run_dir/data/levels/island1/level1.xml" "$run_dir/data/levels/online/shared.xml" <<'LEVEL'
import sys
text = open(sys.argv[1], encoding="utf-8").read()
script = ("Game::MovieBarsOpen(); Game::PhysicsSetProperty(da_ball, 1, RecordingStart()); "
          "Game::ClearEvent(quit())")
events = ('<Events>\n\t\t<OnEvent event="event_startup">\n\t\t\t<ExecuteScript>%s</ExecuteScript>\n'
          '\t\t</OnEvent>\n\t</Events>' % script)
assert "<Events/>" in text
text = text.replace("<Events/>", events, 1).replace('is_editable="0"', 'is_editable="1"', 1)
text = text.replace("<LevelName>", "<LevelName>Shared ", 1)
open(sys.argv[2], "w", encoding="utf-8").write(text)
LEVEL

last_box() { grep -F "Message box: " "$log" | tail -n 1; }
# Where the test is, with the seconds since it began.
step() { echo "[$SECONDS s] $*"; }

# The game as it ships, up to its main menu.
start() {
  start_game 600
  to_main_menu "${1:-menu}"
}

stop() {
  xdotool key --window "$window" F12
  program_end "the program at its end"
}

# The box positions on the 1024 x 768 virtual screen (the window's own):
# login at (276, 250): e-mail input (73, 115), password (250, 115), both
# 148 x 26; remember-me's square at (74, 146); login button (324, 218).
login_email="423 378"
login_password="600 378"
login_remember="362 421"
login_button="654 489"
# The message box's button at (251 + 208, 250 + 124), 109 x 43.
message_button="513 395"
# Upload at (274, 170): name input (83, 153); upload button (354, 444).
upload_name="500 336"
upload_button="682 635"
# Registration at (265, 250): the four inputs, the terms box and submit.
register_submit="675 543"
register_terms="359 491"
# The editor's pause menu: Upload Level is its red row at y 369 to 419.
menu_upload="511 391"

# --- Login: the box the main menu opens by itself ---------------------------
step "login"
start menu_login
wait_log "Pop-up in place" || fail "the main menu opened no login box"
sleep 0.8
snapshot login_box
# shellcheck disable=SC2086
hand_click $login_email
hand_type "$email"
hand_key Tab
hand_type "wrong words"
failed="$(log_count "Login failed :(")"
# shellcheck disable=SC2086
next_box hand_click $login_button
wait_more "Login failed :(" "$failed" || fail "a wrong password did not fail"
# The connecting box gives way to the message box.
wait_until 300 grep -qF "Message box: " "$log" || fail "no message box for the wrong password"
sleep 1.5
snapshot login_refused
last_box | grep -qF "Sorry, the e-mail address or the password is wrong." || fail "the wrong password gave another box: $(last_box)"
# Its button brings the login box back, the address still in it and the
# cursor in the password input.
# shellcheck disable=SC2086
next_box hand_click $message_button
snapshot login_again
hand_type "$password"
# shellcheck disable=SC2086
hand_click $login_remember
snapshot login_filled
logins="$(log_count "Login successful!")"
# shellcheck disable=SC2086
hand_click $login_button
wait_more "Login successful!" "$logins" 600 || fail "the right password did not log in"
sleep 1.5
snapshot logged_in

user_info="$user_folder/updates/userinfo.xml"
[ -f "$user_info" ] || fail "no user-info file after the login"
[ "$(stat -c %a "$user_info")" = "600" ] || fail "the user-info file is not readable by the player alone: $(stat -c %a "$user_info")"
[ "$(element_text "$user_info" @remember_me)" = "1" ] || fail "remember_me is not 1: $(cat "$user_info")"
for element in EmailAddress Password; do
  value="$(element_text "$user_info" "$element")"
  [ -n "$value" ] && [ "$value" != "<none>" ] || fail "no $element in the user-info file"
done
grep -qF -e "$email" -e "$hash" -e "$password" "$user_info" && fail "the user-info file holds the account in the clear"
grep -qF -e "$email" -e "$hash" -e "$password" "$log" && fail "log.txt holds the address, the password or its hash"
grep -q "sublogin" "$work"/server/requests/*.txt || fail "the service received no login"

# --- Registration: a new account logs in by itself ---------------------------
step "registration"
next_box hand_key F3
snapshot register_box
hand_type "nina@example.com"
hand_key Tab
hand_type "nina"
hand_key Tab
hand_type "nina pw4"
hand_key Tab
hand_type "nina pw4"
# shellcheck disable=SC2086
hand_click $register_terms
snapshot register_filled
registered="$(log_count "Register successful!")"
logins="$(log_count "Login successful!")"
boxes="$(log_count "Message box: ")"
# shellcheck disable=SC2086
hand_click $register_submit
wait_more "Register successful!" "$registered" 600 || fail "the account was not created"
wait_more "Login successful!" "$logins" 600 || fail "the new account did not log in"
wait_more "Message box: " "$boxes" 300 || fail "no box announced the new account"
sleep 2
snapshot register_done
last_box | grep -qF "New account! - Your account has been created." || fail "the new account gave another box: $(last_box)"
grep -q "subjoin" "$work"/server/requests/*.txt || fail "the service received no sign-up"
grep -qF "nina@example.com" "$log" && fail "log.txt holds the new address"
# Its button closes it (the welcome offer is declined).
# shellcheck disable=SC2086
hand_click $message_button
sleep 1.5

# --- The level is dropped on the window: it opens in the editor --------------
step "editor"
loads="$(log_count "Profiler UpdateUndoState()")"
hand_key F2
wait_more "Profiler UpdateUndoState()" "$loads" 900 || fail "the dropped level did not open in the editor"
sleep 2
snapshot editor

# --- Upload from the editor --------------------------------------------------
step "upload"
hand_key Escape
sleep 2
snapshot editor_menu
# shellcheck disable=SC2086
next_box hand_click $menu_upload
snapshot upload_box
# shellcheck disable=SC2086
hand_click $upload_name
hand_type "Gate of words"
hand_key Tab
hand_type "A level with a script"
boxes="$(log_count "Message box: ")"
# While the service takes its time the connecting box names the level.
control "mode=slow&delay=3"
# shellcheck disable=SC2086
next_box hand_click $upload_button
snapshot uploading
control "mode=normal"
wait_until 600 test -f "$work/server/levels/L1.png" || fail "the service received no level"
wait_more "Message box: " "$boxes" 600 || fail "no box said the level was shared"
sleep 1.5
snapshot upload_done
last_box | grep -qF "Level shared! - Your level has been shared." || fail "the upload gave another box: $(last_box)"
grep -qaF "RecordingStart()" "$work/server/levels/L1.png" || fail "the shared level lost its script"
grep -qaF "WebId" "$work/server/levels/L1.png" || fail "the shared level carries no web id"
grep -qaF "Gate of words" "$work/server/levels/L1.png" || fail "the shared level carries not the name typed"
cp "$work/server/levels/L1.png" "$artefacts/shared_level_L1.png"
# shellcheck disable=SC2086
hand_click $message_button
sleep 1.5

# --- Download and play by id -------------------------------------------------
step "download"
before="$(requests)"
loads="$(log_count "Profiler UpdateUndoState()")"
hand_key F8
wait_more "Profiler UpdateUndoState()" "$loads" 600 || fail "the shared level did not open in the editor"
[ "$(requests)" -eq "$((before + 1))" ] || fail "the download took $(( $(requests) - before )) requests, not one"
grep -q "api_download.php?id=.*&level_id=L1" "$work"/server/requests/*.txt || fail "no download of L1 was asked for"
sleep 2
snapshot downloaded
refused="$(log_count "CScriptConsole - a level script may not run")"
hand_key F6
wait_more "CScriptConsole - a level script may not run" "$refused" 600 || fail "the level's script was not refused"
sleep 3
kill -0 "$runner" 2>/dev/null || fail "the program ended while the shared level played"
snapshot playing
grep -F "CScriptConsole - a level script may not run" "$log" | grep -qF "RecordingStart" || fail "the hidden recording command was not the refused one"

# Again: from the cache, without a request.
step "cache"
hand_key F6
sleep 2
before="$(requests)"
loads="$(log_count "Profiler UpdateUndoState()")"
hand_key F8
wait_more "Profiler UpdateUndoState()" "$loads" 600 || fail "the cached level did not open"
sleep 1
[ "$(requests)" -eq "$before" ] || fail "the cached level was asked for again"
snapshot from_cache

# --- A download kept waiting, given up, then an upload -------------------------
step "slow download, then an upload"
cp "$work/server/levels/L1.png" "$work/offered_L5.png"
control "level=L5,$work/offered_L5.png"
control "mode=hold"
before="$(requests)"
loads="$(log_count "Profiler UpdateUndoState()")"
failed="$(log_count "Download failed :(")"
dropped="$(log_count "that nothing waits for any more is dropped")"
# In the editor's pause menu the player asks for a level, gives up waiting
# and shares the open level instead, well before the download's 20 s are
# over.
hand_key Escape
sleep 2
asked=$SECONDS
next_box hand_key F10
wait_until 300 test "$(requests)" -gt "$before" || fail "the service was not asked for L5"
closed="$(log_count "Pop-ups closed")"
hand_key Escape
wait_more "Pop-ups closed" "$closed" 300 || fail "Escape did not close the downloading box"
# shellcheck disable=SC2086
next_box hand_click $menu_upload
control "mode=slow&delay=3"
boxes="$(log_count "Message box: ")"
before="$(requests)"
[ $((SECONDS - asked)) -lt 19 ] || fail "the upload would start only $((SECONDS - asked)) s after the download, past its time-out"
# shellcheck disable=SC2086
hand_click $upload_button
# The download's answer comes while the service still works on the upload's
# first step.
wait_until 300 test "$(requests)" -gt "$before" || fail "the service was not asked for the upload"
control "release=1"
wait_more "Message box: " "$boxes" 600 || fail "no box came for the upload"
[ -f "$work/server/levels/L2.png" ] || fail "a box came before the service had the level: $(last_box)"
control "mode=normal"
sleep 1.5
snapshot shared_after_download
last_box | grep -qF "Level shared! - Your level has been shared." || fail "the upload gave another box: $(last_box)"
[ "$(log_count "that nothing waits for any more is dropped")" -eq "$((dropped + 1))" ] ||
  fail "the download's answer was not dropped with one line"
[ "$(log_count "Download failed :(")" -eq "$failed" ] || fail "the given-up download showed a failure box"
[ "$(log_count "Profiler UpdateUndoState()")" -eq "$loads" ] || fail "the given-up download opened a level"
# shellcheck disable=SC2086
hand_click $message_button
sleep 1.5

# --- A shared picture whose only text is its own id --------------------------
step "self-referencing picture"
python3 - "$work/self_L7.png" <<'PICTURE'
import struct, sys, zlib
size = 4096
def chunk(kind, data):
    return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data) & 0xffffffff)
rows = (b"\0" + b"\x8c\xb4\xd2" * size) * size
with open(sys.argv[1], "wb") as out:
    out.write(b"\x89PNG\r\n\x1a\n")
    out.write(chunk(b"IHDR", struct.pack(">IIBBBBB", size, size, 8, 2, 0, 0, 0)))
    out.write(chunk(b"tEXt", b"WebId\0L7"))
    out.write(chunk(b"IDAT", zlib.compress(rows, 6)))
    out.write(chunk(b"IEND", b""))
PICTURE
control "level=L7,$work/self_L7.png"
before="$(requests)"
failed="$(log_count "Download failed :(")"
dropped_files="$(log_count "Drag-n-dropped: ")"
hand_key F11
wait_more "Download failed :(" "$failed" 600 || fail "the picture did not end in the failure box"
# The game is still there for the player: its next frames come at once.
asked=$SECONDS
snapshot self_reference
sleep 1
snapshot self_reference_later
[ $((SECONDS - asked)) -le 20 ] || fail "the frames stalled after the picture: $((SECONDS - asked)) s for two"
sleep 2
[ "$(log_count "Download failed :(")" -eq "$((failed + 1))" ] || fail "the picture gave more than one failure box"
[ "$(log_count "Drag-n-dropped: ")" -eq "$dropped_files" ] || fail "the picture was opened"
[ "$(requests)" -eq "$((before + 1))" ] || fail "the picture was asked for $(( $(requests) - before )) times"
grep -qF "the downloaded file is neither a level nor a solution" "$log" || fail "no line said why the picture was refused"
last_box | grep -qF "Sorry, the download failed." || fail "the picture gave another box: $(last_box)"
# shellcheck disable=SC2086
hand_click $message_button
sleep 1

# --- A stopped service -------------------------------------------------------
step "stopped service"
# It takes the connection and never answers: the download gives up after its
# 20 s and says so.
kill -STOP "$server_pid"
failed="$(log_count "Download failed :(")"
hand_key F9
asked="$(date +%s)"
wait_more "Download failed :(" "$failed" 1800 || fail "the download from a stopped service never failed"
took=$(( $(date +%s) - asked ))
[ "$took" -le 50 ] || fail "the failure came only after $took s"
sleep 1.5
snapshot download_failed
last_box | grep -qF "Sorry, the download failed." || fail "the stopped service gave another box: $(last_box)"
# shellcheck disable=SC2086
hand_click $message_button
sleep 1
stop
kill -CONT "$server_pid"

# --- No service: the offline box ---------------------------------------------
step "no service"
server_file "" ""
start menu_offline
grep -qF "CWebInterface::AutoLogin - no level-sharing service is configured" "$log" || fail "the menu did not say it plays offline"
next_box hand_key F1
# The remembered address is there, the cursor in the password input.
hand_type "$password"
before="$(requests)"
# shellcheck disable=SC2086
next_box hand_click $login_button
snapshot offline_box
grep -qF "CWebInterface::Login - no level-sharing service is configured" "$log" || fail "no log line said the game plays offline"
[ "$(requests)" -eq "$before" ] || fail "a request went out without a service"
hand_key Escape
sleep 1.5
stop
grep -qF -e "$email" -e "$hash" "$log" && fail "log.txt holds the address or the hash"
grep "^<!> " "$log" | grep -q "userinfo\|CWebInterface\|CWebApi" && fail "the online steps left error lines in the log"
[ -s "$work/opened" ] && fail "something was opened in the browser: $(cat "$work/opened")"
echo "PASS [online_play]: snapshots in $artefacts"
