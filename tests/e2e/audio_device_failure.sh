#!/usr/bin/env bash
# A device that cannot be opened: the task logs why, waits paused, and the
# lines sent to it do nothing; with no running task the program ends.
source "$(dirname "$0")/audio_lib.sh"

cat > "$run_dir/autoexec.txt" <<'SCRIPT'
taskload(sdl_mixer)
starttask(audio, Audio, 50, 22050, s16lsb, 3)
Audio::PlayEffect("data/sfx/no_such_effect.wav")
Audio::PlayMusic()
SCRIPT

audio_run

expect_log "( ) Initializing audio [OK]" \
  "( )   Opening audio device with frequency: 22050Hz, format: S16LSB, channels: 3, chunksize: 2048	[failed]" \
  "<!>     Mix_OpenAudio failed with parameters frequency: 22050Hz, format: S16LSB, channels: 3, chunksize: 2048"
expect_log_prefix "<!>     Error description: "
reject_log "Mixer API initialized succesfully"
reject_log "no_such_effect"
reject_log "PlayMusic -command"
reject_calls "LoadWAV.*"

echo "PASS [$test_name]"
