#ifndef VORN_AUDIO_TASKAUDIOSDLMIXER_H
#define VORN_AUDIO_TASKAUDIOSDLMIXER_H

#include <cstdint>
#include <string>

#include "vorn/tasks/task.h"

namespace vorn {

class CConsoleArgs;
class CEffectPlayer;
class CMusicPlayer;

// The task that gives the program sound through SDL_mixer. The start script
// loads it with taskload(sdl_mixer) and starts it under the instance name
// "Audio"; the program then plays music and effects with lines such as
// Audio::PlayEffect("data/sfx/menu_click.wav"). Start parameters, all
// optional: frequency, format name, channels, chunk size, mixing channels.
class CTaskAudioSDLMixer : public CTask
{
public:
	class CAudioConsoleImpl;

	// More mixing channels than this are refused as a start parameter: the
	// mixer allocates them all at once.
	static const int MaxMixingChannels = 256;

	CTaskAudioSDLMixer();
	~CTaskAudioSDLMixer() override;

	CTaskAudioSDLMixer(const CTaskAudioSDLMixer&) = delete;
	CTaskAudioSDLMixer& operator=(const CTaskAudioSDLMixer&) = delete;

	bool Init(const CConsoleArgs* args) override;
	// Opens the audio device; false (and a silent game) when it cannot.
	bool Init() override;
	void Update() override;
	void OnKill() override;
	void OnPause() override;
	void OnResume() override;
	bool HandleConsoleCommand(const std::string& line) override;
	bool PauseOnFocusLoss() const override;

	// What the console commands do; each does nothing without its player.
	void PlayMusic(const std::string& fileName);
	void PlayMusicFadeIn(const std::string& fileName, int ms);
	void StopMusic();
	void StopMusicFadeOut(int ms);
	void ToggleMusic();
	void SetMusicVolume(float v);
	void AddToPlaylist(const std::string& fileName);
	void PreloadMusic(const std::string& fileName);
	void PlayEffect(const std::string& fileName);
	void PreloadEffect(const std::string& fileName);
	void SetEffectVolume(float v);

	CMusicPlayer* GetMusicPlayer() { return myMusicPlayer; }
	CEffectPlayer* GetEffectPlayer() { return myEffectPlayer; }
	bool HasConsole() const { return myConsole != nullptr; }
	CAudioConsoleImpl* GetConsole() { return myConsole; }
	int GetFrequency() const { return myFrequency; }
	std::uint16_t GetFormat() const { return myFormat; }
	int GetChannels() const { return myChannels; }
	int GetChunkSize() const { return myChunkSize; }
	int GetMixingChannels() const { return myMixingChannels; }

private:
	void ReadStartParameters(const CConsoleArgs& args);
	bool OpenDevice();
	void DeletePlayers();

	CMusicPlayer* myMusicPlayer;
	CEffectPlayer* myEffectPlayer;
	CAudioConsoleImpl* myConsole;
	bool myPauseOnFocusLoss;
	int myFrequency;
	std::uint16_t myFormat;
	int myChannels;
	int myChunkSize;
	int myMixingChannels;

	// What this task opened, so that it closes only that.
	bool mySdlAudioInitialized;
	bool myMixerOpened;
};

} // namespace vorn

#endif
