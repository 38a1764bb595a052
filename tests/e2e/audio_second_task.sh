#!/usr/bin/env bash
# A second audio task is refused: the first one keeps its device, its music
# and its effects when the second is stopped, and the program quits cleanly.
source "$(dirname "$0")/audio_lib.sh"

cat > "$run_dir/autoexec.txt" <<'SCRIPT'
taskload(sdl_mixer)
starttask(audio, Audio, 50)
starttask(audio, Audio2, 51)
Audio::PlayMusic("data/sfx/quillo07.ogg")
Audio::PreloadEffect("data/sfx/menu_click.wav")
Audio2::PlayMusic("data/sfx/quillo07.ogg")
stoptask(Audio2)
Audio::PlayEffect("data/sfx/menu_click.wav")
quit
SCRIPT

audio_run

expect_log "( ) Mixer API initialized succesfully" \
  "<!> Audio2: the audio task Audio already plays the sound, a second audio task stays silent"
[ "$(grep -c 'Initializing audio' "$log")" -eq 1 ] || fail "the second task opened audio"

# One device, opened and closed once; the music and the effect are freed only
# at quit, after the effect has played.
expect_calls "OpenAudio 22050 0x8010 2 2048 -> 0" \
  "FadeInMusic data/sfx/quillo07.ogg 0 [0-9]+" \
  "PlayChannel data/sfx/menu_click.wav 0 -> [0-9]+" \
  "HaltMusic" "FreeMusic data/sfx/quillo07.ogg" \
  "CloseAudio"
[ "$(cut -d' ' -f2 "$trace" | grep -c '^OpenAudio$')" -eq 1 ] || fail "the device was opened more than once"
[ "$(cut -d' ' -f2 "$trace" | grep -c '^CloseAudio$')" -eq 1 ] || fail "the device was closed more than once"
[ "$(cut -d' ' -f2 "$trace" | grep -c '^FreeMusic$')" -eq 1 ] || fail "the music was freed more than once"

echo "PASS [$test_name]"
