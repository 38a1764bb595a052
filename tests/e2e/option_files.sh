#!/usr/bin/env bash
# The option files of a real start: a copy of the program whose task
# "optionsprobe" (tests/e2e/options_probe.cpp) reads an option when the start
# script starts it, in a fresh working folder and home, without a display.
# Nothing may be written before the start script runs; the installation's
# default files appear when the options are made, and the three per-user
# settings files when the program ends.
#
#   option_files.sh <program> <repo>
set -uo pipefail

program="$1"
repo="$2"

source "$repo/tests/e2e/e2e_lib.sh"
need_tools python3
e2e_home

fail() { e2e_fail option_files "$*"; }

cat > "$run_dir/autoexec.txt" <<'SCRIPT'
starttask(optionsprobe, Probe, 50)
quit
SCRIPT

cd "$run_dir"
env -u DISPLAY timeout 60 "$program" > "$work/output" 2>&1
code=$?
[ "$code" -eq 0 ] || fail "the program ended with $code"

missing="$(first_missing_line "$log" \
  "( ) OptionsProbe - option files at the start: 0" \
  "( ) OptionsProbe - music volume: 1.000000")" || fail "log.txt lacks: $missing"

for file in default_debugoptions default_gameplayoptions default_gameoptions; do
  [ -f "$run_dir/data/dev/$file.xml" ] || fail "no data/dev/$file.xml in the working folder"
done

python3 - "$user_folder/data/dev" <<'CHECK' || fail "the per-user option files are not as expected"
import sys
import xml.etree.ElementTree as ET

folder = sys.argv[1]
expected = {
    "debugoptions.xml": ("DebugOptions", 13),
    "gameplayoptions.xml": ("GameplayOptions", 60),
    "gameoptions.xml": ("GameOptions", 11),
}
for name, (root_name, count) in expected.items():
    root = ET.parse(folder + "/" + name).getroot()
    if root.tag != root_name or len(root) != count:
        print(name, root.tag, len(root))
        sys.exit(1)
game = ET.parse(folder + "/gameoptions.xml").getroot()
# No window was opened: the mode stays the default one.
if game.find("fullscreen").text.strip() != "1" or game.find("language").text.strip() != "en":
    print("gameoptions.xml holds other values")
    sys.exit(1)
CHECK

echo "PASS option_files"
