#!/usr/bin/env bash
# Runs the real quillo with the repository's own start script twice on a
# virtual display of its own, the graphics test task in place of the game's:
# with OpenGL as shipped and with taskload(d3d) in place of taskload(opengl). The Direct3D run must open its window, draw the
# graphics test picture (the same checks as the OpenGL end-to-end test) and
# end cleanly; and its snapshots must show what the OpenGL ones show, pixel
# by pixel within a small tolerance. The turning sprite turns with each
# kernel frame, not each drawn one, so the disc it sweeps is compared only
# through the checks of its bar. The snapshots are kept as PNG files.
#
#   d3d_window.sh <quillo> <snapshot preload> <snapshot checker> <snapshot compare> <repo> <artefacts>
set -uo pipefail

quillo="$1"
preload="$2"
checker="$3"
compare="$4"
repo="$5"
artefacts="$6"

source "$repo/tests/e2e/e2e_lib.sh"
on_own_display "$checker" "$@"
e2e_home

fail() {
  echo "FAIL: $*"
  for back_end in opengl d3d; do
    echo "--- $back_end log.txt ---"; cat "$work/$back_end.log" 2>/dev/null || echo "(no log)"
    echo "--- $back_end output ---"; cat "$work/$back_end.output" 2>/dev/null
  done
  exit 1
}

mkdir -p "$artefacts"
rm -f "$artefacts"/*.png

frames="20 27 34"
run_with() {
  local back_end="$1"
  rm -rf "$run_dir" "$user_folder"
  mkdir -p "$run_dir"
  cp -R "$repo/data" "$run_dir/data"
  # The game's task gives way to the graphics test picture, which both back
  # ends must draw alike.
  sed -e "s/^taskload(opengl)\$/taskload($back_end)/" \
      -e "s/^starttask(quillo, .*)\$/starttask(gfxtest, GfxTest, 50)/" \
      -e "/^Game::/d" "$repo/autoexec.txt" > "$run_dir/autoexec.txt"
  grep -qx "taskload($back_end)" "$run_dir/autoexec.txt" || fail "the start script does not load $back_end"
  grep -qx "starttask(gfxtest, GfxTest, 50)" "$run_dir/autoexec.txt" || fail "the start script does not start the game"
  (
    cd "$run_dir" || exit 1
    VORN_SNAPSHOT_PREFIX="$run_dir/frame" VORN_SNAPSHOT_FRAMES="${frames// /,}" VORN_SNAPSHOT_CLOSE_AFTER=40 \
      LD_PRELOAD="$preload" timeout 60 "$quillo" > "$work/$back_end.output" 2>&1
  )
  local code=$?
  cp "$log" "$work/$back_end.log" 2>/dev/null
  [ "$code" -eq 0 ] || fail "$back_end: exit code $code"
  grep -q "^( ) GfxShutDown complete" "$log" || fail "$back_end: the graphics task did not shut down"
  grep -q "^(d) CTextureManager died gracefully" "$log" || fail "$back_end: textures were left behind"
  for frame in $frames; do
    [ -f "$run_dir/frame$frame.rgba" ] || fail "$back_end: no snapshot of frame $frame"
    mv "$run_dir/frame$frame.rgba" "$work/${back_end}_frame$frame.rgba"
  done
}

run_with opengl
run_with d3d

grep -q "^( ) Creating Direct3D device \[OK\]" "$work/d3d.log" || fail "no Direct3D device"
grep -q "^( ) Creating OpenGL device" "$work/d3d.log" && fail "the Direct3D run made an OpenGL device"
# The window's aspect is the picture's, so the Direct3D run has nothing to
# complain about.
grep "^<!> " "$work/d3d.log" && fail "the Direct3D log has error lines"

# Each run on its own: the pattern, and the bar turning about its pivot (the
# checker also keeps a PNG beside each snapshot).
for back_end in opengl d3d; do
  "$checker" "$work/${back_end}_frame20.rgba" "$work/${back_end}_frame27.rgba" "$work/${back_end}_frame34.rgba" \
    || fail "the $back_end snapshots do not show the graphics test picture"
  for frame in $frames; do
    cp "$work/${back_end}_frame$frame.png" "$artefacts/${back_end}_frame$frame.png"
  done
done

# Side by side: everything outside the disc the bar sweeps about its pivot
# (120, 220) must match.
for frame in $frames; do
  "$compare" "$work/opengl_frame$frame.png" "$work/d3d_frame$frame.png" 2 120 220 112 \
    || fail "frame $frame differs between the back ends"
done
echo "PASS"
