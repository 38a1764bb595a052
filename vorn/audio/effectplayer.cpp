/*
 * Starts effects from the shared effect cache on SDL_mixer channels and applies pause, resume and
 * volume to all channels at once.
 */
#include "vorn/audio/effectplayer.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include "vorn/audio/musicplayer.h"
#include "vorn/audio/sounddata.h"
#include "vorn/log.h"

namespace vorn {

CEffectPlayer::CEffectPlayer()
	: myPlayed(false)
	, myVolume(1.0f)
{
}

void CEffectPlayer::Play(const std::string& fileName)
{
	CSDLMixerEffectData* data = GetEffectData(fileName);
	if (data->GetChunk() == nullptr)
	{
		// Takes the failed object out of the cache, so the next Play tries the file again.
		delete data;
		return;
	}

	// Takes the first free channel, without repeats or a time limit.
	if (Mix_PlayChannelTimed(-1, data->GetChunk(), 0, -1) == -1)
	{
		CLog* log = CLog::GetSingleton();
		log->Warning() << "Could not play the effect: " << fileName << std::endl;
		log->Warning() << "SDL_Mixer says: " << SDL_GetError() << std::endl;
	}

	// Set also when no channel was free, so the idle clean-up frees it.
	myPlayed = true;
}

void CEffectPlayer::PauseAll()
{
	Mix_Pause(-1);
}

void CEffectPlayer::ResumeAll()
{
	Mix_Resume(-1);
}

void CEffectPlayer::SetVolume(float v)
{
	myVolume = ClampVolume(v);
	Mix_Volume(-1, ToMixerVolume(myVolume));
}

} // namespace vorn
