#!/usr/bin/env bash
# Start parameters, volumes (clamped to 0..1, times 128, truncated), the
# commands' warnings for wrong arguments, pausing and resuming the task, and
# a clean shut-down at quit.
source "$(dirname "$0")/audio_lib.sh"

cat > "$run_dir/autoexec.txt" <<'SCRIPT'
taskload(sdl_mixer)
starttask(audio, Audio, 50, 44100, S24, 1)
Audio::SetMusicVolume(0.5)
Audio::SetMusicVolume(0.999)
Audio::SetMusicVolume(7)
Audio::SetMusicVolume(-3)
Audio::SetEffectVolume(0.25)
Audio::SetEffectVolume(12)
Audio::SetEffectVolume(-1)
Audio::PlayEffect()
Audio::PlayEffect(5)
Audio::SetEffectVolume(loud)
Audio::PlayMusicFadeIn("data/sfx/quillo07.ogg")
Audio::StopMusic(1)
Audio::StopMusicFadeOut()
Audio::PlayMusic("data/sfx/quillo07.ogg")
Audio::ToggleMusic(1, 2)
pausetask(Audio)
resumetask(Audio)
Audio::ToggleMusic()
Audio::PlayEffect("data/sfx/menu_click.wav")
quit
SCRIPT

audio_run

expect_log "(!) Audio 2nd start-up parameter (format) is of wrong type, should be a string" \
  "( ) Initializing audio [OK]" \
  "( )   Opening audio device with frequency: 44100Hz, format: S16LSB, channels: 1, chunksize: 2048	[OK]" \
  "( )   Audio device opened 1 times  with parameters frequency: 44100Hz, format: S16LSB, channels: 1" \
  "( ) Mixer API initialized succesfully" \
  "(!) PlayEffect -command requires atleast one parameter" \
  "(!) PlayEffect -command the 1st parameter is of wrong type, should be string" \
  "(!) SetEffectVolume -command requires at least one parameter" \
  "(!) PlayMusicFadeIn -command the 2nd parameter is of wrong type, should be a number" \
  "(!) StopMusic -command, no parameters needed" \
  "(!) StopMusicFadeOut -command requires atleast one parameter"
reject_log "<!> "

expect_calls "OpenAudio 44100 0x8010 1 2048 -> 0" \
  "VolumeMusic 64" "VolumeMusic 127" "VolumeMusic 128" "VolumeMusic 0" \
  "Volume -1 32" "Volume -1 128" "Volume -1 0" \
  "FadeInMusic data/sfx/quillo07.ogg 0 1000" \
  "HaltMusic" \
  "PlayMusic data/sfx/quillo07.ogg 0" \
  "PauseMusic" "Pause -1" "Resume -1" "ResumeMusic" \
  "PlayChannel data/sfx/menu_click.wav 0 -> [0-9]+" \
  "HaltMusic" "FreeMusic data/sfx/quillo07.ogg" \
  "HaltChannel -1" "CloseAudio"
# The click is freed once it has played or at the shut-down, whichever comes
# first: a slow machine may take longer than the click to reach the shut-down.
expect_calls "PlayChannel data/sfx/menu_click.wav 0 -> [0-9]+" "FreeChunk data/sfx/menu_click.wav" "CloseAudio"
# The toggle-paused track stays paused through pausetask and resumetask:
# pauses nest, and only the second toggle resumes it.
[ "$(cut -d' ' -f2 "$trace" | grep -c '^ResumeMusic$')" -eq 1 ] || fail "the music was resumed more than once"

echo "PASS [$test_name]"
