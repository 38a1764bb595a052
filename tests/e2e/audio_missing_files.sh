#!/usr/bin/env bash
# Sounds that are missing or broken give the loader's error lines and
# nothing else: the current track plays on and later commands still work.
# Every sound the game ships loads.
source "$(dirname "$0")/audio_lib.sh"

printf 'not a sound at all\n' > "$run_dir/data/sfx/broken.ogg"
: > "$run_dir/data/sfx/empty.wav"
{
  echo 'taskload(sdl_mixer)'
  echo 'starttask(audio, Audio, 50)'
  echo 'Audio::PlayMusic("data/sfx/quillo07.ogg")'
  echo 'Audio::PlayMusic("data/sfx/no_such_music.ogg")'
  echo 'Audio::PlayEffect("data/sfx/no_such_effect.wav")'
  echo 'Audio::PreloadMusic("data/sfx/broken.ogg")'
  echo 'Audio::PreloadEffect("data/sfx/empty.wav")'
  echo 'Audio::PlayEffect("data")'
  for f in "$repo_root"/data/sfx/*.wav; do
    echo "Audio::PreloadEffect(\"data/sfx/$(basename "$f")\")"
  done
  echo 'Audio::PreloadMusic("data/sfx/quillo_dreams.ogg")'
  echo 'Audio::PlayEffect("data/sfx/star_pick.wav")'
  echo 'quit'
} > "$run_dir/autoexec.txt"

audio_run

expect_log "<!> Could not load music-file  data/sfx/no_such_music.ogg" \
  "<!> Could not load effect-file  data/sfx/no_such_effect.wav" \
  "<!> Could not load music-file  data/sfx/broken.ogg" \
  "<!> Could not load effect-file  data/sfx/empty.wav" \
  "<!> Could not load effect-file  data"
[ "$(grep -c '^<!> SDL_Mixer says: ' "$log")" -eq 5 ] || fail "expected five 'SDL_Mixer says: ' lines"
[ "$(grep -c '^<!> ' "$log")" -eq 10 ] || fail "expected exactly ten error lines"

# The missing track did not touch the playing one.
expect_calls "FadeInMusic data/sfx/quillo07.ogg 0 3000" \
  "LoadMUS data/sfx/no_such_music.ogg failed" \
  "LoadWAV data/sfx/no_such_effect.wav failed" \
  "LoadMUS data/sfx/broken.ogg failed" \
  "LoadWAV data/sfx/empty.wav failed" \
  "LoadWAV data failed" \
  "PlayChannel data/sfx/star_pick.wav 0 -> [0-9]+" \
  "HaltMusic"
[ "$(cut -d' ' -f2 "$trace" | grep -c '^HaltMusic$')" -eq 1 ] || fail "the music was halted before quit"
for f in "$repo_root"/data/sfx/*.wav; do
  expect_calls "LoadWAV data/sfx/$(basename "$f") ok"
done
expect_calls "LoadMUS data/sfx/quillo_dreams.ogg ok"

echo "PASS [$test_name]"
