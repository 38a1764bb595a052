#!/usr/bin/env bash
# pause_menu_in_place (e2e_lib.sh) against a stand-in for the program: it
# answers the snapshot requests as the snapshot preload does, one picture a
# request, each a frame of the pause menu laid out of the game's own
# pictures at a height of its slide. The helper answers only with a picture
# of the menu at its resting place: not with one of a menu on its way that a
# frame slower than the time between two pictures shows twice, nor with an
# in-game menu a pixel short of its place, where the editor's menu rests;
# and also when the pointer rests on the Quit to Menu row, whose look then
# changes.
#
#   pause_menu_in_place.sh <repo>
set -uo pipefail

repo="$1"
source "$repo/tests/e2e/e2e_lib.sh"
need_tools python3 convert identify
e2e_case=pause_menu_in_place
e2e_home
export VORN_SNAPSHOT_PREFIX="$run_dir/shot_"
export VORN_SNAPSHOT_REQUEST="$work/snapshot_request"
fail() { e2e_fail "$e2e_case" "$*"; }

ui="$repo/data/gfx/ui"

# A frame of the pause menu $3 pixels above the place its layout gives it,
# its Quit to Menu row in look $2 (0 as it rests, 1 under the pointer), as
# a snapshot file $1.
menu_frame() {
  local up="$3"
  {
    echo "1024 768"
    convert -size 1024x768 xc:'#8c877a' \
      "$ui/pause_background.png" -geometry +274+$((119 - up)) -composite \
      "$ui/pause_title.png" -geometry +438+$((119 - up)) -composite \
      \( "$ui/pause_text_button_red.png" -crop 475x50+0+$((50 * $2)) +repage \) -geometry +274+$((469 - up)) -composite \
      -depth 8 rgba:-
  } > "$1" || fail "no frame $1"
}

# Serves the frames named, one for each request, the last one again once
# they are used; counts the pictures served in "$work/served".
stand_in() {
  command python3 - "$VORN_SNAPSHOT_REQUEST" "$VORN_SNAPSHOT_PREFIX" "$work/served" "$@" <<'STAND_IN' &
import os, shutil, sys, time
request, prefix, served, frames = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4:]
count = 0
while True:
    if os.path.exists(request):
        name = open(request).read().split()[0]
        shutil.copyfile(frames[min(count, len(frames) - 1)], prefix + name + ".tmp")
        os.rename(prefix + name + ".tmp", prefix + name + ".rgba")
        os.remove(request)
        count += 1
        with open(served, "w") as out:
            out.write(str(count))
    time.sleep(0.02)
STAND_IN
  runner=$!
}

# case, the helper's menu ("-" for the in-game menu), which of the frames
# (counted from 1) is the first at the menu's resting place, and the frames
# served, as "<pixels above the layout's place>:<look>".
while read -r case menu first_at_rest frames; do
  echo "--- $case"
  files=()
  for frame in $frames; do
    file="$work/frame_${frame/:/_}.rgba"
    [ -f "$file" ] || menu_frame "$file" "${frame#*:}" "${frame%%:*}"
    files+=("$file")
  done
  rm -f "$work/served" "$run_dir/shot_menu.rgba"
  stand_in "${files[@]}"
  helper=(pause_menu_in_place menu)
  [ "$menu" = - ] || helper+=("$menu")
  "${helper[@]}" || fail "$case: the helper did not see the menu come to rest"
  served="$(cat "$work/served")"
  kill "$runner"
  wait "$runner" 2> /dev/null
  runner=""
  cmp -s "$run_dir/shot_menu.rgba" "${files[$((first_at_rest - 1))]}" ||
    fail "$case: the helper answered with a picture of a menu that had not come to rest (picture $served)"
  [ "$served" -ge "$first_at_rest" ] ||
    fail "$case: the helper answered after $served pictures, before the menu came to rest in picture $first_at_rest"
done <<'CASES'
a_slow_frame_mid_slide - 5 300:0 40:0 40:0 6:0 0:0 0:0
at_rest_under_the_pointer - 1 0:1 0:1
a_pixel_short_twice - 3 1:0 1:0 0:0 0:0
the_editors_menu editor 3 40:0 2:0 1:0 1:0
the_editors_menu_under_the_pointer editor 2 2:1 1:1 1:1
CASES
echo "PASS [$e2e_case]"
