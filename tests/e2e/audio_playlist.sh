#!/usr/bin/env bash
# A started track that ends is followed, a little more than two seconds
# later, by the playlist's entries in order, cycling; only the first play
# fades in (over 3000 ms); a track that is left is freed.
source "$(dirname "$0")/audio_lib.sh"

write_silence "$run_dir/a.wav" 300
write_silence "$run_dir/b.wav" 300
write_silence "$run_dir/c.wav" 300
cat > "$run_dir/autoexec.txt" <<'SCRIPT'
taskload(sdl_mixer)
starttask(audio, Audio, 50)
Audio::AddToPlaylist("b.wav")
Audio::AddToPlaylist(c.wav)
Audio::PlayMusic( "a.wav" );
SCRIPT

audio_run_until "FadeInMusic a.wav 0 3000" \
  "PlayingMusic 0" \
  "PlayMusic b.wav 0" \
  "FreeMusic a.wav" \
  "PlayingMusic 0" \
  "PlayMusic c.wav 0" \
  "FreeMusic b.wav" \
  "PlayingMusic 0" \
  "PlayMusic b.wav 0"

expect_log "( ) Initializing audio [OK]" \
  "( ) Initializing mixer API" \
  "( )   Opening audio device with frequency: 22050Hz, format: S16LSB, channels: 2, chunksize: 2048	[OK]" \
  "( )   Using audiodriver: dummy" \
  "( )   Number of audio channels allocated 8" \
  "( ) Mixer API initialized succesfully"
expect_log_prefix "( )   Compiled with SDL_mixer version: "
reject_log "<!> "
reject_log "(!) "

expect_calls "OpenAudio 22050 0x8010 2 2048 -> 0" \
  "FadeInMusic a.wav 0 3000" \
  "PlayingMusic 0" \
  "PlayMusic b.wav 0" \
  "FreeMusic a.wav" \
  "PlayingMusic 0" \
  "PlayMusic c.wav 0" \
  "FreeMusic b.wav" \
  "PlayingMusic 0" \
  "PlayMusic b.wav 0"

# The gap after the end of a track is more than 2000 ms of the application
# clock, but not much more.
ended="$(call_time "FadeInMusic a.wav 0 3000" "PlayingMusic 0")"
next="$(call_time "" "PlayMusic b.wav 0")"
gap=$((next - ended))
[ "$gap" -gt 2000 ] || fail "the next track started $gap ms after the end, expected more than 2000"
[ "$gap" -lt 2600 ] || fail "the next track started $gap ms after the end, expected about 2000"

echo "PASS [$test_name]"
