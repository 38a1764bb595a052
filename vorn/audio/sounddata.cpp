/*
 * Loads music and effects through SDL_mixer and caches them in the auto-lists of the two data
 * classes. An object is in its list for as long as it lives, so deleting it is also what removes
 * it from the cache. A failed load still yields an object, which the caller has to recognise by
 * its null sound and delete. Preloaded effects survive the idle clean-up, but FreeAllMusic and
 * FreeAllEffects delete preloaded objects too.
 */
#include "vorn/audio/sounddata.h"

#include <SDL.h>

#include "vorn/log.h"

namespace vorn {

CSDLMixerMusicData::CSDLMixerMusicData(const std::string& fileName)
	: myMusic(nullptr)
	, myFileName(fileName)
	, myPreloaded(false)
{
	myMusic = Mix_LoadMUS(myFileName.c_str());
	if (myMusic == nullptr)
	{
		CLog* log = CLog::GetSingleton();
		log->Error() << "Could not load music-file  " << myFileName << std::endl;
		log->Error() << "SDL_Mixer says: " << SDL_GetError() << std::endl;
	}
}

CSDLMixerMusicData::~CSDLMixerMusicData()
{
	if (myMusic != nullptr)
		Mix_FreeMusic(myMusic);
}

CSDLMixerEffectData::CSDLMixerEffectData(const std::string& fileName)
	: myChunk(nullptr)
	, myFileName(fileName)
	, myPreloaded(false)
{
	// The loader frees the stream, also when the stream could not be opened.
	myChunk = Mix_LoadWAV_RW(SDL_RWFromFile(myFileName.c_str(), "rb"), 1);
	if (myChunk == nullptr)
	{
		CLog* log = CLog::GetSingleton();
		log->Error() << "Could not load effect-file  " << myFileName << std::endl;
		log->Error() << "SDL_Mixer says: " << SDL_GetError() << std::endl;
	}
}

CSDLMixerEffectData::~CSDLMixerEffectData()
{
	if (myChunk != nullptr)
		Mix_FreeChunk(myChunk);
}

namespace {

template <class T>
T* FindInList(const std::string& fileName)
{
	if (!T::HasList())
		return nullptr;
	for (T* data : T::GetList())
	{
		// Names are compared as plain text, so "a.wav" and "./a.wav" become two objects.
		if (data->GetFileName() == fileName)
			return data;
	}
	return nullptr;
}

// Deleting an object removes it from the list, so the list is emptied from
// the front rather than walked.
template <class T>
void FreeAll()
{
	// HasList is asked again on every round, because the last deletion may remove the list itself.
	while (T::HasList() && !T::GetList().empty())
		delete T::GetList().front();
}

} // namespace

CSDLMixerMusicData* GetMusicData(const std::string& fileName)
{
	CSDLMixerMusicData* data = FindInList<CSDLMixerMusicData>(fileName);
	return data ? data : new CSDLMixerMusicData(fileName);
}

CSDLMixerEffectData* GetEffectData(const std::string& fileName)
{
	CSDLMixerEffectData* data = FindInList<CSDLMixerEffectData>(fileName);
	return data ? data : new CSDLMixerEffectData(fileName);
}

bool PreloadMusicData(const std::string& fileName)
{
	CSDLMixerMusicData* data = GetMusicData(fileName);
	if (data->GetMusic() == nullptr)
	{
		// The failed object sits in the cache until it is deleted; without this a later request
		// would find it and not try the file again.
		delete data;
		return false;
	}
	data->SetPreloaded(true);
	return true;
}

bool PreloadEffectData(const std::string& fileName)
{
	CSDLMixerEffectData* data = GetEffectData(fileName);
	if (data->GetChunk() == nullptr)
	{
		delete data;
		return false;
	}
	data->SetPreloaded(true);
	return true;
}

void FreeAllMusic()
{
	FreeAll<CSDLMixerMusicData>();
}

void FreeAllEffects()
{
	FreeAll<CSDLMixerEffectData>();
}

void FreeIdleEffects()
{
	if (!CSDLMixerEffectData::HasList())
		return;

	std::list<CSDLMixerEffectData*>& effects = CSDLMixerEffectData::GetList();
	// The count is taken before the list changes, so each object is handled once. With A idle, P
	// preloaded and B idle, A is deleted, P moves behind B, B is deleted and P remains.
	size_t count = effects.size();
	for (size_t i = 0; i < count; ++i)
	{
		CSDLMixerEffectData* data = effects.front();
		if (data->IsPreloaded())
		{
			effects.pop_front();
			effects.push_back(data);
		}
		else
		{
			// The last deletion may delete the list itself; the loop ends
			// with it, since every remaining object was visited.
			delete data;
			if (!CSDLMixerEffectData::HasList())
				return;
		}
	}
}

} // namespace vorn
