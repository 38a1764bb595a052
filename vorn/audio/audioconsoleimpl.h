#ifndef VORN_AUDIO_AUDIOCONSOLEIMPL_H
#define VORN_AUDIO_AUDIOCONSOLEIMPL_H

#include <string>

#include "vorn/audio/taskaudiosdlmixer.h"
#include "vorn/console.h"

namespace vorn {

// The audio task's own console with its eleven commands. Every command
// answers with an empty text; wrong arguments give a warning in the log.
class CTaskAudioSDLMixer::CAudioConsoleImpl
{
public:
	// A command that acts on the task.
	class CAudioCmd : public CConsoleCommand
	{
	public:
		explicit CAudioCmd(CTaskAudioSDLMixer* task) : myTask(task) {}

	protected:
		CTaskAudioSDLMixer* myTask;
	};

	class CAddToPlaylistCmd;
	class CPlayMusicCmd;
	class CPlayMusicFadeInCmd;
	class CStopMusicCmd;
	class CStopMusicFadeOutCmd;
	class CToggleMusicCmd;
	class CSetMusicVolumeCmd;
	class CPreloadMusicCmd;
	class CPlayEffectCmd;
	class CPreloadEffectCmd;
	class CSetEffectVolumeCmd;

	explicit CAudioConsoleImpl(CTaskAudioSDLMixer* task);
	~CAudioConsoleImpl();

	CAudioConsoleImpl(const CAudioConsoleImpl&) = delete;
	CAudioConsoleImpl& operator=(const CAudioConsoleImpl&) = delete;

	std::string Execute(const std::string& line) { return myConsole.Execute(line, false); }
	CConsole& GetConsole() { return myConsole; }

private:
	static const int CommandCount = 11;

	CTaskAudioSDLMixer* myTask;
	CConsole myConsole;
	CAudioCmd* myCommands[CommandCount];
};

} // namespace vorn

#endif
