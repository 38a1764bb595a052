#ifndef VORN_AUDIO_SOUNDDATA_H
#define VORN_AUDIO_SOUNDDATA_H

#include <string>

#include <SDL_mixer.h>

#include "vorn/designpatterns/singleton/autolist.h"

namespace vorn {

// A loaded music file. Every live one is in the auto-list, which is the
// music cache: GetMusicData finds a file there by its exact name.
class CSDLMixerMusicData : public CAutoList<CSDLMixerMusicData>
{
public:
	// Loads the file; on failure logs why and leaves GetMusic() null.
	explicit CSDLMixerMusicData(const std::string& fileName);
	~CSDLMixerMusicData() override;

	CSDLMixerMusicData(const CSDLMixerMusicData&) = delete;
	CSDLMixerMusicData& operator=(const CSDLMixerMusicData&) = delete;

	Mix_Music* GetMusic() const { return myMusic; }
	const std::string& GetFileName() const { return myFileName; }

	// A preloaded file stays cached until the audio task ends.
	bool IsPreloaded() const { return myPreloaded; }
	void SetPreloaded(bool preloaded) { myPreloaded = preloaded; }

private:
	Mix_Music* myMusic;
	std::string myFileName;
	bool myPreloaded;
};

// A loaded sound effect; the auto-list is the effect cache.
class CSDLMixerEffectData : public CAutoList<CSDLMixerEffectData>
{
public:
	explicit CSDLMixerEffectData(const std::string& fileName);
	~CSDLMixerEffectData() override;

	CSDLMixerEffectData(const CSDLMixerEffectData&) = delete;
	CSDLMixerEffectData& operator=(const CSDLMixerEffectData&) = delete;

	Mix_Chunk* GetChunk() const { return myChunk; }
	const std::string& GetFileName() const { return myFileName; }

	bool IsPreloaded() const { return myPreloaded; }
	void SetPreloaded(bool preloaded) { myPreloaded = preloaded; }

private:
	Mix_Chunk* myChunk;
	std::string myFileName;
	bool myPreloaded;
};

// The cached object of the file name, or a newly loaded one. A new object
// whose load failed is returned too (with a null sound); the caller deletes it.
CSDLMixerMusicData* GetMusicData(const std::string& fileName);
CSDLMixerEffectData* GetEffectData(const std::string& fileName);

// Loads a file into its cache for good. A file that cannot be loaded is not
// cached; the result tells whether the file is cached now.
bool PreloadMusicData(const std::string& fileName);
bool PreloadEffectData(const std::string& fileName);

void FreeAllMusic();
void FreeAllEffects();

// Frees every effect that is not preloaded; preloaded ones keep their order.
// Only safe while no channel plays, since a freed chunk must not be mixed.
void FreeIdleEffects();

} // namespace vorn

#endif
