#!/usr/bin/env bash
# The game's music: a fade-out, and the next play fading in over the
# fade-out's time without waiting for the fade-out to finish (the game would
# stand still meanwhile): the game cuts the fade-out short.
#
# The first track plays at full volume when its fade-out begins, so that the
# fade-out is still under way when the next play comes: the first play of a
# run fades in (3 s), so the track is played again, straight. (A fade-out
# begun in a fade-in's first steps is over at the mixer's next step, the
# track being silent yet; whether the game would still find it running then
# depends on how fast the machine loads the next track.)
source "$(dirname "$0")/audio_lib.sh"

cat > "$run_dir/autoexec.txt" <<'SCRIPT'
taskload(sdl_mixer)
starttask(audio, Audio, 50)
Audio::PlayMusic( "data/sfx/quillo07.ogg" );
Audio::PlayMusic( "data/sfx/quillo07.ogg" );
Audio::StopMusicFadeOut( 8000 );
Audio::PlayMusic( "data/sfx/quillo_dreams.ogg" );
SCRIPT

# Runs until the next play has started and the old track is freed, however
# long a loaded machine takes to get there.
audio_run_until "LoadMUS data/sfx/quillo07.ogg ok" \
  "FadeInMusic data/sfx/quillo07.ogg 0 3000" \
  "PlayMusic data/sfx/quillo07.ogg 0" \
  "FadeOutMusic 8000" \
  "LoadMUS data/sfx/quillo_dreams.ogg ok" \
  "HaltMusic" \
  "FadeInMusic data/sfx/quillo_dreams.ogg 0 8000" \
  "FadeInMusicDone data/sfx/quillo_dreams.ogg" \
  "FreeMusic data/sfx/quillo07.ogg"

reject_log "<!> "
reject_log "(!) "
reject_calls "PlayingMusic 0"

faded="$(call_time "" "FadeOutMusic 8000")"
started="$(call_time "" "FadeInMusicDone data/sfx/quillo_dreams.ogg")"
# Waiting would take the whole 8 s fade; the margin allows for a loaded machine.
[ $((started - faded)) -lt 4000 ] || fail "the play waited $((started - faded)) ms for the fade-out"

echo "PASS [$test_name]"
