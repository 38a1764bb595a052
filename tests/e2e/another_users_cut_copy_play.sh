#!/usr/bin/env bash
# A copy of another user's folder that a start was cut off in writes over
# nothing of the player's, in the real program with the repository's own
# start script and data, in a home of the player's own, on a virtual display,
# driven by xdotool at a person's pace. The player is "nobody"; the other
# user is uid 1234, who need not exist.
#
# The player's folders hold, as a start cut off while it copied the other
# user's folders left them and the player's games since: the player's map
# folder with a drawing of the player's (15 kB), and beside it the other
# user's folder under its name while copied, with a drawing of 50 bytes of
# the same name and a drawing of its own; the player's solutions with a
# solution of the player's, and beside them the other user's, with a solution
# of the same name and one of its own; and a folder of the player's own that
# bears the name of a cut copy (a backup put back). The player's start: one
# box says which folders were kept aside and that a file of each lies only
# there; Return closes it, the logo and the main menu follow, and Quit from
# the menu ends the game. The player's drawing and solution are byte for byte
# as they were, the other user's files of their own were copied, the other
# user's folders are kept under their real names as they were, and the
# player's own folder stays exactly as it was; the log names every owner
# truly.
#
#   another_users_cut_copy_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script another_users_cut_copy_play "$@"
fail() { save_shots; e2e_fail another_users_cut_copy_play "$*"; }
[ "$(id -u)" = 0 ] || { echo "SKIP [another_users_cut_copy_play]: needs root to start as another user"; exit 0; }
need_tools setpriv
shipped_game
game_options fullscreen=0 showWelcomeMessage=0

give_home_to_player

documents="$XDG_DOCUMENTS_DIR/Quillomat"
map="$user_folder/data/map"
solutions="$documents/My Solutions"
backup="$user_folder/data/recordings.aside.copying"
kept="$work/kept"
mkdir -p "$kept"

# --- what the cut-off start and the player's games since left ---------------

mkdir -p "$map" "$map.aside.copying" "$solutions" "$solutions.aside.copying" "$backup"
# The player's drawing: the island's as shipped with a stroke of the
# player's, 15 kB.
python3 - "$repo/data/map/island01_drawing.xml" "$map/island01_drawing.xml" <<'DRAWING'
import math, sys
shipped = open(sys.argv[1]).read()
points = ";".join("%.2f,%.2f" % (400 + 3 * i, 500 + 40 * math.sin(i / 9)) for i in range(190))
stroke = """	<DrawData version="1.3.1" is_erasable="1">
		<Color r="200" g="40" b="40" a="255" _hex="2828C8FF"/>
		<BrushFile>data/gfx/quillo_brush.xml</BrushFile>
		<CenterPoint x="685" y="500"/>
		<Points>
			<DrawData>%s;</DrawData>
		</Points>
		<UncompressedPoints>
			<Vertices></Vertices>
		</UncompressedPoints>
	</DrawData>
""" % points
open(sys.argv[2], "w").write(shipped.replace("</DrawingData>", stroke + "</DrawingData>"))
DRAWING
size="$(stat -c %s "$map/island01_drawing.xml")"
[ "$size" -gt 14000 ] && [ "$size" -lt 16500 ] || fail "the player's drawing is of $size bytes"
printf "<DrawingData><!-- uid 1234's, 50 --></DrawingData>" > "$map.aside.copying/island01_drawing.xml"
[ "$(stat -c %s "$map.aside.copying/island01_drawing.xml")" = 50 ] || fail "the other user's drawing is not of 50 bytes"
cp "$repo/data/map/island02_drawing.xml" "$map.aside.copying/island02_drawing.xml"
cp "$repo/data/levels/island1/level7.solution.xml" "$solutions/Rocket Cart.xml"
cp "$repo/data/levels/island1/level2.solution.xml" "$solutions.aside.copying/Rocket Cart.xml"
cp "$repo/data/levels/island1/level5.solution.xml" "$solutions.aside.copying/Bridge - by 1234.xml"
printf 'a recording of the backup\n' > "$backup/old.rec"
chown -R nobody:nogroup "$user_folder" "$XDG_DOCUMENTS_DIR"
chown -R 1234:1234 "$map.aside.copying" "$solutions.aside.copying"
chmod 755 "$map.aside.copying" "$solutions.aside.copying"
for file in "$map/island01_drawing.xml" "$solutions/Rocket Cart.xml" "$map.aside.copying/island01_drawing.xml" \
  "$solutions.aside.copying/Rocket Cart.xml"; do
  cp --parents "$file" "$kept"
