/*
 * Drives the single SDL_mixer music stream as a small state machine. Play, Stop, Pause and Resume
 * change the state, while Update has to be called regularly, since it polls for a finished track
 * and feeds NextEntry back into Play. Track objects come from the shared music cache, and the
 * player deletes a replaced one unless it is preloaded.
 */
#include "vorn/audio/musicplayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "vorn/audio/sounddata.h"
#include "vorn/log.h"
#include "vorn/utils/timer/timer.h"

namespace vorn {

float ClampVolume(float v)
{
	// The negated test also sends NaN to 0, as every ordered comparison with NaN is false.
	if (!(v > 0.0f))
		return 0.0f;
	return v < 1.0f ? v : 1.0f;
}

int ToMixerVolume(float v)
{
	return static_cast<int>(ClampVolume(v) * MIX_MAX_VOLUME);
}

CMusicPlayer::CMusicPlayer()
	: myCurrent(nullptr)
	, myState(STATE_STOPPED)
	, myFadeMs(3000)
	, myFadeNext(true)
	, myVolume(1.0f)
	, myPauseCount(0)
	, myEndTime(0)
{
}

CMusicPlayer::~CMusicPlayer()
{
}

void CMusicPlayer::Play(const std::string& fileName)
{
	// A paused track gives up one pause level first, as Resume does.
	Resume();

	CSDLMixerMusicData* data = GetMusicData(fileName);
	if (data->GetMusic() == nullptr)
	{
		delete data;
		return;
	}

	// SDL_mixer would block this thread until a fading-out track has faded
	// away (a frozen game for the whole fade time), so the fade is cut short.
	if (Mix_FadingMusic() == MIX_FADING_OUT)
		Mix_HaltMusic();

	int result;
	if (myFadeNext)
	{
		result = Mix_FadeInMusicPos(data->GetMusic(), 0, myFadeMs, 0.0);
		myFadeNext = false;
	}
	else
	{
		result = Mix_PlayMusic(data->GetMusic(), 0);
	}

	if (result < 0)
	{
		CLog* log = CLog::GetSingleton();
		log->Warning() << "Could not play music: " << fileName << std::endl;
		log->Warning() << "SDL_Mixer says: " << SDL_GetError() << std::endl;
	}

	myState = STATE_PLAYING;

	// The old track is freed only after the new one was started; replaying the same file gives the
	// same object, which must stay.
	if (myCurrent != nullptr && myCurrent != data && !myCurrent->IsPreloaded())
		delete myCurrent;
	myCurrent = data;
}

void CMusicPlayer::Stop()
{
	if (myState == STATE_PLAYING)
	{
		if (myFadeNext)
			Mix_FadeOutMusic(myFadeMs);
		else
			Mix_HaltMusic();
	}
	myState = STATE_STOPPED;
}

void CMusicPlayer::StopFadeOut(int ms)
{
	SetFade(ms);
	Stop();
}

void CMusicPlayer::SetFade(int ms)
{
	myFadeNext = true;
	myFadeMs = ms;
}

void CMusicPlayer::Pause()
{
	if (myState == STATE_PLAYING)
	{
		myPauseCount = 1;
		myState = STATE_PAUSED;
		Mix_PauseMusic();
	}
	else if (myState == STATE_PAUSED)
	{
		++myPauseCount;
	}
}

void CMusicPlayer::Resume()
{
	if (myState != STATE_PAUSED)
		return;

	// After two pauses the first Resume leaves a count of 1 and the music silent.
	--myPauseCount;
	if (myPauseCount <= 0)
	{
		myState = STATE_PLAYING;
		Mix_ResumeMusic();
	}
}

void CMusicPlayer::Toggle()
{
	if (myState == STATE_PAUSED)
		Resume();
	else if (myState == STATE_PLAYING)
		Pause();
}

void CMusicPlayer::SetVolume(float v)
{
	myVolume = ClampVolume(v);
	Mix_VolumeMusic(ToMixerVolume(myVolume));
}

void CMusicPlayer::AddToPlaylist(const std::string& fileName)
{
	myPlaylist.push_back(fileName);
}

std::string CMusicPlayer::NextEntry()
{
	if (!myPlaylist.empty())
	{
		std::string next = myPlaylist.front();
		myPlaylist.pop_front();
		myPlaylist.push_back(next);
		return next;
	}
	if (myCurrent != nullptr)
		return myCurrent->GetFileName();
	return std::string();
}

void CMusicPlayer::Update()
{
	if (myState != STATE_PLAYING)
		return;
	if (Mix_PlayingMusic() != 0)
		return;

	const unsigned int now = CGlobalAppTimer::GetSingleton()->GetTime();
	// Zero means that no gap is being timed. A track found finished at 5000 is followed by the
	// next one at 7001 at the earliest.
	if (myEndTime == 0)
		myEndTime = now;
	if (now - myEndTime <= TrackGapMs)
		return;

	// Cleared before Play, so an entry that fails to load is followed by another gap and then the
	// next entry.
	myEndTime = 0;
	Play(NextEntry());
}

void CMusicPlayer::Clear()
{
	// Halted first, because the track objects are deleted below.
	Mix_HaltMusic();
	myCurrent = nullptr;
	myState = STATE_STOPPED;
	FreeAllMusic();
	myPlaylist.clear();
}

} // namespace vorn
