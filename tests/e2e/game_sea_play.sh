#!/usr/bin/env bash
# The sea view and the second island's star lock in the game as it ships
# (the repository's own start script and data). The test writes the
# player's progress into its throw-away home: every level of the first
# island done but level 7 (the rocket cart), seven stars, one short of the
# eight the second island needs, the map last at level 10. Escape ends the
# logo and the main menu's Continue opens the map there. On the map a click
# on the harbour rolls the ball there and turns the map to the sea with both
# islands; a click on the second island answers with the message box's
# exact text. Back on the first island, level 7 is played (the chock rubbed
# out with the right button): its star is the eighth, and the map comes back
# with the second island's lock opening (the sea at once, then the first
# island again). Then the map scrolls up to the harbour, the boat sails to
# the second island and its first level is played; Escape and the in-game
# menu's End Level bring the map back at that level, on the second island,
# where no route is drawn anew towards the locked level beyond it,
# and the game has logged no error line. Snapshots at each step are kept as
# PNG pictures in the artefact folder and checked.
#
#   game_sea_play.sh <program> <snapshot preload> <display probe> <repo> <artefact folder>
set -uo pipefail

source "$4/tests/e2e/e2e_lib.sh"
play_script game_sea_play "$@"
shipped_game

# The player's options: a window, the welcome offer declined before, always
# offline (the main menu would otherwise offer the login), and the map after
# a finished level with the star counter.
game_options fullscreen=0 showWelcomeMessage=0 playOffline=1
cat > "$user_folder/data/dev/gameplayoptions.xml" <<'XML'
<GameplayOptions><showMapAfterLevelFinish>1</showMapAfterLevelFinish><showStarCounter>1</showStarCounter></GameplayOptions>
XML

# The player's progress: the shipped level list with the first island done
# but level 7, and a star for the draw-a-box level and levels 1 to 6.
python3 "$repo/tests/e2e/player_progress.py" "$repo/data/level_list.xml" "$user_folder/data/player_level_list.xml" \
  --island 1 --except data/levels/island1/level7.xml --last data/levels/island1/level10.xml \
  --stars data/levels/tutorial_draw_a_box.xml data/levels/island1/level{1,2,3,4,5,6}.xml || fail "no progress file"

start_game 1500
source "$repo/tests/e2e/map_pictures.sh"
main_menu_from_logo
# Continue opens the map at the level last played.
hand_click 535 378
wait_log 'CQuilloMainMenuTask - leaving: Game::StartSubTask( Game, "?open_map?");' || fail "Continue did not leave the menu"
wait_log "CQuilloTask - island map at: data/levels/island1/level10.xml" || fail "Continue did not open the map at level 10"

# The first island's top: the ball on level 10, the harbour near the top
# edge (the island's camera shows the top of its map as it is).
wait_picture map_start "count((0, 0, 1024, 120), sea) > 300 and count((300, 250, 900, 700), grass) > 2000" \
  || fail "no island map at its top"
click_at 590 175
# The ball rolls to the harbour, the boat takes it and the map turns to the
# sea: two islands far apart in a wide sea.
wait_picture sea_locked "count((40, 100, 380, 480), grass) > 1500 and count((660, 320, 920, 640), grass) > 1500 and count((380, 0, 660, 768), sea) > 8000" \
  || fail "the harbour did not turn the map to the sea with both islands"

# The second island is locked: a click answers with the message box.
click_at 800 560
wait_log "Pop-up in place" || fail "no message box for the locked island"
grep -qF 'Message box: Needs more stars - Sorry, you have to collect 8 stars to enter this island.' "$log" \
  || fail "the locked island's message is not the exact text"
keep_shot sea_lock_message
# Its button closes it.
click_at 513 395
wait_picture sea_message_closed "count((300, 270, 720, 400), sea) > 1200" || fail "the message box did not close"

# Back to the first island: a click on it, and the boat brings the ball
# home to its harbour.
click_at 230 300
wait_picture island1_again "count((0, 0, 1024, 120), sea) > 300 and count((300, 250, 900, 700), grass) > 2000" \
  || fail "the first island did not open again"
