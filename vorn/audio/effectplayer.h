#ifndef VORN_AUDIO_EFFECTPLAYER_H
#define VORN_AUDIO_EFFECTPLAYER_H

#include <string>

namespace vorn {

// Plays sound effects on the first free mixing channel. Effects stay cached
// until the audio task frees the idle ones (see FreeIdleEffects).
class CEffectPlayer
{
public:
	CEffectPlayer();

	void Play(const std::string& fileName);
	void PauseAll();
	void ResumeAll();
	// v from 0 (silent) to 1 (full) for every mixing channel; clamped.
	void SetVolume(float v);

	// Whether an effect was started since the last idle clean-up.
	bool WasPlayed() const { return myPlayed; }
	void ClearPlayed() { myPlayed = false; }
	float GetVolume() const { return myVolume; }

private:
	bool myPlayed;
	float myVolume;
};

} // namespace vorn

#endif