done
# The entries of each folder below it, with owner, mode, size and last
# change of content: what a rename of the folder leaves as it was.
contents() {
  local folder
  for folder in "$@"; do
    find "$folder" -printf '%P|%u|%m|%s|%T@\n' | sort
  done
}
entries_below "$backup" > "$work/backup_before.txt"
contents "$map.aside.copying" "$solutions.aside.copying" > "$work/others_before.txt"
(cd "$HOME" && find .local Documents -printf '%u %M %s %p\n' | sort -k4) > "$artefacts/folders_before.txt"

# --- the player's start -------------------------------------------------------

rm -f "$log"
start_as_player "$work/output_start" "$requests/start"
window="$(wait_window '^Quillomat$')" || fail "the start showed no window"
wait_log "CQuilloManagerTask - the player is told of the folders of another user kept aside:" ||
  fail "the player was not told of the folders of another user"
wait_log "Pop-up in place" || fail "the box of the folders did not come to its place"
settled_snapshot cut_copy_box
keep cut_copy_box
grep -qF "Message box: Another user's folders - Kept aside as map.aside (one file only there) in ~/.local/share/Quillomat/data and 1 more (one file only there); copies took their place." "$log" ||
  fail "the box does not name the folders kept and the file of each that lies only there"
sleep 1
hand_key Return
wait_log "Pop-ups closed" || fail "Return did not close the box"
wait_log "CQuilloMainMenuTask - logo" || fail "no logo after the box"
sleep 1
hand_key Escape
main_menu_after 0 "Escape did not end the logo in the main menu"
settled_snapshot cut_copy_menu
hand_glide 400 500 522 690
hand_click 522 690
wait_log "CQuilloMainMenuTask - leaving: Quit()" || fail "Quit was not taken"
program_end "the run"
cp "$log" "$artefacts/log.txt"
(cd "$HOME" && find .local Documents -printf '%u %M %s %p\n' | sort -k4) > "$artefacts/folders_after.txt"

# --- what the player's folders hold -------------------------------------------

cmp -s "$kept$map/island01_drawing.xml" "$map/island01_drawing.xml" || fail "the player's drawing is not as it was"
cmp -s "$kept$solutions/Rocket Cart.xml" "$solutions/Rocket Cart.xml" || fail "the player's solution is not as it was"
cmp -s "$kept$map.aside.copying/island01_drawing.xml" "$map.aside/island01_drawing.xml" ||
  fail "the other user's drawing does not lie in the folder kept aside"
cmp -s "$kept$solutions.aside.copying/Rocket Cart.xml" "$solutions.aside/Rocket Cart.xml" ||
  fail "the other user's solution does not lie in the folder kept aside"
cmp -s "$map.aside/island02_drawing.xml" "$map/island02_drawing.xml" || fail "the other user's drawing of its own was not copied"
cmp -s "$solutions.aside/Bridge - by 1234.xml" "$solutions/Bridge - by 1234.xml" ||
  fail "the other user's solution of its own was not copied"
for file in "$map/island01_drawing.xml" "$map/island02_drawing.xml" "$solutions/Rocket Cart.xml" "$solutions/Bridge - by 1234.xml"; do
  [ "$(stat -c %U "$file")" = nobody ] || fail "$file is not the player's"
done
contents "$map.aside" "$solutions.aside" > "$work/others_after.txt"
diff "$work/others_before.txt" "$work/others_after.txt" || fail "the other user's folders are not kept as they were"
[ -e "$map.aside.copying" ] || [ -e "$solutions.aside.copying" ] && fail "a copy of the other user's folders was not finished"
entries_below "$backup" > "$work/backup_after.txt"
diff "$work/backup_before.txt" "$work/backup_after.txt" || fail "the player's own folder under a cut copy's name was changed"
[ -e "$user_folder/data/recordings" ] || [ -e "$user_folder/data/recordings.aside" ] &&
  fail "the player's own folder under a cut copy's name was taken for one"
find "$user_folder" "$documents" -name '*.part' | grep . && fail "part files of the copies are left"

# --- what the log says ----------------------------------------------------------

for folder in "$map" "$solutions"; do
  grep -qF "The folder $folder was another user's (uid 1234) and could not be written: it is kept as $folder.aside, and a new one of this user's holds copies of its files (a start cut off while it copied them left them unfinished, and this one went on); 1 of its entries were not copied and lie in $folder.aside only (1 whose names in the new folder something else already takes, which stays as it is)" "$log" ||
    fail "the log does not say why a file of $folder.aside was not copied"
done
grep -qF "The folder $backup is named as a copy this game began and did not end, but it is this user's own (uid 65534), and the game puts aside only folders of other users that this user may not write: it is left as it is" "$log" ||
  fail "the log does not name the player's own folder as the player's"
grep -F "another user's (uid 65534" "$log" && fail "the log calls a folder of the player's another user's"

save_shots
boxes_show_text cut_copy_box
echo "PASS [another_users_cut_copy_play]: snapshots in $artefacts"
