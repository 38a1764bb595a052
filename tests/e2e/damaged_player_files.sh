#!/usr/bin/env bash
# Player's files that read but are not what they should be, through the
# real program: each case puts one such file into a fresh home of a player
# who finished the first level once, starts the program from the
# repository's own start script, closes the box that names files kept aside
# (when one comes), plays the first level again from Load Level (a box wins
# it: the progress is saved), leaves the map for the main menu and quits.
# Then the case's original file must still be there byte for byte, in its
# place or kept beside it (".damaged"), and the log must name the file.
# Not part of the test command (a case takes half a minute); run it by hand
# after changing how the player's files are read:
#
#   tests/e2e/damaged_player_files.sh <program> <display probe> <repo>
#
# At the end the figures are printed: cases played through, originals kept,
# files logged as damaged, read without a word (a fault), or not read in
# such a run at all.
set -uo pipefail

program="$1"
probe="$2"
repo="$3"

source "$repo/tests/e2e/e2e_lib.sh"
need_tools xdotool python3 import identify convert
on_own_display "$probe" "$@"
runner=""
e2e_home
fail() { e2e_fail damaged_player_files "$*"; }
shipped_game
preload=""

home_template="$work/home_template"
level_line="$(level_file 1)" || fail "no first level"
first_level="$level_line"

# The cases: name | file under the per-user folder | its bytes. Swapped
# files hold another file's document; the others hold a value of the wrong
# type or out of its range.
progress_doc="<LevelList show_map=\"1\" version=\"2\">
  <LastPlayedLevel>$first_level</LastPlayedLevel>
  <Level completed=\"1\" filename=\"$first_level\" island_id=\"1\" level_name=\"\" position=\"1\" />
</LevelList>"
store_doc="$(first_level_store)"
cases=(
  "progress holds the store|data/player_level_list.xml|$store_doc"
  "store holds the progress|data/solution_manager.xml|$progress_doc"
  "user info holds the cache index|updates/userinfo.xml|<WebCache>
  <Entry id=\"zq://a\"><Value>x.png</Value></Entry>
</WebCache>"
  "cache index holds the progress|cache/cache_manager.xml|$progress_doc"
  "gameplay settings hold the game record|data/dev/gameplayoptions.xml|<GameOptions>
  <showWelcomeMessage>0</showWelcomeMessage>
</GameOptions>"
  "progress with completed=yes|data/player_level_list.xml|${progress_doc/completed=\"1\"/completed=\"yes\"}"
  "progress with a position past any number|data/player_level_list.xml|${progress_doc/position=\"1\"/position=\"99999999999999999999\"}"
  "store with a time of no number|data/solution_manager.xml|${store_doc/time=\"300\"/time=\"ten\"}"
  "store with drawn objects of no number|data/solution_manager.xml|${store_doc/drawn_objects=\"1\"/drawn_objects=\"1x\"}"
  "settings with an effects volume past any int|data/dev/gameoptions.xml|<GameOptions>
  <showWelcomeMessage>0</showWelcomeMessage>
  <soundFxVolume>-2147483649</soundFxVolume>
</GameOptions>"
  "settings with a language out of the folder|data/dev/gameoptions.xml|<GameOptions>
  <showWelcomeMessage>0</showWelcomeMessage>
  <language>../../../../etc/passwd</language>
</GameOptions>"
  "user info with a remember-me of no flag|updates/userinfo.xml|<UserInfo remember_me=\"always\">
  <EmailAddress>x</EmailAddress>
</UserInfo>"
)

# The start of every case: the first level done, no welcome offer.
game_options showWelcomeMessage=0
first_level_played || fail "no progress file"
cp -a "$HOME" "$home_template"

count=0
kept=0
logged=0
silent=0
played=0
for entry in "${cases[@]}"; do
  name="${entry%%|*}"
  rest="${entry#*|}"
  file="${rest%%|*}"
  bytes="${rest#*|}"
  count=$((count + 1))
  rm -rf "$HOME"
  cp -a "$home_template" "$HOME"
  path="$user_folder/$file"
  mkdir -p "$(dirname "$path")"
  printf '%s\n' "$bytes" > "$path"
  cp "$path" "$work/original"
  rm -f "$log"
  start_game
  if first_level_won_and_quit; then
    played=$((played + 1))
    outcome="played"
  else
    outcome="did not play through"
    kill -TERM "$runner" 2>/dev/null
    wait "$runner" 2>/dev/null
    runner=""
  fi
  where="lost"
  for candidate in "$path" "$path".damaged*; do
    if [ -f "$candidate" ] && cmp -s "$work/original" "$candidate"; then
      where="${candidate#"$user_folder"/}"
      kept=$((kept + 1))
      break
    fi
  done
  # A file the run did not read (the cache index is read when a shared
  # level opens) stays as it is, unnamed.
  if grep -F "The xml-file $path " "$log" | grep -qF "it is not read
which is not a value it takes"; then
    said="logged"
    logged=$((logged + 1))
  elif grep -qF "$path" "$log"; then
    said="read without a word"
    silent=$((silent + 1))
  else
    said="not read in this run"
  fi
  echo "case $count, $name: $outcome, the original is $([ "$where" = lost ] && echo lost || echo "kept as $where"), $said"
done

echo "$count cases, $played played through; $kept of $count originals kept; $logged files logged as damaged," \
  "$silent read without a word, $((count - logged - silent)) not read in such a run"
[ "$kept" -eq "$count" ] && [ "$silent" -eq 0 ] && [ "$played" -eq "$count" ]