sleep 2
keep_shot island1_harbour
# Level 7's box (the island's camera shows the top of its map as it is).
click_at 230 612
wait_log "Loaded level: data/levels/island1/level7.xml" || fail "the click on level 7 did not play it"
wait_picture level7 "count((600, 200, 1000, 500), paper) > 3000" || fail "level 7 did not show"
# A person looks at the level first; then the chock is rubbed out.
sleep 3
click_at 192 635 3
# The star is the eighth: after the level the sea shows at once with the
# second island's lock opening.
wait_log "CQuilloLevelMapImpl - an island opened: the sea shows its lock" || fail "no island opened after the level that earned the eighth star"
keep_shot unlock_animation
grep -qF "CLevelMapWidget::DoStarAnimation - called" "$log" && fail "the level that opened an island showed the star animation instead"

# Back on the first island at level 7, eight stars counted.
wait_picture island1_after_unlock "count((380, 0, 660, 768), sea) < 1000 and count((100, 250, 900, 700), grass) > 2000" \
  || fail "the map did not return to the first island after the unlock"

python3 - "$user_folder/data/player_level_list.xml" <<'LIST' || fail "the player's list does not hold level 7 done with its star"
import re, sys
text = open(sys.argv[1]).read()
for level in ("data/levels/island1/level7.xml",):
    entry = re.search(r'<Level\b[^>]*filename="%s"[^>]*>' % level, text)
    assert entry and 'completed="1"' in entry.group(0), level
    assert re.search(r'<StarData\b[^>]*id="%s_s0"' % level, text), level
LIST

# The second island is open: the pointer rests at the top edge until the map
# has scrolled up to the harbour; the boat takes the ball to the sea, where
# the second island shows its name and count, and sails it there.
glide 590 20
wait_picture island1_top_again "count((600, 0, 1024, 40), sea) > 1400 and count((300, 250, 900, 700), grass) > 2000" \
  || fail "the map did not scroll up to the harbour"
# The camera comes to rest at the top before the person clicks the harbour
# (a click beside it would draw a dot on the grass).
wait_still island1_top_still || fail "the map did not come to rest at its top"
click_at 590 175
wait_picture sea_unlocked "count((40, 100, 380, 480), grass) > 1500 and count((660, 320, 920, 640), grass) > 1500 and count((380, 0, 660, 768), sea) > 8000" \
  || fail "the harbour did not turn the map to the sea after the unlock"
click_at 800 560
# The second island's map: its grass fills the window down to its harbour
# at the bottom, with the sea below.
wait_picture island2 "count((380, 0, 660, 650), sea) < 500 and count((420, 725, 680, 768), sea) > 800" \
  || fail "the boat did not bring the ball to the second island"
sleep 2
keep_shot island2_harbour
# Its first level's box, above the harbour: the ball rolls there and the
# level starts.
click_at 378 547
wait_log "Loaded level: data/levels/island2/level11.xml" || fail "the click on the second island's first level did not play it"
wait_picture level11 "count((600, 200, 1000, 500), paper) > 3000" || fail "the second island's first level did not show"
sleep 3
keep_shot level11_started

# The player leaves the level by the in-game menu's End Level: the map is
# made anew at the level, on the second island.
opened="$(log_count "CGameMenu - open")"
hand_key Escape
wait_more "CGameMenu - open" "$opened" || fail "Escape did not open the in-game menu over level 11"
pause_menu_in_place level11_menu || fail "the in-game menu over level 11 did not come to rest"
hand_click 511 444
wait_log "CQuilloTask - island map at: data/levels/island2/level11.xml" || fail "End Level did not bring the map back at level 11"
settled_snapshot island2_after_level11
keep island2_after_level11
# Level 11 was left unsolved, so level 12 above it stays locked: no dark
# route is drawn anew from 11 towards it (one would start half a second into
# the map and take two seconds to draw), and the light one stays.
sleep 3
keep_shot island2_no_route_onwards
ink="$(ink_in island2_no_route_onwards 415 485 155 55)"
[ "$ink" -lt 50 ] || fail "a dark route was drawn from the unsolved level 11 towards the locked level 12 ($ink dark pixels)"
grep "^<!> " "$log" && fail "the log has error lines"

echo "PASS [game_sea_play]: snapshots in $artefacts"
