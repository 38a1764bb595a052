#!/usr/bin/env bash
# A saved solution cut off inside its actions, as a crash while saving
# leaves it, in the game as it ships (the repository's own start script and
# data, with a key that drops the file on the window, as no pointer of
# xdotool can). The cut copy of the shipped solution of the first island's
# level 7 keeps its whole level and stops inside its first action. Dropped
# on the main menu it is taken for a solution, yet no level loads: the box
# for files the game cannot open comes, Return closes it, the main menu is
# still there and its Quit ends the game. Snapshots are kept as PNG
# pictures in the artefact folder and checked.
#
#   solutions_cut_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script solutions_cut_play "$@"
cut="data/levels/island1/level7_cut.solution.xml"
shipped_game "Keyboard::Bind(\"f8\", \"Game::DragNDropFile($cut)\", 5)"
game_options fullscreen=0 showWelcomeMessage=0 playOffline=1

# The shipped solution up to the middle of its first action: the level
# text and the checksum whole, the action's position opened and no more.
python3 - "$repo/data/levels/island1/level7.solution.xml" "$run_dir/$cut" <<'CUT' || fail "no cut solution written"
import sys
text = open(sys.argv[1]).read()
action = text.index("<PlaybackData")
end = text.index("<Position", action)
assert text.index("</LevelData>") < action
open(sys.argv[2], "w").write(text[:text.index(">", end) + 1] + "\n")
CUT

start_game
main_menu_from_logo
settled_snapshot menu
opened="$(log_count "Pop-up in place")"
hand_key F8
wait_log "Drag-n-dropped: $cut, 2" || fail "the dropped file was not taken for a solution"
wait_more "Pop-up in place" "$opened" || fail "no box came for the cut solution"
sleep 1
settled_snapshot cut_solution_box
grep -qF "Message box: Error - Unknown file format! Sorry, this file cannot be opened." "$log" ||
  fail "the box was not the one for files the game cannot open: $(grep -F "Message box:" "$log" | tail -n 1)"
hand_key Return
wait_log "Pop-ups closed" || fail "Return did not close the box"
sleep 1
grep -qF "Loaded level: " "$log" && fail "the cut solution loaded its level"
settled_snapshot menu_after_box
hand_glide 400 500 522 690
hand_click 522 690
wait_log "CQuilloMainMenuTask - leaving: Quit()" || fail "Quit was not taken after the box"
program_end "the program after the cut solution"

save_shots
python3 - "$run_dir" <<'CHECK' || fail "the screens did not look as expected"
import sys
from snapshots import pixel, read_snapshot
folder = sys.argv[1]
shots = {name: read_snapshot(f"{folder}/shot_{name}.rgba") for name in ("menu", "cut_solution_box", "menu_after_box")}
def count(name, box, test, step=2):
    x0, y0, x1, y1 = box
    return sum(1 for y in range(y0, y1, step) for x in range(x0, x1, step) if test(pixel(shots[name], x, y)))
# The box's text over the sky right of the tree, where the menu has no
# dark pixel: there with the box, gone after Return. The clouds move and
# the buttons' outlines waver, so no other part is compared.
text = (420, 310, 710, 365)
ink = [count(name, text, lambda c: max(c) < 110) for name in ("menu", "cut_solution_box", "menu_after_box")]
errors = []
if not (ink[0] < 10 and ink[1] > 100 and ink[2] < 10):
    errors.append(f"dark text samples before, with and after the box: {ink}")
if errors:
    print("failed checks:\n  " + "\n  ".join(errors))
    sys.exit(1)
CHECK

echo "PASS [solutions_cut_play]: snapshots in $artefacts"
